// Text layout with the machine's fonts: fallback across Latin, Chinese and Thai, wrapping, rich
// text, inline sprites, cursor positions, and the cost of an unchanged label.
#include "engine/render/Atlas.h"
#include "engine/render/SpriteStore.h"
#include "engine/text/TextSystem.h"
#include "tests/engine/support/RenderFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace Engine;
using TestSupport::Near;
using TestSupport::RenderScene;

namespace {

// Centres the rectangle on the origin with y pointing up: 600 by 400 gives x -300 and y -200, so
// the left edge is rect.x and the top edge is rect.yMax().
TextSettings Settings(float width, float height, int size = 30) {
    TextSettings s;
    s.fontSize = size;
    s.rect = {-width * 0.5f, -height * 0.5f, width, height};
    return s;
}

class TextTest : public ::testing::Test {
protected:
    // The atlas is declared before the text system because the latter is constructed from it;
    // members are built in this order and destroyed in reverse. The one layout object is refilled
    // by each Layout call, so results must be read before the next call.
    TextureAtlas atlas{1024};
    TextSystem text{atlas};
    TextLayout layout;
};

} // namespace

TEST_F(TextTest, EveryShippedLanguageStringLaysOutWithoutMissingGlyphs) {
    ASSERT_GE(text.Fonts().FaceCount(), 3) << "the set-up installs DejaVu Sans, WenQuanYi Micro Hei and Loma";
    std::ifstream in(std::string(ZARN_ASSET_DIR) + "/AssetRaw/Configs/langue_tblanguage.json");
    // A missing or damaged file makes the parser throw, which fails the test, so no separate check
    // of the stream is needed.
    const nlohmann::json rows = nlohmann::json::parse(in);
    // Guards against an empty table, with which the loop below would pass without checking a
    // single string.
    ASSERT_GT(rows.size(), 10u);
    int strings = 0;
    for (const auto& row : rows) {
        for (const char* lang : {"chinese", "english", "thailand"}) {
            const std::string s = row.at(lang).get<std::string>();
            text.Layout(s, Settings(600.f, 400.f), layout);
            EXPECT_EQ(layout.missingGlyphs, 0) << row.at("key") << " " << lang << ": " << s;
            EXPECT_FALSE(layout.quads.empty() && !s.empty()) << s;
            ++strings;
        }
    }
    // The layout's own counter covers one call, while the system's counter adds up over all
    // strings laid out so far.
    EXPECT_EQ(text.Stats().missingGlyphs, 0);
    EXPECT_EQ(strings, static_cast<int>(rows.size()) * 3);
}

TEST_F(TextTest, MixedScriptsPickTheirFontsAndThaiMarksStayWithTheirLetter) {
    // Latin, Chinese and Thai with marks above and below (tone mark, sara i, sara u).
    const std::string mixed = "Lv.5 金币 เหรียญทอง กี่ปู่";
    text.Layout(mixed, Settings(1000.f, 100.f), layout);
    EXPECT_EQ(layout.missingGlyphs, 0);
    // A mark has no advance of its own: its cursor does not move the pen.
    std::u32string chars = U"กี่";
    text.Layout("กี่", Settings(1000.f, 100.f), layout);
    // Characters are counted by code point, not by byte: these nine UTF-8 bytes are one letter
    // followed by two marks. The marks keep entries of their own with zero width, so character
    // indexes still match the text.
    ASSERT_EQ(layout.characters.size(), 3u);
    EXPECT_GT(layout.characters[0].charWidth, 0.f);
    EXPECT_EQ(layout.characters[1].charWidth, 0.f);
    EXPECT_EQ(layout.characters[2].charWidth, 0.f);
    // A character no font has is counted and drawn as a box.
    text.Layout("a\xEE\x84\xA3"
                "b",
                Settings(1000.f, 100.f), layout); // a private-use character
    EXPECT_EQ(layout.missingGlyphs, 1);
    EXPECT_GE(layout.quads.size(), 6u) << "two letters and the four edges of a box";
}

