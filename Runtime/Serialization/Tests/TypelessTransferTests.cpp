/*
 * Checks raw byte blocks and streamed ranges in each reader: the direct stream reader, its
 * byte-swapping form and the reader driven by a type tree. Image supplies the one Transfer method
 * that writes the data, reads it back and describes its tree. BigEndianImage builds the same
 * content by hand, so the swapping readers are tested against bytes that Image did not write. The
 * remaining tests look at the shape of the tree, at data stored under an older layout, and at byte
 * counts that do not fit the data.
 */
#include "Runtime/Serialization/Tests/StreamTransferSample.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Image bytes between two fields, and a reference to bytes of another file.
struct Image
{
    int32_t width = 0;
    std::vector<uint8_t> pixels;
    StreamingInfo stream;
    int32_t tail = 0;

    static const char* GetTypeString() { return "Image"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(width, "m_Width");
        int32_t count = int32_t(pixels.size());
        // The count is transferred first because a reader needs it to make room. When reading it
        // replaces the current size, pixels is resized to it, and only then is data() asked for,
        // since resizing can move the buffer.
        transfer.TransferTypelessSize(count, "image data", 0x40);
        if constexpr (T::kIsReading)
            pixels.resize(size_t(count));
        transfer.TransferTypelessBytes(count, pixels.data());
        transfer.Transfer(stream, "m_StreamData");
        transfer.Transfer(tail, "m_Tail");
    }
    static Image Filled()
    {
        Image image;
        image.width = 3;
        image.pixels = {9, 8, 7, 6, 5};
        image.stream.offset = 4096;
        image.stream.size = 77;
        image.stream.path = "archive:/a.resS";
        image.tail = -1;
        return image;
    }
    friend bool operator==(const Image& a, const Image& b)
    {
        return a.width == b.width && a.pixels == b.pixels && a.stream.offset == b.stream.offset
            && a.stream.size == b.stream.size && a.stream.path == b.stream.path && a.tail == b.tail;
    }
};

// The same fields as stored by an older layout: the offset as a signed int, under another type name.
struct OldStreamingInfo
{
    // Differs from the current layout in sign and in the type name, so reading it depends on the
    // conversions that the fixture registers.
    int32_t offset = 0;
    uint32_t size = 0;
    CoreString path;
    static const char* GetTypeString() { return "StreamedResourceInfo"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(offset, "offset");
        transfer.Transfer(size, "size");
        transfer.Transfer(path, "path");
        transfer.Align();
    }
};

struct OldImage
{
    OldStreamingInfo stream;
    static const char* GetTypeString() { return "Image"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(stream, "m_StreamData"); }
};

std::vector<uint8_t> BigEndianImage()
{
    BigEndianBytes out;
    // Numbers are stored with the high byte first, but the pixels are single bytes and go in
    // unchanged. Five of them leave 3 bytes of padding before the offset.
    out.Put(int32_t(3)).Put(int32_t(5));
    for (uint8_t pixel : {9, 8, 7, 6, 5})
        out.bytes.push_back(pixel);
    out.Align().Put(uint32_t(4096)).Put(uint32_t(77)).Text("archive:/a.resS").Put(int32_t(-1));
    return out.bytes;
}

class TypelessTransferTests : public testing::Test
{
protected:
    void SetUp() override { TypeTreeReadTransfer::RegisterBasicTypeConversions(); }
    // The conversions are registered through static functions, so they are removed again to keep
    // one test from affecting the next.
    void TearDown() override { TypeTreeReadTransfer::ClearTypeConversions(); }
};
} // namespace

