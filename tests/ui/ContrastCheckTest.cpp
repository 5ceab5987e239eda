// Every label of every screen, drawn off-screen in each language, stands out from what is behind
// it (at least 4.5 : 1): the start screen and the guide, the main city's pages, the stage page,
// the formation, the battle with its claw machine, the win and lose screens, the idle rewards, the
// hero page and a hero's detail, the bag with its item, amount, confirmation and reward popups,
// the summon screen idle and with a result, the star-up and evolution popup, the equipment
// popups, the notice bar and the frames of the screens still to come. A label built grey on grey
// is refused.
#include "ContrastCheck.h"
#include "BattleSceneFixture.h"

#include "api/EquipData.h"
#include "api/IEquipmentSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IUIEventSystem.h"
#include "api/ItemData.h"
#include "boot/GameSystem.h"
#include "data/SaveStore.h"
#include "engine/ui/Image.h"
#include "tests/engine/support/RenderFixture.h"
#include "ui/SummonPanel.h"

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace UiTest;

namespace {

TEST(ContrastCheck, AGreyLabelOnGreyIsRefusedAndWhiteOnNavyPasses) {
    TestSupport::RenderScene scene(540, 960);
    const auto label = [&](const std::string& name, Engine::Vec2 pos, Engine::Color back, Engine::Color ink) {
        Engine::Image* bg = scene.AddImage(name, pos, {500.f, 120.f}, back);
        Engine::GameObject* go = scene.world.CreateUIObject("Text", &bg->transform());
        go->rectTransform()->SetSizeDelta({480.f, 100.f});
        auto* text = go->AddComponent<Engine::Text>();
        text->SetText("Stage 4");
        text->SetFontSize(48);
        text->SetAlignment(Engine::TextAnchor::MiddleCenter);
        text->SetColor(ink);
    };
    label("Grey", {0.f, 300.f}, {0.4f, 0.4f, 0.4f, 1.f}, {0.55f, 0.55f, 0.55f, 1.f});
    label("White", {0.f, -300.f}, {0.11f, 0.13f, 0.2f, 1.f}, {0.93f, 0.95f, 1.f, 1.f});
    int judged = 0;
    const std::vector<ContrastCheck::Finding> found =
        ContrastCheck::Check(scene.world, *scene.renderer, 4.5f, &judged);
    EXPECT_EQ(judged, 2);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].element, "Canvas/Grey/Text");
    EXPECT_LT(found[0].ratio, 2.f);
}

// A title whose rectangle runs across a neighbour's button is measured on its own glyphs: the
// button's white caption under the title's rectangle is not the title's.
TEST(ContrastCheck, ALabelIsMeasuredOnItsOwnGlyphsNotANeighboursInItsRectangle) {
    TestSupport::RenderScene scene(540, 960);
    Engine::Image* window = scene.AddImage("Window", {0.f, 0.f}, {1000.f, 400.f}, {0.11f, 0.13f, 0.2f, 1.f});
    const auto text = [&](Engine::Transform& parent, const char* name, Engine::Vec2 pos, Engine::Vec2 size,
                          const char* value, Engine::Color ink) {
        Engine::GameObject* go = scene.world.CreateUIObject(name, &parent);
        go->rectTransform()->SetSizeDelta(size);
        go->rectTransform()->SetAnchoredPosition(pos);
        auto* t = go->AddComponent<Engine::Text>();
        t->SetText(value);
        t->SetFontSize(48);
        t->SetAlignment(Engine::TextAnchor::MiddleCenter);
        t->SetColor(ink);
    };
    // A pink button at the right end of the title's row, its caption white.
    Engine::Image* button = scene.AddImage("Button", {380.f, 0.f}, {200.f, 90.f}, {0.7f, 0.28f, 0.55f, 1.f});
    text(window->transform(), "Title", {0.f, 0.f}, {960.f, 100.f}, "Gifts", {1.f, 0.83f, 0.42f, 1.f});
    text(button->transform(), "Text", {0.f, 0.f}, {180.f, 80.f}, "Rules", {1.f, 1.f, 1.f, 1.f});
    int judged = 0;
    const std::vector<ContrastCheck::Finding> found =
        ContrastCheck::Check(scene.world, *scene.renderer, 4.5f, &judged);
    EXPECT_EQ(judged, 2);
    EXPECT_TRUE(found.empty()) << found.front().ToString();
}

