// The confirmation step of using an item from the bag (the global settings' SelectedItem): for a
// fixed box it previews what the use gives; confirming uses it and shows the reward popup.
#pragma once

#include "engine/Object.h"
#include "ui/PanelBase.h"

#include <vector>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Zarn::UI {

class PopupEnsureTip final : public PanelBase {
public:
    static constexpr std::string_view PreviewSlot = "Slot_Item_Show";

    Engine::ObjectRef<Engine::GameObject> rewardParent; // grid of the preview slots
    Engine::ObjectRef<Engine::Button> btnCancel;
    Engine::ObjectRef<Engine::Button> btnConfirm;

    void InitWnd() override { OnShowPanel(); }
    // A fixed box (type 3): the previous preview goes back to the pool, then one slot per stack of
    // its contents times the units chosen. Other types leave the preview as it is.
    void OnShowPanel();
    // Uses a fixed box, refreshes the bag and the main city, hides this popup and the item popup
    // that opened it, shows the reward popup and clears the selection.
    void OnClickConfirm();
    // Hides this popup and the item popup of the selected item's info type.
    void HidePanel();
    // Only this popup goes; the item popup stays.
    void OnClickCancel();

    const std::vector<Engine::GameObject*>& SlotObjLst() const { return _slotObjLst; }

    void Awake() override;

private:
    std::vector<Engine::GameObject*> _slotObjLst; // pooled preview slots
};

} // namespace Zarn::UI
