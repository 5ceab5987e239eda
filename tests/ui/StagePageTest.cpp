// The stage page and the world canvas over it, on the real scene drawn off-screen: the layer
// with its three buttons shows exactly while the stage page shows; the page draws the current
// chapter's icons with the cleared, current and locked looks and the marker, from the pool on
// every showing, scrolled so the current stage is in view, under a header that names the chapter
// and the campaign's progress; the language button cycles the languages and the labels follow;
// and a player at the last stage stays there when a won battle asks for the stage after it.
#include "GameSceneFixture.h"

#include "api/CardData.h"
#include "api/IGlobalCfg.h"
#include "api/IStageData.h"
#include "api/IStageSystem.h"
#include "api/IUIEventSystem.h"
#include "core/NameKeys.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/LevelSelectUI.h"
#include "ui/ShowDamage.h"
#include "ui/StatusBar.h"
#include "ui/WorldCanvasHandler.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>
#include <vector>

using namespace UiTest;
using Zarn::Data::IStageData;
using Zarn::Data::UIType;
using Zarn::Manager::IStageSystem;
using Zarn::Manager::IUIEventSystem;

namespace {

constexpr const char* kLayer = "UIRoot/WorldCanvas/levelSelectUi";
constexpr const char* kPage = "UIRoot/Canvas/Common/MainCityPanel/Center/LevelSelectUI";

class StagePageTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        UiEvents().NeedGuide().SetValue(false);
    }
    IUIEventSystem& UiEvents() { return Zarn::ZarnBase::Interface().GetSystem<IUIEventSystem>(); }
    IStageData& Stage() { return Zarn::ZarnBase::Interface().GetModel<IStageData>(); }
    IStageSystem& Stages() { return Zarn::ZarnBase::Interface().GetSystem<IStageSystem>(); }
    void ShowPage(UIType type) {
        UiEvents().SetMainPanelByUIType(type);
        Steps(2);
    }
    Zarn::UI::LevelSelectUI* Page() { return Find(kPage)->GetComponent<Zarn::UI::LevelSelectUI>(); }
    std::string TextOf(std::string_view path) {
        Engine::GameObject* go = Find(path);
        auto* t = go != nullptr ? go->GetComponent<Engine::Text>() : nullptr;
        return t != nullptr ? t->text() : "<no text>";
    }
    // The active children of the map, by template name.
    std::vector<std::string> ShownIcons() {
        std::vector<std::string> out;
        for (Engine::Transform* t :
             Find(std::string(kPage) + "/scrollView/Content/bgImage")->transform().Children()) {
            if (t->gameObject()->activeSelf() && t->gameObject()->name().starts_with("Icon_")) {
                out.push_back(t->gameObject()->name());
            }
        }
        return out;
    }
};

} // namespace

TEST_F(StagePageTest, TheLayerShowsWithTheStagePageAndHidesWithEveryOtherPage) {
    PressStart();
    Engine::GameObject* layer = Find(kLayer);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->activeSelf()) << "the main city opens on the city page";
    // Beneath the pop-up layer: drawn before it.
    const auto canvas = Find("UIRoot/WorldCanvas")->transform().Children();
    ASSERT_EQ(canvas.size(), 3u);
    EXPECT_EQ(canvas[0]->gameObject(), layer);
    EXPECT_EQ(canvas[1]->gameObject()->name(), "PopUI");
    EXPECT_EQ(canvas[2]->gameObject()->name(), "Notices") << "the save's notices stand above the pop-ups";
    // The two parents were made at start, the bars' first so that they draw beneath the numbers,
    // both beneath the buttons.
    const auto children = layer->transform().Children();
    ASSERT_GE(children.size(), 5u);
    EXPECT_EQ(children[0]->gameObject()->name(), "SliderParent");
    EXPECT_EQ(children[1]->gameObject()->name(), "DmgTextParent");
    EXPECT_FLOAT_EQ(children[0]->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(children[1]->localScale().x, 1.f);

    ShowPage(UIType::LevelSelectUI);
    EXPECT_TRUE(layer->activeSelf());
    EXPECT_TRUE(Find(std::string(kLayer) + "/btnStartBattle")->activeInHierarchy());
    for (UIType other : {UIType::HeroUI, UIType::CityUI, UIType::KnapsackUI, UIType::FieldUI}) {
        ShowPage(UIType::LevelSelectUI);
        ShowPage(other);
        EXPECT_FALSE(layer->activeSelf()) << static_cast<int>(other);
    }
}

