// What the player must see: the wallet after the first-run grant from the first frame, and the
// save store's notices on the screen.
#include "GameSceneFixture.h"

#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/PlayerSave.h"
#include "boot/PlayerNotices.h"
#include "data/SaveStore.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/MainCityPanel.h"
#include "util/UtiGeneral.h"

#include <string>

using namespace UiTest;

namespace {

class WalletTest : public GameSceneTest {
protected:
    // The text of a label of the main city's top bar.
    std::string Shown(std::string_view path) {
        auto* panel = Panel<Zarn::UI::MainCityPanel>("MainCityPanel");
        Engine::Transform* t = panel != nullptr ? panel->transform().Find(path) : nullptr;
        auto* text = t != nullptr ? t->gameObject()->GetComponent<Engine::Text>() : nullptr;
        return text != nullptr ? text->text() : std::string("<no text>");
    }
};

TEST_F(WalletTest, TheFirstMainCityFrameShowsWhatTheFirstRunGrantPaid) {
    PressStart();
    auto& inventory = Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>();
    ASSERT_EQ(inventory.GetCoinNum(), 100000);
    ASSERT_EQ(inventory.GetDiamondNum(), 10000);
    EXPECT_EQ(Shown("TopBar/CoinGroup/txtCoin"), Zarn::Uti::UtiGeneral::DisplayNum(100000.f));
    EXPECT_EQ(Shown("TopBar/DiamondGroup/txtDiamond"), Zarn::Uti::UtiGeneral::DisplayNum(10000.f));
    EXPECT_NE(Shown("TopBar/CoinGroup/txtCoin"), "0");
}

} // namespace

namespace {

class NoticeTest : public GameSceneTest {
protected:
    Engine::GameObject* Bar() { return Find("UIRoot/WorldCanvas/Notices/Bar"); }
    std::string TextAt(std::string_view path) {
        Engine::GameObject* go = Find(path);
        auto* text = go != nullptr ? go->GetComponent<Engine::Text>() : nullptr;
        return text != nullptr ? text->text() : std::string("<no text>");
    }
};

TEST_F(NoticeTest, ASecondCopyOnTheProfileTellsThePlayerThatNothingWillBeSaved) {
    Steps(3);
    EXPECT_FALSE(Bar()->activeSelf()) << "a profile of its own: nothing to tell";
    Stop();
    // Another running copy holds the profile.
    Zarn::Data::SaveStore other(save);
    ASSERT_EQ(other.GetState(), Zarn::Data::SaveStore::State::Writable);
    Start();
    Steps(2);
    ASSERT_TRUE(Bar()->activeInHierarchy());
    EXPECT_EQ(
        TextAt("UIRoot/WorldCanvas/Notices/Bar/txtMessage"),
        Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IGlobalCfg>().GetLangVal("k_notice_second_copy"));
    EXPECT_NE(TextAt("UIRoot/WorldCanvas/Notices/Bar/txtDetail").find(save.string()), std::string::npos);
    ASSERT_TRUE(Find("UIRoot/WorldCanvas/Notices/Bar/btnClose")->GetComponent<Engine::Button>()->Click());
    Steps(2);
    EXPECT_FALSE(Bar()->activeSelf());
    // The saves this copy tries fail, as the player was told: that is no news.
    PressStart();
    Zarn::SavePlayerState(Zarn::ZarnBase::Interface());
    Steps(3);
    EXPECT_FALSE(Bar()->activeSelf());
}

TEST(PlayerNoticeKinds, EachNoticeOfTheStoreGetsItsHeadline) {
    struct Case {
        std::string_view notice, key;
    };
    const Case cases[] = {
        {"Another running copy of the game is using the profile /p.sqlite: nothing will be saved.",
         "k_notice_second_copy"},
        {"The save file /p.sqlite could not be read (damaged). It was moved to /p.1.sqlite and the game "
         "starts "
         "from a fresh save.",
         "k_notice_set_aside"},
        {"Could not save \"Big\": the disk is full", "k_notice_save_failed"},
        {"Saving the inventory failed: the save file is read-only", "k_notice_save_failed"},
        {"The save file /p.sqlite cannot be written (read-only).", "k_notice_save_failed"},
        {"The value of \"Level\" does not fit: kept aside.", "k_notice_other"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Zarn::PlayerNotices::KeyOf(c.notice), c.key) << c.notice;
    }
}

} // namespace
