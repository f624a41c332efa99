#include "Runtime/Serialization/Loading/BlockRecordQueue.h"
#include "Runtime/Serialization/Loading/ThreadedIntegrationQueues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
struct Record24
{
    uint32_t words[6];
};

uint32_t FrontValue(BlockRecordQueue& queue)
{
    uint32_t value = 0;
    std::memcpy(&value, queue.Front(), sizeof(value));
    return value;
}
} // namespace

TEST(BlockRecordQueue, BlockSizesOfTheIntegrationQueues)
{
    ThreadedIntegrationQueues queues;
    EXPECT_EQ(queues.objects.GetBlockAllocationSize(), 4096u);
    EXPECT_EQ(queues.uploads.GetBlockAllocationSize(), 32768u);
    EXPECT_EQ(queues.uploads.GetRecordSize(), 24u);
}

// 24-byte records in 64-byte blocks: two fit, the last 16 bytes of each block are skipped by
// both sides, and no record is split.
TEST(BlockRecordQueue, RecordsNeverSpanBlocksAndComeOutInOrder)
{
    BlockRecordQueue queue(sizeof(Record24), 64, kMemSerialization);
    for (uint32_t i = 0; i < 9; ++i)
    {
        Record24 record {};
        for (uint32_t& word : record.words)
            word = i;
        ASSERT_TRUE(queue.Push(&record));
    }
    EXPECT_EQ(queue.GetBlockCount(), 5);
    // Four full blocks with their skipped tails, one record in the fifth.
    EXPECT_EQ(queue.GetByteCount(), 4 * 64 + 24);
    for (uint32_t i = 0; i < 9; ++i)
    {
        const Record24* record = static_cast<const Record24*>(queue.Front());
        ASSERT_NE(record, nullptr);
        for (uint32_t word : record->words)
            EXPECT_EQ(word, i);
        queue.PopFront();
    }
    EXPECT_EQ(queue.Front(), nullptr);
    EXPECT_EQ(queue.GetByteCount(), 0);
    // Read blocks are freed as soon as a next one exists; the last stays for the producer.
    EXPECT_EQ(queue.GetBlockCount(), 1);
}

TEST(BlockRecordQueue, ByteLimitRefusesPushesAndFreedBlocksStartOver)
{
    BlockRecordQueue queue(4, 16, kMemSerialization, 12);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(queue.Push(&i));
    const uint32_t extra = 99;
    EXPECT_FALSE(queue.Push(&extra));
    EXPECT_EQ(FrontValue(queue), 0u);
    queue.PopFront();
    EXPECT_TRUE(queue.Push(&extra));

    queue.FreeBlocks();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.GetBlockCount(), 0);
    EXPECT_TRUE(queue.Push(&extra));
    EXPECT_EQ(FrontValue(queue), 99u);
}

// One producer thread, one consumer thread, small blocks so that blocks are linked and freed
// while both run.
TEST(BlockRecordQueue, OneProducerOneConsumerKeepOrder)
{
    constexpr uint32_t kCount = 200000;
    BlockRecordQueue queue(4, 64, kMemSerialization);
    std::thread producer(
        [&]
        {
            for (uint32_t i = 0; i < kCount; ++i)
                queue.Push(&i);
        });
    uint32_t expected = 0;
    bool inOrder = true;
    while (expected < kCount)
    {
        if (queue.Front() == nullptr)
        {
            std::this_thread::yield();
            continue;
        }
        inOrder = inOrder && FrontValue(queue) == expected;
        queue.PopFront();
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.GetByteCount(), 0);
}
