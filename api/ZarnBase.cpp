/*
 * Builds the registry by running the installer set beforehand, and remembers which one ran so that
 * a different one is refused afterwards.
 */
#include "api/ZarnBase.h"

#include "framework/MisuseError.h"

namespace Zarn {

namespace {
ZarnBase::Installer g_installer = nullptr;
ZarnBase::Installer g_builtWith = nullptr;
} // namespace

ZarnBase::~ZarnBase() = default;

void ZarnBase::SetInstaller(Installer installer) {
    if (IsCreated() && g_builtWith != installer) {
        throw Framework::MisuseError("ZarnBase::SetInstaller: the registry was already built with other "
                                     "registrations; set the installer before the first lookup");
    }
    g_installer = installer;
}

void ZarnBase::Init() {
    // Recorded even when null, so a registry built empty refuses a later installer.
    g_builtWith = g_installer;
    if (g_installer != nullptr) {
        g_installer(*this);
    }
}

} // namespace Zarn
