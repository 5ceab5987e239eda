// The settable reference fields of the interface's component types, shared by the files that
// register them: an ObjectRef member (or a list of them) bound to a template field by name.
#pragma once

#include "core/Enums.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Zarn::UI::Fields {

// The object's component T (the object itself for GameObject).
template <class T> T* As(Engine::GameObject* go) {
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
        return go;
    } else {
        return go != nullptr ? go->GetComponent<T>() : nullptr;
    }
}

template <class T> Engine::GameObject* ObjectOf(T* t) {
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
        return t;
    } else {
        return t != nullptr ? t->gameObject() : nullptr;
    }
}

// A reference field kept in an ObjectRef member of C or of its base B; `required` names the
// component the referenced object must carry ("" for any object).
template <class C, class B, class T>
Engine::ComponentTypeBuilder<C>& Ref(Engine::ComponentTypeBuilder<C>& b, std::string name,
                                     Engine::ObjectRef<T> B::*member, std::string required = {}) {
    return b.Ref(
        std::move(name), [member](C& c, Engine::GameObject* go) { c.*member = As<T>(go); },
        [member](const C& c) { return ObjectOf((c.*member).Get()); }, std::move(required));
}

template <class C, class B, class T>
Engine::ComponentTypeBuilder<C>& RefList(Engine::ComponentTypeBuilder<C>& b, std::string name,
                                         std::vector<Engine::ObjectRef<T>> B::*member,
                                         std::string required = {}) {
    return b.RefList(
        std::move(name),
        [member](C& c, const std::vector<Engine::GameObject*>& list) {
            (c.*member).clear();
            for (Engine::GameObject* go : list) {
                (c.*member).emplace_back(As<T>(go));
            }
        },
        [member](const C& c) {
            std::vector<Engine::GameObject*> out;
            for (const auto& ref : c.*member) {
                out.push_back(ObjectOf(ref.Get()));
            }
            return out;
        },
        std::move(required));
}

// Every panel type has the layer it belongs to.
template <class C> Engine::ComponentTypeBuilder<C> PanelBuilder(std::string name) {
    Engine::ComponentTypeBuilder<C> b(std::move(name));
    b.Enum(
        "panelType", [](C& c, int v) { c.panelType = static_cast<Data::PanelType>(v); },
        [](const C& c) { return static_cast<int>(c.panelType); }, 3);
    return b;
}

} // namespace Zarn::UI::Fields
