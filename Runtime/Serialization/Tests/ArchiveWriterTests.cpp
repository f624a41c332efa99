/*
 * Checks the files that ArchiveWriter produces, and the calls it refuses, without using the
 * reader. The format tests write an archive, load it as a string and compare numbers at fixed
 * offsets, with zlib and LZ4 as independent judges of the checksum and the compressed data. The
 * rule tests call the writer directly and compare both its return values and its log messages. A
 * writer goes through Open, the start of a block, data and nodes, then Finalize, and works on a
 * ".tmp" file until it finishes.
 */
#include "Runtime/Serialization/Archive/ArchiveWriter.h"
#include "Runtime/Serialization/Tests/ArchiveTestHelpers.h"
#include "Runtime/Serialization/Tests/CompressionTestData.h"

#include <gtest/gtest.h>
#include <lz4.h>
#include <zlib.h>

using namespace compression_test;

class ArchiveWriterTests : public FileTestFixture
{
};

TEST_F(ArchiveWriterTests, HeaderBytesCrcAndTotalSize)
{
    for (bool afterHeader : {false, true})
    {
        std::string path = PathTo(afterHeader ? "front.radir" : "end.radir");
        std::vector<uint8_t> data = CompressibleBytes(150000);
        uint32_t crc = 0;
        ASSERT_TRUE(WriteTestArchive(path, {afterHeader, false, false, 2, 65536}, data,
            {{"CAB-1", 0, 100000, 4}, {"CAB-1.resS", 100000, 50000, 0}}, &crc));
        // The checksum covers the uncompressed data, so it does not depend on the codec or on
        // where the block info is.
        EXPECT_EQ(crc, crc32(0, data.data(), static_cast<uInt>(data.size())));
        EXPECT_FALSE(PathExists(path + ".tmp"));

        std::string bytes = ReadText(path);
        ASSERT_GE(bytes.size(), 46u);
        // The explicit length includes the closing zero in the comparison; a plain literal would
        // stop before it.
        EXPECT_EQ(std::string(bytes.data(), 8), std::string("RadirFS\0", 8));
        EXPECT_EQ(BigEndian32(bytes, 8), 6u);
        EXPECT_EQ(std::string(bytes.data() + 12, 6), std::string("5.x.x\0", 6));
        EXPECT_EQ(std::string(bytes.data() + 18, 8), std::string("5.3.4p5\0", 8));
        EXPECT_EQ(BigEndian64(bytes, 26), bytes.size());
        uint32_t compressedInfo = BigEndian32(bytes, 34);
        uint32_t uncompressedInfo = BigEndian32(bytes, 38);
        EXPECT_EQ(compressedInfo, uncompressedInfo) << "the block info is stored";
        // 20 bytes up to the first record, three records of 10, the node count of 4, and two nodes
        // of 21 bytes plus names of 5 and 10 characters: 111 in total.
        EXPECT_EQ(uncompressedInfo, 20u + 10 * 3 + 4 + (21 + 5) + (21 + 10));
        // Bit 0x40 stands for the node table, and 0x80 is added when the block info is at the end
        // of the file.
        EXPECT_EQ(BigEndian32(bytes, 42), afterHeader ? 0x40u : 0xC0u);

        // The block info: 3 LZ4 chunks of 64 KiB, 64 KiB and the rest.
        size_t info = afterHeader ? 46 : bytes.size() - compressedInfo;
        EXPECT_EQ(BigEndian32(bytes, info + 16), 3u);
        EXPECT_EQ(BigEndian32(bytes, info + 20), 65536u);
        // The third record starts at 20 + 2 * 10, and the last chunk holds 150000 - 131072 = 18928
        // bytes.
        EXPECT_EQ(BigEndian32(bytes, info + 40), 150000u - 2 * 65536);
        // The low byte of the first record's flags, which take up offsets 28 and 29.
        EXPECT_EQ(static_cast<uint8_t>(bytes[info + 29]), 2u);
    }
}

