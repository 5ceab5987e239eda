// The idle-reward popup on the real scene, opened through the panel framework on the pop-up
// layer, with the wall clock moved by hand: what it shows after ten minutes, a claim that pays
// and empties it, the twelve-hour cap of its duration label, a clock set back, and the reward
// popup a claim opens.
#include "GameSceneFixture.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/ILaySystem.h"
#include "api/IStageSystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "api/LayReward.h"
#include "config/Tables.h"
#include "engine/Clock.h"
#include "engine/ui/Text.h"
#include "ui/PopupLayReward.h"
#include "ui/PopupRewardInfo.h"
#include "ui/Slots.h"

#include <string>

using namespace UiTest;
using Zarn::Data::PanelEnum;
using Zarn::Data::PanelType;
using Zarn::UI::UIRoot;

namespace {

constexpr std::string_view kPopup = "UIRoot/WorldCanvas/PopUI/PopupLayReward";

class PopupLayRewardTest : public GameSceneTest {
protected:
    void SetUp() override {
        Engine::Clock::SetSource(&clock);
        GameSceneTest::SetUp();
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        Engine::Clock::SetSource(nullptr);
    }
    Zarn::UI::PopupLayReward* Open() {
        UIRoot::ShowPanel(PanelEnum::PopupLayReward, PanelType::PopUI);
        Steps(2);
        return Panel<Zarn::UI::PopupLayReward>("PopupLayReward");
    }
    void Close() { UIRoot::HidePanel(PanelEnum::PopupLayReward, PanelType::PopUI); }
    std::string TextAt(std::string_view rel) {
        Engine::GameObject* go = Find(std::string(kPopup) + "/Window/" + std::string(rel));
        return go != nullptr ? go->GetComponent<Engine::Text>()->text() : "";
    }
    // The gathered slots on display, in order.
    std::vector<Engine::GameObject*> Gathered() {
        std::vector<Engine::GameObject*> out;
        for (Engine::Transform* t :
             Find(std::string(kPopup) + "/Window/gatheredRewards/Content")->transform().Children()) {
            if (t->gameObject()->activeSelf()) {
                out.push_back(t->gameObject());
            }
        }
        return out;
    }
    Zarn::Manager::ILaySystem& Lay() {
        return Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::ILaySystem>();
    }
    Zarn::Data::IInventoryData& Inventory() {
        return Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>();
    }

    Engine::ManualWallClock clock{Engine::DateTime::FromCivil(2026, 5, 4, 9, 0, 0)};
};

} // namespace

