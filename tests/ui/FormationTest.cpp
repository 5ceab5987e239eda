// The formation screen on the real scene, driven by the real pointer: placing and taking out by
// tap, the race and career filters, dragging one doll onto another slot (the highlight and the
// preview of the swap, the swap on release, nothing without a target), the formation saved in
// slot order and shown so after a restart, the fight button, and the battle camera.
#include "GameSceneFixture.h"

#include "api/CardData.h"
#include "api/Events.h"
#include "api/IBattleSystem.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/ILaySystem.h"
#include "api/IStageSystem.h"
#include "api/IUIEventSystem.h"
#include "battle/CameraManager.h"
#include "config/Rows.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "ui/CombatReadinessPanel.h"
#include "ui/DraggableFormation.h"
#include "ui/ImageDrag.h"
#include "ui/Slots.h"
#include "util/CommonUti.h"

#include <string>
#include <vector>

using namespace UiTest;
using Zarn::Data::PanelEnum;
using Zarn::UI::CombatReadinessPanel;
using Zarn::UI::DraggableFormation;
using Zarn::UI::SlotCharacter;
using Zarn::UI::UIRoot;

namespace {

constexpr std::string_view kPanel = "UIRoot/Canvas/Common/CombatReadinessPanel";

class FormationTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        OpenCity();
    }
    void OpenCity() {
        Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().SetValue(false);
        PressStart();
    }
    Zarn::Data::IInventoryData& Inventory() {
        return Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>();
    }
    // Owns one more hero (a card of that id).
    void Own(int cardId) {
        auto card =
            Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IInventorySys>().GetCardDataById(cardId);
        ASSERT_TRUE(card) << cardId;
        Inventory().CardPackage().push_back(card);
    }
    CombatReadinessPanel* Open() {
        UIRoot::ShowPanel(PanelEnum::CombatReadinessPanel);
        Steps(2);
        return Panel<CombatReadinessPanel>("CombatReadinessPanel");
    }
    Engine::GameObject* At(std::string_view rel) {
        return Find(std::string(kPanel) + "/" + std::string(rel));
    }
    DraggableFormation* Slot(int i) {
        return At("Formations/Formation_" + std::to_string(i))->GetComponent<DraggableFormation>();
    }
    SlotCharacter* Entry(int i) {
        return At("heroContent/Content/" + std::to_string(i))->GetComponent<SlotCharacter>();
    }
    // The screen point of an element's middle, as the script runner finds it.
    Engine::Vec2 ScreenOf(Engine::GameObject* go) {
        run->renderer->Prepare();
        const Engine::RectTransform* rt = go->rectTransform();
        const Engine::RectF r = rt->rect();
        const Engine::Vec3 world = rt->TransformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0.f});
        const Engine::Canvas* root = Engine::CanvasLayout::RootCanvasOf(*go);
        return Engine::RectTransformUtility::WorldToScreenPoint(Engine::CanvasLayout::EventCamera(*root),
                                                                world);
    }
    // Canvas units to screen pixels on the 540 x 960 output.
    static Engine::Vec2 Px(Engine::Vec2 canvas) { return canvas * 0.5f; }
    void Tap(Engine::GameObject* go) {
        const Engine::Vec2 p = ScreenOf(go);
        Engine::Input::PointerMove(p);
        Engine::Input::PointerDown(p);
        Steps(1);
        Engine::Input::PointerUp(p);
        Steps(1);
    }
    // Presses on the element and moves the pointer by `by` canvas units in ten steps, keeping it
    // down; Release() lets go.
    void Press(Engine::GameObject* go) {
        at_ = ScreenOf(go);
        Engine::Input::PointerMove(at_);
        Engine::Input::PointerDown(at_);
        Steps(1);
    }
    void MoveBy(Engine::Vec2 by) {
        const Engine::Vec2 step = Px(by) * 0.1f;
        for (int i = 0; i < 10; ++i) {
            at_ += step;
            Engine::Input::PointerMove(at_);
            Steps(1);
        }
    }
    void Release() {
        Engine::Input::PointerUp(at_);
        Steps(1);
    }
    // The hero name of each slot, in order ("" for an empty one).
    std::vector<std::string> Slots() {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i) {
            out.push_back(Slot(i)->GetCharaName());
        }
        return out;
    }
    std::vector<std::string> Group() {
        std::vector<std::string> out;
        for (const auto& card : Inventory().CardGroup()) {
            out.push_back(card ? card->GetCharName() : "");
        }
        return out;
    }
    bool FightOn() { return At("btnFight")->GetComponent<Engine::Button>()->IsInteractable(); }
    bool Checked(int entry) {
        return Entry(entry)->check->gameObject()->activeSelf() && Entry(entry)->GetCardData()->IsOn &&
               !Entry(entry)->button->gameObject()->activeSelf();
    }
    std::string Hero(int entry) { return Entry(entry)->GetCardData()->GetCharName(); }
    Engine::Vec2 at_;
};

