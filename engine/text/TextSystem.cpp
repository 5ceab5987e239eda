#include "engine/text/TextSystem.h"

#include "engine/HtmlColor.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteStore.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>

namespace Engine {

namespace {

// Starts at 1, so a cache whose stored serial begins at 0 matches no text system.
std::atomic<uint64_t> g_nextSerial{1};

// The text itself may contain this character, so a sprite is recognised by spriteOf_ >= 0 and not
// by this value.
constexpr char32_t kObject = 0xFFFC; // stands for an inline sprite

// One code point from UTF-8 at s[i]; advances i. Broken sequences give U+FFFD, one byte each.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    // The caller guarantees i < s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text consumes its lead byte alone; the continuation
    // bytes left over then give one U+FFFD each on the next calls.
    if (i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Skipping just the lead byte keeps the byte that broke the sequence: E2 82 41 gives
        // U+FFFD, U+FFFD, 'A', so the letter is not lost.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits. E2 82 AC goes 0x2, 0x82, 0x20AC, the euro sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses values written in more bytes than they need (C0 AF would be 0x2F, below 0x80),
    // surrogates (ED A0 80 would be 0xD800) and values past the end of Unicode.
    const char32_t minimum = len == 2 ? 0x80 : (len == 3 ? 0x800 : 0x10000);
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(len);
    return cp;
}

// Tells whether a character belongs to the cluster of the one before it. Shape uses this to give a
// base and its marks one font, and BreakLines to keep them on one line.
bool IsMark(char32_t cp) {
    if (cp < 0x300) {
        return false;
    }
    // The zero-width joiner is a format character by category, so the test below would miss it and
    // split joined sequences.
    if (cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F)) {
        return true;
    }
    const hb_unicode_general_category_t cat =
        hb_unicode_general_category(hb_unicode_funcs_get_default(), static_cast<hb_codepoint_t>(cp));
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// The no-break space is left out on purpose of the rule: a line may break after a blank, and
// blanks at a line's end do not count in its width.
bool IsBlank(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

// These get no font in Shape and so draw nothing, but they keep their entry in the character list.
// A carriage return falls here too; the line feed alone ends a line.
bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x200B || cp == 0xFEFF;
}

bool IsLatinLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Characters that allow a line break beside them without a blank. Hangul syllables (from 0xAC00)
// are outside the ranges, so Korean text wraps at its blanks.
bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Punctuation that must not begin a line.
bool IsClosing(char32_t cp) {
    // BreakLines consults this for breaks next to CJK characters and sprites; after a blank a line
    // may still begin with one of these.
    switch (cp) {
    case U'，':
    case U'。':
    case U'、':
    case U'：':
    case U'；':
    case U'！':
    case U'？':
    case U'）':
    case U'」':
    case U'』':
    case U'》':
    case U'〉':
    case U'…':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U')':
    case U':':
    case U';':
        return true;
    default:
        return false;
    }
}

// Parses "N" (0..9999) of <sprite=N>.
bool SpriteIndex(std::string_view v, int& out) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        v = v.substr(1, v.size() - 2);
    }
    // Four digits at most keep the value within 9999, so the parse below cannot overflow.
    if (v.empty() || v.size() > 4) {
        return false;
    }
    // The end pointer check refuses trailing text such as "12a", and the sign check refuses "-1".
    // After a refusal `out` may already have been written, so callers use it only on true.
    const auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return r.ec == std::errc{} && r.ptr == v.data() + v.size() && out >= 0;
}

} // namespace

// The atlas is held by reference and must outlive this object. Finding no font is not an error
// here: Shape then returns false and layouts come out without lines or quads.
TextSystem::TextSystem(TextureAtlas& atlas, std::span<const FontFamily> chain)
    : atlas_(atlas), serial_(g_nextSerial++) {
    fonts_.Load(chain.empty() ? DefaultFontChain() : chain);
    buffer_ = hb_buffer_create();
}

