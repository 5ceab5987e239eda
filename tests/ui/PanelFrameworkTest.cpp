// The interface root and the panel framework on the game's real scene: every panel registered
// under its name, showing and hiding on the three layers, the culling mask, and the beginner guide
// with its saved flag across a restart.
#include "GameSceneFixture.h"

#include "../support/StateTestSupport.h"

#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/IAccountData.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IStageData.h"
#include "api/IUIEventSystem.h"
#include "api/ItemData.h"
#include "core/AssetNames.h"
#include "core/Consts.h"
#include "engine/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/GuidanceForBeginners.h"
#include "ui/MainCityPanel.h"
#include "ui/UIBase.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace UiTest;
using Zarn::Data::PanelEnum;
using Zarn::Data::PanelType;
using Zarn::UI::UIRoot;

namespace {

// Reads the flag from storage, not from the live NeedGuide() property, so a test can tell a saved
// change from one made in memory. The result says whether the key exists; value is left untouched
// when it does not.
bool NeedGuideStored(bool& value) {
    auto stored = Zarn::ZarnBase::Interface().GetUtility<Zarn::Data::DataStorage>().Load<bool>(
        Zarn::Data::Consts::KNeedGuide);
    if (stored) {
        value = *stored;
    }
    return stored.has_value();
}

// The value of key in the file as another process reads it (nothing when missing or not a T).
template <class T> std::optional<T> InFile(const fs::path& file, std::string_view key) {
    auto stored = StateTest::RawDb(file, true).Get(std::string(key));
    T value{};
    std::string why;
    if (!stored || stored->first != Zarn::Data::SaveCodec<T>::kType ||
        !Zarn::Data::SaveCodec<T>::Read(stored->second, value, why)) {
        return std::nullopt;
    }
    return value;
}

int UnitsInFile(const fs::path& file, int itemId) {
    int units = 0;
    for (const auto& stack :
         InFile<Zarn::Data::ItemList>(file, Zarn::Data::Consts::KItem).value_or(Zarn::Data::ItemList{})) {
        units += stack->ItemId == itemId ? stack->Number : 0;
    }
    return units;
}

// A screen's component that hears an event of its own through OnEvent, in both forms.
struct PingEvt {
    int value = 0;
};
struct PingsHeard {
    std::vector<int> values; // by the handler that reads the event
    int bare = 0;            // by the one that does not
};
class PingListener final : public Zarn::UI::UIBase {
public:
    void Awake() override {
        OnEvent<PingEvt>(this, [](PingListener& l, const PingEvt& e) { l.heard->values.push_back(e.value); });
        OnEvent<PingEvt>(this, [](PingListener& l) { ++l.heard->bare; });
    }
    std::shared_ptr<PingsHeard> heard = std::make_shared<PingsHeard>();
};

} // namespace

TEST_F(GameSceneTest, AScreenHearsAnEventWhileItLivesAndItsHandlersGoWithItsObject) {
    auto& events = Zarn::ZarnBase::Interface().Events();
    const size_t before = events.HandlerCount<PingEvt>();
    Engine::GameObject* go = World().CreateUIObject("Listener");
    const std::shared_ptr<PingsHeard> heard = go->AddComponent<PingListener>()->heard;
    EXPECT_EQ(events.HandlerCount<PingEvt>(), before + 2);
    Zarn::ZarnBase::Interface().SendEvent(PingEvt{7});
    Zarn::ZarnBase::Interface().SendEvent(PingEvt{8});
    EXPECT_EQ(heard->values, (std::vector<int>{7, 8}));
    EXPECT_EQ(heard->bare, 2);
    World().Destroy(go);
    Steps(1); // destruction comes at the end of the frame
    EXPECT_EQ(events.HandlerCount<PingEvt>(), before);
    Zarn::ZarnBase::Interface().SendEvent(PingEvt{9});
    EXPECT_EQ(heard->values, (std::vector<int>{7, 8}));
    EXPECT_EQ(heard->bare, 2);
}

