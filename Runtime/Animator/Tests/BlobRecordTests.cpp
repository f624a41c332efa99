/*
 * Checks how ValueArray is written to and read from a byte stream, and how lookups, masks and key
 * ordering behave on hand-filled values. The stream tests go through BlobOwner, whose allocator
 * holds what the reader creates, and compare exact bytes or the values read back.
 */
#include "Runtime/AnimationCore/Constants/StateKey.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using animrt::math::float4;
TEST(BlobRecord, BoolValuesArePaddedBeforeTheIntCount)
{
    BlobOwner<ValueArray> owner;
    owner.root = blob::NewRecord<ValueArray>(owner.allocator);
    FillArray(owner.root->m_BoolValues, owner.allocator, {true, false, true});
    const std::vector<uint8_t> bytes = WriteBytes(owner);
    const std::vector<uint8_t> expected = {3, 0, 0, 0, 1, 0, 1, 0, /* ints */ 0, 0, 0, 0};
    // The bools take 4 bytes of count, 3 of values and 1 of padding. The five other arrays are
    // empty and write just a count, so 8 + 20 = 28.
    ASSERT_EQ(bytes.size(), 8u + 4 * 5);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), expected);

    BlobOwner<ValueArray> read;
    ReadInto<StreamReadTransfer>(read, bytes);
    ASSERT_EQ(read.root->m_BoolValues.count, 3u);
    EXPECT_TRUE(read.root->m_BoolValues[0]);
    EXPECT_FALSE(read.root->m_BoolValues[1]);
    // An empty array takes nothing from the allocator and points nowhere.
    EXPECT_EQ(read.root->m_IntValues.count, 0u);
    EXPECT_TRUE(read.root->m_IntValues.data.IsNull());
}

TEST(BlobRecord, StoredBoolBytesOtherThanOneReadAsTrue)
{
    BlobOwner<ValueArray> read;
    std::vector<uint8_t> bytes = {2, 0, 0, 0, 0x7F, 0, 0, 0};
    bytes.resize(bytes.size() + 4 * 5, 0);
    ReadInto<StreamReadTransfer>(read, bytes);
    // Copied out as raw bytes, since a check through bool wouldn't show whether 0x7F was stored as
    // 1.
    uint8_t stored[2];
    std::memcpy(stored, read.root->m_BoolValues.begin(), 2);
    EXPECT_EQ(stored[0], 1);
    EXPECT_EQ(stored[1], 0);
}

// Swapping the value as one 16-byte unit would bring it back as (4, 3, 2, 1).
TEST(BlobRecord, FourFloatValuesSwapEachComponent)
{
    BlobOwner<ValueArray> owner;
    owner.root = blob::NewRecord<ValueArray>(owner.allocator);
    FillArray(owner.root->m_QuaternionValues, owner.allocator, {float4(1, 2, 3, 4)});
    std::vector<uint8_t> bytes = WriteBytes(owner);
    // Every value here is four bytes: reverse each word.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
        std::reverse(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at) + 4);
    BlobOwner<ValueArray> read;
    ReadInto<SwappedStreamReadTransfer>(read, bytes);
    ASSERT_EQ(read.root->m_QuaternionValues.count, 1u);
    EXPECT_EQ(read.root->m_QuaternionValues[0], float4(1, 2, 3, 4));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(read.root->m_QuaternionValues.begin()) % 16, 0u);
}

// The result is the position in m_ValueArray, not the index kept in the entry. A missing id and a
// null record both give -1.
TEST(BlobRecord, ValueLookupTakesTheFirstOfSharedIds)
{
    animrt::memory::ChainedAllocator allocator;
    ValueArrayConstant* values = blob::NewRecord<ValueArrayConstant>(allocator);
    FillArray(values->m_ValueArray, allocator, {ValueConstant {5, 0, 1, 0}, ValueConstant {9, 0, 1, 1}, ValueConstant {9, 0, 3, 0}});
    EXPECT_EQ(FindValueIndex(values, 9), 1);
    EXPECT_EQ(FindValueIndex(values, 5), 0);
    EXPECT_EQ(FindValueIndex(values, 6), -1);
    EXPECT_EQ(FindValueIndex(nullptr, 5), -1);
}

// A mask without entries lets an arbitrary id through. Once it has entries, a weight of 0 and an
// unlisted id such as 13 are both out, but id 0 stays in without being listed.
TEST(BlobRecord, SkeletonMaskSelection)
{
    animrt::memory::ChainedAllocator allocator;
    SkeletonMask* mask = blob::NewRecord<SkeletonMask>(allocator);
    EXPECT_TRUE(mask->Contains(1234));
    FillArray(mask->m_Data, allocator, {SkeletonMaskElement {11, 0.0f}, SkeletonMaskElement {12, 0.5f}});
    EXPECT_FALSE(mask->Contains(11));
    EXPECT_TRUE(mask->Contains(12));
    EXPECT_TRUE(mask->Contains(0));
    EXPECT_FALSE(mask->Contains(13));
}

// Bit 53 is bit 21 of the second word. The last word starts at bit 64, so 0x3 covers 64 and 65,
// and 66 is clear.
TEST(BlobRecord, HumanPoseMaskBitsSpanTheThreeWords)
{
    const HumanPoseMask full {0xFFFFFFFF, 0xFFFFFFFF, 0x3};
    EXPECT_TRUE(full.Test(0));
    EXPECT_TRUE(full.Test(65));
    EXPECT_FALSE(full.Test(66));
    const HumanPoseMask goalOnly {0, 1u << (53 - 32), 0};
    EXPECT_TRUE(goalOnly.Test(53));
    EXPECT_FALSE(goalOnly.Test(52));
}

// Compared as signed, 0xFFFFFFFF would be -1 and sort before 1. A key isn't less than itself, as
// sorts and ordered containers require.
TEST(BlobRecord, StateKeysOrderByUnsignedIdThenSignedLayer)
{
    EXPECT_TRUE((StateKey {1, 5}) < (StateKey {0xFFFFFFFF, -1}));
    EXPECT_TRUE((StateKey {7, -1}) < (StateKey {7, 0}));
    EXPECT_FALSE((StateKey {7, 0}) < (StateKey {7, 0}));
}
} // namespace
