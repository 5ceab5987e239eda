// The claw machine of a stage battle (on the "DollMachinePanel" screen object): a belt carries
// hero dolls to the right, a claw swings left and right above it, and the catch button drops the
// claw. A doll caught by a paid drop (an effective catch) becomes a companion 1 s after the claw
// delivered it; one caught by an unpaid drop falls. Catch energy (the stage model's) refills
// continuously, faster the more heroes stand in the formation.
//
// The drop is the claw's animation (animator `catchAni`: idle state "CatchIdleAni", trigger
// "Catch"); the machine sets only the animator's speed and hears the clip's two events through a
// CatchAniEvent on the claw's object, and the dolls the claw tip touches through its Trigger2d.
//
// Each frame, in order: the belt, the dolls, the claw's swing (only while idle), the energy.
// The feeder sends SpawnDollCommand 0.2 s after the machine becomes active and then every 5 s
// (game time); becoming inactive cancels the feeder and any pending delivery.
#pragma once

#include "api/Commands.h"
#include "api/Events.h"
#include "api/ZarnBase.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/Signal.h"

#include <string>
#include <vector>

namespace ThirdPart::Utility {
class UniTimer;
}

namespace Zarn::Data {
class IStageData;
}

namespace Zarn::Manager {
class IBattleSystem;
class IStageSystem;
} // namespace Zarn::Manager

namespace Zarn::Game {

// The claw tip's trigger area reports every area that enters it (the touching collider).
class Trigger2d final : public Engine::Component, public Engine::ITriggerEnter2D {
public:
    // Collider2dEvent
    Framework::Signal<Engine::TriggerArea2D&> onCatchDollEvt;

    void OnTriggerEnter2D(Engine::TriggerArea2D& self, Engine::TriggerArea2D& other) override;
};

class Grapple;

// On the claw's object: passes the drop clip's events to the machine.
class CatchAniEvent final : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::ObjectRef<Grapple> grapple; // set by the machine

    bool OnAnimationEvent(std::string_view function) override;
};

class Grapple final : public Engine::Component, public ZarnController {
public:
    // ---- preset by the screen object (construction defaults) ----
    // +1 moves left, -1 moves right.
    int direction = 1;
    float grappleSpeed = 10.f;
    // The claw's local x stays within +-grappleLength.
    float grappleLength = 300.f;
    float trackSpeed = 10.f;
    // Preset only; the belt loops over the fixed length 100.
    float trackLength = 100.f;
    // Seconds to refill one catch; recomputed whenever the machine becomes active.
    float energyRegenerationTime = 10.f;
    bool hasCatch = false;
    bool canCatch = true;
    bool effectiveCatch = false;
    // Object name of the last doll the claw touched.
    std::string currentDollNam;
    Engine::ObjectRef<Engine::Button> btnCatch;
    Engine::ObjectRef<Engine::Image> imgEnergy;
    Engine::ObjectRef<Engine::Animator> catchAni;
    Engine::ObjectRef<Trigger2d> trigger2d;
    Engine::ObjectRef<Engine::GameObject> outPosition;
    Engine::ObjectRef<Engine::GameObject> trackTrans;
    Engine::ObjectRef<Engine::GameObject> dollsRoot;
    Engine::Vec3 _fallRotate{0.f, 0.f, 30.f};

    Grapple();

    void InitData();
    void RegisterEvt();
    Engine::Routine SpawnDollTask();
    void TrackMove();
    void DollsMove();
    void GrappleMove();
    void CalculateEnergy();
    // The catch button: drops the claw (and pays, when a catch is affordable) while it is idle.
    void OnClickCatchBtn();
    void OnCatchDoll(Engine::TriggerArea2D& other);
    void OnShowCatchEnergyAni(const Event::CatchEnergyAniEvt& evt);
    void OnCatchReturn();
    void OnCatchEnd();
    void DoEffectiveCatch();
    void DoInvalidCatch();
    void StopGrapple(bool stop = true);

    // Energy per second (100 / energyRegenerationTime).
    float EnergyRegenerationSpeed() const { return _energyRegenerationSpeed; }
    // The claw is idle ("CatchIdleAni").
    bool IsClawIdle() const;
    // Pressed, and the claw has not left its idle state yet (the drop is on its way).
    bool DropPending() const { return dropRequested_; }
    Engine::Transform* CatchTrans() const { return _catchTrans; }
    size_t PendingTimerCount() const { return _grappleTimer.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnDeliveryTimer(ThirdPart::Utility::UniTimer* timer);
    Data::IStageData& GetStageData();
    Manager::IStageSystem& GetStageSys();
    Manager::IBattleSystem& GetBattleSys();

    float _energyRegenerationSpeed = 10.f;
    std::vector<Engine::Animator*> _energyAnimators;
    Engine::Transform* _catchTrans = nullptr;
    Engine::Vec3 _oriTrackPos;
    std::vector<Engine::ObjectRef<ThirdPart::Utility::UniTimer>> _grappleTimer;
    // Filled and sent again for every delivery (its name has room for any doll's).
    Command::CatchDollCommand catchCommand_;
    bool initialised_ = false;
    bool dropRequested_ = false; // pressed; the claw has not left its idle state yet

    Data::IStageData* _stageData = nullptr;
    Manager::IStageSystem* _stageSystem = nullptr;
    Manager::IBattleSystem* _battleSystem = nullptr;
};

} // namespace Zarn::Game
