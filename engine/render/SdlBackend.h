// The drawing device on SDL2's renderer.
//
// Window mode: a resizable, high-DPI aware window with an accelerated renderer and vsync, or the
// software renderer when the machine has no accelerated one. Off-screen mode: the software
// renderer on an RGBA surface, which needs no display (it works with SDL_VIDEODRIVER=dummy and
// without initialising SDL's video at all).
#pragma once

#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace Engine {

class SdlRenderBackend final : public RenderBackend {
public:
    // nullptr with the reason in *error when SDL cannot make it.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height, std::string* error);
    // Initialises SDL's video; nullptr with the reason when there is no display to open a window
    // on (no video driver, or only the dummy or off-screen driver).
    static std::unique_ptr<SdlRenderBackend> CreateWindow(const std::string& title, int width, int height,
                                                          std::string* error);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    int OutputWidth() const override;
    int OutputHeight() const override;
    int WindowWidth() const override;
    int WindowHeight() const override;
    void Resize(int width, int height) override;

    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(TextureId id, IRect region, const uint8_t* rgba, int pitch) override;
    void DestroyTexture(TextureId id) override;

    void Clear(Color32 c, const IRect* area) override;
    void SetClip(const IRect* clip) override;
    void DrawTriangles(TextureId texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    bool ReadPixels(Bitmap& out) override;
    void Present() override;

    bool IsWindow() const { return window_ != nullptr; }
    // The renderer's name ("software", "opengl", ...).
    std::string RendererName() const;
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The SDL texture behind an id (nullptr for 0 or a freed one).
    SDL_Texture* NativeTexture(TextureId id) const;

private:
    SdlRenderBackend() = default;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr; // off-screen only
    SDL_Renderer* renderer_ = nullptr;
    bool videoInitialised_ = false;
    std::vector<SDL_Texture*> textures_; // index = id - 1; null where freed
};

} // namespace Engine
