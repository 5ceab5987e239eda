// Pages of the main city that take part in its navigation: the city page with its summon
// button, the field page, and the hero page, which brings the guide back when it is left while
// NeedGuide holds. (The hero list itself comes with the hero screens.)
#pragma once

#include "engine/Object.h"
#include "ui/PanelBase.h"

#include <vector>

namespace Engine {
class Button;
class ScrollRect;
} // namespace Engine

namespace Zarn::UI {

class CityUI final : public PanelBase {
public:
    Engine::ObjectRef<Engine::Button> btnWeapon, btnSport, btnEquip, btnSummon, btnShop;
    Engine::ObjectRef<Engine::ScrollRect> scrollView; // horizontal

    // The list opens at its start.
    void InitWnd() override;
    // The summon button opens the summon screen; the others tell that the feature is coming.
    void Awake() override;
};

class FieldUI final : public PanelBase {
public:
    // btnExplore, btnCastle, btnRune, btnSanctuary, btnMysteriousCrystal, btnWanted, btnArena,
    // btnMagicShop: each tells that the feature is coming.
    std::vector<Engine::ObjectRef<Engine::Button>> buttons;

    void Awake() override;
};

class HeroUI final : public PanelBase {
public:
    // The default clean-up, then the guide again while NeedGuide holds.
    void ClearWnd() override;
};

} // namespace Zarn::UI
