#pragma once

#include <bit>
#include <cstdint>

// Marsaglia's xorshift128 generator with the shift triple (11, 19, 8). Seeding chains each word
// from the previous one (word * 1812433253 + 1), so a default-constructed generator holds the
// state of seed 0. Not thread-safe: one owner steps it.
struct XorShiftRandom
{
    uint32_t x = 0;
    uint32_t y = 1;
    uint32_t z = 1812433254u;
    uint32_t w = 1900727103u;

    void Seed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }

    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // [0, 1]: the low 23 bits times a factor one unit above 2^-23, so the largest value is 1.0.
    float NextFloat() { return float(Next() & 0x7FFFFFu) * std::bit_cast<float>(0x34000001u); }

    // The top 8 of the 23 bits NextFloat uses.
    uint8_t NextByte() { return uint8_t((Next() >> 15) & 0xFFu); }

    static XorShiftRandom Seeded(uint32_t seed)
    {
        XorShiftRandom random;
        random.Seed(seed);
        return random;
    }
};
static_assert(sizeof(XorShiftRandom) == 16, "the state is four 32-bit words");