TEST_F(TextTest, WrappingGivesTheExpectedLines) {
    struct Case {
        const char* text;
        float width;
        size_t lines;
    };
    // An empty text still has one line, and two line feeds in a row leave an empty line that
    // counts, hence four for the third case. The twenty Chinese characters, about 30 wide each,
    // need 600, which fills two lines of 300.
    const Case cases[] = {
        {"one two three four five six seven eight", 10000.f, 1},
        {"one two three four five six seven eight", 200.f, 4},
        {"first\nsecond\n\nfourth", 10000.f, 4},
        {"", 100.f, 1},
        {"一二三四五六七八九十一二三四五六七八九十", 300.f, 2}, // Chinese breaks between characters
    };
    for (const Case& c : cases) {
        // The height of 10000 keeps vertical truncation out of the way, so the number of lines
        // depends on the width alone.
        TextSettings s = Settings(c.width, 10000.f);
        text.Layout(c.text, s, layout);
        EXPECT_EQ(layout.lines.size(), c.lines) << c.text << " at " << c.width;
        for (const TextLineInfo& line : layout.lines) {
            EXPECT_LE(line.width, c.width + 0.5f) << c.text;
        }
    }
    // A word longer than the line is cut where it must be: as many lines as its width needs.
    TextSettings wide = Settings(10000.f, 10000.f);
    text.Layout("Supercalifragilisticexpialidocious", wide, layout);
    const float wordWidth = layout.lines[0].width;
    text.Layout("Supercalifragilisticexpialidocious", Settings(100.f, 10000.f), layout);
    // The width divided by the line length is the least number of lines. One more is allowed
    // because a character is not split, so a line may end with a little unused room.
    EXPECT_GE(layout.lines.size(), static_cast<size_t>(std::ceil(wordWidth / 100.f)));
    EXPECT_LE(layout.lines.size(), static_cast<size_t>(std::ceil(wordWidth / 100.f)) + 1);
    // Without wrapping, only line feeds break.
    TextSettings s = Settings(200.f, 1000.f);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    text.Layout("one two three four five six seven eight", s, layout);
    EXPECT_EQ(layout.lines.size(), 1u);
    // Vertical truncation keeps the lines that fit whole.
    s = Settings(200.f, 100.f);
    text.Layout("one two three four five six seven eight", s, layout);
    // At font size 30 a line is more than 30 high, so at most three fit into 100. The width is the
    // one that needed four lines above, so some text is cut and the fits flag must report it.
    EXPECT_LT(layout.lines.size(), 4u);
    EXPECT_FALSE(layout.fits);
}

TEST_F(TextTest, CursorPositionsGrowAlongALineAndRestartOnTheNext) {
    TextSettings s = Settings(400.f, 1000.f);
    s.alignment = TextAnchor::UpperLeft;
    text.Layout("abc def ghi jkl mno pqr stu vwx", s, layout);
    ASSERT_GE(layout.lines.size(), 2u);
    const int second = layout.lines[1].startCharIdx;
    // The loop below compares each character with the one before it, so the first line needs at
    // least two characters for the check to mean anything.
    ASSERT_GT(second, 1);
    for (int i = 1; i < second; ++i) {
        EXPECT_GT(layout.characters[static_cast<size_t>(i)].cursorPos.x,
                  layout.characters[static_cast<size_t>(i - 1)].cursorPos.x);
        // The cursor's y is the top of its line, not the baseline, and so it is the same for every
        // character on the line.
        EXPECT_EQ(layout.characters[static_cast<size_t>(i)].cursorPos.y, layout.lines[0].topY);
    }
    EXPECT_LT(layout.characters[static_cast<size_t>(second)].cursorPos.x,
              layout.characters[static_cast<size_t>(second - 1)].cursorPos.x);
    EXPECT_FLOAT_EQ(layout.characters[static_cast<size_t>(second)].cursorPos.x, s.rect.x) << "left aligned";
    // With y pointing up, the next line's top lies one line height lower and has the smaller
    // value.
    EXPECT_FLOAT_EQ(layout.lines[1].topY, layout.lines[0].topY - layout.lines[0].height);
    EXPECT_FLOAT_EQ(layout.lines[0].topY, s.rect.yMax());
    EXPECT_GT(layout.lines[0].height, 30.f) << "a line is taller than the font size";
    // Centred lines start further right; line spacing scales the line height.
    s.alignment = TextAnchor::UpperCenter;
    s.lineSpacing = 2.f;
    // A second layout object keeps the left-aligned result intact for the comparison of heights
    // below.
    TextLayout centred;
    text.Layout("abc def ghi jkl mno pqr stu vwx", s, centred);
    EXPECT_GT(centred.characters[0].cursorPos.x, s.rect.x);
    EXPECT_NEAR(centred.lines[0].height, layout.lines[0].height * 2.f, 0.01f);
}

