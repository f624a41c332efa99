/*
 * Checks the byte layout that the stream transfers write and read, and how reading copes with
 * lengths that do not fit. Small structs with a Transfer method are written with WriteBytes and
 * compared with expected bytes, or read back through a reader that hands out the data in blocks.
 * Block sizes are varied so that values cross block edges. Where several objects share one reader,
 * each gets its own transfer, and End() has to be called before the next one starts.
 */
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

// Raw data between two marker bytes. Both markers are the same member, so after a read lead holds
// the tail; the right value there shows that the cursor passed the data and its padding correctly.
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
        // The buffer must have its final size before data.data() is taken below. When writing, the
        // size is already right.
        if constexpr (T::kIsReading)
            data.resize(size_t(count));
        // A null pointer asks the transfer to move past the bytes without storing them.
        transfer.TransferTypelessBytes(count, skipBytes ? nullptr : data.data());
        transfer.Transfer(lead, "m_Tail");
    }
};

struct Values
{
    dynamic_array<int16_t> values;
    static const char* GetTypeString() { return "Values"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(values, "m_Values");
        transfer.Align();
    }
};

struct Holder
{
    PPtr<Object> target;
    static const char* GetTypeString() { return "Holder"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(target, "m_Target"); }
};

// Reads one object from a reader that outlives the call, so the next object can carry on from the
// block this one left behind. Returns the position where reading ended.
template<class T> size_t ReadBytesFrom(T& value, CacheReaderBase& reader, size_t start, size_t size)
{
    StreamReadTransfer transfer(0);
    transfer.SetReader(reader, start, size);
    value.Transfer(transfer);
    return transfer.End();
}

// The full text of the report, compared exactly. The file is called 'none' because these readers
// work on memory.
const std::string kCorrupted
    = "The file 'none' is corrupted! Remove it and launch radir again!\n[Position out of bounds!]";
} // namespace

TEST(StreamTransferTests, StringIsLengthBytesAndPadding)
{
    Text text {CoreString("abc")};
    EXPECT_EQ(WriteBytes(text), (std::vector<uint8_t> {3, 0, 0, 0, 'a', 'b', 'c', 0}));
    Text empty;
    // An empty string is its length alone, with no padding.
    EXPECT_EQ(WriteBytes(empty).size(), 4u);
    Text four {CoreString("abcd")};
    EXPECT_EQ(WriteBytes(four).size(), 8u);
}

TEST(StreamTransferTests, EveryShapeRoundTrips)
{
    StreamSample written = StreamSample::Filled();
    const std::vector<uint8_t> bytes = WriteBytes(written);
    // The sample takes 104 bytes. Blocks of 4 split the 8-byte double, blocks of 12 shift the
    // edges against the fields, and 7168 holds everything at once.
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
    // Guards the hand-written bytes: if StreamSample gains a field and BigEndianSample() does not,
    // the sizes differ here.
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
    // -8 is 0xFFFFFFF8, stored low byte first, followed by eight zero bytes where a path id would
    // go.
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
        // A previous value shows that a failed read clears the string and does not leave the old
        // text in place.
        Text text {CoreString("old")};
        ReadBytes<StreamReadTransfer>(text, test.bytes);
        EXPECT_TRUE(text.value.empty());
        // One message exactly: the alignment that follows the failed string must not report the
        // same damage again.
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0], kCorrupted);
    }
}

TEST(StreamTransferTests, TypelessDataIsCountBytesAndPadding)
{
    Typeless five;
    five.data = {1, 2, 3, 4, 5};
    // Count, five bytes, three of padding to reach 12, then the tail.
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
    // The data is left as zeros, but the tail still reads 9, so skipping moves the cursor just as
    // far as reading does.
    ReadBytes<StreamReadTransfer>(skipped, bytes);
    EXPECT_EQ(skipped.lead, 9);
}