// The buffer comes from HarfBuzz's C interface, so it has to be released by hand.
TextSystem::~TextSystem() {
    if (buffer_ != nullptr) {
        hb_buffer_destroy(buffer_);
    }
}

// ---- Rich text ----

void TextSystem::Parse(std::string_view text, bool rich) {
    // The four per-character arrays run in parallel and are indexed together later. The colour
    // stack is cleared too, so a <color> left open in one text does not tint the next.
    chars_.clear();
    colors_.clear();
    hasColor_.clear();
    spriteOf_.clear();
    colorStack_.clear();
    size_t i = 0;
    // The one place that appends characters, which keeps the arrays equally long.
    auto push = [&](char32_t cp, int sprite) {
        chars_.push_back(cp);
        const bool coloured = !colorStack_.empty();
        colors_.push_back(coloured ? colorStack_.back() : Color32{});
        hasColor_.push_back(coloured ? 1 : 0);
        spriteOf_.push_back(sprite);
    };
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            // A tag holds at most 63 characters between its brackets; with a longer gap the '<' is
            // plain text.
            if (close != std::string_view::npos && close - i <= 64) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.starts_with("color=")) {
                    std::string_view value = tag.substr(6);
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                        value = value.substr(1, value.size() - 2);
                    }
                    // With an unreadable colour nothing is skipped: control falls to the push at
                    // the bottom of the loop, which shows the '<' and then the rest as written.
                    if (auto c = ParseHtmlColor(value)) {
                        colorStack_.push_back(Color32::From(*c));
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color") {
                    // A closing tag without an opening one is swallowed and changes nothing.
                    if (!colorStack_.empty()) {
                        colorStack_.pop_back();
                    }
                    i = close + 1;
                    continue;
                } else if (tag.starts_with("sprite=")) {
                    int index = 0;
                    if (SpriteIndex(tag.substr(7), index)) {
                        push(kObject, index);
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        push(DecodeUtf8(text, i), -1);
    }
}

// ---- Shaping ----

