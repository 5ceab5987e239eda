// The looks of the game's sprite names that have no art.
#include "boot/PlaceholderArt.h"
#include "config/Tables.h"
#include "engine/render/Atlas.h"
#include "engine/render/Placeholder.h"
#include "engine/render/SpriteStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using Engine::PlaceholderStyle;

namespace {

bool Close(Engine::Color a, Engine::Color b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

} // namespace

TEST(PlaceholderArt, RarityFramesHeroesBadgesAndTheDigitSheet) {
    const cfg::Tables tables(cfg::PackageLoader(ZARN_ASSET_DIR));
    const Engine::PlaceholderRule rule = Zarn::GamePlaceholderArt([&tables] { return &tables; });

    // Rarity frames in the colours of the rich texts; 0 and anything unknown grey.
    const auto purple = rule("public_item_bg_3");
    ASSERT_TRUE(purple.has_value());
    EXPECT_EQ(purple->style, PlaceholderStyle::Frame);
    EXPECT_TRUE(Close(purple->fill, {0xCC / 255.f, 0x46 / 255.f, 0xEB / 255.f, 1.f}));
    EXPECT_GT(purple->border, 0) << "frames are nine-sliced";
    EXPECT_TRUE(Close(rule("public_item_bg_9")->fill, rule("public_item_bg_0")->fill));
    EXPECT_EQ(rule("public_item_bg_add")->label, "+");
    // Each rank has its own number of marks, so frames differ without their colours.
    for (int q = 0; q < 8; ++q) {
        EXPECT_EQ(rule("public_item_bg_" + std::to_string(q))->pips, q);
    }
    EXPECT_EQ(rule("public_item_bg_9")->pips, 0);

    // A hero head: the hero's initials (its English name) on the hero's own colour.
    const auto& card = tables.TbCard().DataList().front();
    const auto head = rule("icon_item_" + std::to_string(card.Id()));
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->style, PlaceholderStyle::Emblem);
    EXPECT_EQ(head->label.substr(0, 1), card.Nameen().substr(0, 1));
    EXPECT_TRUE(Close(head->fill, Engine::ColorOfName(card.Res())));
    const auto picture = rule("icon_herobook1_" + std::to_string(card.Id()));
    EXPECT_EQ(picture->label, head->label);
    EXPECT_GT(picture->height, picture->width) << "card pictures are portrait";
    // An item's icon takes the item's initials; the currencies are drawn as what they are.
    const auto& item = tables.TbItem().DataList().at(2);
    ASSERT_GT(item.Id(), 1000002);
    ASSERT_LT(item.Id(), 2020001);
    EXPECT_EQ(rule(item.Icon())->style, PlaceholderStyle::Emblem);
    EXPECT_EQ(rule(item.Icon())->label.substr(0, 1), item.Nameen().substr(0, 1));
    struct Currency {
        const char* icon;
        PlaceholderStyle style;
    };
    for (const Currency c : {Currency{"icon_item_1000001", PlaceholderStyle::Coin},
                             Currency{"icon_item_1000002", PlaceholderStyle::Gem},
                             Currency{"icon_item_2020001", PlaceholderStyle::Ticket},
                             Currency{"icon_item_2020004", PlaceholderStyle::Ticket}}) {
        const auto spec = rule(c.icon);
        ASSERT_TRUE(spec.has_value()) << c.icon;
        EXPECT_EQ(spec->style, c.style) << c.icon;
        EXPECT_TRUE(spec->label.empty()) << c.icon << ": a symbol, not letters";
        // The symbol is drawn: a good part of the icon is opaque, and its middle is.
        const Engine::Bitmap b = Engine::PaintPlaceholder(*spec, {});
        int opaque = 0;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                opaque += b.At(x, y).a > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(opaque, b.width() * b.height() / 4) << c.icon;
        EXPECT_GT(b.At(b.width() / 2, b.height() / 2).a, 200) << c.icon;
    }
    EXPECT_FALSE(Close(rule("icon_item_2020001")->fill, rule("icon_item_2020002")->fill)) << "tickets differ";

    EXPECT_EQ(rule("zhongzu_2")->style, PlaceholderStyle::Glyph);
    EXPECT_EQ(rule("zhongzu_2")->label, "II");
    EXPECT_EQ(rule("common_career_2")->label, "M") << "Mage";
    // Each race and career has a shape of its own, drawn instead of the letters.
    std::set<Engine::PlaceholderSymbol> races, careers;
    for (int i = 1; i <= 5; ++i) {
        races.insert(rule("zhongzu_" + std::to_string(i))->symbol);
        careers.insert(rule("common_career_" + std::to_string(i))->symbol);
    }
    EXPECT_EQ(races.size(), 5u);
    EXPECT_EQ(careers.size(), 5u);
    EXPECT_FALSE(races.contains(Engine::PlaceholderSymbol::None));
    EXPECT_FALSE(careers.contains(Engine::PlaceholderSymbol::None));

    // The damage digits: normal 13..22, healing 27..36, critical 38..47, and the three marks.
    const auto sheet = rule(Zarn::kDamageDigitSheet);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->style, PlaceholderStyle::Sheet);
    ASSERT_GT(sheet->cells.size(), 48u);
    EXPECT_EQ(sheet->cells[16].label, "3");
    EXPECT_EQ(sheet->cells[30].label, "3");
    EXPECT_EQ(sheet->cells[41].label, "3");
    EXPECT_FALSE(Close(sheet->cells[16].color, sheet->cells[30].color)) << "healing digits differ";
    EXPECT_EQ(sheet->cells[24].label, "+");

    // Names the rule does not know keep the engine's default look; before the tables exist, hero
    // heads do too.
    EXPECT_FALSE(rule("some_unknown_sprite").has_value());
    const Engine::PlaceholderRule early = Zarn::GamePlaceholderArt([] { return nullptr; });
    EXPECT_FALSE(early("icon_item_" + std::to_string(card.Id())).has_value());
}

TEST(PlaceholderArt, PaintedOnceAndCachedAsSprites) {
    Engine::TextureAtlas atlas(512);
    Engine::SpriteStore store(atlas, nullptr);
    store.SetPlaceholderRule(Zarn::GamePlaceholderArt({}));
    const Engine::Sprite* frame = store.Find("public_item_bg_4");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->generated);
    EXPECT_EQ(frame->width, 128);
    EXPECT_GT(frame->border.left, 0.f);
    EXPECT_EQ(store.Find("public_item_bg_4"), frame) << "made once";
    EXPECT_EQ(store.GeneratedCount(), 1);
    // The frame's edge is orange, its middle shows what is under it.
    const Engine::Bitmap& page = atlas.PagePixels(frame->region.page);
    const Engine::Color32 edge = page.At(frame->region.x + 4, frame->region.y + 64);
    const Engine::Color32 middle = page.At(frame->region.x + 64, frame->region.y + 64);
    EXPECT_GT(edge.r, 150);
    EXPECT_LT(edge.b, 120);
    EXPECT_LT(middle.a, 100);
    // The digit sheet's frames are reached by index, as <sprite=N> does.
    EXPECT_EQ(store.SheetSize(Zarn::kDamageDigitSheet), 56);
    EXPECT_NE(store.SheetSprite(Zarn::kDamageDigitSheet, 13), nullptr);
}