TEST_F(GameSceneTest, EveryPanelIsRegisteredOffUnderItsNameInEnumerationOrder) {
    const std::vector<Zarn::UI::PanelBase*> panels = UIRoot::UIBases();
    // The sizes must match before the loop uses one index for both lists; a missing panel would
    // otherwise shift the names or run past the end.
    ASSERT_EQ(panels.size(), Zarn::Data::PanelPathArr::PanelArr.size());
    for (size_t i = 0; i < panels.size(); ++i) {
        const std::string_view name = Zarn::Data::PanelPathArr::PanelArr[i];
        EXPECT_EQ(panels[i]->gameObject()->name(), name);
        EXPECT_FALSE(panels[i]->GetWndState()) << name << " is off until it is shown";
        EXPECT_EQ(ParentName(panels[i]->gameObject()), "design") << name;
        // An honest frame says what it is: a title on every panel but the tip layer, the main
        // city (its top bar), the growth popup (a title for each of its two steps) and the claw
        // machine's screen (the machine itself, over the battle).
        if (name != "PopupTip" && name != "MainCityPanel" && name != "PopupQualityGrowth" &&
            name != "DollMachinePanel") {
            // The title sits either directly under the panel or inside its Window child, so the
            // second path is tried when the first finds nothing.
            const Engine::Transform* title = panels[i]->transform().Find("Title");
            title = title != nullptr ? title : panels[i]->transform().Find("Window/Title");
            ASSERT_NE(title, nullptr) << name;
            EXPECT_NE(title->gameObject()->GetComponent<Engine::Text>(), nullptr) << name;
        }
    }
    EXPECT_FALSE(Find("UIRoot/Canvas/design")->activeSelf())
        << "nothing authored shows before it is asked for";
    EXPECT_NE(UIRoot::MainCanvas(), nullptr);
    EXPECT_EQ(UIRoot::CanvasScaler()->referenceResolution(), (Engine::Vec2{1080.f, 1920.f}));
    EXPECT_NE(UIRoot::UICamera(), nullptr);
    // Bg and Common hang under the main canvas, while PopUI has a canvas of its own; that is why
    // the pop-up layer needs a sorting order to end up in front.
    EXPECT_EQ(UIRoot::Layer(PanelType::Bg), Find("UIRoot/Canvas/Bg"));
    EXPECT_EQ(UIRoot::Layer(PanelType::Common), Find("UIRoot/Canvas/Common"));
    EXPECT_EQ(UIRoot::Layer(PanelType::PopUI), Find("UIRoot/WorldCanvas/PopUI"));
    // The pop-up layer's canvas draws after the main canvas.
    EXPECT_GT(Find("UIRoot/WorldCanvas")->GetComponent<Engine::Canvas>()->sortingOrder(),
              UIRoot::MainCanvas()->sortingOrder());
}

