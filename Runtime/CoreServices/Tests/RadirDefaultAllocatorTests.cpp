#include "Runtime/CoreServices/Memory/RadirDefaultAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/mman.h>
#include <vector>

TEST(RadirDefaultAllocator, HeaderAndPaddingPrecedeTheUserPointer)
{
    RadirDefaultAllocator<LowLevelAllocator> allocator("ALLOC_TEST");
    unsigned char* user = static_cast<unsigned char*>(allocator.Allocate(100, 16));
    ASSERT_NE(user, nullptr);
    // The system block is 16-aligned, so 8 bytes of padding come before the 8-byte header.
    unsigned char* base = user - 16;
    EXPECT_EQ(AllocationHeader::GetBase(user), base);
    uint32_t padding;
    memcpy(&padding, base + 4, 4);
    EXPECT_EQ(padding, 8u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(base[i], 0xAA) << i;
    uint64_t header;
    memcpy(&header, user - 8, 8);
    EXPECT_EQ(header, (100u << 1) | 1u);
    EXPECT_EQ(allocator.GetPtrSize(user), 100u);
    allocator.Deallocate(user);

    void* wide = allocator.Allocate(10, 256);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 256, 0u);
    allocator.Deallocate(wide);
}

TEST(RadirDefaultAllocator, ReallocateKeepsTheDataAndTheStatisticsFollow)
{
    RadirDefaultAllocator<LowLevelAllocator> allocator("ALLOC_TEST");
    char* pointer = static_cast<char*>(allocator.Allocate(16, 16));
    memcpy(pointer, "fifteen chars..", 16);
    for (size_t size : {64, 100000, 24, 3000000})
    {
        pointer = static_cast<char*>(allocator.Reallocate(pointer, size, 64));
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % 64, 0u);
        EXPECT_STREQ(pointer, "fifteen chars..");
        EXPECT_EQ(allocator.GetPtrSize(pointer), size);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), size);
        EXPECT_TRUE(allocator.Contains(pointer));
    }
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 3000000u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    allocator.Deallocate(pointer);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

TEST(RadirDefaultAllocator, EverythingFreedLeavesNoBookkeeping)
{
    RadirDefaultAllocator<LowLevelAllocator> allocator("ALLOC_TEST");
    std::vector<void*> blocks;
    for (int i = 0; i < 500; ++i)
        blocks.push_back(allocator.Allocate(16 + (i * 37) % 5000, 16));
    EXPECT_GT(allocator.GetBookKeepingMemorySize(), 500u * RadirDefaultAllocator<LowLevelAllocator>::kBlockBookkeeping);
    for (void* block : blocks)
    {
        EXPECT_TRUE(allocator.Contains(block));
        EXPECT_FALSE(allocator.Contains(static_cast<char*>(block) + 16));
    }
    for (void* block : blocks)
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetBookKeepingMemorySize(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);

    // Not ours: answered from the page map, never by touching the memory.
    int onStack = 0;
    EXPECT_FALSE(allocator.Contains(&onStack));
    EXPECT_FALSE(allocator.TryDeallocate(&onStack));
}

namespace
{
// Hands out blocks in distinct 4 GiB regions, as a large address space spread over many mappings
// does.
struct SpreadAllocator
{
    static constexpr uintptr_t kFirstRegion = uintptr_t(0x5000) << 32;
    static inline int s_NextRegion = 0;

    static void* Malloc(size_t size)
    {
        void* wanted = reinterpret_cast<void*>(kFirstRegion + (uintptr_t(s_NextRegion++) << 32) + 0x1000);
        void* block
            = mmap(wanted, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        return block == MAP_FAILED ? nullptr : block;
    }
    static void* Realloc(void*, size_t, size_t) { return nullptr; }
    static void Free(void* block, size_t) { munmap(block, 4096); }
};
} // namespace

TEST(RadirDefaultAllocator, BlocksBeyondTheFifthRegionStayUsableAndFreeable)
{
    RadirDefaultAllocator<SpreadAllocator> allocator("ALLOC_SPREAD");
    testing::internal::CaptureStdout();
    std::vector<char*> blocks;
    for (int i = 0; i < 8; ++i)
    {
        char* block = static_cast<char*>(allocator.Allocate(64, 16));
        if (block == nullptr)
        {
            testing::internal::GetCapturedStdout();
            GTEST_SKIP() << "address range for the spread blocks is taken";
        }
        memset(block, i, 64);
        blocks.push_back(block);
    }
    std::string output = testing::internal::GetCapturedStdout();
    size_t first = output.find("Using memoryadresses from more that 16GB of memory");
    EXPECT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.find("Using memoryadresses", first + 1), std::string::npos); // once per allocator
    EXPECT_EQ(allocator.GetPageMapRegionCount(), 8);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE(allocator.Contains(blocks[i])) << i;
        EXPECT_EQ(blocks[i][63], static_cast<char>(i));
    }
    for (char* block : blocks)
        EXPECT_TRUE(allocator.TryDeallocate(block));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetBookKeepingMemorySize(), 0u);
}
