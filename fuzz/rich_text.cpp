// Text layout of any bytes as rich text (the language table's texts and the game's formatted
// strings reach it): a layout has one cursor per visible character, lines that start inside the
// text, and finite quads. The first bytes choose the settings.
#include "engine/render/Atlas.h"
#include "engine/render/SpriteStore.h"
#include "engine/text/TextSystem.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine::TextureAtlas atlas(1024);
    static Engine::TextSystem text(atlas);
    static Engine::SpriteStore sprites(atlas, nullptr);
    static const bool wired = [] {
        Engine::Bitmap cells(64, 32, {255, 255, 255, 255});
        sprites.AddSheet("Sheet", cells, {{"a", 0, 0, 32, 32, {}}, {"b", 32, 0, 32, 32, {}}});
        text.SetSprites(&sprites);
        return true;
    }();
    (void)wired;
    if (size < 4) {
        return 0;
    }
    Engine::TextSettings s;
    s.fontSize = 4 + data[0] % 60;
    s.alignment = static_cast<Engine::TextAnchor>(data[1] % 9);
    s.horizontalOverflow =
        (data[2] & 1) != 0 ? Engine::HorizontalWrapMode::Overflow : Engine::HorizontalWrapMode::Wrap;
    s.verticalOverflow =
        (data[2] & 2) != 0 ? Engine::VerticalWrapMode::Overflow : Engine::VerticalWrapMode::Truncate;
    s.bestFit = (data[2] & 4) != 0;
    s.lineSpacing = 0.5f + static_cast<float>(data[3] % 8) * 0.25f;
    s.rect = {-150.f, -100.f, static_cast<float>(data[3]) * 2.f, 200.f};
    s.inlineSheet = "Sheet";
    const std::string_view body(reinterpret_cast<const char*>(data + 4), size - 4);
    Engine::TextLayout layout;
    text.Layout(body, s, layout);
    for (const Engine::TextLineInfo& line : layout.lines) {
        if (line.startCharIdx < 0 || static_cast<size_t>(line.startCharIdx) > layout.characters.size()) {
            __builtin_trap();
        }
    }
    for (const Engine::TextCharInfo& c : layout.characters) {
        if (c.line >= static_cast<int>(layout.lines.size()) || !std::isfinite(c.cursorPos.x)) {
            __builtin_trap();
        }
    }
    for (const Engine::TextGlyphQuad& q : layout.quads) {
        if (!std::isfinite(q.rect.x) || !std::isfinite(q.rect.y) || !std::isfinite(q.rect.w) ||
            !std::isfinite(q.rect.h)) {
            __builtin_trap();
        }
    }
    return 0;
}
