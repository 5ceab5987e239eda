// Steady frames of the game's real scene allocate nothing: the main city open on its bag page,
// whose list is a recycling list of 1,000 entries scrolled up and down every frame (items moving
// to the other end and showing their new entry), drawn off-screen, the event system listening.
#include "tests/ui/GameSceneFixture.h"

#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IUIEventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/AllocationCounter.h"
#include "ui/InfiniteScrollView.h"
#include "ui/MainCityPanel.h"

#include <utility>

#include <array>
#include <charconv>
#include <cmath>

using namespace UiTest;

namespace {

// Scrolls the list through all of its entries and back, a little further each frame.
class Sweep final : public Engine::Component {
public:
    Engine::ScrollRect* scroll = nullptr;
    void Update() override {
        phase_ += 0.03f;
        scroll->SetVerticalNormalizedPosition(0.5f + 0.5f * std::sin(phase_));
    }

private:
    float phase_ = 0.f;
};

class PanelFrameAllocation : public GameSceneTest {};

} // namespace

TEST_F(PanelFrameAllocation, AnOpenPanelWithAScrolledRecyclingListAllocatesNothing) {
    ASSERT_TRUE(TestSupport::AllocationCountingWorks());
    Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().SetValue(false);
    PressStart();
    Panel<Zarn::UI::MainCityPanel>("MainCityPanel")->SetPanelByUIType(Zarn::Data::UIType::KnapsackUI);
    Engine::GameObject* view = Find("UIRoot/Canvas/Common/MainCityPanel/Center/KnapsackUI/Content");
    ASSERT_NE(view, nullptr);
    auto* list = view->AddComponent<Zarn::UI::InfiniteScrollView>();
    list->fixedCount = 10;
    list->itemPrefab = "Slot_Item";
    list->SetTotalCount(1000);
    int shown = 0;
    list->Init([&shown](Engine::GameObject* item, int index) {
        ++shown;
        // The slot's label shows its entry, as a bag's slot shows its stack.
        if (Engine::Transform* t = item->transform().Find("Text")) {
            std::array<char, 16> digits{};
            const auto r = std::to_chars(digits.data(), digits.data() + digits.size(), index);
            t->gameObject()->GetComponent<Engine::Text>()->SetText(std::string(digits.data(), r.ptr));
        }
    });
    auto* sweep = view->AddComponent<Sweep>();
    sweep->scroll = view->GetComponent<Engine::ScrollRect>();
    // Once through the whole list: every glyph and every text the list shows has been met.
    Steps(230);
    const int before = shown;

    TestSupport::AllocationScope scope;
    for (int i = 0; i < 300; ++i) {
        World().Step();
    }
    EXPECT_EQ(scope.Allocations(), 0);
    EXPECT_GT(shown - before, 1000) << "the list kept moving items";
    EXPECT_EQ(list->DataList().size(), 10u);
}

// The hero list and the bag as the player has them after the first run, their grids scrolled up
// and down every frame: once drawn, a frame allocates nothing.
TEST_F(PanelFrameAllocation, TheScrolledHeroListAndBagAllocateNothing) {
    ASSERT_TRUE(TestSupport::AllocationCountingWorks());
    Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().SetValue(false);
    PressStart();
    // Twenty heroes: the list is longer than its view.
    auto& reg = Zarn::ZarnBase::Interface();
    for (int id = 1003; id <= 1020; id += 1) {
        if (id != 1005 && id != 1006 && id != 1008) {
            reg.GetModel<Zarn::Data::IInventoryData>().CardPackage().push_back(
                reg.GetSystem<Zarn::Manager::IInventorySys>().GetCardDataById(id));
        }
    }
    const std::array<std::pair<Zarn::Data::UIType, const char*>, 2> pages = {{
        {Zarn::Data::UIType::HeroUI, "UIRoot/Canvas/Common/MainCityPanel/Center/HeroUI/grid"},
        {Zarn::Data::UIType::KnapsackUI, "UIRoot/Canvas/Common/MainCityPanel/Center/KnapsackUI/Content"},
    }};
    for (const auto& [type, path] : pages) {
        Panel<Zarn::UI::MainCityPanel>("MainCityPanel")->SetPanelByUIType(type);
        Engine::GameObject* view = Find(path);
        ASSERT_NE(view, nullptr) << path;
        const Engine::Transform* content = view->transform().Find("Content");
        ASSERT_NE(content, nullptr);
        EXPECT_GE(content->childCount(), 5) << path << " shows its slots";
        auto* sweep = view->AddComponent<Sweep>();
        sweep->scroll = view->GetComponent<Engine::ScrollRect>();
        Steps(150);

        TestSupport::AllocationScope scope;
        for (int i = 0; i < 200; ++i) {
            World().Step();
        }
        EXPECT_EQ(scope.Allocations(), 0) << path;
        const auto* rect = dynamic_cast<const Engine::RectTransform*>(content);
        const auto* viewRect = dynamic_cast<const Engine::RectTransform*>(&view->transform());
        ASSERT_TRUE(rect != nullptr && viewRect != nullptr);
        EXPECT_GT(rect->RectSize().y, viewRect->RectSize().y) << path << " is longer than its view";
        sweep->SetEnabled(false);
    }
}
