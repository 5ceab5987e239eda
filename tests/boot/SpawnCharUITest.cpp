/*
 * Boots the game on the shipped package, asks the game system for formation dolls built from card
 * data, and reads the results off the object tree. The fixture steps the world until the pooled
 * templates have arrived, because a doll is spawned from the pool by template name. The cases
 * cover placement, race plate and level text, the turned plate and its reset after recycling, and
 * a card whose id has no row. Children are reached by index, so the checks depend on the child
 * order inside the doll template.
 */
#include "BootTestSupport.h"

#include "api/IGameSystem.h"
#include "api/IInventoryData.h"
#include "api/IResourceSys.h"
#include "config/Tables.h"
#include "core/Consts.h"
#include "data/CardData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace BootTest;
using Zarn::Data::Consts;

// The shipped doll templates, taken from the pool as the formation screen does.
class SpawnCharUITest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        StartScene& s = MakeScene(ZARN_ASSET_DIR);
        s.world.StepFrames(24); // started, pooled templates arrived
        // A fatal failure in SetUp keeps the test body from running, so no case spawns from a pool
        // that lacks the template.
        ASSERT_TRUE(ThirdPart::Utility::ObjectPool::ContainObj("Ailier_DollUi"));
        parent = s.world.CreateUIObject("Formation");
    }
    Zarn::Manager::IGameSystem& Game() {
        return Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IGameSystem>();
    }
    // The pointer is dereferenced unchecked, so the id must be one the shipped card table holds;
    // the unknown-id case builds its card without this helper.
    const cfg::card::Card& Row(int id) {
        return *Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>().GetCardById(id);
    }
    Engine::GameObject* parent = nullptr;
};

TEST_F(SpawnCharUITest, DollUnderParentWithRacePlateLevelAndPlacement) {
    const cfg::card::Card& row = Row(1001);
    // Quality raised once above the row's: the shown level drops by 100.
    const Zarn::Data::CardData card(row, {}, row.Quality() + 1, 137);
    Engine::GameObject* doll = Game().SpawnCharUIWithInfo(card, &parent->transform(), {12.f, -30.f, 0.f});
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->name(), "Ailier_DollUi(Clone)");
    EXPECT_EQ(doll->transform().parent(), &parent->transform());
    EXPECT_FLOAT_EQ(doll->transform().localPosition().x, 12.f);
    EXPECT_FLOAT_EQ(doll->transform().localPosition().y, -30.f);
    auto* figure = doll->transform().GetChild(0)->gameObject()->GetComponent<Engine::SkeletonAnimation>();
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->unscaledTime()) << "the doll moves while the formation screen pauses the game";

    // Child 0 of the doll is the figure and child 1 the plate; within the plate, child 0 holds the
    // race image and child 1 the level text.
    Engine::Transform* plate = doll->transform().GetChild(1);
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(plate->localEulerAngles().y, 0.f);
    auto* level = plate->GetChild(1)->gameObject()->GetComponent<Engine::Text>();
    // The card is given level 137, so the text shows 137 - 100 = 37.
    EXPECT_EQ(level->text(), "Lv.37");
    auto* race = plate->GetChild(0)->gameObject()->GetComponent<Engine::Image>();
    scene->world.Step(); // the race sprite arrives asynchronously
    EXPECT_EQ(race->sprite(), "zhongzu_" + std::to_string(row.Factions()));
}

TEST_F(SpawnCharUITest, FlippedPlateFacesTheEnemySide) {
    const Zarn::Data::CardData card(Row(1001), {});
    Engine::GameObject* doll = Game().SpawnCharUIWithInfo(card, &parent->transform(), {}, true);
    ASSERT_NE(doll, nullptr);
    const Engine::Vec3 e = doll->transform().GetChild(1)->localEulerAngles();
    EXPECT_FLOAT_EQ(e.y, Consts::EnemyEula.y);
    EXPECT_EQ(doll->transform().GetChild(1)->GetChild(1)->gameObject()->GetComponent<Engine::Text>()->text(),
              "Lv.1");
    // Given back and spawned again unflipped, the same doll is reset.
    ThirdPart::Utility::ObjectPool::Recycle(doll);
    Engine::GameObject* again = Game().SpawnCharUIWithInfo(card, &parent->transform(), {});
    // The pool hands back the very object just recycled, so a turn left over from the first spawn
    // would show in the angle below.
    EXPECT_EQ(again, doll);
    EXPECT_FLOAT_EQ(again->transform().GetChild(1)->localEulerAngles().y, 0.f);
}

TEST_F(SpawnCharUITest, UnknownHeroGivesNothing) {
    Zarn::Data::CardData card;
    card.CardId = 424242; // no such row
    Engine::LogCapture log;
    EXPECT_EQ(Game().SpawnCharUIWithInfo(card, &parent->transform(), {}), nullptr);
    // Without a row there is no resource name to put before the suffix, so the lookup fails on the
    // bare "_DollUi".
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "找不到预制体:_DollUi！"), 1);
}
