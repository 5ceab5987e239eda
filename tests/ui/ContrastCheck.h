// The contrast check: every label shown in a drawn frame against the pixels behind it. The frame
// is drawn twice, with its labels and without them; the pixels that change inside a label's glyph
// boxes are its glyphs (another label's glyphs crossing its rectangle are not), and the label's
// colour is measured against what lies behind each of them (the
// relative-luminance contrast ratio of the usual accessibility rules). A label passes when nine
// glyph pixels in ten reach the ratio (the others are edges on a rim or a shadow).
#pragma once

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace ContrastCheck {

struct Finding {
    std::string element;
    std::string text;
    float ratio = 0.f; // reached by nine glyph pixels in ten
    std::string ToString() const {
        char r[16];
        std::snprintf(r, sizeof r, "%.2f", static_cast<double>(ratio));
        return element + " \"" + text + "\" reaches " + r + " : 1";
    }
};

inline float Linear(float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
inline float Luminance(float r, float g, float b) {
    return 0.2126f * Linear(r) + 0.7152f * Linear(g) + 0.0722f * Linear(b);
}
inline float Ratio(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

inline std::string PathOf(const Engine::GameObject& go) {
    std::string path = go.name();
    for (const Engine::Transform* t = go.transform().parent(); t != nullptr; t = t->parent()) {
        path = t->gameObject()->name() + "/" + path;
    }
    return path;
}

inline void Collect(Engine::Transform& t, std::vector<Engine::Text*>& out) {
    if (!t.gameObject()->activeInHierarchy()) {
        return;
    }
    if (auto* text = t.gameObject()->GetComponent<Engine::Text>();
        text != nullptr && text->enabled() && !text->text().empty() && text->color().a > 0.5f) {
        out.push_back(text);
    }
    for (int i = 0; i < t.childCount(); ++i) {
        Collect(*t.GetChild(i), out);
    }
}

// The labels of the world's frame below the ratio; *judged (when given) counts the labels
// measured; a scope (a path prefix) judges only the labels under it. Draws two frames (the world
// steps twice).
inline std::vector<Finding> Check(Engine::World& world, Engine::Renderer& renderer, float minimum = 4.5f,
                                  int* judged = nullptr, std::string_view scope = {}) {
    std::vector<Engine::Text*> texts;
    for (Engine::Transform* root : world.Roots()) {
        Collect(*root, texts);
    }
    Engine::Bitmap with, without;
    world.Step();
    renderer.ReadFrame(with);
    for (Engine::Text* t : texts) {
        t->SetEnabled(false);
    }
    world.Step();
    renderer.ReadFrame(without);
    for (Engine::Text* t : texts) {
        t->SetEnabled(true);
    }
    const Engine::IRect vp = renderer.Viewport();
    std::vector<Finding> out;
    for (Engine::Text* t : texts) {
        const auto* rt = dynamic_cast<const Engine::RectTransform*>(&t->transform());
        Engine::Canvas* canvas = Engine::CanvasLayout::RootCanvasOf(*t->gameObject());
        if (rt == nullptr || canvas == nullptr || !PathOf(*t->gameObject()).starts_with(scope)) {
            continue;
        }
        const Engine::Camera* cam = Engine::CanvasLayout::EventCamera(*canvas);
        Engine::Vec3 c[4];
        rt->GetWorldCorners(c);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& p : c) {
            const Engine::Vec2 s = Engine::RectTransformUtility::WorldToScreenPoint(cam, p);
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
        // The glyph boxes on the screen (corners 0, 1 and 3 span the rectangle: lower left, upper
        // left, lower right), a pixel wider for the edges.
        const Engine::RectF r = rt->rect();
        struct Quad {
            float x0, y0, x1, y1;
        };
        std::vector<Quad> glyphs;
        const auto screenOf = [&](float lx, float ly) {
            const float u = r.w > 0.f ? (lx - r.x) / r.w : 0.f, v = r.h > 0.f ? (ly - r.y) / r.h : 0.f;
            const Engine::Vec3 w{c[0].x + u * (c[3].x - c[0].x) + v * (c[1].x - c[0].x),
                                 c[0].y + u * (c[3].y - c[0].y) + v * (c[1].y - c[0].y), c[0].z};
            return Engine::RectTransformUtility::WorldToScreenPoint(cam, w);
        };
        for (const Engine::TextGlyphQuad& q : t->layout().quads) {
            const Engine::Vec2 a = screenOf(q.rect.x, q.rect.y), b = screenOf(q.rect.xMax(), q.rect.yMax());
            glyphs.push_back({std::min(a.x, b.x) - 1.f, std::min(a.y, b.y) - 1.f, std::max(a.x, b.x) + 1.f,
                              std::max(a.y, b.y) + 1.f});
        }
        const auto onGlyph = [&glyphs](float x, float y) {
            return std::any_of(glyphs.begin(), glyphs.end(), [x, y](const Quad& g) {
                return x >= g.x0 && x <= g.x1 && y >= g.y0 && y <= g.y1;
            });
        };
        const Engine::Color ink = t->color();
        const float inkL = Luminance(ink.r, ink.g, ink.b);
        std::vector<float> ratios;
        for (int sy = std::max(0, static_cast<int>(y0)); sy < std::min(vp.h, static_cast<int>(y1) + 1);
             ++sy) {
            for (int sx = std::max(0, static_cast<int>(x0)); sx < std::min(vp.w, static_cast<int>(x1) + 1);
                 ++sx) {
                if (!onGlyph(static_cast<float>(sx) + 0.5f, static_cast<float>(sy) + 0.5f)) {
                    continue;
                }
                const int px = vp.x + sx, py = vp.y + vp.h - 1 - sy;
                const Engine::Color32 a = with.At(px, py), b = without.At(px, py);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 90) {
                    continue; // not a glyph's pixel (or one the label barely touches)
                }
                ratios.push_back(Ratio(inkL, Luminance(b.r / 255.f, b.g / 255.f, b.b / 255.f)));
            }
        }
        if (ratios.size() < 8) {
            continue; // not on the screen
        }
        if (judged != nullptr) {
            ++*judged;
        }
        std::sort(ratios.begin(), ratios.end());
        const float reached = ratios[ratios.size() / 10];
        if (reached < minimum) {
            out.push_back({PathOf(*t->gameObject()), t->text(), reached});
        }
    }
    return out;
}

} // namespace ContrastCheck
