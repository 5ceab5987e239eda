#include "api/ZarnBase.h"

#include "engine/Context.h"
#include "framework/MisuseError.h"

namespace Zarn {

namespace {
struct RegistryState {
    std::unique_ptr<ZarnBase> instance;
    ZarnBase::Installer installer = nullptr;
    ZarnBase::Installer builtWith = nullptr;
    // Torn down in place: its items' teardown still reaches the dying registry.
    ~RegistryState() { ZarnBase::ResetForTests(); }
};

RegistryState& S() {
    return Engine::Context::Current().Get<RegistryState>();
}
} // namespace

ZarnBase::~ZarnBase() = default;

std::unique_ptr<ZarnBase>& ZarnBase::InstanceSlot() {
    return S().instance;
}

void ZarnBase::SetInstaller(Installer installer) {
    RegistryState& s = S();
    if (IsCreated() && s.builtWith != installer) {
        throw Framework::MisuseError("ZarnBase::SetInstaller: the registry was already built with other "
                                     "registrations; set the installer before the first lookup");
    }
    s.installer = installer;
}

void ZarnBase::Init() {
    RegistryState& s = S();
    s.builtWith = s.installer;
    if (s.installer != nullptr) {
        s.installer(*this);
    }
}

} // namespace Zarn
