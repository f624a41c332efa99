/*
 * Checks a stack allocator that places blocks upwards in one reserved area, each behind a header.
 * Freeing the top block returns its space at once, while a lower one is only marked and its space
 * comes back when everything above it has gone. Requests that do not fit go to the overflow label,
 * and their peak decides how far FrameMaintenance enlarges the area once the stack is empty.
 */
#include "Runtime/CoreServices/Memory/Temporary/StackAllocator.h"
#include "Runtime/CoreServices/Tests/MemoryTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class StackAllocatorTest : public testing::Test
{
protected:
    void SetUp() override { EnsureMemoryManagerReady(); }
    // Built together with the fixture object, so before SetUp runs; allocations start only
    // afterwards.
    StackAllocator m_Stack {65536, kMemTempOverflow, "ALLOC_TEMP_THREAD"};
};
} // namespace

TEST_F(StackAllocatorTest, AllocationsStackUpWithAHeaderEach)
{
    char* a = static_cast<char*>(m_Stack.Allocate(10, 16));
    char* b = static_cast<char*>(m_Stack.Allocate(10, 16));
    EXPECT_EQ(b - a, 32); // 10 bytes rounded to 16, then b's 16-byte header
    char* wide = static_cast<char*>(m_Stack.Allocate(10, 64));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    EXPECT_EQ(m_Stack.GetPtrSize(wide), 10u);
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 3);
    // The sum of the requested sizes, 3 * 10, without rounding, headers or alignment gaps.
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 30u);
    EXPECT_TRUE(m_Stack.Contains(a));
    m_Stack.Deallocate(wide);
    m_Stack.Deallocate(b);
    m_Stack.Deallocate(a);
    EXPECT_TRUE(m_Stack.IsEmpty());
    EXPECT_EQ(m_Stack.GetBookKeepingMemorySize(), 0u);
    EXPECT_FALSE(m_Stack.Contains(a));
}

TEST_F(StackAllocatorTest, OutOfOrderFreesReturnSpaceOnceTheTopGoes)
{
    // Free B, then C: the top falls to A at once, because B is already marked.
    void* a = m_Stack.Allocate(100, 16);
    void* b = m_Stack.Allocate(100, 16);
    void* c = m_Stack.Allocate(100, 16);
    m_Stack.Deallocate(b);
    // A marked block leaves the count at once, even though its space is still held.
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 2);
    m_Stack.Deallocate(c);
    EXPECT_EQ(m_Stack.Allocate(100, 16), b);

    // Free A while B is live: A's space is kept until B goes.
    m_Stack.Deallocate(a);
    m_Stack.Deallocate(a); // a second free of a block still marked changes nothing
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 1);
    // B is the top again, so the new block lands directly above it, where C was.
    void* d = m_Stack.Allocate(100, 16);
    EXPECT_EQ(d, c);
    m_Stack.Deallocate(d);
    m_Stack.Deallocate(b);
    EXPECT_TRUE(m_Stack.IsEmpty());
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 0);
    // B's release also uncovered the marked A, so the stack emptied down to its start.
    EXPECT_EQ(m_Stack.Allocate(100, 16), a);
}

TEST_F(StackAllocatorTest, ReallocateResizesTheTopInPlaceAndMovesOthers)
{
    char* a = static_cast<char*>(m_Stack.Allocate(100, 16));
    memset(a, 'a', 100);
    char* top = static_cast<char*>(m_Stack.Allocate(100, 16));
    memset(top, 't', 100);
    EXPECT_EQ(m_Stack.Reallocate(top, 5000, 16), top);
    EXPECT_EQ(m_Stack.GetPtrSize(top), 5000u);
    EXPECT_EQ(m_Stack.Reallocate(a, 50, 16), a); // shrinking never moves

    // Another block sits above, so growth needs a new place; the old one is marked by the move and
    // needs no free of its own.
    char* moved = static_cast<char*>(m_Stack.Reallocate(a, 200, 16));
    EXPECT_NE(moved, a);
    // Byte 49 is the last one that survived the shrink to 50 and must be carried along.
    EXPECT_EQ(moved[49], 'a');
    EXPECT_EQ(top[99], 't');
    m_Stack.Deallocate(moved);
    m_Stack.Deallocate(top);
    EXPECT_TRUE(m_Stack.IsEmpty());
}