TEST_F(GameSceneTest, ShowingAShownPanelRefillsItAndBringsItToTheEndOfItsLayer) {
    // No layer is given, so the panel goes to the default one, Common, as the parent check below
    // shows.
    UIRoot::ShowPanel(PanelEnum::MainCityPanel);
    auto* city = Panel<Zarn::UI::MainCityPanel>("MainCityPanel");
    ASSERT_NE(city, nullptr);
    EXPECT_TRUE(city->GetWndState());
    EXPECT_EQ(ParentName(city->gameObject()), "Common");
    UIRoot::ShowPanel("SummonPanel", PanelType::Common);
    Engine::Transform& common = Find("UIRoot/Canvas/Common")->transform();
    // Later siblings draw over earlier ones, so the last child is the panel in front.
    EXPECT_EQ(common.GetChild(common.childCount() - 1)->gameObject()->name(), "SummonPanel");
    EXPECT_TRUE(city->GetWndState()) << "nothing is hidden by showing another panel";

    // InitWnd runs again: the top bar is written anew.
    city->txtLevel->SetText("changed");
    UIRoot::ShowPanel(PanelEnum::MainCityPanel);
    EXPECT_EQ(city->txtLevel->text(), "Lv.1");
    // The city was behind SummonPanel until this second call; showing it again moves the same
    // object forward and makes no copy.
    EXPECT_EQ(common.GetChild(common.childCount() - 1)->gameObject(), city->gameObject());

    // The same for a popup on the pop-up layer.
    UIRoot::ShowPanel(PanelEnum::PopupTip, PanelType::PopUI);
    UIRoot::ShowPanel(PanelEnum::PopupRune, PanelType::PopUI);
    UIRoot::ShowPanel(PanelEnum::PopupTip, PanelType::PopUI);
    Engine::Transform& pop = Find("UIRoot/WorldCanvas/PopUI")->transform();
    EXPECT_EQ(pop.GetChild(pop.childCount() - 1)->gameObject()->name(), "PopupTip");

    // A name no panel has: nothing happens.
    UIRoot::ShowPanel("NoSuchPanel");
    UIRoot::HidePanel("NoSuchPanel");
}

TEST_F(GameSceneTest, HidingWithTheDefaultTypeMovesThePanelToCommonAndRunsItsCleanUp) {
    UIRoot::ShowPanel(PanelEnum::PopupRewardInfo, PanelType::PopUI);
    // The pointer is kept because the path stops being valid once hiding moves the panel to
    // another layer.
    Engine::GameObject* popup = Find("UIRoot/WorldCanvas/PopUI/PopupRewardInfo");
    ASSERT_NE(popup, nullptr);
    // Gives the clean-up something to drop. The tip queue is static state of PopupTip, so hiding a
    // different panel, PopupRewardInfo, can empty it.
    Zarn::UI::PopupTip::ShowTip("waiting");
    UIRoot::HidePanel(PanelEnum::PopupRewardInfo);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(ParentName(popup), "Common");
    EXPECT_TRUE(Zarn::UI::PopupTip::TipStrQueue().empty()) << "the default clean-up drops the tips";
    EXPECT_EQ(Zarn::UI::PopupTip::Task(), 0);
}

TEST_F(GameSceneTest, MasksSetAndClearBitsOfTheInterfaceCamerasMask) {
    Engine::Camera* cam = UIRoot::UICamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->DrawsLayer(0)) << "layer 0 (the idle road) starts hidden";
    UIRoot::OpenMask(0);
    // Taken with layer 0 open, as the baseline: opening it again must leave the mask equal, and
    // closing another layer may differ from it by that layer's bit alone.
    const uint32_t open = cam->cullingMask();
    EXPECT_TRUE(cam->DrawsLayer(0));
    UIRoot::OpenMask(0);
    EXPECT_EQ(cam->cullingMask(), open) << "a set bit stays set";
    // Layer numbers wrap at 32: 33 % 32 = 1, so the bit cleared has the value 2. A plain shift of
    // a 32-bit value by 33 would be undefined, so the number has to be reduced first.
    UIRoot::CloseMask(33);
    EXPECT_EQ(cam->cullingMask(), open & ~2u) << "33 is bit 1";
    UIRoot::CloseMask(0);
    EXPECT_FALSE(cam->DrawsLayer(0));

    UIRoot::SetResolution(720, 1280, 1.f);
    EXPECT_EQ(UIRoot::CanvasScaler()->referenceResolution(), (Engine::Vec2{720.f, 1280.f}));
    EXPECT_FLOAT_EQ(UIRoot::CanvasScaler()->matchWidthOrHeight(), 1.f);
}

