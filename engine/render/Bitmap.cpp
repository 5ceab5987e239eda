/*
 * Stores pixels as one block of RGBA bytes, row after row without gaps, and draws into it, copies
 * between images and converts to and from image files. Single-pixel access checks its bounds,
 * while Blit clips first and then copies whole rows. Decode and SavePng go through temporary SDL
 * surfaces, which are freed on each path that created them.
 */
#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace Engine {

Bitmap::Bitmap(int width, int height, Color32 fill) {
    Resize(width, height, fill);
}

void Bitmap::Resize(int width, int height, Color32 fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u);
    // Refills every pixel, old ones included, so nothing of the former image survives a resize.
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Color32 Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::Set(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Bitmap::Blend(int x, int y, Color32 c, float coverage) {
    // Written as a negated test so that a NaN coverage is turned away as well.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !(coverage > 0.f)) {
        return;
    }
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u];
    // Straight alpha: colours are weighted by their alpha and divided by the resulting alpha.
    // White at coverage 0.5 over opaque black gives sa 0.5, oa 1 and a grey of 128. Over a fully
    // transparent pixel the colour stays white and the alpha becomes 128.
    const float sa = std::min(1.f, coverage) * static_cast<float>(c.a) / 255.f;
    const float da = static_cast<float>(p[3]) / 255.f;
    const float oa = sa + da * (1.f - sa);
    // Both sides are fully transparent; mix would divide by zero.
    if (oa <= 0.f) {
        return;
    }
    auto mix = [&](uint8_t s, uint8_t d) {
        const float v = (static_cast<float>(s) * sa + static_cast<float>(d) * da * (1.f - sa)) / oa;
        return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.f, 255.f));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<uint8_t>(std::clamp(oa * 255.f + 0.5f, 0.f, 255.f));
}

void Bitmap::FillRect(int x, int y, int w, int h, Color32 c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx) {
            Set(xx, yy, c);
        }
    }
}

void Bitmap::Blit(const Bitmap& src, int x, int y) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + src.width_), y1 = std::min(height_, y + src.height_);
    // A negative width would turn into a huge byte count in memcpy. Height needs no such test, as
    // the loop then does not run.
    if (x1 <= x0) {
        return;
    }
    // Replaces pixels, alpha included, without blending. A source 10 wide placed at x = -3 copies
    // 7 pixels, starting at its column 3.
    for (int yy = y0; yy < y1; ++yy) {
        std::memcpy(
            &pixels_[(static_cast<size_t>(yy) * static_cast<size_t>(width_) + static_cast<size_t>(x0)) * 4u],
            &src.pixels_[(static_cast<size_t>(yy - y) * static_cast<size_t>(src.width_) +
                          static_cast<size_t>(x0 - x)) *
                         4u],
            static_cast<size_t>(x1 - x0) * 4u);
    }
}

bool Bitmap::Decode(std::string_view bytes, std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    // The 1 hands rw over to SDL_image, which closes it on failure too.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (loaded == nullptr) {
        if (error != nullptr) {
            *error = IMG_GetError();
        }
        return false;
    }
    // RGBA32 means the bytes lie in the order r, g, b, a on any machine, which is the layout of
    // pixels_.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    // Reached only once decoding has worked, so a failed Decode leaves the old image in place.
    Resize(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because an SDL surface may have unused bytes at the end of each row.
        std::memcpy(&pixels_[static_cast<size_t>(y) * static_cast<size_t>(Pitch())],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(Pitch()));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Bitmap::SavePng(const std::string& path, std::string* error) const {
    if (Empty()) {
        if (error != nullptr) {
            *error = "the image is empty";
        }
        return false;
    }
    // The surface borrows the pixels instead of copying them, so freeing it leaves the bitmap's
    // buffer alone. The const_cast is there because SDL takes a plain pointer; saving only reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                                        32, Pitch(), SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error != nullptr) {
            *error = IMG_GetError();
        }
        return false;
    }
    return true;
}

} // namespace Engine
