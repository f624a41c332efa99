/*
 * Checks that ArchiveStorageReader and ArchiveReadFile give back the exact bytes that went into an
 * archive, and that damaged archives are refused. A typical test first creates a file, either with
 * the real writer through WriteTestArchive or byte by byte with ArchiveImage, then opens it
 * through OpenedReader and compares the result with the source data. Positions passed to the
 * reader count uncompressed bytes over the whole archive, while a node file counts from the start
 * of its own node. Several tests also compare GetDecodeCount, which shows whether decoded data was
 * reused and not just whether the bytes are right.
 */
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/Serialization/Archive/ArchiveReadFile.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Tests/ArchiveTestHelpers.h"
#include "Runtime/Serialization/Tests/CompressionTestData.h"

#include <gtest/gtest.h>
#include <lz4.h>
#include <lz4hc.h>

#include <thread>

using namespace compression_test;

namespace
{
// A reader opened on a path, closed and released at the end of the scope.
class OpenedReader
{
public:
    // The result of Initialize is kept and not asserted: gtest's ASSERT macros cannot be used in a
    // constructor, and some tests expect a failure. Callers check Result() before they touch the
    // reader.
    explicit OpenedReader(const std::string& path)
        : m_Reader(NewFileObject<ArchiveStorageReader>(kMemFile))
    {
        m_Result = m_Reader->Initialize(path.c_str(), 0);
    }
    ~OpenedReader()
    {
        // A successful Initialize leaves the archive open and needs one Close to balance it; after
        // a failed one there is nothing to close. Release pairs with NewFileObject and so runs in
        // both cases.
        if (m_Result == 0)
            m_Reader->Close();
        m_Reader->Release(kMemFile);
    }
    int Result() const { return m_Result; }
    ArchiveStorageReader* operator->() const { return m_Reader; }
    ArchiveStorageReader* Get() const { return m_Reader; }

    // Reads the whole archive in consecutive requests of `piece` bytes, the last one shortened to
    // what is left. For 300000 bytes and a piece of 33333 that is nine full reads and a tenth of 3
    // bytes. `piece` must be above 0, or the position would not advance.
    std::vector<uint8_t> ReadAll(size_t piece)
    {
        std::vector<uint8_t> out(m_Reader->GetUncompressedSize());
        for (size_t position = 0; position < out.size(); position += piece)
        {
            uint64_t read = 0;
            size_t wanted = std::min(piece, out.size() - position);
            // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a
            // failed read the loop goes on, and the caller's comparison fails as well.
            EXPECT_TRUE(m_Reader->Read(position, wanted, out.data() + position, read)) << position;
            EXPECT_EQ(read, wanted) << position;
        }
        return out;
    }

private:
    ArchiveStorageReader* m_Reader;
    int m_Result;
};

// Puts a run of random bytes into compressible data, so that one archive holds chunks that shrink
// and chunks that do not. For a size of 400000 the noise is 100000 bytes long and covers 133333 to
// 233333. A third plus a quarter is below the whole, so the copy stays inside the vector.
std::vector<uint8_t> MixedData(size_t size)
{
    std::vector<uint8_t> data = CompressibleBytes(size);
    std::vector<uint8_t> noise = RandomBytes(size / 4);
    std::copy(noise.begin(), noise.end(), data.begin() + size / 3);
    return data;
}

// Makes a raw LZ4 block without any frame around it, with the high-compression encoder when `high`
// is set. Both encoders produce the same block format, so one decoder reads either.
std::vector<uint8_t> Lz4Block(const std::vector<uint8_t>& input, bool high)
{
    // The bound is LZ4's worst case, slightly more than the input, so the encoder cannot run out
    // of room even on noise.
    std::vector<uint8_t> out(LZ4_compressBound(static_cast<int>(input.size())));
    const char* source = reinterpret_cast<const char*>(input.data());
    char* destination = reinterpret_cast<char*>(out.data());
    int size = high
        ? LZ4_compress_HC(
            source, destination, static_cast<int>(input.size()), static_cast<int>(out.size()), LZ4HC_CLEVEL_DEFAULT)
        : LZ4_compress_default(source, destination, static_cast<int>(input.size()), static_cast<int>(out.size()));
    // The block must end at its real length: ArchiveImage writes stored.size() into the block
    // record, and leftover bytes would be taken as part of the compressed data.
    out.resize(static_cast<size_t>(size));
    return out;
}

// Copies the half-open range [begin, end), so slices that share a border neither overlap nor leave
// a gap.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& data, size_t begin, size_t end)
{
    return std::vector<uint8_t>(data.begin() + begin, data.begin() + end);
}
} // namespace

