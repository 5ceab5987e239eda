// Sections: value checks and conversion, the tree parser, reference resolution, instantiation.
#include "engine/Prefab.h"

#include "engine/HtmlColor.h"
#include "engine/JsonChecks.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>

namespace Engine {

using Json = nlohmann::json;

namespace {

// Turns the JSON text of a prefab or scene into a flat list of nodes and builds live objects from
// that list. Nodes name their parent by index and a parent stands before its children, so one
// forward walk can create the whole tree. While parsing, object references are put aside as paths
// and become node indices once the entire tree is known. A node may place another template, whose
// finished nodes are copied in with their indices shifted. Building then runs in passes: objects
// with plain values, references, and last the active states.
constexpr std::string_view kExtension = ".prefab";

std::string Found(const Json& j) {
    return DescribeJsonValue(j);
}

} // namespace

// Parses one document into a template; the first error found is kept and reported.
class PrefabParser : public JsonChecks {
public:
    PrefabParser(std::string file, const TemplateResolver* resolver)
        : JsonChecks(std::move(file) + ": "), resolver_(resolver) {}

    // Expects an empty template, because node 0 is taken to be the root, and a fresh parser,
    // because pending references are not cleared between runs. On failure the template is left
    // half filled and must be dropped, as ParseTemplate does.
    bool Run(const Json& doc, const std::string& name, PrefabTemplate& out) {
        if (!doc.is_object()) {
            return Fail("", "expected an object, found " + Found(doc));
        }
        out_ = &out;
        out.name_ = name;
        if (!ParseNode(doc, "", -1)) {
            return false;
        }
        // The root is named after the asset, whatever a "name" key or a placed template gave it.
        // This is why ParseNode lets the root go without a name.
        out.nodes_[0].name = out.name_;
        return ResolveRefs();
    }

private:
    // A reference seen while parsing, kept until the tree is complete. Node and component are held
    // as indices because both vectors still grow, which would leave pointers into them dangling.
    struct PendingRef {
        int node;
        size_t component;
        const FieldDesc* field;
        std::string target; // relative path, or unset for null
        // Keeps an explicit null apart from an empty path, which is a valid reference to the node
        // itself.
        bool none;
        std::string jsonPath;
        // An entry of a reference list: which list of the component, and where in it.
        size_t list = kNoList;
        size_t entry = 0;
    };
    // Marks a single reference, which ResolveRefs appends to refs instead of writing into a list
    // slot.
    static constexpr size_t kNoList = static_cast<size_t>(-1);

    // ---- values ----

    bool Numbers(const Json& j, const std::string& path, size_t count, float* out) {
        if (!j.is_array()) {
            return Fail(path,
                        "expected an array of " + std::to_string(count) + " numbers, found " + Found(j));
        }
        if (j.size() != count) {
            return Fail(path,
                        "expected " + std::to_string(count) + " numbers, found " + std::to_string(j.size()));
        }
        // Stops at the first bad entry, with earlier ones already written. Callers pass a local
        // array, so their own output stays untouched on failure.
        for (size_t i = 0; i < count; ++i) {
            if (!Number(j[i], path + "/" + std::to_string(i), out[i])) {
                return false;
            }
        }
        return true;
    }

    bool Vector2(const Json& j, const std::string& path, Vec2& out) {
        float v[2];
        if (!Numbers(j, path, 2, v)) {
            return false;
        }
        out = {v[0], v[1]};
        return true;
    }

    bool Vector3(const Json& j, const std::string& path, Vec3& out) {
        float v[3];
        if (!Numbers(j, path, 3, v)) {
            return false;
        }
        out = {v[0], v[1], v[2]};
        return true;
    }

