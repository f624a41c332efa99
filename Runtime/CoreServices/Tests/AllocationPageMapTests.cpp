#include "Runtime/CoreServices/Memory/Heaps/AllocationPageMap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
const void* Address(uintptr_t value)
{
    return reinterpret_cast<const void*>(value);
}
} // namespace

// The map only computes with addresses; none of these is ever dereferenced.
TEST(AllocationPageMap, RecordsOneBitPerSixteenBytes)
{
    AllocationPageMap map;
    bool overflow = false;
    ASSERT_TRUE(map.Set(Address(0x7f1234560010), overflow));
    EXPECT_FALSE(overflow);
    EXPECT_TRUE(map.Test(Address(0x7f1234560010)));
    EXPECT_FALSE(map.Test(Address(0x7f1234560000)));
    EXPECT_FALSE(map.Test(Address(0x7f1234560020)));
    // The same address in another 4 GiB region is another entry.
    EXPECT_FALSE(map.Test(Address(0x7e1234560010)));
    EXPECT_FALSE(map.Test(Address(0x1234560010)));

    // One path of nodes: two 1,032-byte levels, a 264-byte level and a leaf.
    size_t onePath = map.GetBookKeepingBytes();
    EXPECT_GE(onePath, 1032u * 2 + 264u);
    ASSERT_TRUE(map.Set(Address(0x7f1234560020), overflow));
    EXPECT_EQ(map.GetBookKeepingBytes(), onePath);

    map.Clear(Address(0x7f1234560010));
    EXPECT_FALSE(map.Test(Address(0x7f1234560010)));
    EXPECT_TRUE(map.Test(Address(0x7f1234560020)));
    map.Clear(Address(0x7f1234560020));
    EXPECT_EQ(map.GetBookKeepingBytes(), 0u);
    EXPECT_EQ(map.GetRegionCount(), 0);
    map.Clear(Address(0x7f1234560020)); // clearing twice is harmless
}

TEST(AllocationPageMap, KeepsWorkingPastTheInlineRegions)
{
    AllocationPageMap map;
    constexpr int kRegions = 40;
    int overflowOpenings = 0;
    for (int region = 0; region < kRegions; ++region)
    {
        // Region 0 is the low 4 GiB, which has its own entry.
        uintptr_t base = static_cast<uintptr_t>(region * 7 + (region == 0 ? 0 : 0x500)) << 32;
        for (uintptr_t offset : {uintptr_t(0x10), uintptr_t(0xFFFF0), uintptr_t(0xFFFFFFF0)})
        {
            bool overflow = false;
            ASSERT_TRUE(map.Set(Address(base + offset), overflow));
            overflowOpenings += overflow;
        }
    }
    EXPECT_EQ(map.GetRegionCount(), kRegions);
    EXPECT_EQ(overflowOpenings, kRegions - AllocationPageMap::kInlineRegionCount);
    for (int region = kRegions - 1; region >= 0; --region)
    {
        uintptr_t base = static_cast<uintptr_t>(region * 7 + (region == 0 ? 0 : 0x500)) << 32;
        EXPECT_TRUE(map.Test(Address(base + 0xFFFF0))) << region;
        EXPECT_FALSE(map.Test(Address(base + 0xFFFE0))) << region;
    }
    // Emptied regions give their entries back, inline ones first reused.
    for (int region = 0; region < kRegions; ++region)
    {
        uintptr_t base = static_cast<uintptr_t>(region * 7 + (region == 0 ? 0 : 0x500)) << 32;
        for (uintptr_t offset : {uintptr_t(0x10), uintptr_t(0xFFFF0), uintptr_t(0xFFFFFFF0)})
            map.Clear(Address(base + offset));
    }
    EXPECT_EQ(map.GetRegionCount(), 0);
    EXPECT_EQ(map.GetBookKeepingBytes(), 0u);
    bool overflow = true;
    ASSERT_TRUE(map.Set(Address(uintptr_t(0x9999) << 32), overflow));
    EXPECT_FALSE(overflow);
}

// Recently used leaves answer without the walk; one that empties is freed, and neither it nor a
// leaf sharing its remembered slot (128 KiB apart) may answer for it afterwards.
TEST(AllocationPageMap, RememberedLeavesNeverAnswerAfterTheyAreFreed)
{
    AllocationPageMap map;
    bool overflow = false;
    constexpr uintptr_t kA = 0x7f0000000010;
    constexpr uintptr_t kSameLeaf = kA + 0x20;
    constexpr uintptr_t kSameSlot = kA + 0x20000;
    for (uintptr_t address : {kA, kSameLeaf, kSameSlot})
        ASSERT_TRUE(map.Set(Address(address), overflow));
    for (uintptr_t address : {kA, kSameLeaf, kSameSlot})
        EXPECT_TRUE(map.Test(Address(address))) << std::hex << address;
    EXPECT_FALSE(map.Test(Address(kA + 0x10)));

    EXPECT_TRUE(map.Clear(Address(kA)));
    EXPECT_FALSE(map.Clear(Address(kA)));
    EXPECT_TRUE(map.Test(Address(kSameLeaf)));
    EXPECT_TRUE(map.Clear(Address(kSameLeaf))); // the leaf's last bit: the leaf is freed
    for (uintptr_t address : {kA, kSameLeaf})
    {
        EXPECT_FALSE(map.Test(Address(address))) << std::hex << address;
        EXPECT_FALSE(map.Clear(Address(address))) << std::hex << address;
    }
    EXPECT_TRUE(map.Test(Address(kSameSlot)));

    // A new leaf over the same addresses starts empty.
    ASSERT_TRUE(map.Set(Address(kSameLeaf), overflow));
    EXPECT_FALSE(map.Test(Address(kA)));
    EXPECT_TRUE(map.Test(Address(kSameLeaf)));
    EXPECT_TRUE(map.Clear(Address(kSameLeaf)));
    EXPECT_TRUE(map.Clear(Address(kSameSlot)));
    EXPECT_EQ(map.GetBookKeepingBytes(), 0u);
    EXPECT_FALSE(map.Test(Address(kSameSlot)));

    // The level-3 node went with its last leaf: a new block there builds the whole path again
    // instead of hanging a leaf under what was remembered of the old node.
    AllocationPageMap fresh;
    ASSERT_TRUE(fresh.Set(Address(kA), overflow));
    ASSERT_TRUE(map.Set(Address(kA), overflow));
    EXPECT_EQ(map.GetBookKeepingBytes(), fresh.GetBookKeepingBytes());
    EXPECT_TRUE(map.Test(Address(kA)));
    EXPECT_TRUE(map.Clear(Address(kA)));
    EXPECT_EQ(map.GetBookKeepingBytes(), 0u);
}
