#include "Platform/NetworkTransport/BitStream.h"
#include "Platform/NetworkTransport/StringCompressor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace transport;

namespace
{
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
} // namespace

TEST(BitStream, RawWritesAreLittleEndianAndTypedWritesNetworkOrder)
{
    BitStream raw;
    raw.WriteRawUInt32(0x11223344u);
    raw.WriteRawUInt16(0xAABBu);
    EXPECT_EQ(Bytes(raw), (std::vector<uint8_t> {0x44, 0x33, 0x22, 0x11, 0xBB, 0xAA}));

    BitStream typed;
    typed.WriteInt32(0x11223344u);
    typed.WriteInt16(0xAABBu);
    typed.WriteFloat(1.0f);
    EXPECT_EQ(Bytes(typed), (std::vector<uint8_t> {0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0x3F, 0x80, 0x00, 0x00}));

    uint32_t value = 0;
    uint16_t shortValue = 0;
    float floatValue = 0;
    ASSERT_TRUE(typed.ReadInt32(value) && typed.ReadInt16(shortValue) && typed.ReadFloat(floatValue));
    EXPECT_EQ(value, 0x11223344u);
    EXPECT_EQ(shortValue, 0xAABBu);
    EXPECT_EQ(floatValue, 1.0f);
}

TEST(BitStream, BitsPackMostSignificantFirstWithoutAlignment)
{
    BitStream stream;
    stream.Write1();
    stream.Write0();
    stream.WriteValueBits(3, 4); // 0011
    stream.WriteRawUInt16(0x0102); // straddles bytes: 00000010 00000001
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 22u);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t> {0x8C, 0x08, 0x04}));

    bool bit = false;
    uint32_t nibble = 0;
    uint16_t word = 0;
    ASSERT_TRUE(stream.ReadBit(bit));
    EXPECT_TRUE(bit);
    ASSERT_TRUE(stream.ReadBit(bit));
    EXPECT_FALSE(bit);
    ASSERT_TRUE(stream.ReadValueBits(nibble, 4));
    EXPECT_EQ(nibble, 3u);
    ASSERT_TRUE(stream.ReadRawUInt16(word));
    EXPECT_EQ(word, 0x0102);
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
}

TEST(BitStream, ReadsPastTheEndFailAndLeaveTheirOutput)
{
    BitStream stream;
    stream.WriteValueBits(5, 3);
    uint32_t value = 77;
    EXPECT_FALSE(stream.ReadValueBits(value, 4));
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    uint8_t byte = 9;
    EXPECT_FALSE(stream.ReadUInt8(byte));
    EXPECT_EQ(byte, 9);
    float floatValue = 2.0f;
    EXPECT_FALSE(stream.ReadFloat(floatValue));
    EXPECT_EQ(floatValue, 2.0f);
    EXPECT_FALSE(stream.IgnoreBits(4));
    EXPECT_TRUE(stream.IgnoreBits(3));
}

TEST(BitStream, UnalignedBitCopyKeepsPartialBytes)
{
    BitStream source;
    source.WriteValueBits(0x5, 3); // 101
    BitStream target;
    target.Write1();
    target.WriteBits(source.GetData(), source.GetNumberOfBitsUsed(), false);
    EXPECT_EQ(target.GetNumberOfBitsUsed(), 4u);
    EXPECT_EQ(Bytes(target), (std::vector<uint8_t> {0xD0}));

    BitStream copy;
    source.ResetReadPointer();
    copy.WriteUnreadBitsOf(source);
    EXPECT_EQ(Bytes(copy), Bytes(source));
}

TEST(StringCompressor, RoundTripsAndRefusesLengthsTheStreamOrBufferCannotHold)
{
    StringCompressor& compressor = StringCompressor::Instance();
    for (const std::string& text : {std::string(), std::string("hello"), std::string("caf\xC3\xA9")})
    {
        BitStream stream;
        compressor.EncodeString(text, 4096, stream);
        std::string decoded = "x";
        ASSERT_TRUE(compressor.DecodeString(decoded, 4096, stream)) << text;
        EXPECT_EQ(decoded, text);
    }
    BitStream ascii;
    compressor.EncodeString("abcdefgh", 4096, ascii);
    EXPECT_EQ(ascii.GetNumberOfBitsUsed(), 16u + 1u + 8u * 7u);

    BitStream limited;
    compressor.EncodeString("abcdef", 4, limited);
    std::string decoded;
    ASSERT_TRUE(compressor.DecodeString(decoded, 4, limited));
    EXPECT_EQ(decoded, "abc");

    // A length from the wire beyond the buffer, or beyond the bits that follow, is refused.
    BitStream tooLong;
    compressor.EncodeString("abcdef", 4096, tooLong);
    char small[4] = {'z', 0, 0, 0};
    EXPECT_FALSE(compressor.DecodeString(small, sizeof(small), tooLong));
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(tooLong.GetReadOffset(), 0u);
    BitStream hostile;
    hostile.WriteInt16(4000);
    hostile.Write1();
    hostile.WriteValueBits('a', 7);
    EXPECT_FALSE(compressor.DecodeString(decoded, 4096, hostile));
    EXPECT_EQ(decoded, "");
}