    bool Colour(const Json& j, const std::string& path, Color& out) {
        if (j.is_string()) {
            const auto& s = j.get_ref<const std::string&>();
            const auto parsed = ParseHtmlColor(s);
            if (!parsed) {
                return Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
            }
            out = *parsed;
            return true;
        }
        if (!j.is_array()) {
            return Fail(path, "expected a colour [r, g, b, a] or \"#RRGGBB\", found " + Found(j));
        }
        if (j.size() != 3 && j.size() != 4) {
            return Fail(path, "expected 3 or 4 numbers, found " + std::to_string(j.size()));
        }
        // Alpha is preset because a three-number array leaves c[3] alone: [1, 0, 0] becomes opaque
        // red (1, 0, 0, 1).
        float c[4] = {0.f, 0.f, 0.f, 1.f};
        if (!Numbers(j, path, j.size(), c)) {
            return false;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }

    bool Value(const Json& j, const std::string& path, const FieldDesc& field, FieldValue& out) {
        // Each case stores the variant alternative that belongs to the field's kind, since Build
        // hands the value to the field's setter as it is. A new kind needs a case here, or it ends
        // in the error at the bottom.
        switch (field.kind) {
        case FieldKind::Bool: {
            bool v = false;
            // The comma expression discards what emplace returns and yields true; a failed read
            // skips it and leaves the output alone.
            return Bool(j, path, v) && (out.emplace<bool>(v), true);
        }
        case FieldKind::Int: {
            int v = 0;
            return Integer(j, path, v) && (out.emplace<int>(v), true);
        }
        case FieldKind::Enum: {
            int v = 0;
            if (!Integer(j, path, v)) {
                return false;
            }
            // A count of zero or less switches the range check off. With a count of 3, the values
            // 0 to 2 pass and 3 is refused with "(0..2)" in the message.
            if (field.enumCount > 0 && (v < 0 || v >= field.enumCount)) {
                return Fail(path, std::to_string(v) + " is not a value of the enumeration (0.." +
                                      std::to_string(field.enumCount - 1) + ")");
            }
            // Stored as int, the same alternative as a plain Int field.
            out.emplace<int>(v);
            return true;
        }
        case FieldKind::Float: {
            float v = 0.f;
            return Number(j, path, v) && (out.emplace<float>(v), true);
        }
        case FieldKind::String: {
            std::string v;
            return String(j, path, v) && (out.emplace<std::string>(std::move(v)), true);
        }
        case FieldKind::Vec2: {
            Vec2 v;
            return Vector2(j, path, v) && (out.emplace<Vec2>(v), true);
        }
        case FieldKind::Vec3: {
            Vec3 v;
            return Vector3(j, path, v) && (out.emplace<Vec3>(v), true);
        }
        case FieldKind::Color: {
            Color v;
            return Colour(j, path, v) && (out.emplace<Color>(v), true);
        }
        case FieldKind::StringList: {
            if (!j.is_array()) {
                return Fail(path, "expected an array of strings, found " + Found(j));
            }
            // Sized up front so that each entry can be read straight into its place; an empty
            // array gives an empty list, which still counts as a set value.
            std::vector<std::string> v(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                if (!String(j[i], path + "/" + std::to_string(i), v[i])) {
                    return false;
                }
            }
            out.emplace<std::vector<std::string>>(std::move(v));
            return true;
        }
        case FieldKind::FloatList: {
            if (!j.is_array()) {
                return Fail(path, "expected an array of numbers, found " + Found(j));
            }
            std::vector<float> v(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                if (!Number(j[i], path + "/" + std::to_string(i), v[i])) {
                    return false;
                }
            }
            out.emplace<std::vector<float>>(std::move(v));
            return true;
        }
        case FieldKind::Json:
            // The subtree is kept as text and not interpreted here; ParseComponent passes that
            // text to the field's check, if it has one.
            out.emplace<std::string>(j.dump());
            return true;
        case FieldKind::ObjectRef:
        case FieldKind::ObjectRefList:
            break; // handled by the caller
        }
        return Fail(path, "field kind cannot be read");
    }

    // ---- the tree ----

    bool ParseTransform(const Json& j, const std::string& path, bool rect, PrefabTemplate::Node& node) {
        if (!j.is_object()) {
            return Fail(path, "expected an object, found " + Found(j));
        }
        // Writes just the keys that are present. On the root of a placed template a lone
        // "position" moves it and keeps the euler angles and scale copied from that template.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const std::string p = path + "/" + JsonPointerStep(key);
            bool ok = true;
            if (key == "position") {
                ok = Vector3(*it, p, node.position);
            } else if (key == "euler") {
                ok = Vector3(*it, p, node.euler);
            } else if (key == "scale") {
                ok = Vector3(*it, p, node.scale);
            } else if (rect && key == "size") {
                ok = Vector2(*it, p, node.size);
            } else if (rect && key == "pivot") {
                ok = Vector2(*it, p, node.pivot);
            } else if (rect && key == "anchorMin") {
                ok = Vector2(*it, p, node.anchorMin);
            } else if (rect && key == "anchorMax") {
                ok = Vector2(*it, p, node.anchorMax);
            } else {
                // The rect keys also end up here when the object uses "transform", so "size" on a
                // plain transform is an error rather than being ignored.
                ok = Fail(p, "unknown key \"" + key + "\" of " + (rect ? "a rect transform" : "a transform"));
            }
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    bool ParseComponent(const Json& j, const std::string& path, int nodeIndex) {
        if (!j.is_object()) {
            return Fail(path, "expected an object, found " + Found(j));
        }
        // Unknown keys are refused before anything is stored, so a misspelt "fields" cannot pass
        // as a component with default values.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "type" && it.key() != "fields") {
                return Fail(path + "/" + JsonPointerStep(it.key()),
                            "unknown key \"" + it.key() + "\" of a component");
            }
        }
        auto typeIt = j.find("type");
        if (typeIt == j.end()) {
            return Fail(path + "/type", "missing component type");
        }
        std::string typeName;
        if (!String(*typeIt, path + "/type", typeName)) {
            return false;
        }
        // The node keeps this pointer, and its values and references keep pointers to the type's
        // field descriptions. The registry entry must therefore outlive the template and stay at
        // its address.
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (type == nullptr) {
            return Fail(path + "/type", "unknown component type \"" + typeName + "\"");
        }
        auto& node = out_->nodes_[static_cast<size_t>(nodeIndex)];
        // On a placed template's root the copied components come first: if it brought two, the
        // first one added here gets index 2.
        const size_t compIndex = node.components.size();
        node.components.push_back({type, {}, {}, {}});

        auto fieldsIt = j.find("fields");
        // The component is already stored at this point, so leaving out "fields" means a component
        // with its own defaults.
        if (fieldsIt == j.end()) {
            return true;
        }
        const std::string fieldsPath = path + "/fields";
        if (!fieldsIt->is_object()) {
            return Fail(fieldsPath, "expected an object, found " + Found(*fieldsIt));
        }
        // The loop below walks the type's fields and would skip over a name it does not know, so
        // unknown names have to be caught here.
        for (auto it = fieldsIt->begin(); it != fieldsIt->end(); ++it) {
            if (type->Field(it.key()) == nullptr) {
                return Fail(fieldsPath + "/" + JsonPointerStep(it.key()),
                            "unknown field \"" + it.key() + "\" of " + type->name);
            }
        }
        // Registration order, not document order: dependent fields come after their dependencies.
        for (const FieldDesc& f : type->fields) {
            auto it = fieldsIt->find(f.name);
            if (it == fieldsIt->end()) {
                // An absent field gets no entry at all, and Build then leaves the component's own
                // default in place.
                continue;
            }
            const std::string p = fieldsPath + "/" + JsonPointerStep(f.name);
            if (f.kind == FieldKind::ObjectRefList) {
                if (!it->is_array()) {
                    return Fail(p, "expected an array of reference paths, found " + Found(*it));
                }
                auto& lists = out_->nodes_[static_cast<size_t>(nodeIndex)].components[compIndex].refLists;
                // Every slot starts as -1, the mark for null, so null entries need no further
                // work. ["a", null, "b"] starts as three times -1 and queues two references, for
                // entries 0 and 2.
                lists.emplace_back(&f, std::vector<int>(it->size(), -1));
                for (size_t k = 0; k < it->size(); ++k) {
                    const Json& entry = (*it)[k];
                    const std::string ep = p + "/" + std::to_string(k);
                    if (entry.is_null()) {
                        continue;
                    }
                    if (!entry.is_string()) {
                        return Fail(ep,
                                    "expected a reference path (a string) or null, found " + Found(entry));
                    }
                    // The list was just appended, so size minus one is its index. ResolveRefs uses
                    // it with k to find the slot again.
                    pending_.push_back(
                        {nodeIndex, compIndex, &f, entry.get<std::string>(), false, ep, lists.size() - 1, k});
                }
                continue;
            }
            if (f.kind == FieldKind::ObjectRef) {
                if (it->is_null()) {
                    // An explicit null is queued too, so that Build sets the field to null instead
                    // of leaving the default.
                    pending_.push_back({nodeIndex, compIndex, &f, {}, true, p});
                } else if (it->is_string()) {
                    pending_.push_back({nodeIndex, compIndex, &f, it->get<std::string>(), false, p});
                } else {
                    return Fail(p, "expected a reference path (a string) or null, found " + Found(*it));
                }
                continue;
            }
            FieldValue v;
            if (!Value(*it, p, f, v)) {
                return false;
            }
            // The check runs on Json fields alone and gets the dumped text; an empty answer means
            // the value is accepted.
            if (f.check && f.kind == FieldKind::Json) {
                if (const std::string problem = f.check(std::get<std::string>(v)); !problem.empty()) {
                    return Fail(p, problem);
                }
            }
            // Appending keeps the registration order, which is also the order in which Build calls
            // the setters.
            out_->nodes_[static_cast<size_t>(nodeIndex)].components[compIndex].values.emplace_back(
                &f, std::move(v));
        }
        return true;
    }