// Labels of templates other work is drawing anew right now: what the check finds in them is
// printed as a warning instead of failing. Clear an entry once its template is redrawn; the check
// then holds it like every other label. A finding is pending when its element path holds both parts.
const std::vector<std::pair<std::string_view, std::string_view>> kPendingContrast = {};

std::string Joined(const std::set<std::string>& langs) {
    std::string in;
    for (const auto& l : langs) {
        in += " " + l;
    }
    return in;
}

bool Pending(const ContrastCheck::Finding& f) {
    for (const auto& [a, b] : kPendingContrast) {
        if (f.element.find(a) != std::string::npos && f.element.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

using Zarn::Data::PanelEnum;
using Zarn::Data::PanelType;
using Zarn::UI::UIRoot;

constexpr std::pair<Zarn::Data::LangType, const char*> kLanguages[] = {
    {Zarn::Data::LangType::Chinese, "chinese"},
    {Zarn::Data::LangType::English, "english"},
    {Zarn::Data::LangType::Thailand, "thailand"}};

constexpr const char* kCity = "UIRoot/Canvas/Common/MainCityPanel";
constexpr const char* kPop = "UIRoot/WorldCanvas/PopUI/";

class ContrastTest : public BattleSceneTest {
protected:
    void TearDown() override {
        for (const auto& [line, langs] : warnings) {
            std::cout << "warning: pending contrast: " << line << " in" << Joined(langs) << "\n";
        }
        for (const auto& [line, langs] : failures) {
            ADD_FAILURE() << line << " in" << Joined(langs);
        }
        EXPECT_GE(screens.size(), minimumScreens)
            << "the screens judged: " << ::testing::PrintToString(screens);
        BattleSceneTest::TearDown();
    }
    Zarn::Manager::IUIEventSystem& UiEvents() { return Reg().GetSystem<Zarn::Manager::IUIEventSystem>(); }
    Zarn::Data::IInventoryData& Inventory() { return Reg().GetModel<Zarn::Data::IInventoryData>(); }
    void Tap(std::string_view path, int frames = 2) {
        Engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr);
        auto* button = go->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->Click()) << path << " active " << go->activeInHierarchy() << " interactable "
                                     << button->interactable();
        Steps(frames);
    }
    void Language(Zarn::Data::LangType lang) {
        Game().SetLanguage(lang);
        Steps(2);
    }
    // The findings of the frame, one line each, with the screen and language they show in. A
    // pop-up is judged alone (scope: its path): the screen under its mask is judged on its own.
    void Judge(const std::string& screen, const char* language, int minimumLabels = 3,
               std::string_view scope = {}) {
        Steps(30); // tweens and fades settle
        int judged = 0;
        const auto found = ContrastCheck::Check(World(), *run->renderer, 4.5f, &judged, scope);
        EXPECT_GE(judged, minimumLabels)
            << screen << " in " << language << ": its labels are drawn and measured";
        screens.insert(screen);
        for (const auto& f : found) {
            (Pending(f) ? warnings : failures)[screen + ": " + f.ToString()].insert(language);
        }
    }
    std::map<std::string, std::set<std::string>> failures, warnings;
    std::set<std::string> screens;
    size_t minimumScreens = 1;
};

TEST_F(ContrastTest, TheStartScreenAndTheGuideStandOutInEveryLanguage) {
    minimumScreens = 2;
    Steps(60); // the loading ends and the start button shows
    for (const auto& [lang, name] : kLanguages) {
        Language(lang);
        Judge("start screen", name, 2);
    }
    PressStart(); // a first run: the guide shows over the main city
    for (const auto& [lang, name] : kLanguages) {
        Language(lang);
        Judge("guide", name);
    }
}

TEST_F(ContrastTest, TheMainCityItsPagesAndTheirPopupsStandOutInEveryLanguage) {
    minimumScreens = 13;
    UiEvents().NeedGuide().SetValue(false);
    PressStart();
    constexpr int kBox = 2000003;
    const Zarn::Data::ItemDataPtr box = Inventory().GetItemDataInPkg(kBox);
    ASSERT_NE(box, nullptr) << "the first-run grant gives boxes";
    for (const auto& [lang, name] : kLanguages) {
        Language(lang);
        UiEvents().SetMainPanelByUIType(Zarn::Data::UIType::CityUI);
        Judge("city page", name);
        UiEvents().SetMainPanelByUIType(Zarn::Data::UIType::FieldUI);
        Judge("field page", name);
        UiEvents().SetMainPanelByUIType(Zarn::Data::UIType::LevelSelectUI);
        Judge("stage page", name);
        Tap("UIRoot/WorldCanvas/levelSelectUi/btnGetAward");
        Judge("idle-reward popup", name, 3, std::string(kPop) + "PopupLayReward");
        Tap(std::string(kPop) + "PopupLayReward/Window/btnClose");
        Tap("UIRoot/WorldCanvas/levelSelectUi/btnStartBattle");
        Judge("formation", name);
        Tap("UIRoot/Canvas/Common/CombatReadinessPanel/btnBack");

        UiEvents().SetMainPanelByUIType(Zarn::Data::UIType::HeroUI);
        Judge("hero page", name);
        Tap(std::string(kCity) + "/Center/HeroUI/btnMode", 60);
        Judge("hero page, heads", name);
        Tap(std::string(kCity) + "/Center/HeroUI/btnMode", 60);
        // A hero's detail, as a tap on its card opens it.
        Reg().GetModel<Zarn::Data::IGlobalCfg>().SetSelectedCard(Inventory().CardPackage().front());
        UIRoot::ShowPanel(PanelEnum::HeroInfoPanel, PanelType::PopUI);
        Judge("hero detail", name, 3, std::string(kPop) + "HeroInfoPanel");
        Tap(std::string(kPop) + "HeroInfoPanel/Window/btnBack");

        // A box to open in each language.
        if (Inventory().GetItemDataInPkg(kBox) == nullptr) {
            box->Number = 1;
            Reg().GetSystem<Zarn::Manager::IInventorySys>().AddItemToPkg(box);
        }
        UiEvents().SetMainPanelByUIType(Zarn::Data::UIType::KnapsackUI);
        Judge("bag", name);
        Tap(std::string(kCity) + "/Center/KnapsackUI/Tabs/Content/Tab_2");
        Judge("bag, boxes", name);
        Tap(std::string(kCity) + "/Center/KnapsackUI/Content/Content/Item_" + std::to_string(kBox));
        Judge("amount popup", name, 3, std::string(kPop) + "PopupItemSelect_1");
        Tap(std::string(kPop) + "PopupItemSelect_1/Window/btnUse");
        Judge("confirmation popup", name, 3, std::string(kPop) + "PopupEnsureTip");
        Tap(std::string(kPop) + "PopupEnsureTip/Window/btnConfirm", 90);
        Judge("reward popup", name, 3, std::string(kPop) + "PopupRewardInfo");
        Tap(std::string(kPop) + "PopupRewardInfo/Window/btnClose");
        Tap(std::string(kCity) + "/Center/KnapsackUI/Tabs/Content/Tab_0");
    }
}

TEST_F(ContrastTest, TheSummonScreenIdleAndWithAResultStandsOutInEveryLanguage) {
    minimumScreens = 2;
    UiEvents().NeedGuide().SetValue(false);
    PressStart();
    for (const auto& [lang, name] : kLanguages) {
        Language(lang);
        Tap(std::string(kCity) + "/Center/CityUI/scrollView/Content/btnSummon", 40);
        Judge("summon screen", name);
        Panel<Zarn::UI::SummonPanel>("SummonPanel")->SetSkip(true); // the heroes at once
        Tap("UIRoot/Canvas/Common/SummonPanel/SummonControls/btnTen", 40);
        Judge("summon result", name);
        Tap("UIRoot/Canvas/Common/SummonPanel/btnConfirm", 40);
        Tap("UIRoot/Canvas/Common/SummonPanel/btnBack");
    }
}

TEST_F(ContrastTest, TheGrowthAndEquipmentPopupsStandOutInEveryLanguage) {
    minimumScreens = 5;
    UiEvents().NeedGuide().SetValue(false);
    PressStart();
    auto& settings = Reg().GetModel<Zarn::Data::IGlobalCfg>();
    auto& equipment = Reg().GetSystem<Zarn::Manager::IEquipmentSystem>();
    const Zarn::Data::CardDataPtr card = Inventory().CardPackage().front();
    const auto rows = equipment.EquipCfg();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
        return r.Position() == 5 && r.Career() == card->GetCard()->Occup();
    });
    ASSERT_NE(row, rows.end());
    const auto piece = std::make_shared<Zarn::Data::EquipData>(*row, 3);
    Inventory().EquipInPkg().push_back(piece);
    for (const auto& [lang, name] : kLanguages) {
        Language(lang);
        settings.SetSelectedCard(card);
        for (const bool evolution : {false, true}) {
            settings.SetIsEvolution(evolution);
            UIRoot::ShowPanel(PanelEnum::PopupQualityGrowth, PanelType::PopUI);
            Judge(evolution ? "evolution popup" : "star-up popup", name, 3,
                  std::string(kPop) + "PopupQualityGrowth");
            Tap(std::string(kPop) + "PopupQualityGrowth/Window/btnSelectMat", 30);
            Judge("growth materials", name, 3, std::string(kPop) + "PopupQualityGrowth");
            Tap(std::string(kPop) + "PopupQualityGrowth/Window/MaterialPanel/btnMatCancel", 30);
            Tap(std::string(kPop) + "PopupQualityGrowth/Window/btnCancel");
        }
        UiEvents().ShowEquipSelect(5, card.get(), nullptr);
        Judge("equipment choice", name, 3, std::string(kPop) + "PopupEquipSelect");
        Tap(std::string(kPop) + "PopupEquipSelect/Window/btnClose");
        UiEvents().ShowEquipInfo(piece.get(), false);
        Judge("equipment popup", name, 3, std::string(kPop) + "PopupEquipInfo");
        Tap(std::string(kPop) + "PopupEquipInfo/Window/btnClose");
    }
}