bool TextSystem::Shape(int px) {
    const size_t n = chars_.size();
    shaped_.clear();
    // Sized to the characters up front, so a character that gets no glyph keeps a width of zero
    // and the later steps can index freely.
    advances_.assign(n, 0.f);
    faceOf_.assign(n, -1);
    lineHeightPx_ = 0.f;
    ascenderPx_ = 0.f;
    if (fonts_.FaceCount() == 0) {
        return false;
    }
    // Line height and ascender come from the first font for the whole text, so lines keep equal
    // heights whichever fallback fonts their characters use.
    SizedFont* primary = fonts_.Sized(0, px);
    if (primary == nullptr) {
        return false;
    }
    lineHeightPx_ = primary->lineHeight;
    ascenderPx_ = primary->ascender;

    // Fonts by cluster.
    int missing = 0;
    // Finds each cluster [i, j), a character and the marks after it, and gives all of it one face.
    // The joint choice is what keeps a mark from being shaped apart from its base.
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && IsMark(chars_[j]) && spriteOf_[j] < 0) {
            ++j;
        }
        const char32_t c = chars_[i];
        // -2 is kept apart from the -1 by which FaceFor reports that no font has the cluster; that
        // case is still shaped and drawn as a box.
        int face = -2; // no glyph: line feeds, controls, sprites
        if (spriteOf_[i] < 0 && !IsControl(c)) {
            face = fonts_.FaceFor(std::u32string_view(chars_).substr(i, j - i));
            if (face < 0) {
                ++missing;
                face = 0; // shaped with the first font: its missing-glyph box
            }
        }
        for (size_t k = i; k < j; ++k) {
            faceOf_[k] = face;
        }
        i = j;
    }
    stats_.missingGlyphs += missing;
    missing_ = missing;

    // Runs of one font, in character order; sprites in between.
    for (size_t i = 0; i < n;) {
        const int face = faceOf_[i];
        if (face == -2) {
            if (spriteOf_[i] >= 0) {
                // A sprite is one font size high and keeps its proportions: at 20 px a 64 x 32
                // frame advances 40 px. With no store or no such frame it takes a square of one
                // font size.
                float adv = static_cast<float>(px);
                if (sprites_ != nullptr) {
                    if (const Sprite* sp = sprites_->SheetSprite(sheetName_, spriteOf_[i]);
                        sp != nullptr && sp->height > 0) {
                        adv = static_cast<float>(px) * static_cast<float>(sp->width) /
                              static_cast<float>(sp->height);
                    }
                }
                advances_[i] = adv;
                Shaped s;
                // In shaped_ a negative face marks a sprite, and the glyph field then carries its
                // frame number. Emit relies on both.
                s.face = -1;
                s.glyph = static_cast<uint32_t>(spriteOf_[i]);
                s.cluster = static_cast<int>(i);
                s.advance = adv;
                shaped_.push_back(s);
            } else if (chars_[i] == U'\t') {
                advances_[i] = static_cast<float>(px) * 1.2f;
            }
            ++i;
            continue;
        }
        // Neighbouring clusters with the same face are shaped in one call, so kerning and
        // ligatures work across them.
        size_t j = i + 1;
        while (j < n && faceOf_[j] == face) {
            ++j;
        }
        // Without the font at this size the run is skipped, leaving its characters with zero width
        // and no glyphs.
        SizedFont* font = fonts_.Sized(face, px);
        if (font == nullptr) {
            i = j;
            continue;
        }
        hb_buffer_clear_contents(buffer_);
        // The whole text is passed with the run as a window into it. HarfBuzz can then see the
        // neighbouring characters, and its cluster values are indices into chars_ and not into the
        // run.
        hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(chars_.data()), static_cast<int>(n),
                            static_cast<unsigned>(i), static_cast<int>(j - i));
        hb_buffer_guess_segment_properties(buffer_);
        hb_shape(font->hbFont, buffer_, nullptr, 0);
        ++stats_.shapes;
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
        for (unsigned g = 0; g < count; ++g) {
            Shaped s;
            s.face = face;
            s.glyph = info[g].codepoint;
            s.cluster = static_cast<int>(info[g].cluster);
            // Positions are in 64ths of a pixel: 832 becomes 13 px.
            s.advance = static_cast<float>(pos[g].x_advance) / 64.f;
            s.xOffset = static_cast<float>(pos[g].x_offset) / 64.f;
            s.yOffset = static_cast<float>(pos[g].y_offset) / 64.f;
            shaped_.push_back(s);
            // Advances add up because several glyphs can share one cluster. In the other
            // direction, a ligature of two characters gives its full width to the first and leaves
            // the second at zero.
            if (s.cluster >= 0 && static_cast<size_t>(s.cluster) < n) {
                advances_[static_cast<size_t>(s.cluster)] += s.advance;
            }
        }
        i = j;
    }
    return true;
}

// ---- Lines ----