    bool ParseNode(const Json& j, const std::string& path, int parent) {
        if (!j.is_object()) {
            return Fail(path, "expected an object, found " + Found(j));
        }
        // Taken before anything is appended. Place adds the template's root first, so the index is
        // right for a placed node as well as a new one.
        const int index = static_cast<int>(out_->nodes_.size());
        const bool placed = j.contains("prefab");
        if (placed) {
            // The copy has to be in place before the other keys are read, because they override
            // what the template brought.
            if (!Place(j["prefab"], path + "/prefab", parent)) {
                return false;
            }
        } else {
            out_->nodes_.emplace_back();
            out_->nodes_.back().parent = parent;
        }
        // Keys that only set plain values first; components and children after.
        if (j.contains("transform") && j.contains("rectTransform")) {
            return Fail(path + "/rectTransform", "an object has either \"transform\" or \"rectTransform\"");
        }
        // The JSON library iterates object keys in sorted order, not as written, so no case in
        // this loop may depend on another key having been read before it.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const std::string p = path + "/" + JsonPointerStep(key);
            // Fetched anew by index and not kept past the loop: parsing children appends to the
            // vector and may move its elements.
            auto& node = out_->nodes_[static_cast<size_t>(index)];
            bool ok = true;
            if (key == "prefab") {
                continue;
            }
            // Whether a placed root is an interface element was settled by its own template, and
            // the placing object has to use the matching key. A template with a rect root refuses
            // "transform" here.
            if (placed && (key == "transform" || key == "rectTransform") &&
                node.rect != (key == "rectTransform")) {
                ok = Fail(p, std::string("the placed template's root is ") +
                                 (node.rect ? "an interface element: use \"rectTransform\""
                                            : "no interface element: use \"transform\""));
            } else if (key == "name") {
                ok = String(*it, p, node.name);
            } else if (key == "active") {
                ok = Bool(*it, p, node.active);
            } else if (key == "tag") {
                ok = String(*it, p, node.tag);
            } else if (key == "layer") {
                ok = Integer(*it, p, node.layer);
                if (ok && (node.layer < 0 || node.layer > 31)) {
                    ok = Fail(p, "layer " + std::to_string(node.layer) + " is outside 0..31");
                }
            } else if (key == "transform") {
                ok = ParseTransform(*it, p, false, node);
            } else if (key == "rectTransform") {
                // Set even for an empty object, because Build chooses between an interface object
                // and a plain one by this flag.
                node.rect = true;
                ok = ParseTransform(*it, p, true, node);
            } else if (key != "components" && key != "children") {
                // "components" and "children" pass through without action; they are read below,
                // once the plain values are in.
                ok = Fail(p, "unknown key \"" + key + "\" of an object");
            }
            if (!ok) {
                return false;
            }
        }
        // The root takes the asset's name and a placed node keeps its template's name, so the name
        // is required just for ordinary children.
        if (parent >= 0 && !placed && !j.contains("name")) {
            return Fail(path + "/name", "missing object name");
        }
        if (auto it = j.find("components"); it != j.end()) {
            const std::string p = path + "/components";
            if (!it->is_array()) {
                return Fail(p, "expected an array, found " + Found(*it));
            }
            for (size_t i = 0; i < it->size(); ++i) {
                if (!ParseComponent((*it)[i], p + "/" + std::to_string(i), index)) {
                    return false;
                }
            }
        }
        // Children given beside "prefab" come after the template's own. If two share a name, a
        // reference path finds the template's child first.
        if (auto it = j.find("children"); it != j.end()) {
            const std::string p = path + "/children";
            if (!it->is_array()) {
                return Fail(p, "expected an array, found " + Found(*it));
            }
            for (size_t i = 0; i < it->size(); ++i) {
                // The recursion appends a child's whole subtree before the next sibling. A root
                // with children A and B, where A has a child C, gives the order root, A, C, B.
                if (!ParseNode((*it)[i], p + "/" + std::to_string(i), index)) {
                    return false;
                }
            }
        }
        return true;
    }