TEST_F(PopupLayRewardTest, TenMinutesShowTwoRollsTheRatesAndTheTimeAndAClaimPaysAndEmptiesIt) {
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ParentName(popup->gameObject()), "PopUI");
    EXPECT_TRUE(Gathered().empty()) << "nothing right after the first start";
    EXPECT_TRUE(Find(std::string(kPopup) + "/Window/txtNothing")->activeSelf());
    EXPECT_EQ(TextAt("txtRollCount"), "0/144");
    Close();

    clock.Advance(Engine::TimeSpan::FromSeconds(600));
    popup = Open();
    const Zarn::Data::LayRewardGather& g = popup->LastGather();
    EXPECT_EQ(g.Count, 2);
    EXPECT_EQ(g.NewRolls, 2);
    EXPECT_EQ(TextAt("txtRollCount"), "2/144");
    EXPECT_FALSE(Find(std::string(kPopup) + "/Window/txtNothing")->activeSelf());
    EXPECT_EQ(TextAt("txtDuration"), "<color=#00AD43>00:10:00</color>/12:00:00");
    const std::array<int, 3> rates =
        Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IStageSystem>().GetRewardsPerMinute();
    EXPECT_EQ(TextAt("rateAccountExp/Value"), Zarn::Data::LayRewardRules::GetRateText(rates[0]));
    EXPECT_EQ(TextAt("rateCardExp/Value"), Zarn::Data::LayRewardRules::GetRateText(rates[1]));
    EXPECT_EQ(TextAt("rateCoin/Value"), Zarn::Data::LayRewardRules::GetRateText(rates[2]));

    // The time's stacks first, then one slot per banked stack, each showing its stack.
    const Zarn::Data::LayRewardData& bank = Lay().BankedRewards();
    const std::vector<Engine::GameObject*> shown = Gathered();
    ASSERT_EQ(shown.size(), g.TimeRewards.size() + bank.RewardItemLst.size() + bank.RewardEquipLst.size());
    ASSERT_GE(g.TimeRewards.size(), 1u) << "the first stage pays coins or card experience by the minute";
    for (size_t i = 0; i < g.TimeRewards.size(); ++i) {
        auto* slot = shown[i]->GetComponent<Zarn::UI::SlotItem>();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->GetItemData()->ItemId, g.TimeRewards[i]->ItemId);
        EXPECT_EQ(slot->GetItemData()->Number, g.TimeRewards[i]->Number);
    }
    EXPECT_GT(Find(std::string(kPopup) + "/Window/possibleRewards/Content")->transform().childCount(), 0)
        << "what the boxes can give";

    // A second opening within the same five minutes banks nothing more.
    Close();
    clock.Advance(Engine::TimeSpan::FromSeconds(60));
    popup = Open();
    EXPECT_EQ(popup->LastGather().NewRolls, 0);
    EXPECT_EQ(TextAt("txtRollCount"), "2/144");

    int coinsPaid = 0;
    for (const auto& s : popup->LastGather().TimeRewards) {
        coinsPaid += s->ItemId == 1000001 ? s->Number : 0;
    }
    for (const auto& s : Lay().BankedRewards().RewardItemLst) {
        coinsPaid += s->ItemId == 1000001 ? s->Number : 0;
    }
    const int coinsBefore = Inventory().GetCoinNum();
    ASSERT_TRUE(popup->btnClaim.Get()->Click());
    Steps(2);
    EXPECT_FALSE(popup->GetWndState());
    EXPECT_EQ(ParentName(popup->gameObject()), "PopUI") << "it keeps its place on the pop-up layer";
    EXPECT_TRUE(Panel<Zarn::UI::PanelBase>("PopupRewardInfo")->GetWndState()) << "the reward popup shows";
    EXPECT_EQ(Inventory().GetCoinNum(), coinsBefore + coinsPaid);
    auto result = Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IGlobalCfg>().ItemUseRes();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->GetRewardItem().empty());
    UIRoot::HidePanel(PanelEnum::PopupRewardInfo, PanelType::PopUI);

    popup = Open();
    EXPECT_TRUE(Gathered().empty()) << "none after the claim";
    EXPECT_EQ(TextAt("txtRollCount"), "0/144");
    EXPECT_TRUE(Find(std::string(kPopup) + "/Window/txtNothing")->activeSelf());

    // A claim of nothing pays nothing and shows no reward popup.
    ASSERT_TRUE(popup->btnClaim.Get()->Click());
    Steps(1);
    EXPECT_FALSE(Panel<Zarn::UI::PanelBase>("PopupRewardInfo")->GetWndState());
}

TEST_F(PopupLayRewardTest, TheDurationTicksEachSecondAndTurnsRedAtTwelveHours) {
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    clock.Advance(Engine::TimeSpan::FromSeconds(61));
    Steps(30); // half a second of real time: not refreshed yet
    EXPECT_EQ(TextAt("txtDuration"), "<color=#00AD43>00:00:00</color>/12:00:00");
    Steps(40);
    EXPECT_EQ(TextAt("txtDuration"), "<color=#00AD43>00:01:01</color>/12:00:00");
    clock.Advance(Engine::TimeSpan::FromHours(24));
    Steps(61);
    EXPECT_EQ(TextAt("txtDuration"), "<color=#CE0000>12:00:00</color>/12:00:00");
    Close();
    popup = Open();
    EXPECT_EQ(popup->LastGather().Count, Zarn::Data::LayRewardRules::MaxRollCount);
    EXPECT_EQ(TextAt("txtRollCount"), "144/144");
}

