/*
 * Checks the SHA-1 and MD5 functions by turning their raw digests into lowercase hexadecimal text
 * and comparing it with known values. Each helper hashes a whole string in one call into a buffer
 * of the digest's own length.
 */
#include "Platform/System/Digest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
std::string HexOf(const uint8_t* digest, size_t length)
{
    std::string text;
    char pair[3];
    for (size_t i = 0; i < length; ++i)
    {
        // Three chars hold two digits and the terminating null; "%02x" keeps the leading zero, so
        // 0x0a gives "0a" and the text is twice the digest's length.
        snprintf(pair, sizeof(pair), "%02x", digest[i]);
        text += pair;
    }
    return text;
}

std::string SHA1Hex(const std::string& bytes)
{
    uint8_t digest[kSHA1DigestLength];
    ComputeSHA1Digest(bytes.data(), bytes.size(), digest);
    return HexOf(digest, sizeof(digest));
}

std::string MD5Hex(const std::string& bytes)
{
    uint8_t digest[kMD5DigestLength];
    ComputeMD5Digest(bytes.data(), bytes.size(), digest);
    return HexOf(digest, sizeof(digest));
}
} // namespace

// Published test vectors, and lengths around the one- and two-block padding boundary.
TEST(DigestTests, SHA1MatchesKnownDigests)
{
    EXPECT_EQ(SHA1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(SHA1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(SHA1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
        "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(SHA1Hex(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    // Padding adds one marker byte and an eight-byte length: 55 + 9 = 64 fills one block exactly,
    // 56 spills into a second, and 64 needs a second block of padding alone.
    EXPECT_EQ(SHA1Hex(std::string(55, 'a')), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
    EXPECT_EQ(SHA1Hex(std::string(56, 'a')), "c2db330f6083854c99d4b5bfb6e8f29f201be699");
    EXPECT_EQ(SHA1Hex(std::string(64, 'a')), "0098ba824b5c16427bd7a1122a5a442a25ec644d");
}

TEST(DigestTests, MD5MatchesKnownDigests)
{
    EXPECT_EQ(MD5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MD5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}