TEST_F(StagePageTest, IconsAndMarkersFollowTheCurrentStageAndComeFromThePoolOnEveryShowing) {
    PressStart();
    const struct {
        int stageId;
        int chapter;
        std::vector<std::string> icons; // in stage order; the marker follows the current icon
        const char* header;
        const char* progress;
        int walkedDots; // four dots a step on the road to the current stage
    } cases[] = {
        {1001,
         1,
         {"Icon_Stage_Nor", "Icon_CurLvMarker_Nor", "Icon_Stage_Nor_Unclear", "Icon_Stage_Nor_Unclear",
          "Icon_Stage_Nor_Unclear", "Icon_Stage_Nor_Unclear", "Icon_Stage_Nor_Unclear",
          "Icon_Stage_Nor_Unclear", "Icon_Stage_Nor_Unclear", "Icon_Stage_Nor_Unclear",
          "Icon_Stage_Boss_Unclear"},
         "Chapter 1 of 20",
         "Cleared 0/200",
         0},
        {1054,
         6,
         {"Icon_Stage_Nor_Clear", "Icon_Stage_Nor_Clear", "Icon_Stage_Nor_Clear", "Icon_Stage_Nor",
          "Icon_CurLvMarker_Nor", "Icon_Stage_Nor_Unclear", "Icon_Stage_Nor_Unclear",
          "Icon_Stage_Nor_Unclear", "Icon_Stage_Nor_Unclear", "Icon_Stage_Nor_Unclear",
          "Icon_Stage_Boss_Unclear"},
         "Chapter 6 of 20",
         "Cleared 53/200",
         12},
        {1200,
         20,
         {"Icon_Stage_Nor_Clear", "Icon_Stage_Nor_Clear", "Icon_Stage_Nor_Clear", "Icon_Stage_Nor_Clear",
          "Icon_Stage_Nor_Clear", "Icon_Stage_Nor_Clear", "Icon_Stage_Nor_Clear", "Icon_Stage_Nor_Clear",
          "Icon_Stage_Nor_Clear", "Icon_Stage_Boss", "Icon_CurLvMarker_Boss"},
         "Chapter 20 of 20",
         "Cleared 199/200",
         36},
    };
    Game().SetLanguage(Zarn::Data::LangType::English);
    auto& global = Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IGlobalCfg>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stageId);
        Stage().CurStageId().SetValue(c.stageId);
        // Twice: the second showing gives the first one's icons back before it draws.
        ShowPage(UIType::LevelSelectUI);
        ShowPage(UIType::HeroUI);
        ShowPage(UIType::LevelSelectUI);
        std::vector<std::string> names;
        for (const auto& ref : Page()->Icons()) {
            ASSERT_NE(ref.Get(), nullptr);
            std::string name = ref.Get()->name();
            names.push_back(name.substr(0, name.find("(Clone)")));
        }
        EXPECT_EQ(names, c.icons);
        EXPECT_EQ(ShownIcons().size(), 10u) << "ten icons stand on the map (the marker hangs under one)";
        int dots = 0;
        int walked = 0;
        for (Engine::Transform* t :
             Find(std::string(kPage) + "/scrollView/Content/bgImage")->transform().Children()) {
            if (t->gameObject()->activeSelf() && t->gameObject()->name() == "PathDot") {
                ++dots;
                walked += t->gameObject()->GetComponent<Engine::Image>()->color().a > 0.5f ? 1 : 0;
            }
        }
        EXPECT_EQ(dots, 36);
        EXPECT_EQ(walked, c.walkedDots);
        // Each icon at its stage's place, numbered chapter-stage.
        const auto& rows = Stages().GetCurStageLst();
        size_t icon = 0;
        for (const auto* row : rows) {
            Engine::GameObject* go = Page()->Icons()[icon].Get();
            const Engine::Vec2 at = Stages().GetStageUIPos(row->Id());
            EXPECT_FLOAT_EQ(go->transform().localPosition().x, at.x);
            EXPECT_FLOAT_EQ(go->transform().localPosition().y, at.y);
            EXPECT_EQ(go->transform().Find("txtNum")->gameObject()->GetComponent<Engine::Text>()->text(),
                      std::to_string(c.chapter) + "-" + std::to_string(row->Stage()));
            icon += row->Id() == c.stageId ? 2 : 1;
        }
        EXPECT_EQ(TextOf(std::string(kPage) + "/txtChapterNum"), c.header);
        EXPECT_EQ(TextOf(std::string(kPage) + "/txtChapterName"),
                  global.GetLangVal(Zarn::Data::NameKeys::Chapter(c.chapter)));
        EXPECT_EQ(TextOf(std::string(kPage) + "/txtProgress"), c.progress);
        // The current icon is inside the scroll view.
        Engine::Vec3 view[4];
        Find(std::string(kPage) + "/scrollView")->rectTransform()->GetWorldCorners(view);
        Engine::GameObject* current = nullptr;
        for (const auto& ref : Page()->Icons()) {
            if (ref.Get()->name().starts_with("Icon_CurLvMarker")) {
                current = ref.Get();
            }
        }
        ASSERT_NE(current, nullptr);
        const float y = current->transform().position().y;
        EXPECT_GT(y, view[0].y);
        EXPECT_LT(y, view[1].y);
    }
    EXPECT_EQ(global.GetLangVal(Zarn::Data::NameKeys::Chapter(20)), "Fairy-Tale Summit");
}

