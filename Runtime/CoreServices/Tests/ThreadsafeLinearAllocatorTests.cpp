/*
 * Exercises a block-based linear allocator by reading the 64-bit tag that belongs to each pointer
 * and the allocator's own counters. A tag tells where an allocation lives, whether it overflowed
 * out of the blocks, the frame it was made in, and a marker that changes once it is freed. The
 * tests construct the allocator with a block size, a maximum number of blocks and a label, then
 * take it through filling, spilling, reuse, resizing and leak reporting. The last test shares one
 * allocator between four threads, where a damaged fill pattern or a nonzero final count would
 * reveal a race.
 */
#include "Runtime/CoreServices/Memory/Temporary/ThreadsafeLinearAllocator.h"
#include "Runtime/CoreServices/Tests/MemoryTestHelpers.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace
{
constexpr uint64_t kOverflowBit = 1u << 8;

// The marker occupies 28 bits, 32 to 59, so the mask drops the four frame bits above it. It reads
// 0xD06F00D while an allocation is live and 0xDCDCDCD after it is freed.
uint64_t Marker(uint64_t tag)
{
    return (tag >> 32) & 0xFFFFFFF;
}

class LinearAllocatorTest : public testing::Test
{
protected:
    void SetUp() override { EnsureMemoryManagerReady(); }
};
} // namespace

TEST_F(LinearAllocatorTest, TagsDescribeWhereEachAllocationLives)
{
    ThreadsafeLinearAllocator linear(262144, 64, "ALLOC_TEMP_JOB");
    EXPECT_EQ(linear.GetBlockCount(), 1);
    EXPECT_EQ(linear.GetReservedMemorySize(), 262144u);

    void* small = linear.Allocate(100, 32);
    uint64_t tag = ThreadsafeLinearAllocator::GetTag(small);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % 32, 0u);
    EXPECT_EQ(Marker(tag), 0xD06F00Du);
    EXPECT_EQ(tag & 0xFF, 0u);
    EXPECT_EQ(tag & kOverflowBit, 0u);
    EXPECT_GE((tag >> 9) & 0x7FFFFF, 16u);
    EXPECT_EQ(linear.GetPtrSize(small), 100u);
    EXPECT_TRUE(linear.Contains(small));

    // From 262,144 - alignment - 15 bytes on, a request cannot fit a block.
    void* fits = linear.Allocate(262144 - 16 - 16, 16);
    // A request needs its size plus alignment plus 15 bytes, and the sum must stay below the block
    // size. Here 262112 + 16 + 15 = 262143 still fits; one byte more gives 262144 and goes to
    // overflow. `small` already uses part of the first block, so this request needs another one.
    EXPECT_EQ(ThreadsafeLinearAllocator::GetTag(fits) & kOverflowBit, 0u);
    void* overflow = linear.Allocate(262144 - 16 - 15, 16);
    uint64_t overflowTag = ThreadsafeLinearAllocator::GetTag(overflow);
    EXPECT_NE(overflowTag & kOverflowBit, 0u);
    EXPECT_EQ(linear.GetOverflowAllocationCount(), 1);
    memset(overflow, 0x7E, 262144 - 16 - 15);

    linear.Deallocate(overflow);
    EXPECT_EQ(linear.GetOverflowAllocationCount(), 0);
    // Freeing the overflow allocation must not touch allocations inside the blocks, so `small`
    // still carries its live marker.
    EXPECT_EQ(Marker(ThreadsafeLinearAllocator::GetTag(small)), 0xD06F00Du);
    linear.Deallocate(small);
    linear.Deallocate(fits);
    EXPECT_EQ(linear.GetAllocatedMemorySize(), 0u);
}

TEST_F(LinearAllocatorTest, DoubleFreeIsReportedAndIgnored)
{
    ThreadsafeLinearAllocator linear(4096, 4, "ALLOC_TEMP_JOB");
    void* pointer = linear.Allocate(64, 16);
    // Keeps the block in use through both frees. With an empty block the allocated size would
    // already be 0, and a count dropped twice would go unseen.
    void* other = linear.Allocate(64, 16);
    linear.Deallocate(pointer);
    EXPECT_EQ(Marker(ThreadsafeLinearAllocator::GetTag(pointer)), 0xDCDCDCDu);

    testing::internal::CaptureStdout();
    linear.Deallocate(pointer);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        output.find("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!"), std::string::npos)
        << output;
    // The live count did not drop twice: the block still holds `other`.
    EXPECT_GT(linear.GetAllocatedMemorySize(), 0u);
    linear.Deallocate(other);
    EXPECT_EQ(linear.GetAllocatedMemorySize(), 0u);
}

TEST_F(LinearAllocatorTest, FrameMaintenanceCountsFramesAndReportsLeaksAtCleanup)
{
    ThreadsafeLinearAllocator linear(4096, 4, "ALLOC_TEMP_JOB");
    void* first = linear.Allocate(16, 16);
    linear.FrameMaintenance(false);
    linear.FrameMaintenance(false);
    void* third = linear.Allocate(16, 16);
    // The top four bits hold the frame number: `first` was made before either maintenance call and
    // reads 0, `third` after two calls and reads 2.
    EXPECT_EQ(ThreadsafeLinearAllocator::GetTag(first) >> 60, 0u);
    EXPECT_EQ(ThreadsafeLinearAllocator::GetTag(third) >> 60, 2u);

    testing::internal::CaptureStdout();
    linear.FrameMaintenance(true);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        output.find("There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance"),
        std::string::npos);

    // With both allocations freed, the same cleanup call must stay quiet, so the report depends on
    // live allocations and not on the flag alone.
    linear.Deallocate(first);
    linear.Deallocate(third);
    testing::internal::CaptureStdout();
    linear.FrameMaintenance(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("remaining Allocations"), std::string::npos);
}