class ArchiveStorageReaderTests : public FileTestFixture
{
};

TEST_F(ArchiveStorageReaderTests, EveryWriterLayoutReadsBackByteExact)
{
    std::vector<uint8_t> data = MixedData(300000);
    // The values are block info after the header, web signature, streamed, codec and chunk size.
    // The streamed rows give a chunk size of 0 because a streamed block takes none. With chunks of
    // 7000 the data splits into 43 blocks, the last one of 6000 bytes.
    const ArchiveLayout layouts[] = {
        {false, false, false, 2, 65536},
        {true, false, false, 2, 65536},
        {false, true, false, 2, 100000},
        {true, true, false, 2, 7000},
        {false, false, false, 0, 65536},
        {true, false, true, 0, 0},
        {false, true, true, 0, 0},
    };
    for (const ArchiveLayout& layout : layouts)
    {
        std::string path = PathTo("layout.radir");
        // The first two nodes meet at 123456 and together cover the 300000 bytes; the third is
        // empty and sits exactly at the end, which has to be accepted.
        ASSERT_TRUE(WriteTestArchive(
            path, layout, data, {{"CAB-a", 0, 123456, 4}, {"CAB-a.resS", 123456, 176544, 0}, {"empty", 300000, 0, 0}}));
        OpenedReader reader(path);
        ASSERT_EQ(reader.Result(), 0);
        ASSERT_EQ(reader->GetNodes().size(), 3u);
        EXPECT_EQ(reader->GetNodes()[1].path, "CAB-a.resS");
        EXPECT_EQ(reader->GetNodes()[0].flags, 4u);
        EXPECT_TRUE(reader->IsDirectoryKnown());
        EXPECT_EQ(reader.ReadAll(33333), data) << layout.blockInfoAfterHeader << layout.webSignature;

        // Through a node file, across a block boundary.
        ArchiveReadFile file(reader.Get(), &reader->GetNodes()[1]);
        ASSERT_TRUE(file.Open());
        std::vector<uint8_t> piece(70000);
        uint64_t read = 0;
        // Position 1000 of this node is 124456 in the archive, and the read ends at 194456. With
        // chunks of 65536 it crosses the border at 131072.
        ASSERT_TRUE(file.ReadAt(1000, piece.size(), piece.data(), read));
        ASSERT_EQ(read, piece.size());
        EXPECT_TRUE(std::equal(piece.begin(), piece.end(), data.begin() + 123456 + 1000));
        // ReadAt leaves the position behind the bytes it read: 1000 + 70000.
        EXPECT_EQ(file.Position(), 71000u);
        // The end of the stream fails; a past-the-end read of the last node fails too.
        EXPECT_FALSE(reader->Read(data.size(), 1, piece.data(), read));
    }
}

TEST_F(ArchiveStorageReaderTests, BlocksFromTheLibrariesReadBack)
{
    std::vector<uint8_t> data = MixedData(400000);
    std::vector<uint8_t> a = Slice(data, 0, 100000);
    std::vector<uint8_t> b = Slice(data, 100000, 200000);
    std::vector<uint8_t> c = Slice(data, 200000, 300000);
    std::vector<uint8_t> d = Slice(data, 300000, 400000);
    // The third value holds the codec in its low bits: 1 is LZMA, 2 is LZ4 and 3 is
    // high-compression LZ4. The bit 0x40 marks a streamed block, so 0x41 is LZMA that can be
    // decoded piece by piece.
    std::vector<ArchiveImage::Block> blocks = {
        {Lz4Block(a, false), 100000, 2},
        {Lz4Block(b, true), 100000, 3},
        {LzmaRawEncode(c), 100000, 1},
        {LzmaRawEncode(d), 100000, 0x41},
    };
    std::string path = PathTo("foreign.radir");
    WriteBytesToFile(path, ArchiveImage::RadirFS(blocks, {{"all", 0, 400000, 0}}));
    OpenedReader reader(path);
    ASSERT_EQ(reader.Result(), 0);
    EXPECT_TRUE(reader->HasStreamedCompressedBlocks());
    // One read spans the four blocks and so crosses each change of codec. The second pass uses 98
    // small reads whose borders do not line up with the blocks.
    EXPECT_EQ(reader.ReadAll(400000), data);
    EXPECT_EQ(reader.ReadAll(4099), data);
}