TEST_F(StagePageTest, TheLanguageButtonCyclesEnglishThaiChineseAndTheLabelsFollow) {
    PressStart();
    ShowPage(UIType::LevelSelectUI);
    const std::string button = std::string(kLayer) + "/btnLanguageLocal";
    const std::string start = std::string(kLayer) + "/btnStartBattle/Text";
    EXPECT_EQ(TextOf(button + "/Text"), "中文");
    const struct {
        const char* language;
        const char* startBattle;
        const char* chapterName;
    } cycle[] = {{"English", "Battle", "Misty Forest"},
                 {"ไทย", "เริ่มต่อสู้", "ป่าหมอก"},
                 {"中文", "开始战斗", "迷雾森林"},
                 {"English", "Battle", "Misty Forest"}};
    for (const auto& step : cycle) {
        ASSERT_TRUE(Find(button)->GetComponent<Engine::Button>()->Click());
        Steps(1);
        EXPECT_EQ(TextOf(button + "/Text"), step.language);
        EXPECT_EQ(TextOf(start), step.startBattle);
        EXPECT_EQ(TextOf(std::string(kPage) + "/txtChapterName"), step.chapterName);
    }
}

TEST_F(StagePageTest, StartBattleOpensTheFormationAndTheRewardButtonTheIdlePopup) {
    PressStart();
    ShowPage(UIType::LevelSelectUI);
    ASSERT_TRUE(Find(std::string(kLayer) + "/btnGetAward")->GetComponent<Engine::Button>()->Click());
    Steps(1);
    EXPECT_TRUE(Find("UIRoot/WorldCanvas/PopUI/PopupLayReward")->activeSelf());
    Zarn::UI::UIRoot::HidePanel(Zarn::Data::PanelEnum::PopupLayReward);
    ASSERT_TRUE(Find(std::string(kLayer) + "/btnStartBattle")->GetComponent<Engine::Button>()->Click());
    Steps(1);
    EXPECT_FALSE(Find(kLayer)->activeSelf());
    EXPECT_TRUE(Find("UIRoot/Canvas/Common/CombatReadinessPanel")->activeSelf());
    EXPECT_FALSE(Find("UIRoot/Canvas/Common/MainCityPanel")->activeSelf());
}

