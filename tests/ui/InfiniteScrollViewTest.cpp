// The recycling list: fixedCount item objects stand for every entry while the content scrolls,
// each showing the right index in the right place; never an index past the entries.
#include "ui/InfiniteScrollView.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "util/ObjectPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

using Zarn::UI::InfiniteScrollView;
using Zarn::UI::ScrollType;

namespace {

// Cell plus spacing is the stride from one entry to the next: 100 + 20 = 120 down a vertical list,
// 200 + 10 = 210 along a horizontal one. The scroll distances and expected positions below are
// built from it.
constexpr Engine::Vec2 kCell{200.f, 100.f};
constexpr Engine::Vec2 kSpacing{10.f, 20.f};
constexpr int kTop = 15, kLeft = 12;

class InfiniteScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        // The pool is static, so the prefab is registered before Make, whose list asks for it by
        // the same name, and is dropped again in TearDown while the fixture's world is still
        // alive.
        ThirdPart::Utility::ObjectPool::AddPrefab(
            "ListItem",
            [](Engine::World& w, Engine::Transform* parent) { return w.CreateUIObject("ListItem", parent); });
    }
    void TearDown() override {
        ThirdPart::Utility::ObjectPool::ResetStatics();
        Engine::Log::SetQuiet(false);
    }

    // A 600 x 500 view with its content hanging from the upper left, 5 items.
    InfiniteScrollView* Make(ScrollType type, int total, int fixed = 5) {
        Engine::GameObject* view = world.CreateUIObject("List");
        view->rectTransform()->SetSizeDelta({600.f, 500.f});
        auto* scroll = view->AddComponent<Engine::ScrollRect>();
        scroll->SetMovementType(Engine::MovementType::Unrestricted);
        content = world.CreateUIObject("Content", &view->transform());
        // Both anchors lie on the view's top edge, so sizeDelta().y is the content's whole height,
        // and with the upper-left pivot the anchored y is the distance scrolled.
        content->rectTransform()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        content->rectTransform()->SetPivot({0.f, 1.f});
        auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
        grid->SetCellSize(kCell);
        grid->SetSpacing(kSpacing);
        grid->SetPadding({kLeft, 8, kTop, 9});
        scroll->SetContent(content);
        auto* list = view->AddComponent<InfiniteScrollView>();
        list->scrollType = type;
        list->fixedCount = fixed;
        list->itemPrefab = "ListItem";
        // The count has to be set before Init. The callback records the index last given to each
        // object, so a recycled item overwrites its old entry in shown.
        list->SetTotalCount(total);
        list->Init([this](Engine::GameObject* item, int index) { shown[item] = index; });
        return list;
    }
    void ScrollTo(InfiniteScrollView* list, float p, ScrollType type) {
        Engine::RectTransform* rt = content->rectTransform();
        // Scrolling forward moves the content up or to the left, hence +p for y and -p for x.
        // OnScroll is then called directly, so these checks do not depend on the scroll view's own
        // notification.
        rt->SetAnchoredPosition(type == ScrollType::Vertical ? Engine::Vec2{0.f, p} : Engine::Vec2{-p, 0.f});
        list->OnScroll();
    }
    // Every item stands for head + its place, is named and shown so, and sits where that entry goes.
    void ExpectConsistent(InfiniteScrollView* list, ScrollType type) {
        const auto& items = list->DataList();
        for (size_t k = 0; k < items.size(); ++k) {
            const int index = list->HeadIndex() + static_cast<int>(k);
            Engine::GameObject* item = items[k];
            // Holds for lists with at least fixedCount entries; with 3 entries and 5 items, k = 3
            // would fail here. A failed ASSERT leaves this helper, not the calling test.
            ASSERT_LT(index, list->TotalCount());
            EXPECT_EQ(item->name(), std::to_string(index));
            EXPECT_EQ(shown[item], index);
            const Engine::Vec2 pos = item->rectTransform()->anchoredPosition();
            // Offsets count from entry 0, not from the head: entry 3 belongs at -65 - 3 * 120 =
            // -425 in a vertical list and at 112 + 3 * 210 = 742 in a horizontal one.
            const Engine::Vec2 first = list->FirstItemAnchoredPos();
            if (type == ScrollType::Vertical) {
                EXPECT_FLOAT_EQ(pos.y, first.y - static_cast<float>(index) * (kCell.y + kSpacing.y));
            } else {
                EXPECT_FLOAT_EQ(pos.x, first.x + static_cast<float>(index) * (kCell.x + kSpacing.x));
            }
        }
        EXPECT_EQ(list->TailIndex(), list->HeadIndex() + static_cast<int>(items.size()) - 1);
    }

    Engine::World world;
    Engine::GameObject* content = nullptr;
    std::map<Engine::GameObject*, int> shown;
};

} // namespace