    // ---- placed templates ----

    // Appends a copy of the named template's nodes under `parent` (its root first).
    bool Place(const Json& j, const std::string& path, int parent) {
        std::string name;
        if (!String(j, path, name)) {
            return false;
        }
        // Both a null pointer and an empty resolver mean that nothing can be placed in this parse.
        if (resolver_ == nullptr || !*resolver_) {
            return Fail(path, "cannot place the template \"" + name + "\": templates are not available here");
        }
        std::string why;
        // The result comes from a finished parse: its references are already node indices and need
        // no lookup here, just a shift.
        const PrefabPtr placed = (*resolver_)(name, &why);
        if (!placed) {
            return Fail(path, "cannot place the template \"" + name + "\"" + (why.empty() ? "" : ": " + why));
        }
        // Index of the placed root. With 5 nodes present, a template with parents -1, 0, 1 becomes
        // nodes 5, 6 and 7, with the placer's parent, 5 and 6 as theirs.
        const int base = static_cast<int>(out_->nodes_.size());
        for (size_t k = 0; k < placed->nodes_.size(); ++k) {
            PrefabTemplate::Node node = placed->nodes_[k];
            node.parent = k == 0 ? parent : base + node.parent;
            for (auto& component : node.components) {
                for (auto& ref : component.refs) {
                    // The null mark must stay negative; shifted by a base of 5 it would become 4
                    // and point at an unrelated node.
                    ref.second = ref.second < 0 ? -1 : base + ref.second;
                }
                for (auto& list : component.refLists) {
                    for (int& target : list.second) {
                        target = target < 0 ? -1 : base + target;
                    }
                }
            }
            out_->nodes_.push_back(std::move(node));
        }
        return true;
    }