TEST_F(ArchiveWriterTests, IncompressibleChunksAreStoredAndTheToolDecodesTheRest)
{
    std::vector<uint8_t> data = CompressibleBytes(65536);
    std::vector<uint8_t> noise = RandomBytes(65536);
    // The noise starts exactly at the chunk size, so the first chunk is purely compressible and
    // the second purely random.
    data.insert(data.end(), noise.begin(), noise.end());
    std::string path = PathTo("mixed.radir");
    ASSERT_TRUE(WriteTestArchive(path, {true, false, false, 2, 65536}, data, {{"a", 0, data.size(), 0}}));
    std::string bytes = ReadText(path);
    size_t info = 46;
    uint32_t blockInfoSize = BigEndian32(bytes, 34);
    // The stored size of the first record, at 20 + 4. The second record starts at 30, so its
    // stored size is at 34 and the low byte of its flags at 39.
    uint32_t firstCompressed = BigEndian32(bytes, info + 24);
    EXPECT_EQ(static_cast<uint8_t>(bytes[info + 29]), 2u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[info + 39]), 0u) << "the noise chunk is stored";
    EXPECT_EQ(BigEndian32(bytes, info + 34), 65536u);

    // The LZ4 chunk is a plain LZ4 block that the library decodes.
    std::vector<char> out(65536);
    // The data follows directly after the header and the block info. The return value is the
    // number of decoded bytes, and a negative one means an error, so comparing it with 65536
    // covers both.
    ASSERT_EQ(LZ4_decompress_safe(bytes.data() + 46 + blockInfoSize, out.data(), static_cast<int>(firstCompressed),
                  static_cast<int>(out.size())),
        65536);
    EXPECT_EQ(0, memcmp(out.data(), data.data(), out.size()));
}

TEST_F(ArchiveWriterTests, WebSignatureHeader)
{
    std::string path = PathTo("web.radir");
    std::vector<uint8_t> data = CompressibleBytes(1000);
    ASSERT_TRUE(WriteTestArchive(path, {false, true, false, 0, 4096}, data, {{"a", 0, 1000, 0}}));
    std::string bytes = ReadText(path);
    EXPECT_EQ(std::string(bytes.data(), 9), std::string("RadirWeb\0", 9));
    // "RadirWeb" is one character longer than "RadirFS", so each header field moves up by one
    // byte. The flags are 0x40 and 0x80 as before, plus 0x100 for this signature, and a zero byte
    // follows them at 47.
    EXPECT_EQ(BigEndian32(bytes, 43), 0x1C0u);
    EXPECT_EQ(bytes[47], '\0');
    EXPECT_EQ(BigEndian64(bytes, 27), bytes.size());
}

TEST_F(ArchiveWriterTests, NodeRules)
{
    struct Case
    {
        uint64_t offset;
        uint64_t size;
        bool accepted;
    };
    // Next to an existing node [0, 100).
    const Case cases[] = {{100, 50, true}, {99, 10, false}, {50, 0, false}, {100, 0, true}, {0, 1, false}};
    for (const Case& c : cases)
    {
        // Each case gets a fresh writer, so a node accepted in one case cannot collide with the
        // next.
        ArchiveWriter writer;
        ASSERT_TRUE(writer.Open(PathTo("nodes.radir").c_str(), false, false));
        ASSERT_TRUE(writer.AddNode("first", 0, 0, 100));
        ArchiveLogCapture log;
        EXPECT_EQ(writer.AddNode("second", 0, c.offset, c.size), c.accepted) << c.offset << "+" << c.size;
        EXPECT_EQ(log.Contains("Node 'second' overlaps with existing node 'first' in the archive"), !c.accepted);
    }
    ArchiveWriter writer;
    ASSERT_TRUE(writer.Open(PathTo("names.radir").c_str(), false, false));
    ASSERT_TRUE(writer.AddNode("a", 0, 0, 10));
    ArchiveLogCapture log;
    // The range [10, 20) is free, so the repeated name is the sole reason for the refusal.
    EXPECT_FALSE(writer.AddNode("a", 0, 10, 10));
    EXPECT_TRUE(log.Contains("Node 'a' already exists in the archive"));
}

