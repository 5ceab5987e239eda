/*
 * Places a container's active interface children in cells, and applies the grids of a whole
 * subtree on request. Arrange counts the participating children, settles columns and rows, aligns
 * the block they occupy inside the padding, then writes anchors, size and position to each child.
 * Rebuild runs it from the parent down, because a child's own grid is measured from the size its
 * parent's grid has just set.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void GridLayoutGroup::Arrange(Vec2 size) {
    // The children that take part: active interface elements, in sibling order.
    const auto& children = transform().Children();
    // This count must use the same filter as the placing loop below, since the grid's dimensions
    // come from it.
    int n = 0;
    for (const Transform* c : children) {
        n += c->gameObject()->activeSelf() && dynamic_cast<const RectTransform*>(c) != nullptr ? 1 : 0;
    }
    if (n == 0) {
        return;
    }
    const Vec2 cell{std::max(0.f, cellSize_.x), std::max(0.f, cellSize_.y)};
    const float innerW = size.x - static_cast<float>(padding_.horizontal());
    const float innerH = size.y - static_cast<float>(padding_.vertical());
    int cols = 1, rows = 1;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        cols = constraintCount_;
        rows = (n + cols - 1) / cols;
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        rows = constraintCount_;
        cols = (n + rows - 1) / rows;
    } else {
        const float stepX = cell.x + spacing_.x, stepY = cell.y + spacing_.y;
        // A row of k cells has only k - 1 gaps, so one spacing is added before dividing: width
        // 320, cell 100, spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps an exact fit from
        // rounding down. A step of zero or less puts all children in one row.
        cols = stepX > 0.f ? std::max(1, static_cast<int>(std::floor((innerW + spacing_.x + 0.001f) / stepX)))
                           : n;
        rows = stepY > 0.f ? std::max(1, static_cast<int>(std::floor((innerH + spacing_.y + 0.001f) / stepY)))
                           : n;
        if (startAxis_ == GridAxis::Horizontal) {
            rows = (n + cols - 1) / cols;
        } else {
            cols = (n + rows - 1) / rows;
        }
    }
    const int perMain = startAxis_ == GridAxis::Horizontal ? cols : rows;
    // Cells really occupied, so that alignment ignores empty tracks. With 3 fixed columns, a
    // vertical axis and 4 children there are 2 rows, and only (4 + 1) / 2 = 2 columns are filled.
    const int usedX = startAxis_ == GridAxis::Horizontal ? std::clamp(cols, 1, n)
                                                         : std::clamp(cols, 1, (n + perMain - 1) / perMain);
    const int usedY = startAxis_ == GridAxis::Horizontal ? std::clamp(rows, 1, (n + perMain - 1) / perMain)
                                                         : std::clamp(rows, 1, n);
    const float needW = static_cast<float>(usedX) * cell.x + static_cast<float>(usedX - 1) * spacing_.x;
    const float needH = static_cast<float>(usedY) * cell.y + static_cast<float>(usedY - 1) * spacing_.y;
    // The remainder by 3 picks the column and the quotient the row: 5 gives 2 and 1, so all the
    // spare width and half the spare height go before the grid.
    const int align = std::clamp(childAlignment_, 0, 8);
    const float startX =
        static_cast<float>(padding_.left) + (innerW - needW) * 0.5f * static_cast<float>(align % 3);
    const float startY =
        static_cast<float>(padding_.top) + (innerH - needH) * 0.5f * static_cast<float>(align / 3);
    const bool right = startCorner_ == GridCorner::UpperRight || startCorner_ == GridCorner::LowerRight;
    const bool lower = startCorner_ == GridCorner::LowerLeft || startCorner_ == GridCorner::LowerRight;
    int i = 0;
    for (Transform* c : children) {
        auto* rt = dynamic_cast<RectTransform*>(c);
        if (rt == nullptr || !c->gameObject()->activeSelf()) {
            continue;
        }
        int x = startAxis_ == GridAxis::Horizontal ? i % perMain : i / perMain;
        int y = startAxis_ == GridAxis::Horizontal ? i / perMain : i % perMain;
        if (right) {
            x = usedX - 1 - x;
        }
        if (lower) {
            y = usedY - 1 - y;
        }
        const Vec2 pivot = rt->pivot();
        rt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
        rt->SetSizeDelta(cell);
        const float left = startX + (cell.x + spacing_.x) * static_cast<float>(x);
        const float top = startY + (cell.y + spacing_.y) * static_cast<float>(y);
        // Anchored y grows upward from the container's top edge, hence the minus signs. A 100 by
        // 100 cell at the corner with a centred pivot lands at (50, -50).
        rt->SetAnchoredPosition({left + cell.x * pivot.x, -top - cell.y * (1.f - pivot.y)});
        ++i;
    }
}

namespace {
void Rebuild(RectTransform& rt) {
    if (auto* grid = rt.gameObject()->GetComponent<GridLayoutGroup>(); grid != nullptr && grid->enabled()) {
        grid->Arrange(rt.RectSize());
    }
    for (Transform* c : rt.Children()) {
        if (auto* crt = dynamic_cast<RectTransform*>(c)) {
            Rebuild(*crt);
        }
    }
}
} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Rebuild(rect);
}

} // namespace Engine
