#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/CoreServices/Hashing/StringHash.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
// The authors' own verification scheme (the one their hash test suite publishes a value for):
// hash the keys {}, {0}, {0,1} ... {0..254} with seed 256 - length, concatenate the results,
// hash that with seed 0 and read the first four bytes little-endian.
template<class Hash> uint32_t VerificationValue(Hash hash)
{
    using Result = decltype(hash(nullptr, 0, 0));
    uint8_t key[256] = {};
    std::vector<uint8_t> hashes(sizeof(Result) * 256);
    for (int i = 0; i < 256; ++i)
    {
        key[i] = uint8_t(i);
        const Result result = hash(key, size_t(i), uint32_t(256 - i));
        memcpy(&hashes[size_t(i) * sizeof(Result)], &result, sizeof(Result));
    }
    const Result final = hash(hashes.data(), hashes.size(), 0);
    uint32_t verification;
    memcpy(&verification, &final, 4);
    return verification;
}

struct Words128
{
    uint64_t words[2];
};

Words128 Spooky128(const void* data, size_t length, uint64_t seed)
{
    Words128 h {{seed, seed}};
    SpookyHash::Hash128(data, length, &h.words[0], &h.words[1]);
    return h;
}

uint32_t Spooky32(const void* data, size_t length, uint64_t seed)
{
    return uint32_t(Spooky128(data, length, seed).words[0]);
}
} // namespace

TEST(MurmurHash, MatchesTheAuthorsVerificationValues)
{
    EXPECT_EQ(VerificationValue([](const void* k, size_t n, uint32_t seed) { return MurmurHash2A(k, n, seed); }),
        0x7FBD4396u);
    EXPECT_EQ(VerificationValue([](const void* k, size_t n, uint32_t seed) { return MurmurHash64A(k, n, seed); }),
        0x1F0D3804u);
}

TEST(SpookyHash, MatchesTheAuthorsPublishedResults)
{
    // The first results of the V2 reference test: 32-bit hash (low word, seed 0) of the bytes
    // 128, 129, ... for lengths 0 to 7.
    const uint32_t expected[]
        = {0x6bf50919, 0x70de1d26, 0xa2b37298, 0x35bc5fbf, 0x8223b279, 0x5bcb315e, 0x53fe88a1, 0xf9f1a233};
    uint8_t buffer[512];
    for (int i = 0; i < 512; ++i)
        buffer[i] = uint8_t(i + 128);
    for (size_t length = 0; length < std::size(expected); ++length)
        EXPECT_EQ(Spooky32(buffer, length, 0), expected[length]) << "length " << length;
}

TEST(SpookyHash, VerificationValuesCoverShortAndLongPaths)
{
    // The verification scheme hashes every short length and, for the final 4096-byte pass, the
    // long path. Pinned V2 values (V2 differs from V1 in both paths, so V1's published values do
    // not apply).
    EXPECT_EQ(VerificationValue(Spooky32), 0xA48BE265u);
    EXPECT_EQ(VerificationValue(Spooky128), 0x893CFCBEu);
}

TEST(SpookyHash, ChainedFieldsDependOnOrderAndSplitPoint)
{
    const char text[] = "abcdefgh";
    uint64_t a1 = 0, a2 = 0;
    SpookyHash::Hash128(text, 4, &a1, &a2);
    SpookyHash::Hash128(text + 4, 4, &a1, &a2);
    uint64_t b1 = 0, b2 = 0;
    SpookyHash::Hash128(text, 8, &b1, &b2);
    EXPECT_FALSE(a1 == b1 && a2 == b2);
}

TEST(CRC32, CheckValueAndAgreementWithZlib)
{
    EXPECT_EQ(CRCDone(UpdateCRC32(CRCBegin(), "123456789", 9)), 0xCBF43926u);
    EXPECT_EQ(CRCDone(UpdateCRC32(CRCBegin(), "", 0)), 0u);

    std::mt19937 random(7);
    std::vector<uint8_t> data(5000);
    for (uint8_t& byte : data)
        byte = uint8_t(random());
    // Every length up to a few slices, every misalignment, and a long run fed in uneven pieces.
    for (size_t offset = 0; offset < 8; ++offset)
    {
        for (size_t length = 0; length < 40; ++length)
        {
            const uint32_t ours = CRCDone(UpdateCRC32(CRCBegin(), data.data() + offset, length));
            ASSERT_EQ(ours, crc32(0, data.data() + offset, uInt(length))) << offset << " " << length;
        }
    }
    uint32_t running = CRCBegin();
    for (size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 3 % 257 + 1)
        running = UpdateCRC32(running, data.data() + at, std::min(piece, data.size() - at));
    EXPECT_EQ(CRCDone(running), crc32(0, data.data(), uInt(data.size())));
}

TEST(HashString32, KnownValues)
{
    struct Case
    {
        const char* text;
        uint32_t hash;
    } cases[] = {
        {"", 0x5902879eu}, {"a", 0xd94aa0cfu}, {"Horizontal", 0xf9ffccc3u},
        {"\xC3", 0x63d01b94u}, // the byte enters sign-extended
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashString32(c.text), c.hash) << c.text;
}
