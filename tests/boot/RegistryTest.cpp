/*
 * Builds the game's registry by making a start scene, then checks the initialisation order, what
 * the root object leaves in the global model, and how the game system behaves on top of both.
 * MakeScene comes before the use of ZarnBase::Interface(), because here the lookup by the scene's
 * root is what builds the registry. Models and systems are then reached through that one
 * interface, so a language set through the game system shows in the global model.
 */
#include "BootTestSupport.h"

#include "api/IAccountData.h"
#include "api/ICharacterData.h"
#include "api/IEquipmentSystem.h"
#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventorySys.h"
#include "config/Tables.h"
#include "data/CardData.h"
#include "data/DataStorage.h"

#include <string>
#include <vector>

using namespace BootTest;
using Engine::LogCapture;
using Zarn::ZarnBase;
using Zarn::Data::LangType;

class RegistryTest : public BootFixture {};

TEST_F(RegistryTest, FirstLookupFromGameRootInitialisesEveryItemOnceInOrder) {
    std::vector<std::string> order;
    // The observer has to be set before MakeScene: the names are reported while the registry is
    // being built inside it, and a later observer would miss them.
    Zarn::InitTrace::SetObserver([&order](std::string_view name) { order.emplace_back(name); });
    ASSERT_FALSE(ZarnBase::IsCreated());
    StartScene& s = MakeScene(ZARN_ASSET_DIR);
    ASSERT_TRUE(ZarnBase::IsCreated()); // built by GameRoot's first lookup

    // The utility first, so the account's OnInit can use the store registered seventh.
    const std::vector<std::string> expected{
        "DataStorage",   "AccountData",  "CharacterData",   "InventoryData", "StageData",
        "RewardData",    "GlobalCfg",    "ResourcesSys",    "GameSystem",    "UIEventSystem",
        "AccountSystem", "InventorySys", "EquipmentSystem", "SummonSystem",  "DevelopSystem",
        "LaySystem",     "BattleSystem", "StageSystem",     "RewardSystem"};
    // One vector comparison covers a wrong order, a missing name and an item initialised twice.
    EXPECT_EQ(order, expected);

    // Running frames gives updates a chance to initialise something again; the count must stay at
    // 19.
    s.world.StepFrames(30);
    EXPECT_EQ(order.size(), expected.size()); // never again
    auto& reg = ZarnBase::Interface();
    EXPECT_EQ(reg.GetModel<Zarn::Data::IAccountData>().AccountLevel(), 1);
    EXPECT_TRUE(reg.GetModel<Zarn::Data::ICharacterData>().DollTrans().empty());
    (void)reg.GetUtility<Zarn::Data::DataStorage>();
}

TEST_F(RegistryTest, GameRootStoresAnchorsAppliesTheLanguageAndPauses) {
    StartScene& s = MakeScene(ZARN_ASSET_DIR, LangType::Thailand);
    auto& global = ZarnBase::Interface().GetModel<Zarn::Data::IGlobalCfg>();
    EXPECT_EQ(global.GameRoot(), &s.gameRoot->transform());
    ASSERT_NE(global.EffectParent(), nullptr);
    EXPECT_EQ(global.EffectParent()->gameObject()->name(), "EffectParent");
    EXPECT_EQ(global.EffectParent()->parent(), &s.gameRoot->transform());
    EXPECT_EQ(global.CurLanguage(), LangType::Thailand);
    EXPECT_EQ(s.world.timeScale(), 0.f);
    s.world.StepFrames(3);
    // Exact equality works because a time scale of 0 adds nothing per frame, so no rounding builds
    // up.
    EXPECT_EQ(s.world.time(), 0.0); // the game clock stands still
}

class GameSystemTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        MakeScene(ZARN_ASSET_DIR);
        tables = std::make_unique<cfg::Tables>(cfg::PackageLoader(ZARN_ASSET_DIR));
        auto& global = ZarnBase::Interface().GetModel<Zarn::Data::IGlobalCfg>();
        global.SetLanguage(tables->TbLanguage().DataList());
    }
    Zarn::Manager::IGameSystem& Game() {
        return ZarnBase::Interface().GetSystem<Zarn::Manager::IGameSystem>();
    }
    std::unique_ptr<cfg::Tables> tables;
};

