/*
 * Shows a long list with a few item objects by moving them instead of making one per entry. Init
 * sizes the content for all entries, creates the items and listens to the scroll view; OnScroll
 * then compares the content's position with the row or column at headIndex and carries items from
 * one end to the other. dataList stays in display order, with its front at headIndex and its back
 * at tailIndex, and the two indices move together.
 */
#include "ui/InfiniteScrollView.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "util/ObjectPool.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Zarn::UI {

// SetTotalCount has to come first: the content size and the choice of which items are switched on
// are both worked out here from totalCount. If the scroll view, content or grid is missing, it
// warns and returns before any item is made.
void InfiniteScrollView::Init(OnShow onShowPart) {
    if (!scrollRect) {
        scrollRect = gameObject()->GetComponent<Engine::ScrollRect>();
    }
    Engine::ScrollRect* scroll = scrollRect.Get();
    content = scroll != nullptr ? scroll->contentRect() : nullptr;
    layout = content != nullptr ? content->gameObject()->GetComponent<Engine::GridLayoutGroup>() : nullptr;
    if (scroll == nullptr || content == nullptr || layout == nullptr) {
        Engine::Log::Warning("InfiniteScrollView " + gameObject()->name() +
                             ": needs a scroll view whose content has a grid layout");
        return;
    }
    // Without this a second Init would leave two listeners, and each scroll change would run
    // OnScroll twice. An id of 0 means none is connected yet.
    if (listenerId_ != 0) {
        scroll->onValueChanged().RemoveListener(listenerId_);
    }
    const Engine::ObjectRef<InfiniteScrollView> self(this);
    listenerId_ = scroll->onValueChanged().AddListener([self](Engine::Vec2) {
        if (InfiniteScrollView* list = self.Get()) {
            list->OnScroll();
        }
    });
    _onShow = std::move(onShowPart);
    DestroyAll(); // a second Init starts the list afresh
    layout->SetEnabled(true);
    SetLayout();
    headIndex = 0;
    tailIndex = fixedCount - 1;
    SetContentSize();
    const ThirdPart::Utility::PoolPrefab* prefab = ThirdPart::Utility::ObjectPool::GetPrefab(itemPrefab);
    const Engine::Vec2 cell = layout->cellSize();
    const Engine::RectOffset pad = layout->padding();
    // Centre of entry 0, measured from the content's upper left corner with y pointing up. With a
    // 100 x 80 cell, left padding 10 and top padding 20 it is (60, -60).
    firstItemAnchoredPos = {cell.x * 0.5f + static_cast<float>(pad.left),
                            -static_cast<float>(pad.top) - cell.y * 0.5f};
    for (int i = 0; prefab != nullptr && i < fixedCount; ++i) {
        Engine::GameObject* item = prefab->factory(world(), content);
        if (item == nullptr) {
            break;
        }
        if (Engine::RectTransform* rt = item->rectTransform()) {
            // Anchored to the upper left with a centred pivot, so that anchoredPosition means the
            // distance from that corner to the item's centre, as firstItemAnchoredPos and
            // PlaceItem assume.
            rt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
            rt->SetPivot({0.5f, 0.5f});
            rt->SetSizeDelta(cell);
        }
        dataList.push_back(item);
        PlaceItem(item, i);
        ShowItem(item, i);
    }
    // The list places its items from now on; the grid would put them back every frame.
    layout->SetEnabled(false);
    initialised_ = true;
}

void InfiniteScrollView::SetLayout() {
    layout->SetStartCorner(Engine::GridCorner::UpperLeft);
    layout->SetStartAxis(Engine::GridAxis::Horizontal);
    layout->SetChildAlignment(0);
    layout->SetConstraintCount(1);
    Engine::ScrollRect* scroll = scrollRect.Get();
    const bool vertical = scrollType == ScrollType::Vertical;
    scroll->SetVertical(vertical);
    scroll->SetHorizontal(!vertical);
    layout->SetConstraint(vertical ? Engine::GridConstraint::FixedColumnCount
                                   : Engine::GridConstraint::FixedRowCount);
}

void InfiniteScrollView::SetContentSize() {
    const Engine::Vec2 cell = layout->cellSize();
    const Engine::Vec2 spacing = layout->spacing();
    const Engine::RectOffset pad = layout->padding();
    const bool vertical = scrollType == ScrollType::Vertical;
    Engine::RectTransform* view = scrollRect->gameObject()->rectTransform();
    const float viewWidth = view != nullptr ? view->RectSize().x : 0.f;
    const float columns = vertical ? 1.f : static_cast<float>(totalCount);
    const float rows = vertical ? static_cast<float>(totalCount) : 1.f;
    // The content is stretched across the viewport, so its size delta is the difference from the
    // viewport's width; hence viewWidth is taken off.
    const float width = columns * (cell.x + spacing.x) + static_cast<float>(pad.left + pad.right) -
                        spacing.x - viewWidth + 10.f;
    // N rows have N - 1 gaps, so one spacing is taken off again. For 20 entries of height 80,
    // spacing 10 and padding 20 + 20: 20 * 90 + 40 - 10 = 1830.
    const float height = rows * (cell.y + spacing.y) + static_cast<float>(pad.top + pad.bottom) - spacing.y;
    content->SetSizeDelta({width, height});
}

