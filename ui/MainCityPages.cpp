#include "ui/MainCityPages.h"

#include "api/IGameSystem.h"
#include "api/IUIEventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "ui/OnClick.h"
#include "ui/UIRoot.h"

namespace Zarn::UI {

namespace {

// Runs fn on the component when the button is clicked, while the component lives.
} // namespace

void CityUI::InitWnd() {
    if (Engine::ScrollRect* s = scrollView.Get()) {
        s->SetHorizontalNormalizedPosition(-1.f); // clamped: the list's start
    }
}

void CityUI::Awake() {
    OnClick(btnSummon.Get(), this, [](CityUI&) {
        UIRoot::ShowPanel(Data::PanelEnum::SummonPanel, Data::PanelType::Common);
        UIRoot::HidePanel(Data::PanelEnum::MainCityPanel);
    });
    // Unset buttons come through as null and are skipped by OnClick.
    for (Engine::Button* b : {btnWeapon.Get(), btnSport.Get(), btnEquip.Get(), btnShop.Get()}) {
        OnClick(b, this, [](CityUI& c) { c.GetGameSys().TipDeveloping(); });
    }
}

void FieldUI::Awake() {
    for (const auto& b : buttons) {
        OnClick(b.Get(), this, [](FieldUI& f) { f.GetGameSys().TipDeveloping(); });
    }
}

} // namespace Zarn::UI