TEST_F(ArchiveStorageReaderTests, StreamedLzmaDecodesForwardInWindows)
{
    std::vector<uint8_t> data = CompressibleBytes(700000, 11);
    std::string path = PathTo("streamed.radir");
    // The whole archive is a single streamed LZMA block, so any saving of work has to come from
    // the windows inside it.
    WriteBytesToFile(path, ArchiveImage::RadirFS({{LzmaRawEncode(data), 700000, 0x41}}, {{"x", 0, 700000, 0}}));
    OpenedReader reader(path);
    ASSERT_EQ(reader.Result(), 0);

    const uint32_t window = ArchiveStorageReader::kWindowSize;
    std::vector<uint8_t> piece(1000);
    uint64_t read = 0;
    ASSERT_TRUE(reader->Read(600000, piece.size(), piece.data(), read));
    ASSERT_EQ(read, piece.size());
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), data.begin() + 600000));
    // LZMA can only be decoded from its start onwards, so reaching a position means decoding each
    // window before it too. Position p lies in window p / window, counted from 0, which makes p /
    // window + 1 decodes.
    EXPECT_EQ(reader->GetDecodeCount(), 600000 / window + 1) << "every window up to the position";

    // Going on needs no new work; going back restarts from the start.
    ASSERT_TRUE(reader->Read(601000, piece.size(), piece.data(), read));
    // Bytes 601000 to 602000 are expected in the window that is already decoded, so the count
    // stays the same.
    EXPECT_EQ(reader->GetDecodeCount(), 600000 / window + 1);
    ASSERT_TRUE(reader->Read(10, piece.size(), piece.data(), read));
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), data.begin() + 10));
    // Position 10 is in the first window. Restarting the decoder costs exactly one more decode,
    // because it stops as soon as that window is ready.
    EXPECT_EQ(reader->GetDecodeCount(), 600000 / window + 2);
    // Ten reads, the last of 69991 bytes, run through the stream again from its start after the
    // jumps above.
    EXPECT_EQ(reader.ReadAll(70001), data);
}

TEST_F(ArchiveStorageReaderTests, TwoThreadsDecodeOneLz4BlockOnce)
{
    std::vector<uint8_t> data = CompressibleBytes(4 << 20, 5);
    std::string path = PathTo("shared.radir");
    WriteBytesToFile(path, ArchiveImage::RadirFS({{Lz4Block(data, false), 4u << 20, 2}}, {{"x", 0, 4u << 20, 0}}));
    // Each round opens a new reader, so the block is not yet decoded when the two threads meet.
    for (int round = 0; round < 2; ++round)
    {
        OpenedReader reader(path);
        ASSERT_EQ(reader.Result(), 0);
        std::vector<uint8_t> first(4096);
        std::vector<uint8_t> second(4096);
        std::atomic<int> ready {0};
        auto readAt = [&](uint64_t position, std::vector<uint8_t>& out)
        {
            ready.fetch_add(1);
            // Both threads spin here until the other has arrived, so that their reads start as
            // close together as possible. Without this the first could finish before the second
            // begins, and the shared decode would hardly be tested.
            while (ready.load() < 2)
            {
            }
            uint64_t read = 0;
            EXPECT_TRUE(reader->Read(position, out.size(), out.data(), read));
            EXPECT_EQ(read, out.size());
        };
        // std::thread copies its arguments, so std::ref is needed for the lambda to fill the
        // vectors of this scope.
        std::thread a(readAt, 0, std::ref(first));
        std::thread b(readAt, 3 << 20, std::ref(second));
        a.join();
        b.join();
        // Positions 0 and 3 MiB lie in the same 4 MiB block. A count of 2 would mean that each
        // thread had decoded it for itself.
        EXPECT_EQ(reader->GetDecodeCount(), 1u);
        EXPECT_TRUE(std::equal(first.begin(), first.end(), data.begin()));
        EXPECT_TRUE(std::equal(second.begin(), second.end(), data.begin() + (3 << 20)));
    }
}

