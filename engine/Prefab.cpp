// Sections: value checks and conversion, the tree parser, reference resolution, instantiation.
#include "engine/Prefab.h"

#include "engine/HtmlColor.h"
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

constexpr std::string_view kExtension = ".prefab";

std::string Found(const Json& j) {
    return DescribeJsonValue(j);
}

} // namespace

// Parses one document into a template; the first error found is kept and reported.
class PrefabParser {
public:
    explicit PrefabParser(std::string file) : file_(std::move(file)) {}

    bool Run(const Json& doc, PrefabTemplate& out) {
        if (!doc.is_object()) {
            return Fail("", "expected an object, found " + Found(doc));
        }
        out_ = &out;
        if (!ParseNode(doc, "", -1)) {
            return false;
        }
        out.nodes_[0].name = out.name_;
        return ResolveRefs();
    }

    const std::string& error() const { return error_; }

    bool Fail(const std::string& path, const std::string& what) {
        if (error_.empty()) {
            error_ = file_ + ": " + (path.empty() ? std::string("/") : path) + ": " + what;
        }
        return false;
    }

private:
    struct PendingRef {
        int node;
        size_t component;
        const FieldDesc* field;
        std::string target; // relative path, or unset for null
        bool none;
        std::string jsonPath;
    };

    // ---- values ----