TEST_F(GameSceneTest, TheGuideRunsItsThreeStepsOnceAndItsFlagSurvivesARestart) {
    // Starts false so that the true expected below can have come from storage alone.
    bool stored = false;
    ASSERT_TRUE(NeedGuideStored(stored)) << "a first run saves the flag at once";
    EXPECT_TRUE(stored);
    // This reference and the panel pointers below belong to the current run. Restart() tears that
    // run down, so the checks after it look everything up again.
    auto& uiEvents = Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IUIEventSystem>();
    EXPECT_TRUE(uiEvents.NeedGuide().Value());

    PressStart();
    auto* guide = Panel<Zarn::UI::GuidanceForBeginners>("GuidanceForBeginners");
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->GetWndState()) << "the main city shows the guide";
    EXPECT_EQ(ParentName(guide->gameObject()), "PopUI");
    EXPECT_TRUE(guide->btnGuideSummon->gameObject()->activeSelf());
    EXPECT_FALSE(guide->btnGuideCard->gameObject()->activeSelf());

    // One click does four things: it opens the summon panel, hides the main city, hides the guide
    // and switches the guide to its card step, ready for the next time it is shown.
    ASSERT_TRUE(guide->btnGuideSummon->Click());
    EXPECT_TRUE(Panel<Zarn::UI::PanelBase>("SummonPanel")->GetWndState());
    EXPECT_FALSE(Panel<Zarn::UI::PanelBase>("MainCityPanel")->GetWndState());
    EXPECT_FALSE(guide->GetWndState());
    EXPECT_TRUE(guide->btnGuideCard->gameObject()->activeSelf());

    // Showing the main city brings the guide back because NeedGuide is still true; the step it
    // resumes at was chosen by the previous click.
    UIRoot::ShowPanel(PanelEnum::MainCityPanel); // as the summon screen's back button does
    ASSERT_TRUE(guide->GetWndState());
    ASSERT_TRUE(guide->btnGuideCard->Click());
    EXPECT_TRUE(Find("UIRoot/Canvas/Common/MainCityPanel/Center/HeroUI")->activeSelf());
    EXPECT_FALSE(guide->GetWndState());

    // The guide also returns on a page change inside the main city, without the panel being shown
    // again.
    Panel<Zarn::UI::MainCityPanel>("MainCityPanel")->SetPanelByUIType(Zarn::Data::UIType::CityUI);
    ASSERT_TRUE(guide->GetWndState()) << "leaving the hero page brings the guide back";
    EXPECT_TRUE(guide->btnGuideBattle->gameObject()->activeSelf());
    ASSERT_TRUE(guide->btnGuideBattle->Click());
    EXPECT_FALSE(guide->GetWndState());
    EXPECT_TRUE(Find("UIRoot/Canvas/Common/MainCityPanel/Center/LevelSelectUI")->activeSelf());
    // The live property and the stored value are checked separately: the first stops the guide in
    // this run, the second in later ones. The stored one is read before Restart(), so it does not
    // rely on the save made on quitting.
    EXPECT_FALSE(uiEvents.NeedGuide().Value());
    ASSERT_TRUE(NeedGuideStored(stored));
    EXPECT_FALSE(stored) << "the last step saves the flag";

    UIRoot::ShowPanel(PanelEnum::MainCityPanel);
    EXPECT_FALSE(guide->GetWndState()) << "the main city no longer shows the guide";

    // Same save file, but new world, registry and panels, so the false read next can have come
    // from the file alone.
    Restart();
    EXPECT_FALSE(Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().Value());
    PressStart();
    EXPECT_TRUE(Panel<Zarn::UI::PanelBase>("MainCityPanel")->GetWndState());
    EXPECT_FALSE(Panel<Zarn::UI::PanelBase>("GuidanceForBeginners")->GetWndState());
}

