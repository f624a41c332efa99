/*
 * Checks how a memory pool sizes its bubbles, grows by whole bubbles and hands freed blocks out
 * again. Most tests need only the pool itself. The refusal test also uses the console-capturing
 * fixture, because it has to read the message that was logged.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/CoreServices/Utilities/MemoryPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

using MemoryPoolTest = ConsoleCapture;

TEST(MemoryPool, SizesAreRaisedToTheirMinimums)
{
    // The block size rises from 4 to 8 and the bubble from 5000 to 8192 bytes, so 8192 / 8 = 1024
    // blocks fit.
    MemoryPool small(false, "Small", 4, 5000, kMemPoolAlloc);
    EXPECT_EQ(small.GetBlockSize(), 8);
    EXPECT_EQ(small.GetBubbleSize(), 8192);
    EXPECT_EQ(small.GetBlocksPerBubble(), 1024);

    // A bubble never smaller than one block.
    MemoryPool huge(false, "Huge", 10000, 4096, kMemPoolAlloc);
    EXPECT_EQ(huge.GetBubbleSize(), 12288);
    EXPECT_EQ(huge.GetBlocksPerBubble(), 1);
    void* a = huge.Allocate();
    void* b = huge.Allocate();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    memset(a, 1, 10000); // the sanitizer checks these stay inside their bubbles
    memset(b, 2, 10000);
    EXPECT_EQ(huge.GetBubbleCount(), 2u);
}

TEST(MemoryPool, BubblesAreAddedOnDemandAndBlocksReused)
{
    MemoryPool pool(false, "EventManager", 24, 4096, kMemPoolAlloc);
    const int perBubble = pool.GetBlocksPerBubble();
    std::set<uintptr_t> seen;
    std::vector<void*> blocks;
    // One block more than a bubble holds, which forces exactly one second bubble.
    for (int i = 0; i < perBubble + 1; ++i)
    {
        void* block = pool.Allocate();
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(seen.insert(uintptr_t(block)).second);
        memset(block, 0xAB, 24);
        blocks.push_back(block);
    }
    EXPECT_EQ(pool.GetBubbleCount(), 2u);
    pool.Deallocate(nullptr);
    pool.Deallocate(blocks[5]);
    // The block freed last is the next one handed out.
    EXPECT_EQ(pool.Allocate(), blocks[5]);
    for (void* block : blocks)
        pool.Deallocate(block);
    for (int i = 0; i < perBubble + 1; ++i)
        pool.Allocate();
    EXPECT_EQ(pool.GetBubbleCount(), 2u); // every block came back from the free list
}

TEST_F(MemoryPoolTest, ALargerRequestThanTheBlockSizeIsRefused)
{
    MemoryPool pool(false, "EventManager", 24, 4096, kMemPoolAlloc);
    EXPECT_EQ(pool.Allocate(25), nullptr);
    // Exactly one line, so the refusal is logged once.
    ASSERT_EQ(s_Lines.size(), 1u);
    EXPECT_EQ(s_Lines[0].text.rfind("requested larger amount than block size! requested: 25, blocksize: 24\n", 0), 0u);
    EXPECT_NE(pool.Allocate(24), nullptr);
}
