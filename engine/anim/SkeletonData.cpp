// Sections: locations and value checks, the parser, the library of parsed data.
#include "engine/anim/SkeletonData.h"

#include "engine/Context.h"
#include "engine/HtmlColor.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/assets/AssetPackage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace Engine {

using Json = nlohmann::json;

namespace {

// Also keeps bone indices well inside the uint16_t that the draw order stores.
constexpr size_t kMaxBones = 1000;
constexpr size_t kMaxPolygonPoints = 32;

// A location in the document, kept on the stack; turned into text only when something is wrong.
struct Where {
    // Borrowed from the caller's stack: the parent location must outlive this one. The root has
    // none.
    const Where* up = nullptr;
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;

    // The child points at this object and views the key's text without copying it, so both must
    // last until the child has been used.
    Where At(std::string_view k) const { return Where{this, k, 0, false}; }
    Where At(size_t i) const { return Where{this, {}, i, true}; }
    // Recurses to the root and builds the path on the way back: root, "bones", 2, "name" gives
    // "/bones/2/name".
    std::string Text() const {
        std::string head = up != nullptr ? up->Text() : std::string();
        // Only a location with no parent counts as the root, so a member whose key is an empty
        // string still gets its slash.
        if (up == nullptr && !isIndex && key.empty()) {
            return head;
        }
        return head + "/" + (isIndex ? std::to_string(index) : std::string(key));
    }
};

std::string Found(const Json& j) {
    return DescribeJsonValue(j);
}

std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Cross product sign of the turn a -> b -> c.
float Turn(Vec2 a, Vec2 b, Vec2 c) {
    // For (0,0), (1,0), (1,1) this is 1 * 1 - 0 * 0 = 1, a left turn with y up; a right turn is
    // negative and a straight line gives 0.
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

} // namespace

// Walks the JSON tree and fills a SkeletonData in place. Each reader returns false once Fail has
// stored a message, and its callers return at once, so a failed run leaves the output half filled
// and the caller must drop it. Optional members that are absent keep the value the target already
// had.
class SkeletonParser {
public:
    explicit SkeletonParser(std::string file) : file_(std::move(file)) {}

    // Bones come before animations because bone timelines are matched to bones by name. The draw
    // order comes last, when the shapes are known.
    bool Run(const Json& doc, SkeletonData& out) {
        out_ = &out;
        const Where root;
        if (!doc.is_object()) {
            return Fail(root, "expected an object, found " + Found(doc));
        }
        if (!Keys(doc, root, {"defaultMix", "bones", "animations"}, "a skeleton")) {
            return false;
        }
        if (auto it = doc.find("defaultMix"); it != doc.end()) {
            if (!Number(*it, root.At("defaultMix"), out.defaultMix_)) {
                return false;
            }
            if (out.defaultMix_ < 0.f) {
                return Fail(root.At("defaultMix"), "must not be negative");
            }
        }
        auto bones = doc.find("bones");
        if (bones == doc.end()) {
            return Fail(root.At("bones"), "missing bone list");
        }
        if (!ParseBones(*bones, root.At("bones"))) {
            return false;
        }
        if (auto it = doc.find("animations"); it != doc.end()) {
            if (!ParseAnimations(*it, root.At("animations"))) {
                return false;
            }
        }
        BuildDrawOrder();
        return true;
    }

    const std::string& error() const { return error_; }

    // Returns false so that a reader can end with "return Fail(...)". The first message is kept
    // and later ones are ignored. A missing duration reads: hero.json: animation "run":
    // /animations/0/duration: missing duration.
    bool Fail(const Where& where, const std::string& what) {
        if (error_.empty()) {
            error_ = file_ + ": ";
            if (!animation_.empty()) {
                error_ += "animation \"" + animation_ + "\": ";
            }
            const std::string path = where.Text();
            error_ += (path.empty() ? std::string("/") : path) + ": " + what;
        }
        return false;
    }

private:
    // ---- values ----

