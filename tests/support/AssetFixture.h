// Temporary folders and small package trees for the asset tests.
#pragma once

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace TestSupport {

inline std::string ReadText(const std::filesystem::path& file) {
    return ReadBytes(file);
}

// A small package: two tables, a template, a sprite with binary bytes, a sound.
inline void MakeSmallPackage(const std::filesystem::path& root) {
    WriteText(root / "AssetRaw/Configs/item_tbitem.json", R"([{"id":1,"name":"coin"}])");
    WriteText(root / "AssetRaw/Configs/allSkillData.json", R"({"skills":[]})");
    WriteText(root / "AssetRaw/Actor/Hero_01.prefab", R"({"name":"Hero_01"})");
    WriteText(root / "AssetRaw/UI/icon_gold.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12));
    WriteText(root / "AssetRaw/Audio/click.wav", "RIFF....WAVE");
}

} // namespace TestSupport
