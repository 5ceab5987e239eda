/*
 * Turns requests from game logic into events, so the caller needs no knowledge of which screens
 * listen. ShowEquipInfo is the exception: it also calls UIRoot directly. The guide flag takes
 * another path: OnInit loads it and hooks a handler that writes later changes to storage.
 */
#include "ui/UIEventSystem.h"

#include "api/DataStorage.h"
#include "api/Events.h"
#include "api/InitTrace.h"
#include "core/Consts.h"
#include "ui/UIRoot.h"

namespace Zarn::Manager {

void UIEventSystem::OnInit() {
    InitTrace::Note("UIEventSystem");
    auto& storage = GetUtility<Data::DataStorage>();
    if (storage.HasKey(Data::Consts::KNeedGuide)) {
        // A stored value that is not a bool is reported by the store; the guide then runs.
        needGuide_.SetValueWithoutEvent(storage.Load<bool>(Data::Consts::KNeedGuide).value_or(true));
    } else {
        // No save handler is registered yet, so the default has to be written by hand.
        needGuide_.SetValueWithoutEvent(true);
        storage.Save(Data::Consts::KNeedGuide, true);
    }
    // Registered after the value is set, so loading does not write the flag back. The property is
    // a member of this system, so the captured this lives as long as the property does.
    needGuide_.Register(
        [this](const bool& value) { GetUtility<Data::DataStorage>().Save(Data::Consts::KNeedGuide, value); });
}

void UIEventSystem::RefreshMainPanel() {
    SendEvent(Event::RefreshMainPanelEvt{});
}

void UIEventSystem::RefreshKnapsackUI() {
    SendEvent(Event::RefreshKnapsackUIEvt{});
}

void UIEventSystem::RefreshHeroUI() {
    SendEvent(Event::RefreshHeroUiEvt{});
}

void UIEventSystem::RefreshHeroInfo() {
    SendEvent(Event::RefreshHeroInfoEvt{});
}

void UIEventSystem::RefreshQualityGrowth() {
    SendEvent(Event::RefreshQualityGrowthEvt{});
}

void UIEventSystem::SetMainPanelByUIType(Data::UIType uiType) {
    SendEvent(Event::SetMainPanelEvt{uiType});
}

void UIEventSystem::OnHideHeroInfo() {
    SendEvent(Event::HideHeroInfoEvt{});
}

void UIEventSystem::ShowEquipInfo(Data::EquipData* equipData, bool interactive) {
    // The panel is switched on before the event goes out; the other way round, the event would be
    // sent while the panel may still be hidden.
    UI::UIRoot::ShowPanel(Data::PanelEnum::PopupEquipInfo, Data::PanelType::PopUI);
    SendEvent(Event::ShowEquipInfoEvt{equipData, interactive});
}

void UIEventSystem::ShowEquipSelect(int type, Data::CardData* selectCard, Data::EquipData* oldEquip) {
    SendEvent(Event::ShowEquipSelectEvt{type, selectCard, oldEquip});
}

void UIEventSystem::SetLevelSelect(bool active) {
    if (active) {
        SendEvent(Event::ShowLevelSelectEvt{});
    } else {
        SendEvent(Event::HideLevelSelectEvt{});
    }
}

// The interface root shows the panel; headless runs (the simulator, tests) read the battle's
// outcome from the event.
void UIEventSystem::ShowPanel(Data::PanelEnum panel, Data::PanelType layer) {
    SendEvent(Event::ShowPanelEvt{panel, layer});
}

} // namespace Zarn::Manager
