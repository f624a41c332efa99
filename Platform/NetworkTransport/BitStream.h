#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace transport
{
// A stream of bits, written and read without alignment. Bit i of the stream is bit (7 - i % 8) of
// byte i / 8, so a stream of whole bytes is those bytes in order.
//
// Two ways to put a multi-byte number on the stream, and they differ on purpose:
// - the raw right-aligned bit write (WriteBits, WriteRaw*) takes the number's memory image, which
//   on this machine is little-endian;
// - the typed writes (WriteInt16/32/64, WriteFloat) send network byte order (big-endian).
// Reads never run past the end: a read that lacks bits fails and leaves its output alone.
class BitStream
{
public:
    BitStream() = default;
    // A stream over a copy of the given bytes, positioned at its start.
    BitStream(const uint8_t* data, size_t byteCount);

    void Reset();
    void ResetReadPointer() { m_ReadOffset = 0; }
    void ResetWritePointer() { m_BitCount = 0; }

    // Writing.
    void Write0() { WriteBit(false); }
    void Write1() { WriteBit(true); }
    void WriteBit(bool bit);
    // The low bitCount bits of the bytes at data; with rightAligned the last partial byte's bits are
    // its low ones, otherwise its high ones.
    void WriteBits(const uint8_t* data, uint32_t bitCount, bool rightAligned = true);
    // The low bitCount bits of value, most significant first (zero bits first beyond 32).
    void WriteValueBits(uint32_t value, uint32_t bitCount);
    void WriteBytes(const void* data, size_t byteCount);
    void WriteUInt8(uint8_t value) { WriteBytes(&value, 1); }
    void WriteRawUInt16(uint16_t value) { WriteBits(reinterpret_cast<const uint8_t*>(&value), 16); }
    void WriteRawUInt32(uint32_t value) { WriteBits(reinterpret_cast<const uint8_t*>(&value), 32); }
    void WriteRawUInt64(uint64_t value) { WriteBits(reinterpret_cast<const uint8_t*>(&value), 64); }
    void WriteRawInt32(int32_t value) { WriteRawUInt32(static_cast<uint32_t>(value)); }
    void WriteInt16(uint16_t value);
    void WriteInt32(uint32_t value);
    void WriteInt64(uint64_t value);
    void WriteFloat(float value);
    // Appends the unread bits of another stream.
    void WriteUnreadBitsOf(BitStream& other);

    // Reading.
    bool ReadBit(bool& bit);
    bool ReadBits(uint8_t* out, uint32_t bitCount, bool rightAligned = true);
    bool ReadValueBits(uint32_t& value, uint32_t bitCount);
    bool ReadBytes(void* out, size_t byteCount);
    bool ReadUInt8(uint8_t& value) { return ReadBytes(&value, 1); }
    bool ReadRawUInt16(uint16_t& value);
    bool ReadRawUInt32(uint32_t& value);
    bool ReadRawUInt64(uint64_t& value);
    bool ReadRawInt32(int32_t& value);
    bool ReadInt16(uint16_t& value);
    bool ReadInt32(uint32_t& value);
    bool ReadInt64(uint64_t& value);
    bool ReadFloat(float& value);
    bool IgnoreBits(uint32_t bitCount);
    bool IgnoreBytes(uint32_t byteCount) { return IgnoreBits(byteCount * 8); }

    uint32_t GetNumberOfBitsUsed() const { return m_BitCount; }
    uint32_t GetNumberOfBytesUsed() const { return (m_BitCount + 7) / 8; }
    uint32_t GetReadOffset() const { return m_ReadOffset; }
    void SetReadOffset(uint32_t bitOffset) { m_ReadOffset = bitOffset <= m_BitCount ? bitOffset : m_BitCount; }
    uint32_t GetNumberOfUnreadBits() const { return m_BitCount - m_ReadOffset; }
    const uint8_t* GetData() const { return m_Bytes.data(); }

private:
    bool ReadBigEndian(uint8_t* out, size_t byteCount);
    void WriteBigEndian(const uint8_t* littleEndian, size_t byteCount);

    std::vector<uint8_t> m_Bytes;
    uint32_t m_BitCount = 0;
    uint32_t m_ReadOffset = 0;
};
} // namespace transport