// With workers running, the next block's bytes are read ahead while a block decodes: a damaged
// block fails as before, and the bytes already in flight for its successor go to that block only.
TEST_F(ArchiveStorageReaderTests, DamagedBlockMetWhileTheNextIsReadAhead)
{
    constexpr uint32_t kPiece = 100000;
    std::vector<uint8_t> data = MixedData(4 * kPiece);
    // Blocks 0 and 2 differ in their last byte, always a literal: same compressed size, other bytes.
    std::copy(data.begin(), data.begin() + kPiece, data.begin() + 2 * kPiece);
    // Index 299999 is the last byte of block 2. The change makes a mix-up visible: block 2's bytes
    // would decode without error in place of block 0's, and just this byte would differ.
    data[3 * kPiece - 1] ^= 1;
    std::vector<ArchiveImage::Block> blocks;
    for (uint32_t i = 0; i < 4; ++i)
        blocks.push_back({Lz4Block(Slice(data, i * kPiece, (i + 1) * kPiece), false), kPiece, 2});
    // Equal stored sizes are a precondition of the test: with different sizes, bytes of the wrong
    // block could be noticed by their length alone.
    ASSERT_EQ(blocks[0].stored.size(), blocks[2].stored.size());
    // In LZ4 a token of 0xFF followed by further 0xFF bytes is a literal length that keeps growing
    // until the input ends, so this block cannot decode. Its stored size stays as it was, and the
    // archive still opens.
    std::fill(blocks[1].stored.begin(), blocks[1].stored.end(), 0xFF);
    std::string path = PathTo("ahead.radir");
    WriteBytesToFile(path, ArchiveImage::RadirFS(blocks, {{"all", 0, 4 * kPiece, 0}}));

    // Reading ahead needs running workers. The inner scope closes the reader before
    // DestroyJobSystem, so a read still in flight does not outlive the job system.
    CreateJobSystem();
    {
        OpenedReader reader(path);
        ASSERT_EQ(reader.Result(), 0);
        std::vector<uint8_t> out(kPiece);
        auto readBlock = [&](uint32_t block)
        {
            uint64_t read = 0;
            bool ok = reader->Read(uint64_t(block) * kPiece, kPiece, out.data(), read);
            return ok && read == kPiece && std::equal(out.begin(), out.end(), data.begin() + block * kPiece);
        };
        EXPECT_TRUE(readBlock(0));
        EXPECT_FALSE(readBlock(1));
        // The failed read of block 1 leaves block 2's bytes in flight. Going back to block 0 must
        // ignore them.
        EXPECT_TRUE(readBlock(0)) << "took the bytes read ahead for block 2";
        EXPECT_TRUE(readBlock(2));
        EXPECT_TRUE(readBlock(3));
        EXPECT_FALSE(readBlock(1));
        // Six reads were made, and the count matches the four that succeeded: block 0 twice, then
        // 2 and 3. Block 0 had to be decoded again after the failure on block 1.
        EXPECT_EQ(reader->GetDecodeCount(), 4u);
        // Closed with block 2's bytes in flight.
    }
    DestroyJobSystem();
}

TEST_F(ArchiveStorageReaderTests, LegacyWebDirectoryBecomesKnownAfterTheFirstRead)
{
    std::vector<uint8_t> plain;
    ArchiveImage image;
    image.bytes = LegacyWebArchiveImage(plain);
    std::string path = PathTo("legacy.radir");
    WriteBytesToFile(path, image.bytes);

    OpenedReader reader(path);
    ASSERT_EQ(reader.Result(), 0);
    // In this format the directory is at the start of the compressed data, so opening alone does
    // not reveal the nodes. The read below decodes the block and with it the directory.
    EXPECT_FALSE(reader->IsDirectoryKnown());
    EXPECT_EQ(reader->GetHeader().totalSize, image.bytes.size());
    std::vector<uint8_t> out(200);
    uint64_t read = 0;
    ASSERT_TRUE(reader->Read(0, 200, out.data(), read));
    ASSERT_EQ(read, 200u);
    EXPECT_EQ(out, plain);
    ASSERT_TRUE(reader->IsDirectoryKnown());
    ASSERT_EQ(reader->GetNodes().size(), 3u);
    // The stream stores a name, an offset and a size for each file but no flags, so these values
    // come from the reader: 4 for the first two files and 0 for "x.resS".
    EXPECT_EQ(reader->GetNodes()[0].flags, 4u);
    EXPECT_EQ(reader->GetNodes()[1].flags, 4u);
    EXPECT_EQ(reader->GetNodes()[2].flags, 0u);
    EXPECT_EQ(reader->GetNodes()[2].offset, 160u);
}