float Dist(Engine::Vec3 a, Engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

TEST_F(FormationTest, ATapPlacesAHeroInTheFirstFreeSlotAndADollOrCheckMarkTakesItOut) {
    CombatReadinessPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->CharSlots().size(), 5u) << "one entry per owned hero of the first-run grant";
    EXPECT_EQ(Slots(), std::vector<std::string>(5, ""));
    EXPECT_FALSE(FightOn()) << "no hero placed";
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(At("Formations/Formation_" + std::to_string(i) + "/IndexText")->activeSelf());
    }

    Tap(Entry(0)->gameObject());
    Tap(Entry(1)->gameObject());
    Tap(Entry(2)->gameObject());
    EXPECT_EQ(Slots(), (std::vector<std::string>{Hero(0), Hero(1), Hero(2), "", ""}));
    EXPECT_TRUE(Checked(0) && Checked(1) && Checked(2));
    EXPECT_FALSE(Checked(3));
    EXPECT_FALSE(At("Formations/Formation_0/IndexText")->activeSelf())
        << "a slot with a hero hides its number";
    EXPECT_TRUE(FightOn());

    // A tap on the doll of slot 0 takes it out and unticks its entry; the next hero goes there.
    Tap(At("Formations/Formation_0/DragItem"));
    EXPECT_EQ(Slots(), (std::vector<std::string>{"", Hero(1), Hero(2), "", ""}));
    EXPECT_FALSE(Checked(0));
    EXPECT_TRUE(At("Formations/Formation_0/IndexText")->activeSelf());
    Tap(Entry(3)->gameObject());
    EXPECT_EQ(Slots(), (std::vector<std::string>{Hero(3), Hero(1), Hero(2), "", ""}));

    // The check mark of a ticked entry takes its hero out too; a ticked entry takes no tap.
    Tap(Entry(1)->check->gameObject());
    EXPECT_EQ(Slots(), (std::vector<std::string>{Hero(3), "", Hero(2), "", ""}));
    EXPECT_FALSE(Checked(1));
    Tap(Entry(2)->gameObject());
    EXPECT_EQ(Slots(), (std::vector<std::string>{Hero(3), "", Hero(2), "", ""}))
        << "a ticked entry is not placed twice";

    // A tap on an empty slot does nothing.
    Tap(At("Formations/Formation_4/DragItem"));
    EXPECT_EQ(Slots(), (std::vector<std::string>{Hero(3), "", Hero(2), "", ""}));
}

TEST_F(FormationTest, TheFightButtonTakesTapsOnlyWhileAHeroStandsInASlot) {
    Open();
    EXPECT_FALSE(FightOn());
    Tap(At("btnFight"));
    EXPECT_FALSE(Panel<Zarn::UI::PanelBase>("BattlePanel")->GetWndState()) << "no battle without a hero";
    Panel<CombatReadinessPanel>("CombatReadinessPanel")->OnClickStartBattle();
    EXPECT_TRUE(At("btnFight")->activeInHierarchy()) << "nor when the fight is asked for by code";
    Tap(Entry(0)->gameObject());
    EXPECT_TRUE(FightOn());
    Tap(At("Formations/Formation_0/DragItem"));
    EXPECT_FALSE(FightOn()) << "the last hero taken out";
}

TEST_F(FormationTest, WithEveryPlaceTakenASixthHeroIsNotPlacedNorTicked) {
    Own(1003);
    CombatReadinessPanel* panel = Open();
    ASSERT_EQ(panel->CharSlots().size(), 6u);
    for (int i = 0; i < 5; ++i) {
        Tap(Entry(i)->gameObject());
    }
    const std::vector<std::string> full = Slots();
    Tap(Entry(5)->gameObject());
    EXPECT_EQ(Slots(), full);
    EXPECT_FALSE(Checked(5)) << "a hero not placed must not count as in the formation";
    EXPECT_FALSE(Entry(5)->GetCardData()->IsOn);
    EXPECT_TRUE(FightOn());
    // Once a place is free the same entry places its hero.
    Tap(At("Formations/Formation_2/DragItem"));
    Tap(Entry(5)->gameObject());
    EXPECT_EQ(Slot(2)->GetCharaName(), Hero(5));
    EXPECT_TRUE(Checked(5));
}

