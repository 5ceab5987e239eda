// The base of interface elements that draw (images, texts): a colour, whether pointer ray casts
// stop at it, and the tint a control lays over it (its normal, highlighted, pressed or disabled
// look). The canvas walk calls Draw with the element's placement on the output.
#pragma once

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Math.h"

namespace Engine {

class Painter;
class SpriteStore;
class TextSystem;
class RectTransform;

// What a graphic draws with and where: valid during one Draw call.
struct UiDrawContext {
    Painter& painter;
    SpriteStore& sprites;
    TextSystem& text;
    Affine2 toDevice;  // local units to output pixels
    RectF rect;        // the element's rectangle in local units
    float alpha = 1.f; // the canvas groups' alpha above it
};

class Graphic : public Component {
public:
    explicit Graphic(Color initial = Color::White()) : color_(initial) {}

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // Multiplied into the colour when drawn; white unless a control sets its look.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    // The colour drawn: colour times tint, alpha times the groups' alpha.
    Color DrawnColor(float groupAlpha) const;

    virtual void Draw(UiDrawContext& ctx) = 0;

private:
    Color color_;
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

} // namespace Engine