TEST_F(GameSceneTest, InterfacePositionsOverTheWorldAndSpritesByName) {
    auto* guide = Panel<Zarn::UI::GuidanceForBeginners>("GuidanceForBeginners");
    ASSERT_NE(guide, nullptr);
    Steps(1); // the canvas is placed for the screen
    const Engine::Vec3 cam = UIRoot::UICamera()->transform().position();
    // The point straight under the camera maps to the canvas's middle, which is the origin of the
    // result.
    const Engine::Vec3 middle = guide->SetUIPosWithWorld({cam.x, cam.y, 0.f});
    EXPECT_NEAR(middle.x, 0.f, 1e-3f);
    EXPECT_NEAR(middle.y, 0.f, 1e-3f);
    // A point 2 units right of and 1 below the camera's middle: the same offset in the canvas's
    // units times its scale, depth 0.
    const Engine::Vec3 p = guide->SetUIPosWithWorld({cam.x + 2.f, cam.y - 1.f, 5.f});
    EXPECT_NEAR(p.x, 2.f, 1e-3f);
    EXPECT_NEAR(p.y, -1.f, 1e-3f);
    // The input depth was 5; it must not carry over, and the comparison is exact because zero is
    // set, not computed with rounding.
    EXPECT_EQ(p.z, 0.f);
    EXPECT_EQ(guide->GetCanvasRectTrans(), UIRoot::MainCanvas()->gameObject()->rectTransform());

    // No panel has been shown in this test, so the guide still lies under the inactive design
    // node. The path lookup reaches inactive objects too.
    auto* image = Find("UIRoot/Canvas/design/GuidanceForBeginners/Mask")->GetComponent<Engine::Image>();
    guide->SetSprite(image, "public_item_bg_3");
    Steps(1); // loaded in the next pump
    EXPECT_EQ(image->sprite(), "public_item_bg_3");
}

// A package whose tables do not read: the scene still loads, and its start screen says why.
TEST(StartUpNoticeTest, TheStartScreenShowsWhyTheStartUpStopped) {
    // A plain TEST has no fixture, so the set-up and clean-up that GameSceneTest does are written
    // out here, around a package of its own.
    Engine::Log::SetQuiet(true);
    TempDir temp;
    const fs::path package = temp.path() / "package";
    // The damage is done to a copy, since the other tests read the shared asset folder.
    fs::copy(ZARN_ASSET_DIR, package, fs::copy_options::recursive);
    {
        // The inner block closes the stream, which flushes the table to disk before GameRun reads
        // it.
        std::ofstream broken(package / "AssetRaw/Configs/item_tbitem.json", std::ios::trunc);
        // This is well-formed JSON with a string where the id should be a number, so the start-up
        // has to stop on the field's type, not on the syntax.
        broken << "[{\"id\": \"not a number\"}]";
    }
    // Both calls come before GameRun, as in Start(): its constructor already asks the registry for
    // the game system.
    Zarn::SetSaveFile(temp.path() / "profile.sqlite");
    Zarn::InstallGameRegistry();
    {
        // The block ends the run before the statics are reset, and while the temporary folder
        // still exists.
        GameRun run(package);
        // A fixed 60 frames, one second of game time, because this start-up is not going to reach
        // the Started state that the fixture waits for.
        run.world.StepFrames(60);
        Engine::GameObject* status = run.world.Find("UIRoot/Canvas/Common/StartPanel/txtStatus");
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(status->activeInHierarchy());
        const std::string& text = status->GetComponent<Engine::Text>()->text();
        // rfind with position 0 can match at the very start only, so a result of 0 means the text
        // begins with this prefix.
        EXPECT_EQ(text.rfind("The start-up stopped: ", 0), 0u) << text;
        EXPECT_NE(text.find("item_tbitem"), std::string::npos) << text;
        EXPECT_FALSE(run.world.Find("UIRoot/Canvas/Common/StartPanel/btnStart")->activeSelf())
            << "there is no game to start";
    }
    Zarn::ResetGameStatics();
    Engine::Log::SetQuiet(false);
}

