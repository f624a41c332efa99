/*
 * Pins down the bits StatePacker writes, the byte record it builds beside the stream, and what a
 * reader does when the bits run out. A value other than a bool is compared with the one at the
 * same place in the previous record: if it has not moved it costs one 0 bit, otherwise a 1 bit and
 * the value follow. The record grows by the value's bytes either way, which is how writer and
 * reader come to hold equal records. The helpers turn a float into such a record and back.
 */
#include "Runtime/LegacyNetwork/StatePacker.h"

#include "Runtime/LegacyNetwork/Tests/StreamBytes.h"

#include <gtest/gtest.h>

#include <cstring>

using transport::BitStream;

namespace
{
// Record bytes keep the machine's own float order, unlike the stream, which holds network order.
std::vector<uint8_t> FloatRecord(float value)
{
    std::vector<uint8_t> record(4);
    std::memcpy(record.data(), &value, 4);
    return record;
}

// The caller must see to it that the record holds at least at + 4 bytes.
float RecordFloat(const std::vector<uint8_t>& record, size_t at = 0)
{
    float value;
    std::memcpy(&value, record.data() + at, 4);
    return value;
}
} // namespace

TEST(StatePacker, ValuesWithinTheirToleranceCostOneBitAndKeepThePreviousValue)
{
    // One float step above 1.0, about 0.00000012: well inside the 0.0001 tolerance, yet still told
    // apart from 1.0 in the record.
    const std::vector<uint8_t> previous = FloatRecord(1.0000001f);
    BitStream stream;
    std::vector<uint8_t> record;
    StatePacker packer(stream, &record, previous.data(), static_cast<int32_t>(previous.size()), false);
    float value = 1.0f;
    packer.Serialize(value, 0.0001f);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u);
    EXPECT_EQ(StreamBytes(stream), (std::vector<uint8_t> {0x00}));
    EXPECT_FALSE(packer.HasChanged());
    // ASSERT ends the test on a short record, before RecordFloat reads four bytes from it.
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(RecordFloat(record), 1.0000001f);

    // Past the tolerance: a 1 bit and the float in network order (0 1 01000000 00000000 ...).
    float moved = 2.0f;
    // The previous record ends after four bytes, so this second value is compared with zero.
    packer.Serialize(moved, 0.0001f);
    EXPECT_TRUE(packer.HasChanged());
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u + 1u + 32u);
    EXPECT_EQ(StreamBytes(stream), (std::vector<uint8_t> {0x50, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(RecordFloat(record, 4), 2.0f);
}

TEST(StatePacker, MissingPreviousValuesCountAsZeroAndBoolsHaveNoChangedBit)
{
    BitStream stream;
    std::vector<uint8_t> record;
    StatePacker packer(stream, &record, nullptr, 0, false);
    int32_t zero = 0;
    packer.Serialize(zero);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u);
    EXPECT_FALSE(packer.HasChanged());
    bool flag = false;
    packer.Serialize(flag);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 2u);
    EXPECT_FALSE(packer.HasChanged());
    flag = true;
    packer.Serialize(flag);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 3u);
    EXPECT_TRUE(packer.HasChanged());
    // Four zero bytes for the int, then one byte for each bool.
    EXPECT_EQ(record, (std::vector<uint8_t> {0, 0, 0, 0, 0, 1}));

    BitStream plain;
    StatePacker noRecord(plain, false);
    noRecord.Serialize(flag);
    EXPECT_EQ(plain.GetNumberOfBitsUsed(), 1u);
    EXPECT_TRUE(noRecord.HasChanged());
}

TEST(StatePacker, WriterAndReaderBuildEqualRecords)
{
    BitStream stream;
    std::vector<uint8_t> sent;
    std::vector<uint8_t> none;
    {
        StatePacker writer(stream, &sent, none.data(), 0, false);
        bool b = true;
        char c = 'q';
        int16_t s = -3;
        int32_t i = 70000;
        Vector3f v(1, 2, 3);
        Quaternionf q(0, 0, 0, 1);
        NetworkViewID id {0, 42, NetworkViewID::kAllocatedID};
        std::string text = "state";
        writer.Serialize(b);
        writer.Serialize(c);
        writer.Serialize(s);
        writer.Serialize(i);
        writer.Serialize(v, 0.01f);
        writer.Serialize(q, 0.01f);
        writer.Serialize(id);
        writer.Serialize(text);
        EXPECT_TRUE(writer.HasChanged());
    }
    std::vector<uint8_t> received;
    // Starts from the same empty previous record as the writer, which equal records depend on.
    StatePacker reader(stream, &received, none.data(), 0, true);
    bool b = false;
    char c = 0;
    int16_t s = 0;
    int32_t i = 0;
    Vector3f v;
    // Nines cannot pass for the expected rotation if the read leaves q alone.
    Quaternionf q(9, 9, 9, 9);
    NetworkViewID id;
    std::string text;
    reader.Serialize(b);
    reader.Serialize(c);
    reader.Serialize(s);
    reader.Serialize(i);
    reader.Serialize(v, 0.01f);
    reader.Serialize(q, 0.01f);
    reader.Serialize(id);
    reader.Serialize(text);
    EXPECT_TRUE(reader.IsReadOK());
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 'q');
    EXPECT_EQ(s, -3);
    EXPECT_EQ(i, 70000);
    EXPECT_EQ(v, Vector3f(1, 2, 3));
    EXPECT_EQ(q, Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(id.m_ID, 42u);
    EXPECT_EQ(text, "state");
    EXPECT_EQ(received, sent);
    // 57 bytes; the string takes four on top of its five characters.
    EXPECT_EQ(sent.size(), 1u + 1 + 2 + 4 + 12 + 16 + 12 + 4 + 5);
}

TEST(StatePacker, ExhaustedStreamsKeepPreviousValuesAndClearReadOK)
{
    const std::vector<uint8_t> previous = FloatRecord(5.0f);
    BitStream empty;
    std::vector<uint8_t> record;
    StatePacker reader(empty, &record, previous.data(), 4, true);
    float value = 0;
    reader.Serialize(value, 0.1f);
    EXPECT_EQ(value, 5.0f);
    EXPECT_FALSE(reader.IsReadOK());
    EXPECT_EQ(RecordFloat(record), 5.0f);

    BitStream typed;
    typed.WriteInt32(0x01020304);
    EXPECT_EQ(StreamBytes(typed), (std::vector<uint8_t> {1, 2, 3, 4}));
    StatePacker plain(typed, true);
    // Without a record there is no changed bit, so the first read uses up all 32 bits and the
    // second finds none.
    int32_t first = 0;
    int32_t second = 77;
    plain.Serialize(first);
    EXPECT_EQ(first, 0x01020304);
    plain.Serialize(second);
    EXPECT_EQ(second, 77);
    EXPECT_FALSE(plain.IsReadOK());
}
