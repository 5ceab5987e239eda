// The bag page of the main city and the item popup.
//
// KnapsackUI: every item stack of the package but coins, diamonds and account experience, and
// every piece of equipment lying in it, each on its slot; the tabs show all, one bag page of
// items (pages 1 and 2, page 3, page 4), or the equipment. Redrawn on RefreshKnapsackUIEvt.
//
// PopupItemInfo (one instance each for PopupItemInfo, PopupItemSelect_1 and PopupItemSelect_2):
// the selected stack's name, slot and description; in amount mode the slider, + and - (a hold
// repeats) and the amount text, the use button (a confirmation, then the use) and the contents:
// a fixed box's stacks or the heroes a debris can become. Hero debris is counted in whole
// exchanges: the amount is how many exchanges, each taking the debris cost, so no part of one is
// ever paid.
#pragma once

#include "engine/Object.h"
#include "ui/PanelBase.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class GridLayoutGroup;
class ScrollRect;
class Slider;
class Text;
} // namespace Engine

namespace Zarn::UI {

class ButtonLongPress;
class SlotEquip;
class SlotItem;

class KnapsackUI final : public PanelBase {
public:
    static constexpr int kTabs = 5;

    std::vector<Engine::ObjectRef<Engine::Button>> tabs; // tab i shows page i
    Engine::ObjectRef<Engine::ScrollRect> scrollView;
    Engine::ObjectRef<Engine::GridLayoutGroup> grid; // the scroll view's content

    void Awake() override;
    void InitWnd() override;

    void Refresh();
    void OnClickTab(int tab);
    int ItemType() const { return itemType; }
    // Ids that never show in the bag.
    static bool Ignored(int itemId);
    // Whether a stack of that bag page shows under the tab (items only; tab 4 is equipment).
    static bool ShowsOnTab(int pageType, int tab);

    const std::vector<Engine::ObjectRef<SlotItem>>& ItemSlots() const { return _itemSlots; }
    const std::vector<Engine::ObjectRef<SlotEquip>>& EquipSlots() const { return _equipSlots; }

private:
    void ApplyTab();

    std::vector<Engine::ObjectRef<SlotItem>> _itemSlots;
    std::vector<Engine::ObjectRef<SlotEquip>> _equipSlots;
    int itemType = 0;
};

class PopupItemInfo final : public PanelBase {
public:
    Engine::ObjectRef<Engine::Text> txtName, txtDesc, txtAmount;
    Engine::ObjectRef<SlotItem> slotItem;
    Engine::ObjectRef<Engine::Slider> sliderAmount;
    Engine::ObjectRef<ButtonLongPress> btnAdd, btnMinus;
    Engine::ObjectRef<Engine::Button> btnUse, btnClose, bgClose;
    Engine::ObjectRef<Engine::GridLayoutGroup> lowerList; // the lower list's content

    void Awake() override;
    void InitWnd() override;

    void OnSlider(float v);
    void OnClickAdd();
    void OnClickMinus();
    void OnClickUse();
    void OnClickClose();

    // The amount chosen: units, or whole exchanges for debris.
    int Amount() const { return _amount; }
    int MaxAmount() const { return _maxNum; }
    bool CanUse() const { return _canUse; }
    bool CanAfford() const { return _canAfford; }

private:
    void SetAmountState();
    void FillLowerList();
    void RecycleLower();

    std::vector<Engine::ObjectRef<Engine::GameObject>> _lower;
    int _infoType = 0;
    int _amount = 1;
    int _maxNum = 0;
    int _unitsPerUse = 1; // the debris cost for hero debris, else 1
    bool _canUse = true;
    bool _canAfford = true;
    bool _settingSlider = false;
};

} // namespace Zarn::UI