    bool Keys(const Json& j, const Where& where, std::initializer_list<std::string_view> allowed,
              std::string_view what) {
        // The value must already be known to be an object, since array elements have no key.
        // Refusing unknown keys turns a misspelt optional member into an error instead of a silent
        // default.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                return Fail(where.At(it.key()), "unknown key \"" + it.key() + "\" of " + std::string(what));
            }
        }
        return true;
    }

    bool Object(const Json& j, const Where& where) {
        return j.is_object() || Fail(where, "expected an object, found " + Found(j));
    }

    bool Array(const Json& j, const Where& where) {
        return j.is_array() || Fail(where, "expected an array, found " + Found(j));
    }

    bool Number(const Json& j, const Where& where, float& out) {
        if (!j.is_number()) {
            return Fail(where, "expected a number, found " + Found(j));
        }
        // Read as a double first, so that a value such as 1e300 is caught before the cast to
        // float. The output is not touched on failure.
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
            return Fail(where, "number out of range");
        }
        out = static_cast<float>(v);
        return true;
    }

    // An optional number member of an object.
    bool OptNumber(const Json& obj, const Where& where, std::string_view key, float& out) {
        // An absent member counts as success and leaves the output alone, so the caller must have
        // put the default there.
        auto it = obj.find(key);
        return it == obj.end() || Number(*it, where.At(key), out);
    }

    bool Integer(const Json& j, const Where& where, int& out) {
        if (!j.is_number_integer()) {
            return Fail(where, "expected an integer, found " + Found(j));
        }
        // The range is tested in the type the number is stored in, because a huge unsigned value
        // would turn negative if read as int64_t. 2147483647 passes and 3000000000 does not. A
        // number written as 1.0 has already failed the integer test above.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                                   : (j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX)) {
            return Fail(where, "integer out of range");
        }
        out = static_cast<int>(j.get<int64_t>());
        return true;
    }

    bool String(const Json& j, const Where& where, std::string& out) {
        if (!j.is_string()) {
            return Fail(where, "expected a string, found " + Found(j));
        }
        out = j.get<std::string>();
        return true;
    }

    bool Name(const Json& obj, const Where& where, std::string& out) {
        auto it = obj.find("name");
        if (it == obj.end()) {
            return Fail(where.At("name"), "missing name");
        }
        if (!String(*it, where.At("name"), out)) {
            return false;
        }
        return !out.empty() || Fail(where.At("name"), "empty name");
    }

    bool Colour(const Json& j, const Where& where, Color& out) {
        if (!j.is_string()) {
            return Fail(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + Found(j));
        }
        const auto parsed = ParseHtmlColor(j.get_ref<const std::string&>());
        if (!parsed) {
            return Fail(where, "\"" + j.get<std::string>() + "\" is not a colour");
        }
        out = *parsed;
        return true;
    }

    bool Point(const Json& j, const Where& where, Vec2& out) {
        if (!j.is_array() || j.size() != 2) {
            return Fail(where, "expected a point [x, y], found " + Found(j));
        }
        return Number(j[0], where.At(size_t{0}), out.x) && Number(j[1], where.At(size_t{1}), out.y);
    }

    // ---- bones and shapes ----

    bool ParseShape(const Json& j, const Where& where, BoneShape& shape) {
        // The type is read first because it decides which other members are allowed: a polygon
        // takes points, the other two take a centre and a size. Colour and order are common to all
        // three.
        if (!Object(j, where) ||
            !Keys(j, where, {"type", "x", "y", "width", "height", "radius", "points", "color", "order"},
                  "a shape")) {
            return false;
        }
        std::string type;
        auto t = j.find("type");
        if (t == j.end()) {
            return Fail(where.At("type"), "missing shape type");
        }
        if (!String(*t, where.At("type"), type)) {
            return false;
        }
        if (type == "ellipse") {
            shape.type = ShapeType::Ellipse;
        } else if (type == "roundedBox") {
            shape.type = ShapeType::RoundedBox;
        } else if (type == "polygon") {
            shape.type = ShapeType::Polygon;
        } else {
            return Fail(where.At("type"),
                        "unknown shape type \"" + type + "\" (ellipse, roundedBox, polygon)");
        }
        if (auto c = j.find("color"); c != j.end() && !Colour(*c, where.At("color"), shape.color)) {
            return false;
        }
        if (auto o = j.find("order"); o != j.end() && !Integer(*o, where.At("order"), shape.order)) {
            return false;
        }
        if (shape.type == ShapeType::Polygon) {
            // The keys are listed as allowed for shapes in general, so a polygon has to refuse
            // them here to give a message that fits.
            for (const char* k : {"x", "y", "width", "height", "radius"}) {
                if (j.contains(k)) {
                    return Fail(where.At(k), std::string("a polygon has no \"") + k + "\": place its points");
                }
            }
            return ParsePolygon(j, where, shape);
        }
        if (j.contains("points")) {
            return Fail(where.At("points"), "only a polygon has points");
        }
        if (!OptNumber(j, where, "x", shape.center.x) || !OptNumber(j, where, "y", shape.center.y)) {
            return false;
        }
        for (const char* k : {"width", "height"}) {
            auto it = j.find(k);
            if (it == j.end()) {
                return Fail(where.At(k), std::string("missing ") + k);
            }
            // The first letter tells the two keys apart: 'w' selects the x size, otherwise the y
            // size.
            float& v = k[0] == 'w' ? shape.size.x : shape.size.y;
            if (!Number(*it, where.At(k), v)) {
                return false;
            }
            if (!(v > 0.f)) {
                return Fail(where.At(k), "must be above 0");
            }
        }
        if (!OptNumber(j, where, "radius", shape.radius)) {
            return false;
        }
        // Tests that the member is present, not its value, so an ellipse with a radius of 0 is
        // refused too.
        if (shape.type == ShapeType::Ellipse && j.contains("radius")) {
            return Fail(where.At("radius"), "only a rounded box has a corner radius");
        }
        // A 4 by 2 box allows a radius up to 0.5 * 2 = 1, where the corner arcs meet and the short
        // sides become half circles. The size must have been read by now.
        if (shape.radius < 0.f || shape.radius > 0.5f * std::min(shape.size.x, shape.size.y)) {
            return Fail(where.At("radius"), "corner radius " + Num(shape.radius) +
                                                " must lie within 0 and half the shorter side");
        }
        return true;
    }

    bool ParsePolygon(const Json& j, const Where& where, BoneShape& shape) {
        auto it = j.find("points");
        const Where at = where.At("points");
        if (it == j.end()) {
            return Fail(at, "missing points");
        }
        if (!Array(*it, at)) {
            return false;
        }
        if (it->size() < 3 || it->size() > kMaxPolygonPoints) {
            return Fail(at, "a polygon has 3 to " + std::to_string(kMaxPolygonPoints) + " points, found " +
                                std::to_string(it->size()));
        }
        // Sized once after the count check, so the loop can write the points by index.
        shape.points.resize(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            if (!Point((*it)[i], at.At(i), shape.points[i])) {
                return false;
            }
        }
        // Convex: every turn bends the same way, and the outline encloses some area.
        const size_t n = shape.points.size();
        int sign = 0;
        float area = 0.f;
        // The indices wrap round, so the corners next to the first point are tested as well. Step
        // i looks at the corner at point i + 1.
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = shape.points[i], b = shape.points[(i + 1) % n], c = shape.points[(i + 2) % n];
            // Sums twice the signed area, one edge at a time: the unit square (0,0), (1,0), (1,1),
            // (0,1) adds 0 + 1 + 1 + 0 = 2. The sign depends on the winding, so the test below
            // uses the absolute value.
            area += a.x * b.y - b.x * a.y;
            const float turn = Turn(a, b, c);
            // An almost straight corner has no usable direction and is skipped, which allows extra
            // points along a straight edge.
            if (std::fabs(turn) < 1e-9f) {
                continue;
            }
            const int s = turn > 0.f ? 1 : -1;
            // The first real turn sets the direction, so either winding is accepted. A later turn
            // the other way is reported at the middle point of the three.
            if (sign != 0 && s != sign) {
                return Fail(at.At((i + 1) % n), "the polygon is not convex here");
            }
            sign = s;
        }
        // The sign is still 0 when no corner turned at all, as with points that lie on one line.
        if (sign == 0 || std::fabs(area) < 1e-9f) {
            return Fail(at, "the polygon encloses no area");
        }
        return true;
    }

    // Reads the bones in file order, and their positions become the indices used for parents,
    // timelines and drawing. Entry 0 is the only root, and each later bone must name a parent
    // before it, which rules out cycles and lets poses be computed in one forward pass.
    bool ParseBones(const Json& j, const Where& where) {
        if (!Array(j, where)) {
            return false;
        }
        if (j.empty()) {
            return Fail(where, "a skeleton needs at least its root bone");
        }
        if (j.size() > kMaxBones) {
            return Fail(where, "more than " + std::to_string(kMaxBones) + " bones");
        }
        auto& bones = out_->bones_;
        // Resized before the loop, so references to a bone stay valid while it is read. Entries
        // after i are still unread, which is why the name searches stop at i.
        bones.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            const Json& b = j[i];
            const Where at = where.At(i);
            if (!Object(b, at) ||
                !Keys(b, at, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "shape"},
                      "a bone")) {
                return false;
            }
            BoneData& bone = bones[i];
            if (!Name(b, at, bone.name)) {
                return false;
            }
            // Compares with each earlier bone. The bone limit bounds this at 1000 * 999 / 2 =
            // 499500 comparisons.
            for (size_t k = 0; k < i; ++k) {
                if (bones[k].name == bone.name) {
                    return Fail(at.At("name"), "bone \"" + bone.name + "\" is defined twice");
                }
            }
            if (auto p = b.find("parent"); p != b.end()) {
                std::string parent;
                if (!String(*p, at.At("parent"), parent)) {
                    return false;
                }
                if (i == 0) {
                    return Fail(at.At("parent"), "the first bone is the root and has no parent");
                }
                // Earlier names are unique, so at most one matches and the loop needs no break.
                for (size_t k = 0; k < i; ++k) {
                    if (bones[k].name == parent) {
                        bone.parent = static_cast<int>(k);
                    }
                }
                // Relies on the parent index starting out negative and staying so when nothing
                // matched. A bone that names itself or a later bone fails here too. The root keeps
                // the negative value, which the pose code reads as "no parent".
                if (bone.parent < 0) {
                    return Fail(at.At("parent"), "parent \"" + parent + "\" is not a bone listed before");
                }
            } else if (i != 0) {
                return Fail(at.At("parent"), "missing parent (only the first bone is a root)");
            }
            if (!OptNumber(b, at, "x", bone.position.x) || !OptNumber(b, at, "y", bone.position.y) ||
                !OptNumber(b, at, "rotation", bone.rotation) || !OptNumber(b, at, "scaleX", bone.scale.x) ||
                !OptNumber(b, at, "scaleY", bone.scale.y)) {
                return false;
            }
            if (auto s = b.find("shape"); s != b.end() && !ParseShape(*s, at.At("shape"), bone.shape)) {
                return false;
            }
        }
        return true;
    }

    // ---- animations ----

    bool KeyTime(const Json& key, const Where& at, float duration, float previous, bool first, float& time) {
        // Shared by timeline keys and events. The duration must already be read, and `previous` is
        // ignored when `first` is true.
        auto t = key.find("time");
        if (t == key.end()) {
            return Fail(at.At("time"), "missing time");
        }
        if (!Number(*t, at.At("time"), time)) {
            return false;
        }
        // Both ends are allowed: in an animation of 2 seconds, keys at 0 and at 2 pass.
        if (time < 0.f || time > duration) {
            return Fail(at.At("time"),
                        "time " + Num(time) + " lies outside the animation (0 to " + Num(duration) + ")");
        }
        // Strictly increasing, so a second key at 0.5 after one at 0.5 is refused as well.
        if (!first && !(time > previous)) {
            return Fail(at.At("time"),
                        "key times must increase (" + Num(time) + " after " + Num(previous) + ")");
        }
        return true;
    }

    bool Curve(const Json& key, const Where& at, KeyCurve& curve) {
        auto c = key.find("curve");
        if (c == key.end()) {
            // Without the member the key keeps the curve it was created with.
            return true;
        }
        std::string s;
        if (!String(*c, at.At("curve"), s)) {
            return false;
        }
        if (s == "linear") {
            curve = KeyCurve::Linear;
        } else if (s == "stepped") {
            curve = KeyCurve::Stepped;
        } else {
            return Fail(at.At("curve"), "unknown curve \"" + s + "\" (linear, stepped)");
        }
        return true;
    }

    // Reads one timeline: an array of keys whose value members are read by `value`.
    template <class V, class ReadValue>
    bool Timeline(const Json& j, const Where& where, float duration,
                  std::initializer_list<std::string_view> keys, std::vector<Key<V>>& out, V defaultValue,
                  ReadValue value) {
        // An empty array is an error, so a timeline that was read has at least one key. `keys`
        // lists the allowed members, and `value` is called with a key holding its default, to
        // overwrite what the file gives.
        if (!Array(j, where)) {
            return false;
        }
        if (j.empty()) {
            return Fail(where, "a timeline needs at least one key");
        }
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            const Where at = where.At(i);
            const Json& key = j[i];
            if (!Object(key, at) || !Keys(key, at, keys, "a key")) {
                return false;
            }
            Key<V>& k = out[i];
            // Must come before the reader runs, because members missing from the file are left as
            // they are.
            k.value = defaultValue;
            // The previous time is taken from the entry read in the last round. The operands run
            // in order and stop at the first failure, so a bad time is reported before a bad curve
            // or value.
            if (!KeyTime(key, at, duration, i > 0 ? out[i - 1].time : 0.f, i == 0, k.time) ||
                !Curve(key, at, k.curve) || !value(key, at, k.value)) {
                return false;
            }
        }
        return true;
    }

    bool ParseBoneTimelines(const Json& j, const Where& where, const AnimationData& anim, BoneTimeline& tl) {
        if (!Object(j, where) ||
            !Keys(j, where, {"translate", "rotate", "scale", "color"}, "a bone timeline")) {
            return false;
        }
        // Serves both translate and scale, which differ only in the default that Timeline puts in
        // first.
        auto xy = [this](const Json& key, const Where& at, Vec2& v) {
            return OptNumber(key, at, "x", v.x) && OptNumber(key, at, "y", v.y);
        };
        if (auto it = j.find("translate");
            it != j.end() && !Timeline<Vec2>(*it, where.At("translate"), anim.duration,
                                             {"time", "curve", "x", "y"}, tl.translate, Vec2{}, xy)) {
            return false;
        }
        // The default is 1 on both axes, so a key with only "x": 2 gives (2, 1) and does not
        // flatten the bone to zero height.
        if (auto it = j.find("scale");
            it != j.end() && !Timeline<Vec2>(*it, where.At("scale"), anim.duration,
                                             {"time", "curve", "x", "y"}, tl.scale, Vec2{1.f, 1.f}, xy)) {
            return false;
        }
        if (auto it = j.find("rotate");
            it != j.end() &&
            !Timeline<float>(*it, where.At("rotate"), anim.duration, {"time", "curve", "angle"}, tl.rotate,
                             0.f, [this](const Json& key, const Where& at, float& v) {
                                 return OptNumber(key, at, "angle", v);
                             })) {
            return false;
        }
        // A key without a colour is white, which leaves the shape's colour unchanged when the tint
        // is multiplied in.
        if (auto it = j.find("color");
            it != j.end() &&
            !Timeline<Color>(*it, where.At("color"), anim.duration, {"time", "curve", "color"}, tl.color,
                             Color::White(), [this](const Json& key, const Where& at, Color& v) {
                                 auto c = key.find("color");
                                 return c == key.end() || Colour(*c, at.At("color"), v);
                             })) {
            return false;
        }
        return true;
    }

    // Unlike a timeline, the event list may be empty, may be out of order and may hold several
    // events at one time.
    bool ParseEvents(const Json& j, const Where& where, AnimationData& anim) {
        if (!Array(j, where)) {
            return false;
        }
        anim.events.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            const Where at = where.At(i);
            const Json& e = j[i];
            if (!Object(e, at) || !Keys(e, at, {"time", "name", "int", "float", "string"}, "an event")) {
                return false;
            }
            EventKey& ev = anim.events[i];
            // Passing true for `first` turns off the increasing-time check; the sort below puts
            // the events in order instead.
            if (!KeyTime(e, at, anim.duration, 0.f, true, ev.time) || !Name(e, at, ev.name)) {
                return false;
            }
            if (auto v = e.find("int"); v != e.end() && !Integer(*v, at.At("int"), ev.intValue)) {
                return false;
            }
            if (!OptNumber(e, at, "float", ev.floatValue)) {
                return false;
            }
            if (auto v = e.find("string"); v != e.end() && !String(*v, at.At("string"), ev.stringValue)) {
                return false;
            }
        }
        // ForEachCrossedKey needs its keys sorted by time. The stable sort keeps events at the
        // same moment in file order: times 0.5, 0.2, 0.5 come out as second, first, third.
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
        return true;
    }

    // Within each animation the order matters: the name comes first so that messages can quote it,
    // then the duration, because key and event times are checked against it.
    bool ParseAnimations(const Json& j, const Where& where) {
        if (!Array(j, where)) {
            return false;
        }
        auto& anims = out_->animations_;
        anims.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            const Where at = where.At(i);
            const Json& a = j[i];
            if (!Object(a, at) || !Keys(a, at, {"name", "duration", "bones", "events"}, "an animation")) {
                return false;
            }
            AnimationData& anim = anims[i];
            if (!Name(a, at, anim.name)) {
                return false;
            }
            // From here to the clear at the end of the round, messages name this animation. An
            // early return leaves it set, which does no harm because the message has already been
            // built.
            animation_ = anim.name;
            for (size_t k = 0; k < i; ++k) {
                if (anims[k].name == anim.name) {
                    return Fail(at.At("name"), "defined twice");
                }
            }
            auto d = a.find("duration");
            if (d == a.end()) {
                return Fail(at.At("duration"), "missing duration");
            }
            if (!Number(*d, at.At("duration"), anim.duration)) {
                return false;
            }
            // Looping play divides by the duration, so 0 cannot be let through.
            if (!(anim.duration > 0.f)) {
                return Fail(at.At("duration"), "duration must be above 0");
            }
            if (auto b = a.find("bones"); b != a.end()) {
                const Where bw = at.At("bones");
                if (!Object(*b, bw)) {
                    return false;
                }
                // The JSON library keeps object members sorted by key, so timelines follow the
                // bones' names, not their indices. Keys are unique, so a bone gets at most one
                // timeline per animation.
                for (auto it = b->begin(); it != b->end(); ++it) {
                    // Works on the half-built output, because the bone list was finished before
                    // the animations started.
                    const int bone = out_->FindBone(it.key());
                    if (bone < 0) {
                        return Fail(bw.At(it.key()), "no bone \"" + it.key() + "\" in this skeleton");
                    }
                    BoneTimeline tl;
                    tl.bone = bone;
                    if (!ParseBoneTimelines(*it, bw.At(it.key()), anim, tl)) {
                        return false;
                    }
                    anim.timelines.push_back(std::move(tl));
                }
            }
            if (auto e = a.find("events"); e != a.end() && !ParseEvents(*e, at.At("events"), anim)) {
                return false;
            }
            animation_.clear();
        }
        return true;
    }

    // Lists the bones that have a shape, lowest order first. Bones with equal order stay in bone
    // order: shapes with orders 5, 0, 5 on bones 0, 1, 2 give the list 1, 0, 2.
    void BuildDrawOrder() {
        auto& order = out_->drawOrder_;
        const auto& bones = out_->bones_;
        for (size_t i = 0; i < bones.size(); ++i) {
            if (bones[i].shape.type != ShapeType::None) {
                order.push_back(static_cast<uint16_t>(i));
            }
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](uint16_t a, uint16_t b) { return bones[a].shape.order < bones[b].shape.order; });
    }

    std::string file_;
    std::string error_;
    std::string animation_; // the animation being read, for messages
    // Not owned; set by Run, and the readers below it depend on it.
    SkeletonData* out_ = nullptr;
};

