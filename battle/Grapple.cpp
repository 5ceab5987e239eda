#include "battle/Grapple.h"

#include "api/Commands.h"
#include "api/IBattleSystem.h"
#include "api/IStageData.h"
#include "api/IStageSystem.h"
#include "core/Consts.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "framework/Cached.h"
#include "util/MyLog.h"
#include "util/TimerManager.h"
#include "util/UniTimer.h"

#include <algorithm>

namespace Zarn::Game {

using Data::Consts;
using ThirdPart::Utility::TimerManager;
using ThirdPart::Utility::UniTimer;

namespace {

// Room for any doll's object name ("Bulaimeiyuedui_DollUi(Clone)"): keeping it costs nothing.
constexpr size_t kDollNameRoom = 48;

} // namespace

// ---- Trigger2d and the clip-event relay -----------------------------------------------------

void Trigger2d::OnTriggerEnter2D(Engine::TriggerArea2D& /*self*/, Engine::TriggerArea2D& other) {
    onCatchDollEvt.Invoke(other);
}

bool CatchAniEvent::OnAnimationEvent(std::string_view function) {
    // The reference is checked on each event, as the relay sits on the claw's object and not on
    // the machine's. False tells the caller that the event was not handled here.
    Grapple* machine = grapple.Get();
    if (machine == nullptr) {
        return false;
    }
    if (function == "OnCatchReturn") {
        machine->OnCatchReturn();
        return true;
    }
    if (function == "OnCatchEnd") {
        machine->OnCatchEnd();
        return true;
    }
    return false;
}

// ---- Grapple --------------------------------------------------------------------------------

Grapple::Grapple() {
    currentDollNam.reserve(kDollNameRoom);
    catchCommand_.dollNam.reserve(kDollNameRoom);
    _grappleTimer.reserve(8);
}

Data::IStageData& Grapple::GetStageData() {
    return Framework::Cached(_stageData, *this);
}

Manager::IStageSystem& Grapple::GetStageSys() {
    return Framework::Cached(_stageSystem, *this);
}

Manager::IBattleSystem& Grapple::GetBattleSys() {
    return Framework::Cached(_battleSystem, *this);
}

void Grapple::Awake() {
    InitData();
    if (btnCatch) {
        // The button breathes on real time, paused game or not.
        Engine::Tweens::DoScale(btnCatch->transform(), 0.86f, 1.f)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetUpdate(true);
    }
    RegisterEvt();
    // Set last, so Update moves nothing before the belt's start position has been recorded.
    initialised_ = true;
}

void Grapple::InitData() {
    if (outPosition) {
        Engine::Transform& out = outPosition->transform();
        Engine::Vec3 p = out.localPosition();
        // Shifts the exit one screen width to the left of where it was laid out, so on a 1080-wide
        // screen x = 0 becomes -1080.
        p.x -= static_cast<float>(Engine::Screen::Width());
        out.SetLocalPosition(p);
    }
    if (trackTrans) {
        // Taken before the belt first moves; TrackMove returns to this position at the end of each
        // run.
        _oriTrackPos = trackTrans->transform().localPosition();
    }
    _energyAnimators.clear();
    if (imgEnergy) {
        for (Engine::Transform* cell : imgEnergy->transform().Children()) {
            // A cell without an Animator still takes a slot as null, which keeps list positions
            // equal to cell positions for OnShowCatchEnergyAni.
            _energyAnimators.push_back(cell->gameObject()->GetComponent<Engine::Animator>());
        }
    }
    if (catchAni) {
        Engine::GameObject* claw = catchAni->gameObject();
        auto* relay = claw->GetComponent<CatchAniEvent>();
        if (relay == nullptr) {
            relay = claw->AddComponent<CatchAniEvent>();
        }
        relay->grapple = this;
    }
}

void Grapple::RegisterEvt() {
    if (btnCatch) {
        btnCatch->onClick().AddListener([this] { OnClickCatchBtn(); });
    }
    if (trigger2d) {
        trigger2d->onCatchDollEvt.Register([this](Engine::TriggerArea2D& other) { OnCatchDoll(other); });
    }
    RegisterEvent<Event::CatchEnergyAniEvt>([this](const Event::CatchEnergyAniEvt& evt) {
        OnShowCatchEnergyAni(evt);
    }).UnRegisterWhenGameObjectDestroyed(*gameObject());
}

void Grapple::OnEnable() {
    // At 18 heroes or more the formula would give 0 or a negative time (energy would drain): the
    // refill time is kept at one second at least, which leaves every count below 18 as it was.
    const int participants = GetStageSys().GetNumberOfParticipants();
    energyRegenerationTime = static_cast<float>(std::max(18 - participants, 1));
    // Energy per second for a refill of 100 units. With 6 participants the time is 18 - 6 = 12 s,
    // giving about 8.33 a second; with 20 it is held at 1 s, giving 100.
    _energyRegenerationSpeed = 100.f / energyRegenerationTime;
    StartCoroutine(SpawnDollTask());
}

void Grapple::OnDisable() {
    for (const auto& ref : _grappleTimer) {
        UniTimer* t = ref.Get();
        if (t != nullptr && !t->HasEnd()) {
            t->TimeOut();
        }
    }
    // OnDeliveryTimer looks its timer up in this list, so once it is emptied a late delivery sends
    // nothing.
    _grappleTimer.clear();
}

Engine::Routine Grapple::SpawnDollTask() {
    co_await Engine::WaitForSeconds{0.2f};
    Command::SpawnDollCommand first;
    // The root is read again at every spawn, here and in the timer's callback, and goes out as
    // null when dollsRoot is unset.
    first.spawnRoot = dollsRoot ? &dollsRoot->transform() : nullptr;
    SendCommand(first);
    UniTimer* timer = TimerManager::CreateTimer("GrappleTimer");
    if (timer == nullptr) {
        co_return;
    }
    timer->StartTiming(
        5.f, true,
        [this] {
            Command::SpawnDollCommand next;
            next.spawnRoot = dollsRoot ? &dollsRoot->transform() : nullptr;
            SendCommand(next);
        },
        {}, false, true);
    // Kept in the list so that OnDisable can end the supply.
    _grappleTimer.push_back(timer);
}

void Grapple::Update() {
    if (!initialised_) {
        return;
    }
    // The request only covers the gap between the press and the claw leaving idle. From then on
    // IsClawIdle itself refuses further presses.
    if (dropRequested_ && !IsClawIdle()) {
        dropRequested_ = false;
    }
    TrackMove();
    DollsMove();
    GrappleMove();
    CalculateEnergy();
}

void Grapple::TrackMove() {
    if (!trackTrans) {
        return;
    }
    Engine::Transform& t = trackTrans->transform();
    Engine::Vec3 p = t.localPosition();
    // The limit is tested before the step, so the belt may overshoot slightly: at speed 60 and a
    // 0.02 s frame, 99.5 becomes 100.7, and the next frame puts it back at the start.
    if (p.x < 100.f) {
        p.x += trackSpeed * Engine::Time::deltaTime();
        t.SetLocalPosition(p);
    } else {
        t.SetLocalPosition(_oriTrackPos);
    }
}

void Grapple::DollsMove() {
    if (!dollsRoot) {
        return;
    }
    // The same step as the belt's, so dolls appear to ride on it. They do not jump back when the
    // belt does.
    const float step = trackSpeed * Engine::Time::deltaTime();
    for (Engine::Transform* doll : dollsRoot->transform().Children()) {
        // Dolls given back to the pool wait under the belt, still.
        if (doll->gameObject()->activeSelf()) {
            Engine::Vec3 p = doll->localPosition();
            p.x += step;
            doll->SetLocalPosition(p);
        }
    }
}

bool Grapple::IsClawIdle() const {
    return catchAni && catchAni->IsInState(Consts::CatchIdleAni);
}

void Grapple::GrappleMove() {
    if (!IsClawIdle()) {
        return;
    }
    Engine::Transform& claw = catchAni->transform();
    Engine::Vec3 p = claw.localPosition();
    // Clamping to the limit matters as much as turning round: a claw left outside could still be
    // outside after a shorter frame and turn again. With a length of 200, 201 becomes 200, the
    // direction flips from -1 to 1, and a step of 2.4 leads to 197.6.
    if (p.x > grappleLength) {
        p.x = grappleLength;
        direction = -direction;
    }
    if (p.x < -grappleLength) {
        p.x = -grappleLength;
        direction = -direction;
    }
    p.x -= grappleSpeed * Engine::Time::deltaTime() * static_cast<float>(direction);
    claw.SetLocalPosition(p);
}

void Grapple::CalculateEnergy() {
    auto& stage = GetStageData();
    if (stage.CatchEnergy() < static_cast<float>(Consts::MAXCatchEnergy)) {
        stage.SetCatchEnergy(stage.CatchEnergy() + Engine::Time::deltaTime() * _energyRegenerationSpeed);
        if (imgEnergy) {
            // Reads the value back from the stage data, so the bar shows what is stored and not
            // the sum computed here.
            imgEnergy->SetFillAmount(stage.CatchEnergy() / static_cast<float>(Consts::MAXCatchEnergy));
        }
        const int catches = stage.CatchNum();
        // Checked first so that the text is not built every frame while logging is off.
        if (Uti::MyLog::IsEnabled()) {
            Uti::MyLog::Log(std::to_string(catches));
        }
    }
}

void Grapple::OnClickCatchBtn() {
    // A second press before the claw has left its idle state (the same frame) is one drop too:
    // it must not pay again.
    if (!IsClawIdle() || !canCatch || dropRequested_) {
        return;
    }
    dropRequested_ = true;
    catchAni->SetTrigger(Consts::CatchTri);
    effectiveCatch = GetBattleSys().CheckEffectiveCatch();
    SendEvent(Event::CatchPressedEvt{effectiveCatch});
}

void Grapple::OnCatchDoll(Engine::TriggerArea2D& other) {
    Engine::GameObject* doll = other.gameObject();
    if (doll->tag() != Consts::DollTag) {
        return;
    }
    if (catchAni) {
        catchAni->SetSpeed(3.f);
    }
    // A later contact replaces the recorded doll, so the last one touched is the one carried. The
    // name is copied because delivery needs it after _catchTrans has been cleared.
    hasCatch = true;
    _catchTrans = &doll->transform();
    currentDollNam.assign(doll->name());
}

void Grapple::OnShowCatchEnergyAni(const Event::CatchEnergyAniEvt& evt) {
    const int n = evt.EnergyNum;
    // EnergyNum counts from 1: 3 addresses index 2, while 0 or a number beyond the last cell is
    // ignored.
    if (n < 1 || static_cast<size_t>(n) > _energyAnimators.size()) {
        return;
    }
    if (Engine::Animator* cell = _energyAnimators[static_cast<size_t>(n - 1)]) {
        cell->SetTrigger(Consts::TRIGGER_ANI);
    }
    Uti::MyLog::Log("Trigger");
}

void Grapple::OnCatchReturn() {
    if (!catchAni) {
        return;
    }
    if (hasCatch && _catchTrans != nullptr) {
        Engine::Transform* tip = trigger2d ? &trigger2d->transform() : &catchAni->transform();
        // From here the doll follows the claw without being moved each frame. The lift then plays
        // at half speed, whereas an empty claw returns at normal speed.
        _catchTrans->SetParent(tip, true);
        catchAni->SetSpeed(0.5f);
    } else {
        catchAni->SetSpeed(1.f);
    }
}

void Grapple::OnCatchEnd() {
    // Cleared for an empty claw as well, before the early return, so the button can work again.
    dropRequested_ = false;
    if (!hasCatch) {
        return;
    }
    if (catchAni) {
        catchAni->SetSpeed(1.f);
    }
    if (_catchTrans != nullptr) {
        if (outPosition) {
            // Must precede DoEffectiveCatch, whose move to local zero ends at the exit only when
            // the doll is the exit's child.
            _catchTrans->SetParent(&outPosition->transform(), true);
        }
        if (effectiveCatch) {
            DoEffectiveCatch();
        } else {
            DoInvalidCatch();
        }
    }
    _catchTrans = nullptr;
    hasCatch = false;
}

void Grapple::DoEffectiveCatch() {
    Engine::Tweens::DoLocalMove(*_catchTrans, Engine::Vec3{}, 1.f);
    UniTimer* timer = TimerManager::CreateTimer("CatchDoll_0");
    if (timer == nullptr) {
        return;
    }
    // Listed before it starts, since OnDeliveryTimer acts only on a timer it finds here. Its 1 s
    // equals the length of the slide, so the command goes out as the doll arrives.
    _grappleTimer.push_back(timer);
    timer->StartTiming(1.f, false, [this, timer] { OnDeliveryTimer(timer); });
}

void Grapple::OnDeliveryTimer(UniTimer* timer) {
    const auto it = std::find_if(_grappleTimer.begin(), _grappleTimer.end(),
                                 [timer](const auto& ref) { return ref.Get() == timer; });
    if (it == _grappleTimer.end()) {
        return;
    }
    // Removed before sending, so the same entry cannot deliver twice.
    _grappleTimer.erase(it);
    catchCommand_.dollNam.assign(currentDollNam);
    SendCommand(catchCommand_);
}

void Grapple::DoInvalidCatch() {
    // The tween callbacks hold the doll itself, because OnCatchEnd clears _catchTrans as soon as
    // this method returns.
    Engine::Transform& doll = *_catchTrans;
    Engine::Tweens::DoFloat([&doll] { return doll.position().y; },
                            [&doll](float y) {
                                Engine::Vec3 p = doll.position();
                                // Only the height is replaced, on a freshly read position, so the
                                // fall leaves x and z alone.
                                p.y = y;
                                doll.SetPosition(p);
                            },
                            -10.f, 2.f, doll.gameObject());
    Engine::Tweens::DoLocalRotate(doll, _fallRotate, 1.f);
}

void Grapple::StopGrapple(bool stop) {
    // Stops the claw's swing, the belt and the dolls, which share trackSpeed, and refuses new
    // drops. Energy keeps refilling, as CalculateEnergy uses none of these values. Resuming sets
    // the fixed speeds 120 and 60, whatever they were before the stop.
    grappleSpeed = stop ? 0.f : 120.f;
    trackSpeed = stop ? 0.f : 60.f;
    canCatch = !stop;
}

} // namespace Zarn::Game
