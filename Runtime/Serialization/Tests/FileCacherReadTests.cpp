/*
 * Checks block-wise cached reading of a small file, both through a cursor and by locking blocks
 * directly. The fixture writes bytes whose value equals their offset, so an expected value can be
 * worked out from a file position. The async read manager has to exist before a reader is used, so
 * the fixture creates it first and releases it before the base fixture cleans up.
 */
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/Serialization/Transfer/CacheReadCursor.h"
#include "Runtime/Serialization/Transfer/FileCacherRead.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
class FileCacherReadTests : public FileTestFixture
{
protected:
    // The 100 bytes hold the values 0 to 99. With the 16-byte blocks used below, that makes six
    // full blocks and a last one, index 6, of 4 bytes.
    void SetUp() override
    {
        FileTestFixture::SetUp();
        CreateAsyncReadManager();
        std::string bytes(100, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i);
        m_Path = PathTo("blocks.bin");
        WriteText(m_Path, bytes);
    }
    void TearDown() override
    {
        ReleaseAsyncReadManager();
        FileTestFixture::TearDown();
    }
    std::string m_Path;
};
} // namespace

TEST_F(FileCacherReadTests, CursorReadsAcrossBlocksAndTheLastBlockIsShort)
{
    FileCacherRead reader(m_Path.c_str(), 16);
    EXPECT_EQ(reader.GetFileLength(), 100u);
    CacheReadCursor cursor;
    cursor.Init(reader, 14, 86);
    // Bytes 14 to 17 straddle blocks 0 and 1: 0E 0F 10 11, read as little-endian, give 0x11100F0E.
    // The cursor is then at 18, so the 70 bulk bytes run from 18 to 87. The read at 92 takes the
    // last 8 bytes and leaves the end at 100.
    EXPECT_EQ(cursor.ReadUInt32(), 0x11100F0Eu);
    std::vector<uint8_t> bulk(70);
    cursor.ReadBulk(bulk.data(), bulk.size());
    EXPECT_EQ(bulk.front(), 18);
    EXPECT_EQ(bulk.back(), 87);
    EXPECT_EQ(cursor.ReadUInt64At(92), 0x636261605F5E5D5Cull);
    EXPECT_EQ(cursor.End(), 100u);

    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    // Block 6 starts at 6 * 16 = 96, so 100 - 96 = 4 bytes remain.
    reader.LockCacheBlock(6, &begin, &end);
    EXPECT_EQ(end - begin, 4);
    reader.UnlockCacheBlock(6);
}

TEST_F(FileCacherReadTests, FailedReadGivesZerosAndReportsTheFile)
{
    FileCacherRead reader(m_Path.c_str(), 16);
    // The file disappears after the reader was built. The lock still hands out a full 16-byte
    // block, filled with zeros, so the caller learns of the failure from the log and not from the
    // pointers.
    ASSERT_EQ(std::remove(m_Path.c_str()), 0);
    TransferLogCapture log;
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    reader.LockCacheBlock(1, &begin, &end);
    ASSERT_EQ(end - begin, 16);
    EXPECT_EQ(std::count(begin, end, 0), 16);
    reader.UnlockCacheBlock(1);
    bool reported = false;
    for (const std::string& message : log.Messages())
        reported |= message.find("is corrupted!") != std::string::npos;
    EXPECT_TRUE(reported);
}

// A closed cursor leaves its block parked in the reader. A caller that then locks another block
// directly must not get the parked block's buffer refilled under a later cursor.
TEST_F(FileCacherReadTests, ADirectLockAfterACursorDoesNotRefillTheParkedBlock)
{
    FileCacherRead reader(m_Path.c_str(), 16);
    CacheReadCursor first;
    first.Init(reader, 0, 8);
    EXPECT_EQ(first.ReadUInt32(), 0x03020100u);
    EXPECT_EQ(first.End(), 4u);

    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    reader.LockCacheBlock(4, &begin, &end);
    EXPECT_EQ(*begin, 64);
    reader.UnlockCacheBlock(4);

    CacheReadCursor second;
    // Offset 4 lies in block 0 again, the block the first cursor left parked. Had its buffer been
    // refilled with block 4, this read would give 0x47464544 instead of 0x07060504.
    second.Init(reader, 4, 8);
    EXPECT_EQ(second.ReadUInt32(), 0x07060504u);
    EXPECT_EQ(second.End(), 8u);
}
