#include "Runtime/Serialization/Tests/StreamTransferSample.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct Text
{
    CoreString value;
    static const char* GetTypeString() { return "Text"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(value, "m_Value");
        transfer.Align();
    }
};

struct Typeless
{
    uint8_t lead = 0;
    bool skipLead = true;
    std::vector<uint8_t> data;
    bool skipBytes = false;
    static const char* GetTypeString() { return "Typeless"; }
    template<class T> void Transfer(T& transfer)
    {
        if (!skipLead)
            transfer.Transfer(lead, "m_Lead");
        int32_t count = int32_t(data.size());
        transfer.TransferTypelessSize(count, "image data");
        if constexpr (T::kIsReading)
            data.resize(size_t(count));
        transfer.TransferTypelessBytes(count, skipBytes ? nullptr : data.data());
        transfer.Transfer(lead, "m_Tail");
    }
};

struct Holder
{
    PPtr<Object> target;
    static const char* GetTypeString() { return "Holder"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(target, "m_Target"); }
};

const std::string kCorrupted
    = "The file 'none' is corrupted! Remove it and launch radir again!\n[Position out of bounds!]";
} // namespace

TEST(StreamTransferTests, StringIsLengthBytesAndPadding)
{
    Text text {CoreString("abc")};
    EXPECT_EQ(WriteBytes(text), (std::vector<uint8_t> {3, 0, 0, 0, 'a', 'b', 'c', 0}));
    Text empty;
    EXPECT_EQ(WriteBytes(empty).size(), 4u);
    Text four {CoreString("abcd")};
    EXPECT_EQ(WriteBytes(four).size(), 8u);
}

TEST(StreamTransferTests, EveryShapeRoundTrips)
{
    StreamSample written = StreamSample::Filled();
    const std::vector<uint8_t> bytes = WriteBytes(written);
    for (size_t blockSize : {4u, 8u, 12u, 7168u})
    {
        StreamSample read;
        EXPECT_EQ(ReadBytes<StreamReadTransfer>(read, bytes, 0, blockSize), bytes.size());
        EXPECT_TRUE(read == written) << "block size " << blockSize;
    }
}

TEST(StreamTransferTests, SwappedReaderReadsTheBigEndianFormOfTheSameLayout)
{
    StreamSample written = StreamSample::Filled();
    const std::vector<uint8_t> bigEndian = BigEndianSample();
    EXPECT_EQ(bigEndian.size(), WriteBytes(written).size());
    StreamSample read;
    EXPECT_EQ(ReadBytes<SwappedStreamReadTransfer>(read, bigEndian), bigEndian.size());
    EXPECT_TRUE(read == written);
}

TEST(StreamTransferTests, ReferencesWithoutPersistentFlagCarryTheInstanceID)
{
    Holder holder;
    holder.target.SetInstanceID(-8);
    const std::vector<uint8_t> bytes = WriteBytes(holder);
    EXPECT_EQ(bytes, (std::vector<uint8_t> {0xF8, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
    Holder read;
    ReadBytes<StreamReadTransfer>(read, bytes);
    EXPECT_EQ(read.target.GetInstanceID(), -8);
}

TEST(StreamTransferTests, StoredLengthsAreCheckedBeforeTheySizeABuffer)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd'}}, // negative
        {{0x00, 0x00, 0x00, 0x40, 'a', 'b', 'c', 'd'}}, // a gigabyte from eight bytes
        {{5, 0, 0, 0, 'a', 'b', 'c', 'd'}}, // one byte more than is left
    };
    for (const Case& test : cases)
    {
        TransferLogCapture log;
        Text text {CoreString("old")};
        ReadBytes<StreamReadTransfer>(text, test.bytes);
        EXPECT_TRUE(text.value.empty());
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0], kCorrupted);
    }
}

TEST(StreamTransferTests, TypelessDataIsCountBytesAndPadding)
{
    Typeless five;
    five.data = {1, 2, 3, 4, 5};
    EXPECT_EQ(WriteBytes(five).size(), 4u + 5 + 3 + 1);
    Typeless none;
    EXPECT_EQ(WriteBytes(none).size(), 4u + 1);
    Typeless offset;
    offset.skipLead = false;
    EXPECT_EQ(WriteBytes(offset).size(), 1u + 4 + 3 + 1); // the padding follows the unaligned count

    five.lead = 9;
    const std::vector<uint8_t> bytes = WriteBytes(five);
    Typeless read;
    ReadBytes<StreamReadTransfer>(read, bytes);
    EXPECT_EQ(read.data, five.data);
    EXPECT_EQ(read.lead, 9);

    Typeless skipped;
    skipped.skipBytes = true;
    ReadBytes<StreamReadTransfer>(skipped, bytes);
    EXPECT_EQ(skipped.lead, 9);
}
