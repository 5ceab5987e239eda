// Templates (.prefab files): a JSON object tree parsed once into an immutable PrefabTemplate and
// instantiated into a World as often as needed, without parsing again.
//
// Format (every key optional, but children need a "name"; unknown keys are errors):
//   {
//     "name": "Slot_Card",                 // the root's name is always the template's name
//     "active": true, "layer": 5, "tag": "Untagged",
//     "transform": {"position": [x,y,z], "euler": [x,y,z], "scale": [x,y,z]},
//     // or, for interface elements, instead of "transform":
//     "rectTransform": {"position": [...], "euler": [...], "scale": [...], "size": [w,h],
//                       "pivot": [x,y], "anchorMin": [x,y], "anchorMax": [x,y]},
//     "components": [{"type": "Image", "fields": {"sprite": "frame", "fillAmount": 0.5}}],
//     "children": [ {...}, ... ]           // in sibling order
//   }
// A node may place another template instead of describing its own tree:
//   {"prefab": "MainCityPanel", "rectTransform": {"position": [0, 40, 0]}, "active": false}
// It becomes a copy of that template (found by name through the parse's TemplateResolver) whose
// root takes the node's own keys on top of the template root's: its name (the template's name
// when absent), active, layer, tag and single transform values; its components and children are
// added after the template's own.
// Field values by kind: bool, integer (int and enum), number, string, [x,y], [x,y,z], colour as
// [r,g,b] / [r,g,b,a] in 0..1 or "#RRGGBB" / "#RRGGBBAA", arrays of strings or numbers, and object
// references as a path relative to the component's object ("Info/Level"; "" is the object itself;
// ".." steps up to the parent, within the template; null is none) or an array of such paths; a JSON field
// takes any JSON value (an animator's "controller" object). Fields are applied in the order their type
// registered them, references last, and the objects switch on only after the whole tree is set up, so Awake
// and OnEnable see every field.
//
// A malformed template is reported on the engine's log as an error
//   "Slot_Card.prefab: /children/1/components/0/fields/fillAmount: expected a number, found a string"
// and gives no template.
#pragma once

#include "engine/ComponentRegistry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class PrefabTemplate;
using PrefabPtr = std::shared_ptr<const PrefabTemplate>;
// The template of a name that a node places ("prefab": name); nullptr with *error saying why when
// there is none.
using TemplateResolver = std::function<PrefabPtr(std::string_view name, std::string* error)>;
// The text of the template file of a name; nothing with *error saying why when there is none.
using TemplateSource = std::function<std::optional<std::string>(std::string_view name, std::string* error)>;

class PrefabTemplate {
public:
    struct ComponentData {
        const ComponentType* type = nullptr;
        // Fields to set, in the type's registration order; references kept apart.
        std::vector<std::pair<const FieldDesc*, FieldValue>> values;
        // Reference fields: the node index they point to, or -1 for none.
        std::vector<std::pair<const FieldDesc*, int>> refs;
        // Reference-list fields: the node indexes, in order (-1 for a null entry).
        std::vector<std::pair<const FieldDesc*, std::vector<int>>> refLists;
    };
    struct Node {
        std::string name;
        bool active = true;
        int layer = 0;
        std::string tag = "Untagged";
        bool rect = false;
        Vec3 position;
        Vec3 euler;
        Vec3 scale{1.f, 1.f, 1.f};
        Vec2 size{100.f, 100.f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        std::vector<ComponentData> components;
        int parent = -1; // node index; -1 for the root (node 0)
    };

    // assetName: the asset's name ("Slot_Card"; a trailing ".prefab" is dropped); errors name the
    // file "<assetName>.prefab". nullptr after the error is logged; *error (when given) receives it.
    // resolver: where placed templates come from (none: a node that places one is an error).
    // Templates placed inside placed templates nest at most kMaxNesting deep.
    static PrefabPtr Parse(std::string_view assetName, std::string_view json, std::string* error = nullptr,
                           const TemplateResolver& resolver = {});
    // A scene (a ".scene" asset): a template whose root stands for the scene itself and whose
    // children are the scene's top-level objects. Errors name the file "<sceneName>.scene".
    static PrefabPtr ParseScene(std::string_view sceneName, std::string_view json,
                                std::string* error = nullptr, const TemplateResolver& resolver = {});
    static constexpr int kMaxNesting = 8;
    // A resolver that reads each placed template from the source and parses it, the templates it
    // places in turn coming from the same source.
    static TemplateResolver ResolverFrom(TemplateSource source);
    // Reads and parses a file; the asset name is the file name without extension.
    static PrefabPtr Load(const std::filesystem::path& file, std::string* error = nullptr);

    // The template's name (its asset name), which the instance root carries.
    const std::string& name() const { return name_; }
    // Nodes in depth-first order, parents before children, root first.
    const std::vector<Node>& Nodes() const { return nodes_; }

    // A new object tree under parent (nullptr: the top level), local placement as authored.
    // Returns its root.
    GameObject* Instantiate(World& world, Transform* parent = nullptr) const;
    // The root's children as top-level objects of the world (the root itself is not made), each
    // switched on, in order, once every object of the scene is set up. Returns them in order.
    std::vector<GameObject*> InstantiateScene(World& world) const;

    // A factory for the object pool (ObjectPool::AddPrefab(name, factory)); the template is shared.
    static std::function<GameObject*(World&, Transform*)> AsFactory(PrefabPtr prefab);

private:
    friend class PrefabParser;
    // Makes the nodes from `first` (1 for a scene, whose node 0 is not made); the objects that
    // are made at the top of the tree are switched off until everything is set.
    std::vector<GameObject*> Build(World& world, Transform* parent, size_t first) const;
    std::string name_;
    std::vector<Node> nodes_;
};

} // namespace Engine
