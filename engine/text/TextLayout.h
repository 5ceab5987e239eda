// The result of laying out a text: its lines, every character's cursor position and the glyph
// quads to draw. Coordinates are the text element's local units (canvas units, y up), relative to
// its pivot, like its rectangle.
//
// Characters are the visible characters of the text (rich-text tags removed, an inline sprite
// counts as one character, a line break as one), in order, as UTF-32 code points.
#pragma once

#include "engine/Geometry.h"
#include "engine/Math.h"
#include "engine/render/Atlas.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct TextCharInfo {
    // Where the character starts: x of the pen, y of the top of its line.
    Vec2 cursorPos;
    float charWidth = 0.f; // its advance
    int line = 0;          // index into lines; -1 when its line was cut off (vertical truncation)
};

struct TextLineInfo {
    int startCharIdx = 0;
    float height = 0.f; // the line's height (font line height times line spacing)
    float topY = 0.f;   // y of the line's top
    float width = 0.f;  // of its characters, trailing blanks excluded
};

struct TextGlyphQuad {
    RectF rect;
    AtlasRegion region;
    Color32 color;         // the rich-text colour, when hasColor
    bool hasColor = false; // false: drawn in the text's own colour
    bool sprite = false;   // an inline sprite: drawn white (times alpha) unless coloured
};

struct TextLayout {
    std::vector<TextLineInfo> lines;      // the lines shown
    std::vector<TextCharInfo> characters; // one per visible character
    std::vector<TextGlyphQuad> quads;
    int fontSizeUsed = 0;  // after best fit
    int missingGlyphs = 0; // characters that no font has (drawn as boxes)
    Vec2 preferredSize;    // width of the longest line and height of all lines, before truncation
    bool fits = true;      // every line fitted the rectangle vertically

    void Clear() {
        lines.clear();
        characters.clear();
        quads.clear();
        fontSizeUsed = 0;
        missingGlyphs = 0;
        preferredSize = {};
        fits = true;
    }
};

} // namespace Engine
