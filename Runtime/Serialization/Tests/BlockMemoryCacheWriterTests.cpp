#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(BlockMemoryCacheWriterTests, LengthKeepsOneBlockPastTheLastWholeBlock)
{
    struct Case
    {
        size_t written;
        size_t length;
        size_t blocks;
    };
    for (Case c : {Case {0, 0, 1}, Case {1, 100, 1}, Case {2, 256, 2}, Case {3, 512, 3}, Case {5, 300, 2}})
    {
        BlockMemoryCacheWriter writer(kMemSerialization);
        EXPECT_STREQ(writer.GetPathName(), "MemoryStream");
        for (size_t i = 0; i < c.written; ++i)
        {
            uint8_t* begin = nullptr;
            uint8_t* end = nullptr;
            writer.LockCacheBlock(int(i), &begin, &end);
            ASSERT_EQ(size_t(end - begin), BlockMemoryCacheWriter::kBlockSize);
            memset(begin, int(i + 1), BlockMemoryCacheWriter::kBlockSize);
            writer.UnlockCacheBlock(int(i));
        }
        ASSERT_TRUE(writer.CompleteWriting(c.length));
        EXPECT_EQ(writer.GetFileLength(), c.length);

        // The blocks kept still hold what was written; the new spare is usable.
        size_t kept = c.length / BlockMemoryCacheWriter::kBlockSize + 1;
        EXPECT_EQ(kept, c.blocks);
        for (size_t i = 0; i < kept && i < c.written; ++i)
            EXPECT_EQ(writer.GetBlocks()[i][0], uint8_t(i + 1)) << c.length;
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        writer.LockCacheBlock(int(kept - 1), &begin, &end);
        EXPECT_EQ(begin, writer.GetBlocks()[kept - 1]);
    }
}

TEST(BlockMemoryCacheWriterTests, ResizeFreesTrailingBlocksAndGrowsPastTheReservation)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    writer.ResizeBlocks(600);
    for (size_t i = 0; i < 600; ++i)
        ASSERT_NE(writer.GetBlocks()[i], nullptr);
    writer.ResizeBlocks(2);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    writer.LockCacheBlock(3, &begin, &end);
    EXPECT_EQ(begin, writer.GetBlocks()[3]);
}
