// Skeleton data: a bone hierarchy whose bones carry simple drawable shapes, and named animations
// of key frames. Parsed once from a JSON file of the package and shared, immutable, by every
// figure that plays it (SkeletonAnimation).
//
// File format (unknown keys are errors; optional keys show their defaults):
//   {
//     "defaultMix": 0.1,                        // seconds a new animation blends in over the last
//     "bones": [                                // parents before children; bone 0 is the root
//       {"name": "root"},
//       {"name": "body", "parent": "root", "x": 0, "y": 0.6, "rotation": 0, "scaleX": 1, "scaleY": 1,
//        "shape": {"type": "roundedBox", "x": 0, "y": 0.2, "width": 0.4, "height": 0.5,
//                  "radius": 0.1, "color": "#3060C0", "order": 5}},
//       {"name": "head", "parent": "body", "y": 0.5,
//        "shape": {"type": "ellipse", "width": 0.3, "height": 0.34, "color": "#F0C8A0", "order": 6}},
//       {"name": "blade", "parent": "body",
//        "shape": {"type": "polygon", "points": [[0, 0], [0.1, 0.6], [-0.1, 0.6]], "color": "#C0C0C0"}}
//     ],
//     "animations": [                           // in data order (GetAllAniName lists them so)
//       {"name": "idle", "duration": 1.2,
//        "bones": {"body": {
//            "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.6, "y": 0.02}],   // added to setup
//            "rotate": [{"time": 0, "angle": 0, "curve": "stepped"}],                 // degrees, added
//            "scale": [{"time": 0, "x": 1, "y": 1}],                                  // multiplies setup
//            "color": [{"time": 0, "color": "#FFFFFF"}]}},                            // tints the shape
//        "events": [{"time": 0.45, "name": "hit", "int": 0, "float": 0, "string": ""}]}
//     ]
//   }
// Units are the figure's own (world units for battle figures); y points up, angles are degrees
// counter-clockwise. A key's "curve" ("linear" or "stepped") shapes the segment up to the next key.
// Key times are strictly increasing and lie within 0..duration; so do event times. Polygons are
// convex (3 to 32 points, either winding) so that a renderer can draw them as a fan.
//
// A malformed file is refused with one message naming the file, the animation (when inside one)
// and the key:
//   "Ailier_Skeleton.json: animation \"attack1\": /animations/3/bones/arm/rotate/1/time: key
//    times must increase (0.2 after 0.4)"
#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class ShapeType : uint8_t { None, Ellipse, RoundedBox, Polygon };

// What a bone draws, in the bone's own space.
struct BoneShape {
    ShapeType type = ShapeType::None;
    Vec2 center;              // ellipse and box: their centre
    Vec2 size;                // ellipse and box: full width and height
    float radius = 0.f;       // box: corner radius, at most half the shorter side
    std::vector<Vec2> points; // polygon: convex outline
    Color color = Color::White();
    int order = 0; // draw order among the figure's shapes: lower ones are drawn first (behind)
};

struct BoneData {
    std::string name;
    int parent = -1; // index of an earlier bone; -1 for the root (bone 0)
    Vec2 position;   // setup pose, in the parent's space
    float rotation = 0.f;
    Vec2 scale{1.f, 1.f};
    BoneShape shape;
};

enum class KeyCurve : uint8_t { Linear, Stepped };

template <class V> struct Key {
    float time = 0.f;
    V value{};
    KeyCurve curve = KeyCurve::Linear;
};

struct BoneTimeline {
    int bone = 0;
    std::vector<Key<Vec2>> translate; // offsets added to the setup position
    std::vector<Key<float>> rotate;   // degrees added to the setup rotation
    std::vector<Key<Vec2>> scale;     // factors of the setup scale
    std::vector<Key<Color>> color;    // tint multiplied into the shape's colour
};

struct EventKey {
    float time = 0.f;
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

struct AnimationData {
    std::string name;
    float duration = 0.f; // seconds, above 0
    std::vector<BoneTimeline> timelines;
    std::vector<EventKey> events; // by time (file order among equal times)
};

class SkeletonData;
using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

class SkeletonData {
public:
    // fileName names the file in messages ("Ailier_Skeleton.json"); the data's name is it
    // without extension. nullptr after the error is logged; *error (when given) receives it.
    static SkeletonDataPtr Parse(std::string_view fileName, std::string_view json,
                                 std::string* error = nullptr);
    static SkeletonDataPtr Load(const std::filesystem::path& file, std::string* error = nullptr);

    const std::string& name() const { return name_; }
    const std::vector<BoneData>& Bones() const { return bones_; }
    const std::vector<AnimationData>& Animations() const { return animations_; }
    // nullptr when there is no such bone or animation.
    const AnimationData* FindAnimation(std::string_view animationName) const;
    int FindBone(std::string_view boneName) const; // -1 when absent
    // Bones that draw a shape, back to front: by shape order, then by bone index.
    std::span<const uint16_t> DrawOrder() const { return drawOrder_; }
    float defaultMix() const { return defaultMix_; }

private:
    friend class SkeletonParser;
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<AnimationData> animations_;
    std::vector<uint16_t> drawOrder_;
    float defaultMix_ = 0.1f;
};

// Skeleton data by asset name, parsed once and shared. Assets come from the default package
// (AssetSystem::DefaultPackage()) unless a loader is set; a name that cannot be loaded or parsed
// is logged once and stays missing until Clear(). Main thread only.
class SkeletonDataLibrary {
public:
    // The text of an asset, or false when there is none.
    using Loader = bool (*)(std::string_view name, std::string& text);

    // nullptr when missing or malformed.
    static SkeletonDataPtr Get(std::string_view name);
    // Adds (or replaces) data under a name; tests and tools use it.
    static void Add(std::string name, SkeletonDataPtr data);
    // nullptr restores the default package.
    static void SetLoader(Loader loader);
    static void Clear();
};

} // namespace Engine
