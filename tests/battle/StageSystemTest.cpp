// The stage questions the battle asks, on the shipped tables: a wave's five entries, which wave is
// current, the formation's size.
#include "BattleTestSupport.h"

#include "api/IStageSystem.h"
#include "config/Rows.h"
#include "systems/StageSystem.h"

using namespace BattleTest;

class StageSystemTest : public BattleFixture {
protected:
    Zarn::Manager::StageSystem& Stages() {
        return dynamic_cast<Zarn::Manager::StageSystem&>(Reg().GetSystem<Zarn::Manager::IStageSystem>());
    }
};

TEST_F(StageSystemTest, AWaveGivesFiveEntriesCardsWhereTheIdIsAThousandOrMore) {
    const cfg::monsterwave::MonsterWave wave(1, 1001, 2, 7, 0, 0, 0, 999, 1, 1, 1002, 3, 9, 0, 0, 0);
    const Zarn::Data::CardList cards = Stages().MonsterWaveToCardData(&wave);
    ASSERT_EQ(cards.size(), 5u);
    ASSERT_TRUE(cards[0]);
    EXPECT_FALSE(cards[1]);
    EXPECT_FALSE(cards[2]);
    ASSERT_TRUE(cards[3]);
    EXPECT_FALSE(cards[4]);
    EXPECT_EQ(cards[0]->CardId, 1001);
    EXPECT_EQ(cards[0]->Quality, 2);
    EXPECT_EQ(cards[0]->Level, 7);
    EXPECT_EQ(cards[0]->Star, 0);
    EXPECT_EQ(cards[0]->GetCharName(), "Ailier");
    EXPECT_EQ(cards[3]->Quality, 3);
    EXPECT_EQ(cards[3]->Level, 9);
    // Each card has its own attribute dictionary.
    cards[0]->CharAttr[101] = 5;
    EXPECT_EQ(cards[3]->CharAttr[101], 0);
    // A missing wave gives five empty entries; an id the card table lacks, a card without a row.
    EXPECT_EQ(Stages().MonsterWaveToCardData(nullptr), Zarn::Data::CardList(5));
    const cfg::monsterwave::MonsterWave unknown(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7777, 1, 1);
    const auto rowless = Stages().MonsterWaveToCardData(&unknown);
    ASSERT_TRUE(rowless[4]);
    EXPECT_EQ(rowless[4]->GetCard(), nullptr);
}

TEST_F(StageSystemTest, TheCurrentWaveIsOneTwoOrThreeAndAnythingElseMeansOne) {
    auto& stages = Reg().GetSystem<Zarn::Manager::IStageSystem>();
    const auto ids = [](const Zarn::Data::CardList& cards) {
        std::vector<int> out;
        for (const auto& c : cards) {
            out.push_back(c ? c->CardId : 0);
        }
        return out;
    };
    const auto first = ids(stages.GetCurMonsterWave1());
    const auto second = ids(stages.GetCurMonsterWave2());
    const auto third = ids(stages.GetCurMonsterWave3());
    ASSERT_NE(first, second);
    for (int w : {0, 1, 4, -3}) {
        Stage().SetCurWaveNum(w);
        EXPECT_EQ(ids(stages.GetCurMonsterWave()), first) << w;
    }
    Stage().SetCurWaveNum(2);
    EXPECT_EQ(ids(stages.GetCurMonsterWave()), second);
    EXPECT_EQ(ids(stages.GetLayMonsterWave()), second);
    Stage().SetCurWaveNum(3);
    EXPECT_EQ(ids(stages.GetCurMonsterWave()), third);
}

TEST_F(StageSystemTest, ParticipantsAreTheCardsStandingInTheFormation) {
    auto& stages = Reg().GetSystem<Zarn::Manager::IStageSystem>();
    EXPECT_EQ(stages.GetNumberOfParticipants(), 0);
    ASSERT_EQ(battle->SetRoster({"Ailisi", "Alading"}), "");
    EXPECT_EQ(stages.GetNumberOfParticipants(), 2);
    ASSERT_EQ(battle->SetRoster({}), ""); // the saved group
    EXPECT_EQ(stages.GetNumberOfParticipants(), 2);
    EXPECT_EQ(battle->Roster(), (std::vector<std::string>{"Ailisi", "Alading"}));
    // The current chapter's stages, the map point of a stage and of an id without one.
    EXPECT_FALSE(stages.GetCurStageLst().empty());
    EXPECT_EQ(stages.GetUnlockedStageLst().size(), 1u); // stage 1001 is the first of its chapter
    const auto* first = Stage().GetStageInfo(1001);
    EXPECT_EQ(stages.GetStageUIPos(1001).x, first->Position().X());
    EXPECT_EQ(stages.GetStageUIPos(424242).y, first->Position().Y());
}