TEST_F(FormationTest, TheRaceAndCareerFiltersShowExactlyTheirHeroes) {
    for (int id : {1003, 1004, 1007, 1009, 1010}) {
        Own(id);
    }
    CombatReadinessPanel* panel = Open();
    ASSERT_EQ(panel->CharSlots().size(), 10u);
    struct Case {
        std::string button;
        int race;   // 0: any
        int career; // 0: any
    };
    std::vector<Case> cases;
    for (int r = 1; r <= 6; ++r) {
        cases.push_back({"Races/btnType_" + std::to_string(r - 1), r, 0});
    }
    for (int c = 1; c <= 5; ++c) {
        cases.push_back({"Careers/btnCareer_" + std::to_string(c - 1), 0, c});
    }
    cases.push_back({"btnAll", 0, 0});
    cases.push_back({"btnAll2", 0, 0});
    int racesSeen = 0;
    for (const Case& c : cases) {
        Tap(At(c.button));
        int shown = 0;
        for (const auto& ref : panel->CharSlots()) {
            const auto* row = ref->GetCardData()->GetCard();
            const bool want =
                (c.race == 0 || row->Factions() == c.race) && (c.career == 0 || row->Occup() == c.career);
            EXPECT_EQ(ref->gameObject()->activeSelf(), want)
                << c.button << ": " << ref->GetCardData()->GetCharName();
            shown += want ? 1 : 0;
        }
        racesSeen += c.race != 0 && shown > 0 ? 1 : 0;
        if (c.race == 0 && c.career == 0) {
            EXPECT_EQ(shown, 10) << c.button;
        }
    }
    EXPECT_GE(racesSeen, 3) << "the owned heroes cover several races, so the filters are tried";
}