// A file's objects are read one after another through one reader, each by a transfer of its own:
// every cursor after the first starts in the block the previous one left parked. With blocks of
// many sizes, values, strings, arrays and references straddle block edges at every offset.
TEST(StreamTransferTests, ConsecutiveObjectsReadThroughOneReaderAtEveryBlockOffset)
{
    StreamSample written = StreamSample::Filled();
    const std::vector<uint8_t> little = WriteBytes(written);
    const std::vector<uint8_t> big = BigEndianSample();
    for (bool swapped : {false, true})
    {
        const std::vector<uint8_t>& one = swapped ? big : little;
        // A sample that is a multiple of 4 long keeps the objects 4-aligned after the gaps, which
        // are multiples of 4 as well.
        ASSERT_EQ(one.size() % 4, 0u);
        std::vector<uint8_t> bytes;
        std::vector<size_t> starts;
        for (size_t i = 0; i < 12; ++i)
        {
            // The gaps run 0, 4, 8 and repeat, so objects start at 0, 108, 220, 324 and so on. The
            // 0xEE filler would spoil a value if a read strayed into it.
            bytes.resize(bytes.size() + 4 * (i % 3), 0xEE); // objects start 4-aligned, at varying offsets
            starts.push_back(bytes.size());
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        for (size_t blockSize : {4u, 8u, 12u, 20u, 28u, 7168u})
        {
            TransferLogCapture log;
            // One image serves all twelve objects; making a new one per object would lose the
            // block left over from the previous read.
            SeparateBlockImage image(bytes, blockSize);
            for (size_t start : starts)
            {
                StreamSample read;
                size_t end = 0;
                if (swapped)
                {
                    SwappedStreamReadTransfer transfer(0);
                    transfer.SetReader(image.Reader(), start, one.size());
                    read.Transfer(transfer);
                    end = transfer.End();
                }
                else
                {
                    StreamReadTransfer transfer(0);
                    transfer.SetReader(image.Reader(), start, one.size());
                    read.Transfer(transfer);
                    end = transfer.End();
                }
                EXPECT_EQ(end, start + one.size()) << "block size " << blockSize << ", start " << start;
                EXPECT_TRUE(read == written) << "block size " << blockSize << ", start " << start;
            }
            EXPECT_TRUE(log.Messages().empty()) << "block size " << blockSize;
        }
    }
}

// A count is checked against what is left of the object, not of the block the cursor took over
// from the previous object, and a count that runs into the end of the data fails the same way.
TEST(StreamTransferTests, CountsInAParkedBlockAreCheckedAgainstTheObject)
{
    struct Case
    {
        bool text; // else an array of int16
        int32_t count;
        bool dataFollows; // more bytes in the block after the object
        bool fails;
    };
    // The object has 8 bytes after its count, which is room for 8 characters or four int16 values.
    // 9 characters or five values (10 bytes) are too many, with or without further data behind the
    // object.
    const Case cases[] = {
        {true, 8, true, false},
        {true, 9, true, true},
        {true, 8, false, false},
        {true, 9, false, true},
        {false, 4, true, false},
        {false, 5, true, true},
        {false, 4, false, false},
        {false, 5, false, true},
    };
    for (const Case& test : cases)
    {
        Text first {CoreString("ab")}; // [0, 8): parks block 0 for the object under test
        std::vector<uint8_t> bytes = WriteBytes(first);
        const size_t start = bytes.size();
        // Appends the count low byte first, as the non-swapped reader expects it.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(uint32_t(test.count) >> shift));
        bytes.resize(start + 12, 'x'); // the object: count and 8 bytes
        if (test.dataFollows)
            bytes.resize(bytes.size() + 16, 'y');
        // At most 36 bytes are used, so both objects and the data after them lie in a single
        // 64-byte block. The block's end therefore cannot be what stops an oversized count.
        SeparateBlockImage image(bytes, 64);

        TransferLogCapture log;
        Text readFirst;
        ReadBytesFrom(readFirst, image.Reader(), 0, start);
        ASSERT_EQ(readFirst.value, CoreString("ab"));
        Text text {CoreString("old")};
        Values values;
        // Starts with one element, so an empty array after a failure means it was cleared, not
        // left untouched.
        values.values = {7};
        size_t end = 0;
        if (test.text)
            end = ReadBytesFrom(text, image.Reader(), start, 12);
        else
            end = ReadBytesFrom(values, image.Reader(), start, 12);
        const std::string name = std::string(test.text ? "text " : "values ") + std::to_string(test.count)
            + (test.dataFollows ? " with data after" : " at the end of the data");
        if (test.fails)
        {
            ASSERT_EQ(log.Messages().size(), 1u) << name;
            EXPECT_EQ(log.Messages()[0], kCorrupted) << name;
            EXPECT_TRUE(test.text ? text.value.empty() : values.values.empty()) << name;
        }
        else
        {
            EXPECT_TRUE(log.Messages().empty()) << name;
            EXPECT_EQ(end, start + 12) << name;
            // The filler is 'x' inside the object and 'y' after it, so a read that ran on would
            // show in the text.
            if (test.text)
                EXPECT_EQ(text.value, CoreString("xxxxxxxx")) << name;
            else
                EXPECT_EQ(values.values.size(), 4u) << name;
        }
    }
}
