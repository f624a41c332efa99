/*
 * Checks how a StreamedResource looks as stored bytes, how its type tree describes it, and that
 * both kinds of read give the value back. Values made by Resource() go through the write and tree
 * helpers, and the result is compared as raw bytes or with operator==. NarrowResource and
 * SourceOnly report the same type string as the real class, so trees built from them act as other
 * stored layouts of it.
 */
#include "Runtime/Serialization/StreamedResource.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

namespace
{
class StreamedResourceTests : public LayoutTransferTest
{
};

StreamedResource Resource(const char* source, uint64_t offset, uint64_t size)
{
    StreamedResource resource;
    resource.m_Source = source;
    resource.m_Offset = offset;
    resource.m_Size = size;
    return resource;
}

// A resource whose offset an older writer stored as 32 bits.
struct NarrowResource
{
    CoreString source;
    uint32_t offset = 0;
    uint64_t size = 0;
    static const char* GetTypeString() { return "StreamedResource"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(source, "m_Source");
        transfer.Align();
        transfer.Transfer(offset, "m_Offset");
        transfer.Transfer(size, "m_Size");
    }
};
struct SourceOnly
{
    CoreString source = "x";
    static const char* GetTypeString() { return "StreamedResource"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(source, "m_Source"); }
};
} // namespace

TEST_F(StreamedResourceTests, StreamFormIsPaddedTextThenOffsetAndSize)
{
    // Length 0, no padding, then the two 8-byte values.
    StreamedResource empty;
    EXPECT_EQ(WriteBytes(empty), std::vector<uint8_t>(20, 0));

    StreamedResource clip = Resource("sound", 0x0102030405060708ull, 77);
    const std::vector<uint8_t> bytes = WriteBytes(clip);
    // Length, five characters, three bytes of padding up to offset 12, then two 8-byte values.
    ASSERT_EQ(bytes.size(), 4u + 5 + 3 + 16);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 9, bytes.begin() + 12), std::vector<uint8_t>(3, 0));
    // The offset starts right after the padding, lowest byte first, so the constant's final 08
    // leads.
    EXPECT_EQ(bytes[12], 0x08);
    StreamedResource read;
    EXPECT_EQ(ReadBytes<StreamReadTransfer>(read, bytes), bytes.size());
    EXPECT_TRUE(read == clip);
}

TEST_F(StreamedResourceTests, BigEndianOffsetsAreEightReversedBytes)
{
    // Length 3, the text and one byte of padding make 8 bytes, so the offset lies at 8 and the
    // size at 16.
    std::vector<uint8_t> bytes = {0, 0, 0, 3, 'a', '.', 'r', 0};
    for (uint64_t value : {uint64_t(1), uint64_t(0x1122334455667788ull)})
    {
        // Shifts run from 56 down to 0, which puts the highest byte first.
        for (int i = 7; i >= 0; --i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    }
    EXPECT_EQ(
        std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 16), (std::vector<uint8_t> {0, 0, 0, 0, 0, 0, 0, 1}));
    StreamedResource read;
    EXPECT_EQ(ReadBytes<SwappedStreamReadTransfer>(read, bytes), bytes.size());
    EXPECT_TRUE(read == Resource("a.r", 1, 0x1122334455667788ull));
}

TEST_F(StreamedResourceTests, EqualityNeedsSourceOffsetAndSize)
{
    const StreamedResource base = Resource("sharedassets0.resource", 64, 128);
    EXPECT_TRUE(base == Resource("sharedassets0.resource", 64, 128));
    // Each unequal case changes one field only, so a comparison that left that field out would
    // fail here.
    EXPECT_FALSE(base == Resource("sharedassets0.resource", 64, 129));
    EXPECT_FALSE(base == Resource("sharedassets0.resource", 65, 128));
    EXPECT_FALSE(base == Resource("sharedassets1.resource", 64, 128));
}

TEST_F(StreamedResourceTests, TreeAndTreeDrivenRead)
{
    StreamedResource resource = Resource("level0.resS", 4096, 512);
    const TypeTree tree = BuildTree(resource);
    // Columns are depth, type, name, byte size and flags. The text has no fixed size, so its nodes
    // and the root above them show -1.
    EXPECT_EQ(DescribeTree(tree),
        "0 StreamedResource Base -1 32768\n"
        "1 string m_Source -1 49153\n"
        "2 Array Array -1 16385 array\n"
        "3 int size 4 1\n"
        "3 char data 1 1\n"
        "1 UInt64 m_Offset 8 1\n"
        "1 UInt64 m_Size 8 1\n");

    const std::vector<uint8_t> bytes = WriteBytes(resource);
    StreamedResource read;
    ReadWithTree(read, tree, bytes);
    EXPECT_TRUE(read == resource);

    // An offset stored as "unsigned int" goes through the converter; the size keeps its place.
    NarrowResource narrow {CoreString("level0.resS"), 4096, 512};
    StreamedResource widened;
    ReadWithTree(widened, BuildTree(narrow), WriteBytes(narrow));
    EXPECT_TRUE(widened == resource);

    // Absent fields keep their values.
    SourceOnly sourceOnly;
    // Starts from values other than zero, so a field that was reset could be told from one left
    // alone.
    StreamedResource kept = Resource("old", 9, 10);
    ReadWithTree(kept, BuildTree(sourceOnly), WriteBytes(sourceOnly));
    EXPECT_TRUE(kept == Resource("x", 9, 10));
}
