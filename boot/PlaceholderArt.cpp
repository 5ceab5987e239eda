#include "boot/PlaceholderArt.h"

#include "config/Tables.h"
#include "core/Consts.h"
#include "engine/HtmlColor.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace Zarn {

namespace {

using Data::Consts;
using Engine::Color;
using Engine::PlaceholderSpec;
using Engine::PlaceholderStyle;
using Engine::PlaceholderSymbol;

// The number after a prefix ("public_item_bg_3" -> 3), or -1.
long long Suffix(std::string_view name, std::string_view prefix) {
    // A bare prefix counts as having no number, so "public_item_bg_" alone gives -1.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) {
        return -1;
    }
    long long v = -1;
    const std::string_view digits = name.substr(prefix.size());
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // The whole tail must be consumed: "3" gives 3, while "3x" stops early and gives -1, as does a
    // number too large for long long. from_chars also accepts a minus sign, so callers test for >=
    // 0 instead of comparing with -1.
    return r.ec == std::errc{} && r.ptr == digits.data() + digits.size() ? v : -1;
}

Color Html(std::string_view text) {
    // Text that does not parse gives white, so callers always have a colour to paint with.
    return Engine::ParseHtmlColor(text).value_or(Color::White());
}

// The rarity colours of qualities 0..7, as the rich texts write them.
Color Rarity(long long quality) {
    static const std::array<std::string_view, 8> colours{
        "#8C8C8C",          Consts::GREEN_STR, Consts::BLUE_STR, Consts::PURPLE_STR,
        Consts::ORANGE_STR, Consts::GOLD_STR,  Consts::RED_STR,  Consts::PLATINUM_STR};
    // A quality outside the table falls back to entry 0, the grey: 7 picks the last colour, 8
    // picks grey again.
    return Html(colours[quality >= 0 && quality < 8 ? static_cast<size_t>(quality) : 0u]);
}

// Scales the colour channels and leaves alpha alone: {1, 0.6, 0.2} with k = 0.5 becomes {0.5, 0.3,
// 0.1} at the same opacity.
Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// "Snow White" -> "SW", "Ariel" -> "AR".
std::string Initials(std::string_view name) {
    std::string out;
    bool start = true;
    for (char ch : name) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for bytes of non-ASCII text, hence the unsigned cast.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalpha(c) != 0 && start) {
            out.push_back(static_cast<char>(std::toupper(c)));
        }
        start = std::isalpha(c) == 0;
    }
    // A single word yields one initial, so the next letter after the first character is added to
    // make two.
    if (out.size() == 1) {
        for (size_t i = 1; i < name.size(); ++i) {
            if (std::isalpha(static_cast<unsigned char>(name[i])) != 0) {
                out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(name[i]))));
                break;
            }
        }
    }
    // Longer names are cut to their first two initials, and a name without ASCII letters can end
    // up with an empty label.
    return out.substr(0, 2);
}

PlaceholderSpec Frame(Color c, int w, int h, int border, std::string label = {}) {
    PlaceholderSpec s;
    s.style = PlaceholderStyle::Frame;
    s.width = w;
    s.height = h;
    s.fill = c;
    s.accent = Darker(c, 0.55f);
    s.border = border;
    s.label = std::move(label);
    return s;
}

// The seed chooses the colour independently of the label. Hero heads and card pictures both pass
// the row's Res(), so the two pictures of one hero are coloured from the same seed although their
// sprite names differ.
PlaceholderSpec Emblem(std::string_view seed, std::string label, int w, int h) {
    PlaceholderSpec s;
    s.style = PlaceholderStyle::Emblem;
    s.width = w;
    s.height = h;
    s.fill = Engine::ColorOfName(seed);
    s.accent = Darker(s.fill, 0.6f);
    s.label = std::move(label);
    return s;
}

PlaceholderSpec Badge(Color c, std::string label, int size = 64) {
    PlaceholderSpec s;
    s.style = PlaceholderStyle::Glyph;
    s.width = size;
    s.height = size;
    s.fill = c;
    s.accent = Darker(c, 0.5f);
    s.label = std::move(label);
    return s;
}

