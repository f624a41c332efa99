#include "Runtime/CoreServices/Streams/CrossThreadRingBuffer.h"
#include "Runtime/CoreServices/Tests/MemoryTestHelpers.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed;
    for (uint8_t& byte : bytes)
    {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

// Writes then reads `count` bytes at `alignment`, publishing each side.
void PassThrough(CrossThreadRingBuffer& ring, uint32_t count, uint32_t alignment, uint8_t value)
{
    void* write = ring.ReserveWrite(count, alignment);
    ASSERT_NE(write, nullptr);
    memset(write, value, count);
    ring.PublishWritePosition();
    const void* read = ring.ReserveRead(count, alignment);
    ASSERT_EQ(read, write);
    ring.PublishReadPosition();
}

} // namespace

// A quiet writer goes round the ring a few bytes at a time: had the pages been left to become
// resident as it first reaches them, the process would grow for as long as it plays.
TEST(CrossThreadRingBuffer, AThreadedRingIsWhollyResidentFromItsCreation)
{
    for (uint32_t size : {1048576u, 4u << 20})
    {
        CrossThreadRingBuffer ring;
        ASSERT_TRUE(ring.Create(CrossThreadRingBuffer::kModeThreaded, size));
        EXPECT_EQ(CountAbsentPages(ring.GetBuffer(), ring.GetBuffer() + size), 0u) << size;
    }
}

TEST(CrossThreadRingBuffer, LargeBlocksStreamThroughASmallerRing)
{
    CrossThreadRingBuffer ring;
    ASSERT_TRUE(ring.Create(CrossThreadRingBuffer::kModeThreaded, 1048576));
    ASSERT_EQ(ring.GetLargeBlockChunkSize(), 524288u);
    const uint32_t chunk = ring.GetLargeBlockChunkSize();
    // Two blocks in a row, the second with an alignment of 64, so the ring wraps several times.
    const std::vector<uint8_t> first = Pattern(3000000, 1);
    const std::vector<uint8_t> second = Pattern(1234567, 2);

    std::thread writer(
        [&]
        {
            EXPECT_TRUE(ring.WriteLargeBlock(first.data(), uint32_t(first.size()), 4, chunk));
            EXPECT_TRUE(ring.WriteLargeBlock(second.data(), uint32_t(second.size()), 64, chunk));
        });
    std::vector<uint8_t> firstRead(first.size()), secondRead(second.size());
    std::thread reader(
        [&]
        {
            EXPECT_TRUE(ring.ReadLargeBlock(firstRead.data(), uint32_t(firstRead.size()), 4, chunk));
            EXPECT_TRUE(ring.ReadLargeBlock(secondRead.data(), uint32_t(secondRead.size()), 64, chunk));
        });
    writer.join();
    reader.join();
    EXPECT_TRUE(firstRead == first);
    EXPECT_TRUE(secondRead == second);
}

TEST(CrossThreadRingBuffer, SmallRecordsThroughATinyRingMakeBothSidesSleep)
{
    // 256 bytes hold few records, so each side keeps waiting for the other: a lost wake-up hangs.
    CrossThreadRingBuffer ring;
    ASSERT_TRUE(ring.Create(CrossThreadRingBuffer::kModeThreaded, 256));
    constexpr uint32_t kRecords = 60000;
    std::thread writer(
        [&]
        {
            for (uint32_t i = 0; i < kRecords; ++i)
            {
                EXPECT_TRUE(ring.WriteValue(i));
                if (i % 7 == 0)
                {
                    EXPECT_TRUE(ring.WriteValue(uint64_t(i) << 32 | 0xabcdu));
                }
                if (i % 3 == 0)
                    ring.PublishWritePosition();
            }
            ring.PublishWritePosition();
        });
    uint32_t mismatches = 0;
    for (uint32_t i = 0; i < kRecords; ++i)
    {
        uint32_t value = 0;
        ASSERT_TRUE(ring.ReadValue(value));
        mismatches += value != i;
        if (i % 7 == 0)
        {
            uint64_t wide = 0;
            ASSERT_TRUE(ring.ReadValue(wide));
            mismatches += wide != (uint64_t(i) << 32 | 0xabcdu);
        }
        if (i % 5 == 0)
            ring.PublishReadPosition();
    }
    ring.PublishReadPosition();
    writer.join();
    EXPECT_EQ(mismatches, 0u);
    EXPECT_GE(ring.GetReaderWaitSeconds() + ring.GetWriterWaitSeconds(), 0.0);
}

