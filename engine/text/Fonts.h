// The fonts of the interface: a fallback chain of font families found through fontconfig
// (Latin, then Chinese, then Thai by default), opened with FreeType and shaped with HarfBuzz.
//
// Each character cluster (a base character with its combining marks) is drawn with the first
// font of the chain that has every character of the cluster, so Thai marks stay with their
// consonant. A family the machine lacks gets one warning naming the Debian package that provides
// it; play goes on with the fonts found. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace Engine {

struct FontFamily {
    std::string family;        // fontconfig family name, "DejaVu Sans"
    std::string debianPackage; // where it comes from, for the warning
};

// The default chain: DejaVu Sans (fonts-dejavu-core), WenQuanYi Micro Hei (fonts-wqy-microhei),
// Loma (fonts-thai-tlwg).
std::span<const FontFamily> DefaultFontChain();

// One face of the chain at one pixel size.
struct SizedFont {
    int face = 0;
    int pixelSize = 0;
    FT_FaceRec_* ftFace = nullptr;
    hb_font_t* hbFont = nullptr;
    float ascender = 0.f;  // pixels above the baseline
    float descender = 0.f; // pixels below the baseline (positive)
    float lineHeight = 0.f;
};

class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Finds and opens the families in order. Returns how many were found; a missing one is
    // warned about once ("font family \"Loma\" not found: install the Debian package
    // fonts-thai-tlwg"). Also takes font files by path (a family name starting with '/').
    int Load(std::span<const FontFamily> chain);
    int FaceCount() const { return static_cast<int>(faces_.size()); }
    const std::string& FaceFile(int face) const;

    // Whether the face has a glyph for the character.
    bool Has(int face, char32_t cp) const;
    // The first face that has every character of the cluster, else the first that has its first
    // character, else -1 (nothing has it: a missing glyph).
    int FaceFor(std::span<const char32_t> cluster) const;

    // The face at a pixel size (1..512), made on first use and kept.
    SizedFont* Sized(int face, int pixelSize);

private:
    struct Face {
        Face() = default;
        Face(const Face&) = delete;
        Face& operator=(const Face&) = delete;
        ~Face(); // after every FreeType face made from the bytes
        std::string file;
        int index = 0;
        // The font file mapped read-only: FreeType reads the font from here, and only the pages of
        // the tables and glyphs it touches are read from the disk (a CJK font is megabytes).
        const unsigned char* bytes = nullptr;
        size_t size = 0;
        FT_FaceRec_* probe = nullptr; // size-less face for coverage queries
    };

    FT_LibraryRec_* library_ = nullptr;
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<uint32_t, std::unique_ptr<SizedFont>> sized_; // key face << 16 | size
};

} // namespace Engine
