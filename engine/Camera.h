// A camera: what it sees (orthographic size, position from its object), in which order it draws
// (depth), and which layers (a 32-bit culling mask). It draws while its object is active and it is
// enabled.
//
// Cameras are orthographic and look down the z axis; their rotation is not used. Screen points are
// pixels of the game's screen (Screen::Width() x Screen::Height()), origin at the lower left, y up;
// the camera sees the whole screen.
#pragma once

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

class Camera final : public Component {
public:
    // Half the visible height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    // Cameras draw from low to high depth.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    // Bit n set: objects of layer n are drawn. All bits set by default.
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    // Layer taken modulo 32.
    bool DrawsLayer(int layer) const { return (cullingMask_ >> (static_cast<unsigned>(layer) & 31u)) & 1u; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    // Enabled and its object active in the hierarchy.
    bool IsDrawing() const { return isActiveAndEnabled(); }

    // Width over height of the screen.
    float aspect() const;
    // World units to screen pixels; z of the result is the point's distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Screen pixels to world units; z of the input is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The x/y part of WorldToScreenPoint as one transform.
    Affine2 WorldToScreen() const;

    // The drawing cameras of a world, by depth (ties in hierarchy order).
    static std::vector<Camera*> DrawingCameras(const World& world);
    // The same into a list the caller keeps (cleared first), so a frame need not allocate.
    static void DrawingCameras(const World& world, std::vector<Camera*>& out);

private:
    float orthographicSize_ = 5.f;
    float depth_ = 0.f;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    Color background_{0.19f, 0.30f, 0.47f, 1.f};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
};

} // namespace Engine