void TextSystem::BreakLines(float maxWidth, bool wrap) {
    lines_.clear();
    wordBroken_ = false;
    const int n = static_cast<int>(chars_.size());
    auto finish = [&](int first, int last) {
        float w = 0.f;
        int end = last;
        while (end > first && (IsBlank(chars_[static_cast<size_t>(end - 1)]) ||
                               chars_[static_cast<size_t>(end - 1)] == U'\n')) {
            --end;
        }
        for (int k = first; k < end; ++k) {
            w += advances_[static_cast<size_t>(k)];
        }
        lines_.push_back({first, last, w});
    };
    int lineStart = 0;
    int lastBreak = -1;
    float x = 0.f;
    for (int i = 0; i < n; ++i) {
        const char32_t c = chars_[static_cast<size_t>(i)];
        if (c == U'\n') {
            finish(lineStart, i + 1);
            lineStart = i + 1;
            lastBreak = -1;
            x = 0.f;
            continue;
        }
        const bool mark = IsMark(c) && spriteOf_[static_cast<size_t>(i)] < 0;
        if (i > lineStart && !mark) {
            const char32_t prev = chars_[static_cast<size_t>(i - 1)];
            if (IsBlank(prev) || ((IsCjk(prev) || IsCjk(c) || spriteOf_[static_cast<size_t>(i)] >= 0) &&
                                  !IsClosing(c) && !IsBlank(c))) {
                lastBreak = i;
            }
        }
        const float w = advances_[static_cast<size_t>(i)];
        if (wrap && x + w > maxWidth && i > lineStart && !IsBlank(c) && !mark) {
            const int at = lastBreak > lineStart ? lastBreak : i;
            wordBroken_ = wordBroken_ ||
                          (at == i && IsLatinLetter(chars_[static_cast<size_t>(i - 1)]) && IsLatinLetter(c));
            finish(lineStart, at);
            lineStart = at;
            lastBreak = -1;
            x = 0.f;
            for (int k = at; k < i; ++k) {
                x += advances_[static_cast<size_t>(k)];
            }
        }
        x += w;
    }
    if (lineStart < n || lines_.empty() || chars_.back() == U'\n') {
        finish(lineStart, n);
    }
}

// ---- Glyphs ----

const TextSystem::Glyph* TextSystem::GlyphOf(int face, int px, uint32_t glyph) {
    // Packs face, pixel size and glyph index into one key. Sizes go up to 512, so they fit the 16
    // bits below the face.
    const uint64_t key = (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(px) << 32) | glyph;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return &it->second;
    }
    // A glyph that fails to load, or has no pixels, is stored with its region unset, so it is not
    // tried again; Emit skips it.
    Glyph g;
    SizedFont* font = fonts_.Sized(face, px);
    if (font != nullptr && FT_Load_Glyph(font->ftFace, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = font->ftFace->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            g.region = atlas_.AddCoverage(bm.buffer, static_cast<int>(bm.width), static_cast<int>(bm.rows),
                                          bm.pitch);
        } else if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One-bit bitmaps are widened to a coverage byte per pixel, 0 or 255, the form the
            // atlas takes.
            std::vector<uint8_t> gray(static_cast<size_t>(bm.width) * bm.rows);
            for (unsigned y = 0; y < bm.rows; ++y) {
                for (unsigned x = 0; x < bm.width; ++x) {
                    // Eight pixels share a byte, leftmost in the highest bit: x = 10 is byte 1,
                    // mask 0x20. Rows are pitch bytes apart, which can be more than the width
                    // needs.
                    const uint8_t byte =
                        bm.buffer[static_cast<ptrdiff_t>(y) * bm.pitch + static_cast<ptrdiff_t>(x / 8)];
                    gray[y * bm.width + x] = (byte & (0x80u >> (x % 8))) != 0 ? 255 : 0;
                }
            }
            g.region = atlas_.AddCoverage(gray.data(), static_cast<int>(bm.width), static_cast<int>(bm.rows),
                                          static_cast<int>(bm.width));
        }
    }
    ++stats_.rasterised;
    // Entries of an unordered_map stay in place when it grows, so the returned pointer survives
    // later insertions.
    return &glyphs_.emplace(key, g).first->second;
}

// ---- Layout ----

