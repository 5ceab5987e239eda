#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace Engine {

Bitmap::Bitmap(int width, int height, Color32 fill) {
    Resize(width, height, fill);
}

void Bitmap::Resize(int width, int height, Color32 fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u;
    if (fill.r == fill.g && fill.g == fill.b && fill.b == fill.a) {
        pixels_.assign(bytes, fill.r); // one pass (an atlas page is megabytes of zeros)
        return;
    }
    pixels_.resize(bytes);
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

namespace {

uint32_t BigEndian(std::string_view b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    }
    return v;
}

// The format and the size an image's header gives, without decoding it: "" with the reason when
// the bytes are neither a PNG nor a JPEG with a frame header.
std::string ImageHeader(std::string_view b, const char*& type, uint32_t& width, uint32_t& height) {
    static constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
    if (b.substr(0, kPng.size()) == kPng) {
        // The first chunk is IHDR: length, type, width, height.
        if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
            return "a PNG without its header chunk";
        }
        // Every chunk must lie inside the file up to the end chunk: the decoder would otherwise
        // skip a chunk that runs past the end one short read at a time, for as long as the
        // length it announces (up to 4 GiB).
        size_t at = kPng.size();
        for (;;) {
            if (at + 12 > b.size()) {
                return "a PNG without its end chunk";
            }
            const uint32_t length = BigEndian(b, at, 4);
            if (length > 0x7FFFFFFFu || length > b.size() - at - 12) {
                return "a PNG whose chunk runs past the end of the file";
            }
            const bool end = b.substr(at + 4, 4) == "IEND";
            at += 12 + length;
            if (end) {
                break;
            }
        }
        type = "PNG";
        width = BigEndian(b, 16, 4);
        height = BigEndian(b, 20, 4);
        return {};
    }
    if (b.size() >= 2 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8) {
        // Segments up to the frame header (SOF0 to SOF15 but DHT, JPG and DAC).
        size_t at = 2;
        while (at + 4 <= b.size()) {
            if (static_cast<uint8_t>(b[at]) != 0xFF) {
                return "a JPEG whose segments are broken";
            }
            const uint8_t marker = static_cast<uint8_t>(b[at + 1]);
            if (marker == 0xFF) {
                ++at; // fill byte
                continue;
            }
            const uint32_t length = BigEndian(b, at + 2, 2);
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                if (length < 7 || at + 9 > b.size()) {
                    return "a JPEG with a short frame header";
                }
                type = "JPG";
                height = BigEndian(b, at + 5, 2);
                width = BigEndian(b, at + 7, 2);
                return {};
            }
            if (marker == 0xDA || marker == 0xD9 || length < 2) {
                break; // image data or the end before any frame header
            }
            at += 2 + length;
        }
        return "a JPEG without a frame header";
    }
    return "neither a PNG nor a JPEG image";
}

} // namespace

bool Bitmap::Decode(std::string_view bytes, std::string* error) {
    const char* type = nullptr;
    uint32_t w = 0, h = 0;
    if (std::string why = ImageHeader(bytes, type, w, h); !why.empty()) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    }
    if (w > static_cast<uint32_t>(kMaxDecodeSide) || h > static_cast<uint32_t>(kMaxDecodeSide)) {
        if (error != nullptr) {
            *error = "an image of " + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels is larger than " + std::to_string(kMaxDecodeSide) + " x " +
                     std::to_string(kMaxDecodeSide);
        }
        return false;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        if (error != nullptr) {
            *error = "an image file of more than 2 GiB";
        }
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    // The type the header named: SDL_image does not guess again from other bytes.
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type);
    if (loaded == nullptr) {
        if (error != nullptr) {
            *error = IMG_GetError();
        }
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    Resize(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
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
