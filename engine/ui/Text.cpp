#include "engine/ui/Text.h"

#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Text::SetText(std::string t) {
    // An equal string keeps the version, and with it the cached layout.
    if (t != text_) {
        text_ = std::move(t);
        ++version_;
    }
}

void Text::AssignText(std::string_view t) {
    if (t != text_) {
        text_.assign(t);
        ++version_;
    }
}

void Text::Reserve(size_t textBytes, size_t glyphs, size_t lines) {
    text_.reserve(textBytes);
    layout_.characters.reserve(glyphs);
    layout_.quads.reserve(glyphs);
    layout_.lines.reserve(lines);
}

void Text::SetAlignment(TextAnchor a) {
    const int v = static_cast<int>(a);
    alignment_ = (v >= 0 && v <= static_cast<int>(TextAnchor::LowerRight)) ? a : TextAnchor::UpperLeft;
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    horizontalOverflow_ = m == HorizontalWrapMode::Overflow ? m : HorizontalWrapMode::Wrap;
}

void Text::SetVerticalOverflow(VerticalWrapMode m) {
    verticalOverflow_ = m == VerticalWrapMode::Overflow ? m : VerticalWrapMode::Truncate;
}

void Text::SetLineSpacing(float s) {
    // std::clamp would let a NaN through, so it is replaced first.
    lineSpacing_ = std::isnan(s) ? 1.f : std::clamp(s, 0.f, 10.f);
}

const TextLayout& Text::UpdateLayout(TextSystem& system, RectF rect, float pixelScale) {
    const float scale = std::isfinite(pixelScale) && pixelScale > 0.f ? pixelScale : 1.f;
    Key key;
    // Keeps a layout built by one text system from being reused with another.
    key.system = system.serial();
    key.version = version_ + std::hash<std::string>{}(spriteSheet_);
    key.fontSize = fontSize_;
    // The key holds the rounded size, not the scale, so small scale changes that round alike share
    // a layout.
    key.rasterSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)));
    key.alignment = static_cast<int>(alignment_);
    key.minSize = minSize_;
    key.maxSize = maxSize_;
    key.rich = richText_;
    key.bestFit = bestFit_;
    key.wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    key.truncate = verticalOverflow_ == VerticalWrapMode::Truncate;
    key.lineSpacing = lineSpacing_;
    key.rect = rect;
    // A serial of 0 means nothing has been laid out yet, whatever key_ holds.
    if (layoutSerial_ != 0 && key == key_) {
        return layout_;
    }
    TextSettings s;
    s.fontSize = fontSize_;
    s.alignment = alignment_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.bestFit = bestFit_;
    s.minSize = minSize_;
    s.maxSize = maxSize_;
    s.rect = rect;
    // The raster size is a whole number of pixels: scale so that fontSize * scale is it.
    s.pixelScale = static_cast<float>(key.rasterSize) / static_cast<float>(fontSize_);
    s.inlineSheet = spriteSheet_;
    system.Layout(text_, s, layout_);
    key_ = key;
    ++layoutSerial_;
    return layout_;
}

void Text::Draw(UiDrawContext& ctx) {
    const TextLayout& l = UpdateLayout(ctx.text, ctx.rect, ctx.toDevice.UniformScale());
    const Color base = DrawnColor(ctx.alpha);
    if (!(base.a > 0.f)) {
        return;
    }
    const Color32 base32 = Color32::From(base);
    const float alpha = std::clamp(ctx.alpha, 0.f, 1.f) * std::clamp(tint().a, 0.f, 1.f);
    for (const TextGlyphQuad& q : l.quads) {
        Color32 c = base32;
        if (q.hasColor) {
            c = q.color;
            // A glyph with its own colour skips the base colour but still fades with the canvas
            // and tint; adding 0.5 rounds to nearest, so 255 at half alpha gives 128.
            c.a = static_cast<uint8_t>(static_cast<float>(c.a) * alpha + 0.5f);
        } else if (q.sprite) {
            // White leaves the sprite's own colours unchanged; only the alpha follows the text.
            c = {255, 255, 255, base32.a};
        }
        ctx.painter.Quad(ctx.toDevice, q.rect, q.region, {}, c);
    }
}

} // namespace Engine
