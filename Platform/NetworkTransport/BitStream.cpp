/*
 * Packs values into a byte vector bit by bit, highest bit of a byte first, and reads them back in
 * the same order. Writes append at m_BitCount and reads advance m_ReadOffset, so reads must mirror
 * the writes in order and width. The plain Int and Float calls use big-endian byte order, while
 * the ReadRaw calls take the little-endian memory image. Multi-bit reads check the unread count
 * first, so a failed read returns false and leaves both the offset and the output alone.
 */
#include "Platform/NetworkTransport/BitStream.h"

#include <cstring>

namespace transport
{
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "raw writes take the little-endian memory image");

BitStream::BitStream(const uint8_t* data, size_t byteCount)
    : m_Bytes(data, data + byteCount)
    , m_BitCount(static_cast<uint32_t>(byteCount * 8))
{
}

void BitStream::Reset()
{
    m_Bytes.clear();
    m_BitCount = 0;
    m_ReadOffset = 0;
}

void BitStream::WriteBit(bool bit)
{
    if (m_BitCount / 8 >= m_Bytes.size())
        m_Bytes.push_back(0);
    uint8_t& byte = m_Bytes[m_BitCount / 8];
    // Bit 10 lands in byte 10 / 8 = 1 with mask 0x80 >> 2 = 0x20.
    const uint8_t mask = static_cast<uint8_t>(0x80u >> (m_BitCount % 8));
    byte = bit ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    ++m_BitCount;
}

void BitStream::WriteBits(const uint8_t* data, uint32_t bitCount, bool rightAligned)
{
    for (uint32_t byteIndex = 0; bitCount > 0; ++byteIndex)
    {
        const uint32_t take = bitCount < 8 ? bitCount : 8;
        const uint8_t byte = data[byteIndex];
        for (uint32_t i = 0; i < take; ++i)
        {
            // Alignment matters for a last partial byte alone, since a full byte gives 7 - i
            // either way. Three bits of 0x05 are 101 when right-aligned, but 000 when taken from
            // the top.
            const uint32_t shift = rightAligned ? take - 1 - i : 7 - i;
            WriteBit(((byte >> shift) & 1u) != 0);
        }
        bitCount -= take;
    }
}

void BitStream::WriteValueBits(uint32_t value, uint32_t bitCount)
{
    // Counts above 32 lead with zero bits.
    for (uint32_t i = bitCount; i > 0; --i)
        WriteBit(i <= 32 && ((value >> (i - 1)) & 1u) != 0);
}

void BitStream::WriteBytes(const void* data, size_t byteCount)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // On a byte boundary whole bytes can be appended at once; otherwise each bit has to be shifted
    // into place through WriteBits.
    if (m_BitCount % 8 == 0)
    {
        m_Bytes.resize(m_BitCount / 8);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + byteCount);
        m_BitCount += static_cast<uint32_t>(byteCount * 8);
        return;
    }
    WriteBits(bytes, static_cast<uint32_t>(byteCount * 8));
}

void BitStream::WriteBigEndian(const uint8_t* littleEndian, size_t byteCount)
{
    uint8_t swapped[8];
    // Reverses the little-endian image: 0x1234 lies in memory as 34 12 and goes out as 12 34.
    // byteCount must not exceed the 8 bytes of swapped.
    for (size_t i = 0; i < byteCount; ++i)
        swapped[i] = littleEndian[byteCount - 1 - i];
    WriteBytes(swapped, byteCount);
}

void BitStream::WriteInt16(uint16_t value)
{
    WriteBigEndian(reinterpret_cast<const uint8_t*>(&value), 2);
}

void BitStream::WriteInt32(uint32_t value)
{
    WriteBigEndian(reinterpret_cast<const uint8_t*>(&value), 4);
}

void BitStream::WriteInt64(uint64_t value)
{
    WriteBigEndian(reinterpret_cast<const uint8_t*>(&value), 8);
}

void BitStream::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteInt32(bits);
}

// Moves other's read offset to its end. other must be a different stream, because a stream copying
// itself would gain a bit for each one read.
void BitStream::WriteUnreadBitsOf(BitStream& other)
{
    bool bit;
    while (other.ReadBit(bit))
        WriteBit(bit);
}

bool BitStream::ReadBit(bool& bit)
{
    if (m_ReadOffset >= m_BitCount)
        return false;
    bit = ((m_Bytes[m_ReadOffset / 8] >> (7 - m_ReadOffset % 8)) & 1u) != 0;
    ++m_ReadOffset;
    return true;
}

