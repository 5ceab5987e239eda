// The idle road tests run on the battle tests' ground: the shipped package on the fixed-step clock,
// a new profile with the first-run cards as its formation, stage 1001. The road is made under the
// game root as the end of a stage battle makes it.
#pragma once

#include "tests/battle/BattleTestSupport.h"

#include "api/IGlobalCfg.h"
#include "api/IStageSystem.h"
#include "idle/BattleRoad.h"
#include "idle/LaySystem.h"

#include <algorithm>

namespace RoadTest {

class RoadFixture : public BattleTest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(battle->SetRoster({}), ""); // the first-run cards as the formation
    }

    // The first stage whose road wave (wave 2) has at least `count` monsters becomes current; false
    // when the package has none.
    bool UseStageWithRoadEnemies(size_t count) {
        auto& stages = BattleTest::Reg().GetSystem<Zarn::Manager::IStageSystem>();
        for (const auto& row : Stage().StageCfg()) {
            if (battle->SetStage(row.Id()) != "") {
                continue;
            }
            const Zarn::Data::CardList wave = stages.GetLayMonsterWave();
            if (static_cast<size_t>(std::count_if(wave.begin(), wave.end(),
                                                  [](const auto& c) { return c != nullptr; })) >= count) {
                return true;
            }
        }
        return false;
    }

    Zarn::Manager::LaySystem& Lay() {
        return dynamic_cast<Zarn::Manager::LaySystem&>(
            BattleTest::Reg().GetSystem<Zarn::Manager::ILaySystem>());
    }
    Engine::Transform* GameRoot() { return BattleTest::Reg().GetModel<Zarn::Data::IGlobalCfg>().GameRoot(); }
    void CreateRoad() { Lay().CreatBattleRoad(GameRoot()); }
    Zarn::Data::WaveState Wave() { return Lay().WaveState(); }

    std::vector<Zarn::Game::Character*> RoadSide(Zarn::Data::CampType camp) {
        std::vector<Zarn::Game::Character*> out;
        auto& roster = camp == Zarn::Data::CampType::Companion ? Lay().CompanionTrans() : Lay().EnemyTrans();
        for (Engine::Transform* t : roster) {
            out.push_back(t->gameObject()->GetComponent<Zarn::Game::Character>());
        }
        return out;
    }
    std::vector<Zarn::Game::Character*> RoadCompanions() { return RoadSide(Zarn::Data::CampType::Companion); }
    std::vector<Zarn::Game::Character*> RoadEnemies() { return RoadSide(Zarn::Data::CampType::Enemy); }
    void KillRoad(Zarn::Data::CampType camp) {
        for (Zarn::Game::Character* c : RoadSide(camp)) {
            c->CharEntity.ReduceHp(c->CharEntity.hp.Value());
        }
    }
    // Steps until the wave state is `state` (at most maxFrames); false when it never was.
    bool StepUntilWave(Zarn::Data::WaveState state, int maxFrames = 60 * 120) {
        return StepUntil([&] { return Wave() == state; }, maxFrames);
    }
};

} // namespace RoadTest
