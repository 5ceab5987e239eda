/*
 * Gives models, systems and commands access to their registry through a stored pointer. While it
 * is still null, as in their constructors, each getter throws MisuseError instead of dereferencing
 * it.
 */
#include "framework/Roles.h"

#include "framework/MisuseError.h"

namespace Framework {

ArchitectureBase& IModel::GetArchitecture() const {
    if (architecture_ == nullptr) {
        // typeid on the dereferenced polymorphic object yields its runtime class, so the message
        // names the concrete model.
        throw MisuseError("model " + TypeName(typeid(*this)) +
                          " used before it was registered in a registry");
    }
    return *architecture_;
}

ArchitectureBase& ISystem::GetArchitecture() const {
    if (architecture_ == nullptr) {
        throw MisuseError("system " + TypeName(typeid(*this)) +
                          " used before it was registered in a registry");
    }
    return *architecture_;
}

ArchitectureBase& ICommand::GetArchitecture() const {
    if (architecture_ == nullptr) {
        throw MisuseError("command " + TypeName(typeid(*this)) + " was never sent; run it with SendCommand");
    }
    return *architecture_;
}

} // namespace Framework
