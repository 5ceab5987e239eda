// Writes the pictures of the battle screens into docs/screens/ (scripts/screens_battle.sh runs it;
// it is left out of the suite, which checks the screens themselves in BattleScreensTest): the
// battle screen with the claw machine in the three languages, the win and the lose screen.
#include "tests/ui/BattleSceneFixture.h"

#include "api/IGameSystem.h"
#include "engine/render/Bitmap.h"
#include "ui/BattleScreens.h"

#include <cstdlib>

using namespace UiTest;

namespace {

class BattleScreenShots : public BattleSceneTest {
protected:
    fs::path Dir() {
        const char* dir = std::getenv("ZARN_SCREENS_DIR");
        return dir != nullptr ? fs::path(dir) : fs::path(ZARN_ASSET_DIR) / ".." / "docs" / "screens";
    }
    void Shot(const std::string& name) {
        std::string error;
        run->renderer->RequestCapture();
        run->renderer->DrawFrame();
        ASSERT_NE(run->renderer->Captured(), nullptr);
        fs::create_directories(Dir());
        EXPECT_TRUE(run->renderer->Captured()->SavePng((Dir() / name).string(), &error)) << error;
    }
    void Press() {
        auto* machine = Panel<Zarn::UI::DollMachinePanel>("DollMachinePanel");
        if (machine != nullptr && machine->btnCatch) {
            machine->btnCatch->Click();
        }
    }
};

} // namespace

TEST_F(BattleScreenShots, DISABLED_WriteTheBattleScreens) {
    StartStageBattle();
    // Dolls on the belt, a drop under way, numbers in the air.
    Steps(60 * 5);
    Press();
    Steps(20);
    // The languages in the order the language button cycles them from the first.
    const char* names[] = {"battle_claw_zh.png", "battle_claw_en.png", "battle_claw_th.png"};
    auto& game = Reg().GetSystem<Zarn::Manager::IGameSystem>();
    for (int i = 0; i < 3; ++i) {
        const int lang = static_cast<int>(Reg().GetModel<Zarn::Data::IGlobalCfg>().CurLanguage());
        Shot(names[lang == 0 ? 0 : lang == 1 ? 1 : 2]);
        game.ChangeLanguage();
        Steps(1);
    }
    // An unpaid press: the notice.
    Stage().SetCatchEnergy(40.f);
    Steps(120);
    Press();
    Steps(10);
    Shot("battle_claw_no_energy.png");
    Battle().BattleWin();
    Steps(60 * 4);
    Shot("battle_win.png");
    Click(std::string(kWin) + "/Window/btnClosePanel");
    Steps(2);
    Zarn::UI::UIRoot::HidePanel(Zarn::Data::PanelEnum::MainCityPanel);
    BeginBattle();
    Steps(30);
    Click(std::string(kBattle) + "/btnQuitBattle");
    Steps(2);
    Shot("battle_lose.png");
}
