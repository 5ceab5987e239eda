#include "ui/WorldCanvasHandler.h"

#include "api/IGameSystem.h"
#include "api/IUIEventSystem.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "ui/ShowDamage.h"
#include "ui/StatusBar.h"
#include "ui/UIRoot.h"

namespace Zarn::UI {

namespace {

constexpr float kSliderScale = 0.8f;

// A stretched child of the layer, moved to the first place among its siblings.
Engine::GameObject* MakeParent(Engine::GameObject& layer, const char* name, float scale) {
    Engine::GameObject* go = layer.world().CreateUIObject(name, &layer.transform());
    if (Engine::RectTransform* rect = go->rectTransform()) {
        rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rect->SetSizeDelta({0.f, 0.f});
    }
    go->transform().SetLocalScale({scale, scale, 1.f});
    go->transform().SetAsFirstSibling();
    return go;
}

} // namespace

void WorldCanvasHandler::Start() {
    // The canvas keeps the reference width and takes the screen's height from its scaler each
    // frame, which is what a canvas of 1080 x (1920 x adaptive rate) scaled back by the rate shows.
    SetLayer(false);
    if (Engine::GameObject* layer = levelSelectUi.Get()) {
        _dmgTextParent = MakeParent(*layer, "DmgTextParent", 1.f);
        _sliderParent = MakeParent(*layer, "SliderParent", kSliderScale);
    }
    const Engine::ObjectRef<WorldCanvasHandler> self(this);
    OnEvent<Event::ShowLevelSelectEvt>(this, [](WorldCanvasHandler& h) { h.SetLayer(true); });
    OnEvent<Event::HideLevelSelectEvt>(this, [](WorldCanvasHandler& h) { h.SetLayer(false); });
    OnEvent<Event::SpawnStatusBarEvt>(
        this, [](WorldCanvasHandler& h, const Event::SpawnStatusBarEvt& evt) { h.SpawnBar(evt); });
    OnEvent<Event::SpawnDmgTextEvt>(
        this, [](WorldCanvasHandler& h, const Event::SpawnDmgTextEvt& evt) { h.SpawnDmgText(evt); });
    auto wire = [&](Engine::Button* button, void (WorldCanvasHandler::*click)()) {
        if (button != nullptr) {
            button->onClick().AddListener([self, click] {
                if (WorldCanvasHandler* h = self.Get()) {
                    (h->*click)();
                }
            });
        }
    };
    wire(btnStartBattle.Get(), &WorldCanvasHandler::OnClickStartBattle);
    wire(btnGetAward.Get(), &WorldCanvasHandler::OnClickGetAward);
    wire(btnLanguageLocal.Get(), &WorldCanvasHandler::OnClickLanguage);
}

void WorldCanvasHandler::OnClickStartBattle() {
    GetUIEventSys().SetLevelSelect(false);
    UIRoot::ShowPanel(Data::PanelEnum::CombatReadinessPanel, Data::PanelType::Common);
    UIRoot::HidePanel(Data::PanelEnum::MainCityPanel);
}

void WorldCanvasHandler::OnClickGetAward() {
    UIRoot::ShowPanel(Data::PanelEnum::PopupLayReward, Data::PanelType::PopUI);
}

void WorldCanvasHandler::OnClickLanguage() {
    GetGameSys().ChangeLanguage();
}

bool WorldCanvasHandler::LevelSelectShown() const {
    const Engine::GameObject* layer = levelSelectUi.Get();
    return layer != nullptr && layer->activeSelf();
}

Engine::Transform* WorldCanvasHandler::SliderParent() const {
    Engine::GameObject* go = _sliderParent.Get();
    return go != nullptr ? &go->transform() : nullptr;
}

Engine::Transform* WorldCanvasHandler::DmgTextParent() const {
    Engine::GameObject* go = _dmgTextParent.Get();
    return go != nullptr ? &go->transform() : nullptr;
}

void WorldCanvasHandler::SetLayer(bool shown) {
    if (Engine::GameObject* layer = levelSelectUi.Get()) {
        layer->SetActive(shown);
    }
}

// The road's fighters get their bars and numbers only while the stage layer shows; hidden, they
// run without them.
void WorldCanvasHandler::SpawnBar(const Event::SpawnStatusBarEvt& evt) {
    if (!LevelSelectShown() || evt.Target == nullptr) {
        return;
    }
    StatusBar::Spawn(SliderParent(), evt);
}

void WorldCanvasHandler::SpawnDmgText(const Event::SpawnDmgTextEvt& evt) {
    if (!LevelSelectShown()) {
        return;
    }
    ShowDamage::Spawn(DmgTextParent(), evt);
}

} // namespace Zarn::UI
