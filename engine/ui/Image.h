// An image element: which sprite, tinted how, drawn how (simple, nine-sliced, filled).
#pragma once

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace Engine {

struct Sprite;

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image final : public Graphic {
public:
    // The sprite's asset name; "" draws a plain rectangle in the colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name);
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    // Clamped to 0..1 (a NaN counts as 0).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the corner 0 lower left,
    // 1 upper left, 2 upper right, 3 lower right. Radial180 and Radial360: the side 0 bottom,
    // 1 left (Radial360: right), 2 top, 3 right (Radial360: left). Taken modulo 4.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = ((origin % 4) + 4) % 4; }
    // Radial fills sweep clockwise on the screen (or counter-clockwise).
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    // Simple and filled images keep the sprite's width/height ratio inside the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    void Draw(UiDrawContext& ctx) override;
    AlphaReach alphaReach() const override { return AlphaReach::Picture; }
    void SetAnimatedAlpha(float alpha) override {
        Color c = color();
        c.a = Clamp01(alpha);
        SetColor(c);
    }

private:
    const Sprite* Resolve(SpriteStore& store);

    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.f;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    // The sprite resolved for the current name in a given store (drawing cache).
    const Sprite* resolved_ = nullptr;
    uint64_t resolvedStore_ = 0;
    bool resolvedValid_ = false;
};

} // namespace Engine