void TextSystem::Emit(const TextSettings& s, int fontSize, int px, TextLayout& out) {
    // Also absorbs the rounding of the pixel size: size 14 at scale 1.3 is rasterised at 18 px,
    // and k = 14 / 18 brings it back to 14 units.
    const float k = static_cast<float>(fontSize) / static_cast<float>(px); // local units per pixel
    const float spacing = std::isfinite(s.lineSpacing) ? std::clamp(s.lineSpacing, 0.f, 10.f) : 1.f;
    const float lineH = lineHeightPx_ * spacing;
    const int total = static_cast<int>(lines_.size());
    int shown = total;
    const float rectH = s.rect.h;
    if (s.verticalOverflow == VerticalWrapMode::Truncate && lineH > 0.f) {
        // Lines that fit whole; a little slack so that a rectangle of exactly n lines holds n.
        const int fit = static_cast<int>(std::floor((rectH + 0.5f * k) / (lineH * k)));
        shown = std::clamp(fit, 0, total);
    }
    // Hidden lines still count in preferredSize below, so a caller can learn how much room the
    // full text needs.
    out.fits = shown == total;
    float maxWidth = 0.f;
    for (const Line& l : lines_) {
        maxWidth = std::max(maxWidth, l.width);
    }
    out.preferredSize = {maxWidth * k, static_cast<float>(total) * lineH * k};
    out.fontSizeUsed = fontSize;
    out.missingGlyphs = missing_;

    // The enumerators run row by row, three to a row: MiddleRight is 5, so row 1 and column 2.
    // Reordering TextAnchor would break this.
    const int row = static_cast<int>(s.alignment) / 3; // 0 upper, 1 middle, 2 lower
    const int col = static_cast<int>(s.alignment) % 3; // 0 left, 1 centre, 2 right
    // Counts just the lines shown, so truncated text is aligned by what is visible.
    const float blockH = static_cast<float>(shown) * lineH * k;
    float top = s.rect.yMax();
    if (row == 1) {
        top = s.rect.y + s.rect.h * 0.5f + blockH * 0.5f;
    } else if (row == 2) {
        top = s.rect.y + blockH;
    }
    // Extra line spacing is shared above and below the glyphs.
    const float padPx = (lineH - lineHeightPx_) * 0.5f;

    out.characters.resize(chars_.size());
    // Advances through shaped_ once over all lines, which relies on the glyphs lying in character
    // order.
    size_t glyph = 0;
    for (int li = 0; li < total; ++li) {
        const Line& l = lines_[static_cast<size_t>(li)];
        const bool visible = li < shown;
        const float lineTop = top - static_cast<float>(li) * lineH * k;
        float x0 = s.rect.x;
        if (col == 1) {
            x0 = s.rect.x + s.rect.w * 0.5f - l.width * k * 0.5f;
        } else if (col == 2) {
            x0 = s.rect.xMax() - l.width * k;
        }
        if (visible) {
            out.lines.push_back({l.first, lineH * k, lineTop, l.width * k});
        }
        float pen = 0.f;
        for (int c = l.first; c < l.last; ++c) {
            TextCharInfo& ci = out.characters[static_cast<size_t>(c)];
            ci.cursorPos = {x0 + pen * k, lineTop};
            ci.charWidth = advances_[static_cast<size_t>(c)] * k;
            // Characters of a cut-off line still get a position, but no line index.
            ci.line = visible ? static_cast<int>(out.lines.size()) - 1 : -1;
            pen += advances_[static_cast<size_t>(c)];
        }
        // Glyphs of this line's characters, in order.
        const float baseline = lineTop / k - padPx - ascenderPx_; // pixels
        float gpen = 0.f;
        while (glyph < shaped_.size() && shaped_[glyph].cluster < l.last) {
            const Shaped& sh = shaped_[glyph++];
            if (sh.cluster < l.first) {
                continue;
            }
            const float gx = gpen;
            gpen += sh.advance;
            if (!visible) {
                continue;
            }
            const size_t ch = static_cast<size_t>(sh.cluster);
            TextGlyphQuad q;
            q.color = colors_[ch];
            q.hasColor = hasColor_[ch] != 0;
            if (sh.face < 0) {
                // An inline sprite, one font size high, standing on the descender line.
                const Sprite* sp = sprites_ != nullptr
                                       ? sprites_->SheetSprite(sheetName_, static_cast<int>(sh.glyph))
                                       : nullptr;
                if (sp == nullptr) {
                    continue;
                }
                const float bottom = baseline - (lineHeightPx_ - ascenderPx_) * 0.5f;
                q.rect = {x0 + gx * k, bottom * k, sh.advance * k, static_cast<float>(px) * k};
                q.region = sp->region;
                q.sprite = true;
                out.quads.push_back(q);
                continue;
            }
            // Glyph 0 is a font's missing-glyph entry. It is drawn here from four thin bars of the
            // atlas's white region, so the box looks the same in any font.
            if (sh.glyph == 0 && !IsBlank(chars_[ch])) {
                // The missing-glyph box: an outline the size of a capital letter.
                const float bw = static_cast<float>(px) * 0.5f, bh = ascenderPx_ * 0.8f,
                            t = std::max(1.f, px / 14.f);
                const float bx = x0 / k + gx + static_cast<float>(px) * 0.05f, by = baseline;
                const RectF edges[4] = {
                    {bx, by, bw, t}, {bx, by + bh - t, bw, t}, {bx, by, t, bh}, {bx + bw - t, by, t, bh}};
                for (const RectF& e : edges) {
                    q.rect = {e.x * k, e.y * k, e.w * k, e.h * k};
                    q.region = atlas_.White();
                    out.quads.push_back(q);
                }
                continue;
            }
            const Glyph* g = GlyphOf(sh.face, px, sh.glyph);
            // Blanks normally end here: they have an advance but no bitmap.
            if (!g->region.Valid()) {
                continue;
            }
            const float left = x0 / k + gx + sh.xOffset + static_cast<float>(g->left);
            const float gtop = baseline + sh.yOffset + static_cast<float>(g->top);
            // The glyph's top is measured up from the baseline while the rectangle starts at its
            // bottom edge, so the height is taken off. With the baseline at 100, top 12 and height
            // 15 it spans 97 to 112.
            q.rect = {left * k, (gtop - static_cast<float>(g->region.h)) * k,
                      static_cast<float>(g->region.w) * k, static_cast<float>(g->region.h) * k};
            q.region = g->region;
            out.quads.push_back(q);
        }
    }
}

