// Images and sprite sheets of the package: a PNG or JPEG decoded and stored as a sprite, or (for an
// input that starts with '{') a sheet description over a fixed 64 x 64 image.
#include "engine/Log.h"
#include "engine/assets/AssetPackage.h"
#include "engine/render/Atlas.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteStore.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// A real PNG written by the engine once, for the sheet descriptions to cut.
const std::string& SheetImage() {
    static const std::string bytes = [] {
        const auto file = std::filesystem::temp_directory_path() /
                          ("zarn-fuzz-sheet-" + std::to_string(::getpid()) + ".png");
        Engine::Bitmap image(64, 64, {40, 80, 120, 255});
        std::string error;
        if (!image.SavePng(file.string(), &error)) {
            __builtin_trap();
        }
        std::ifstream in(file, std::ios::binary);
        std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return out;
    }();
    return bytes;
}

Engine::AssetPtr MakeAsset(const std::string& name, std::string bytes) {
    auto a = std::make_shared<Engine::Asset>();
    a->name = name;
    a->path = name;
    a->bytes = std::move(bytes);
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::Log::SetQuiet(true);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool sheet = !input.empty() && input[0] == '{';
    Engine::TextureAtlas atlas(256);
    Engine::SpriteStore store(atlas, nullptr);
    store.SetLoader([&](std::string_view name) -> Engine::AssetPtr {
        if (name == "sheet") {
            return MakeAsset("sheet", sheet ? SheetImage() : input);
        }
        if (name == "sheet.sheet" && sheet) {
            return MakeAsset("sheet.sheet", input);
        }
        return nullptr;
    });
    if (sheet) {
        if (store.LoadSheet("sheet")) {
            for (int i = 0; i < store.SheetSize("sheet"); ++i) {
                const Engine::Sprite* s = store.SheetSprite("sheet", i);
                if (s == nullptr || s->width < 0 || s->height < 0 || s->width > 64 || s->height > 64) {
                    __builtin_trap(); // every frame lies inside the image
                }
            }
        }
        return 0;
    }
    Engine::Bitmap image;
    std::string error;
    if (image.Decode(input, &error)) {
        if (image.width() > Engine::Bitmap::kMaxDecodeSide ||
            image.height() > Engine::Bitmap::kMaxDecodeSide) {
            __builtin_trap(); // the announced bound holds for what was decoded
        }
    } else if (error.empty()) {
        __builtin_trap(); // a refusal says why
    }
    // The same bytes as a package sprite: a picture or a placeholder, never nothing.
    if (store.Find("sheet") == nullptr) {
        __builtin_trap();
    }
    return 0;
}