    bool Number(const Json& j, const std::string& path, float& out) {
        if (!j.is_number()) {
            return Fail(path, "expected a number, found " + Found(j));
        }
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
            return Fail(path, "number out of range");
        }
        out = static_cast<float>(v);
        return true;
    }

    bool Integer(const Json& j, const std::string& path, int& out) {
        if (!j.is_number_integer()) {
            return Fail(path, "expected an integer, found " + Found(j));
        }
        if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                                   : (j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX)) {
            return Fail(path, "integer out of range");
        }
        out = static_cast<int>(j.get<int64_t>());
        return true;
    }

    bool Numbers(const Json& j, const std::string& path, size_t count, float* out) {
        if (!j.is_array()) {
            return Fail(path,
                        "expected an array of " + std::to_string(count) + " numbers, found " + Found(j));
        }
        if (j.size() != count) {
            return Fail(path,
                        "expected " + std::to_string(count) + " numbers, found " + std::to_string(j.size()));
        }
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
        float c[4] = {0.f, 0.f, 0.f, 1.f};
        if (!Numbers(j, path, j.size(), c)) {
            return false;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }

    bool Str(const Json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) {
            return Fail(path, "expected a string, found " + Found(j));
        }
        out = j.get<std::string>();
        return true;
    }

    bool Boolean(const Json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) {
            return Fail(path, "expected a boolean, found " + Found(j));
        }
        out = j.get<bool>();
        return true;
    }

    bool Value(const Json& j, const std::string& path, const FieldDesc& field, FieldValue& out) {
        switch (field.kind) {
        case FieldKind::Bool: {
            bool v = false;
            return Boolean(j, path, v) && (out.emplace<bool>(v), true);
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
            if (field.enumCount > 0 && (v < 0 || v >= field.enumCount)) {
                return Fail(path, std::to_string(v) + " is not a value of the enumeration (0.." +
                                      std::to_string(field.enumCount - 1) + ")");
            }
            out.emplace<int>(v);
            return true;
        }
        case FieldKind::Float: {
            float v = 0.f;
            return Number(j, path, v) && (out.emplace<float>(v), true);
        }
        case FieldKind::String: {
            std::string v;
            return Str(j, path, v) && (out.emplace<std::string>(std::move(v)), true);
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
            std::vector<std::string> v(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                if (!Str(j[i], path + "/" + std::to_string(i), v[i])) {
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
            out.emplace<std::string>(j.dump());
            return true;
        case FieldKind::ObjectRef:
            break; // handled by the caller
        }
        return Fail(path, "field kind cannot be read");
    }

    // ---- the tree ----

    bool ParseTransform(const Json& j, const std::string& path, bool rect, PrefabTemplate::Node& node) {
        if (!j.is_object()) {
            return Fail(path, "expected an object, found " + Found(j));
        }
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
        if (!Str(*typeIt, path + "/type", typeName)) {
            return false;
        }
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (type == nullptr) {
            return Fail(path + "/type", "unknown component type \"" + typeName + "\"");
        }
        auto& node = out_->nodes_[static_cast<size_t>(nodeIndex)];
        const size_t compIndex = node.components.size();
        node.components.push_back({type, {}, {}});

        auto fieldsIt = j.find("fields");
        if (fieldsIt == j.end()) {
            return true;
        }
        const std::string fieldsPath = path + "/fields";
        if (!fieldsIt->is_object()) {
            return Fail(fieldsPath, "expected an object, found " + Found(*fieldsIt));
        }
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
                continue;
            }
            const std::string p = fieldsPath + "/" + JsonPointerStep(f.name);
            if (f.kind == FieldKind::ObjectRef) {
                if (it->is_null()) {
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
            if (f.check && f.kind == FieldKind::Json) {
                if (const std::string problem = f.check(std::get<std::string>(v)); !problem.empty()) {
                    return Fail(p, problem);
                }
            }
            out_->nodes_[static_cast<size_t>(nodeIndex)].components[compIndex].values.emplace_back(
                &f, std::move(v));
        }
        return true;
    }

    bool ParseNode(const Json& j, const std::string& path, int parent) {
        if (!j.is_object()) {
            return Fail(path, "expected an object, found " + Found(j));
        }
        const int index = static_cast<int>(out_->nodes_.size());
        out_->nodes_.emplace_back();
        out_->nodes_.back().parent = parent;
        // Keys that only set plain values first; components and children after.
        if (j.contains("transform") && j.contains("rectTransform")) {
            return Fail(path + "/rectTransform", "an object has either \"transform\" or \"rectTransform\"");
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const std::string p = path + "/" + JsonPointerStep(key);
            auto& node = out_->nodes_[static_cast<size_t>(index)];
            bool ok = true;
            if (key == "name") {
                ok = Str(*it, p, node.name);
            } else if (key == "active") {
                ok = Boolean(*it, p, node.active);
            } else if (key == "tag") {
                ok = Str(*it, p, node.tag);
            } else if (key == "layer") {
                ok = Integer(*it, p, node.layer);
                if (ok && (node.layer < 0 || node.layer > 31)) {
                    ok = Fail(p, "layer " + std::to_string(node.layer) + " is outside 0..31");
                }
            } else if (key == "transform") {
                ok = ParseTransform(*it, p, false, node);
            } else if (key == "rectTransform") {
                node.rect = true;
                ok = ParseTransform(*it, p, true, node);
            } else if (key != "components" && key != "children") {
                ok = Fail(p, "unknown key \"" + key + "\" of an object");
            }
            if (!ok) {
                return false;
            }
        }
        if (parent >= 0 && !j.contains("name")) {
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
        if (auto it = j.find("children"); it != j.end()) {
            const std::string p = path + "/children";
            if (!it->is_array()) {
                return Fail(p, "expected an array, found " + Found(*it));
            }
            for (size_t i = 0; i < it->size(); ++i) {
                if (!ParseNode((*it)[i], p + "/" + std::to_string(i), index)) {
                    return false;
                }
            }
        }
        return true;
    }

    // ---- references ----

    // The node at a path of names below `from` (first child of each name, as Transform::Find).
    int FindNode(int from, std::string_view path) const {
        int current = from;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view step = path.substr(0, slash);
            int next = -1;
            for (size_t i = 0; i < out_->nodes_.size(); ++i) {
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
        for (const PendingRef& r : pending_) {
            int target = -1;
            if (!r.none) {
                target = FindNode(r.node, r.target);
                if (target < 0) {
                    return Fail(r.jsonPath, "reference path \"" + r.target + "\" does not exist");
                }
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
            out_->nodes_[static_cast<size_t>(r.node)].components[r.component].refs.emplace_back(r.field,
                                                                                                target);
        }
        return true;
    }

    std::string file_;
    std::string error_;
    PrefabTemplate* out_ = nullptr;
    std::vector<PendingRef> pending_;
};

namespace {

std::string_view StripExtension(std::string_view name) {
    if (name.size() >= kExtension.size() && name.substr(name.size() - kExtension.size()) == kExtension) {
        name.remove_suffix(kExtension.size());
    }
    return name;
}

PrefabPtr Report(const std::string& message, std::string* error) {
    Log::Error(message);
    if (error != nullptr) {
        *error = message;
    }
    return nullptr;
}

} // namespace

PrefabPtr PrefabTemplate::Parse(std::string_view assetName, std::string_view json, std::string* error) {
    RegisterEngineComponents();
    auto out = std::make_shared<PrefabTemplate>();
    out->name_ = std::string(StripExtension(assetName));
    PrefabParser parser(out->name_ + std::string(kExtension));
    JsonReadError why;
    std::optional<Json> doc = ReadJson(json, &why);
    if (!doc) {
        parser.Fail(why.path, why.what);
        return Report(parser.error(), error);
    }
    try {
        if (!parser.Run(*doc, *out)) {
            return Report(parser.error(), error);
        }
    } catch (const std::exception& e) {
        // Every fault of the document is reported by the parser; this is the last line of defence.
        parser.Fail("", std::string("cannot be read: ") + e.what());
        return Report(parser.error(), error);
    }
    return out;
}

PrefabPtr PrefabTemplate::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Report(file.stem().string() + std::string(kExtension) + ": cannot read " + file.string(),
                      error);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(file.stem().string(), text.str(), error);
}

GameObject* PrefabTemplate::Instantiate(World& world, Transform* parent) const {
    std::vector<GameObject*> objects(nodes_.size(), nullptr);
    std::vector<std::vector<Component*>> components(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        Transform* under = i == 0 ? parent : &objects[static_cast<size_t>(n.parent)]->transform();
        GameObject* go = n.rect ? world.CreateUIObject(n.name, under) : world.CreateObject(n.name, under);
        if (i == 0) {
            // Off while it is built: Awake and OnEnable come once every field is set.
            go->SetActive(false);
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
        for (const ComponentData& cd : n.components) {
            Component* c = cd.type->add(*go);
            for (const auto& [field, value] : cd.values) {
                field->set(*c, value);
            }
            components[i].push_back(c);
        }
    }
    for (size_t i = 0; i < nodes_.size(); ++i) {
        for (size_t k = 0; k < nodes_[i].components.size(); ++k) {
            for (const auto& [field, target] : nodes_[i].components[k].refs) {
                GameObject* go = target < 0 ? nullptr : objects[static_cast<size_t>(target)];
                field->set(*components[i][k], FieldValue{std::in_place_type<GameObject*>, go});
            }
        }
    }
    for (size_t i = 1; i < nodes_.size(); ++i) {
        if (!nodes_[i].active) {
            objects[i]->SetActive(false);
        }
    }
    objects[0]->SetActive(nodes_[0].active);
    return objects[0];
}

std::function<GameObject*(World&, Transform*)> PrefabTemplate::AsFactory(PrefabPtr prefab) {
    return [prefab = std::move(prefab)](World& world, Transform* parent) -> GameObject* {
        return prefab ? prefab->Instantiate(world, parent) : nullptr;
    };
}

} // namespace Engine
