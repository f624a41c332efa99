#include "Runtime/CoreServices/Memory/Heaps/RadirDefaultAllocator.h"
#include "Runtime/CoreServices/Memory/Heaps/SystemBlockCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <malloc.h>
#include <thread>
#include <vector>

namespace
{
class SystemBlockCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!SystemBlockCache::IsEnabled())
            GTEST_SKIP() << "blocks go straight back to the system under the address sanitizer";
        SystemBlockCache::FreeThreadBlocks();
    }
    void TearDown() override { SystemBlockCache::FreeThreadBlocks(); }
};
} // namespace

TEST_F(SystemBlockCacheTest, AThreadReusesItsSmallBlocksUpToACapPerClass)
{
    void* block = SystemBlockCache::Allocate(100);
    ASSERT_NE(block, nullptr);
    memset(block, 1, 112); // the whole class is usable
    SystemBlockCache::Free(block);
    EXPECT_EQ(SystemBlockCache::GetThreadBlockCount(), 1);
    EXPECT_EQ(SystemBlockCache::Allocate(112), block); // same 16-byte class
    EXPECT_EQ(SystemBlockCache::GetThreadBlockCount(), 0);
    SystemBlockCache::Free(block);
    EXPECT_NE(SystemBlockCache::Allocate(113), block); // the next class up
    EXPECT_EQ(SystemBlockCache::GetThreadBlockCount(), 1);

    std::vector<void*> blocks;
    for (int i = 0; i < SystemBlockCache::kMaxBlocksPerClass + 4; ++i)
        blocks.push_back(SystemBlockCache::Allocate(40));
    for (void* each : blocks)
        SystemBlockCache::Free(each);
    EXPECT_EQ(SystemBlockCache::GetThreadBlockCount(), 1 + SystemBlockCache::kMaxBlocksPerClass);

    // Large blocks are never kept.
    SystemBlockCache::FreeThreadBlocks();
    SystemBlockCache::Free(SystemBlockCache::Allocate(SystemBlockCache::kMaxBlockSize * 4));
    EXPECT_EQ(SystemBlockCache::GetThreadBlockCount(), 0);
}

// A block freed with the size it was asked with goes to that size's class without asking the
// system, so a reallocated block must have grown to the whole class too.
TEST_F(SystemBlockCacheTest, AReallocatedBlockFreedWithItsSizeServesItsWholeClass)
{
    void* block = SystemBlockCache::Reallocate(SystemBlockCache::Allocate(24), 100);
    ASSERT_NE(block, nullptr);
    SystemBlockCache::Free(block, 100);
    EXPECT_EQ(SystemBlockCache::Allocate(112), block);
    EXPECT_GE(malloc_usable_size(block), 112u);
    SystemBlockCache::Free(block, 112);
}

// A block freed on another thread joins that thread's lists, not its maker's, and is handed out
// there again; the default allocator's ownership answers and statistics never count a kept block.
TEST_F(SystemBlockCacheTest, ABlockFreedOnAnotherThreadServesThatThread)
{
    RadirDefaultAllocator<LowLevelAllocator> allocator("ALLOC_TEST");
    void* user = allocator.Allocate(200, 16);
    ASSERT_NE(user, nullptr);
    int makerBlocks = SystemBlockCache::GetThreadBlockCount();

    void* reused = nullptr;
    int otherBlocksAfterFree = 0;
    std::thread other(
        [&]
        {
            allocator.Deallocate(user);
            otherBlocksAfterFree = SystemBlockCache::GetThreadBlockCount();
            reused = allocator.Allocate(200, 16);
            memset(reused, 7, 200);
            allocator.Deallocate(reused);
        });
    other.join();
    EXPECT_EQ(otherBlocksAfterFree, 1);
    EXPECT_EQ(reused, user);
    EXPECT_EQ(SystemBlockCache::GetThreadBlockCount(), makerBlocks);
    EXPECT_FALSE(allocator.Contains(user));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);

    // Freed and taken again on one thread: the same address is registered afresh.
    void* first = allocator.Allocate(200, 16);
    allocator.Deallocate(first);
    EXPECT_FALSE(allocator.Contains(first));
    void* second = allocator.Allocate(200, 16);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(allocator.Contains(second));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 200u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    allocator.Deallocate(second);
    EXPECT_FALSE(allocator.Contains(second));
}
