/*
 * Draws a sprite as one quad and a figure as a list of shapes, both in the object's own units.
 */
#include "engine/render/WorldDrawable.h"

#include "engine/render/Painter.h"
#include "engine/render/SpriteStore.h"

namespace Engine {

void SpriteRenderer::SetSprite(std::string name) {
    if (name != sprite_) {
        sprite_ = std::move(name);
        resolvedValid_ = false;
    }
}

void SpriteRenderer::Draw(WorldDrawContext& ctx) {
    // The lookup by name runs again only after a name change or when another store draws, since
    // the cached pointer belongs to the store that gave it.
    if (!resolvedValid_ || resolvedStore_ != ctx.sprites.serial()) {
        resolved_ = ctx.sprites.Find(sprite_);
        resolvedStore_ = ctx.sprites.serial();
        resolvedValid_ = true;
    }
    Vec2 s = size_;
    if (s.x == 0.f && s.y == 0.f && resolved_ != nullptr) {
        // A picture of 250 x 80 pixels becomes 2.5 x 0.8 units.
        s = {static_cast<float>(resolved_->width) / 100.f, static_cast<float>(resolved_->height) / 100.f};
    }
    const RectF local{-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    const Affine2 m = ctx.toDevice * Affine2::Scale(flipX_ ? -1.f : 1.f, flipY_ ? -1.f : 1.f);
    // An empty name resolves to null and draws the atlas's white region, giving a plain rectangle
    // in the sprite's colour.
    const AtlasRegion& region = resolved_ != nullptr ? resolved_->region : ctx.painter.atlas().White();
    ctx.painter.Quad(m, local, region, {}, Color32::From(color_));
}

void ShapeFigure::Draw(WorldDrawContext& ctx) {
    const Affine2 m = ctx.toDevice * Affine2::Scale(flipX_ ? -1.f : 1.f, 1.f);
    for (const ShapeDesc& s : shapes_) {
        DrawShape(ctx.painter, m, s);
    }
}

} // namespace Engine