TEST_F(ArchiveStorageReaderTests, NodeFileSeeksAndReopens)
{
    std::vector<uint8_t> data = CompressibleBytes(10000);
    std::string path = PathTo("seek.radir");
    ASSERT_TRUE(WriteTestArchive(path, {}, data, {{"a", 0, 4000, 0}, {"b", 4000, 6000, 0}}));
    OpenedReader reader(path);
    ASSERT_EQ(reader.Result(), 0);
    reader->Close(); // only the files keep the archive open from here on
    {
        ArchiveReadFile file(reader.Get(), &reader->GetNodes()[0]);
        ASSERT_TRUE(file.Open());
        // Valid seek targets in this node of 4000 bytes are 0 to 3999. From the end the distance
        // counts backwards, so 0 would be 4000 and is refused, while 1 gives 3999.
        EXPECT_FALSE(file.Seek(4000, kFileSeekBegin));
        EXPECT_FALSE(file.Seek(0, kFileSeekEnd));
        EXPECT_TRUE(file.Seek(1, kFileSeekEnd));
        EXPECT_EQ(file.Position(), 3999u);
        EXPECT_TRUE(file.Seek(-999, kFileSeekCurrent));
        EXPECT_EQ(file.Position(), 3000u);
        // Starts at 1 so that the 0 expected below proves that ReadAt wrote the count.
        uint64_t read = 1;
        uint8_t byte = 0;
        EXPECT_TRUE(file.ReadAt(4000, 1, &byte, read)) << "0 bytes at the end of a node that is not the last";
        EXPECT_EQ(read, 0u);
        EXPECT_FALSE(file.ReadAt(4001, 1, &byte, read));
        EXPECT_FALSE(file.Write(1, &byte, read));
        EXPECT_EQ(file.Size(), 4000u);
    }
    // The second node starts at 4000 in the archive, so its own position 0 must return data[4000].
    // Opening it also shows that the archive can be opened again after the reader's own Close.
    ArchiveReadFile again(reader.Get(), &reader->GetNodes()[1]);
    ASSERT_TRUE(again.Open());
    std::vector<uint8_t> out(6000);
    uint64_t read = 0;
    ASSERT_TRUE(again.Read(out.size(), out.data(), read));
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + 4000));
    again.Close();
    reader->Open(); // balance the scope's Close
}

