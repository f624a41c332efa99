/*
 * Checks a four-word xorshift generator: how a seed fills its state, whether its output matches
 * the C reference draw by draw, and how floats and bytes are taken from an output.
 */
#include "Runtime/CoreServices/Math/XorShiftRandom.h"

#include <gtest/gtest.h>

#include <cstdint>

// The published reference, compiled from C (XorShift128Reference.c).
extern "C" void xor128_set_state(uint32_t x, uint32_t y, uint32_t z, uint32_t w);
extern "C" uint32_t xor128(void);

TEST(XorShiftRandom, SeedChainsTheWordsAndSeedZeroIsTheConstructedState)
{
    const XorShiftRandom constructed;
    const XorShiftRandom zero = XorShiftRandom::Seeded(0);
    for (const XorShiftRandom& random : {constructed, zero})
    {
        EXPECT_EQ(random.x, 0u);
        EXPECT_EQ(random.y, 1u);
        EXPECT_EQ(random.z, 1812433254u);
        EXPECT_EQ(random.w, 1900727103u);
    }
    // Each word is the previous one times 1812433253 plus 1, modulo 2^32, so seed 0 gives 0, 1,
    // 1812433254 and so on. The largest seed makes the multiplication wrap.
    const XorShiftRandom seeded = XorShiftRandom::Seeded(0xFFFFFFFFu);
    EXPECT_EQ(seeded.y, 0xFFFFFFFFu * 1812433253u + 1u);
    EXPECT_EQ(seeded.w, (seeded.z * 1812433253u) + 1u);
}

TEST(XorShiftRandom, MatchesThePublishedReferenceFromAnyState)
{
    // The paper's own start state, then two seeded ones.
    const XorShiftRandom starts[] = {{123456789u, 362436069u, 521288629u, 88675123u}, XorShiftRandom::Seeded(0),
        XorShiftRandom::Seeded(4920u)};
    for (XorShiftRandom random : starts)
    {
        // The reference keeps its state in static variables, so it must be set anew for each
        // start.
        xor128_set_state(random.x, random.y, random.z, random.w);
        for (int i = 0; i < 100000; ++i)
            ASSERT_EQ(random.Next(), xor128()) << "draw " << i;
    }
}

TEST(XorShiftRandom, FloatCoversZeroToOneInclusiveAndByteIsTheTopOfItsBits)
{
    // With x = 0 the next output is w ^ (w >> 19); for 23-bit values that map is its own inverse.
    const auto withNext = [](uint32_t output) { return XorShiftRandom {0, 0, 0, output ^ (output >> 19)}; };
    // 0x7FFFFF >> 19 is 0xF, so `w` becomes 0x7FFFF0, and the generator's step turns that back
    // into 0x7FFFFF.
    XorShiftRandom largest = withNext(0x7FFFFFu);
    // Draws from a copy, so that `largest` still has this output ahead of it for NextFloat.
    EXPECT_EQ(XorShiftRandom(largest).Next(), 0x7FFFFFu);
    EXPECT_EQ(largest.NextFloat(), 1.0f);
    XorShiftRandom belowLargest = withNext(0x7FFFFEu);
    EXPECT_LT(belowLargest.NextFloat(), 1.0f);
    XorShiftRandom zero = withNext(0);
    EXPECT_EQ(zero.NextFloat(), 0.0f);
    // The byte is bits 15..22.
    XorShiftRandom byte = withNext(0x5A8000u | 0x7FFFu);
    // 0x5A8000 >> 15 is 0xB5, and the 15 set bits below must not round it up.
    EXPECT_EQ(byte.NextByte(), 0xB5);

    XorShiftRandom many = XorShiftRandom::Seeded(5);
    for (int i = 0; i < 100000; ++i)
    {
        const float f = many.NextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
}
