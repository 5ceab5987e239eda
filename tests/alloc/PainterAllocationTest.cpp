// A painter allocates nothing when a shape is first drawn bigger than any before it (a figure
// zoomed in): how many points an ellipse, a rounded box or a polygon needs follows its size on
// the output, and the painter's scratch room holds the largest from the start.
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.f};

void Draw(Painter& painter, float scale, const std::vector<Vec2>& polygon) {
    const Affine2 m = Affine2::Scale(scale, scale);
    painter.FillEllipse(m, {0.f, 0.f}, {1.f, 0.5f}, kGrey);
    painter.FillRoundedBox(m, {0.f, 0.f}, {2.f, 2.f}, 1.f, kGrey);
    painter.FillPolygon(m, polygon, kGrey);
}

} // namespace

TEST(PainterAllocation, AShapeDrawnBiggerThanEverBeforeAllocatesNothing) {
    ASSERT_TRUE(TestSupport::AllocationCountingWorks());
    std::vector<Vec2> small{{-1.f, 0.f}, {0.f, 1.f}, {1.f, 0.f}, {0.f, 0.4f}};
    std::vector<Vec2> large; // more points than a polygon may use: the rest are left out
    for (int i = 0; i < Painter::kMostPolygonPoints + 20; ++i) {
        const float a =
            6.2831853f * static_cast<float>(i) / static_cast<float>(Painter::kMostPolygonPoints + 20);
        large.push_back({std::cos(a), std::sin(a)});
    }
    TextureAtlas atlas(256);
    DrawList list;
    {
        Painter warm(list, atlas); // gives the draw list room for the large frame
        Draw(warm, 1000.f, large);
    }
    list.Reset();
    Painter painter(list, atlas);
    Draw(painter, 10.f, small);
    list.Reset();
    TestSupport::AllocationScope scope;
    Draw(painter, 1000.f, large);
    EXPECT_EQ(scope.Allocations(), 0);
}