TEST_F(LinearAllocatorTest, ExhaustedBlocksSpillAndAnEmptiedBlockServesAgain)
{
    ThreadsafeLinearAllocator linear(4096, 2, "ALLOC_TEMP_JOB");
    std::vector<void*> blocks;
    // Fill both blocks: 1000 + 16 + 15 bytes per request, three per block.
    for (int i = 0; i < 6; ++i)
        blocks.push_back(linear.Allocate(1000, 16));
    // Three requests use up to 3093 bytes, and a fourth would need 4124 of the 4096 available, so
    // the fourth request brings in the second block.
    EXPECT_EQ(linear.GetBlockCount(), 2);
    for (void* block : blocks)
        EXPECT_EQ(ThreadsafeLinearAllocator::GetTag(block) & kOverflowBit, 0u);

    // Both permitted blocks are full, so the seventh request goes to overflow and the current
    // index drops to -1.
    void* spilled = linear.Allocate(1000, 16);
    EXPECT_NE(ThreadsafeLinearAllocator::GetTag(spilled) & kOverflowBit, 0u);
    EXPECT_EQ(linear.GetCurrentBlockIndex(), -1);

    // Block 0 empties while no block is current: it becomes current again.
    for (int i = 0; i < 3; ++i)
        linear.Deallocate(blocks[i]);
    EXPECT_EQ(linear.GetCurrentBlockIndex(), 0);
    void* again = linear.Allocate(1000, 16);
    // An emptied block starts again from its beginning, so the same size and alignment give the
    // first address back. That address is released through `again` below; freeing `blocks[0]` as
    // well would be a double free.
    EXPECT_EQ(again, blocks[0]);

    for (int i = 3; i < 6; ++i)
        linear.Deallocate(blocks[i]);
    linear.Deallocate(spilled);
    linear.Deallocate(again);
    EXPECT_EQ(linear.GetOverflowAllocationCount(), 0);
}

TEST_F(LinearAllocatorTest, ReallocateStaysWhenItFitsAndMovesOtherwise)
{
    ThreadsafeLinearAllocator linear(65536, 4, "ALLOC_TEMP_JOB");
    char* pointer = static_cast<char*>(linear.Allocate(100, 16));
    strcpy(pointer, "job data");
    // 50 bytes fit in the 100 already reserved, so the pointer stays. 400 do not, so the contents
    // move to a new allocation and the old one is freed, which is why its tag then shows the freed
    // marker.
    EXPECT_EQ(linear.Reallocate(pointer, 50, 16), pointer);
    char* moved = static_cast<char*>(linear.Reallocate(pointer, 400, 16));
    EXPECT_NE(moved, pointer);
    EXPECT_STREQ(moved, "job data");
    EXPECT_EQ(Marker(ThreadsafeLinearAllocator::GetTag(pointer)), 0xDCDCDCDu);
    linear.Deallocate(moved);
}

TEST_F(LinearAllocatorTest, ManyThreadsAllocateAndFreeWithoutCorruption)
{
    // Declared before the threads, so it is destroyed after them.
    ThreadsafeLinearAllocator linear(16384, 8, "ALLOC_TEMP_JOB");
    Thread threads[4];
    for (Thread& thread : threads)
        thread.Run(
            [](void* data) -> void*
            {
                ThreadsafeLinearAllocator* allocator = static_cast<ThreadsafeLinearAllocator*>(data);
                std::vector<std::pair<unsigned char*, size_t>> live;
                for (int i = 0; i < 5000; ++i)
                {
                    // Sizes run from 16 to 715 bytes; i = 6 gives 16 + 786 % 700 = 102.
                    size_t size = 16 + (i * 131) % 700;
                    unsigned char* pointer = static_cast<unsigned char*>(allocator->Allocate(size, 16));
                    if (pointer == nullptr)
                        return reinterpret_cast<void*>(1);
                    memset(pointer, i & 0xFF, size);
                    live.emplace_back(pointer, size);
                    // Each thread holds on to its eight newest allocations, so memory of several
                    // threads is live at the same time.
                    if (live.size() > 8)
                    {
                        auto [old, oldSize] = live.front();
                        // Both ends were filled with the same byte, so a difference means that
                        // something else wrote into this allocation. Result 2 stands for this
                        // case, result 1 for a failed allocation.
                        if (old[0] != old[oldSize - 1])
                            return reinterpret_cast<void*>(2);
                        allocator->Deallocate(old);
                        live.erase(live.begin());
                    }
                }
                for (auto [pointer, size] : live)
                    allocator->Deallocate(pointer);
                return nullptr;
            },
            &linear);
    testing::internal::CaptureStdout();
    for (Thread& thread : threads)
    {
        // The result and the counters read below are final only once the threads have ended.
        thread.WaitForExit();
        EXPECT_EQ(thread.GetResult(), nullptr);
    }
    // The default allocator behind the threads' own vectors may log its one-time page-map note
    // here, depending on where the sanitizer's heap puts them; only the linear allocator must
    // stay silent.
    const std::regex pageMapNote("Using memoryadresses from more that 16GB of memory\n( \n\\(Filename: [^\n]*\\)\n\n)?");
    EXPECT_EQ(std::regex_replace(testing::internal::GetCapturedStdout(), pageMapNote, ""), "");
    EXPECT_EQ(linear.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(linear.GetOverflowAllocationCount(), 0);
}
