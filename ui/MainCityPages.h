// Pages of the main city that take part in its navigation: the city page with its summon
// button and the field page (the hero page is in ui/HeroScreens.h).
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

} // namespace Zarn::UI
