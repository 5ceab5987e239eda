/*
 * Implements the render backend on SDL's 2D renderer, drawing either into a memory surface or into
 * a window. Textures live in textures_ and are known by their index plus one, so 0 can mean no
 * texture, and a freed slot stays null until it is reused. A frame is a run of Clear, SetClip and
 * DrawTriangles calls ended by Present. These calls share the renderer's state: the blend mode set
 * at creation has to be in force whenever triangles are drawn.
 */
#include "engine/render/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Engine {

// DrawTriangles hands Vertex arrays to SDL through a cast without copying. These checks turn a
// changed layout into a compile error instead of garbled geometry.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must be laid out like SDL_Vertex");
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color),
              "Vertex must be laid out like SDL_Vertex");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord),
              "Vertex must be laid out like SDL_Vertex");

namespace {

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

} // namespace

// Asks for no video subsystem, so it also works without a display. On failure the unique_ptr
// destroys the half-built backend, and the destructor skips what was not made yet.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height,
                                                                    std::string* error) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    width = std::max(1, width);
    height = std::max(1, height);
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (b->surface_ == nullptr) {
        SetError(error, std::string("cannot make an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (b->renderer_ == nullptr) {
        SetError(error, std::string("cannot make the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateWindow(const std::string& title, int width,
                                                                 int height, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, std::string("no display: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    // Set straight after the init so that each early return below is matched by a quit in the
    // destructor.
    b->videoInitialised_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver != nullptr ? driver : "";
    // These drivers "open" windows that nobody can see.
    if (driverName.empty() || driverName == "dummy" || driverName == "offscreen" || driverName == "evdev") {
        SetError(error, "no display (video driver \"" + driverName + "\")");
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // The size is in window points. With high DPI allowed the output may have more pixels than
    // that, which is why window and output sizes are asked for separately.
    b->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                         std::max(1, height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (b->window_ == nullptr) {
        SetError(error, std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // Tries the accelerated renderer with vsync first; the software fallback does not ask for
    // vsync, so Present may then not pace the frames.
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (b->renderer_ == nullptr) {
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (b->renderer_ == nullptr) {
        SetError(error, std::string("cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    return b;
}

// Frees in the reverse order of creation: textures belong to the renderer, and the renderer draws
// into the surface or window, so each goes before what it depends on. The video subsystem is left
// last.
SdlRenderBackend::~SdlRenderBackend() {
    for (SDL_Texture* t : textures_) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Starting at 1 and clamping to 1 means a failed query gives 1, so callers can divide by the
// result.
int SdlRenderBackend::OutputWidth() const {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return std::max(1, w);
}

int SdlRenderBackend::OutputHeight() const {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return std::max(1, h);
}

// Window points, not pixels: a 960-point window may have a 1920-pixel output, a scale of 2.
// Off-screen both are the same and the scale is 1.
int SdlRenderBackend::WindowWidth() const {
    if (window_ == nullptr) {
        return OutputWidth();
    }
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return std::max(1, w);
}

int SdlRenderBackend::WindowHeight() const {
    if (window_ == nullptr) {
        return OutputHeight();
    }
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return std::max(1, h);
}

// Only off-screen output is resized here; a window's size belongs to the user and the system. The
// new surface and renderer are both made before the old ones are given up, so a failure leaves the
// backend as it was.
void SdlRenderBackend::Resize(int width, int height) {
    if (window_ != nullptr) {
        return;
    }
    width = std::max(1, width);
    height = std::max(1, height);
    if (surface_->w == width && surface_->h == height) {
        return;
    }
    SDL_Surface* next = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (next == nullptr) {
        return;
    }
    // A software renderer draws into the surface it was made for, so the renderer is made again
    // and its textures with it: the owner uploads them again (deviceGeneration changes).
    SDL_Renderer* nextRenderer = SDL_CreateSoftwareRenderer(next);
    if (nextRenderer == nullptr) {
        SDL_FreeSurface(next);
        return;
    }
    SDL_SetRenderDrawBlendMode(nextRenderer, SDL_BLENDMODE_BLEND);
    // Textures go before their renderer, because SDL_DestroyRenderer frees them as well and would
    // leave dangling pointers here. All ids handed out so far become invalid.
    for (SDL_Texture*& t : textures_) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
    textures_.clear();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = nextRenderer;
    surface_ = next;
    ++deviceGeneration_;
}

// Returns 0 when SDL cannot make the texture. The source rows must be packed without gaps: a width
// of 256 means 1024 bytes per row. With null pixels the content is undefined until UpdateTexture
// fills it.
TextureId SdlRenderBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       std::max(1, width), std::max(1, height));
    if (t == nullptr) {
        return 0;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (rgba != nullptr) {
        SDL_UpdateTexture(t, nullptr, rgba, width * 4);
        ++stats_.textureUploads;
    }
    // Takes the first freed slot, so slot 2 gives id 3. An id may thus return for another texture,
    // and its owner must forget it after DestroyTexture.
    for (size_t i = 0; i < textures_.size(); ++i) {
        if (textures_[i] == nullptr) {
            textures_[i] = t;
            return static_cast<TextureId>(i + 1);
        }
    }
    textures_.push_back(t);
    return static_cast<TextureId>(textures_.size());
}

// rgba points at the region's first pixel, not the image's. pitch is the byte length of a source
// row and may exceed region.w * 4, so a part of a larger bitmap can be sent directly.
void SdlRenderBackend::UpdateTexture(TextureId id, IRect region, const uint8_t* rgba, int pitch) {
    if (id == 0 || id > textures_.size() || textures_[id - 1] == nullptr || region.Empty()) {
        return;
    }
    const SDL_Rect r{region.x, region.y, region.w, region.h};
    SDL_UpdateTexture(textures_[id - 1], &r, rgba, pitch);
    ++stats_.textureUploads;
}

void SdlRenderBackend::DestroyTexture(TextureId id) {
    if (id == 0 || id > textures_.size() || textures_[id - 1] == nullptr) {
        return;
    }
    SDL_DestroyTexture(textures_[id - 1]);
    // The slot is emptied, not erased, because erasing would shift the ids of the textures behind
    // it.
    textures_[id - 1] = nullptr;
}

// Drops the clip first, since SDL_RenderFillRect obeys it. The clip stays off afterwards, so the
// next draw that needs one must set it again.
void SdlRenderBackend::Clear(Color32 c, const IRect* area) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (area == nullptr) {
        SDL_RenderClear(renderer_);
        return;
    }
    const SDL_Rect r{area->x, area->y, area->w, area->h};
    // Without blending the fill replaces the pixels, alpha included, even for a translucent
    // colour. The usual mode is then put back.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Null switches clipping off, which is not the same as an empty rectangle. Negative sizes become
// 0.
void SdlRenderBackend::SetClip(const IRect* clip) {
    if (clip == nullptr) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)};
    SDL_RenderSetClipRect(renderer_, &r);
}

// An id of 0, or one that is freed or out of range, draws with the vertex colours alone. Without
// indices each three vertices form a triangle; a quad of 4 vertices and 6 indices counts as 6 / 3
// = 2.
void SdlRenderBackend::DrawTriangles(TextureId texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices) {
    if (vertices.empty()) {
        return;
    }
    SDL_Texture* t = (texture != 0 && texture <= textures_.size()) ? textures_[texture - 1] : nullptr;
    SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
    ++stats_.geometryCalls;
    stats_.triangles += static_cast<int64_t>(indices.empty() ? vertices.size() / 3 : indices.size() / 3);
}

// out is resized before the read, so its old content is lost even on failure; use it only when
// this returns true.
bool SdlRenderBackend::ReadPixels(Bitmap& out) {
    const int w = OutputWidth(), h = OutputHeight();
    out.Resize(w, h);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.Data(), out.Pitch()) == 0;
}

void SdlRenderBackend::Present() {
    SDL_RenderPresent(renderer_);
}

// The backend keeps ownership: the pointer dies with DestroyTexture or a Resize that takes effect.
SDL_Texture* SdlRenderBackend::NativeTexture(TextureId id) const {
    return id != 0 && id <= textures_.size() ? textures_[id - 1] : nullptr;
}

std::string SdlRenderBackend::RendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) {
        return "unknown";
    }
    return info.name;
}

} // namespace Engine