TEST_F(StagePageTest, TheRoadPictureRunsLeftWhenAnIdleWaveStartsAndComesBack) {
    PressStart();
    ShowPage(UIType::LevelSelectUI);
    Engine::GameObject* road = Find(std::string(kPage) + "/roadPicture");
    const Engine::Vec3 home = road->transform().position();
    Steps(10); // after the road's own first wave (0.1 s after it was made)
    Zarn::ZarnBase::Interface().SendEvent(Zarn::Event::StartLayBattleEvt{});
    Steps(60); // 1 s: on the eased-in run to -380
    const float x1 = road->transform().localPosition().x;
    EXPECT_LT(x1, 0.f);
    EXPECT_GT(x1, -380.f);
    Steps(66); // 2.1 s: past -380 on the run to -1080
    EXPECT_LT(road->transform().localPosition().x, -380.f);
    Steps(60); // 3.1 s: back home
    EXPECT_FLOAT_EQ(road->transform().position().x, home.x);
    EXPECT_FLOAT_EQ(road->transform().position().y, home.y);
}

TEST_F(StagePageTest, APlayerAtTheLastStageKeepsItsRoadAndIncomeWhenAWonBattleAsksForTheNextStage) {
    PressStart();
    Stage().CurStageId().SetValue(1199);
    const auto rates1199 = Stages().GetRewardsPerMinute();
    Stage().CurStageId().SetValue(1200);
    const auto rates = Stages().GetRewardsPerMinute();
    ASSERT_NE(rates, rates1199) << "the last stage pays its own idle income";
    const auto road = Stages().GetLayMonsterWave();
    // Leaving the win screen of the last stage.
    Stage().CurStageId().SetValue(Stage().CurStageId().Value() + 1);
    EXPECT_EQ(Stage().CurStageId().Value(), 1200);
    EXPECT_EQ(Stage().CurChapter(), 20);
    EXPECT_EQ(Stage().CurStageNum(), 10);
    EXPECT_EQ(Stages().GetRewardsPerMinute(), rates);
    const auto after = Stages().GetLayMonsterWave();
    ASSERT_EQ(after.size(), road.size());
    for (size_t i = 0; i < road.size(); ++i) {
        EXPECT_EQ(after[i] != nullptr, road[i] != nullptr);
        if (after[i] && road[i]) {
            EXPECT_EQ(after[i]->CardId, road[i]->CardId);
        }
    }
    ShowPage(UIType::LevelSelectUI);
    EXPECT_EQ(Page()->Icons().back().Get()->name(), "Icon_CurLvMarker_Boss(Clone)");
    // And after a restart on the same profile.
    Restart();
    EXPECT_EQ(Stage().CurStageId().Value(), 1200);
    EXPECT_EQ(Stages().GetRewardsPerMinute(), rates);
}

TEST_F(StagePageTest, ATowerFloorReadsItsNumberInTheCurrentLanguage) {
    PressStart();
    Zarn::UI::UIRoot::ShowPanel(Zarn::Data::PanelEnum::TowerSelectPanel);
    Steps(1);
    const std::string floor =
        "UIRoot/Canvas/Common/TowerSelectPanel/scrollView/Content/TowerStage_0/txtFloor";
    EXPECT_EQ(TextOf(floor), "第1层");
    Game().SetLanguage(Zarn::Data::LangType::English);
    EXPECT_EQ(TextOf(floor), "Floor 1");
    Game().SetLanguage(Zarn::Data::LangType::Thailand);
    EXPECT_EQ(TextOf(floor), "ชั้นที่ 1");
}

