// The battle tests fight on the shipped package: the start scene on the fixed-step clock (60 Hz),
// a new profile in a temporary folder with the first-run cards, stage 1001, and the headless
// battle screen (countdown, claw machine, bars). Afterwards nothing of the run is left.
#pragma once

#include "api/CardData.h"
#include "api/ICharacterData.h"
#include "api/IGameSystem.h"
#include "api/IInventoryData.h"
#include "api/IStageData.h"
#include "api/ZarnBase.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle/Grapple.h"
#include "boot/GameRegistry.h"
#include "boot/HeadlessBattle.h"
#include "boot/StartScene.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "tests/support/TempDir.h"
#include "ui/PopupTip.h"
#include "util/MyLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace BattleTest {

namespace fs = std::filesystem;

using TestSupport::TempDir;

inline Zarn::ZarnBase& Reg() {
    return Zarn::ZarnBase::Interface();
}

class BattleFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.f / 60.f;

    void SetUp() override {
        Engine::Log::SetQuiet(true);
        Zarn::SetSaveFile(temp.path() / "profile.sqlite");
        world = std::make_unique<Engine::World>(std::make_unique<Engine::FixedStepClock>(kStep));
        scene = std::make_unique<Zarn::StartScene>(*world, ZARN_ASSET_DIR);
        const Zarn::StartupReport report = scene->StepUntilStarted();
        ASSERT_TRUE(report.started) << report.problem;
        battle = std::make_unique<Zarn::HeadlessBattle>(*world);
        battle->Seed(1);
        ASSERT_EQ(battle->SetStage(1001), "");
    }

    void TearDown() override {
        battle.reset();
        scene.reset();
        world.reset();
        Zarn::ResetGameStatics();
        Zarn::Uti::MyLog::SetEnabled(false);
        Engine::Log::SetQuiet(false);
    }

    // The formation (hero names; empty: the first-run cards) and the battle started.
    void StartWith(const std::vector<std::string>& roster = {}) {
        ASSERT_EQ(battle->SetRoster(roster), "");
        battle->Start();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->Step();
        }
    }
    // Steps until `seconds` of game time have passed (whole frames). A game that stands still
    // (paused, or slowed for long) fails the test instead of hanging it.
    void GameSeconds(double seconds) {
        const double until = world->time() + seconds - 1e-6;
        const int64_t cap = world->frameCount() + static_cast<int64_t>(seconds * 60.0 * 12.0) + 120;
        while (world->time() < until) {
            if (world->frameCount() > cap) {
                ADD_FAILURE() << "game time stood still (time scale " << world->timeScale() << ")";
                return;
            }
            world->Step();
        }
    }
    void RealSeconds(double seconds) {
        const double until = world->realtime() + seconds - 1e-6;
        while (world->realtime() < until) {
            world->Step();
        }
    }
    // Steps until the condition holds (at most maxFrames); false when it never did.
    template <class Pred> bool StepUntil(Pred pred, int maxFrames = 60 * 120) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) {
                return true;
            }
            world->Step();
        }
        return pred();
    }

    Zarn::Manager::BattleSystem& Battle() {
        return dynamic_cast<Zarn::Manager::BattleSystem&>(Reg().GetSystem<Zarn::Manager::IBattleSystem>());
    }
    Zarn::Data::ICharacterData& Characters() { return Reg().GetModel<Zarn::Data::ICharacterData>(); }
    Zarn::Data::IStageData& Stage() { return Reg().GetModel<Zarn::Data::IStageData>(); }
    Zarn::Data::IInventoryData& Inventory() { return Reg().GetModel<Zarn::Data::IInventoryData>(); }
    Zarn::Game::Grapple& Machine() {
        Zarn::Game::Grapple* m = battle->Machine();
        if (m == nullptr) {
            throw std::runtime_error("no claw machine");
        }
        return *m;
    }

    // The living combatants of a side, in roster order.
    std::vector<Zarn::Game::Character*> Side(Zarn::Data::CampType camp) {
        std::vector<Zarn::Game::Character*> out;
        auto& roster = camp == Zarn::Data::CampType::Companion ? Characters().CompanionTrans()
                                                               : Characters().EnemyTrans();
        for (Engine::Transform* t : roster) {
            out.push_back(t->gameObject()->GetComponent<Zarn::Game::Character>());
        }
        return out;
    }
    std::vector<Zarn::Game::Character*> Companions() { return Side(Zarn::Data::CampType::Companion); }
    std::vector<Zarn::Game::Character*> Enemies() { return Side(Zarn::Data::CampType::Enemy); }

    // Kills every fighter of a side at once (as a hit of their whole hit points would).
    void KillAll(Zarn::Data::CampType camp) {
        for (Zarn::Game::Character* c : Side(camp)) {
            c->CharEntity.ReduceHp(c->CharEntity.hp.Value());
        }
    }
    // The active combatants standing on a spawn point.
    static std::vector<Zarn::Game::Character*> On(Engine::Transform* point) {
        std::vector<Zarn::Game::Character*> out;
        for (Engine::Transform* child : point->Children()) {
            auto* c = child->gameObject()->GetComponent<Zarn::Game::Character>();
            if (c != nullptr && child->gameObject()->activeSelf() && c->InBattle()) {
                out.push_back(c);
            }
        }
        return out;
    }

    TempDir temp{"zarn-battle"};
    std::unique_ptr<Engine::World> world;
    std::unique_ptr<Zarn::StartScene> scene;
    std::unique_ptr<Zarn::HeadlessBattle> battle;
};

} // namespace BattleTest
