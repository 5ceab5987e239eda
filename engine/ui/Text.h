// A text element: the string (with the game's rich-text tags), its size, colour, alignment and
// wrapping, and the layout the drawing made of it (lines, character cursor positions).
//
// The layout is made when the text is drawn and kept until the text, its settings, its rectangle
// or the size it is drawn at change: an unchanged label costs no shaping and no rasterising.
#pragma once

#include "engine/text/TextLayout.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace Engine {

class Text final : public Graphic {
public:
    Text() : Graphic(Color::Black()) {}

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    // The same, copied into the text's own storage: once it has held a text this long, setting
    // another allocates nothing (labels rewritten every frame, numbers from a pool).
    void AssignText(std::string_view t);
    // Room for a text of textBytes and a layout of glyphs characters on lines lines, so that
    // texts up to that size (a pooled number's) allocate nothing when set and laid out.
    void Reserve(size_t textBytes, size_t glyphs, size_t lines = 1);
    // At least 1.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    TextAnchor alignment() const { return alignment_; }
    // Values outside the nine anchors are kept out: UpperLeft.
    void SetAlignment(TextAnchor a);
    bool richText() const { return richText_; }
    void SetRichText(bool v) { richText_ = v; }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m);
    // Line height as a multiple of the font's; 0..10 (a NaN counts as 1).
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    // Best fit: the largest size between min and max (at least 1) whose lines fit the rectangle.
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v) { bestFit_ = v; }
    int resizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int v) { minSize_ = v < 1 ? 1 : v; }
    int resizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int v) { maxSize_ = v < 1 ? 1 : v; }
    // The sheet whose frames <sprite=N> draws ("": the default inline sheet).
    const std::string& spriteSheet() const { return spriteSheet_; }
    void SetSpriteSheet(std::string s) { spriteSheet_ = std::move(s); }

    // The last layout (empty until the text was first drawn or laid out). Lines, cursor positions
    // and line heights are in the element's local units.
    const TextLayout& layout() const { return layout_; }
    bool HasLayout() const { return layoutSerial_ != 0; }
    // Lays the text out now for a rectangle and pixel scale, unless nothing changed since the last
    // layout. The canvas walk calls it before drawing.
    const TextLayout& UpdateLayout(TextSystem& system, RectF rect, float pixelScale);

    void Draw(UiDrawContext& ctx) override;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.f;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    std::string spriteSheet_;

    // What the kept layout was made from.
    struct Key {
        uint64_t system = 0;
        uint64_t version = 0;
        int fontSize = 0, rasterSize = 0, alignment = 0, minSize = 0, maxSize = 0;
        bool rich = false, bestFit = false, wrap = false, truncate = false;
        float lineSpacing = 0.f;
        RectF rect;
        bool operator==(const Key&) const = default;
    };
    TextLayout layout_;
    Key key_;
    uint64_t version_ = 1; // changes with the text
    uint64_t layoutSerial_ = 0;
};

} // namespace Engine
