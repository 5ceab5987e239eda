// The reward popup (pop-up layer): what the last use or claim produced (the global settings'
// ItemUseRes), revealed one slot every 0.16 s of real time: the items, then the heroes' heads,
// then the equipment (without its actions). The list stays at its top until the last slot is
// in. Hiding it, or showing it again, drops the slots still to come.
#pragma once

#include "engine/Object.h"
#include "ui/PanelBase.h"
#include "util/TaskList.h"

#include <memory>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class ScrollRect;
} // namespace Engine

namespace Zarn::UI {

class PopupRewardInfo final : public PanelBase {
public:
    static constexpr std::string_view ItemSlot = "Slot_Item_Reward";
    static constexpr std::string_view CardSlot = "Slot_CardReward";
    static constexpr std::string_view EquipSlot = "Slot_Equip";

    Engine::ObjectRef<Engine::ScrollRect> scrollRect;
    Engine::ObjectRef<Engine::GameObject> content;
    Engine::ObjectRef<Engine::Button> btnClose;

    void Init() override;
    void InitWnd() override { OnShowPanel(); }
    void ClearWnd() override;
    void OnShowPanel();
    void LateUpdate() override;

    const std::vector<Engine::GameObject*>& ShownSlots() const { return _slots; }
    // The list is held at its top while slots are still to come.
    bool Holding() const { return _hold; }

private:
    Engine::GameObject* Spawn(std::string_view name);
    void StopReveal();

    std::vector<Engine::GameObject*> _slots;
    std::shared_ptr<ThirdPart::Utility::TaskActions> _steps;
    bool _hold = false;
};

} // namespace Zarn::UI
