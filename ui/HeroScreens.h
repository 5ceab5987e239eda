// The hero list page of the main city and the hero detail popup.
//
// HeroUI: the card count, the owned heroes as cards or heads (the mode button flips it and the
// grid's cell size) in the package's sorted order, filtered by a race or a career; the filter
// holds when the list is drawn again (RefreshHeroUiEvt, sent when the detail closes). Leaving the
// page brings the guide back while NeedGuide holds.
//
// HeroInfoPanel: the selected card's name, race, career, shown level, attack, defence and hit
// points (equipment included), the next plain level-up's coin and experience prices (green when
// held, red otherwise) beside what is held, the upgrade button (tap and hold, hidden at the
// stored-level cap, where the max-level marker shows), the equipment row, the hero's portrait
// and doll (SpawnLiHuiEvt, SpawnCharUIEvt), and back.
#pragma once

#include "engine/Object.h"
#include "ui/PanelBase.h"

#include <vector>

namespace Engine {
class Button;
class GameObject;
class GridLayoutGroup;
class Image;
class ScrollRect;
class Text;
} // namespace Engine

namespace Zarn::UI {

class ButtonLongPress;
class SlotCard;
class SlotCardHead;
class SlotEquip;

// Sizes a vertical grid's content to its active children, so the scroll view scrolls over them
// all and no further.
void FitGridContent(Engine::GridLayoutGroup& grid);

class HeroUI final : public PanelBase {
public:
    static constexpr int kCareerBase = 7; // _idx of career c is c + 7

    Engine::ObjectRef<Engine::Text> txtPkgCount;
    Engine::ObjectRef<Engine::Button> btnMode;
    Engine::ObjectRef<Engine::Button> btnAll, btnAll2;
    Engine::ObjectRef<Engine::Button> btnAddCapacity;          // no behaviour
    std::vector<Engine::ObjectRef<Engine::Button>> btnFaction; // button i: faction i + 1
    std::vector<Engine::ObjectRef<Engine::Button>> btnCareer;  // button i: career i + 1
    Engine::ObjectRef<Engine::ScrollRect> scrollView;
    Engine::ObjectRef<Engine::GridLayoutGroup> grid; // the scroll view's content
    bool isHeadMode = false;                         // authored with the page

    void Awake() override;
    void InitWnd() override;
    // The default clean-up, then the guide again while NeedGuide holds.
    void ClearWnd() override;

    void OnClickMode();
    // _idx 0: every slot of the current mode shows.
    void ShowAll();
    void FilterFaction(int faction);
    void FilterCareer(int career);
    // Draws the list again and applies the filter it had.
    void Refresh();

    int FilterIndex() const { return _idx; }
    // The slots of the current mode, in list order.
    std::vector<Engine::GameObject*> Slots() const;

private:
    void ShowList();
    void ApplyFilter();
    void RecycleSlots();

    std::vector<Engine::ObjectRef<SlotCard>> _cardSlots;
    std::vector<Engine::ObjectRef<SlotCardHead>> _headSlots;
    int _idx = 0;
};

class HeroInfoPanel final : public PanelBase {
public:
    Engine::ObjectRef<Engine::Text> txtName, txtLevel, txtAtk, txtDef, txtHp;
    Engine::ObjectRef<Engine::Image> imgRace, imgCareer;
    Engine::ObjectRef<Engine::Text> txtCoinPrice, txtExpPrice, txtCoinHeld, txtExpHeld;
    Engine::ObjectRef<Engine::GameObject> liHuiParent, dollParent;
    std::vector<Engine::ObjectRef<SlotEquip>> equipSlots;
    Engine::ObjectRef<ButtonLongPress> btnUpgrade;
    Engine::ObjectRef<Engine::GameObject> imgMaxLevel;
    Engine::ObjectRef<Engine::Button> btnBack;

    void Awake() override;
    void InitWnd() override;

    // Redraws everything from the selected card.
    void Draw();
    // The upgrade button's tap and each repeat of its hold.
    void OnClickUpgrade();
    // Tells the hero list to refresh, closes the detail and shows the main city.
    void OnClickBack();

    Engine::GameObject* Doll() const { return _doll.Get(); }
    Engine::GameObject* Portrait() const { return _liHui.Get(); }

private:
    void SpawnDoll(const std::string& name);
    void SpawnPortrait(const std::string& name);

    Engine::ObjectRef<Engine::GameObject> _doll;
    Engine::ObjectRef<Engine::GameObject> _liHui;
};

} // namespace Zarn::UI
