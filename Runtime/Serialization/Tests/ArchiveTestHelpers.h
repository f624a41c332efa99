/*
 * Makes the archive files that the reader and writer tests work on. WriteTestArchive drives the
 * real ArchiveWriter from a layout, data and nodes, while ArchiveImage puts the same format
 * together in a string without checking it, so that tests can claim sizes and flags that do not
 * fit. Such an image can then be patched at fixed offsets with PutBigEndian32 and is saved with
 * WriteBytesToFile. The numbers in the format are big-endian and its strings end with a zero byte.
 */
#pragma once

#include "Runtime/Serialization/Archive/ArchiveWriter.h"
#include "Runtime/Serialization/Tests/CompressionTestData.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <string>
#include <vector>

using ArchiveLogCapture = TransferLogCapture;

// Big-endian numbers inside a file image.
inline uint32_t BigEndian32(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    // The cast to uint8_t matters where char is signed: a byte of 0x80 would otherwise widen to a
    // negative number and set the bits above it. The bytes 00 01 00 00 give 65536. Four bytes must
    // exist from `offset` on.
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

inline uint64_t BigEndian64(const std::string& bytes, size_t offset)
{
    return (uint64_t(BigEndian32(bytes, offset)) << 32) | BigEndian32(bytes, offset + 4);
}

inline void PutBigEndian32(std::string& bytes, size_t offset, uint32_t value)
{
    // The shifts are 24, 16, 8 and 0, so 0x10000001 is stored as 10 00 00 01. Existing bytes are
    // overwritten and the string does not grow.
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
}

// What a test archive is made of: its layout and, per block, the codec and chunk size.
struct ArchiveLayout
{
    // When false, the block info goes to the end of the file, behind the data.
    bool blockInfoAfterHeader = false;
    bool webSignature = false;
    bool streamed = false;
    // The codec number as it appears in the block flags: 0 stores the data and 2 is LZ4.
    uint32_t compression = 2;
    // The chunk size in uncompressed bytes; ignored when `streamed` is set.
    uint64_t blockSize = 65536;
};

// A file inside the archive. Offset and size refer to the uncompressed data, not to positions in
// the archive file.
struct TestNode
{
    std::string path;
    uint64_t offset;
    uint64_t size;
    uint32_t flags;
};

// Writes `data` as one block run and the given nodes; fails the test on any writer error.
inline bool WriteTestArchive(const std::string& path, const ArchiveLayout& layout, const std::vector<uint8_t>& data,
    const std::vector<TestNode>& nodes, uint32_t* crcOut = nullptr)
{
    // The writer needs this order: a block must be begun before AddData, and Finalize comes last.
    // The function returns false at the first step that fails, and callers turn that into a test
    // failure with ASSERT_TRUE. `crcOut` is written on success alone.
    ArchiveWriter writer;
    if (!writer.Open(path.c_str(), layout.blockInfoAfterHeader, layout.webSignature))
        return false;
    bool begun = layout.streamed ? writer.BeginStreamedBlock(layout.compression, 5)
                                 : writer.BeginChunkedBlock(layout.compression, 5, layout.blockSize);
    if (!begun || !writer.AddData(data.data(), data.size()))
        return false;
    for (const TestNode& node : nodes)
    {
        if (!writer.AddNode(node.path.c_str(), node.flags, node.offset, node.size))
            return false;
    }
    uint32_t crc = 0;
    if (!writer.Finalize(crc))
        return false;
    if (crcOut != nullptr)
        *crcOut = crc;
    return true;
}

// Builds archive images byte by byte, for layouts and codecs the writer does not make (LZMA,
// high-compression LZ4, legacy signatures) and for damaged headers.
class ArchiveImage
{
public:
    // One block as it will be recorded. `uncompressedSize` is not compared with `stored`, which
    // lets a test announce a wrong size.
    struct Block
    {
        std::vector<uint8_t> stored;
        uint32_t uncompressedSize;
        uint16_t flags;
    };

    void U8(uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void U16(uint16_t value)
    {
        U8(static_cast<uint8_t>(value >> 8));
        U8(static_cast<uint8_t>(value));
    }
    void U32(uint32_t value)
    {
        U16(static_cast<uint16_t>(value >> 16));
        U16(static_cast<uint16_t>(value));
    }
    void U64(uint64_t value)
    {
        U32(static_cast<uint32_t>(value >> 32));
        U32(static_cast<uint32_t>(value));
    }
    // The extra byte copies the terminating zero of c_str(), so "RadirFS" takes 8 bytes.
    void Text(const std::string& text) { bytes.append(text.c_str(), text.size() + 1); }
    void Raw(const std::vector<uint8_t>& data)
    {
        bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
    }

    // A "RadirFS" archive, block info after the header, stored.
    static std::string RadirFS(const std::vector<Block>& blocks, const std::vector<TestNode>& nodes,
        uint32_t flags = 0x40, uint32_t version = 6)
    {
        ArchiveImage info;
        // Sixteen zero bytes come before the block count, which therefore sits at offset 16 of the
        // block info and the first block record at 20.
        info.bytes.append(16, '\0');
        info.U32(static_cast<uint32_t>(blocks.size()));
        for (const Block& block : blocks)
        {
            // A record takes 10 bytes: uncompressed size at 0, stored size at 4 and flags at 8.
            // Record i starts at 20 + 10 * i.
            info.U32(block.uncompressedSize);
            info.U32(static_cast<uint32_t>(block.stored.size()));
            info.U16(block.flags);
        }
        // Bit 0x40 says that a node table follows the block records. Without it `nodes` is
        // ignored, and not even a count is written.
        if ((flags & 0x40) != 0)
        {
            info.U32(static_cast<uint32_t>(nodes.size()));
            for (const TestNode& node : nodes)
            {
                // A node takes 21 bytes plus the length of its name: 8 + 8 + 4 and the closing
                // zero.
                info.U64(node.offset);
                info.U64(node.size);
                info.U32(node.flags);
                info.Text(node.path);
            }
        }
        ArchiveImage image;
        image.Text("RadirFS");
        image.U32(version);
        image.Text("5.x.x");
        image.Text("5.3.4p5");
        size_t data = 0;
        for (const Block& block : blocks)
            data += block.stored.size();
        // The total file size. The header is 46 bytes: 8 + 4 + 6 + 8 for signature, version and
        // the two strings, 8 for this number and 4 each for the three that follow.
        image.U64(46 + info.bytes.size() + data);
        // Compressed and uncompressed size are equal because the block info is stored as it is.
        image.U32(static_cast<uint32_t>(info.bytes.size()));
        image.U32(static_cast<uint32_t>(info.bytes.size()));
        image.U32(flags);
        image.bytes += info.bytes;
        for (const Block& block : blocks)
            image.Raw(block.stored);
        return image.bytes;
    }

    std::string bytes;
};

// A legacy "RadirWeb" stream of one LZMA block whose decoded data starts with its directory of
// three files ("level0", `secondName`, "x.resS" at 100, 150 and 160), then their bytes; `plain`
// receives the decoded data.
inline std::string LegacyWebArchiveImage(std::vector<uint8_t>& plain, const char* secondName = "a.b/c")
{
    ArchiveImage stream;
    stream.U32(3);
    stream.Text("level0");
    stream.U32(100);
    stream.U32(50);
    stream.Text(secondName);
    stream.U32(150);
    stream.U32(10);
    stream.Text("x.resS");
    stream.U32(160);
    stream.U32(40);
    // With the default name the directory ends at 48, and the gap up to 100 is filled with 'z'.
    // `secondName` may have at most 57 characters, or the directory would run into the file bytes
    // written next.
    stream.bytes.resize(200, 'z');
    for (int i = 100; i < 200; ++i)
        stream.bytes[size_t(i)] = static_cast<char>(i);
    plain.assign(stream.bytes.begin(), stream.bytes.end());
    std::vector<uint8_t> packed = compression_test::LzmaAloneEncode(plain);

    ArchiveImage image;
    image.Text("RadirWeb");
    image.U32(3);
    image.Text("5.x.x");
    image.Text("5.3.4p5");
    // The header size is the second number from here, hence the 4. Its value is known once the
    // whole header has been written.
    size_t headerSizeField = image.bytes.size() + 4;
    image.U32(0); // minimum streamed bytes
    image.U32(0); // header size, patched below
    image.U32(1);
    image.U32(1);
    image.U32(static_cast<uint32_t>(packed.size()));
    image.U32(200);
    image.U32(0); // complete size, patched below
    image.U32(0);
    uint32_t headerSize = static_cast<uint32_t>(image.bytes.size());
    PutBigEndian32(image.bytes, headerSizeField, headerSize);
    image.Raw(packed);
    // The complete size is the last number but one in the header, so it starts 8 bytes before the
    // header's end. It can be filled in only after the packed data has been added.
    PutBigEndian32(image.bytes, headerSize - 8, static_cast<uint32_t>(image.bytes.size()));
    return image.bytes;
}

// Replaces any earlier content, so a test can reuse one path for shorter images. It returns void
// because ASSERT_NE needs that; a failed assertion leaves this function but not the calling test.
inline void WriteBytesToFile(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}