bool BitStream::ReadBits(uint8_t* out, uint32_t bitCount, bool rightAligned)
{
    if (bitCount > GetNumberOfUnreadBits())
        return false;
    for (uint32_t byteIndex = 0; bitCount > 0; ++byteIndex)
    {
        const uint32_t take = bitCount < 8 ? bitCount : 8;
        uint8_t byte = 0;
        for (uint32_t i = 0; i < take; ++i)
        {
            bool bit = false;
            ReadBit(bit);
            byte = static_cast<uint8_t>((byte << 1) | (bit ? 1u : 0u));
        }
        // Bits 101 come back as 0x05 when right-aligned and as 0xA0 otherwise.
        out[byteIndex] = rightAligned ? byte : static_cast<uint8_t>(byte << (8 - take));
        bitCount -= take;
    }
    return true;
}

bool BitStream::ReadValueBits(uint32_t& value, uint32_t bitCount)
{
    // More than 32 bits are refused here, although WriteValueBits pads such counts with zeros.
    if (bitCount > 32 || bitCount > GetNumberOfUnreadBits())
        return false;
    uint32_t result = 0;
    for (uint32_t i = 0; i < bitCount; ++i)
    {
        bool bit = false;
        ReadBit(bit);
        result = (result << 1) | (bit ? 1u : 0u);
    }
    value = result;
    return true;
}

bool BitStream::ReadBytes(void* out, size_t byteCount)
{
    // Dividing the unread bits, instead of multiplying byteCount, keeps a huge byteCount from
    // overflowing.
    if (byteCount > GetNumberOfUnreadBits() / 8)
        return false;
    if (m_ReadOffset % 8 == 0)
    {
        if (byteCount > 0)
            std::memcpy(out, m_Bytes.data() + m_ReadOffset / 8, byteCount);
        m_ReadOffset += static_cast<uint32_t>(byteCount * 8);
        return true;
    }
    return ReadBits(static_cast<uint8_t*>(out), static_cast<uint32_t>(byteCount * 8));
}

bool BitStream::ReadBigEndian(uint8_t* out, size_t byteCount)
{
    uint8_t bytes[8];
    if (!ReadBytes(bytes, byteCount))
        return false;
    for (size_t i = 0; i < byteCount; ++i)
        out[i] = bytes[byteCount - 1 - i];
    return true;
}

// No byte swap: bytes 34 12 read as 0x1234 here and as 0x3412 through ReadInt16.
bool BitStream::ReadRawUInt16(uint16_t& value)
{
    return ReadBits(reinterpret_cast<uint8_t*>(&value), 16);
}

bool BitStream::ReadRawUInt32(uint32_t& value)
{
    return ReadBits(reinterpret_cast<uint8_t*>(&value), 32);
}

bool BitStream::ReadRawUInt64(uint64_t& value)
{
    return ReadBits(reinterpret_cast<uint8_t*>(&value), 64);
}

bool BitStream::ReadRawInt32(int32_t& value)
{
    uint32_t bits;
    if (!ReadRawUInt32(bits))
        return false;
    // The cast keeps the bit pattern, so 0xFFFFFFFF becomes -1.
    value = static_cast<int32_t>(bits);
    return true;
}

bool BitStream::ReadInt16(uint16_t& value)
{
    return ReadBigEndian(reinterpret_cast<uint8_t*>(&value), 2);
}

bool BitStream::ReadInt32(uint32_t& value)
{
    return ReadBigEndian(reinterpret_cast<uint8_t*>(&value), 4);
}

bool BitStream::ReadInt64(uint64_t& value)
{
    return ReadBigEndian(reinterpret_cast<uint8_t*>(&value), 8);
}

bool BitStream::ReadFloat(float& value)
{
    uint32_t bits;
    if (!ReadInt32(bits))
        return false;
    // memcpy carries the bit pattern over without breaking the aliasing rules, as in WriteFloat.
    std::memcpy(&value, &bits, 4);
    return true;
}

bool BitStream::IgnoreBits(uint32_t bitCount)
{
    // Skips all or nothing, so the offset does not pass m_BitCount.
    if (bitCount > GetNumberOfUnreadBits())
        return false;
    m_ReadOffset += bitCount;
    return true;
}
} // namespace transport
