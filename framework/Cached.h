// A registry item looked up on first use and kept in the caller's pointer after: the getter a
// part writes for each model, system or utility it uses is one line over it,
//
//   Data::IGlobalCfg& BattleSystem::GetGlobalCfg() { return Framework::Cached(_globalCfg, *this); }
//
// Whether I is asked for as a model, a system or a utility follows from what it derives from.
// A failed lookup throws (MisuseError) and leaves the pointer null, so the next use asks again.
#pragma once

#include "framework/Architecture.h"
#include "framework/Roles.h"

#include <concepts>

namespace Framework {

// I from the registry's table of its kind.
template <class I> I& LookupByKind(ArchitectureBase& registry) {
    if constexpr (std::derived_from<I, IModel>) {
        return registry.GetModel<I>();
    } else if constexpr (std::derived_from<I, ISystem>) {
        return registry.GetSystem<I>();
    } else {
        static_assert(std::derived_from<I, IUtility>, "a registry item is a model, a system or a utility");
        return registry.GetUtility<I>();
    }
}

// *slot, looked up in the registry when it is still null.
template <class I> I& Cached(I*& slot, ArchitectureBase& registry) {
    if (slot == nullptr) {
        slot = &LookupByKind<I>(registry);
    }
    return *slot;
}

// *slot, looked up in the registry of the part that owns it when it is still null.
template <class I> I& Cached(I*& slot, const IBelongToArchitecture& owner) {
    if (slot == nullptr) {
        slot = &LookupByKind<I>(owner.GetArchitecture());
    }
    return *slot;
}

} // namespace Framework
