// World objects that draw: the hook of the draw walk for everything that is not an interface
// element (sprites on the idle road, skeleton figures, code-built figures).
//
// Every camera whose culling mask has the object's layer draws each active and enabled
// WorldDrawable, ordered by sortingOrder and then by hierarchy order, together with the world
// canvases it sees; one inside a canvas is drawn with the canvas, in its hierarchy order. A new
// kind of figure derives from WorldDrawable and draws its shapes with DrawShape or the Painter
// (skeleton figures are drawn from their pose, SkeletonDrawing.h).
#pragma once

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Math.h"
#include "engine/render/Shapes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class Painter;
class SpriteStore;
class TextSystem;
struct Sprite;

struct WorldDrawContext {
    Painter& painter;
    SpriteStore& sprites;
    TextSystem& text;
    const Camera* camera;  // the camera drawing it; nullptr inside a Screen canvas
    Affine2 worldToDevice; // world units to output pixels (through the camera, or the canvas's)
    // The object's own transform to output pixels (worldToDevice times its world matrix).
    Affine2 toDevice;
};

class WorldDrawable : public Component {
public:
    // Lower orders draw first (further back).
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    virtual void Draw(WorldDrawContext& ctx) = 0;

private:
    int sortingOrder_ = 0;
};

// A sprite in the world, centred on its object; `size` in world units (0 x 0: the sprite's pixels
// at 100 per unit). A flip mirrors it in place.
class SpriteRenderer final : public WorldDrawable {
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name);
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool v) { flipX_ = v; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool v) { flipY_ = v; }

    void Draw(WorldDrawContext& ctx) override;

private:
    std::string sprite_;
    Color color_ = Color::White();
    Vec2 size_;
    bool flipX_ = false;
    bool flipY_ = false;
    const Sprite* resolved_ = nullptr;
    uint64_t resolvedStore_ = 0;
    bool resolvedValid_ = false;
};

// A figure of plain shapes in its object's units, drawn in list order; flipX mirrors it.
class ShapeFigure final : public WorldDrawable {
public:
    std::vector<ShapeDesc>& shapes() { return shapes_; }
    const std::vector<ShapeDesc>& shapes() const { return shapes_; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool v) { flipX_ = v; }

    void Draw(WorldDrawContext& ctx) override;

private:
    std::vector<ShapeDesc> shapes_;
    bool flipX_ = false;
};

} // namespace Engine
