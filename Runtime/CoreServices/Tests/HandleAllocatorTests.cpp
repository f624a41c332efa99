/*
 * Exercises an allocator of 32-bit handles that hold a slot index in the low 24 bits and a
 * generation in the top 8. Freeing a slot moves its generation on, which makes the old handle
 * invalid, and puts the slot on a free list that later allocations take from first. Slot 0 is
 * reserved, so the value 0 can mean no handle.
 */
#include "Runtime/CoreServices/Utilities/HandleAllocator.h"

#include <gtest/gtest.h>

TEST(HandleAllocator, NeverHandsOutIndexZeroAndIndicesGrowFromOne)
{
    HandleAllocator handles(kMemGfxDevice);
    EXPECT_FALSE(handles.IsValid(0));
    for (uint32_t expected = 1; expected <= 5; ++expected)
    {
        const uint32_t handle = handles.Allocate();
        EXPECT_EQ(HandleAllocator::GetIndex(handle), expected);
        EXPECT_EQ(HandleAllocator::GetGeneration(handle), 1u);
        EXPECT_TRUE(handles.IsValid(handle));
    }
    EXPECT_FALSE(handles.IsValid(HandleAllocator::kIndexMask)); // slot 0's own value
    EXPECT_FALSE(handles.IsValid(100 | 1u << 24)); // outside the table
}

TEST(HandleAllocator, AFreedHandleIsInvalidAndTheSlotComesBackOneGenerationOn)
{
    HandleAllocator handles(kMemGfxDevice);
    const uint32_t first = handles.Allocate();
    const uint32_t second = handles.Allocate();
    handles.Free(first);
    EXPECT_FALSE(handles.IsValid(first));
    EXPECT_TRUE(handles.IsValid(second));
    const uint32_t again = handles.Allocate();
    EXPECT_EQ(HandleAllocator::GetIndex(again), HandleAllocator::GetIndex(first));
    EXPECT_EQ(HandleAllocator::GetGeneration(again), HandleAllocator::GetGeneration(first) + 1);
    EXPECT_FALSE(handles.IsValid(first));
}

TEST(HandleAllocator, GenerationsWrapAfter256Reuses)
{
    HandleAllocator handles(kMemGfxDevice);
    const uint32_t original = handles.Allocate();
    uint32_t handle = original;
    for (int i = 0; i < 256; ++i)
    {
        handles.Free(handle);
        handle = handles.Allocate();
    }
    // The generation has 8 bits, so 256 rounds of free and allocate bring back the same value; it
    // tells handles of one slot apart only within that span.
    EXPECT_EQ(handle, original);
    // Two slots: the reserved one and the single slot reused throughout.
    EXPECT_EQ(handles.GetSlotCount(), 2u);
}

TEST(HandleAllocator, DoubleAndStaleFreesAreIgnored)
{
    HandleAllocator handles(kMemGfxDevice);
    const uint32_t a = handles.Allocate();
    handles.Free(a);
    handles.Free(a); // would otherwise put the slot on the free list twice
    handles.Free(0);
    handles.FreeIndex(77);
    // Had the slot been listed twice, both allocations would return the same index.
    const uint32_t b = handles.Allocate();
    const uint32_t c = handles.Allocate();
    EXPECT_NE(HandleAllocator::GetIndex(b), HandleAllocator::GetIndex(c));
}

TEST(HandleAllocator, FreeAllReleasesEverySlotInAscendingOrder)
{
    HandleAllocator handles(kMemGfxDevice);
    uint32_t h[4];
    for (uint32_t& handle : h)
        handle = handles.Allocate();
    // Freed ahead of the others, slot 2 ends up at the tail of the free list. FreeAll then adds 1,
    // 3 and 4 in front of it, so the list reads 4, 3, 1, 2, and index 5 is new.
    handles.FreeIndex(HandleAllocator::GetIndex(h[1]));
    handles.FreeAll();
    for (uint32_t handle : h)
        EXPECT_FALSE(handles.IsValid(handle));
    // The last slot freed heads the free list.
    EXPECT_EQ(HandleAllocator::GetIndex(handles.Allocate()), 4u);
    EXPECT_EQ(HandleAllocator::GetIndex(handles.Allocate()), 3u);
    EXPECT_EQ(handles.AllocateIndex(), 1u);
    EXPECT_EQ(handles.AllocateIndex(), 2u);
    EXPECT_EQ(handles.AllocateIndex(), 5u);
}
