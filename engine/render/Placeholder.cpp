#include "engine/render/Placeholder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Engine {

namespace {

// 32-bit FNV-1a: xor the byte in, then multiply, with the product wrapping. Reading bytes as
// unsigned char keeps the result the same where plain char is signed.
uint32_t Fnv(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// h is in turns, not degrees, and must not be negative; 1 wraps round to 0. The circle is split
// into six sectors, in which one channel is full, one is x and one is zero. For h = 0.5, hp is 3
// and x equals c, so green and blue are both full: cyan.
Color Hsv(float h, float s, float v) {
    const float c = v * s;
    const float hp = std::fmod(h, 1.f) * 6.f;
    const float x = c * (1.f - std::fabs(std::fmod(hp, 2.f) - 1.f));
    float r = 0.f, g = 0.f, b = 0.f;
    if (hp < 1.f) {
        r = c, g = x;
    } else if (hp < 2.f) {
        r = x, g = c;
    } else if (hp < 3.f) {
        g = c, b = x;
    } else if (hp < 4.f) {
        g = x, b = c;
    } else if (hp < 5.f) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    // Lifts all three channels so that the largest equals v and the smallest v * (1 - s).
    const float m = v - c;
    return {r + m, g + m, b + m, 1.f};
}

// Multiplies towards black for k below 1; alpha is kept.
Color Shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.f, 1.f), std::clamp(c.g * k, 0.f, 1.f), std::clamp(c.b * k, 0.f, 1.f), c.a};
}

// Moves each channel the fraction k of its way to white: 0 changes nothing, 1 gives white. Alpha
// is kept.
Color Lighten(Color c, float k) {
    return {c.r + (1.f - c.r) * k, c.g + (1.f - c.g) * k, c.b + (1.f - c.b) * k, c.a};
}

// Relative luminance (sRGB), as the contrast ratio of text against its background counts it.
float Luminance(Color c) {
    const auto lin = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// The colour, darkened as far as needed for white text on it to reach 5 : 1.
Color DarkEnoughForWhite(Color c) {
    constexpr float kMaxLuminance = 1.05f / 5.f - 0.05f;
    float k = 1.f;
    while (Luminance(Shade(c, k)) > kMaxLuminance && k > 0.05f) {
        k *= 0.92f;
    }
    return Shade(c, k);
}

// Signed distance from (px, py) to a rounded rectangle (negative inside).
float RoundedRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    // Measures from an inner box that is smaller by r on each side, then takes r off at the end,
    // which rounds the corners. For the centre of a 10 x 10 box with r = 2, both q are -3 and the
    // result is -3 - 2 = -5, the distance to the nearest side.
    const float qx = std::fabs(px - cx) - (w * 0.5f - r);
    const float qy = std::fabs(py - cy) - (h * 0.5f - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

void PaintLabel(Bitmap& b, const PlaceholderSpec& s, const LabelPainter& label, int x, int y, int w, int h) {
    if (!label || s.label.empty()) {
        return;
    }
    // Two fifths of the shorter side, but at least 8 pixels: a 128 x 128 picture gets 51.
    const int px = std::max(8, std::min(h * 2 / 5, w * 2 / 5));
    label(b, s.label, px, s.textColor, x, y, w, h);
}

} // namespace

void FillRoundedRect(Bitmap& b, float x, float y, float w, float h, float radius, Color c) {
    // Written as a negated test so that NaN is turned away too. Callers rely on this when an inset
    // leaves no size on a very small picture.
    if (!(w > 0.f) || !(h > 0.f)) {
        return;
    }
    const float r = std::clamp(radius, 0.f, std::min(w, h) * 0.5f);
    const Color32 c32 = Color32::From(c);
    // Rounds outwards to take in partly covered pixels, then cuts to the bitmap, so a shape may
    // hang over its edges.
    const int x0 = std::max(0, static_cast<int>(std::floor(x))),
              y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(b.width(), static_cast<int>(std::ceil(x + w)));
    const int y1 = std::min(b.height(), static_cast<int>(std::ceil(y + h)));
    for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx) {
            const float d = RoundedRectDistance(static_cast<float>(xx) + 0.5f, static_cast<float>(yy) + 0.5f,
                                                x, y, w, h, r);
            // Coverage falls from 1 to 0 over one pixel across the outline. A pixel whose centre
            // is half a pixel inside is full, one centred on the outline gets 0.5.
            const float cover = std::clamp(0.5f - d, 0.f, 1.f);
            if (cover > 0.f) {
                b.Blend(xx, yy, c32, cover);
            }
        }
    }
}

