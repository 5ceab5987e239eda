#include "engine/ui/Image.h"

#include "engine/render/Painter.h"
#include "engine/render/SpriteStore.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from c at angle a (radians) leaves rectangle r.
Vec2 RayToEdge(const RectF& r, Vec2 c, float a) {
    const float dx = std::cos(a), dy = std::sin(a);
    float t = 1e30f;
    if (dx > 1e-6f) {
        t = std::min(t, (r.xMax() - c.x) / dx);
    } else if (dx < -1e-6f) {
        t = std::min(t, (r.x - c.x) / dx);
    }
    if (dy > 1e-6f) {
        t = std::min(t, (r.yMax() - c.y) / dy);
    } else if (dy < -1e-6f) {
        t = std::min(t, (r.y - c.y) / dy);
    }
    if (!(t < 1e29f) || t < 0.f) {
        t = 0.f;
    }
    return {c.x + dx * t, c.y + dy * t};
}

// The rectangle of a sprite kept at its ratio inside r, centred.
RectF Fit(const RectF& r, const Sprite& s) {
    if (s.width <= 0 || s.height <= 0 || r.w <= 0.f || r.h <= 0.f) {
        return r;
    }
    const float ratio = static_cast<float>(s.width) / static_cast<float>(s.height);
    float w = r.w, h = r.h;
    if (w / h > ratio) {
        w = h * ratio;
    } else {
        h = w / ratio;
    }
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

} // namespace

void Image::SetSprite(std::string name) {
    if (name != sprite_) {
        sprite_ = std::move(name);
        resolvedValid_ = false;
    }
}

void Image::SetFillAmount(float f) {
    fillAmount_ = std::isnan(f) ? 0.f : std::clamp(f, 0.f, 1.f);
}

void Image::SetFillMethod(FillMethod m) {
    const int v = static_cast<int>(m);
    fillMethod_ = v >= 0 && v <= static_cast<int>(FillMethod::Radial360) ? m : FillMethod::Radial360;
}

const Sprite* Image::Resolve(SpriteStore& store) {
    if (!resolvedValid_ || resolvedStore_ != store.serial()) {
        resolved_ = store.Find(sprite_);
        resolvedStore_ = store.serial();
        resolvedValid_ = true;
    }
    return resolved_;
}

