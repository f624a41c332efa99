/*
 * Exercises three in-memory byte stores directly, with no file system on top: one built from
 * fixed-size blocks, one contiguous buffer and one sliding window. Writes and reads take an
 * absolute offset and return the bytes moved, so a limit shows as a short count. Each test creates
 * its store through MakeData and finally drops that reference with Release(kMemFile). The last two
 * tests run a producer thread against the blocking window, where Release(position) makes room for
 * more writes.
 */
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/MultiBlocksMemoryFileData.h"
#include "Runtime/Serialization/Files/RingBufferMemoryFileData.h"
#include "Runtime/Serialization/Files/SingleBlockMemoryFileData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// Memory file data is reference-counted; tests hold the creation reference like an owner does.
template<class T, class... Args> T* MakeData(Args&&... args)
{
    return NewFileObject<T>(kMemFile, kMemFile, std::forward<Args>(args)...);
}
} // namespace

TEST(MultiBlocksMemoryFileDataTests, WriteFarAheadReadsZerosBefore)
{
    auto* data = MakeData<MultiBlocksMemoryFileData>(8192);
    uint8_t one = 0xAB;
    // Offset 20000 lies in the third 8192-byte block, 3616 bytes in (20000 - 2 * 8192), so this
    // write skips two whole blocks and part of a third.
    EXPECT_EQ(data->Write(20000, 1, &one), 1u);
    EXPECT_EQ(data->GetSize(), 20001u);

    std::vector<uint8_t> contents(20001, 0xFF);
    EXPECT_EQ(data->Read(0, contents.size(), contents.data()), 20001u);
    for (size_t i = 0; i < 20000; ++i)
        ASSERT_EQ(contents[i], 0) << i;
    EXPECT_EQ(contents[20000], 0xAB);
    EXPECT_EQ(data->Read(19000, 5000, contents.data()), 1001u) << "reads stop at the size";
    data->Release(kMemFile);
}

TEST(MultiBlocksMemoryFileDataTests, LockDataGivesTheFirstBlockOrACopy)
{
    auto* data = MakeData<MultiBlocksMemoryFileData>(8192);
    std::vector<uint8_t> bytes(8193);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);

    data->Write(0, 8192, bytes.data());
    void* locked = nullptr;
    ASSERT_TRUE(data->LockData(locked));
    void* firstBlock = locked;
    data->UnlockData(locked);

    // Byte 8193 opens a second block. LockData still has to give one contiguous range, which can
    // no longer be the first block itself.
    data->Write(8192, 1, &bytes[8192]);
    ASSERT_TRUE(data->LockData(locked));
    EXPECT_NE(locked, firstBlock);
    EXPECT_EQ(memcmp(locked, bytes.data(), bytes.size()), 0);
    data->UnlockData(locked);
    data->Release(kMemFile);
}

TEST(MultiBlocksMemoryFileDataTests, ShrinkingKeepsThePrefixAndForgetsTheRest)
{
    auto* data = MakeData<MultiBlocksMemoryFileData>(8192);
    std::vector<uint8_t> bytes(10000, 0x5A);
    data->Write(0, bytes.size(), bytes.data());
    // The 9990 bytes dropped here were all 0x5A, so any that survived would show in the gap from
    // 10 to 98 that the write at 99 leaves.
    data->SetLength(10);
    EXPECT_EQ(data->GetSize(), 10u);

    // Growing again must not bring the forgotten bytes back.
    uint8_t last = 1;
    data->Write(99, 1, &last);
    std::vector<uint8_t> contents(100);
    data->Read(0, 100, contents.data());
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(contents[i], 0x5A);
    for (size_t i = 10; i < 99; ++i)
        ASSERT_EQ(contents[i], 0) << i;

    data->SetLength(0);
    EXPECT_EQ(data->GetSize(), 0u);
    // The non-null start value proves that LockData itself stores null for empty data, while still
    // reporting success.
    void* locked = reinterpret_cast<void*>(1);
    EXPECT_TRUE(data->LockData(locked));
    EXPECT_EQ(locked, nullptr);
    data->UnlockData(locked);
    data->Release(kMemFile);
}

TEST(SingleBlockMemoryFileDataTests, BorrowedBufferStopsAtItsCapacity)
{
    uint8_t buffer[100] = {};
    auto* data = MakeData<SingleBlockMemoryFileData>(buffer, 100, false);
    std::vector<uint8_t> bytes(100, 7);
    // Only 100 - 90 = 10 bytes fit, and a write starting at the capacity itself stores nothing.
    EXPECT_EQ(data->Write(90, 100, bytes.data()), 10u);
    EXPECT_EQ(buffer[99], 7);
    EXPECT_EQ(data->Write(100, 1, bytes.data()), 0u);

    // Growing the length copies the borrowed memory into an owned buffer.
    data->SetLength(150);
    EXPECT_EQ(data->GetSize(), 150u);
    EXPECT_EQ(data->Write(140, 10, bytes.data()), 10u);
    uint8_t read[150];
    EXPECT_EQ(data->Read(0, 150, read), 150u);
    // Byte 95 came over from the borrowed buffer; byte 120 lies in the stretch from 100 to 139
    // that no write touched, so it has to be zero.
    EXPECT_EQ(read[95], 7);
    EXPECT_EQ(read[120], 0);
    data->Release(kMemFile);
}

