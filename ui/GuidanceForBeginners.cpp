/*
 * Walks a new player through three buttons, one step per click. Each click opens the screen of its
 * step, closes the guide window and makes the following button the active one, so the next showing
 * of the guide offers the next step. The order therefore depends on the guide being shown again
 * between clicks.
 */
#include "ui/GuidanceForBeginners.h"

#include "api/IUIEventSystem.h"
#include "engine/ui/Button.h"
#include "ui/UIRoot.h"

namespace Zarn::UI {

void GuidanceForBeginners::Awake() {
    const Engine::ObjectRef<GuidanceForBeginners> self(this);
    auto wire = [&](Engine::Button* button, void (GuidanceForBeginners::*step)()) {
        if (button != nullptr) {
            // The listener holds a reference to the guide, not a bare pointer, so a click after
            // the guide is destroyed does nothing.
            button->onClick().AddListener([self, step] {
                if (GuidanceForBeginners* guide = self.Get()) {
                    (guide->*step)();
                }
            });
        }
    };
    wire(btnGuideSummon.Get(), &GuidanceForBeginners::OnClickGuideSummon);
    wire(btnGuideCard.Get(), &GuidanceForBeginners::OnClickGuideCard);
    wire(btnGuideBattle.Get(), &GuidanceForBeginners::OnClickGuideBattle);
}

void GuidanceForBeginners::OnClickGuideSummon() {
    UIRoot::ShowPanel(Data::PanelEnum::SummonPanel, Data::PanelType::Common);
    UIRoot::HidePanel(Data::PanelEnum::MainCityPanel);
    SetWndState(false);
    SetActive(btnGuideSummon.Get(), false);
    SetActive(btnGuideCard.Get(), true);
}

void GuidanceForBeginners::OnClickGuideCard() {
    GetUIEventSys().SetMainPanelByUIType(Data::UIType::HeroUI);
    SetWndState(false);
    SetActive(btnGuideCard.Get(), false);
    SetActive(btnGuideBattle.Get(), true);
}

void GuidanceForBeginners::OnClickGuideBattle() {
    GetUIEventSys().SetMainPanelByUIType(Data::UIType::LevelSelectUI);
    SetWndState(false);
    SetActive(btnGuideBattle.Get(), false);
    // The main city and the hero page test this value before they show the guide, so clearing it
    // ends the guide.
    GetUIEventSys().NeedGuide().SetValue(false);
}

} // namespace Zarn::UI