void Image::Draw(UiDrawContext& ctx) {
    const Color c = DrawnColor(ctx.alpha);
    const Color32 c32 = Color32::From(c);
    if (c32.a == 0 || ctx.rect.w <= 0.f || ctx.rect.h <= 0.f) {
        return;
    }
    const Sprite* sp = Resolve(ctx.sprites);
    const AtlasRegion& region = sp != nullptr ? sp->region : ctx.painter.atlas().White();
    RectF r = ctx.rect;

    if (type_ == ImageType::Sliced && sp != nullptr && sp->border.Any()) {
        // Borders keep their size in local units (one unit per sprite pixel); a rectangle too small
        // for them shrinks them evenly.
        float l = sp->border.left, rt = sp->border.right, b = sp->border.bottom, t = sp->border.top;
        const float sx = l + rt > r.w ? r.w / (l + rt) : 1.f;
        const float sy = b + t > r.h ? r.h / (b + t) : 1.f;
        l *= sx;
        rt *= sx;
        b *= sy;
        t *= sy;
        const float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
        const float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
        const float w = static_cast<float>(sp->width), h = static_cast<float>(sp->height);
        const float us[4] = {0.f, sp->border.left / w, 1.f - sp->border.right / w, 1.f};
        const float vs[4] = {0.f, sp->border.bottom / h, 1.f - sp->border.top / h, 1.f};
        for (int iy = 0; iy < 3; ++iy) {
            for (int ix = 0; ix < 3; ++ix) {
                const RectF cell{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
                if (cell.w > 0.f && cell.h > 0.f) {
                    ctx.painter.Quad(ctx.toDevice, cell, region, {us[ix], vs[iy], us[ix + 1], vs[iy + 1]},
                                     c32);
                }
            }
        }
        return;
    }

    if (preserveAspect_ && sp != nullptr && (type_ == ImageType::Simple || type_ == ImageType::Filled)) {
        r = Fit(r, *sp);
    }
    if (type_ != ImageType::Filled) {
        ctx.painter.Quad(ctx.toDevice, r, region, {}, c32);
        return;
    }

    const float f = fillAmount_;
    if (f <= 0.f) {
        return;
    }
    switch (fillMethod_) {
    case FillMethod::Horizontal: {
        const float w = r.w * f;
        const RectF part = fillOrigin_ == 1 ? RectF{r.xMax() - w, r.y, w, r.h} : RectF{r.x, r.y, w, r.h};
        const UvRect uv = fillOrigin_ == 1 ? UvRect{1.f - f, 0.f, 1.f, 1.f} : UvRect{0.f, 0.f, f, 1.f};
        ctx.painter.Quad(ctx.toDevice, part, region, uv, c32);
        return;
    }
    case FillMethod::Vertical: {
        const float h = r.h * f;
        const RectF part = fillOrigin_ == 1 ? RectF{r.x, r.yMax() - h, r.w, h} : RectF{r.x, r.y, r.w, h};
        const UvRect uv = fillOrigin_ == 1 ? UvRect{0.f, 1.f - f, 1.f, 1.f} : UvRect{0.f, 0.f, 1.f, f};
        ctx.painter.Quad(ctx.toDevice, part, region, uv, c32);
        return;
    }
    default:
        break;
    }
    if (f >= 1.f) {
        ctx.painter.Quad(ctx.toDevice, r, region, {}, c32);
        return;
    }
    // Radial: a fan from the centre (the origin corner, the middle of the origin side, or the
    // rectangle's middle) through the rectangle's edge.
    Vec2 centre = r.Center();
    float start = 0.f, sweep = 2.f * kPi;
    if (fillMethod_ == FillMethod::Radial360) {
        // Origin: bottom, right, top, left.
        const float starts[4] = {-kPi / 2.f, 0.f, kPi / 2.f, kPi};
        start = starts[fillOrigin_];
    } else if (fillMethod_ == FillMethod::Radial180) {
        // Origin side: bottom, left, top, right; the sweep starts at one end of that side.
        const Vec2 centres[4] = {
            {r.Center().x, r.y}, {r.x, r.Center().y}, {r.Center().x, r.yMax()}, {r.xMax(), r.Center().y}};
        const float starts[4] = {kPi, kPi / 2.f, 0.f, -kPi / 2.f};
        centre = centres[fillOrigin_];
        start = starts[fillOrigin_];
        sweep = kPi;
    } else {
        // Origin corner: lower left, upper left, upper right, lower right.
        const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
        const float starts[4] = {kPi / 2.f, 0.f, -kPi / 2.f, kPi};
        centre = corners[fillOrigin_];
        start = starts[fillOrigin_];
        sweep = kPi / 2.f;
    }
    const float dir = fillClockwise_ ? -1.f : 1.f;
    if (fillMethod_ != FillMethod::Radial360 && fillClockwise_) {
        // Clockwise sweeps of the half and quarter fills start at the other end.
        start += sweep;
    }
    const float amount = sweep * f;
    std::array<Vec2, 8> points{};
    size_t n = 0;
    points[n++] = RayToEdge(r, centre, start);
    // Corners passed on the way, in order.
    const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    std::array<std::pair<float, Vec2>, 4> passed{};
    size_t passedCount = 0;
    for (const Vec2& corner : corners) {
        const Vec2 d = corner - centre;
        if (d.Length() < 1e-4f) {
            continue;
        }
        float delta = (std::atan2(d.y, d.x) - start) * dir;
        delta = std::fmod(delta, 2.f * kPi);
        if (delta < 0.f) {
            delta += 2.f * kPi;
        }
        if (delta > 1e-5f && delta < amount - 1e-5f) {
            passed[passedCount++] = {delta, corner};
        }
    }
    // At most four: an insertion sort (std::sort on a part of the array trips g++ 12's bounds
    // warning at -O3).
    for (size_t i = 1; i < passedCount; ++i) {
        for (size_t j = i; j > 0 && passed[j].first < passed[j - 1].first; --j) {
            std::swap(passed[j], passed[j - 1]);
        }
    }
    for (size_t i = 0; i < passedCount; ++i) {
        points[n++] = passed[i].second;
    }
    points[n++] = RayToEdge(r, centre, start + dir * amount);
    ctx.painter.TexturedFan(ctx.toDevice, centre, std::span<const Vec2>(points.data(), n), r, region, c32);
}

} // namespace Engine