TEST_F(GameSceneTest, TheInterfaceEventSystemOpensPopupsBeforeItTellsThemAndSwitchesPages) {
    auto& reg = Zarn::ZarnBase::Interface();
    auto& uiEvents = reg.GetSystem<Zarn::Manager::IUIEventSystem>();
    // Starts false and is set inside the handler, so the test also fails if the event does not
    // arrive. The handler reads the panel's state at the moment of delivery, which is what proves
    // the order.
    bool openWhenTold = false;
    bool interactive = false;
    auto equip =
        reg.RegisterEvent<Zarn::Event::ShowEquipInfoEvt>([&](const Zarn::Event::ShowEquipInfoEvt& e) {
            openWhenTold = Panel<Zarn::UI::PanelBase>("PopupEquipInfo")->GetWndState();
            interactive = e.Interactive;
        });
    uiEvents.ShowEquipInfo(nullptr, true);
    EXPECT_TRUE(openWhenTold) << "the popup is open when its event arrives";
    EXPECT_TRUE(interactive);
    EXPECT_EQ(ParentName(Panel<Zarn::UI::PanelBase>("PopupEquipInfo")->gameObject()), "PopUI");
    // The handler captures locals by reference, so it is removed while they are still alive; the
    // registry outlives this function and is reset in TearDown. The same goes for show and hide
    // below.
    equip.UnRegister();

    int shown = 0, hidden = 0;
    auto show = reg.RegisterEvent<Zarn::Event::ShowLevelSelectEvt>([&](const auto&) { ++shown; });
    auto hide = reg.RegisterEvent<Zarn::Event::HideLevelSelectEvt>([&](const auto&) { ++hidden; });
    // With the flag down the main city does not put the guide on top, so the page switch is tested
    // by itself.
    uiEvents.NeedGuide().SetValue(false);
    PressStart(); // the city page: the stage layer hides
    EXPECT_EQ(hidden, 1);
    uiEvents.SetMainPanelByUIType(Zarn::Data::UIType::LevelSelectUI);
    // Exactly one event for one switch; a page that announced itself twice would give 2.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Find("UIRoot/Canvas/Common/MainCityPanel/Center/LevelSelectUI")->activeSelf());
    EXPECT_FALSE(Find("UIRoot/Canvas/Common/MainCityPanel/Center/CityUI")->activeSelf());
    EXPECT_FALSE(Find("UIRoot/Canvas/Common/MainCityPanel/buttonGroup1")->activeSelf());
    auto* bottom =
        Find("UIRoot/Canvas/Common/MainCityPanel/bottomObj/btnStage")->GetComponent<Engine::Button>();
    EXPECT_FALSE(bottom->interactable()) << "the page shown has its button pressed";
    EXPECT_TRUE(Find("UIRoot/Canvas/Common/MainCityPanel/bottomObj/btnStage/Selected")->activeSelf());
    // The page is also recorded in the model, where other code can read it without going through
    // the panel.
    EXPECT_EQ(reg.GetModel<Zarn::Data::IGlobalCfg>().CurUIType(), Zarn::Data::UIType::LevelSelectUI);
    show.UnRegister();
    hide.UnRegister();
}