PlaceholderSpec DigitSheet() {
    PlaceholderSpec s;
    s.style = PlaceholderStyle::Sheet;
    s.width = 48;
    s.height = 64;
    s.columns = 8;
    // Seven rows of eight cells. The highest index written below is 48, and cells without a digit
    // or mark keep their default content.
    s.cells.resize(56);
    const Color normal = Color::White();
    const Color heal = Html(Consts::GREEN_LIGHT_STR);
    const Color crit = Html(Consts::ORANGE_STR);
    // Each digit is written three times at fixed offsets: 7 lands in cells 20 (normal), 34
    // (healing) and 45 (critical). The damage texts address cells by these indices, so moving an
    // offset changes what they show.
    for (int i = 0; i < 10; ++i) {
        const std::string d(1, static_cast<char>('0' + i));
        s.cells[static_cast<size_t>(13 + i)] = {d, normal};
        s.cells[static_cast<size_t>(27 + i)] = {d, heal};
        s.cells[static_cast<size_t>(38 + i)] = {d, crit};
    }
    s.cells[23] = {"-", normal};
    s.cells[24] = {"+", heal};
    s.cells[48] = {"!", crit};
    return s;
}

} // namespace

Engine::PlaceholderRule GamePlaceholderArt(std::function<const cfg::Tables*()> tables) {
    return [tables = std::move(tables)](std::string_view name) -> std::optional<PlaceholderSpec> {
        const cfg::Tables* t = tables ? tables() : nullptr;
        if (name == kDamageDigitSheet) {
            return DigitSheet();
        }
        if (name == Consts::EQUIP_NULL_BG) {
            return Frame(Rarity(0), 128, 128, 16, "+");
        }
        // Rarity frames carry their rank as marks too: colours alone fail colour-blind players.
        if (const long long q = Suffix(name, "public_item_bg_"); q >= 0) {
            PlaceholderSpec s = Frame(Rarity(q), 128, 128, 16);
            s.pips = q < 8 ? static_cast<int>(q) : 0;
            return s;
        }
        if (const long long q = Suffix(name, Consts::ICON_CARD_FRAME_PREF); q >= 0) {
            PlaceholderSpec s = Frame(Rarity(q), 200, 312, 20);
            s.pips = q < 8 ? static_cast<int>(q) : 0;
            return s;
        }
        if (const long long q = Suffix(name, Consts::ICON_CARD_BG_PREF); q >= 0) {
            PlaceholderSpec s = Frame(Rarity(q), 200, 312, 24);
            s.style = PlaceholderStyle::Panel;
            s.fill = Darker(Rarity(q), 0.8f);
            return s;
        }
        // Races and careers: a shape each (and the old letters as the label, for the readers of
        // sprite names), so that neither colour nor reading is needed to tell them apart.
        if (const long long r = Suffix(name, Consts::ICON_RACE_PREF); r >= 0) {
            static const std::array<const char*, 6> marks{"?", "I", "II", "III", "IV", "V"};
            static constexpr std::array<PlaceholderSymbol, 6> shapes{
                PlaceholderSymbol::Question, PlaceholderSymbol::Triangle, PlaceholderSymbol::Rhombus,
                PlaceholderSymbol::Crescent, PlaceholderSymbol::Star,     PlaceholderSymbol::Ring};
            const size_t i = r >= 0 && r < 6 ? static_cast<size_t>(r) : 0u;
            PlaceholderSpec s = Badge(Engine::ColorOfName(name), marks[i]);
            s.symbol = shapes[i];
            return s;
        }
        if (const long long c = Suffix(name, Consts::ICON_CAREER_PREF); c >= 0) {
            const bool known = c > 0 && c < static_cast<long long>(Consts::CareerStr.size());
            const std::string_view career = known ? Consts::CareerStr[static_cast<size_t>(c)] : "";
            static constexpr std::array<PlaceholderSymbol, 6> shapes{
                PlaceholderSymbol::Question, PlaceholderSymbol::Shield, PlaceholderSymbol::Spark,
                PlaceholderSymbol::Arrow,    PlaceholderSymbol::Sword,  PlaceholderSymbol::Cross};
            PlaceholderSpec s =
                Badge(Engine::ColorOfName(name), career.empty() ? "?" : std::string(1, career[0]));
            s.symbol = shapes[known ? static_cast<size_t>(c) : 0u];
            return s;
        }
        // The currencies as what they are: coins, diamonds and the summoning tickets.
        if (const long long id = Suffix(name, "icon_item_"); id > 0) {
            PlaceholderSpec s;
            s.width = 64;
            s.height = 64;
            if (id == Consts::ITEM_COIN_ID) {
                s.style = PlaceholderStyle::Coin;
                s.fill = Html("#F2B83A");
                return s;
            }
            if (id == Consts::ITEM_DIA_ID) {
                s.style = PlaceholderStyle::Gem;
                s.fill = Html("#4FB8F0");
                return s;
            }
            if (id >= Consts::ITEM_CKJ1_ID && id <= Consts::ITEM_CKJ1_ID + 3) {
                // One colour per kind of ticket: the summon, race, limited and special ones.
                static constexpr std::array<std::string_view, 4> kTickets{"#E0656B", "#9C7BE8", "#E8A33C",
                                                                          "#4DBF8F"};
                s.style = PlaceholderStyle::Ticket;
                s.fill = Html(kTickets[static_cast<size_t>(id - Consts::ITEM_CKJ1_ID)]);
                return s;
            }
        }
        // Hero heads and card pictures: the hero's initials on the hero's colour.
        const bool head = name.starts_with(Consts::ICON_CHARA_PREF);
        const bool card = name.starts_with(Consts::ICON_CARD_HERO_PREF);
        if ((head || card) && t != nullptr) {
            const long long id = Suffix(name, head ? Consts::ICON_CHARA_PREF : Consts::ICON_CARD_HERO_PREF);
            for (const auto& row : t->TbCard().DataList()) {
                if (row.Id() == id) {
                    return Emblem(row.Res(), Initials(row.Nameen()), head ? 155 : 200, head ? 170 : 312);
                }
            }
            for (const auto& row : t->TbItem().DataList()) {
                if (row.Icon() == name) {
                    return Emblem(name, Initials(row.Nameen()), 128, 128);
                }
            }
        }
        // The current stage's marker: a bright ring around its icon.
        if (name.starts_with("icon_curlvmarker_")) {
            return Frame(Html(Consts::GOLD_STR), 128, 128, 14);
        }
        // Stage icons of the stage page: cleared gold, locked grey, the current one green; the
        // boss stages red-rimmed.
        if (name.starts_with("icon_stage_")) {
            const bool boss = name.find("boss") != std::string_view::npos;
            Color fill = Html(Consts::GREEN_STR);
            if (name.ends_with("_unclear")) {
                fill = Rarity(0);
            } else if (name.ends_with("_clear")) {
                fill = Html(Consts::GOLD_STR);
            }
            PlaceholderSpec s = Badge(fill, boss ? "B" : "", boss ? 96 : 72);
            s.accent = boss ? Html(Consts::RED_STR) : Darker(fill, 0.5f);
            return s;
        }
        // The claw machine's parts, drawn as what they are (not as lettered squares): the claw's
        // steel tip, and the belt, gauge and energy cells that their images tint.
        if (name == "claw_tip") {
            PlaceholderSpec s;
            s.style = PlaceholderStyle::Panel;
            s.width = 48;
            s.height = 32;
            s.fill = Html("#9AA3AD");
            s.accent = Html("#5C636B");
            s.border = 10;
            return s;
        }
        // Plain pieces that are tinted by their images: bars (slider fills) and white frames.
        if (name == "bar" || name == "white" || name == "frame_white" || name == "belt" ||
            name == "energy_bar" || name == "energy_cell") {
            PlaceholderSpec s;
            s.style = name == "frame_white" ? PlaceholderStyle::Frame : PlaceholderStyle::Panel;
            s.width = 32;
            s.height = 32;
            s.fill = Color::White();
            s.accent = {0.85f, 0.85f, 0.85f, 1.f};
            s.border = 8;
            return s;
        }
        if (name.starts_with("icon_equip_")) {
            // icon_equip_<position>_<career>: the slot's first letter.
            const long long pos = name.size() > 11 ? name[11] - '0' : 0;
            const std::string_view slot = pos > 0 && pos < static_cast<long long>(Consts::EquStr.size())
                                              ? Consts::EquStr[static_cast<size_t>(pos)]
                                              : "?";
            return Emblem(name, std::string(1, slot[0]), 128, 128);
        }
        // The main city's notice and task buttons carry no caption: a mark each says what they are.
        if (name == "btn_notice" || name == "btn_task") {
            return name == "btn_notice" ? Badge(Html("#B8453F"), "!", 96)
                                        : Badge(Html("#2F6DA3"), "\u2713", 96);
        }
        if (name.find("btn") != std::string_view::npos) {
            PlaceholderSpec s;
            s.style = PlaceholderStyle::Button;
            s.width = 96;
            s.height = 64;
            s.fill = Engine::ColorOfName(name);
            s.border = 20;
            return s;
        }
        if (name.find("bg") != std::string_view::npos || name.find("panel") != std::string_view::npos) {
            PlaceholderSpec s;
            s.style = PlaceholderStyle::Panel;
            s.width = 64;
            s.height = 64;
            s.fill = Darker(Engine::ColorOfName(name), 0.5f);
            s.accent = Engine::ColorOfName(name);
            s.border = 16;
            return s;
        }
        return std::nullopt;
    };
}

} // namespace Zarn