namespace {

// Gives a null result so that a failing caller can log, fill the optional message and return in
// one statement.
SkeletonDataPtr Report(const std::string& message, std::string* error) {
    Log::Error(message);
    if (error != nullptr) {
        *error = message;
    }
    return nullptr;
}

} // namespace

// Two stages can fail: the JSON text itself, then its structure as a skeleton. Either way the
// caller gets null and the partly filled object is dropped. The skeleton is named after the file
// without its extension, so "hero.json" becomes "hero".
SkeletonDataPtr SkeletonData::Parse(std::string_view fileName, std::string_view json, std::string* error) {
    auto out = std::make_shared<SkeletonData>();
    const std::string file(fileName);
    out->name_ = std::filesystem::path(file).stem().string();
    SkeletonParser parser(file);
    JsonReadError why;
    std::optional<Json> doc = ReadJson(json, &why);
    if (!doc) {
        return Report(file + ": " + why.ToString(), error);
    }
    if (!parser.Run(*doc, *out)) {
        return Report(parser.error(), error);
    }
    return out;
}

// Reads the whole file as bytes and hands it to Parse. Only the file name is passed on, so
// messages from the parser do not show the directory.
SkeletonDataPtr SkeletonData::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Report(file.filename().string() + ": cannot read " + file.string(), error);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(file.filename().string(), text.str(), error);
}