    // ---- references ----

    // The node at a path of names below `from` (first child of each name, as Transform::Find).
    int FindNode(int from, std::string_view path) const {
        int current = from;
        // Takes one step per round; an empty path returns the starting node itself.
        // "../Door/Handle" goes to the parent, then to its child Door, then to Door's child
        // Handle. A trailing slash has no effect.
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view step = path.substr(0, slash);
            int next = -1;
            // The root's parent is -1, so stepping above it fails. The loop below excludes ".." so
            // that this failure does not turn into a search for a child of that name.
            if (step == "..") {
                next = out_->nodes_[static_cast<size_t>(current)].parent;
            }
            for (size_t i = 0; next < 0 && step != ".." && i < out_->nodes_.size(); ++i) {
                // The scan runs in index order, so among siblings of equal name the one that was
                // added first wins.
                if (out_->nodes_[i].parent == current && out_->nodes_[i].name == step) {
                    next = static_cast<int>(i);
                    break;
                }
            }
            if (next < 0) {
                return -1;
            }
            current = next;
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return current;
    }

    bool ResolveRefs() {
        // Runs after the whole tree is read, since a path may lead to a node that comes later in
        // the document.
        for (const PendingRef& r : pending_) {
            int target = -1;
            if (!r.none) {
                target = FindNode(r.node, r.target);
                if (target < 0) {
                    return Fail(r.jsonPath, "reference path \"" + r.target + "\" does not exist");
                }
                // An empty component name accepts any object as target. Otherwise the target must
                // list a component whose type name is exactly this one.
                if (!r.field->refComponent.empty()) {
                    bool has = false;
                    for (const auto& c : out_->nodes_[static_cast<size_t>(target)].components) {
                        has = has || c.type->name == r.field->refComponent;
                    }
                    if (!has) {
                        return Fail(r.jsonPath, "reference \"" + r.target + "\" has no " +
                                                    r.field->refComponent + " component");
                    }
                }
            }
            auto& component = out_->nodes_[static_cast<size_t>(r.node)].components[r.component];
            if (r.list != kNoList) {
                // Written into its reserved slot rather than appended, so entries keep their
                // document positions and the nulls between them.
                component.refLists[r.list].second[r.entry] = target;
            } else {
                component.refs.emplace_back(r.field, target);
            }
        }
        return true;
    }