TEST_F(GameSystemTest, ChangeLanguageCyclesEnglishThailandChineseEnglish) {
    LogCapture log;
    auto& global = ZarnBase::Interface().GetModel<Zarn::Data::IGlobalCfg>();
    int refreshes = 0;
    // The callback writes to a local, so it must be unregistered before the test returns. That is
    // done ahead of the ASSERT below, which can leave the function early.
    auto listener = Zarn::Global::OnLanguageChanged.Register([&refreshes] { ++refreshes; });
    std::vector<LangType> seen;
    // Four steps over three languages: the fourth must land on English again, which shows that the
    // cycle wraps.
    for (int i = 0; i < 4; ++i) {
        Game().ChangeLanguage();
        seen.push_back(global.CurLanguage());
    }
    listener.UnRegister();
    EXPECT_EQ(seen, (std::vector<LangType>{LangType::English, LangType::Thailand, LangType::Chinese,
                                           LangType::English}));
    EXPECT_EQ(refreshes, 4);
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0].text, "turn to English");
    EXPECT_EQ(log.Lines()[1].text, "turn to Thailand");
    EXPECT_EQ(log.Lines()[2].text, "turn to Chinese");
    EXPECT_EQ(log.Lines()[3].text, "turn to English");
}

TEST_F(GameSystemTest, PauseAndContinueSetTheTimeScale) {
    EXPECT_EQ(scene->world.timeScale(), 0.f); // paused by the root
    Game().ContinueGame();
    EXPECT_EQ(scene->world.timeScale(), 1.f);
    scene->world.Step();
    // One step at scale 1 adds the 0.016 s frame; the step after PauseGame adds 0, so the same
    // value is expected again.
    EXPECT_FLOAT_EQ(static_cast<float>(scene->world.time()), 0.016f);
    Game().PauseGame();
    EXPECT_EQ(scene->world.timeScale(), 0.f);
    scene->world.Step();
    EXPECT_FLOAT_EQ(static_cast<float>(scene->world.time()), 0.016f);
}

TEST_F(GameSystemTest, TipsRecordTheLocalisedTextWithBackground) {
    Game().TipDeveloping();
    // This test sets no language before the first tip, which comes in Chinese; the second follows
    // SetLanguage and comes in English. No frame runs between them, and the task count ends at 2.
    EXPECT_EQ(Zarn::UI::PopupTip::TipStrQueue().back(), "功能开发中");
    EXPECT_TRUE(Zarn::UI::PopupTip::TipHasBgQueue().back());
    Game().SetLanguage(LangType::English);
    Game().TipCanNotUse();
    EXPECT_EQ(Zarn::UI::PopupTip::TipStrQueue().back(), "Cannot be used");
    EXPECT_TRUE(Zarn::UI::PopupTip::TipHasBgQueue().back());
    EXPECT_EQ(Zarn::UI::PopupTip::Task(), 2);
}

TEST_F(GameSystemTest, BattleAttributesComposeTheTwoSystems) {
    const Zarn::Data::CardData card(tables->TbCard().DataList().front(), {});
    auto& reg = ZarnBase::Interface();
    auto& inv = reg.GetSystem<Zarn::Manager::IInventorySys>();
    auto& eq = reg.GetSystem<Zarn::Manager::IEquipmentSystem>();
    // Both parts are 0 until the attribute formula and worn equipment exist.
    EXPECT_EQ(Game().GetAtk(card), inv.GetAtk(card) + eq.GetEquipAtk(card));
    // The expected value is summed from the same two systems, so the check stays valid when the
    // parts are no longer 0.
    EXPECT_EQ(Game().GetDef(card), inv.GetDef(card) + eq.GetEquipDef(card));
    EXPECT_EQ(Game().GetHp(card), inv.GetHp(card) + eq.GetEquipHp(card));
}
