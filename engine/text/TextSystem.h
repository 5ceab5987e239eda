// Text layout and glyphs: rich text, font fallback, shaping, line breaking, alignment and best
// fit, with glyphs rasterised once per (font, pixel size) into the texture atlas.
//
// Rich text: <color=#RRGGBB>...</color> (also #RGB, #RRGGBBAA and the colour names the HTML colour
// parser knows; nested), and <sprite=N> for frame N of the inline sprite sheet, drawn one line
// high. Anything else that looks like a tag is shown as written.
//
// Line breaks: at a line feed; when wrapping, after blanks and between Chinese characters, and
// between any two character clusters when a word is longer than the line.
//
// Counters (shapes, rasterised glyphs, layouts) let tests check that an unchanged label costs
// nothing. Main thread only.
#pragma once

#include "engine/render/Atlas.h"
#include "engine/text/Fonts.h"
#include "engine/text/TextLayout.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct hb_buffer_t;

namespace Engine {

class SpriteStore;
class Bitmap;

// Where the text sits in its rectangle: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextSettings {
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.f;
    bool richText = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    // The element's rectangle (local units, relative to the pivot).
    RectF rect;
    // Output pixels per local unit: glyphs are rasterised at fontSize times this.
    float pixelScale = 1.f;
    // Sheet for <sprite=N>; empty: the sprite store's default.
    std::string_view inlineSheet;
};

struct TextStats {
    int64_t layouts = 0;       // complete layouts made
    int64_t shapes = 0;        // shaping calls (one per run of one font)
    int64_t rasterised = 0;    // glyphs rasterised into the atlas
    int64_t missingGlyphs = 0; // characters laid out that no font has
};

class TextSystem {
public:
    // Loads the font chain (DefaultFontChain() when empty).
    TextSystem(TextureAtlas& atlas, std::span<const FontFamily> chain = {});
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    // For inline sprites; without a store they take their room and draw nothing.
    void SetSprites(SpriteStore* sprites) { sprites_ = sprites; }

    // Lays text out into `out` (its lists keep their capacity).
    void Layout(std::string_view text, const TextSettings& settings, TextLayout& out);
    // Writes text into a bitmap, centred in the box (top-left origin), the text's height
    // `pixelSize` (shrunk until it fits the box's width).
    void Paint(Bitmap& into, std::string_view text, int pixelSize, Color color, int x, int y, int w, int h);

    const TextStats& Stats() const { return stats_; }
    FontSet& Fonts() { return fonts_; }
    // Distinct for every text system made in this process (caches in components compare it).
    uint64_t serial() const { return serial_; }

private:
    struct Glyph {
        AtlasRegion region;
        int left = 0, top = 0; // bearing in pixels
    };
    struct Shaped {
        int face = 0;
        uint32_t glyph = 0;
        int cluster = 0; // character index
        float advance = 0.f, xOffset = 0.f, yOffset = 0.f;
    };
    struct Line {
        int first = 0, last = 0; // characters [first, last)
        float width = 0.f;       // pixels, trailing blanks excluded
    };

    // Rich text into chars_/colors_/spriteOf_.
    void Parse(std::string_view text, bool rich);
    // Shapes chars_ at pixel size px into shaped_ and advances_; returns false without fonts.
    bool Shape(int px);
    void BreakLines(float maxWidth, bool wrap);
    const Glyph* GlyphOf(int face, int px, uint32_t glyph);
    void Emit(const TextSettings& s, int fontSize, int px, TextLayout& out);

    TextureAtlas& atlas_;
    SpriteStore* sprites_ = nullptr;
    FontSet fonts_;
    hb_buffer_t* buffer_ = nullptr;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    TextStats stats_;
    uint64_t serial_;

    // Scratch of one layout, kept between layouts.
    std::u32string chars_;
    std::vector<Color32> colors_;
    std::vector<uint8_t> hasColor_;
    std::vector<int> spriteOf_; // frame index, -1 for a character
    std::vector<int> faceOf_;   // per character
    std::vector<Shaped> shaped_;
    std::vector<float> advances_; // per character, pixels
    std::vector<Line> lines_;
    bool wordBroken_ = false; // the last BreakLines cut a Latin word where it has no break
    std::vector<Color32> colorStack_;
    std::string sheetName_;
    float lineHeightPx_ = 0.f, ascenderPx_ = 0.f;
    int missing_ = 0; // clusters of the last shaping that no font has
};

} // namespace Engine
