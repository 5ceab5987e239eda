// The texture atlas: shared pages start small and double, every image keeping its pixels and its
// place; the renderer mends the quads of a frame whose page grew while the frame was being made.
#include "engine/render/Atlas.h"
#include "engine/render/Bitmap.h"
#include "tests/engine/support/RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// An image of one colour per index, with a darker first column so that a shifted copy shows.
Bitmap Tile(int i, int w, int h) {
    const Color32 c{static_cast<uint8_t>(40 + (i * 37) % 200), static_cast<uint8_t>(30 + (i * 91) % 210),
                    static_cast<uint8_t>((i * 13) % 256), 255};
    Bitmap b(w, h, c);
    for (int y = 0; y < h; ++y) {
        b.Set(0, y, {0, 0, 0, 255});
    }
    return b;
}

bool HoldsImage(const TextureAtlas& atlas, const AtlasRegion& r, const Bitmap& image) {
    const Bitmap& page = atlas.PagePixels(r.page);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Color32 a = page.At(r.x + x, r.y + y), b = image.At(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// The side a shared page starts at, for the side asked: a power-of-two fraction of the full page,
// never below 64; 0 or the page size itself make pages full grown.
TEST(Atlas, FirstPageSideIsAPowerOfTwoFractionOfThePage) {
    struct Case {
        int pageSize, firstSide, expected;
    };
    const Case cases[] = {
        {2048, 0, 2048}, {2048, 2048, 2048}, {2048, 256, 256}, {2048, 300, 512},
        {2048, 1, 64},   {2048, 4096, 2048}, {1024, 256, 256}, {64, 16, 64},
    };
    for (const Case& c : cases) {
        const TextureAtlas atlas(c.pageSize, c.firstSide);
        ASSERT_EQ(atlas.PageCount(), 1);
        EXPECT_EQ(atlas.PagePixels(0).width(), c.expected) << c.pageSize << " from " << c.firstSide;
        EXPECT_EQ(atlas.PagePixels(0).height(), c.expected) << c.pageSize << " from " << c.firstSide;
    }
}

// Images are added until the first page has grown to the full size and a second page opened:
// every image stays where it was put with its pixels, its texture coordinates follow the page's
// size, the hook hears every doubling, and an image above a quarter page gets a page of its own.
TEST(Atlas, PagesDoubleKeepingEveryImageInPlace) {
    TextureAtlas atlas(1024, 128);
    std::vector<std::pair<int, float>> grown;
    atlas.SetGrowHook([&](int page, float su, float sv) {
        EXPECT_EQ(su, sv);
        grown.emplace_back(page, su);
    });
    std::vector<std::pair<AtlasRegion, Bitmap>> added;
    std::vector<int> sides;
    for (int i = 0; atlas.PageCount() < 2 && i < 2000; ++i) {
        Bitmap tile = Tile(i, 20 + (i * 7) % 40, 18 + (i * 5) % 30);
        const AtlasRegion r = atlas.Add(tile);
        ASSERT_TRUE(r.Valid());
        added.emplace_back(r, std::move(tile));
        const int side = atlas.PagePixels(0).width();
        if (sides.empty() || sides.back() != side) {
            sides.push_back(side);
        }
    }
    EXPECT_EQ(sides, (std::vector<int>{128, 256, 512, 1024}));
    ASSERT_EQ(atlas.PageCount(), 2);
    EXPECT_EQ(atlas.PagePixels(1).width(), 128) << "a new page starts small again";
    EXPECT_EQ(grown, (std::vector<std::pair<int, float>>{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}}));
    for (const auto& [r, image] : added) {
        ASSERT_TRUE(HoldsImage(atlas, r, image)) << "image at " << r.x << "," << r.y << " of page " << r.page;
        const AtlasUv uv = atlas.Uv(r);
        const float side = static_cast<float>(atlas.PagePixels(r.page).width());
        EXPECT_EQ(uv.u0, static_cast<float>(r.x) / side);
        EXPECT_EQ(uv.v1, static_cast<float>(r.y + r.h) / side);
    }
    const AtlasUv white = atlas.Uv(atlas.White());
    EXPECT_EQ(white.u0, white.u1);
    EXPECT_EQ(atlas.PagePixels(0).At(atlas.White().x, atlas.White().y).r, 255);

    const Bitmap big = Tile(1, 300, 40);
    const AtlasRegion own = atlas.Add(big);
    EXPECT_EQ(own.page, 2);
    EXPECT_EQ(atlas.PagePixels(2).width(), 300);
    EXPECT_TRUE(HoldsImage(atlas, own, big));
}

// The first frame of labels in many glyphs grows the renderer's first page while the frame is
// made: the quads drawn before a growth still show their glyphs, so the frame equals the next
// one, in which nothing new arrives.
TEST(Atlas, AFrameWhosePageGrowsWhileItIsMadeDrawsLikeTheNext) {
    TestSupport::RenderScene scene(540, 960);
    const int sideBefore = scene.renderer->atlas().PagePixels(0).width();
    const std::string lines[] = {"金币钻石体力经验英雄", "Summon heroes, win stages", "召唤十次背包装备商店",
                                 "เหรียญทองเพชรพลัง",      "Chapter 12: the dark wood", "关卡章节奖励邮件设置"};
    for (int i = 0; i < 18; ++i) {
        Engine::GameObject* go =
            scene.world.CreateUIObject("Label" + std::to_string(i), &scene.canvasObject->transform());
        go->rectTransform()->SetAnchoredPosition({0.f, 850.f - 100.f * static_cast<float>(i)});
        go->rectTransform()->SetSizeDelta({1000.f, 96.f});
        auto* t = go->AddComponent<Engine::Text>();
        t->SetText(lines[i % 6]);
        t->SetFontSize(34 + 4 * (i % 5));
        t->SetColor(Engine::Color::White());
    }
    const Bitmap first = scene.Draw();
    const int sideAfter = scene.renderer->atlas().PagePixels(0).width();
    ASSERT_GT(sideAfter, sideBefore) << "the case needs a page that grows in the first frame";
    const Bitmap& second = scene.Draw();
    EXPECT_EQ(scene.renderer->atlas().PagePixels(0).width(), sideAfter);
    ASSERT_EQ(first.width(), second.width());
    ASSERT_EQ(first.height(), second.height());
    int lit = 0, differ = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const Color32 a = first.At(x, y), b = second.At(x, y);
            lit += a.r > 128 ? 1 : 0;
            differ += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 2000) << "the labels are drawn";
    EXPECT_EQ(differ, 0);
}