// Everything the first run grants, in the order the bag keeps it: the cards, the item stacks (the
// ones put in as they are, then those merged by the stacking rules) and the pieces of equipment
// (two equal pieces in one stack). A row the grant could not find would leave a hole here.
TEST_F(GameSceneTest, TheFirstRunGrantsEveryCardItemAndPiece) {
    PressStart();
    auto& inventory = Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>();
    std::vector<std::pair<int, int>> cards;
    for (const auto& card : inventory.CardPackage()) {
        cards.emplace_back(card->CardId, card->Level);
    }
    EXPECT_EQ(cards,
              (std::vector<std::pair<int, int>>{{1001, 1}, {1002, 1}, {1005, 1}, {1006, 1}, {1008, 1}}));
    std::vector<std::pair<int, int>> items;
    for (const auto& stack : inventory.ItemInPkg()) {
        items.emplace_back(stack->ItemId, stack->Number);
    }
    const std::vector<std::pair<int, int>> expectedItems = {
        {1000003, 10001}, {1000005, 10001},  {2000003, 1},     {2000005, 1},       {3000003, 2},
        {3000005, 1},     {3000006, 1},      {4000003, 1},     {4000005, 1},       {5000003, 1},
        {5000005, 1},     {1000001, 100000}, {1000002, 10000}, {1000004, 8000000}, {2010001, 100},
        {2010002, 100},   {2010003, 10},     {2010004, 10},    {2010005, 10},      {2010006, 10},
        {2010007, 10},    {2010008, 10},     {2020001, 20},    {2020002, 20},      {2020003, 20}};
    EXPECT_EQ(items, expectedItems);
    for (const auto& stack : inventory.ItemInPkg()) {
        EXPECT_NE(stack->Item(), nullptr) << "item " << stack->ItemId << " has its row";
    }
    std::vector<std::pair<int, int>> pieces;
    for (const auto& piece : inventory.EquipInPkg()) {
        pieces.emplace_back(piece->EquipVal.EquipId, piece->Number);
        EXPECT_FALSE(piece->HasHolder());
    }
    EXPECT_EQ(pieces, (std::vector<std::pair<int, int>>{{101100, 2},
                                                        {102100, 1},
                                                        {103100, 1},
                                                        {202100, 1},
                                                        {304100, 1},
                                                        {311100, 1},
                                                        {401100, 1},
                                                        {532100, 1},
                                                        {603100, 1}}));
    EXPECT_TRUE(inventory.EquipHasHolder().empty());
}

TEST_F(GameSceneTest, TheMainCitysFirstRunGrantsOnceAcrossRestarts) {
    // The model is looked up on each call, here and in cards, because both are used again after
    // Restart(), when a reference kept from the first run would dangle.
    auto coins = [] {
        return Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>().GetCoinNum();
    };
    auto cards = [] {
        return Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>().CardPackage().size();
    };
    EXPECT_EQ(cards(), 0u) << "nothing is granted before the main city first runs";
    PressStart();
    EXPECT_EQ(cards(), 5u);
    EXPECT_EQ(coins(), 100000);
    // The key's presence is what is tested, not its value: it marks the grant as made for this
    // profile.
    EXPECT_TRUE(Zarn::ZarnBase::Interface().GetUtility<Zarn::Data::DataStorage>().HasKey(
        Zarn::Data::Consts::KFirstRun));

    // Shown again in this run, and on the next run of the profile: nothing more.
    UIRoot::ShowPanel(PanelEnum::MainCityPanel);
    // Gives a grant that came a frame or two late the chance to show up before the count is read.
    Steps(2);
    EXPECT_EQ(coins(), 100000);
    // After the restart the figures must come from the save file. A lost save that still kept the
    // marker would give 0 cards, and a second grant on top of the saved one 10 cards and 200000
    // coins.
    Restart();
    PressStart();
    EXPECT_EQ(cards(), 5u);
    EXPECT_EQ(coins(), 100000);
}

TEST_F(GameSceneTest, TheFirstRunGrantIsInTheFileWithItsMarkerBeforeAnyQuit) {
    PressStart();
    // Read as the next process would after a kill here: no quit has saved anything since.
    EXPECT_EQ(InFile<bool>(save, Zarn::Data::Consts::KFirstRun), true);
    const auto cards = InFile<Zarn::Data::CardList>(save, Zarn::Data::Consts::KCardPackage);
    ASSERT_TRUE(cards.has_value());
    EXPECT_EQ(cards->size(), 5u);
    EXPECT_EQ(UnitsInFile(save, Zarn::Data::Consts::ITEM_COIN_ID), 100000);
    EXPECT_EQ(UnitsInFile(save, 2020001), 20);
    const auto equipment = InFile<Zarn::Data::EquipList>(save, Zarn::Data::Consts::KEquip);
    ASSERT_TRUE(equipment.has_value());
    int pieces = 0;
    for (const auto& piece : *equipment) {
        pieces += piece->Number;
    }
    EXPECT_EQ(pieces, 10);
}

