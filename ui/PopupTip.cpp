#include "ui/PopupTip.h"

#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "ui/UIRoot.h"
#include "util/AnimationEvent.h"
#include "util/ObjectPool.h"
#include "util/SubPool.h"

namespace Zarn::UI {

namespace {

struct TipState {
    Engine::ObjectRef<Engine::GameObject> tipParent;
    std::deque<std::string> texts;
    std::deque<bool> hasBg;
    int task = 0;
};

TipState& State() {
    return Engine::Context::Current().Get<TipState>();
}

Engine::Text* TextOf(Engine::Transform* t) {
    return t != nullptr ? t->gameObject()->GetComponent<Engine::Text>() : nullptr;
}

// A tip has ended: back to the pool, and the panel goes when it was the last.
void EndTip(const Engine::ObjectRef<Engine::GameObject>& tip) {
    TipState& s = State();
    --s.task;
    ThirdPart::Utility::ObjectPool::Recycle(tip.Get());
    // HideTip can reset the count while tips are still out, so values below zero count as finished
    // too.
    if (s.task <= 0) {
        UIRoot::HidePanel(Data::PanelEnum::PopupTip, Data::PanelType::PopUI);
    }
}

} // namespace

void PopupTip::ShowTip(std::string_view tipStr, bool hasBg) {
    TipState& s = State();
    ++s.task;
    s.texts.emplace_back(tipStr);
    s.hasBg.push_back(hasBg);
    // With three waiting, a fourth pushes out the oldest. That one will never reach EndTip, so its
    // share of the count is taken back here.
    if (static_cast<int>(s.texts.size()) > MAX_TIP_COUNT) {
        --s.task;
        s.texts.pop_front();
        s.hasBg.pop_front();
    }
    // A size of 1 means the queue was empty before this request.
    if (s.texts.size() == 1) {
        UIRoot::ShowPanel(Data::PanelEnum::PopupTip, Data::PanelType::PopUI);
    }
}

void PopupTip::HideTip() {
    TipState& s = State();
    s.task = 0;
    s.texts.clear();
    s.hasBg.clear();
    if (Engine::GameObject* parent = s.tipParent.Get()) {
        for (Engine::Transform* tip : parent->transform().Children()) {
            tip->gameObject()->SetActive(false);
        }
    }
}

const std::deque<std::string>& PopupTip::TipStrQueue() {
    return State().texts;
}

const std::deque<bool>& PopupTip::TipHasBgQueue() {
    return State().hasBg;
}

int PopupTip::Task() {
    return State().task;
}

Engine::GameObject* PopupTip::TipParent() {
    return State().tipParent.Get();
}

void PopupTip::Init() {
    Engine::GameObject* parent = world().CreateUIObject("TipParent", &transform());
    parent->SetLayer(gameObject()->layer());
    parent->transform().SetLocalScale({1.f, 1.f, 1.f});
    State().tipParent = parent;
}

void PopupTip::InitWnd() {
    transform().SetAsLastSibling();
}

void PopupTip::ClearWnd() {
    HideTip();
    if (ThirdPart::Utility::SubPool* pool = ThirdPart::Utility::ObjectPool::GetSubPool(TipTemplate)) {
        pool->UnSpawnAll();
    }
}

void PopupTip::Update() {
    _timer += Engine::Time::unscaledDeltaTime();
    // The timer starts at the full interval and keeps growing while nothing waits, so a tip after
    // a quiet spell appears on the next update. Unscaled time keeps tips coming when the game's
    // time is stopped.
    if (_timer > INTERVAL && !State().texts.empty()) {
        _timer = 0.f;
        ShowNext();
    }
}

void PopupTip::ShowNext() {
    TipState& s = State();
    transform().SetAsLastSibling();
    Engine::GameObject* parent = s.tipParent.Get();
    Engine::GameObject* tip = ThirdPart::Utility::ObjectPool::Spawn(
        TipTemplate, parent != nullptr ? &parent->transform() : nullptr);
    // Needs a waiting tip, which Update has checked. The request leaves both queues before the
    // null test, so a failed spawn uses it up and is not retried.
    const bool hasBg = s.hasBg.front();
    s.hasBg.pop_front();
    std::string text = std::move(s.texts.front());
    s.texts.pop_front();
    if (tip == nullptr) {
        // No tip template: the request cannot be shown and ends here.
        EndTip(nullptr);
        return;
    }
    // The template's layout is fixed: child 0 is the framed style with its text on its own first
    // child, and child 1 is the bare style carrying the text itself.
    Engine::Transform* framed = tip->transform().GetChild(0);
    Engine::Transform* bare = tip->transform().GetChild(1);
    SetActive(framed, hasBg);
    SetActive(bare, !hasBg);
    _txtTip = hasBg ? TextOf(framed != nullptr ? framed->GetChild(0) : nullptr) : TextOf(bare);
    SetText(_txtTip.Get(), text);
    const Engine::ObjectRef<Engine::GameObject> ref(tip);
    auto* relay = tip->GetComponent<ThirdPart::Utility::AnimationEvent>();
    if (relay == nullptr) {
        Engine::Log::Warning("PopupTip: the tip template has no animation-event relay; the tip ends at once");
        EndTip(ref);
        return;
    }
    // A pooled tip may still hold the handler of its previous use; left in place, one animation
    // end would run EndTip twice and lower the count twice.
    relay->Handle.UnRegisterAll();
    relay->Handle.Register([ref] { EndTip(ref); });
}

} // namespace Zarn::UI