TEST_F(PopupLayRewardTest, AClockSetBackPaysTheBankRestartsTheTimeAndSaysWhy) {
    clock.Advance(Engine::TimeSpan::FromSeconds(900));
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->LastGather().Count, 3);
    Close();
    clock.Advance(Engine::TimeSpan::FromHours(-2));
    popup = Open();
    EXPECT_EQ(TextAt("txtDuration"), "<color=#00AD43>00:00:00</color>/12:00:00");
    int bankedCoins = 0;
    for (const auto& s : Lay().BankedRewards().RewardItemLst) {
        bankedCoins += s->ItemId == 1000001 ? s->Number : 0;
    }
    const int coins = Inventory().GetCoinNum();
    ASSERT_TRUE(popup->btnClaim.Get()->Click());
    Steps(2);
    EXPECT_FALSE(popup->GetWndState()) << "the bank was claimed";
    EXPECT_EQ(Inventory().GetCoinNum(), coins + bankedCoins)
        << "the bank only: the negative span pays nothing";
    EXPECT_EQ(Lay().RewardNum().Value(), 0)
        << "the banked rolls are paid, not locked until the clock catches up";
    EXPECT_TRUE(Panel<Zarn::UI::PanelBase>("PopupTip")->GetWndState()) << "a tip says why";

    // The clock restarted from the earlier time: ten minutes later, two rolls again.
    UIRoot::HidePanel(PanelEnum::PopupRewardInfo, PanelType::PopUI);
    clock.Advance(Engine::TimeSpan::FromSeconds(600));
    popup = Open();
    EXPECT_EQ(popup->LastGather().Count, 2);
}

TEST_F(PopupLayRewardTest, TheRewardPopupRevealsItemsHeadsAndPiecesOneByOneAndHidingDropsTheRest) {
    auto& cfg = Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IGlobalCfg>();
    const auto& cardRow = Game().Tables()->TbCard().DataList().front();
    const auto& equipRow = Game().Tables()->TbEquip().DataList().front();
    auto card = std::make_shared<Zarn::Data::CardData>(cardRow, std::map<int, int>{});
    auto piece = std::make_shared<Zarn::Data::EquipData>(equipRow, 1);
    auto result = std::make_shared<Zarn::Data::ItemUseResult>(
        Zarn::Data::ItemList{Inventory().GetItemData(1000001, 300), Inventory().GetItemData(1000004, 40)},
        Zarn::Data::CardList{card}, Zarn::Data::EquipList{piece});
    cfg.SetItemUseRes(result);
    UIRoot::ShowPanel(PanelEnum::PopupRewardInfo, PanelType::PopUI);
    auto* popup = Panel<Zarn::UI::PopupRewardInfo>("PopupRewardInfo");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->ShownSlots().empty());
    EXPECT_TRUE(popup->Holding());
    Steps(12); // 0.2 s: the first slot
    ASSERT_EQ(popup->ShownSlots().size(), 1u);
    EXPECT_EQ(popup->ShownSlots()[0]->GetComponent<Zarn::UI::SlotItem>()->GetItemData()->Number, 300);
    Steps(40); // 0.87 s: all four and the end of the hold
    ASSERT_EQ(popup->ShownSlots().size(), 4u);
    EXPECT_NE(popup->ShownSlots()[1]->GetComponent<Zarn::UI::SlotItem>(), nullptr);
    EXPECT_EQ(popup->ShownSlots()[2]->GetComponent<Zarn::UI::SlotCardHead>()->GetCardData(), card);
    auto* equip = popup->ShownSlots()[3]->GetComponent<Zarn::UI::SlotEquip>();
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(equip->GetEquipData(), piece);
    EXPECT_FALSE(equip->IsInteractive());
    EXPECT_FALSE(popup->Holding());

    // Shown again and closed after one slot: the rest never comes, and the close button works.
    UIRoot::ShowPanel(PanelEnum::PopupRewardInfo, PanelType::PopUI);
    EXPECT_TRUE(popup->ShownSlots().empty()) << "the previous slots went back to the pool";
    Steps(12);
    ASSERT_EQ(popup->ShownSlots().size(), 1u);
    ASSERT_TRUE(popup->btnClose.Get()->Click());
    EXPECT_FALSE(popup->GetWndState());
    Steps(60);
    EXPECT_EQ(popup->ShownSlots().size(), 1u);
    EXPECT_FALSE(popup->Holding());
}
