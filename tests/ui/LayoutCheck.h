// The layout check: a template laid out on the 1080 x 1920 reference, in one state (which of its
// elements are switched on) and one language, judged for what a player would see as broken:
//   - a text that does not fit its rectangle with the real fonts (a line wider than the rectangle,
//     lines cut off below, a glyph reaching past the edge, a Latin word broken across lines, a
//     glyph no font has);
//   - an element that takes taps (a button, toggle, slider, scroll view or link) partly covered by
//     a graphic that catches taps and is drawn over it;
//   - a text or an element that takes taps reaching outside the reference screen;
//   - a text or an element that takes taps cut at the edge of a scroll view's mask: most of it
//     shows and a sliver is cut off (one mostly hidden reads as "more beyond", and passes);
//   - a text whose size is none of the text styles' (when the styles are given).
// Elements inside a scroll view are judged by the part of them its mask shows. A text laid out
// with best fit that had to shrink below its style's size is listed (Shrunk), not refused.
#pragma once

#include "boot/LocalText.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/MultipleLinkButton.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace LayoutCheck {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 - x0 < 0.5f || y1 - y0 < 0.5f; }
    Box Intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool Inside(const Box& o, float slack) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
};

inline constexpr Box kReference{-540.f, -960.f, 540.f, 960.f};

struct Finding {
    std::string
        kind; // "text does not fit", "covered", "outside the screen", "cut at a mask", "off the styles"
    std::string element; // path under the template's root
    std::string other;   // the covering element, for "covered"
    std::string detail;
    std::string ToString() const {
        return kind + ": " + element + (other.empty() ? "" : " under " + other) +
               (detail.empty() ? "" : " (" + detail + ")");
    }
};

// A text that had to shrink to fit: its path, its text and the size it was drawn at.
struct Shrunk {
    std::string element;
    std::string text;
    int size = 0, styleSize = 0;
    std::string ToString() const {
        return element + " \"" + text + "\" at " + std::to_string(size) + " of " + std::to_string(styleSize);
    }
};

// The strings a language shows for the language keys.
using Strings = std::map<std::string, std::string, std::less<>>;

inline std::string PathOf(const Engine::GameObject& go, const Engine::GameObject& root) {
    std::string path = go.name();
    for (const Engine::Transform* t = go.transform().parent(); t != nullptr && t->gameObject() != &root;
         t = t->parent()) {
        path = t->gameObject()->name() + "/" + path;
    }
    return path;
}

