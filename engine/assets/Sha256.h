// SHA-256 of byte strings and files: how package files are checked against their manifest. Every
// file of a package is hashed at least once at the start, so where the processor has the SHA
// instructions (most x86-64 processors since 2017) the blocks go through them, several times
// faster than the plain rounds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    enum class Rounds {
        Fastest, // the SHA instructions where the processor has them, else the plain rounds
        Plain,   // the plain C++ rounds everywhere (to check the fast ones against)
    };
    explicit Sha256(Rounds rounds = Rounds::Fastest);
    // Whether Fastest uses the processor's SHA instructions here.
    static bool HasShaInstructions();
    // Feeds more bytes; may be called any number of times before Final().
    void Update(const void* data, size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    // The digest of everything fed so far. The object is reset afterwards and can be reused.
    Digest Final();

    // Lower-case hexadecimal digest (64 characters) of a byte string.
    static std::string HexOf(std::string_view bytes);
    // Lower-case hexadecimal digest of a file's contents; nothing when it cannot be read.
    static std::optional<std::string> HexOfFile(const std::filesystem::path& file);
    static std::string ToHex(const Digest& digest);

private:
    // `count` consecutive 64-byte blocks.
    void Blocks(const uint8_t* blocks, size_t count);
    void Block(const uint8_t* block);

    bool fast_ = false;
    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> buffer_;
    size_t buffered_ = 0;
    uint64_t totalBytes_ = 0;
};

} // namespace Engine
