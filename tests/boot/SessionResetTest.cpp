// The one reset: a game leaves process-wide state everywhere (registry, package, pool, timers,
// interface root, random sources, save-file choice); after the reset nothing of it is left, and a
// second game in the same process starts as the first did.
#include "BootTestSupport.h"
#include "boot/GameSystem.h"

#include "engine/Context.h"
#include "engine/Random.h"
#include "ui/UIRoot.h"
#include "util/UtiGeneral.h"

using namespace BootTest;

namespace {

class SessionResetTest : public BootFixture {
protected:
    // A game on the shipped package, stepped until its start-up ends; the frames it took.
    int64_t StartGame() {
        StartScene& s = MakeScene(ZARN_ASSET_DIR);
        auto started = [] {
            auto& game = dynamic_cast<Zarn::Manager::GameSystem&>(
                Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IGameSystem>());
            return game.startUpState() == Zarn::Manager::GameSystem::StartUpState::Started;
        };
        for (int i = 0; i < 300 && !started(); ++i) {
            s.world.Step();
        }
        EXPECT_TRUE(started());
        return s.world.frameCount();
    }
};

TEST_F(SessionResetTest, NothingOfAGameOutlivesTheResetAndASecondGameStartsAsTheFirst) {
    Zarn::Uti::UtiGeneral::SeedAllRandom(99);
    const int64_t firstFrames = StartGame();
    EXPECT_TRUE(Zarn::ZarnBase::IsCreated());
    EXPECT_NE(Engine::AssetSystem::DefaultPackage(), nullptr);
    EXPECT_GT(Engine::Context::Current().Size(), 5u);

    scene.reset();
    Zarn::ResetGameStatics();
    EXPECT_EQ(Engine::Context::Current().Size(), 0u) << "every piece of state went with the reset";
    EXPECT_FALSE(Zarn::ZarnBase::IsCreated());
    EXPECT_EQ(Engine::AssetSystem::DefaultPackage(), nullptr);
    EXPECT_TRUE(ThirdPart::Utility::ObjectPool::Prefabs().empty());
    EXPECT_TRUE(Zarn::UI::UIRoot::UIBases().empty());
    EXPECT_TRUE(Zarn::SaveFile().empty());
    // The engine's range starts over as in a fresh process.
    Engine::Rng fresh;
    EXPECT_EQ(Engine::Random::Shared().NextU32(), fresh.NextU32());

    Zarn::InstallGameRegistry();
    EXPECT_EQ(StartGame(), firstFrames) << "the second game's start-up takes the frames the first took";
}

TEST_F(SessionResetTest, OneSeedSeedsEverySourceOfTheSession) {
    Zarn::Uti::UtiGeneral::SeedAllRandom(2027);
    Engine::Rng expected(2027);
    EXPECT_EQ(Engine::Random::Shared().NextU32(), expected.NextU32());
    Engine::Rng expectedGenerator(2027);
    EXPECT_EQ(Engine::Random::Generator().NextU32(), expectedGenerator.NextU32())
        << "the generator behind the number lists is seeded too";
}

} // namespace
