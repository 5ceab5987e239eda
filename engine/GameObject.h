// A scene object: a name, an active flag, a layer and a tag, a Transform, children (through the
// transform) and components. Objects are made and freed by their World; pointers to them are
// valid until the end of the frame in which they are destroyed. Hold an ObjectRef<GameObject>
// to keep a reference across frames.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name, bool rect);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    // Copies into the name's own storage: renaming a reused object (a pooled timer) allocates
    // nothing once the name has had room for the longer text.
    void SetName(std::string_view name) { name_.assign(name.data(), name.size()); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // 0..31; the bit that cameras test against their culling mask.
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer & 31; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    // nullptr unless the object was made as an interface element.
    RectTransform* rectTransform() {
        return transform_->isRect() ? static_cast<RectTransform*>(transform_.get()) : nullptr;
    }
    World& world() const { return *world_; }
    // Destroy was called; the object is freed at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    // This object first, then its descendants depth first (inactive ones included).
    template <class T> T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : transform_->Children()) {
            if (T* t = child->gameObject()->template GetComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
    }
    // Calls fn on every component that implements T (an interface), in order of adding.
    template <class T, class Fn> void ForEachComponent(Fn&& fn) const {
        for (size_t i = 0; i < components_.size(); ++i) {
            if (auto* t = dynamic_cast<T*>(components_[i].get())) {
                fn(*t);
            }
        }
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // One-shot listeners: called once when the object is freed / stops being active in the
    // hierarchy (a destroyed active object fires both: disable first). Used to tie event
    // registrations and other subscriptions to an object's life or activity.
    int AddDestroyListener(std::function<void()> fn);
    int AddDisableListener(std::function<void()> fn);
    void RemoveListener(int id);

private:
    friend class World;
    friend class Transform;

    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void FireListeners(bool disable);

    struct Listener {
        int id;
        bool onDisable;
        std::function<void()> fn;
    };

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
};

} // namespace Engine