TEST_F(InfiniteScrollViewTest, ScrollingThreeAndAHalfRowsMovesTheFirstThreeItemsToTheEnd) {
    InfiniteScrollView* list = Make(ScrollType::Vertical, 100);
    ASSERT_EQ(list->DataList().size(), 5u);
    Engine::GameObject* first = list->DataList()[0];
    EXPECT_EQ(list->FirstItemAnchoredPos(), (Engine::Vec2{kCell.x * 0.5f + kLeft, -kTop - kCell.y * 0.5f}));
    EXPECT_FALSE(content->GetComponent<Engine::GridLayoutGroup>()->enabled()) << "the list places its items";
    // Content: 100 rows of cell plus spacing, the paddings, less one spacing.
    EXPECT_FLOAT_EQ(content->rectTransform()->sizeDelta().y,
                    100 * (kCell.y + kSpacing.y) + kTop + 9 - kSpacing.y);
    // 3.5 * 120 = 420 leaves rows 0 to 2 above the view and row 3 partly in it, so the head
    // becomes 3. The passed items go to the back in order, which puts the former first one at
    // place 2, after entries 3 and 4.
    ScrollTo(list, 3.5f * (kCell.y + kSpacing.y), ScrollType::Vertical);
    EXPECT_EQ(list->HeadIndex(), 3);
    EXPECT_EQ(list->TailIndex(), 7);
    EXPECT_EQ(list->DataList()[2], first) << "the first item went to the end";
    EXPECT_EQ(first->name(), "5");
    EXPECT_EQ(list->DataList()[3]->name(), "6");
    EXPECT_EQ(list->DataList()[4]->name(), "7");
    ExpectConsistent(list, ScrollType::Vertical);
}

TEST_F(InfiniteScrollViewTest, AThousandEntriesForwardAndBackKeepFiveItemsShowingTheRightIndexes) {
    for (ScrollType type : {ScrollType::Vertical, ScrollType::Horizontal}) {
        // The keys are objects of the previous direction's list, destroyed at the end of that
        // pass.
        shown.clear();
        InfiniteScrollView* list = Make(type, 1000);
        const float step = type == ScrollType::Vertical ? kCell.y + kSpacing.y : kCell.x + kSpacing.x;
        const float end = 1000.f * step;
        int maxHead = 0;
        // 37 is less than either stride, so one call crosses at most one entry boundary, and the
        // offsets fall at varying places within an entry.
        for (float p = 0.f; p <= end; p += 37.f) {
            ScrollTo(list, p, type);
            ASSERT_EQ(list->DataList().size(), 5u);
            ASSERT_EQ(content->transform().childCount(), 5) << "no item is made while scrolling";
            ExpectConsistent(list, type);
            maxHead = std::max(maxHead, list->HeadIndex());
        }
        EXPECT_EQ(list->TailIndex(), 999) << "the last entry is reached";
        // Near the end the distance alone would give head 999; it is held at 1000 - 5 = 995 so
        // that five items still have entries.
        EXPECT_EQ(maxHead, 995);
        for (float p = end; p >= 0.f; p -= 53.f) {
            ScrollTo(list, p, type);
            ExpectConsistent(list, type);
        }
        // Steps of 53 back from the end stop at 8 (vertical) or 14 (horizontal), so the exact
        // start needs its own call.
        ScrollTo(list, 0.f, type);
        EXPECT_EQ(list->HeadIndex(), 0);
        ExpectConsistent(list, type);
        list->DestroyAll();
        EXPECT_TRUE(list->DataList().empty());
        // The list lets go of its items at once, but the child count is checked after a step, when
        // destroyed objects have left the content.
        world.Step();
        EXPECT_EQ(content->transform().childCount(), 0);
        world.Destroy(list->gameObject());
        world.Step();
    }
}

TEST_F(InfiniteScrollViewTest, TheScrollViewsOwnMovesDriveTheList) {
    InfiniteScrollView* list = Make(ScrollType::Vertical, 100);
    auto* scroll = list->gameObject()->GetComponent<Engine::ScrollRect>();
    scroll->SetMovementType(Engine::MovementType::Clamped);
    // Nothing here calls OnScroll: the ScrollRect has to notify the list. The furthest offset is
    // 12004 - 500 = 11504, or 95 whole strides, which is also the last valid head, 100 - 5.
    scroll->SetVerticalNormalizedPosition(0.f); // the bottom
    EXPECT_EQ(list->TailIndex(), 99);
    ExpectConsistent(list, ScrollType::Vertical);
    scroll->SetVerticalNormalizedPosition(1.f);
    EXPECT_EQ(list->HeadIndex(), 0);
}

TEST_F(InfiniteScrollViewTest, FewerEntriesThanItemsShowOnlyTheEntries) {
    InfiniteScrollView* list = Make(ScrollType::Vertical, 3);
    ASSERT_EQ(list->DataList().size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(list->DataList()[k]->activeSelf(), k < 3) << k;
    }
    EXPECT_EQ(shown.size(), 3u);
    // 900 is seven and a half strides, well past three entries, yet the head may not move.
    ScrollTo(list, 900.f, ScrollType::Vertical);
    EXPECT_EQ(list->HeadIndex(), 0) << "nothing past the entries is shown";
}

TEST_F(InfiniteScrollViewTest, ScrollingAListWithoutEntriesOrInitWarnsAndDoesNothing) {
    Engine::LogCapture log;
    InfiniteScrollView* list = Make(ScrollType::Vertical, 0);
    ScrollTo(list, 500.f, ScrollType::Vertical);
    // This one has no scroll view, content or count, so OnScroll must return before it needs them.
    auto* bare = world.CreateUIObject("Bare")->AddComponent<InfiniteScrollView>();
    bare->OnScroll();
    EXPECT_EQ(
        log.Count(Engine::LogLevel::Warning, "先调用SetTotalCount方法设置数据总数量再调用Init方法进行初始化"),
        2);
    EXPECT_EQ(list->HeadIndex(), 0);
}
