// The idle-reward popup (pop-up layer): the time gathered since the last claim, refreshed each
// second on real time (green under twelve hours, red at the cap), the per-minute rates of the
// current stage, everything its boxes can give, and what has been gathered (the card experience
// and coins of the time, then the banked box rolls), one slot per stack. Claim pays it all and
// shows the reward popup when something came of it; close only hides.
//
// The rules (the clock, the rolls, the bank and the payment) are the idle system's; showing the
// popup is what banks the rolls that are due.
#pragma once

#include "api/LayReward.h"
#include "api/RewardRecords.h"
#include "engine/Clock.h"
#include "engine/Object.h"
#include "ui/PanelBase.h"

#include <vector>

namespace Engine {
class Button;
class GameObject;
class ScrollRect;
class Text;
} // namespace Engine

namespace Zarn::UI {

class PopupLayReward final : public PanelBase {
public:
    static constexpr std::string_view ItemSlot = "Slot_Item_Show";
    static constexpr std::string_view EquipSlot = "Slot_Equip";

    Engine::ObjectRef<Engine::Button> btnClose;
    Engine::ObjectRef<Engine::Button> btnRule; // no action
    Engine::ObjectRef<Engine::Button> btnClaim;
    Engine::ObjectRef<Engine::Text> txtDuration;
    Engine::ObjectRef<Engine::Text> txtRateAccountExp;
    Engine::ObjectRef<Engine::Text> txtRateCardExp;
    Engine::ObjectRef<Engine::Text> txtRateCoin;
    Engine::ObjectRef<Engine::ScrollRect> possibleRewards;
    Engine::ObjectRef<Engine::GameObject> possibleContent;
    Engine::ObjectRef<Engine::GameObject> gatheredContent;
    Engine::ObjectRef<Engine::Text> txtRollCount;     // "rolls/144"
    Engine::ObjectRef<Engine::GameObject> txtNothing; // shown while nothing has been gathered

    // Wires the buttons and makes sure the bank is in the store.
    void Init() override;
    void InitWnd() override { OnShowPanel(); }
    // Gives the shown slots back, then shows the rates, the possible rewards and what is gathered
    // (banking the rolls that are due).
    void OnShowPanel();
    // Pays everything, restarts the clock, shows the reward popup when card experience or coins
    // came of it, and hides this popup. A clock that went back pays nothing: a tip says so and the
    // popup stays.
    void OnClickReceive();
    void OnClickClose();

    void Update() override;

    // What the last showing found.
    const Data::LayRewardGather& LastGather() const { return _gather; }
    // The slots on display: the possible rewards first, then the gathered ones.
    const std::vector<Engine::GameObject*>& ShownSlots() const { return _shownSlots; }

private:
    void ShowReward();
    void ShowRateReward();
    void ShowAllReward();
    void ShowDuration();
    // One slot per item stack, then one per equipment stack, under parent.
    void SpawnReward(const Data::LayRewardData& data, Engine::GameObject* parent);
    void SpawnItem(const Data::ItemDataPtr& item, Engine::GameObject* parent);

    float _timer = 1.f; // seconds since the duration label was refreshed
    Engine::DateTime _lastTime;
    Data::LayRewardGather _gather;
    std::vector<Engine::GameObject*> _shownSlots;
};

} // namespace Zarn::UI