TEST(StageIconName, ByStageTypeAndByTheStageNumberAgainstTheCurrentOne) {
    using Zarn::UI::LevelSelectUI;
    const struct {
        int type, num, cur;
        std::string_view icon;
    } cases[] = {
        {1, 3, 4, "Icon_Stage_Nor_Clear"},   {1, 4, 4, "Icon_Stage_Nor"},
        {1, 5, 4, "Icon_Stage_Nor_Unclear"}, {2, 3, 4, "Icon_Stage_Boss_Clear"},
        {2, 4, 4, "Icon_Stage_Boss"},        {2, 5, 4, "Icon_Stage_Boss_Unclear"},
        {0, 4, 4, "Icon_Stage_Boss"},        {3, 1, 4, "Icon_Stage_Boss_Clear"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelSelectUI::IconName(c.type, c.num, c.cur), c.icon) << c.type << " " << c.num;
    }
}

TEST_F(StagePageTest, TheRoadsFightersGetBarsAndNumbersUnderTheLayerWhileItShows) {
    PressStart();
    ShowPage(UIType::LevelSelectUI);
    Steps(60 * 8); // the road is made and its first wave fights
    auto activeWith = [&](const char* parent, auto* component) {
        int n = 0;
        for (Engine::Transform* t : Find(std::string(kLayer) + "/" + parent)->transform().Children()) {
            using C = std::remove_pointer_t<decltype(component)>;
            if (t->gameObject()->activeSelf() && t->gameObject()->GetComponent<C>() != nullptr) {
                ++n;
            }
        }
        return n;
    };
    EXPECT_GT(activeWith("SliderParent", static_cast<Zarn::UI::StatusBar*>(nullptr)), 0)
        << "bars over the fighters";
    EXPECT_GT(activeWith("DmgTextParent", static_cast<Zarn::UI::ShowDamage*>(nullptr)) +
                  static_cast<int>(Find(std::string(kLayer) + "/DmgTextParent")->transform().childCount()),
              0)
        << "damage numbers were shown";
}

namespace {

// The corners of an element in world units: {x0, y0, x1, y1}.
std::array<float, 4> Corners(const Engine::GameObject& go) {
    Engine::Vec3 c[4];
    dynamic_cast<const Engine::RectTransform&>(go.transform()).GetWorldCorners(c);
    std::array<float, 4> b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b[0] = std::min(b[0], p.x), b[1] = std::min(b[1], p.y);
        b[2] = std::max(b[2], p.x), b[3] = std::max(b[3], p.y);
    }
    return b;
}

// The road's fighters walk and fight under the layer's buttons: their bars stay clear of them
// (sampled every half second through two waves).
TEST_F(StagePageTest, TheRoadsBarsStayClearOfTheLayersButtons) {
    PressStart();
    ShowPage(UIType::LevelSelectUI);
    int bars = 0;
    for (int half = 0; half < 24; ++half) {
        Steps(30);
        for (Engine::Transform* t : Find(std::string(kLayer) + "/SliderParent")->transform().Children()) {
            if (!t->gameObject()->activeInHierarchy()) {
                continue;
            }
            Engine::Transform* drawn = t->Find("Bars"); // the root stands at the fighter's feet
            ASSERT_NE(drawn, nullptr);
            ++bars;
            const auto bar = Corners(*drawn->gameObject());
            for (const char* name : {"btnGetAward", "btnStartBattle", "btnLanguageLocal"}) {
                const auto button = Corners(*Find(std::string(kLayer) + "/" + name));
                const bool apart =
                    bar[2] <= button[0] || button[2] <= bar[0] || bar[3] <= button[1] || button[3] <= bar[1];
                EXPECT_TRUE(apart) << t->gameObject()->name() << " over " << name << " at " << half * 0.5f
                                   << " s: bar y " << bar[1] << ".." << bar[3] << ", button y " << button[1]
                                   << ".." << button[3];
            }
        }
    }
    EXPECT_GT(bars, 0) << "the road's fighters showed bars";
}

} // namespace