TEST(SingleBlockMemoryFileDataTests, OwnedBufferGrows)
{
    // Without a buffer the 4 is not content, so the size starts at 0. The write below ends at 6 +
    // 3 = 9, past that 4, and still succeeds in full.
    auto* data = MakeData<SingleBlockMemoryFileData>(nullptr, 4, false);
    EXPECT_EQ(data->GetSize(), 0u);
    EXPECT_EQ(data->Write(6, 3, "abc"), 3u);
    EXPECT_EQ(data->GetSize(), 9u);
    char read[9];
    EXPECT_EQ(data->Read(0, 9, read), 9u);
    EXPECT_EQ(std::string(read, 9), std::string("\0\0\0\0\0\0abc", 9));
    EXPECT_EQ(data->Read(9, 1, read), 0u);
    data->Release(kMemFile);
}

TEST(RingBufferMemoryFileDataTests, ReleaseForgetsWholeBlocksBeforeThePosition)
{
    auto* data = MakeData<RingBufferMemoryFileData>(65536);
    std::vector<uint8_t> bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i % 251);
    EXPECT_EQ(data->Write(0, bytes.size(), bytes.data()), 200000u);
    // This overload takes a stream position, not a memory label. 140000 lies in the third block,
    // so the base moves to 2 * 65536 = 131072 and the bytes from there on stay readable. The size
    // still counts from the start of the stream.
    data->Release(140000);
    EXPECT_EQ(data->GetBase(), 131072u);
    EXPECT_EQ(data->GetSize(), 200000u);

    uint8_t read[16];
    EXPECT_EQ(data->Read(100000, 16, read), 0u);
    EXPECT_EQ(data->Read(199990, 16, read), 10u);
    EXPECT_EQ(read[0], bytes[199990]);
    EXPECT_EQ(data->Write(5, 1, read), 0u) << "writes only append";

    void* locked = nullptr;
    EXPECT_FALSE(data->LockData(locked));
    data->Release(kMemFile);
}

// Releases made while the producer was not waiting must not let it run past the window later.
TEST(RingBufferMemoryFileDataTests, EarlierReleasesDoNotLetTheProducerPastTheWindow)
{
    constexpr uint64_t kBlock = 4096;
    constexpr uint64_t kChunk = 1000;
    constexpr uint64_t kWindow = RingBufferMemoryFileData::kMaxBlocksAhead * kBlock;
    auto* data = MakeData<RingBufferMemoryFileData>(kBlock);
    data->SetBlocking(true);
    std::vector<uint8_t> chunk(kChunk, 7);
    uint64_t written = 0;
    // Runs on the test's own thread, so filling the window exactly must not block: no other thread
    // could release anything. The min trims the last chunk to end on kWindow.
    while (written < kWindow)
        written += data->Write(written, std::min(kChunk, kWindow - written), chunk.data());
    // Three releases, one block each, while nobody waits.
    for (uint64_t block = 1; block <= 3; ++block)
        data->Release(block * kBlock + 1);

    std::atomic<uint64_t> producerAt {written};
    std::thread producer(
        [&]
        {
            uint64_t at = producerAt;
            while (at < 64 * kBlock)
            {
                const uint64_t length = data->Write(at, kChunk, chunk.data());
                if (length == 0)
                    break;
                at += length;
                producerAt = at;
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Measured while blocking is still on, since afterwards the producer may run on. A write that
    // starts with the window just full may still go through, hence the extra kChunk allowed below.
    const uint64_t held = data->GetSize() - data->GetBase();
    // Has to precede the join: a producer waiting in Write would get no further release to wake
    // it.
    data->SetBlocking(false);
    producer.join();
    // The producer stops at the first write that finds more than the window held.
    EXPECT_LE(held, kWindow + kChunk);
    data->Release(kMemFile);
}

TEST(RingBufferMemoryFileDataTests, BlockingProducerStreamsThroughABoundedWindow)
{
    constexpr uint64_t kBlock = 4096;
    constexpr uint64_t kTotal = 1 << 20;
    auto* data = MakeData<RingBufferMemoryFileData>(kBlock);
    data->SetBlocking(true);

    std::atomic<uint64_t> maxAhead {0};
    std::thread producer(
        [&]
        {
            std::vector<uint8_t> chunk(1000);
            for (uint64_t written = 0; written < kTotal;)
            {
                uint64_t length = std::min<uint64_t>(chunk.size(), kTotal - written);
                // Each byte depends only on its absolute offset, so the consumer can check its
                // data however the 1000-byte writes and 3000-byte reads line up.
                for (uint64_t i = 0; i < length; ++i)
                    chunk[i] = uint8_t((written + i) * 13);
                written += data->Write(written, length, chunk.data());
            }
        });

    std::vector<uint8_t> buffer(3000);
    uint64_t consumed = 0;
    while (consumed < kTotal)
    {
        uint64_t got = data->Read(consumed, buffer.size(), buffer.data());
        for (uint64_t i = 0; i < got; ++i)
            ASSERT_EQ(buffer[i], uint8_t((consumed + i) * 13)) << consumed + i;
        consumed += got;
        uint64_t ahead = data->GetSize() - data->GetBase();
        if (ahead > maxAhead)
            maxAhead = ahead;
        // Without this the producer would wait forever once the window is full, since kTotal is
        // 256 blocks.
        data->Release(consumed);
        if (got == 0)
            std::this_thread::yield();
    }
    producer.join();
    // The producer waits once more than 7 blocks are held; it may finish the block in hand.
    EXPECT_LE(maxAhead.load(), 10 * kBlock);
    data->Release(kMemFile);
}