inline std::optional<Box> WorldBox(const Engine::GameObject& go) {
    const auto* rt = dynamic_cast<const Engine::RectTransform*>(&go.transform());
    if (rt == nullptr) {
        return std::nullopt;
    }
    Engine::Vec3 c[4];
    rt->GetWorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// Switched on up to (not including) stop.
inline bool Shown(const Engine::GameObject& go, const Engine::GameObject* stop) {
    for (const Engine::Transform* t = &go.transform(); t != nullptr && t->gameObject() != stop;
         t = t->parent()) {
        if (!t->gameObject()->activeSelf()) {
            return false;
        }
    }
    return true;
}

// The box the masks above it let through (an empty box when none of it shows).
inline Box Visible(const Engine::GameObject& go, Box b, const Engine::GameObject* stop) {
    for (const Engine::Transform* t = go.transform().parent(); t != nullptr && t->gameObject() != stop;
         t = t->parent()) {
        if (t->gameObject()->GetComponent<Engine::RectMask2D>() != nullptr) {
            if (const auto mask = WorldBox(*t->gameObject())) {
                b = b.Intersect(*mask);
            }
        }
    }
    return b;
}

inline bool TakesTaps(const Engine::GameObject& go) {
    if (const auto* s = go.GetComponent<Engine::Selectable>(); s != nullptr && s->interactable()) {
        return true;
    }
    return go.GetComponent<Engine::ScrollRect>() != nullptr ||
           go.GetComponent<Zarn::UI::MultipleLinkButton>() != nullptr;
}

inline bool CatchesTaps(const Engine::GameObject& go) {
    const auto* g = go.GetComponent<Engine::Graphic>();
    return g != nullptr && g->raycastTarget();
}

inline bool IsUnder(const Engine::GameObject& go, const Engine::GameObject& ancestor) {
    for (const Engine::Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

inline void Collect(Engine::GameObject& go, std::vector<Engine::GameObject*>& out) {
    out.push_back(&go);
    for (int i = 0; i < go.transform().childCount(); ++i) {
        Collect(*go.transform().GetChild(i)->gameObject(), out);
    }
}

inline bool IsLatinLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// The visible characters of a text (rich-text tags dropped), as the layout counts them.
inline std::u32string Characters(std::string_view s, bool rich) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        if (rich && s[i] == '<') {
            const size_t close = s.find('>', i);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

inline std::string Fill(std::string s) {
    // Placeholders get a two-digit number, as a dynamic label's owner fills them.
    for (size_t open = s.find('{'); open != std::string::npos; open = s.find('{', open)) {
        const size_t close = s.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        s.replace(open, close - open + 1, "88");
    }
    return s;
}

// Whether the masks above an element (whole: its box, seen: the part they show) cut a sliver off
// it: it shows, but not whole.
inline bool CutAtMask(const Box& b, const Box& seen) {
    if (seen.Empty()) {
        return false;
    }
    const float w = b.x1 - b.x0, h = b.y1 - b.y0;
    const float hiddenX = w - (seen.x1 - seen.x0), hiddenY = h - (seen.y1 - seen.y0);
    // A sliver cut off: more than a unit and less than a third of the element.
    return (hiddenX > 1.f && hiddenX < w / 3.f) || (hiddenY > 1.f && hiddenY < h / 3.f);
}

inline bool UnderTapTarget(const Engine::GameObject& go, const Engine::GameObject* stop) {
    for (const Engine::Transform* t = go.transform().parent(); t != nullptr && t->gameObject() != stop;
         t = t->parent()) {
        if (TakesTaps(*t->gameObject()) && t->gameObject()->GetComponent<Engine::ScrollRect>() == nullptr) {
            return true;
        }
    }
    return false;
}

// Every text of the tree (shown or not: each can be shown) in the language; then the shown
// elements of the tree as they stand. styles: the sizes of the text styles (empty: not judged);
// shrunk: where the texts that had to shrink are listed (when given).
inline std::vector<Finding> Check(Engine::GameObject& root, const Strings& strings,
                                  Engine::TextSystem& system, const std::vector<int>& styles = {},
                                  std::vector<Shrunk>* shrunk = nullptr) {
    std::vector<Finding> out;
    if (auto* rt = dynamic_cast<Engine::RectTransform*>(&root.transform())) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    }
    std::vector<Engine::GameObject*> all;
    Collect(root, all);
    const Engine::GameObject* stop =
        root.transform().parent() != nullptr ? root.transform().parent()->gameObject() : nullptr;
    for (Engine::GameObject* go : all) {
        auto* text = go->GetComponent<Engine::Text>();
        const auto* rt = dynamic_cast<const Engine::RectTransform*>(&go->transform());
        if (text == nullptr || rt == nullptr) {
            continue;
        }
        if (const auto* local = go->GetComponent<Zarn::UI::LocalText>();
            local != nullptr && !local->key.empty()) {
            const auto it = strings.find(local->key);
            text->SetText(it != strings.end() ? Fill(it->second) : "?" + local->key);
        }
        // Every text, filled when shown or not, is drawn in one of the styles.
        const int styleSize = text->resizeTextForBestFit() ? text->resizeTextMaxSize() : text->fontSize();
        if (!styles.empty() && std::find(styles.begin(), styles.end(), styleSize) == styles.end()) {
            out.push_back({"off the styles", PathOf(*go, root), "", "drawn at " + std::to_string(styleSize)});
        }
        if (text->text().empty()) {
            continue;
        }
        const Engine::RectF r = rt->rect();
        const Engine::TextLayout& layout = text->UpdateLayout(system, r, 1.f);
        if (shrunk != nullptr && text->resizeTextForBestFit() && layout.fits &&
            layout.fontSizeUsed < styleSize) {
            shrunk->push_back({PathOf(*go, root), text->text(), layout.fontSizeUsed, styleSize});
        }
        std::string why;
        float widest = 0.f;
        for (const auto& line : layout.lines) {
            widest = std::max(widest, line.width);
        }
        if (!layout.fits) {
            why = "lines cut off below: " + std::to_string(static_cast<int>(layout.preferredSize.y)) +
                  " tall in " + std::to_string(static_cast<int>(r.h));
        } else if (widest > r.w + 1.f) {
            why = std::to_string(static_cast<int>(widest)) + " wide in " +
                  std::to_string(static_cast<int>(r.w));
        } else if (const auto cut = std::find_if(layout.quads.begin(), layout.quads.end(),
                                                 [&r](const Engine::TextGlyphQuad& q) {
                                                     return q.rect.y < r.y - 1.f ||
                                                            q.rect.yMax() > r.yMax() + 1.f ||
                                                            q.rect.x < r.x - 1.f ||
                                                            q.rect.xMax() > r.xMax() + 1.f;
                                                 });
                   cut != layout.quads.end()) {
            why = "a glyph reaches past the edge (marks above or below the line)";
        } else if (layout.missingGlyphs > 0) {
            why = std::to_string(layout.missingGlyphs) + " glyphs no font has";
        } else {
            const std::u32string chars = Characters(text->text(), text->richText());
            for (size_t i = 1; i < layout.lines.size(); ++i) {
                const auto at = static_cast<size_t>(layout.lines[i].startCharIdx);
                if (at > 0 && at < chars.size() && IsLatinLetter(chars[at - 1]) && IsLatinLetter(chars[at])) {
                    why = "a word broken across lines";
                    break;
                }
            }
        }
        if (!why.empty()) {
            out.push_back({"text does not fit", PathOf(*go, root), "", "\"" + text->text() + "\", " + why});
        }
    }

    std::vector<std::pair<Engine::GameObject*, Box>> shown; // in drawing order
    std::vector<Box> whole;                                 // the same, before the masks
    for (Engine::GameObject* go : all) {
        if (!Shown(*go, stop)) {
            continue;
        }
        if (const auto b = WorldBox(*go)) {
            shown.emplace_back(go, Visible(*go, *b, stop).Intersect(*b));
            whole.push_back(*b);
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        auto [go, box] = shown[i];
        const bool taps = TakesTaps(*go);
        const auto* text = go->GetComponent<Engine::Text>();
        if (box.Empty() || !(taps || (text != nullptr && !text->text().empty()))) {
            continue;
        }
        // A button's own label goes with its button: the button is the one named.
        if (CutAtMask(whole[i], box) && (taps || !UnderTapTarget(*go, stop))) {
            out.push_back({"cut at a mask", PathOf(*go, root), "",
                           std::to_string(static_cast<int>(box.x1 - box.x0)) + " x " +
                               std::to_string(static_cast<int>(box.y1 - box.y0)) + " of " +
                               std::to_string(static_cast<int>(whole[i].x1 - whole[i].x0)) + " x " +
                               std::to_string(static_cast<int>(whole[i].y1 - whole[i].y0)) + " shows"});
        }
        if (!box.Inside(kReference, 0.5f)) {
            out.push_back({"outside the screen", PathOf(*go, root), "",
                           std::to_string(static_cast<int>(box.x0)) + ".." +
                               std::to_string(static_cast<int>(box.x1)) + " x " +
                               std::to_string(static_cast<int>(box.y0)) + ".." +
                               std::to_string(static_cast<int>(box.y1))});
        }
        if (!taps) {
            continue;
        }
        for (size_t j = i + 1; j < shown.size(); ++j) {
            auto [over, overBox] = shown[j];
            // Something lying wholly on a larger target (a window on the mask that closes it, a
            // button on a map) leaves the target's taps around it.
            if (!CatchesTaps(*over) || IsUnder(*over, *go) || overBox.Empty() || overBox.Inside(box, 0.f)) {
                continue;
            }
            const Box both = box.Intersect(overBox);
            if (both.x1 - both.x0 >= 2.f && both.y1 - both.y0 >= 2.f) {
                out.push_back({"covered", PathOf(*go, root), PathOf(*over, root),
                               std::to_string(static_cast<int>(both.x1 - both.x0)) + " x " +
                                   std::to_string(static_cast<int>(both.y1 - both.y0))});
            }
        }
    }
    return out;
}

} // namespace LayoutCheck