// A square whose corner radius is half its side is a circle.
void FillCircle(Bitmap& b, float cx, float cy, float r, Color c) {
    FillRoundedRect(b, cx - r, cy - r, 2.f * r, 2.f * r, r, c);
}

namespace {

// A convex polygon (points clockwise as seen, y down), with a one-pixel soft edge.
void FillConvex(Bitmap& b, std::initializer_list<Vec2> points, Color c) {
    const std::vector<Vec2> p(points);
    const Color32 c32 = Color32::From(c);
    for (int yy = 0; yy < b.height(); ++yy) {
        for (int xx = 0; xx < b.width(); ++xx) {
            const float px = static_cast<float>(xx) + 0.5f, py = static_cast<float>(yy) + 0.5f;
            float inside = 1e9f; // distance to the nearest edge, negative outside
            for (size_t i = 0; i < p.size(); ++i) {
                const Vec2 a = p[i], e = p[(i + 1) % p.size()];
                const float ex = e.x - a.x, ey = e.y - a.y;
                const float len = std::sqrt(ex * ex + ey * ey);
                if (len > 0.f) {
                    inside = std::min(inside, ((py - a.y) * ex - (px - a.x) * ey) / len);
                }
            }
            const float cover = std::clamp(inside + 0.5f, 0.f, 1.f);
            if (cover > 0.f) {
                b.Blend(xx, yy, c32, cover);
            }
        }
    }
}

void ClearCircle(Bitmap& b, float cx, float cy, float r) {
    for (int yy = 0; yy < b.height(); ++yy) {
        for (int xx = 0; xx < b.width(); ++xx) {
            const float dx = static_cast<float>(xx) + 0.5f - cx, dy = static_cast<float>(yy) + 0.5f - cy;
            const float cover = std::clamp(r + 0.5f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            if (cover > 0.f) {
                Color32 px = b.At(xx, yy);
                px.a = static_cast<uint8_t>(static_cast<float>(px.a) * (1.f - cover));
                b.Set(xx, yy, px);
            }
        }
    }
}

// A symbol in `ink`, centred at (cx, cy), about 2 r across.
void PaintSymbol(Bitmap& b, PlaceholderSymbol symbol, float cx, float cy, float r, Color ink, Color back) {
    switch (symbol) {
    case PlaceholderSymbol::None:
        break;
    case PlaceholderSymbol::Triangle:
        FillConvex(b, {{cx, cy - r}, {cx + r * 0.95f, cy + r * 0.7f}, {cx - r * 0.95f, cy + r * 0.7f}}, ink);
        break;
    case PlaceholderSymbol::Rhombus:
        FillConvex(b, {{cx, cy - r}, {cx + r * 0.7f, cy}, {cx, cy + r}, {cx - r * 0.7f, cy}}, ink);
        break;
    case PlaceholderSymbol::Crescent:
        FillCircle(b, cx, cy, r * 0.85f, ink);
        FillCircle(b, cx + r * 0.42f, cy - r * 0.2f, r * 0.7f, back);
        break;
    case PlaceholderSymbol::Star:
        for (int i = 0; i < 5; ++i) {
            const float a = -1.5708f + static_cast<float>(i) * 1.2566f;
            const float a1 = a - 0.6283f, a2 = a + 0.6283f;
            FillConvex(b,
                       {{cx + std::cos(a1) * r * 0.4f, cy + std::sin(a1) * r * 0.4f},
                        {cx + std::cos(a) * r, cy + std::sin(a) * r},
                        {cx + std::cos(a2) * r * 0.4f, cy + std::sin(a2) * r * 0.4f},
                        {cx, cy}},
                       ink);
        }
        break;
    case PlaceholderSymbol::Ring:
        FillCircle(b, cx, cy, r * 0.85f, ink);
        FillCircle(b, cx, cy, r * 0.5f, back);
        FillCircle(b, cx, cy, r * 0.22f, ink);
        break;
    case PlaceholderSymbol::Question:
        FillCircle(b, cx, cy - r * 0.25f, r * 0.6f, ink);
        FillCircle(b, cx, cy - r * 0.25f, r * 0.33f, back);
        FillConvex(b,
                   {{cx - r * 0.7f, cy - r * 0.25f},
                    {cx, cy - r * 0.25f},
                    {cx, cy + r * 0.4f},
                    {cx - r * 0.7f, cy + r * 0.4f}},
                   back);
        FillRoundedRect(b, cx - r * 0.14f, cy + r * 0.15f, r * 0.28f, r * 0.35f, r * 0.05f, ink);
        FillCircle(b, cx, cy + r * 0.8f, r * 0.16f, ink);
        break;
    case PlaceholderSymbol::Shield:
        FillConvex(b,
                   {{cx - r * 0.75f, cy - r * 0.8f},
                    {cx + r * 0.75f, cy - r * 0.8f},
                    {cx + r * 0.7f, cy + r * 0.1f},
                    {cx, cy + r},
                    {cx - r * 0.7f, cy + r * 0.1f}},
                   ink);
        break;
    case PlaceholderSymbol::Spark:
        FillConvex(b, {{cx, cy - r}, {cx + r * 0.22f, cy}, {cx, cy + r}, {cx - r * 0.22f, cy}}, ink);
        FillConvex(b, {{cx - r, cy}, {cx, cy - r * 0.22f}, {cx + r, cy}, {cx, cy + r * 0.22f}}, ink);
        break;
    case PlaceholderSymbol::Arrow:
        FillConvex(b,
                   {{cx + r * 0.9f, cy - r * 0.9f},
                    {cx + r * 0.75f, cy - r * 0.1f},
                    {cx + r * 0.1f, cy - r * 0.75f}},
                   ink);
        FillConvex(b,
                   {{cx + r * 0.45f, cy - r * 0.6f},
                    {cx + r * 0.6f, cy - r * 0.45f},
                    {cx - r * 0.75f, cy + r * 0.9f},
                    {cx - r * 0.9f, cy + r * 0.75f}},
                   ink);
        break;
    case PlaceholderSymbol::Sword:
        FillConvex(b,
                   {{cx - r * 0.12f, cy - r * 0.6f},
                    {cx, cy - r},
                    {cx + r * 0.12f, cy - r * 0.6f},
                    {cx + r * 0.12f, cy + r * 0.35f},
                    {cx - r * 0.12f, cy + r * 0.35f}},
                   ink);
        FillRoundedRect(b, cx - r * 0.5f, cy + r * 0.35f, r, r * 0.16f, r * 0.05f, ink);
        FillRoundedRect(b, cx - r * 0.1f, cy + r * 0.5f, r * 0.2f, r * 0.45f, r * 0.05f, ink);
        break;
    case PlaceholderSymbol::Cross:
        FillRoundedRect(b, cx - r * 0.2f, cy - r * 0.85f, r * 0.4f, r * 1.7f, r * 0.08f, ink);
        FillRoundedRect(b, cx - r * 0.7f, cy - r * 0.4f, r * 1.4f, r * 0.4f, r * 0.08f, ink);
        break;
    }
}

} // namespace

Color ColorOfName(std::string_view name) {
    // The hue uses the remainder by 360 and the brightness four higher bits of the hash, so names
    // with the same hue can still differ. Brightness stays between 0.62 and 0.77. Changing the
    // hash or these numbers recolours every name.
    const uint32_t h = Fnv(name);
    return Hsv(static_cast<float>(h % 360u) / 360.f, 0.55f,
               0.62f + static_cast<float>((h >> 9) % 16u) / 100.f);
}

std::string InitialsOf(std::string_view name) {
    std::string out;
    // The letters after the last separator-free prefix: "hero_frame1_3" -> first letter and the
    // last number; a single word gives its first two letters.
    std::string_view digits;
    size_t end = name.size();
    size_t start = end;
    // Finds the run of digits at the very end of the name; digits elsewhere, such as the 1 in
    // "hero_frame1_3", are passed over.
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) {
        --start;
    }
    digits = name.substr(start, end - start);
    for (char ch : name) {
        if (std::isalpha(static_cast<unsigned char>(ch))) {
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
            break;
        }
    }
    if (!digits.empty()) {
        // Keeps the last three digits, the part that tells numbered names apart: "item_12345"
        // becomes "I345". A name of digits alone gives just its digits.
        out.append(digits.substr(digits.size() > 3 ? digits.size() - 3 : 0));
    } else if (!out.empty()) {
        for (size_t i = 1; i < name.size(); ++i) {
            if (std::isalpha(static_cast<unsigned char>(name[i]))) {
                out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(name[i]))));
                break;
            }
        }
    }
    return out.empty() ? std::string("?") : out;
}

