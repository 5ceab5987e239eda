// Dear ImGui on the engine's renderer: the font atlas becomes a texture of the render backend, and
// each frame's draw lists (triangles, clip rectangles, textures) go to the backend as triangle
// batches, so the editor draws in a window and off-screen alike. Input comes from SDL events.
#pragma once

#include "engine/render/RenderBackend.h"

#include <SDL.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace Zarn::Editor {

class ImGuiBridge {
public:
    // Makes the ImGui context. `fontFile` (may be empty) is a TrueType file used for all text, with
    // the glyphs of `extraGlyphs` (UTF-8) besides Latin; ImGui's own font without it.
    ImGuiBridge(Engine::RenderBackend& backend, const std::string& fontFile, float fontSize,
                const std::string& extraGlyphs);
    ~ImGuiBridge();
    ImGuiBridge(const ImGuiBridge&) = delete;
    ImGuiBridge& operator=(const ImGuiBridge&) = delete;

    // One window event into ImGui's input.
    void HandleEvent(const SDL_Event& event);
    // Starts a frame of dt seconds at the backend's size.
    void NewFrame(float dt);
    // Ends the frame and draws it on the backend (over what is drawn already).
    void Render();

private:
    void UploadFonts();

    Engine::RenderBackend& backend_;
    Engine::TextureId fontTexture_ = 0;
    uint64_t generation_ = 0;
    std::vector<Engine::Vertex> vertices_;
    std::vector<int> indices_;
    std::string clipboard_;
};

} // namespace Zarn::Editor
