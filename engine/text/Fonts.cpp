#include "engine/text/Fonts.h"

#include "engine/Context.h"
#include "engine/Log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <set>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

// The order is the order of preference: FaceFor takes the first face that covers a cluster. The
// package name is used only in warnings.
const std::array<FontFamily, 3> kDefaultChain{{
    {"DejaVu Sans", "fonts-dejavu-core"},
    {"WenQuanYi Micro Hei", "fonts-wqy-microhei"},
    {"Loma", "fonts-thai-tlwg"},
}};

std::string Lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 can be as plain char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// fontconfig keeps its configuration for the whole process; it is released at exit so that the
// leak checker of the sanitizer builds sees nothing left behind.
void StartFontconfig() {
    // A static local is initialised once, so repeated calls neither start fontconfig again nor
    // register a second exit handler.
    static const bool started = [] {
        FcInit();
        std::atexit([] { FcFini(); });
        return true;
    }();
    (void)started;
}

// The file and face index fontconfig picks for a family, when its family really is that one
// (fontconfig always answers with something).
bool Locate(const std::string& family, std::string& file, int& index) {
    StartFontconfig();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern == nullptr) {
        return false;
    }
    // Both substitutions have to run before FcFontMatch, which expects a pattern completed by the
    // configuration and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return false;
    }
    bool found = false;
    const std::string wanted = Lower(family);
    FcChar8* name = nullptr;
    // A font can carry several family names, for instance in different languages, so each is
    // compared, ignoring ASCII case, until one fits.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (Lower(reinterpret_cast<const char*>(name)) == wanted) {
            found = true;
            break;
        }
    }
    FcChar8* path = nullptr;
    if (found && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The path belongs to the match pattern, so it is copied into the string before the
        // pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
        int idx = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &idx);
        index = idx;
    } else {
        found = false;
    }
    FcPatternDestroy(match);
    return found;
}

// The whole file mapped read-only; false when it cannot be opened or is empty.
bool MapFile(const std::string& path, const unsigned char*& bytes, size_t& size) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    void* mapped = MAP_FAILED;
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        mapped = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    close(fd); // the mapping keeps the file
    if (mapped == MAP_FAILED) {
        return false;
    }
    bytes = static_cast<const unsigned char*>(mapped);
    size = static_cast<size_t>(st.st_size);
    return true;
}

// One warning per missing family and session.
struct FontWarnings {
    std::set<std::string> warned;
};

void WarnMissing(const FontFamily& f) {
    std::set<std::string>& warned = Context::Current().Get<FontWarnings>().warned;
    if (warned.insert(f.family).second) {
        Log::Warning("font family \"" + f.family + "\" not found: install the Debian package " +
                     f.debianPackage + " (texts that need it draw boxes)");
    }
}

} // namespace

std::span<const FontFamily> DefaultFontChain() {
    return kDefaultChain;
}

FontSet::Face::~Face() {
    if (bytes != nullptr) {
        munmap(const_cast<unsigned char*>(bytes), size);
    }
}

FontSet::FontSet() {
    FT_Init_FreeType(&library_);
}

FontSet::~FontSet() {
    // Release runs from the users down to what they use: HarfBuzz fonts, their FreeType faces, the
    // probes, then the file bytes and last the library. Clearing faces_ earlier would free bytes
    // that open faces still read.
    for (auto& [key, s] : sized_) {
        if (s->hbFont != nullptr) {
            hb_font_destroy(s->hbFont);
        }
        if (s->ftFace != nullptr) {
            FT_Done_Face(s->ftFace);
        }
    }
    sized_.clear();
    for (auto& f : faces_) {
        if (f->probe != nullptr) {
            FT_Done_Face(f->probe);
        }
    }
    faces_.clear();
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
}

int FontSet::Load(std::span<const FontFamily> chain) {
    if (library_ == nullptr) {
        Log::Error("FreeType did not start: no texts can be drawn");
        return 0;
    }
    int found = 0;
    for (const FontFamily& fam : chain) {
        std::string file;
        int index = 0;
        if (!fam.family.empty() && fam.family[0] == '/') {
            file = fam.family;
        } else if (!Locate(fam.family, file, index)) {
            WarnMissing(fam);
            continue;
        }
        auto face = std::make_unique<Face>();
        face->file = file;
        face->index = index;
        if (!MapFile(file, face->bytes, face->size) ||
            FT_New_Memory_Face(library_, face->bytes, static_cast<FT_Long>(face->size), index,
                               &face->probe) != 0) {
            Log::Warning("font file " + file + " cannot be read: install the Debian package " +
                         fam.debianPackage + " again");
            continue;
        }
        faces_.push_back(std::move(face));
        ++found;
    }
    return found;
}

const std::string& FontSet::FaceFile(int face) const {
    return faces_[static_cast<size_t>(face)]->file;
}

bool FontSet::Has(int face, char32_t cp) const {
    if (face < 0 || face >= FaceCount()) {
        return false;
    }
    // FreeType answers 0, the missing glyph, for a character the font does not map.
    return FT_Get_Char_Index(faces_[static_cast<size_t>(face)]->probe, static_cast<FT_ULong>(cp)) != 0;
}

// Prefers a face that covers the whole cluster, so that a base letter and its marks come from one
// font. Failing that, the first face with the leading character is used, and -1 means no face has
// even that.
int FontSet::FaceFor(std::span<const char32_t> cluster) const {
    if (cluster.empty()) {
        return FaceCount() > 0 ? 0 : -1;
    }
    for (int f = 0; f < FaceCount(); ++f) {
        bool all = true;
        for (char32_t cp : cluster) {
            // Joiners and variation selectors need no glyph of their own.
            if (cp == 0x200D || cp == 0x200C || (cp >= 0xFE00 && cp <= 0xFE0F)) {
                continue;
            }
            if (!Has(f, cp)) {
                all = false;
                break;
            }
        }
        if (all) {
            return f;
        }
    }
    for (int f = 0; f < FaceCount(); ++f) {
        if (Has(f, cluster[0])) {
            return f;
        }
    }
    return -1;
}

SizedFont* FontSet::Sized(int face, int pixelSize) {
    if (face < 0 || face >= FaceCount()) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 512);
    const uint32_t key = (static_cast<uint32_t>(face) << 16) | static_cast<uint32_t>(pixelSize);
    if (auto it = sized_.find(key); it != sized_.end()) {
        return it->second.get();
    }
    const Face& f = *faces_[static_cast<size_t>(face)];
    auto s = std::make_unique<SizedFont>();
    s->face = face;
    s->pixelSize = pixelSize;
    if (FT_New_Memory_Face(library_, f.bytes, static_cast<FT_Long>(f.size), f.index, &s->ftFace) != 0) {
        return nullptr;
    }
    FT_Set_Pixel_Sizes(s->ftFace, 0, static_cast<FT_UInt>(pixelSize));
    s->hbFont = hb_ft_font_create_referenced(s->ftFace);
    // Light hinting: metrics stay close to the design, so layout barely depends on the size.
    hb_ft_font_set_load_flags(s->hbFont, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
    const FT_Size_Metrics& m = s->ftFace->size->metrics;
    s->ascender = static_cast<float>(m.ascender) / 64.f;
    s->descender = static_cast<float>(-m.descender) / 64.f;
    s->lineHeight = static_cast<float>(m.height) / 64.f;
    if (s->lineHeight < s->ascender + s->descender) {
        s->lineHeight = s->ascender + s->descender;
    }
    SizedFont* raw = s.get();
    sized_.emplace(key, std::move(s));
    return raw;
}

} // namespace Engine