TEST_F(ContrastTest, TheBattleItsClawMachineAndTheWinScreenStandOutInEveryLanguage) {
    minimumScreens = 2;
    StartStageBattle();
    for (const auto& [lang, name] : kLanguages) {
        Language(lang);
        Judge("battle", name);
    }
    Battle().BattleWin();
    for (const auto& [lang, name] : kLanguages) {
        Language(lang);
        Judge("win screen", name, 3, std::string(kPop) + "BattleWinPanel");
    }
}

TEST_F(ContrastTest, TheLoseScreenStandsOutInEveryLanguage) {
    StartStageBattle();
    Steps(30);
    Tap(std::string(kBattle) + "/btnQuitBattle", 30);
    for (const auto& [lang, name] : kLanguages) {
        Language(lang);
        Judge("lose screen", name, 3, std::string(kPop) + "BattleLosePanel");
    }
}

// The notice of a second copy on the profile over the main city, and the frames of the screens
// whose behaviour is still to come.
TEST_F(ContrastTest, TheNoticeBarAndTheFramesStillToComeStandOutInEveryLanguage) {
    minimumScreens = 3;
    Steps(3);
    Stop();
    Zarn::Data::SaveStore other(save); // another running copy holds the profile
    ASSERT_EQ(other.GetState(), Zarn::Data::SaveStore::State::Writable);
    Start();
    Steps(2);
    ASSERT_TRUE(Find("UIRoot/WorldCanvas/Notices/Bar")->activeInHierarchy());
    for (const auto& [lang, name] : kLanguages) {
        Language(lang);
        Judge("notice bar", name, 3, "UIRoot/WorldCanvas/Notices");
    }
    Tap("UIRoot/WorldCanvas/Notices/Bar/btnClose");
    UiEvents().NeedGuide().SetValue(false);
    PressStart();
    for (const auto& [lang, name] : kLanguages) {
        Language(lang);
        UIRoot::ShowPanel(PanelEnum::PopupRune, PanelType::PopUI);
        Judge("rune frame", name, 1, std::string(kPop) + "PopupRune");
        UIRoot::HidePanel(PanelEnum::PopupRune);
        UIRoot::ShowPanel(PanelEnum::TowerSelectPanel, PanelType::Common);
        Judge("tower frame", name);
        UIRoot::HidePanel(PanelEnum::TowerSelectPanel);
    }
}

} // namespace
