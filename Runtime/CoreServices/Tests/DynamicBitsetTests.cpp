/*
 * Checks dynamic_bitset both bit by bit and through its 32-bit words, above all that bits past the
 * size stay zero.
 */
#include "Runtime/CoreServices/Containers/dynamic_bitset.h"

#include <gtest/gtest.h>

TEST(DynamicBitset, ShrinkingKeepsLowBitsAndClearsTheRestOfTheLastWord)
{
    dynamic_bitset bits(40, kMemUtility);
    EXPECT_EQ(bits.word_count(), 2u);
    bits.set_all();
    EXPECT_EQ(bits.count(), 40u);
    EXPECT_EQ(bits.words()[1], 0xFFu); // bits 32 to 39 only

    bits.resize(33);
    EXPECT_EQ(bits.size(), 33u);
    EXPECT_EQ(bits.words()[0], 0xFFFFFFFFu);
    // One bit of the second word is still in range, so 0xFF must become 0x1. Stale bits left here
    // would reappear on the next growth.
    EXPECT_EQ(bits.words()[1], 0x1u);
    EXPECT_EQ(bits.count(), 33u);

    // Growing again brings back zeros, not the old bits.
    bits.resize(64);
    EXPECT_FALSE(bits.test(39));
    EXPECT_TRUE(bits.test(32));
    bits.resize(0);
    EXPECT_EQ(bits.words(), nullptr);
    EXPECT_FALSE(bits.any());
}

TEST(DynamicBitset, SetResetAndCopy)
{
    dynamic_bitset bits(100, kMemUtility);
    for (size_t bit : {0, 31, 32, 63, 99})
        bits.set(bit);
    // Bit 63 goes and 64 comes, on either side of a word boundary, so the count stays five.
    bits.reset(63);
    bits.set(64, true);
    dynamic_bitset copy(bits);
    EXPECT_EQ(copy.count(), 5u);
    for (size_t bit : {0, 31, 32, 64, 99})
        EXPECT_TRUE(copy[bit]) << bit;
    EXPECT_FALSE(copy[63]);
    // Clearing the copy must leave bits untouched, which shows that they do not share words.
    copy.reset_all();
    EXPECT_FALSE(copy.any());
    EXPECT_EQ(bits.count(), 5u);
}
