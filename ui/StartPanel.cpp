#include "ui/StartPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/UIRoot.h"

namespace Zarn::UI::Panel {

namespace {

Engine::Tween TweenBar(Engine::Slider& bar, float to, float seconds) {
    // The two lambdas outlive this call, so they hold an ObjectRef and not the reference: once the
    // slider is destroyed, the getter gives 0 and the setter does nothing.
    const Engine::ObjectRef<Engine::Slider> ref(&bar);
    return Engine::Tweens::DoFloat([ref] { return ref ? ref->value() : 0.f; },
                                   [ref](float v) {
                                       if (Engine::Slider* s = ref.Get()) {
                                           s->SetValue(v);
                                       }
                                   },
                                   to, seconds, bar.gameObject())
        .SetUpdate(true);
}

} // namespace

void StartPanel::Start() {
    if (Engine::Slider* bar = sliderProgress.Get()) {
        creep_ = TweenBar(*bar, 0.9f, 5.f);
    }
    if (Engine::Button* b = btnStart.Get()) {
        Engine::Tweens::DoScale(b->transform(), 0.9f, 1.f)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetUpdate(true);
        const Engine::ObjectRef<StartPanel> self(this);
        b->onClick().AddListener([self] {
            if (StartPanel* p = self.Get()) {
                p->OnClickStart();
            }
        });
    }
    OnEvent<Event::StartGameEvt>(this, &StartPanel::OnStartGame);
}

void StartPanel::OnStartGame(const Event::StartGameEvt& /*evt*/) {
    SetActive(bgButton.Get(), true);
    SetActive(btnStart.Get(), true);
    // Both tweens write the same slider, so the slow one has to go first; still running, it would
    // pull the bar back towards 0.9 while the new one drives it to 1.
    creep_.Kill();
    if (Engine::Slider* bar = sliderProgress.Get()) {
        const Engine::ObjectRef<Engine::Text> loaded = txtLoaded;
        TweenBar(*bar, 1.f, 0.3f).OnComplete([loaded] { SetActive(loaded.Get(), true); });
    }
}

void StartPanel::OnClickStart() {
    SetWndState(false);
    UIRoot::ShowPanel(Data::PanelEnum::MainCityPanel, Data::PanelType::Common);
}

} // namespace Zarn::UI::Panel
