// Generated art for sprites that no artist has drawn: deterministic, readable pictures made from
// a short description, so that every screen can be read without art files. The game says what a
// name should look like (a rule); the engine paints it once and caches it.
#pragma once

#include "engine/Math.h"
#include "engine/render/Bitmap.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class PlaceholderStyle {
    Panel,  // a rounded panel in `fill` with an `accent` edge; nine-sliced by `border`
    Frame,  // a thick rounded frame in `fill` with an empty middle (rarity frames); nine-sliced
    Button, // a raised rounded button with a light rim, dark enough for white labels; nine-sliced
    Emblem, // a rounded square in `fill` with `label` (initials) in the middle (heads, portraits)
    Glyph,  // a round badge in `fill` with `label` (race and career marks)
    Sheet,  // a row-major grid of cells, each with its own label and colour (inline sprites)
    Coin,   // a coin: a disc in `fill` with a raised rim and an embossed ring (currencies)
    Gem,    // a cut gem in `fill`: a faceted rhombus with a light crown
    Ticket, // a ticket in `fill`: notched sides and a torn line
};

// A shape a Glyph badge shows instead of its label (race and career marks that do not lean on
// colour or on reading).
enum class PlaceholderSymbol {
    None,
    Triangle,
    Rhombus,
    Crescent,
    Star,
    Ring,
    Question,
    Shield,
    Spark,
    Arrow,
    Sword,
    Cross,
};

struct PlaceholderCell {
    std::string label;
    Color color = Color::White();
};

struct PlaceholderSpec {
    PlaceholderStyle style = PlaceholderStyle::Emblem;
    int width = 128, height = 128; // pixels (for a sheet: of one cell)
    Color fill{0.5f, 0.5f, 0.5f, 1.f};
    Color accent{0.15f, 0.15f, 0.15f, 1.f};
    Color textColor = Color::White();
    std::string label;
    int border = 0;                                     // nine-slice border in pixels (panel, frame, button)
    PlaceholderSymbol symbol = PlaceholderSymbol::None; // Glyph: drawn instead of the label
    int pips = 0;                       // Frame: light marks along the top, so ranks differ without colour
    std::vector<PlaceholderCell> cells; // Sheet only
    int columns = 8;                    // Sheet only
};

// What a sprite name should look like; nothing for "use the default look".
using PlaceholderRule = std::function<std::optional<PlaceholderSpec>(std::string_view name)>;

// The default look of a name: an emblem in a colour taken from the name, with its first letters.
PlaceholderSpec DefaultPlaceholder(std::string_view name);
// A stable colour for a text (same text, same colour, on every machine), bright enough for white
// letters.
Color ColorOfName(std::string_view name);
// Up to two letters: the initials of a name ("hero_frame1_3" -> "H3", "Ailier" -> "AI").
std::string InitialsOf(std::string_view name);

// Writes text into a bitmap, centred in the box (x, y, w, h; top-left origin), `pixelSize`
// high. The text system supplies it; without one labels are left out.
using LabelPainter = std::function<void(Bitmap& into, std::string_view text, int pixelSize, Color color,
                                        int x, int y, int w, int h)>;

// Paints a description. For a sheet the bitmap holds the cells, row by row.
Bitmap PaintPlaceholder(const PlaceholderSpec& spec, const LabelPainter& label);

// Anti-aliased shapes on a bitmap (also used for the generated art of the game).
void FillRoundedRect(Bitmap& b, float x, float y, float w, float h, float radius, Color c);
void FillCircle(Bitmap& b, float cx, float cy, float r, Color c);

} // namespace Engine
