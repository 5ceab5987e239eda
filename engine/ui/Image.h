// An image element: which sprite, tinted how, filled how far.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace Engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class Image final : public Component {
public:
    // The sprite's asset name; "" draws a plain rectangle in the colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    // Clamped to 0..1 (a NaN counts as 0).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    // Whether pointer ray casts stop at this image.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

private:
    std::string sprite_;
    Color color_ = Color::White();
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.f;
    bool raycastTarget_ = true;
};

} // namespace Engine
