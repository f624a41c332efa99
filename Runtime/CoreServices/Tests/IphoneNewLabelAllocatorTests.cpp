/*
 * Checks that the allocator answers ownership questions exactly: a pointer counts as owned from
 * the call that returned it until the one that frees or moves it. One test takes a single aligned
 * block from allocation to release, the other follows a block and its contents through two
 * reallocations.
 */
#include "Runtime/CoreServices/Memory/Heaps/IphoneNewLabelAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(IphoneNewLabelAllocator, OwnsExactlyTheBlocksItHandedOut)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    void* aligned = allocator.Allocate(100, 64);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    EXPECT_TRUE(allocator.Contains(aligned));
    EXPECT_GE(allocator.GetPtrSize(aligned), 100u);

    // A system block it did not hand out, the inside of its own block and stack memory: all
    // answered without asking the system about them.
    void* foreign = malloc(32);
    int local = 0;
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.Contains(static_cast<char*>(aligned) + 16));
    EXPECT_FALSE(allocator.Contains(&local));
    EXPECT_FALSE(allocator.Contains(nullptr));
    EXPECT_FALSE(allocator.TryDeallocate(foreign));
    EXPECT_FALSE(allocator.TryDeallocate(&local));
    free(foreign);

    EXPECT_TRUE(allocator.TryDeallocate(aligned));
    EXPECT_FALSE(allocator.Contains(aligned));
    // The only block is gone, so no record of it may still take up memory.
    EXPECT_EQ(allocator.GetBookKeepingMemorySize(), 0u);
}

TEST(IphoneNewLabelAllocator, ReallocateMovesOwnershipWithTheBlock)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    char* pointer = static_cast<char*>(allocator.Allocate(8, 16));
    // Eight bytes include the terminating zero, which lets the string comparison after each move
    // stop inside the copied part.
    memcpy(pointer, "abcdefg", 8);
    // The first pass grows the block at its old alignment; the second keeps the size and raises
    // the alignment to 128.
    for (size_t alignment : {16, 128})
    {
        char* moved = static_cast<char*>(allocator.Reallocate(pointer, 100000, alignment));
        ASSERT_NE(moved, nullptr);
        EXPECT_STREQ(moved, "abcdefg");
        EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % alignment, 0u);
        EXPECT_TRUE(allocator.Contains(moved));
        // A block resized in place keeps its address, which is then still owned.
        if (moved != pointer)
        {
            EXPECT_FALSE(allocator.Contains(pointer));
        }
        pointer = moved;
    }
    int local = 0;
    EXPECT_EQ(allocator.Reallocate(&local, 10, 16), nullptr);
    allocator.Deallocate(pointer);
}
