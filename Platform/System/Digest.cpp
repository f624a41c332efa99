#include "Platform/System/Digest.h"

#include <openssl/evp.h>

#include <cstring>

namespace
{
inline uint32_t RotateLeft(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

inline uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// One 64-byte block into the five state words.
void ProcessBlock(uint32_t state[5], const uint8_t* block)
{
    uint32_t words[80];
    for (int i = 0; i < 16; ++i)
        words[i] = ReadBigEndian32(block + 4 * i);
    for (int i = 16; i < 80; ++i)
        words[i] = RotateLeft(words[i - 3] ^ words[i - 8] ^ words[i - 14] ^ words[i - 16], 1);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i)
    {
        uint32_t f, k;
        if (i < 20)
        {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        }
        else if (i < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        }
        else if (i < 60)
        {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t next = RotateLeft(a, 5) + f + e + k + words[i];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}
} // namespace

void ComputeSHA1Digest(const void* data, size_t length, uint8_t digest[kSHA1DigestLength])
{
    uint32_t state[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t remaining = length;
    for (; remaining >= 64; remaining -= 64, bytes += 64)
        ProcessBlock(state, bytes);

    // The tail, the 0x80 marker and the bit length fill one or two last blocks.
    uint8_t tail[128] = {};
    if (remaining != 0)
        memcpy(tail, bytes, remaining);
    tail[remaining] = 0x80;
    const size_t tailSize = remaining < 56 ? 64 : 128;
    const uint64_t bitLength = uint64_t(length) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 1 - i] = uint8_t(bitLength >> (8 * i));
    ProcessBlock(state, tail);
    if (tailSize == 128)
        ProcessBlock(state, tail + 64);

    for (int i = 0; i < 5; ++i)
    {
        digest[4 * i] = uint8_t(state[i] >> 24);
        digest[4 * i + 1] = uint8_t(state[i] >> 16);
        digest[4 * i + 2] = uint8_t(state[i] >> 8);
        digest[4 * i + 3] = uint8_t(state[i]);
    }
}

void ComputeMD5Digest(const void* data, size_t length, uint8_t digest[kMD5DigestLength])
{
    // The one-shot MD5 call is deprecated in OpenSSL 3; the digest interface is the current one.
    EVP_Digest(data, length, digest, nullptr, EVP_md5(), nullptr);
}