TEST_F(GameSceneTest, ShowingTheMainCitySavesInventoryAccountAndStageInOneTransaction) {
    PressStart();
    UIRoot::ShowPanel(PanelEnum::MainCityPanel); // the grant is in the file
    Steps(2);
    auto& reg = Zarn::ZarnBase::Interface();
    const int coinsBefore = UnitsInFile(save, Zarn::Data::Consts::ITEM_COIN_ID);
    const int expBefore = InFile<int>(save, Zarn::Data::Consts::KExp).value_or(-1);
    reg.GetModel<Zarn::Data::IInventoryData>().ItemInPkg().push_back(
        reg.GetModel<Zarn::Data::IInventoryData>().GetItemData(Zarn::Data::Consts::ITEM_COIN_ID, 777));
    reg.GetModel<Zarn::Data::IAccountData>().SetExp(expBefore + 12);
    reg.GetModel<Zarn::Data::IStageData>().CurStageId().SetValue(1002);

    // The stage's key is refused by the file: a save that stops there (as a kill would) keeps
    // nothing of the inventory and the account either.
    {
        StateTest::RawDb raw(save);
        raw.Exec("CREATE TRIGGER refuse_stage_insert BEFORE INSERT ON save_values WHEN NEW.key = 'StageId' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                 "CREATE TRIGGER refuse_stage_update BEFORE UPDATE ON save_values WHEN NEW.key = 'StageId' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    UIRoot::ShowPanel(PanelEnum::MainCityPanel);
    Steps(2);
    EXPECT_EQ(UnitsInFile(save, Zarn::Data::Consts::ITEM_COIN_ID), coinsBefore);
    EXPECT_EQ(InFile<int>(save, Zarn::Data::Consts::KExp), expBefore);
    EXPECT_NE(InFile<int>(save, Zarn::Data::Consts::KStageId), 1002);

    // Once the file takes it, the next show lands all three.
    StateTest::RawDb(save).Exec("DROP TRIGGER refuse_stage_insert; DROP TRIGGER refuse_stage_update;");
    UIRoot::ShowPanel(PanelEnum::MainCityPanel);
    Steps(2);
    EXPECT_EQ(UnitsInFile(save, Zarn::Data::Consts::ITEM_COIN_ID), coinsBefore + 777);
    EXPECT_EQ(InFile<int>(save, Zarn::Data::Consts::KExp), expBefore + 12);
    EXPECT_EQ(InFile<int>(save, Zarn::Data::Consts::KStageId), 1002);
}

TEST_F(GameSceneTest, AFirstRunGrantTheFileRefusesIsUndoneAndMadeOnceOnTheNextRun) {
    auto& reg = Zarn::ZarnBase::Interface();
    // The file refuses the mark, as a full disk would refuse the grant's transaction.
    StateTest::RawDb(save).Exec(
        "CREATE TRIGGER refuse_mark BEFORE INSERT ON save_values WHEN NEW.key = 'FirstRun' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    PressStart();
    auto& inventory = reg.GetModel<Zarn::Data::IInventoryData>();
    EXPECT_TRUE(inventory.CardPackage().empty()) << "nothing is granted that the file does not hold";
    EXPECT_EQ(inventory.GetCoinNum(), 0);
    EXPECT_TRUE(inventory.EquipInPkg().empty());
    EXPECT_FALSE(InFile<bool>(save, Zarn::Data::Consts::KFirstRun).has_value());

    // The quit saves what the player has; the next run grants once.
    StateTest::RawDb(save).Exec("DROP TRIGGER refuse_mark;");
    Restart();
    PressStart();
    auto& again = Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>();
    EXPECT_EQ(again.CardPackage().size(), 5u);
    EXPECT_EQ(again.GetCoinNum(), 100000);
    EXPECT_EQ(InFile<bool>(save, Zarn::Data::Consts::KFirstRun), true);
}
