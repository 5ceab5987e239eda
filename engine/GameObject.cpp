#include "engine/GameObject.h"

#include "engine/World.h"

#include <algorithm>

namespace Engine {

GameObject::GameObject(World& world, std::string name, bool rect)
    : world_(&world), name_(std::move(name)),
      transform_(rect ? std::make_unique<RectTransform>(this) : std::make_unique<Transform>(this)) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->world_ = world_;
    raw->objectDestroying_ = destroying_;
    components_.push_back(std::move(c));
    world_->TouchStructure();
    world_->RegisterComponent(raw);
    if (activeInHierarchy_) {
        world_->ActivateComponent(raw);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    const Transform* p = transform_->parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    // Indexes, not iterators: a hook may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (now) {
            world_->ActivateComponent(components_[i].get());
        } else {
            world_->DeactivateComponent(components_[i].get());
        }
        if (activeInHierarchy_ != now) {
            return; // a hook flipped the object again; that call finished the job
        }
    }
    if (!now) {
        FireListeners(true);
    }
    auto& children = transform_->children_;
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->gameObject_->RefreshActive(now);
    }
}

int GameObject::AddDestroyListener(std::function<void()> fn) {
    listeners_.push_back({nextListenerId_, false, std::move(fn)});
    return nextListenerId_++;
}

int GameObject::AddDisableListener(std::function<void()> fn) {
    listeners_.push_back({nextListenerId_, true, std::move(fn)});
    return nextListenerId_++;
}

void GameObject::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void GameObject::FireListeners(bool disable) {
    // One at a time, each taken out before it runs: they are one-shot and may add or remove
    // others. Those added meanwhile wait for the next time. No scratch list, so firing (and not
    // firing) allocates nothing.
    const int addedBefore = nextListenerId_;
    for (;;) {
        auto it =
            std::find_if(listeners_.begin(), listeners_.end(), [disable, addedBefore](const Listener& l) {
                return l.onDisable == disable && l.id < addedBefore;
            });
        if (it == listeners_.end()) {
            return;
        }
        std::function<void()> fn = std::move(it->fn);
        listeners_.erase(it);
        if (fn) {
            fn();
        }
    }
}

} // namespace Engine
