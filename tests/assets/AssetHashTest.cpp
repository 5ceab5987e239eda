#include "engine/assets/Sha256.h"

#include "tests/support/AssetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Sha256;

namespace {

struct Vector {
    std::string input;
    const char* digest;
};

// The published FIPS 180 / NIST examples, plus lengths around the padding boundary.
const std::vector<Vector>& Vectors() {
    // Entry 1 has to stay "abc", since the reuse test looks it up by index. The 56-byte input
    // leaves 8 bytes in its block, too few for the marker byte and the 8-byte length, so padding
    // runs into a second block.
    static const std::vector<Vector> v = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmno"
         "pqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"The quick brown fox jumps over the lazy dog",
         "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
    };
    return v;
}

} // namespace

TEST(AssetSha256, StandardVectors) {
    for (const auto& v : Vectors()) {
        EXPECT_EQ(Sha256::HexOf(v.input), v.digest) << "input of " << v.input.size() << " bytes";
    }
}

// The processor's SHA instructions (where it has them) and the plain rounds give the published
// digests, and the same digest as each other for lengths around the block boundaries and for
// runs of many blocks fed in uneven pieces.
TEST(AssetSha256, BothRoundsGiveTheStandardDigests) {
    RecordProperty("sha_instructions", Sha256::HasShaInstructions() ? "yes" : "no");
    for (const Sha256::Rounds rounds : {Sha256::Rounds::Fastest, Sha256::Rounds::Plain}) {
        for (const auto& v : Vectors()) {
            Sha256 h(rounds);
            h.Update(v.input);
            EXPECT_EQ(Sha256::ToHex(h.Final()), v.digest)
                << "input of " << v.input.size() << " bytes, "
                << (rounds == Sha256::Rounds::Plain ? "plain rounds" : "fastest rounds");
        }
    }
    for (size_t len : {63u, 64u, 65u, 127u, 128u, 129u, 640u, 4097u, 70001u}) {
        std::string data(len, '\0');
        for (size_t i = 0; i < len; ++i) {
            data[i] = static_cast<char>((i * 2654435761u) >> 13);
        }
        for (size_t chunk : {1u, 64u, 200u, 70001u}) {
            Sha256 fast(Sha256::Rounds::Fastest), plain(Sha256::Rounds::Plain);
            for (size_t at = 0; at < len; at += chunk) {
                fast.Update(std::string_view(data).substr(at, chunk));
                plain.Update(std::string_view(data).substr(at, chunk));
            }
            EXPECT_EQ(Sha256::ToHex(fast.Final()), Sha256::ToHex(plain.Final()))
                << "length " << len << ", chunk " << chunk;
        }
    }
}

TEST(AssetSha256, PiecewiseFeedingGivesTheSameDigest) {
    // Lengths that end just before, at and after the 56- and 64-byte padding boundaries.
    for (size_t len : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string data(len, '\0');
        for (size_t i = 0; i < len; ++i) {
            // 131 is odd, so the pattern repeats only after 256 bytes and neighbouring 64-byte
            // blocks differ. A lost or swapped block therefore changes the digest.
            data[i] = static_cast<char>((i * 131 + 7) & 0xff);
        }
        const std::string whole = Sha256::HexOf(data);
        for (size_t chunk : {1u, 3u, 63u, 64u, 65u}) {
            Sha256 h;
            // Length 65 in chunks of 64 feeds 64 bytes and then 1, as substr cuts the last piece
            // short. Length 0 never calls Update.
            for (size_t at = 0; at < len; at += chunk) {
                h.Update(std::string_view(data).substr(at, chunk));
            }
            EXPECT_EQ(Sha256::ToHex(h.Final()), whole) << "length " << len << ", chunk " << chunk;
        }
    }
}

TEST(AssetSha256, ObjectIsReusableAfterFinal) {
    Sha256 h;
    h.Update("garbage");
    (void)h.Final();
    h.Update("abc");
    EXPECT_EQ(Sha256::ToHex(h.Final()), Vectors()[1].digest);
}

TEST(AssetSha256, FileDigestMatchesBytesAndMissingFileGivesNothing) {
    TestSupport::TempDir dir;
    std::string big(70000, 'x'); // larger than one read buffer
    big[12345] = 'y';
    TestSupport::WriteText(dir / "big.bin", big);
    // HexOfFile gives an optional, which equals a string only when it holds one, so an unreadable
    // file fails here too.
    EXPECT_EQ(Sha256::HexOfFile(dir / "big.bin"), Sha256::HexOf(big));
    EXPECT_FALSE(Sha256::HexOfFile(dir / "absent.bin").has_value());
}
