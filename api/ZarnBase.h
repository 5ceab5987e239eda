// The game's registry: six models, the save store and twelve systems, registered in a fixed
// order. The registrations live in boot/, which knows every concrete class and hands them in as
// an installer before the first lookup (Zarn::InstallGameRegistry), so nothing below boot/
// depends on it. Controllers reach the registry through their GetArchitecture(), which returns
// ZarnBase::Interface().
#pragma once

#include "framework/Architecture.h"
#include "framework/Roles.h"

namespace Zarn {

class ZarnBase : public Framework::Architecture<ZarnBase> {
    friend class Framework::Architecture<ZarnBase>;

public:
    // Performs every registration on the registry being built.
    using Installer = void (*)(ZarnBase&);

    ~ZarnBase() override;

    // Sets the registrations that the next build runs. Throws MisuseError when a registry built
    // by another installer (or none) already exists: its lookups would miss the game's items.
    static void SetInstaller(Installer installer);

    // Registration, for the installer.
    using ArchitectureBase::RegisterModel;
    using ArchitectureBase::RegisterSystem;
    using ArchitectureBase::RegisterUtility;

protected:
    ZarnBase() = default;
    void Init() override;

private:
    // The instance lives in the session context: its reset tears the registry down.
    static std::unique_ptr<ZarnBase>& InstanceSlot();
};

// The controller role bound to this registry: scene and screen components derive from it.
class ZarnController : public Framework::IController {
public:
    Framework::ArchitectureBase& GetArchitecture() const override { return ZarnBase::Interface(); }
};

} // namespace Zarn
