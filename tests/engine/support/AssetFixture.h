// Temporary folders and small package trees for the asset tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace TestSupport {

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarn-assets-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