    // Borrowed, not owned: the resolver must live as long as the parser, which holds in
    // ParseTemplate, where the parser is a local.
    const TemplateResolver* resolver_ = nullptr;
    PrefabTemplate* out_ = nullptr;
    std::vector<PendingRef> pending_;
};

namespace {

std::string_view StripExtension(std::string_view name, std::string_view extension = kExtension) {
    // Removes one suffix at most, so "door" and "door.prefab" both give "door". The result is a
    // view into the caller's text.
    if (name.ends_with(extension)) {
        name.remove_suffix(extension.size());
    }
    return name;
}

// Returns null in every case, so a failing function can log, fill the error and return in one
// statement. With nested templates each level reports in turn, the outer message containing the
// inner one.
PrefabPtr Report(const std::string& message, std::string* error) {
    Log::Error(message);
    if (error != nullptr) {
        *error = message;
    }
    return nullptr;
}

} // namespace

namespace {

// Templates being parsed on this thread: a placed template parses inside its placer's parse.
thread_local int t_parseDepth = 0;

PrefabPtr ParseTemplate(std::string_view assetName, std::string_view extension, std::string_view json,
                        std::string* error, const TemplateResolver& resolver) {
    // Must precede the parse, which looks component types up by name. It runs for nested parses
    // too, so it has to tolerate repeated calls.
    RegisterEngineComponents();
    auto out = std::make_shared<PrefabTemplate>();
    const std::string name(StripExtension(assetName, extension));
    PrefabParser parser(name + std::string(extension), &resolver);
    // Tested before this parse is counted, so kMaxNesting parses may be open at once and the next
    // is refused. Without the limit, a template that places itself would recurse until the stack
    // ran out.
    if (t_parseDepth >= PrefabTemplate::kMaxNesting) {
        parser.Fail("", "templates placed inside each other nest more than " +
                            std::to_string(PrefabTemplate::kMaxNesting) +
                            " deep (does a template place itself?)");
        return Report(parser.error(), error);
    }
    // Counts this parse for as long as the scope lasts. The destructor brings the count back on
    // early returns and exceptions alike; a leaked count would make later parses on this thread
    // hit the limit.
    struct Depth {
        Depth() { ++t_parseDepth; }
        ~Depth() { --t_parseDepth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth;
    JsonReadError why;
    std::optional<Json> doc = ReadJson(json, &why);
    if (!doc) {
        parser.Fail(why.path, why.what);
        return Report(parser.error(), error);
    }
    try {
        if (!parser.Run(*doc, name, *out)) {
            return Report(parser.error(), error);
        }
    } catch (const std::exception& e) {
        // Every fault of the document is reported by the parser; this is the last line of defence.
        parser.Fail("", std::string("cannot be read: ") + e.what());
        return Report(parser.error(), error);
    }
    return out;
}

} // namespace

PrefabPtr PrefabTemplate::Parse(std::string_view assetName, std::string_view json, std::string* error,
                                const TemplateResolver& resolver) {
    return ParseTemplate(assetName, kExtension, json, error, resolver);
}

TemplateResolver PrefabTemplate::ResolverFrom(TemplateSource source) {
    // Shared because a resolver is copied for every nested parse, and all copies should call the
    // same source instead of duplicating its state.
    auto shared = std::make_shared<TemplateSource>(std::move(source));
    // The resolver hands itself on to the parses it makes; it holds the source, not itself.
    struct Resolve {
        std::shared_ptr<TemplateSource> source;
        PrefabPtr operator()(std::string_view name, std::string* error) const {
            std::string why;
            // Nothing is cached here: a template placed ten times is fetched and parsed ten times.
            std::optional<std::string> text = (*source)(name, &why);
            if (!text) {
                if (error != nullptr) {
                    *error = why.empty() ? "no template of that name" : why;
                }
                // Not logged at this point; the parse that asked for the template reports it with
                // its own path in front.
                return nullptr;
            }
            // Passing a copy of itself lets the placed template place others from the same source.
            // The temporary lives until Parse returns, which is long enough because the parser
            // just borrows it.
            return PrefabTemplate::Parse(name, *text, error, TemplateResolver(*this));
        }
    };
    return Resolve{std::move(shared)};
}

// The ".scene" suffix applies to the scene document itself; templates placed in it still go
// through the resolver.
PrefabPtr PrefabTemplate::ParseScene(std::string_view sceneName, std::string_view json, std::string* error,
                                     const TemplateResolver& resolver) {
    PrefabPtr scene = ParseTemplate(sceneName, ".scene", json, error, resolver);
    // InstantiateScene skips the root node, so components on it would vanish without a word; they
    // are refused here instead.
    if (scene && !scene->Nodes().front().components.empty()) {
        return Report(scene->name() +
                          ".scene: /components: the root stands for the scene and holds no components",
                      error);
    }
    return scene;
}

PrefabPtr PrefabTemplate::Load(const std::filesystem::path& file, std::string* error) {
    // Binary mode hands the bytes over unchanged, without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Report(file.stem().string() + std::string(kExtension) + ": cannot read " + file.string(),
                      error);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(file.stem().string(), text.str(), error);
}

std::vector<GameObject*> PrefabTemplate::Build(World& world, Transform* parent, size_t first) const {
    // Sized for all nodes even when the root is skipped, so node indices work directly as
    // positions. With first at 1, slot 0 stays null, and a reference to the root becomes null.
    std::vector<GameObject*> objects(nodes_.size(), nullptr);
    std::vector<std::vector<Component*>> components(nodes_.size());
    std::vector<GameObject*> tops;
    for (size_t i = first; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        // A top has no parent among the objects being built. With first 0 that is the root alone;
        // with first 1 it is each child of the skipped root.
        const bool top = i == first || (first > 0 && n.parent == 0);
        // The parent's slot is already filled, because a parent's index is lower than its child's.
        Transform* under = top ? parent : &objects[static_cast<size_t>(n.parent)]->transform();
        GameObject* go = n.rect ? world.CreateUIObject(n.name, under) : world.CreateObject(n.name, under);
        if (top) {
            // Off while it is built: Awake and OnEnable come once every field is set.
            go->SetActive(false);
            tops.push_back(go);
        }
        objects[i] = go;
        go->SetTag(n.tag);
        go->SetLayer(n.layer);
        Transform& t = go->transform();
        t.SetLocalPosition(n.position);
        t.SetLocalEulerAngles(n.euler);
        t.SetLocalScale(n.scale);
        if (RectTransform* r = go->rectTransform()) {
            r->SetSizeDelta(n.size);
            r->SetPivot(n.pivot);
            r->SetAnchors(n.anchorMin, n.anchorMax);
        }
        // Every stored component adds one entry to components[i], so position k means the same
        // component here and in the reference pass.
        for (const ComponentData& cd : n.components) {
            Component* c = cd.type->add(*go);
            for (const auto& [field, value] : cd.values) {
                field->set(*c, value);
            }
            components[i].push_back(c);
        }
    }
    // A second pass, because a reference may point to a node created later in the first one. All
    // objects and plain values exist by now.
    for (size_t i = first; i < nodes_.size(); ++i) {
        for (size_t k = 0; k < nodes_[i].components.size(); ++k) {
            for (const auto& [field, target] : nodes_[i].components[k].refs) {
                GameObject* go = target < 0 ? nullptr : objects[static_cast<size_t>(target)];
                // The variant alternative is named outright, so a null target is still passed as a
                // GameObject pointer. The setter gets the object even when the field asked for a
                // particular component on it.
                field->set(*components[i][k], FieldValue{std::in_place_type<GameObject*>, go});
            }
            for (const auto& [field, targets] : nodes_[i].components[k].refLists) {
                std::vector<GameObject*> list;
                list.reserve(targets.size());
                for (int target : targets) {
                    list.push_back(target < 0 ? nullptr : objects[static_cast<size_t>(target)]);
                }
                field->set(*components[i][k],
                           FieldValue{std::in_place_type<std::vector<GameObject*>>, std::move(list)});
            }
        }
    }
    // Inner objects are switched off while their tops are still off. Done after the tops come on,
    // objects marked inactive would already have been woken.
    for (size_t i = first; i < nodes_.size(); ++i) {
        const bool top = i == first || (first > 0 && nodes_[i].parent == 0);
        if (!nodes_[i].active && !top) {
            objects[i]->SetActive(false);
        }
    }
    // Last, so that the first Awake finds every object built and every reference set. Tops go on
    // in document order, and those marked inactive stay off as they were since creation.
    for (size_t i = first; i < nodes_.size(); ++i) {
        const bool top = i == first || (first > 0 && nodes_[i].parent == 0);
        if (top && nodes_[i].active) {
            objects[i]->SetActive(true);
        }
    }
    return tops;
}

GameObject* PrefabTemplate::Instantiate(World& world, Transform* parent) const {
    // Starting from node 0 gives exactly one top, the root, so front() is the whole instance.
    return Build(world, parent, 0).front();
}

std::vector<GameObject*> PrefabTemplate::InstantiateScene(World& world) const {
    // Starts past the root, which just stands for the scene. Its children are created without a
    // parent; a scene with no children gives an empty list.
    return Build(world, nullptr, 1);
}

std::function<GameObject*(World&, Transform*)> PrefabTemplate::AsFactory(PrefabPtr prefab) {
    // The lambda owns a share of the template, which keeps it alive as long as the factory exists.
    // A null template still gives a callable factory, one that returns null.
    return [prefab = std::move(prefab)](World& world, Transform* parent) -> GameObject* {
        return prefab ? prefab->Instantiate(world, parent) : nullptr;
    };
}

} // namespace Engine
