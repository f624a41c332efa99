#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/Serialization/Transfer/CacheReadCursor.h"
#include "Runtime/Serialization/Transfer/CacheWriteCursor.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
std::vector<uint8_t> Counting(size_t n)
{
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), uint8_t(0));
    return bytes;
}

// Counts what reaches the reader, to tell cached from direct reads.
class CountingReader : public MemoryCacherReadBlocks
{
public:
    using MemoryCacherReadBlocks::MemoryCacherReadBlocks;
    void DirectRead(void* destination, size_t position, size_t size) override
    {
        directBytes += size;
        MemoryCacherReadBlocks::DirectRead(destination, position, size);
    }
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override
    {
        ++locks;
        MemoryCacherReadBlocks::LockCacheBlock(block, begin, end);
    }
    size_t directBytes = 0;
    int locks = 0;
};

const std::string kCorrupted
    = "The file 'none' is corrupted! Remove it and launch radir again!\n[Position out of bounds!]";
} // namespace

TEST(CacheReadCursorTests, ValueAcrossABlockBoundaryIsAssembledFromBothBlocks)
{
    BlockImage image(Counting(32), 8);
    CacheReadCursor cursor;
    cursor.Init(image.Reader(), 6, 26);
    EXPECT_EQ(cursor.ReadUInt32(), 0x09080706u);
    EXPECT_EQ(cursor.GetPosition(), 10u);
    EXPECT_EQ(cursor.ReadUInt64At(14), 0x1514131211100F0Eull);
    EXPECT_EQ(cursor.ReadUInt8At(7), 7);
    EXPECT_EQ(cursor.ReadUnsignedIntAt(15), 0x1211100Fu); // across the boundary at 16
    EXPECT_TRUE(cursor.ReadBoolAt(20));
    EXPECT_EQ(cursor.ReadSInt16(), 0x1615);
    EXPECT_EQ(cursor.End(), 23u);
}

TEST(CacheReadCursorTests, BulkReadTakesWholeBlocksDirectly)
{
    std::vector<uint8_t> bytes = Counting(64);
    std::vector<uint8_t*> blocks;
    for (size_t i = 0; i < 64; i += 8)
        blocks.push_back(bytes.data() + i);
    CountingReader reader(blocks.data(), 64, 8);
    CacheReadCursor cursor;
    cursor.Init(reader, 0, 64);
    cursor.Skip(4);
    std::vector<uint8_t> out(24);
    cursor.ReadBulk(out.data(), out.size());
    EXPECT_EQ(out, std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 28));
    EXPECT_EQ(reader.directBytes, 16u);
    EXPECT_EQ(cursor.GetPosition(), 28u);
    EXPECT_EQ(cursor.ReadUInt8(), 28);
}

TEST(CacheReadCursorTests, ReadPastTheRangeReportsOnceAndYieldsZeros)
{
    TransferLogCapture log;
    BlockImage image(Counting(32), 8);
    CacheReadCursor cursor;
    cursor.Init(image.Reader(), 0, 10);
    cursor.Skip(7);
    EXPECT_EQ(cursor.ReadUInt32(), 0u); // one byte past the range
    EXPECT_EQ(cursor.ReadUInt64At(20), 0u);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], kCorrupted);
    EXPECT_TRUE(cursor.IsOutOfBounds());
}

TEST(CacheReadCursorTests, RangeEndingAtTheStreamEndReadsToTheLastByte)
{
    TransferLogCapture log;
    BlockImage image(Counting(13), 8);
    CacheReadCursor cursor;
    cursor.Init(image.Reader(), 1, 12);
    std::vector<uint8_t> out(12);
    cursor.ReadBulk(out.data(), out.size());
    EXPECT_EQ(out.back(), 12);
    EXPECT_EQ(cursor.End(), 13u);
    EXPECT_TRUE(log.Messages().empty());
}

TEST(CacheReadCursorTests, AlignRoundsTheStreamPosition)
{
    BlockImage image(Counting(32), 16);
    CacheReadCursor cursor;
    cursor.Init(image.Reader(), 0, 32);
    cursor.Skip(5);
    cursor.Align();
    EXPECT_EQ(cursor.GetPosition(), 8u);
    cursor.Align();
    EXPECT_EQ(cursor.GetPosition(), 8u);
    cursor.Skip(7);
    cursor.Align(); // 15 -> 16, the next block
    EXPECT_EQ(cursor.ReadUInt8(), 16);
}

TEST(CacheWriteCursorTests, WritesCrossBlocksAndOnlyMoveForward)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    CacheWriteCursor cursor;
    cursor.Init(writer);
    for (int i = 0; i < 100; ++i)
        cursor.WriteSInt32(i); // 400 bytes over two 256-byte blocks
    cursor.SetPosition(100); // backwards into a released block: ignored
    EXPECT_EQ(cursor.GetPosition(), 400u);
    cursor.SetPosition(1000); // two blocks ahead: ignored
    EXPECT_EQ(cursor.GetPosition(), 400u);
    cursor.WriteUInt8(1);
    cursor.Align();
    EXPECT_EQ(cursor.GetPosition(), 404u);
    ASSERT_TRUE(cursor.Complete());

    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(writer.GetFileLength()), writer.GetCacheSize());
    CacheReadCursor read;
    read.Init(reader, 0, writer.GetFileLength());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(read.ReadSInt32(), i);
    EXPECT_EQ(read.ReadUInt32(), 1u);
}

// Cursors find the block of a position by multiplying with the reader's reciprocal of the block
// size; it must agree with the division everywhere, up to and past 32-bit positions.
TEST(CacheReaderGeometry, BlockOfAgreesWithDivision)
{
    const size_t blockSizes[] = {1, 3, 16, 7168, 65536, 131071, 0xFFFFFFFFu};
    const size_t positions[] = {0, 1, 7167, 7168, 7169, 1000003, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu,
        0x100000000ull, 0x100001C00ull, 0x7FFFFFFFFFFFull};
    for (size_t blockSize : blockSizes)
    {
        std::vector<uint8_t> block(1);
        uint8_t* blocks[] = {block.data()};
        MemoryCacherReadBlocks reader(blocks, 1, blockSize);
        const CacheReaderBase::Geometry& geometry = reader.GetGeometry();
        EXPECT_EQ(geometry.blockSize, blockSize);
        EXPECT_EQ(geometry.length, 1u);
        for (size_t position : positions)
            EXPECT_EQ(geometry.BlockOf(position), position / blockSize) << position << " / " << blockSize;
        for (size_t position = 0xFFFFFFFFu - 3 * blockSize; position < 0xFFFFFFFFu - 3 * blockSize + 100000;
             position += 7)
            ASSERT_EQ(geometry.BlockOf(position), position / blockSize) << position << " / " << blockSize;
    }
}