// The pointer refers into this object and is valid only while the data lives. Names are unique
// after parsing, so the first match is the only one; null means there is none.
const AnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const AnimationData& a : animations_) {
        if (a.name == animationName) {
            return &a;
        }
    }
    return nullptr;
}

// Returns the position in the bone list, or -1 when the name is unknown. It is a linear search, so
// keep the index if it is needed often.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == boneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- the library ----

namespace {

struct Library {
    // The transparent comparator lets Get search with a string_view without building a string
    // first.
    std::map<std::string, SkeletonDataPtr, std::less<>> byName; // nullptr: tried and missing
    SkeletonDataLibrary::Loader loader = nullptr;
};

Library& Lib() {
    return Context::Current().Get<Library>();
}

// The loader used when none has been set. It returns false when there is no package or no asset,
// and leaves the text alone then.
bool LoadFromDefaultPackage(std::string_view name, std::string& text) {
    AssetPackage* package = AssetSystem::DefaultPackage();
    if (package == nullptr) {
        Log::Warning("skeleton data \"" + std::string(name) + "\": no asset package to load it from");
        return false;
    }
    AssetPtr asset = package->LoadAssetSync(name);
    if (!asset) {
        return false; // the package has warned
    }
    // Takes a copy, so the text does not depend on how long the asset stays loaded.
    text = asset->bytes;
    return true;
}

} // namespace