TEST(CrossThreadRingBuffer, ARangeCrossingTheEndContinuesAtTheStartOnBothSides)
{
    CrossThreadRingBuffer ring;
    ASSERT_TRUE(ring.Create(CrossThreadRingBuffer::kModeThreaded, 1024));
    PassThrough(ring, 600, 4, 1);
    EXPECT_EQ(ring.GetWritePosition(), 600u);

    void* write = ring.ReserveWrite(600, 16);
    EXPECT_EQ(write, ring.GetBuffer());
    EXPECT_EQ(ring.GetWritePosition(), 600u);
    memset(write, 2, 600);
    ring.PublishWritePosition();
    const void* read = ring.ReserveRead(600, 16);
    EXPECT_EQ(read, ring.GetBuffer());
    EXPECT_EQ(static_cast<const uint8_t*>(read)[599], 2);
    ring.PublishReadPosition();
    // Each range is longer than the data of the lap before it: the writer must see that the
    // reader, having consumed that lap, leaves the whole buffer free.
    for (int lap = 0; lap < 50; ++lap)
        PassThrough(ring, 700, 8, uint8_t(lap));
}

TEST(CrossThreadRingBuffer, ARangeThatCanNeverFitFailsInsteadOfWaiting)
{
    CrossThreadRingBuffer ring;
    ASSERT_TRUE(ring.Create(CrossThreadRingBuffer::kModeThreaded, 1024));
    EXPECT_EQ(ring.ReserveWrite(1025), nullptr);
    EXPECT_EQ(ring.ReserveWrite(UINT32_MAX - 2, 8), nullptr);
    EXPECT_EQ(ring.ReserveRead(2000), nullptr);
    EXPECT_FALSE(ring.WriteLargeBlock("x", 1, 4, 0));
    EXPECT_FALSE(ring.Create(CrossThreadRingBuffer::kModeReadOnly, 16));
}

TEST(CrossThreadRingBuffer, GrowableBufferGrowsAndNeverWaits)
{
    CrossThreadRingBuffer ring;
    ASSERT_TRUE(ring.Create(CrossThreadRingBuffer::kModeGrowable, 0));
    EXPECT_EQ(ring.GetUsedSize(), 0u);
    ASSERT_NE(ring.ReserveWrite(10), nullptr);
    EXPECT_EQ(ring.GetBufferSize(), 8192u);
    ASSERT_TRUE(ring.WriteValue(uint32_t(77)));
    // A range larger than the minimum growth grows by the range.
    void* big = ring.ReserveWrite(20000, 64);
    ASSERT_NE(big, nullptr);
    EXPECT_GE(ring.GetBufferSize(), 8192u + 20000u);
    EXPECT_GE(ring.GetBufferSize(), ring.GetWritePosition());
    memset(big, 5, 20000);
    const std::vector<uint8_t> block = Pattern(50000, 3);
    ASSERT_TRUE(ring.WriteLargeBlock(block.data(), uint32_t(block.size()), 16, 4096));
    EXPECT_EQ(ring.GetUsedSize(), ring.GetWritePosition());

    // The recording replays through a read-only view over its bytes.
    CrossThreadRingBuffer replay;
    replay.CreateOverExternalMemory(ring.GetBuffer(), ring.GetUsedSize());
    ASSERT_NE(replay.ReserveRead(10), nullptr);
    uint32_t value = 0;
    ASSERT_TRUE(replay.ReadValue(value));
    EXPECT_EQ(value, 77u);
    const uint8_t* bigRead = static_cast<const uint8_t*>(replay.ReserveRead(20000, 64));
    ASSERT_NE(bigRead, nullptr);
    EXPECT_EQ(bigRead[19999], 5);
    std::vector<uint8_t> blockRead(block.size());
    ASSERT_TRUE(replay.ReadLargeBlock(blockRead.data(), uint32_t(blockRead.size()), 16, 4096));
    EXPECT_TRUE(blockRead == block);

    ring.ResetReadWrite();
    EXPECT_EQ(ring.GetUsedSize(), 0u);
}

