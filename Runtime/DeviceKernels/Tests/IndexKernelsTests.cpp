/*
 * Checks that RebaseIndices writes in[i] + base modulo 65536 for the requested count and leaves
 * the words around the output alone. One test sweeps counts, bases and alignments over a guarded
 * buffer, and the other passes a zero and a negative count. Both fill the output with a guard word
 * beforehand, so a stray store shows up as a changed word.
 */
#include "Runtime/DeviceKernels/IndexKernels.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr uint16_t kGuard = 0xEEEE;
}

// Every count through the eight-, four- and two-wide steps and the last single index, from and to
// addresses of every 16-bit alignment within a vector, with bases under which some sums wrap.
TEST(IndexKernels, RebaseAddsTheBaseToEveryIndexAndWritesNothingElse)
{
    std::vector<uint16_t> source(40);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint16_t(i * 2049);
    for (uint16_t base : {uint16_t(1), uint16_t(4), uint16_t(65500)})
    {
        for (int count = 0; count <= 27; ++count)
        {
            for (int shift = 0; shift < 8; ++shift)
            {
                SCOPED_TRACE(testing::Message() << "base " << base << ", " << count << " indices, shift " << shift);
                std::vector<uint16_t> out(size_t(count + 2 * 8), kGuard);
                const uint16_t* in = source.data() + shift;
                // Input and output shift in opposite directions, so their relative alignment
                // varies too. At shift 2 the output starts at word 5, with 5 guard words before it
                // and 11 after.
                uint16_t* to = out.data() + 7 - shift;
                RebaseIndices(in, to, count, base);
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ(to[i], uint16_t(in[i] + base)) << "index " << i;
                for (uint16_t* word = out.data(); word < to; ++word)
                    ASSERT_EQ(*word, kGuard) << "before the output";
                for (uint16_t* word = to + count; word < out.data() + out.size(); ++word)
                    ASSERT_EQ(*word, kGuard) << "past the output";
            }
        }
    }
}

TEST(IndexKernels, RebaseOfNoIndicesOrANegativeCountWritesNothing)
{
    const uint16_t in[2] = {1, 2};
    uint16_t out[2] = {kGuard, kGuard};
    RebaseIndices(in, out, -3, 5);
    RebaseIndices(in, out, 0, 5);
    EXPECT_EQ(out[0], kGuard);
    EXPECT_EQ(out[1], kGuard);
}