TEST_F(FormationTest, DraggingADollOntoAnotherSlotPreviewsAndSwapsAndTheFormationIsSavedInSlotOrder) {
    Open();
    for (int i = 0; i < 3; ++i) {
        Tap(Entry(i)->gameObject());
    }
    const std::string a = Hero(0), b = Hero(1), c = Hero(2);
    ASSERT_EQ(Slots(), (std::vector<std::string>{a, b, c, "", ""}));
    const Engine::Vec3 home0 = Slot(0)->GetImgWordPos();
    const Engine::Vec3 home2 = Slot(2)->GetImgWordPos();
    Zarn::UI::ImageDrag* dragged = Slot(0)->imgDrag.Get();
    Zarn::UI::ImageDrag* target = Slot(2)->imgDrag.Get();

    // Slots are 200 units apart: slot 0's doll over slot 2.
    Press(At("Formations/Formation_0/DragItem"));
    MoveBy({400.f, 0.f});
    EXPECT_TRUE(dragged->IsDragging());
    EXPECT_EQ(Slot(0)->transform().GetSiblingIndex(), Slot(0)->transform().parent()->childCount() - 1)
        << "the dragged doll's slot draws over the others";
    EXPECT_TRUE(Slot(2)->SpotLightOn());
    EXPECT_FALSE(Slot(1)->SpotLightOn());
    EXPECT_LT(Dist(target->transform().position(), home0), 1e-3f) << "slot 2's doll previews the swap";
    // Far from every slot: no highlight, slot 2's doll back home.
    MoveBy({0.f, 500.f});
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Slot(i)->SpotLightOn()) << i;
    }
    EXPECT_LT(Dist(target->transform().position(), home2), 1e-3f);
    // Back over slot 2, a little off its middle, and released: the two swap.
    MoveBy({30.f, -480.f});
    EXPECT_TRUE(Slot(2)->SpotLightOn());
    Release();
    EXPECT_EQ(Slots(), (std::vector<std::string>{c, b, a, "", ""}));
    EXPECT_EQ(Slot(0)->imgDrag.Get(), target);
    EXPECT_EQ(Slot(2)->imgDrag.Get(), dragged);
    EXPECT_EQ(dragged->curParent.Get(), Slot(2));
    EXPECT_LT(Dist(dragged->transform().position(), home2), 1e-3f);
    EXPECT_FALSE(Slot(2)->SpotLightOn());

    // Released away from every slot: the doll goes back to its own.
    Press(At("Formations/Formation_1/DragItem"));
    MoveBy({100.f, 600.f});
    Release();
    EXPECT_EQ(Slots(), (std::vector<std::string>{c, b, a, "", ""}));
    // Onto an empty slot: the doll moves there, the empty image takes its place.
    Press(At("Formations/Formation_1/DragItem"));
    MoveBy({400.f, 0.f});
    Release();
    EXPECT_EQ(Slots(), (std::vector<std::string>{c, "", a, b, ""}));
    EXPECT_TRUE(At("Formations/Formation_1/IndexText")->activeSelf());
    // An empty image dragged changes nothing.
    Press(At("Formations/Formation_4/DragItem"));
    MoveBy({-400.f, 0.f});
    Release();
    EXPECT_EQ(Slots(), (std::vector<std::string>{c, "", a, b, ""}));
    // A tap on a swapped doll takes the right hero out.
    Tap(At("Formations/Formation_0/DragItem"));
    EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", a, b, ""}));
    Tap(Entry(2)->gameObject());
    EXPECT_EQ(Slots(), (std::vector<std::string>{c, "", a, b, ""}));

    // Back saves the group slot by slot, and a new run shows it in that order (a saved group
    // keeps no empty places: they close up as it loads).
    Tap(At("btnBack"));
    EXPECT_FALSE(Find(kPanel)->activeSelf());
    EXPECT_TRUE(Find("UIRoot/Canvas/Common/MainCityPanel")->activeSelf());
    EXPECT_EQ(Group(), (std::vector<std::string>{c, "", a, b, ""}));
    Restart();
    OpenCity();
    EXPECT_EQ(Group(), (std::vector<std::string>{c, a, b}));
    Open();
    EXPECT_EQ(Slots(), (std::vector<std::string>{c, a, b, "", ""}));
    int ticked = 0;
    for (const auto& ref : Panel<CombatReadinessPanel>("CombatReadinessPanel")->CharSlots()) {
        const std::string hero = ref->GetCardData()->GetCharName();
        const bool inGroup = hero == a || hero == b || hero == c;
        EXPECT_EQ(ref->check->gameObject()->activeSelf(), inGroup) << hero;
        ticked += inGroup ? 1 : 0;
    }
    EXPECT_EQ(ticked, 3);
}

TEST_F(FormationTest, FightSavesTheGroupStartsTheBattleWithTheSceneCameraAndTheCityTurnsItOff) {
    Open();
    Tap(Entry(1)->gameObject());
    Tap(Entry(0)->gameObject());
    Engine::GameObject* camera = Find("BattleCamera/SceneCamera");
    EXPECT_FALSE(camera->activeSelf());
    Tap(At("btnFight"));
    EXPECT_TRUE(Find("UIRoot/Canvas/Common/BattlePanel")->activeSelf());
    EXPECT_FALSE(Find(kPanel)->activeSelf());
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(Group(), (std::vector<std::string>{Hero(1), Hero(0), "", "", ""}));
    auto& battle = Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IBattleSystem>();
    Steps(5);
    battle.QuitBattle();
    UIRoot::HidePanel(PanelEnum::BattlePanel);
    UIRoot::ShowPanel(PanelEnum::MainCityPanel);
    Steps(1);
    EXPECT_FALSE(camera->activeSelf()) << "the main city switches the battle camera off";
}