TEST_F(TextTest, ColourTagsAndInlineSpritesBecomeCharacters) {
    SpriteStore sprites(atlas, nullptr);
    Bitmap digits(40, 20, {255, 255, 0, 255});
    // The 40 by 20 bitmap is cut into two cells of 20 by 20. The number in a sprite tag picks a
    // cell by its position in this list, so 1 means "d1".
    sprites.AddSheet("Digits", digits, {{"d0", 0, 0, 20, 20, {}}, {"d1", 20, 0, 20, 20, {}}});
    text.SetSprites(&sprites);
    TextSettings s = Settings(1000.f, 100.f);
    s.inlineSheet = "Digits";
    text.Layout("a<color=#FF0000>bc</color><sprite=1>d<b>", s, layout);
    // a b c [sprite] d < b >
    ASSERT_EQ(layout.characters.size(), 8u);
    int coloured = 0, inlineSprites = 0;
    for (const TextGlyphQuad& q : layout.quads) {
        coloured += q.hasColor ? 1 : 0;
        if (q.sprite) {
            ++inlineSprites;
            EXPECT_EQ(q.region.x, sprites.SheetSprite("Digits", 1)->region.x) << "frame 1 of the sheet";
            EXPECT_NEAR(q.rect.h, 30.f, 0.01f) << "one font size high";
            EXPECT_NEAR(q.rect.x, layout.characters[3].cursorPos.x, 0.01f) << "in the sprite's place";
        }
    }
    EXPECT_EQ(coloured, 2);
    EXPECT_EQ(inlineSprites, 1);
    EXPECT_GT(layout.characters[4].cursorPos.x, layout.characters[3].cursorPos.x + 19.f)
        << "it takes its room";
    // Broken and unknown tags are shown as written.
    text.Layout("<color=nope>x</color><sprite=abc>", s, layout);
    // The closing colour tag is absent from the expected text: it is consumed even though its
    // opening tag was not understood. That leaves 12 + 1 + 12 = 25 characters.
    EXPECT_EQ(layout.characters.size(), std::string("<color=nope>x<sprite=abc>").size());
}

TEST_F(TextTest, BestFitShrinksToTheRectangle) {
    TextSettings s = Settings(300.f, 80.f);
    // With best fit on, the size is sought between minSize and maxSize, and the layout reports the
    // one it used. The plain font size of 30 is no upper bound, as 60 shows.
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 60;
    text.Layout("a rather long label that must fit", s, layout);
    EXPECT_TRUE(layout.fits);
    EXPECT_LT(layout.fontSizeUsed, 60);
    EXPECT_GE(layout.fontSizeUsed, 10);
    s.maxSize = 12; // fits at its largest size
    text.Layout("ok", s, layout);
    // The search prefers the largest size that fits, so a short text ends at maxSize and is not
    // shrunk further.
    EXPECT_EQ(layout.fontSizeUsed, 12);
}

TEST_F(TextTest, HugeAndBrokenInputDoesNotCrash) {
    std::string huge(100000, 'x');
    // Puts a space at every eighth position, giving words of seven letters, so the text wraps at
    // ordinary breaks instead of being one endless word.
    for (size_t i = 7; i < huge.size(); i += 8) {
        huge[i] = ' ';
    }
    text.Layout(huge, Settings(500.f, 500.f), layout);
    // Every character keeps an entry although most of the lines are cut, so an index into the text
    // stays valid in a truncated layout.
    EXPECT_EQ(layout.characters.size(), 100000u);
    EXPECT_LT(layout.lines.size(), 100u) << "only the lines that fit are kept";
    // 0xFF and 0xFE cannot occur in UTF-8, and 0xE4 0xB8 is a three-byte sequence that lacks its
    // last byte. Each is replaced by a character the fonts can draw, so nothing counts as missing.
    text.Layout("\xFF\xFE broken \xE4\xB8", Settings(500.f, 500.f), layout); // bad UTF-8
    EXPECT_EQ(layout.missingGlyphs, 0) << "replacement characters are drawable";
    TextSettings zero = Settings(0.f, 0.f);
    text.Layout("nothing fits", zero, layout);
    // A rectangle without height holds no whole line, so truncation leaves none, unlike an empty
    // text in a normal rectangle, which still has one.
    EXPECT_TRUE(layout.lines.empty());
    TextSettings nan = Settings(100.f, 100.f);
    // A layout may receive values from broken arithmetic further up. The calls must still finish
    // and give one entry per character; the positions are left unchecked.
    nan.rect.x = std::numeric_limits<float>::quiet_NaN();
    nan.pixelScale = std::numeric_limits<float>::infinity();
    text.Layout("nan", nan, layout);
    EXPECT_EQ(layout.characters.size(), 3u);
}

TEST_F(TextTest, MissingFontFamilyWarnsOnceNamingItsPackage) {
    LogCapture log;
    Log::SetQuiet(true);
    // Each entry pairs a font family with the package that provides it, so the warning can say
    // what to install.
    const FontFamily chain[] = {{"DejaVu Sans", "fonts-dejavu-core"},
                                {"No Such Family Zarn", "fonts-zarn-missing"}};
    TextureAtlas a(256);
    TextSystem first(a, chain);
    // The second system meets the same missing family, yet the count below stays at one: the
    // warning is given once per family and not once per system.
    TextSystem second(a, chain);
    Log::SetQuiet(false);
    EXPECT_EQ(log.Count(LogLevel::Warning, "fonts-zarn-missing"), 1);
    EXPECT_EQ(first.Fonts().FaceCount(), 1) << "play goes on with the fonts found";
    TextLayout l;
    first.Layout("金币", Settings(200.f, 100.f), l);
    // DejaVu Sans has no Chinese glyphs and the chain offers no other face, so both characters are
    // counted as missing.
    EXPECT_EQ(l.missingGlyphs, 2);
}