Engine::Vec2 InfiniteScrollView::Step() const {
    return layout->cellSize() + layout->spacing();
}

// With 5 items and 3 entries, items 3 and 4 are switched off and the callback is not run for them.
void InfiniteScrollView::ShowItem(Engine::GameObject* item, int index) {
    // Entries the list does not have are not shown (more item objects than entries).
    const bool has = index >= 0 && index < totalCount;
    if (item->activeSelf() != has) {
        item->SetActive(has);
    }
    if (!has) {
        return;
    }
    if (_onShow) {
        _onShow(item, index);
    }
    std::array<char, 16> digits{};
    // to_chars writes no terminator, so the name is built from the start and end pointers. An int
    // needs at most 11 characters.
    const auto r = std::to_chars(digits.data(), digits.data() + digits.size(), index);
    item->SetName(std::string(digits.data(), r.ptr));
}

// Offsets entry 0 by whole steps, rightwards or downwards. With a first y of -60 and a step of 90,
// entry 3 lies at -60 - 270 = -330.
void InfiniteScrollView::PlaceItem(Engine::GameObject* item, int index) {
    Engine::RectTransform* rt = item->rectTransform();
    if (rt == nullptr) {
        return;
    }
    const Engine::Vec2 step = Step();
    const float i = static_cast<float>(index);
    rt->SetAnchoredPosition(scrollType == ScrollType::Horizontal
                                ? firstItemAnchoredPos + Engine::Vec2{i * step.x, 0.f}
                                : firstItemAnchoredPos - Engine::Vec2{0.f, i * step.y});
}

void InfiniteScrollView::OnScroll() {
    if (!initialised_ || totalCount <= 0 || content == nullptr || !scrollRect) {
        Engine::Log::Warning("先调用SetTotalCount方法设置数据总数量再调用Init方法进行初始化");
        return;
    }
    // The moves below take front() or back(), which need at least one item; there is none when the
    // template was not found.
    if (dataList.empty()) {
        return;
    }
    const Engine::Vec2 step = Step();
    const Engine::RectOffset pad = layout->padding();
    const Engine::Vec2 p = content->anchoredPosition();
    // Moves the first item behind the last and gives it entry tailIndex + 1. The indices change
    // only after placing and showing, which still use the old values.
    auto forward = [&] {
        Engine::GameObject* item = dataList.front();
        std::rotate(dataList.begin(), dataList.begin() + 1, dataList.end());
        PlaceItem(item, tailIndex + 1);
        ShowItem(item, tailIndex + 1);
        ++headIndex;
        ++tailIndex;
    };
    // The mirror of forward: rotating through reverse iterators brings the last item to the front,
    // where it takes entry headIndex - 1.
    auto backward = [&] {
        Engine::GameObject* item = dataList.back();
        std::rotate(dataList.rbegin(), dataList.rbegin() + 1, dataList.rend());
        PlaceItem(item, headIndex - 1);
        ShowItem(item, headIndex - 1);
        --headIndex;
        --tailIndex;
    };
    if (scrollType == ScrollType::Vertical) {
        const float top = static_cast<float>(pad.top);
        // The head item moves once its row and the gap below it have passed the top: with step 90,
        // top padding 20 and headIndex 0, at p.y >= 110. A loop, because one scroll event may jump
        // several rows; it stops when the tail shows the last entry.
        while (p.y >= step.y * static_cast<float>(headIndex + 1) + top && tailIndex + 1 < totalCount) {
            forward();
        }
        while (headIndex != 0 && p.y <= step.y * static_cast<float>(headIndex) + top) {
            backward();
        }
    } else {
        const float left = static_cast<float>(pad.left);
        // Scrolling right moves the content left, so p.x falls below zero and the limits are
        // negative: with step 110 and left padding 10, entry 0 is passed at -120.
        while (p.x <= -left - step.x * static_cast<float>(headIndex + 1) && tailIndex + 1 < totalCount) {
            forward();
        }
        while (headIndex != 0 && p.x >= -left - step.x * static_cast<float>(headIndex)) {
            backward();
        }
    }
}

void InfiniteScrollView::DestroyAll() {
    for (size_t i = dataList.size(); i-- > 0;) {
        // Off now; freed at the end of the frame like every destroyed object.
        dataList[i]->SetActive(false);
        world().Destroy(dataList[i]);
    }
    dataList.clear();
}

} // namespace Zarn::UI
