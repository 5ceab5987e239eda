// An RGBA image in memory (8 bits per channel, straight alpha, rows top to bottom), with PNG
// reading and writing.
#pragma once

#include "engine/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color32 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    // Four bytes per pixel, width * 4 bytes per row.
    uint8_t* Data() { return pixels_.data(); }
    const uint8_t* Data() const { return pixels_.data(); }
    int Pitch() const { return width_ * 4; }

    // Keeps the buffer's capacity, so a steady size reuses it. Sizes below 0 count as 0.
    void Resize(int width, int height, Color32 fill = {});
    // Pixels outside the image read as transparent black and are not written.
    Color32 At(int x, int y) const;
    void Set(int x, int y, Color32 c);
    // Alpha-blends c over the pixel (coverage 0..1 scales c's alpha).
    void Blend(int x, int y, Color32 c, float coverage = 1.f);
    void FillRect(int x, int y, int w, int h, Color32 c);
    // Copies src to (x, y), clipped to this image.
    void Blit(const Bitmap& src, int x, int y);

    // A PNG or JPEG image from memory; false with a reason in *error. The size its header gives is
    // checked first: an image wider or taller than kMaxDecodeSide is refused before any pixel is
    // decoded (a small file can announce a picture of gigabytes).
    bool Decode(std::string_view bytes, std::string* error);
    static constexpr int kMaxDecodeSide = 4096;
    bool SavePng(const std::string& path, std::string* error) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace Engine
