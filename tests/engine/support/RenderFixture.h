// A scene drawn off-screen by the real renderer (SDL's software renderer on a surface), and pixel
// probes of its frames.
#pragma once

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

namespace Engine {
inline std::ostream& operator<<(std::ostream& os, Color32 c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
} // namespace Engine

namespace TestSupport {

// Channels within tol of each other (alpha ignored: the surface's alpha is not what is seen).
inline bool Near(Engine::Color32 a, Engine::Color32 b, int tol = 12) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline constexpr Engine::Color32 kRed{255, 0, 0, 255};
inline constexpr Engine::Color32 kGreen{0, 255, 0, 255};
inline constexpr Engine::Color32 kBlue{0, 0, 255, 255};
inline constexpr Engine::Color32 kBlack{0, 0, 0, 255};
inline constexpr Engine::Color32 kWhite{255, 255, 255, 255};

class RenderScene {
public:
    // An output of width x height pixels; a camera "UICamera" (black background) and a Screen
    // canvas "Canvas" with the 1080 x 1920 reference, matching the width.
    RenderScene(int width, int height) : world(std::make_unique<Engine::FixedStepClock>(1.f / 60.f)) {
        std::string error;
        backend = Engine::SdlRenderBackend::CreateOffscreen(width, height, &error);
        if (!backend) {
            ADD_FAILURE() << error;
            std::abort();
        }
        renderer = std::make_unique<Engine::Renderer>(world, *backend);
        camera = world.CreateObject("UICamera")->AddComponent<Engine::Camera>();
        camera->SetBackgroundColor(Engine::Color::Black());
        canvasObject = world.CreateUIObject("Canvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::CanvasScaler>();
    }

    // An image element under parent (the canvas by default) with centred anchors.
    Engine::Image* AddImage(const std::string& name, Engine::Vec2 position, Engine::Vec2 size,
                            Engine::Color color, Engine::GameObject* parent = nullptr) {
        Engine::GameObject* go = world.CreateUIObject(name, &(parent ? parent : canvasObject)->transform());
        go->rectTransform()->SetAnchoredPosition(position);
        go->rectTransform()->SetSizeDelta(size);
        auto* image = go->AddComponent<Engine::Image>();
        image->SetColor(color);
        return image;
    }

    // Steps one frame (which draws it) and reads it back.
    const Engine::Bitmap& Draw() {
        world.Step();
        renderer->ReadFrame(frame);
        return frame;
    }
    // A pixel of the last frame read, top-left origin.
    Engine::Color32 At(int x, int y) const { return frame.At(x, y); }
    // The output pixel of a screen point (the game's pixels, lower-left origin).
    Engine::Color32 AtScreen(float sx, float sy) const {
        const Engine::IRect vp = renderer->Viewport();
        return frame.At(vp.x + static_cast<int>(sx), vp.y + vp.h - 1 - static_cast<int>(sy));
    }
    // The output pixel of a point of the canvas (canvas units from its middle).
    Engine::Color32 AtCanvas(float cx, float cy) const {
        const Engine::IRect vp = renderer->Viewport();
        const float sf = canvas->scaleFactor();
        return AtScreen(static_cast<float>(vp.w) * 0.5f + cx * sf, static_cast<float>(vp.h) * 0.5f + cy * sf);
    }

    std::unique_ptr<Engine::SdlRenderBackend> backend;
    Engine::World world;
    std::unique_ptr<Engine::Renderer> renderer;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::Bitmap frame;
};

} // namespace TestSupport
