/*
 * Turns a colour text into a Color by two routes: text starting with '#' is read as hex digits,
 * any other text is looked up in a fixed table. Both routes meet in a 32-bit value with red in the
 * top byte and alpha in the lowest, which FromRgba spreads into floats. A '#' text that fails is
 * refused at once and does not go on to the names.
 */
#include "engine/HtmlColor.h"

#include <array>
#include <cstdint>

namespace Engine {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};

// Names must be in lower case, since EqualsNoCase folds only the other side. Keep the size equal
// to the list: a spare entry would have an empty name, which an empty text would match.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", 0xFF0000FFu},       {"cyan", 0x00FFFFFFu},   {"blue", 0x0000FFFFu},    {"darkblue", 0x0000A0FFu},
    {"lightblue", 0xADD8E6FFu}, {"purple", 0x800080FFu}, {"yellow", 0xFFFF00FFu},  {"lime", 0x00FF00FFu},
    {"fuchsia", 0xFF00FFFFu},   {"white", 0xFFFFFFFFu},  {"silver", 0xC0C0C0FFu},  {"grey", 0x808080FFu},
    {"gray", 0x808080FFu},      {"black", 0x000000FFu},  {"orange", 0xFFA500FFu},  {"brown", 0xA52A2AFFu},
    {"maroon", 0x800000FFu},    {"green", 0x008000FFu},  {"olive", 0x808000FFu},   {"navy", 0x000080FFu},
    {"teal", 0x008080FFu},      {"aqua", 0x00FFFFFFu},   {"magenta", 0xFF00FFFFu},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

Color FromRgba(uint32_t v) {
    auto ch = [v](unsigned shift) { return static_cast<float>((v >> shift) & 0xFFu) / 255.f; };
    return {ch(24), ch(16), ch(8), ch(0)};
}

bool EqualsNoCase(std::string_view a, std::string_view lowerB) {
    if (a.size() != lowerB.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lowerB[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (!text.empty() && text[0] == '#') {
        const std::string_view hex = text.substr(1);
        const size_t n = hex.size();
        // These lengths also keep the shifts below within 32 bits: at most four doubled digits or
        // eight single ones.
        if (n != 3 && n != 4 && n != 6 && n != 8) {
            return std::nullopt;
        }
        uint32_t rgba = 0;
        for (char c : hex) {
            const int d = HexDigit(c);
            if (d < 0) {
                return std::nullopt;
            }
            // Short forms repeat each digit: "#F80" is "#FF8800".
            rgba = n <= 4 ? (rgba << 8u) | static_cast<uint32_t>(d * 17)
                          : (rgba << 4u) | static_cast<uint32_t>(d);
        }
        // No alpha was given, so opaque is appended: "#F80" has built 0xFF8800 and becomes
        // 0xFF8800FF.
        if (n == 3 || n == 6) {
            rgba = (rgba << 8u) | 0xFFu;
        }
        return FromRgba(rgba);
    }
    for (const NamedColor& c : kNamedColors) {
        if (EqualsNoCase(text, c.name)) {
            return FromRgba(c.rgba);
        }
    }
    return std::nullopt;
}

} // namespace Engine