TEST(CrossThreadRingBuffer, ReadOnlyViewReadsAtOnceAndFailsPastTheEnd)
{
    const uint32_t words[4] = {1, 2, 3, 4};
    CrossThreadRingBuffer view;
    view.CreateOverExternalMemory(words, sizeof(words));
    EXPECT_EQ(view.GetReadLimit(), 16u);
    EXPECT_EQ(view.ReserveWrite(4), nullptr);
    uint32_t value = 0;
    for (uint32_t expected : words)
    {
        ASSERT_TRUE(view.ReadValue(value));
        EXPECT_EQ(value, expected);
    }
    EXPECT_FALSE(view.ReadValue(value));
    // A stored block size that claims more than the stream holds.
    CrossThreadRingBuffer truncated;
    truncated.CreateOverExternalMemory(words, sizeof(words));
    std::vector<uint8_t> target(1000);
    EXPECT_FALSE(truncated.ReadLargeBlock(target.data(), 1000, 4, 256));
}

// A reader that expects another block than the stream holds stops there instead of taking
// whatever follows for block bytes.
TEST(CrossThreadRingBuffer, LargeBlockOfAnotherSizeOrWithoutItsMarkerIsRefused)
{
    // count, 8 chunk bytes, marker; the marker word is the last.
    uint32_t block[4] = {8, 0xAAAAAAAA, 0xBBBBBBBB, CrossThreadRingBuffer::kLargeBlockMarker};
    std::vector<uint8_t> target(8);
    struct Case
    {
        uint32_t expectedSize;
        uint32_t marker;
        bool read;
    };
    for (const Case& test : {Case {8, CrossThreadRingBuffer::kLargeBlockMarker, true},
             Case {4, CrossThreadRingBuffer::kLargeBlockMarker, false}, Case {8, 4321, false}})
    {
        block[3] = test.marker;
        CrossThreadRingBuffer view;
        view.CreateOverExternalMemory(block, sizeof(block));
        EXPECT_EQ(view.ReadLargeBlock(target.data(), test.expectedSize, 4, 4096), test.read)
            << test.expectedSize << " " << test.marker;
    }
}

TEST(CrossThreadRingBuffer, ReaderCallsItsIdleCallbackWhileItSpins)
{
    CrossThreadRingBuffer ring;
    ASSERT_TRUE(ring.Create(CrossThreadRingBuffer::kModeThreaded, 4096));
    struct Idle
    {
        CrossThreadRingBuffer* ring;
        int calls = 0;
    } idle {&ring};
    // The idle work is what produces the data: the third call writes it.
    ring.SetReaderIdleCallback(
        [](void* userData)
        {
            Idle* self = static_cast<Idle*>(userData);
            if (++self->calls == 3)
            {
                self->ring->WriteValue(uint32_t(42));
                self->ring->PublishWritePosition();
            }
            return true;
        },
        &idle);
    uint32_t value = 0;
    ASSERT_TRUE(ring.ReadValue(value));
    EXPECT_EQ(value, 42u);
    EXPECT_EQ(idle.calls, 3);
}

TEST(CrossThreadRingBuffer, WaitNotificationsBracketEachSleep)
{
    CrossThreadRingBuffer ring;
    ASSERT_TRUE(ring.Create(CrossThreadRingBuffer::kModeThreaded, 64));
    struct Notes
    {
        std::atomic<int> before {0};
        std::atomic<int> after {0};
    } notes;
    auto note = [](void* userData, bool beforeWaiting, double, double)
    {
        Notes* self = static_cast<Notes*>(userData);
        (beforeWaiting ? self->before : self->after).fetch_add(1);
    };
    ring.SetWaitNotifications(note, note, &notes);
    // Writing only once the reader has announced its sleep keeps a preempted reader, still
    // spinning when a fixed delay ends, from never sleeping at all on a loaded machine.
    std::thread writer(
        [&]
        {
            while (notes.before.load() == 0)
                Thread::Sleep(0.001);
            Thread::Sleep(0.01);
            ring.WriteValue(uint32_t(9));
            ring.PublishWritePosition();
        });
    uint32_t value = 0;
    ASSERT_TRUE(ring.ReadValue(value));
    writer.join();
    EXPECT_EQ(value, 9u);
    EXPECT_GE(notes.before.load(), 1);
    EXPECT_EQ(notes.before.load(), notes.after.load());
    EXPECT_GT(ring.GetReaderWaitSeconds(), 0.0);
}