PlaceholderSpec DefaultPlaceholder(std::string_view name) {
    PlaceholderSpec s;
    s.style = PlaceholderStyle::Emblem;
    s.fill = ColorOfName(name);
    s.accent = Shade(s.fill, 0.6f);
    s.label = InitialsOf(name);
    return s;
}

Bitmap PaintPlaceholder(const PlaceholderSpec& spec, const LabelPainter& label) {
    const int w = std::clamp(spec.width, 1, 2048), h = std::clamp(spec.height, 1, 2048);
    if (spec.style == PlaceholderStyle::Sheet) {
        const int columns = std::max(1, spec.columns);
        const int count = std::max<int>(1, static_cast<int>(spec.cells.size()));
        const int rows = (count + columns - 1) / columns;
        Bitmap sheet(w * columns, h * rows);
        for (int i = 0; i < static_cast<int>(spec.cells.size()); ++i) {
            const PlaceholderCell& cell = spec.cells[static_cast<size_t>(i)];
            const int cx = (i % columns) * w, cy = (i / columns) * h;
            if (label && !cell.label.empty()) {
                // Digits fill their cell; longer labels shrink to fit.
                const int px = cell.label.size() <= 1 ? h * 4 / 5 : std::max(8, h / 2);
                label(sheet, cell.label, px, cell.color, cx, cy, w, h);
            }
        }
        return sheet;
    }
    Bitmap b(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float minSide = std::min(fw, fh);
    switch (spec.style) {
    case PlaceholderStyle::Panel: {
        const float r = std::max(2.f, static_cast<float>(spec.border) * 0.6f);
        FillRoundedRect(b, 0.f, 0.f, fw, fh, r, spec.accent);
        FillRoundedRect(b, 2.f, 2.f, fw - 4.f, fh - 4.f, r - 1.f, spec.fill);
        PaintLabel(b, spec, label, 0, 0, w, h);
        break;
    }
    case PlaceholderStyle::Frame: {
        const float t = std::max(3.f, static_cast<float>(spec.border) * 0.5f);
        const float r = std::max(3.f, static_cast<float>(spec.border) * 0.7f);
        FillRoundedRect(b, 0.f, 0.f, fw, fh, r, spec.accent);
        FillRoundedRect(b, 1.5f, 1.5f, fw - 3.f, fh - 3.f, r - 1.f, spec.fill);
        FillRoundedRect(b, 1.5f, 1.5f, fw - 3.f, (fh - 3.f) * 0.45f, r - 1.f, Lighten(spec.fill, 0.25f));
        // Rank marks in the top band, centred: dark-edged light dots that read on any frame colour.
        const int pips = std::clamp(spec.pips, 0, 8);
        const float pr = t * 0.3f, gap = t * 0.85f;
        for (int i = 0; i < pips; ++i) {
            const float px = fw * 0.5f + (static_cast<float>(i) - static_cast<float>(pips - 1) * 0.5f) * gap;
            FillCircle(b, px, t * 0.5f, pr + 1.f, Shade(spec.fill, 0.35f));
            FillCircle(b, px, t * 0.5f, pr, Lighten(spec.fill, 0.85f));
        }
        // Clear the middle: the item icon shows through.
        Bitmap hole(w, h);
        for (int yy = 0; yy < h; ++yy) {
            for (int xx = 0; xx < w; ++xx) {
                const float d =
                    RoundedRectDistance(static_cast<float>(xx) + 0.5f, static_cast<float>(yy) + 0.5f, t, t,
                                        fw - 2.f * t, fh - 2.f * t, std::max(0.f, r - t));
                const float inside = std::clamp(0.5f - d, 0.f, 1.f);
                if (inside > 0.f) {
                    Color32 px = b.At(xx, yy);
                    px.a = static_cast<uint8_t>(static_cast<float>(px.a) * (1.f - inside * 0.85f));
                    b.Set(xx, yy, px);
                }
            }
        }
        break;
    }
    case PlaceholderStyle::Button: {
        // A face dark enough for white labels, inside a light rim; a thin highlight along the top
        // and a shadow under the foot give it depth, and leave the middle flat for the label.
        const Color face = DarkEnoughForWhite(spec.fill);
        const float r = std::max(4.f, static_cast<float>(spec.border) * 0.8f);
        FillRoundedRect(b, 0.f, 0.f, fw, fh, r, Shade(face, 0.45f));
        FillRoundedRect(b, 0.f, 0.f, fw, fh - 3.f, r, Lighten(face, 0.5f));
        FillRoundedRect(b, 2.f, 2.f, fw - 4.f, fh - 7.f, r - 2.f, face);
        FillRoundedRect(b, 4.f, 3.f, fw - 8.f, (fh - 7.f) * 0.16f, r - 3.f, Lighten(face, 0.16f));
        PaintLabel(b, spec, label, 0, 0, w, h);
        break;
    }
    case PlaceholderStyle::Emblem: {
        const float r = minSide * 0.18f;
        FillRoundedRect(b, 0.f, 0.f, fw, fh, r, spec.accent);
        FillRoundedRect(b, minSide * 0.04f, minSide * 0.04f, fw - minSide * 0.08f, fh - minSide * 0.08f,
                        r * 0.8f, spec.fill);
        FillCircle(b, fw * 0.5f, fh * 0.42f, minSide * 0.3f, Lighten(spec.fill, 0.22f));
        PaintLabel(b, spec, label, 0, 0, w, h);
        break;
    }
    case PlaceholderStyle::Glyph: {
        FillCircle(b, fw * 0.5f, fh * 0.5f, minSide * 0.5f, spec.accent);
        FillCircle(b, fw * 0.5f, fh * 0.5f, minSide * 0.44f, spec.fill);
        if (spec.symbol != PlaceholderSymbol::None) {
            // Light shapes on dark badges, dark ones on light badges.
            const Color ink = Luminance(spec.fill) > 0.3f ? Shade(spec.fill, 0.25f) : Color::White();
            PaintSymbol(b, spec.symbol, fw * 0.5f, fh * 0.5f, minSide * 0.27f, ink, spec.fill);
        } else {
            PaintLabel(b, spec, label, 0, 0, w, h);
        }
        break;
    }
    case PlaceholderStyle::Sheet:
        break;
    case PlaceholderStyle::Coin: {
        const float cx = fw * 0.5f, cy = fh * 0.5f, r = minSide * 0.5f;
        FillCircle(b, cx, cy, r, Shade(spec.fill, 0.55f));
        FillCircle(b, cx, cy - r * 0.04f, r * 0.94f, spec.fill);
        FillCircle(b, cx, cy, r * 0.68f, Shade(spec.fill, 0.78f));
        FillCircle(b, cx, cy + r * 0.04f, r * 0.6f, Lighten(spec.fill, 0.12f));
        FillRoundedRect(b, cx - r * 0.12f, cy - r * 0.34f, r * 0.24f, r * 0.68f, r * 0.1f,
                        Shade(spec.fill, 0.7f));
        FillCircle(b, cx - r * 0.45f, cy - r * 0.5f, r * 0.14f, Lighten(spec.fill, 0.7f));
        break;
    }
    case PlaceholderStyle::Gem: {
        const float l = fw * 0.08f, rr = fw * 0.92f, top = fh * 0.14f, crown = fh * 0.4f, foot = fh * 0.94f;
        const float il = fw * 0.3f, ir = fw * 0.7f;
        FillConvex(b, {{il, top}, {ir, top}, {rr, crown}, {fw * 0.5f, foot}, {l, crown}},
                   Shade(spec.fill, 0.6f));
        FillConvex(b,
                   {{il + 1.5f, top + 1.5f},
                    {ir - 1.5f, top + 1.5f},
                    {rr - 3.f, crown},
                    {fw * 0.5f, foot - 4.f},
                    {l + 3.f, crown}},
                   spec.fill);
        FillConvex(b, {{il + 1.5f, top + 1.5f}, {ir - 1.5f, top + 1.5f}, {rr - 3.f, crown}, {l + 3.f, crown}},
                   Lighten(spec.fill, 0.35f));
        FillConvex(b, {{fw * 0.5f, crown}, {ir, crown}, {fw * 0.5f, foot - 4.f}}, Shade(spec.fill, 0.82f));
        break;
    }
    case PlaceholderStyle::Ticket: {
        const float top = fh * 0.2f, tall = fh * 0.6f;
        FillRoundedRect(b, 0.f, top, fw, tall, fh * 0.08f, Shade(spec.fill, 0.55f));
        FillRoundedRect(b, 2.f, top + 2.f, fw - 4.f, tall - 4.f, fh * 0.06f, spec.fill);
        for (float x = fw * 0.68f, yy = top + 5.f; yy < top + tall - 5.f; yy += 7.f) {
            FillRoundedRect(b, x, yy, 3.f, 4.f, 1.f, Shade(spec.fill, 0.6f));
        }
        FillRoundedRect(b, fw * 0.16f, fh * 0.42f, fw * 0.4f, fh * 0.16f, fh * 0.04f,
                        Lighten(spec.fill, 0.45f));
        ClearCircle(b, 0.f, fh * 0.5f, fh * 0.11f);
        ClearCircle(b, fw, fh * 0.5f, fh * 0.11f);
        break;
    }
    }
    return b;
}

} // namespace Engine