TEST_F(ArchiveStorageReaderTests, DamagedHeadersAreRejected)
{
    std::vector<uint8_t> data = CompressibleBytes(1000);
    ArchiveImage::Block stored = {data, 1000, 0};
    struct Case
    {
        const char* name;
        std::string image;
        int expected;
    };
    // The base for the patched images: 46 header bytes, 56 bytes of block info and 1000 data
    // bytes. Offset 34 holds the compressed size of the block info, 38 its uncompressed size and
    // 42 the flags.
    std::string good = ArchiveImage::RadirFS({stored}, {{"a", 0, 1000, 0}});
    std::string badSignature = good;
    badSignature[5] = 'X';
    std::string compressedGrown = good;
    // Sets the compressed size to 57 while the uncompressed size stays 56.
    PutBigEndian32(compressedGrown, 34, BigEndian32(good, 38) + 1);
    std::string overrun = ArchiveImage::RadirFS({{data, 1000, 0}}, {{"a", 0, 1000, 0}});
    // The stored block still claims 1000 bytes, but the file now has 999 left for it.
    overrun.resize(overrun.size() - 1);
    std::string lz4Overrun = ArchiveImage::RadirFS({{Lz4Block(data, false), 1000, 2}}, {{"a", 0, 1000, 0}});
    lz4Overrun.resize(lz4Overrun.size() - 1);
    // Each of these is refused by one check alone: everything else about the archive holds.
    std::string compressedLarger = good;
    // The opposite of compressedGrown: the compressed size stays right at 56 and the uncompressed
    // size drops to 55, so the position of the data does not move.
    PutBigEndian32(compressedLarger, 38, BigEndian32(good, 34) - 1);
    std::string packedInfoTooLarge = good;
    // One byte over 256 MiB, which is 0x10000000. The flags 0x42 keep the directory bit 0x40 and
    // add codec 2, so the block info counts as packed and its two sizes may differ.
    PutBigEndian32(packedInfoTooLarge, 38, 0x10000001);
    PutBigEndian32(packedInfoTooLarge, 42, 0x42);
    const std::vector<uint8_t> someBytes(100, 7);
    // An expected -1 means the header was refused, and 1 a failure after it. "node wraps around"
    // adds 2 and 2^64 - 1, which overflows to 1, so a plain comparison of the sum with 1000 would
    // let it pass. The LZ4 case claims 25517 bytes from 100, while a byte of LZ4 input can yield
    // at most about 255. For the huge block count, the cut at 62 keeps the header and the 16 bytes
    // in front of the count.
    const Case cases[] = {
        {"signature", badSignature, -1},
        {"compressed block info larger", compressedLarger, -1},
        {"packed block info over 256 MiB", packedInfoTooLarge, -1},
        {"whole lzma block over 256 MiB", ArchiveImage::RadirFS({{someBytes, 0x10000001, 1}}, {{"a", 0, 1000, 0}}), -1},
        {"lz4 block expanding over 255 times", ArchiveImage::RadirFS({{someBytes, 100 * 255 + 17, 2}}, {{"a", 0, 1000, 0}}),
            -1},
        {"version 7", ArchiveImage::RadirFS({stored}, {{"a", 0, 1000, 0}}, 0x40, 7), -1},
        {"flags 0x200", ArchiveImage::RadirFS({stored}, {{"a", 0, 1000, 0}}, 0x240), -1},
        {"compressed size grown", compressedGrown, -1},
        {"block overruns the file", overrun, -1},
        {"lz4 block overruns the file", lz4Overrun, -1},
        {"node beyond the data", ArchiveImage::RadirFS({stored}, {{"a", 500, 501, 0}}), -1},
        {"node wraps around", ArchiveImage::RadirFS({stored}, {{"a", 2, ~uint64_t(0), 0}}), -1},
        {"huge block count", good.substr(0, 62) + std::string("\xFF\xFF\xFF\xF0", 4), 1},
        {"empty file", std::string(), -1},
    };
    for (const Case& c : cases)
    {
        std::string path = PathTo("bad.radir");
        WriteBytesToFile(path, c.image);
        // Must exist before the reader, since the message is logged while the constructor runs
        // Initialize.
        ArchiveLogCapture log;
        OpenedReader reader(path);
        EXPECT_EQ(reader.Result(), c.expected) << c.name;
        // Checks both directions: the message has to appear for -1 and must not appear for other
        // results.
        EXPECT_EQ(log.Contains("Unable to read header from archive file: " + path), c.expected < 0) << c.name;
    }

    // Without flag 0x40 the archive opens with a known, empty directory.
    std::string path = PathTo("nodir.radir");
    WriteBytesToFile(path, ArchiveImage::RadirFS({stored}, {}, 0));
    OpenedReader reader(path);
    EXPECT_EQ(reader.Result(), 0);
    EXPECT_TRUE(reader->GetNodes().empty());
    EXPECT_TRUE(reader->IsDirectoryKnown());

    // Every truncation of a small good archive fails cleanly.
    std::string small
        = ArchiveImage::RadirFS({{Lz4Block(data, false), 1000, 2}}, {{"a", 0, 600, 4}, {"b", 600, 400, 0}});
    // Tries the lengths 0, 3, 6 and so on, and stops before the full size, which would open. The
    // cuts fall in the header, the block info and the compressed data in turn.
    for (size_t length = 0; length < small.size(); length += 3)
    {
        WriteBytesToFile(path, small.substr(0, length));
        OpenedReader cut(path);
        EXPECT_NE(cut.Result(), 0) << length;
    }
}

TEST_F(ArchiveStorageReaderTests, ArchiveWithoutBlocksListsNodesAndFailsReads)
{
    std::string path = PathTo("noblocks.radir");
    // The node claims 10 bytes although there is no data at all. Opening still succeeds, unlike
    // with a node that runs past existing blocks, and the failure comes with the first read.
    WriteBytesToFile(path, ArchiveImage::RadirFS({}, {{"a", 0, 10, 0}}));
    OpenedReader reader(path);
    ASSERT_EQ(reader.Result(), 0);
    EXPECT_EQ(reader->GetNodes().size(), 1u);
    uint8_t byte;
    uint64_t read = 0;
    EXPECT_FALSE(reader->Read(0, 1, &byte, read));

    ArchiveLogCapture log;
    ArchiveStorageReader* missing = NewFileObject<ArchiveStorageReader>(kMemFile);
    EXPECT_EQ(missing->Initialize(PathTo("missing.radir").c_str(), 0), -1);
    EXPECT_TRUE(log.Contains("Unable to open archive file: " + PathTo("missing.radir")));
    // Released without Close, since Initialize failed; this is the same rule that OpenedReader
    // follows.
    missing->Release(kMemFile);
}