void TextSystem::Layout(std::string_view text, const TextSettings& s, TextLayout& out) {
    out.Clear();
    ++stats_.layouts;
    const std::string_view sheet = s.inlineSheet.empty() && sprites_ != nullptr
                                       ? std::string_view(sprites_->defaultInlineSheet())
                                       : s.inlineSheet;
    if (sprites_ != nullptr && s.richText && text.find("<sprite=") != std::string_view::npos) {
        // Made now if it is generated art: painting its labels lays out text of its own, which
        // must not happen in the middle of this layout.
        sprites_->SheetSize(sheet);
    }
    sheetName_.assign(sheet);
    Parse(text, s.richText);
    const float scale =
        std::isfinite(s.pixelScale) && s.pixelScale > 0.f ? std::clamp(s.pixelScale, 1e-3f, 64.f) : 1.f;
    const RectF rect = std::isfinite(s.rect.x) && std::isfinite(s.rect.y) && std::isfinite(s.rect.w) &&
                               std::isfinite(s.rect.h)
                           ? s.rect
                           : RectF{};
    TextSettings fixed = s;
    fixed.rect = {rect.x, rect.y, std::max(0.f, rect.w), std::max(0.f, rect.h)};
    auto pxOf = [&](int size) {
        return std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * scale)), 1, 512);
    };
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;

    int size = std::max(1, s.fontSize);
    if (s.bestFit) {
        int lo = std::max(1, std::min(s.minSize, s.maxSize));
        int hi = std::max(lo, std::max(s.minSize, s.maxSize));
        int best = lo;
        // The largest size whose lines fit the rectangle.
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            const int px = pxOf(mid);
            const float k = static_cast<float>(mid) / static_cast<float>(px);
            if (!Shape(px)) {
                break;
            }
            BreakLines(fixed.rect.w / k, wrap);
            float widest = 0.f;
            for (const Line& l : lines_) {
                widest = std::max(widest, l.width);
            }
            const float spacing = std::isfinite(s.lineSpacing) ? std::clamp(s.lineSpacing, 0.f, 10.f) : 1.f;
            // A size that fits only by cutting a word in two does not fit.
            const bool fits =
                static_cast<float>(lines_.size()) * lineHeightPx_ * spacing * k <= fixed.rect.h + 0.5f * k &&
                (wrap || widest * k <= fixed.rect.w + 0.5f * k) && !wordBroken_;
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    const int px = pxOf(size);
    const float k = static_cast<float>(size) / static_cast<float>(px);
    if (!Shape(px)) {
        out.characters.resize(chars_.size());
        out.fits = chars_.empty();
        return;
    }
    BreakLines(fixed.rect.w / k, wrap);
    Emit(fixed, size, px, out);
}

