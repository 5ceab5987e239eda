// The interface root's start: it finds its layers, switches the design container off, and on the
// start-game event registers the panels under `design` in child order and runs Init, then
// ClearWnd, of each in turn. A scene of probe panels made from a template.
#include "GameSceneFixture.h"

#include "api/Events.h"
#include "engine/ComponentRegistry.h"
#include "engine/Prefab.h"
#include "ui/UIComponents.h"

#include <string>
#include <vector>

using namespace UiTest;
using Zarn::UI::UIRoot;

namespace {

// Builds a small interface scene from JSON text, sends the start-game event and checks what the
// root does to its panels. Each lifecycle call on a probe panel appends "<object name> <method>"
// to one shared list, so the test can compare the exact order of calls across panels. The fixture
// installs the registries, instantiates the scene and runs one step, and only then can the root
// answer the event. The test empties the list between phases, so each comparison covers the calls
// of that phase alone.
std::vector<std::string> g_calls;

class ProbePanel final : public Zarn::UI::PanelBase {
public:
    void Init() override { g_calls.push_back(gameObject()->name() + " Init"); }
    void InitWnd() override { g_calls.push_back(gameObject()->name() + " InitWnd"); }
    // The base version runs first, so the entry is added only once the base clean-up has returned.
    void ClearWnd() override {
        PanelBase::ClearWnd();
        g_calls.push_back(gameObject()->name() + " ClearWnd");
    }
};

// "Second" stands before "First", so registration in child order gives a different result from
// sorting by name. "NotAPanel" has no panel component and must be passed over: three children, two
// registered panels.
constexpr const char* kScene = R"({"children": [{
  "name": "UIRoot", "components": [{"type": "UIRoot", "fields": {"design": "Canvas/design"}}],
  "children": [
    {"name": "UICamera", "components": [{"type": "Camera"}]},
    {"name": "Canvas", "rectTransform": {}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Bg", "rectTransform": {}}, {"name": "Common", "rectTransform": {}},
      {"name": "design", "rectTransform": {}, "children": [
        {"name": "Second", "rectTransform": {}, "components": [{"type": "ProbePanel"}]},
        {"name": "NotAPanel", "rectTransform": {}},
        {"name": "First", "rectTransform": {}, "components": [{"type": "ProbePanel"}]}]}]},
    {"name": "WorldCanvas", "rectTransform": {}, "components": [{"type": "Canvas", "fields": {"sortingOrder": 1}}],
     "children": [{"name": "PopUI", "rectTransform": {}}]}]}]})";

class UIRootStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        Zarn::SetSaveFile(temp.path() / "profile.sqlite");
        Zarn::InstallGameRegistry();
        Zarn::UI::RegisterUIComponents();
        Engine::ComponentRegistry::Register(Engine::ComponentTypeBuilder<ProbePanel>("ProbePanel").Build());
        g_calls.clear();
        std::string error;
        Engine::PrefabPtr scene = Engine::PrefabTemplate::ParseScene("Probe", kScene, &error);
        ASSERT_NE(scene, nullptr) << error;
        scene->InstantiateScene(world);
        world.Step(); // Start: the root registers for the start-game event
    }
    void TearDown() override {
        Zarn::ResetGameStatics();
        Engine::Log::SetQuiet(false);
    }
    TempDir temp;
    Engine::World world{std::make_unique<Engine::FixedStepClock>(1.f / 60.f)};
};

} // namespace

TEST_F(UIRootStartTest, RegistersThePanelsOfDesignInChildOrderWithInitThenClearWndEach) {
    EXPECT_FALSE(world.Find("UIRoot/Canvas/design")->activeSelf());
    EXPECT_TRUE(UIRoot::UIBases().empty()) << "nothing is registered before the game starts";
    Zarn::ZarnBase::Interface().SendEvent(Zarn::Event::StartGameEvt{});
    // Comparing the whole list also shows that InitWnd is not called at registration, and that one
    // panel finishes both calls before the next begins.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"Second Init", "Second ClearWnd", "First Init", "First ClearWnd"}));
    ASSERT_EQ(UIRoot::UIBases().size(), 2u);
    EXPECT_EQ(UIRoot::UIBases()[0]->gameObject()->name(), "Second");
    for (auto* p : UIRoot::UIBases()) {
        EXPECT_FALSE(p->GetWndState());
        EXPECT_EQ(ParentName(p->gameObject()), "design") << "panels stay under design until shown";
    }

    g_calls.clear();
    UIRoot::ShowPanel("First", Zarn::Data::PanelType::Bg);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"First InitWnd"}));
    EXPECT_EQ(ParentName(world.Find("UIRoot/Canvas/Bg/First")), "Bg");
    // The panel was shown on Bg but is hidden with PopUI, so the check below can tell a move from
    // staying put.
    UIRoot::HidePanel("First", Zarn::Data::PanelType::PopUI);
    EXPECT_EQ(g_calls.back(), "First ClearWnd");
    EXPECT_NE(world.Find("UIRoot/WorldCanvas/PopUI/First"), nullptr) << "hidden, it moves to the layer named";
    // A value that is no layer means Common.
    UIRoot::ShowPanel("Second", static_cast<Zarn::Data::PanelType>(7));
    EXPECT_NE(world.Find("UIRoot/Canvas/Common/Second"), nullptr);

    // The root's statics go with it.
    world.Destroy(world.Find("UIRoot"));
    world.Step();
    EXPECT_EQ(UIRoot::Ins(), nullptr);
    EXPECT_TRUE(UIRoot::UIBases().empty());
    UIRoot::ShowPanel("First"); // nothing to show: no crash
}