TEST_F(ArchiveWriterTests, BlockRulesAndMessages)
{
    ArchiveWriter writer;
    std::string path = PathTo("rules.radir");
    ASSERT_TRUE(writer.Open(path.c_str(), true, false));
    EXPECT_TRUE(PathExists(path + ".tmp"));
    {
        ArchiveLogCapture log;
        uint8_t byte = 1;
        EXPECT_FALSE(writer.AddData(&byte, 1));
        EXPECT_TRUE(log.Contains("BeginBlock must be called before adding any data to the archive '" + path + "'!"));
    }
    // Chunked blocks refuse LZMA and LZ4HC, and streamed blocks refuse LZ4. A refused call leaves
    // the writer usable, as the accepted one right after shows.
    EXPECT_FALSE(writer.BeginChunkedBlock(kCompressionLzma, 5, 1024));
    EXPECT_FALSE(writer.BeginChunkedBlock(kCompressionLz4HC, 5, 1024));
    EXPECT_FALSE(writer.BeginStreamedBlock(kCompressionLz4, 5));
    EXPECT_TRUE(writer.BeginStreamedBlock(kCompressionNone, 5));
    std::vector<uint8_t> data = CompressibleBytes(5000);
    // Two calls add to the same streamed block, which ends up as one record of 5000 bytes and not
    // as two.
    EXPECT_TRUE(writer.AddData(data.data(), 3000));
    EXPECT_TRUE(writer.AddData(data.data() + 3000, 2000));
    // Starting another block ends the streamed one. This one receives no data before Finalize.
    EXPECT_TRUE(writer.BeginChunkedBlock(kCompressionLz4, 5, 4096));
    EXPECT_TRUE(writer.AddNode("a", 0, 0, 5000));
    uint32_t crc = 0;
    ASSERT_TRUE(writer.Finalize(crc));
    EXPECT_EQ(crc, crc32(0, data.data(), static_cast<uInt>(data.size())));
    EXPECT_FALSE(PathExists(path + ".tmp"));
    // One streamed stored block; the empty chunked block leaves no record.
    ASSERT_EQ(writer.GetBlockInfo().blocks.size(), 1u);
    // Bit 0x40 marks the block as streamed, and the low bits are 0 because its data is stored
    // uncompressed.
    EXPECT_EQ(writer.GetBlockInfo().blocks[0].flags, 0x40);
    EXPECT_EQ(writer.GetBlockInfo().blocks[0].uncompressedSize, 5000u);

    ArchiveWriter unbegun;
    ASSERT_TRUE(unbegun.Open(PathTo("unbegun.radir").c_str(), false, false));
    ArchiveLogCapture log;
    // Finalize needs a block to have been begun, even for an archive without data.
    EXPECT_FALSE(unbegun.Finalize(crc));
    EXPECT_TRUE(log.Contains("Unable to process final block of to archive file: '" + PathTo("unbegun.radir") + "'"));

    ArchiveLogCapture openLog;
    ArchiveWriter nowhere;
    // The directory "missing" does not exist, and Open fails instead of creating it.
    EXPECT_FALSE(nowhere.Open(PathTo("missing/x.radir").c_str(), false, false));
    EXPECT_TRUE(openLog.Contains("Unable to open archive file for writing: '" + PathTo("missing/x.radir") + "'"));
}

TEST_F(ArchiveWriterTests, EmptyBlockMakesAValidArchive)
{
    ArchiveWriter writer;
    std::string path = PathTo("empty.radir");
    ASSERT_TRUE(writer.Open(path.c_str(), false, false));
    ASSERT_TRUE(writer.BeginChunkedBlock(kCompressionLz4, 5, 1024));
    ASSERT_TRUE(writer.AddNode("a", 0, 0, 0));
    // Starts at 1 so that the 0 expected below, the CRC of no data, shows that Finalize wrote it.
    uint32_t crc = 1;
    ASSERT_TRUE(writer.Finalize(crc));
    EXPECT_EQ(crc, 0u);
    std::string bytes = ReadText(path);
    // The header of 46, the 20 bytes up to and including the block count, no records, the node
    // count of 4 and one node of 21 + 1: 92 bytes.
    EXPECT_EQ(bytes.size(), 46u + 20 + 4 + 22);
    EXPECT_EQ(BigEndian64(bytes, 26), bytes.size());
    // With the block info at the end but no data in front of it, it starts right at 46, and its
    // block count at 62 is 0.
    EXPECT_EQ(BigEndian32(bytes, 46 + 16), 0u);
}
