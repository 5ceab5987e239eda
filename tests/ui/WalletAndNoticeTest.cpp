// What the player must see from the first frame: the wallet after the first-run grant.
#include "GameSceneFixture.h"

#include "api/IInventoryData.h"
#include "engine/Transform.h"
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