// Compares the text system's running counters before and after drawing, which shows whether work
// was done without measuring time.
TEST(TextDrawing, AnUnchangedLabelCostsNoShapingOrRasterising) {
    RenderScene scene(540, 960);
    scene.camera->SetBackgroundColor(Color::Black());
    std::vector<Text*> labels;
    for (int i = 0; i < 10; ++i) {
        GameObject* go =
            scene.world.CreateUIObject("Label" + std::to_string(i), &scene.canvasObject->transform());
        // The labels are 160 apart and 120 high, so they do not overlap; y runs from 800 down to
        // -640.
        go->rectTransform()->SetAnchoredPosition({0.f, 800.f - 160.f * static_cast<float>(i)});
        go->rectTransform()->SetSizeDelta({900.f, 120.f});
        auto* t = go->AddComponent<Text>();
        t->SetText("Label " + std::to_string(i) + " 金币 เหรียญทอง");
        t->SetFontSize(48);
        labels.push_back(t);
    }
    // The first draw does all the shaping, rasterising and layout once, so the counters are read
    // after it. They are copied by value, because later draws go on counting.
    scene.Draw();
    const TextStats before = scene.renderer->text().Stats();
    for (int i = 0; i < 5; ++i) {
        // Setting the same text must not mark the label as changed, otherwise code that sets its
        // labels every frame would pay for a layout each time.
        labels[0]->SetText(labels[0]->text()); // the same text again
        scene.Draw();
    }
    const TextStats after = scene.renderer->text().Stats();
    EXPECT_EQ(after.shapes, before.shapes);
    EXPECT_EQ(after.rasterised, before.rasterised);
    EXPECT_EQ(after.layouts, before.layouts);

    labels[1]->SetText("changed");
    scene.Draw();
    EXPECT_EQ(scene.renderer->text().Stats().layouts, after.layouts + 1) << "only the changed label";
    labels[2]->SetColor(Color::White()); // a colour change needs no new layout either
    scene.Draw();
    EXPECT_EQ(scene.renderer->text().Stats().layouts, after.layouts + 1);
}

TEST(TextDrawing, ColourRunsAndInlineSpritesDrawWhereTheyAre) {
    RenderScene scene(1080, 1920);
    scene.camera->SetBackgroundColor(Color::Black());
    // Both cells are plain blue, a colour that neither the white label nor the green tag can
    // produce, so a blue pixel must come from the sprite.
    Bitmap cells(64, 32, {0, 0, 255, 255});
    scene.renderer->sprites().AddSheet("Digits", cells,
                                       {{"n0", 0, 0, 32, 32, {}}, {"n1", 32, 0, 32, 32, {}}});
    GameObject* go = scene.world.CreateUIObject("Label", &scene.canvasObject->transform());
    go->rectTransform()->SetSizeDelta({1000.f, 200.f});
    auto* t = go->AddComponent<Text>();
    t->SetFontSize(100);
    // White as the label's own colour makes the tag visible: a block drawn without its colour run
    // would be white, not green.
    t->SetColor(Color::White());
    t->SetAlignment(TextAnchor::MiddleLeft);
    t->SetSpriteSheet("Digits");
    // The full block character fills its whole cell, so a probe in the middle is sure to hit ink,
    // which the gaps within a letter would not guarantee.
    t->SetText("<color=#00FF00>\xE2\x96\x88\xE2\x96\x88</color><sprite=0>"); // two full blocks in green
    scene.Draw();
    const TextLayout& l = t->layout();
    ASSERT_EQ(l.characters.size(), 3u);
    // Reads the pixel at the centre of a character: half its width to the right of the cursor and
    // half a line height below the line's top. Layout positions serve directly as canvas positions
    // here, because the label sits at the canvas centre.
    auto probe = [&](int ch) {
        const TextCharInfo& c = l.characters[static_cast<size_t>(ch)];
        return scene.AtCanvas(c.cursorPos.x + c.charWidth * 0.5f, c.cursorPos.y - l.lines[0].height * 0.5f);
    };
    EXPECT_TRUE(Near(probe(0), TestSupport::kGreen, 40)) << probe(0);
    EXPECT_TRUE(Near(probe(1), TestSupport::kGreen, 40));
    EXPECT_TRUE(Near(probe(2), TestSupport::kBlue, 40)) << "the sprite sits in its place: " << probe(2);
}