TEST_F(FormationTest, TheCameraCloseUpMovesHalfwayZoomsInAndComesBackOnRealTime) {
    auto* manager = Find("BattleCamera")->GetComponent<Zarn::Game::CameraManager>();
    ASSERT_NE(manager, nullptr);
    Engine::Camera* cam = manager->sceneCamera.Get();
    ASSERT_NE(cam, nullptr);
    // The 540 x 960 screen has the reference shape: the adaptive rate is 1.
    EXPECT_FLOAT_EQ(manager->InitSize(), 9.6f);
    std::vector<bool> hides;
    auto handle = Zarn::ZarnBase::Interface().RegisterEvent<Zarn::Event::HideSliderEvt>(
        [&](const Zarn::Event::HideSliderEvt& e) { hides.push_back(e.Hide); });
    manager->SetCamera(true);
    const Engine::Vec3 start = cam->transform().position();
    manager->ShowEnemy({2.f, 1.f, 5.f});
    EXPECT_EQ(World().timeScale(), 0.f) << "the game pauses";
    Steps(15); // 0.25 s
    EXPECT_NEAR(cam->transform().position().x, (start.x + 2.f) / 2, 1e-4f);
    EXPECT_NEAR(cam->transform().position().y, (start.y + 1.f) / 2, 1e-4f);
    EXPECT_FLOAT_EQ(cam->transform().position().z, start.z);
    EXPECT_NEAR(cam->orthographicSize(), 4.8f, 1e-4f);
    EXPECT_EQ(hides, std::vector<bool>{true});
    Steps(45); // 1 s in all
    EXPECT_NEAR(Dist(cam->transform().position(), start), 0.f, 1e-4f);
    EXPECT_NEAR(cam->orthographicSize(), 9.6f, 1e-4f);
    EXPECT_EQ(hides, (std::vector<bool>{true, false}));
    EXPECT_FALSE(manager->CloseUpRunning());
    EXPECT_EQ(World().timeScale(), 1.f) << "the game goes on";
    handle.UnRegister();
}

TEST_F(FormationTest, BackRebuildsTheIdleRoadWithTheNewHeroesOnlyWhenTheFormationChanged) {
    auto& lay = Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::ILaySystem>();
    Tap(Find("UIRoot/Canvas/Common/MainCityPanel/bottomObj/btnStage"));
    Steps(12); // the road's heroes come 0.1 s after it is made
    auto heroesOnRoad = [&] {
        std::vector<std::string> out;
        for (Engine::Transform* t : lay.CompanionTrans()) {
            out.push_back(Zarn::Uti::CommonUti::RemoveCloneSuffix(t->gameObject()->name()));
        }
        return out;
    };

    Open();
    Tap(Entry(0)->gameObject());
    Tap(Entry(1)->gameObject());
    const std::string a = Hero(0), b = Hero(1);
    Tap(At("btnBack"));
    Steps(12);
    EXPECT_EQ(heroesOnRoad(), (std::vector<std::string>{a, b}));
    const std::vector<Engine::Transform*> fighters = lay.CompanionTrans();

    // Unchanged: the same fighters go on (a new road would start its fight again).
    int starts = 0;
    auto counter = Zarn::ZarnBase::Interface().RegisterEvent<Zarn::Event::StartLayBattleEvt>(
        [&](const Zarn::Event::StartLayBattleEvt&) { ++starts; });
    Open();
    Tap(At("btnBack"));
    Steps(12);
    EXPECT_EQ(lay.CompanionTrans(), fighters);
    EXPECT_EQ(starts, 0);

    // Swapped: the road is made again in the new order.
    Open();
    Press(At("Formations/Formation_0/DragItem"));
    MoveBy({200.f, 0.f});
    Release();
    Tap(At("btnBack"));
    Steps(12);
    EXPECT_EQ(heroesOnRoad(), (std::vector<std::string>{b, a}));
    EXPECT_EQ(starts, 1);
    counter.UnRegister();
}

TEST_F(FormationTest, ThePreviewShowsTheMonstersOfTheComingWaveOnTheirPlacesFacingTheHeroes) {
    const Zarn::Data::CardList wave =
        Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IStageSystem>().GetCurMonsterWave();
    for (int round = 0; round < 2; ++round) { // opened twice: the first preview goes back to the pool
        Open();
        int monsters = 0;
        for (int i = 0; i < 5; ++i) {
            Engine::Transform& place = At("Enemies/EnemyPos_" + std::to_string(i))->transform();
            std::vector<std::string> shown;
            for (Engine::Transform* child : place.Children()) {
                if (child->gameObject()->activeSelf()) {
                    shown.push_back(Zarn::Uti::CommonUti::RemoveCloneSuffix(child->gameObject()->name()));
                    EXPECT_FLOAT_EQ(child->localEulerAngles().y, 180.f) << "a monster faces the heroes";
                }
            }
            const bool has = static_cast<size_t>(i) < wave.size() && wave[static_cast<size_t>(i)];
            EXPECT_EQ(shown, has ? std::vector<std::string>{wave[static_cast<size_t>(i)]->GetCharUiName()}
                                 : std::vector<std::string>{})
                << "place " << i;
            monsters += has ? 1 : 0;
        }
        EXPECT_GT(monsters, 0) << "the first stage has monsters";
        Tap(At("btnBack"));
    }
}
