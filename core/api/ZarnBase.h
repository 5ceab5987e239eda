// The game's registry: six models, the save store and twelve systems, registered in a fixed
// order (the definition of Init lives in core/boot, which knows every concrete class).
// Controllers reach it through their GetArchitecture(), which returns ZarnBase::Interface().
#pragma once

#include "framework/Architecture.h"
#include "framework/Roles.h"

namespace Zarn {

class ZarnBase : public Framework::Architecture<ZarnBase> {
    friend class Framework::Architecture<ZarnBase>;

public:
    ~ZarnBase() override;

protected:
    ZarnBase() = default;
    void Init() override;
};

// The controller role bound to this registry: scene and screen components derive from it.
class ZarnController : public Framework::IController {
public:
    Framework::ArchitectureBase& GetArchitecture() const override { return ZarnBase::Interface(); }
};

} // namespace Zarn