// Serves from the cache, otherwise loads, parses and caches the outcome. Failures are cached too:
// a missing or malformed name is tried and logged once, and then gives null until Add replaces it
// or Clear empties the cache.
SkeletonDataPtr SkeletonDataLibrary::Get(std::string_view name) {
    Library& lib = Lib();
    if (auto it = lib.byName.find(name); it != lib.byName.end()) {
        return it->second;
    }
    std::string text;
    SkeletonDataPtr data;
    if ((lib.loader ? lib.loader : LoadFromDefaultPackage)(name, text)) {
        // The added extension gives messages a file name, and Parse strips it again, so a name
        // with a dot such as "boss.v" keeps its second half.
        data = SkeletonData::Parse(std::string(name) + ".json", text);
    } else {
        Log::Warning("skeleton data \"" + std::string(name) + "\" is missing");
    }
    // Runs for a null result as well, which is what stops repeated loading of a bad name.
    lib.byName.emplace(std::string(name), data);
    return data;
}

// Replaces an earlier entry, including a cached failure. Figures that already hold the old data
// keep it until their data is set again.
void SkeletonDataLibrary::Add(std::string name, SkeletonDataPtr data) {
    Lib().byName.insert_or_assign(std::move(name), std::move(data));
}

// Affects only names not yet cached; call Clear as well to have the others loaded again. A null
// loader brings back the default package.
void SkeletonDataLibrary::SetLoader(Loader loader) {
    Lib().loader = loader;
}

// Empties the cache but keeps the loader. Data still held by a figure stays alive through its
// shared pointer, and a later Get parses a separate copy.
void SkeletonDataLibrary::Clear() {
    Lib().byName.clear();
}

} // namespace Engine
