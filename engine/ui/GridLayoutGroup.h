// A container that places its active children in a grid: cell size, spacing, padding, the corner
// and axis it fills from, the alignment of the whole grid, and a fixed row or column count.
//
// The draw walk (and the event system's ray casts) arrange every enabled grid before its children
// are placed, so the grid holds on every frame; LayoutRebuilder does it at once. Each child gets
// top-left anchors and the cell's size.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace Engine {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const RectOffset&) const = default;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class GridLayoutGroup final : public Component {
public:
    Vec2 cellSize() const { return cellSize_; }
    void SetCellSize(Vec2 s) { cellSize_ = s; }
    Vec2 spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) { spacing_ = s; }
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    GridCorner startCorner() const { return startCorner_; }
    void SetStartCorner(GridCorner c) { startCorner_ = c; }
    GridAxis startAxis() const { return startAxis_; }
    void SetStartAxis(GridAxis a) { startAxis_ = a; }
    // As TextAnchor values (0 upper left .. 8 lower right).
    int childAlignment() const { return childAlignment_; }
    void SetChildAlignment(int a) { childAlignment_ = a; }
    GridConstraint constraint() const { return constraint_; }
    void SetConstraint(GridConstraint c) { constraint_ = c; }
    // At least 1.
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

    // Places the active children for a container of that size (its rectangle's).
    void Arrange(Vec2 rectSize);

private:
    Vec2 cellSize_{100.f, 100.f};
    Vec2 spacing_;
    RectOffset padding_;
    GridCorner startCorner_ = GridCorner::UpperLeft;
    GridAxis startAxis_ = GridAxis::Horizontal;
    int childAlignment_ = 0;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

// Applies the grids of an element and everything under it now (a child's grid after its parent's).
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

} // namespace Engine