// Lays out with rich text off, so tags appear as written and the layout does not ask for sprite
// art; this lets it be called while such art is being made.
void TextSystem::Paint(Bitmap& into, std::string_view text, int pixelSize, Color color, int x, int y, int w,
                       int h) {
    if (w <= 0 || h <= 0 || text.empty()) {
        return;
    }
    TextSettings s;
    s.fontSize = std::clamp(pixelSize, 4, 512);
    s.alignment = TextAnchor::MiddleCenter;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.richText = false;
    s.rect = {0.f, 0.f, static_cast<float>(w), static_cast<float>(h)};
    s.pixelScale = 1.f;
    thread_local TextLayout layout;
    Layout(text, s, layout);
    // Text wider than 92% of the box is laid out again, aimed at 90% of it: a size of 20 giving
    // 120 px in a box of 100 becomes 20 * 100 * 0.9 / 120 = 15. The size does not go below 4.
    if (layout.preferredSize.x > static_cast<float>(w) * 0.92f && layout.preferredSize.x > 0.f) {
        s.fontSize = std::max(4, static_cast<int>(static_cast<float>(s.fontSize) * static_cast<float>(w) *
                                                  0.9f / layout.preferredSize.x));
        Layout(text, s, layout);
    }
    const Color32 c32 = Color32::From(color);
    for (const TextGlyphQuad& q : layout.quads) {
        if (q.sprite || !q.region.Valid()) {
            continue;
        }
        const Bitmap& page = atlas_.PagePixels(q.region.page);
        // The white region stands for a filled bar of any size, as in the missing-glyph box, so
        // its extent comes from the quad. Glyphs are copied pixel for pixel, which works because
        // the scale is 1 here.
        const bool solid = q.region.w == atlas_.White().w && q.region.page == atlas_.White().page &&
                           q.region.x == atlas_.White().x && q.region.y == atlas_.White().y;
        const int qx = x + static_cast<int>(std::lround(q.rect.x));
        // Layout has y upwards and the bitmap downwards, so the quad's top edge is measured from
        // the bottom of the box: with y = 10, h = 40 and a top of 30, row 20.
        const int qy = y + h - static_cast<int>(std::lround(q.rect.yMax()));
        const int qw = solid ? std::max(1, static_cast<int>(std::lround(q.rect.w))) : q.region.w;
        const int qh = solid ? std::max(1, static_cast<int>(std::lround(q.rect.h))) : q.region.h;
        for (int yy = 0; yy < qh; ++yy) {
            for (int xx = 0; xx < qw; ++xx) {
                const float cover =
                    solid ? 1.f : static_cast<float>(page.At(q.region.x + xx, q.region.y + yy).a) / 255.f;
                into.Blend(qx + xx, qy + yy, c32, cover);
            }
        }
    }
}

} // namespace Engine