TEST_F(TypelessTransferTests, EveryReaderGetsTheBytesAndTheStreamedRange)
{
    Image image = Image::Filled();
    const std::vector<uint8_t> bytes = WriteBytes(image);
    // In order: width, count, 5 pixels, 3 bytes of padding, offset, size, path length, 15
    // characters, 1 byte of padding and tail, 48 bytes in all.
    ASSERT_EQ(bytes.size(), 4u + 4 + 5 + 3 + 4 + 4 + 4 + 15 + 1 + 4);

    Image streamed;
    EXPECT_EQ(ReadBytes<StreamReadTransfer>(streamed, bytes), bytes.size());
    EXPECT_TRUE(streamed == image);

    const std::vector<uint8_t> bigEndian = BigEndianImage();
    Image swapped;
    EXPECT_EQ(ReadBytes<SwappedStreamReadTransfer>(swapped, bigEndian), bigEndian.size());
    EXPECT_TRUE(swapped == image);

    // The path characters start at byte 28 and end before 43. Blocks of 8 bytes split them at 32
    // and 40, blocks of 16 at 32, and a block of 64 holds the whole image.
    for (size_t blockSize : {8u, 16u, 64u})
    {
        SCOPED_TRACE(blockSize);
        Image viaTree;
        ReadThroughTree(viaTree, image, nullptr, 0, blockSize);
        EXPECT_TRUE(viaTree == image);
        Image viaTreeSwapped;
        ReadThroughTree(viaTreeSwapped, image, &bigEndian, kTransferSwapEndian, blockSize);
        EXPECT_TRUE(viaTreeSwapped == image);
    }
}

TEST_F(TypelessTransferTests, TreeShapes)
{
    Image image;
    const TypeTree tree = BuildTree(image);
    const TypeTreeIterator typeless = FindChildByPath(tree.Root(), "image data");
    ASSERT_FALSE(typeless.IsNull());
    EXPECT_STREQ(typeless.Type(), "TypelessData");
    EXPECT_EQ(typeless.Node().m_IsArray, 1);
    // The flag passed to TransferTypelessSize appears on the array node, joined by the align flag,
    // and again on the element below.
    EXPECT_EQ(typeless.Node().m_MetaFlag, 0x40u | kMetaAlignBytes);
    const TypeTreeIterator element = FindChildByPath(typeless, "data");
    ASSERT_FALSE(element.IsNull());
    EXPECT_STREQ(element.Type(), "UInt8");
    EXPECT_EQ(element.Node().m_ByteSize, 1);
    EXPECT_EQ(element.Node().m_MetaFlag & 0x40u, 0x40u);

    const TypeTreeIterator info = FindChildByPath(tree.Root(), "m_StreamData");
    ASSERT_FALSE(info.IsNull());
    EXPECT_STREQ(info.Type(), "StreamingInfo");
    EXPECT_STREQ(FindChildByPath(info, "offset").Type(), "unsigned int");
    EXPECT_STREQ(FindChildByPath(info, "size").Type(), "unsigned int");
    EXPECT_STREQ(FindChildByPath(info, "path").Type(), "string");
}

TEST_F(TypelessTransferTests, StreamingInfoStoredUnderAnotherTypeIsConverted)
{
    OldImage old;
    old.stream.offset = 123;
    old.stream.size = 4;
    old.stream.path = "x.resS";
    Image image;
    // Set beforehand to show that a field missing from the stored data keeps its value. Pixels
    // behave differently, because their count reads as 0 and the resize empties them.
    image.tail = 5;
    ReadThroughTree(image, old);
    EXPECT_EQ(image.stream.offset, 123u);
    EXPECT_EQ(image.stream.size, 4u);
    EXPECT_EQ(image.stream.path, "x.resS");
    EXPECT_TRUE(image.pixels.empty()); // absent typeless data reads as 0 bytes
    EXPECT_EQ(image.tail, 5);
}

TEST_F(TypelessTransferTests, HostileByteCountsReadAsEmpty)
{
    Image image = Image::Filled();
    // One negative count, one close to the 32-bit limit, and one just too large: 60 bytes are
    // claimed while 48 - 8 = 40 follow the count.
    for (int32_t count : {-4, 0x7ffffff0, 60})
    {
        SCOPED_TRACE(count);
        std::vector<uint8_t> bytes = WriteBytes(image);
        // The count comes right after the 4-byte width. Both readers then get the same damaged
        // bytes.
        std::memcpy(bytes.data() + 4, &count, 4);
        TransferLogCapture log;
        Image streamed;
        ReadBytes<StreamReadTransfer>(streamed, bytes);
        EXPECT_TRUE(streamed.pixels.empty());
        Image viaTree;
        ReadThroughTree(viaTree, image, &bytes);
        EXPECT_TRUE(viaTree.pixels.empty());
        ASSERT_FALSE(log.Messages().empty());
        EXPECT_NE(log.Messages()[0].find("is corrupted!"), std::string::npos);
    }
}