TEST_F(StackAllocatorTest, ASpillGrowsTheBlockAtTheNextFrame)
{
    BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
    void* first = m_Stack.Allocate(40000, 16);
    // Only about 25500 bytes are left after the first block, so this one goes to the overflow
    // allocator.
    void* spilled = m_Stack.Allocate(40000, 16);
    EXPECT_TRUE(m_Stack.Contains(first));
    EXPECT_TRUE(overflow->Contains(spilled));
    EXPECT_EQ(m_Stack.GetOverflowBytes(), 40000u);

    // 30000 bytes still do not fit, so the block stays outside; the current overflow follows the
    // new size while the peak keeps the highest value.
    spilled = m_Stack.Reallocate(spilled, 30000, 16);
    EXPECT_EQ(m_Stack.GetOverflowBytes(), 30000u);
    EXPECT_EQ(m_Stack.GetOverflowPeak(), 40000u);

    m_Stack.FrameMaintenance(false); // not while anything is live
    EXPECT_EQ(m_Stack.GetBlockSize(), 65536u);
    m_Stack.Deallocate(spilled);
    m_Stack.Deallocate(first);
    m_Stack.FrameMaintenance(false);
    EXPECT_EQ(m_Stack.GetBlockSize(), 131072u);
    EXPECT_EQ(m_Stack.GetReservedMemorySize(), 131072u);
    // Growing consumes the peak, so the next frame starts measuring from zero.
    EXPECT_EQ(m_Stack.GetOverflowPeak(), 0u);
    EXPECT_NE(m_Stack.Allocate(100000, 16), nullptr);
}

TEST(StackAllocator, GrowthFollowsDoublingThenMegabyteSteps)
{
    struct Case
    {
        size_t block;
        size_t peak;
        size_t expected;
    };
    // The new block must hold the old size plus the peak: 65536 + 40000 = 105536 goes to the next
    // doubling, 131072, and 1048576 + 1500000 = 2548576 goes up to three mebibytes, 3145728.
    for (Case c : {Case {65536, 40000, 131072}, Case {65536, 1, 131072}, Case {1048576, 1048576, 2097152},
             Case {1048576, 1500000, 3145728}, Case {2097152, 3000000, 5242880}})
        EXPECT_EQ(StackAllocator::GrownBlockSize(c.block, c.peak), c.expected) << c.block << " + " << c.peak;
}

TEST_F(StackAllocatorTest, ResizingIsRefusedWhileInUse)
{
    void* live = m_Stack.Allocate(16, 16);
    EXPECT_FALSE(m_Stack.SetBlockSize(262144));
    m_Stack.Deallocate(live);
    EXPECT_TRUE(m_Stack.SetBlockSize(262144));
    EXPECT_EQ(m_Stack.GetReservedMemorySize(), 262144u);
    // Contains proves that the larger area served the request, since an overflow block would not
    // lie inside it.
    EXPECT_TRUE(m_Stack.Contains(m_Stack.Allocate(200000, 16)));
}

#if defined(__SANITIZE_ADDRESS__)
TEST(StackAllocatorDeathTest, FreedStackMemoryIsPoisonedForTheSanitizer)
{
    // The child process runs the test again from its start instead of continuing a fork of a
    // process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EnsureMemoryManagerReady();
    StackAllocator stack(65536, kMemTempOverflow, "ALLOC_TEMP_THREAD");
    // Volatile keeps the compiler from dropping the reads whose result is discarded below.
    volatile char* freed = static_cast<volatile char*>(stack.Allocate(64, 16));
    stack.Deallocate(const_cast<char*>(freed));
    EXPECT_DEATH((void)freed[0], "use-after-poison");
    volatile char* live = static_cast<volatile char*>(stack.Allocate(20, 16));
    // The 20 bytes are rounded up to 32, and the padding behind the requested size is poisoned as
    // well.
    EXPECT_DEATH((void)live[24], "use-after-poison");
}
#endif
