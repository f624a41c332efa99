#include "Runtime/MeshRendering/Compression/PackedBitVector.h"

#include <algorithm>
#include <cmath>

namespace
{
// Bit writer and reader over a byte array, least significant bit first.
void WriteBits(dynamic_array<uint8_t>& data, uint64_t& bitPosition, uint32_t value, int bitCount)
{
    for (int bit = 0; bit < bitCount; ++bit, ++bitPosition)
    {
        if (value >> bit & 1u)
            data[size_t(bitPosition >> 3)] |= uint8_t(1u << (bitPosition & 7));
    }
}

uint32_t ReadBits(const dynamic_array<uint8_t>& data, uint64_t& bitPosition, int bitCount)
{
    uint32_t value = 0;
    for (int bit = 0; bit < bitCount; ++bit, ++bitPosition)
    {
        const uint64_t byte = bitPosition >> 3;
        if (byte < data.size() && (data[size_t(byte)] >> (bitPosition & 7) & 1u))
            value |= 1u << bit;
    }
    return value;
}

size_t ByteCountForBits(uint64_t bits)
{
    return size_t((bits + 7) / 8);
}

float MaxForBits(int bits)
{
    return float((1u << bits) - 1u);
}

constexpr int kQuaternionComponentBits[2] = {9, 10};
} // namespace

void PackedBitVectorInt::PackInts(const uint32_t* values, uint32_t count)
{
    const uint32_t largest = count > 0 ? *std::max_element(values, values + count) : 0u;
    int bits = 0;
    while (bits < 32 && (largest >> bits) != 0)
        ++bits;
    m_NumItems = count;
    m_BitSize = uint8_t(bits);
    m_Data.clear();
    m_Data.resize_initialized(ByteCountForBits(uint64_t(count) * uint64_t(bits)), 0);
    uint64_t position = 0;
    for (uint32_t i = 0; i < count; ++i)
        WriteBits(m_Data, position, values[i], bits);
}

void PackedBitVectorInt::UnpackInts(uint32_t* out) const
{
    const int bits = std::min<int>(m_BitSize, 32);
    uint64_t position = 0;
    for (uint32_t i = 0; i < m_NumItems; ++i)
        out[i] = ReadBits(m_Data, position, bits);
}

bool PackedBitVectorInt::IsConsistent() const
{
    return m_BitSize <= 32 && m_Data.size() >= ByteCountForBits(uint64_t(m_NumItems) * m_BitSize);
}

void PackedBitVectorQuaternion::PackQuats(const Quaternionf* values, uint32_t count)
{
    m_NumItems = count;
    m_Data.clear();
    m_Data.resize_initialized(size_t(count) * 4, 0);
    uint64_t position = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float components[4] = {values[i].x, values[i].y, values[i].z, values[i].w};
        int largest = 0;
        for (int c = 1; c < 4; ++c)
        {
            if (std::fabs(components[c]) > std::fabs(components[largest]))
                largest = c;
        }
        WriteBits(m_Data, position, uint32_t(largest) | (components[largest] < 0.0f ? 4u : 0u), 3);
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const int bits = kQuaternionComponentBits[c == (largest + 1) % 4 ? 0 : 1];
            const float unit = std::clamp((components[c] + 1.0f) * 0.5f, 0.0f, 1.0f);
            WriteBits(m_Data, position, uint32_t(unit * MaxForBits(bits)), bits);
        }
    }
}

uint32_t PackedBitVectorQuaternion::UnpackQuats(Quaternionf* out, uint32_t count) const
{
    const uint32_t unpacked = std::min(count, m_NumItems);
    uint64_t position = 0;
    for (uint32_t i = 0; i < unpacked; ++i)
    {
        const uint32_t header = ReadBits(m_Data, position, 3);
        const int largest = int(header & 3u);
        float components[4];
        float sum = 0.0f;
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const int bits = kQuaternionComponentBits[c == (largest + 1) % 4 ? 0 : 1];
            components[c] = float(ReadBits(m_Data, position, bits)) / (MaxForBits(bits) * 0.5f) - 1.0f;
            sum += components[c] * components[c];
        }
        components[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
        if (header & 4u)
            components[largest] = -components[largest];
        out[i] = Quaternionf(components[0], components[1], components[2], components[3]);
    }
    return unpacked;
}

bool PackedBitVectorQuaternion::IsConsistent() const
{
    return m_Data.size() >= uint64_t(m_NumItems) * 4;
}

void PackedBitVectorFloat::PackFloats(const float* values, uint32_t count, int bitSize)
{
    float minimum = count > 0 ? values[0] : 0.0f;
    float maximum = minimum;
    for (uint32_t i = 1; i < count; ++i)
    {
        minimum = std::min(minimum, values[i]);
        maximum = std::max(maximum, values[i]);
    }
    m_NumItems = count;
    m_Start = minimum;
    m_Range = maximum - minimum;
    m_BitSize = m_Range > 0.0f ? uint8_t(bitSize) : 0;
    m_Data.clear();
    m_Data.resize_initialized(ByteCountForBits(uint64_t(count) * m_BitSize), 0);
    uint64_t position = 0;
    for (uint32_t i = 0; i < count && m_BitSize > 0; ++i)
    {
        const float unit = std::clamp((values[i] - m_Start) / m_Range, 0.0f, 1.0f);
        WriteBits(m_Data, position, uint32_t(std::lround(unit * MaxForBits(m_BitSize))), m_BitSize);
    }
}

uint32_t PackedBitVectorFloat::UnpackFloats(float* out, uint32_t count) const
{
    const uint32_t unpacked = std::min(count, m_NumItems);
    const int bits = std::min<int>(m_BitSize, 31);
    const float step = bits > 0 ? m_Range / MaxForBits(bits) : 0.0f;
    uint64_t position = 0;
    for (uint32_t i = 0; i < unpacked; ++i)
        out[i] = bits > 0 ? m_Start + step * float(ReadBits(m_Data, position, bits)) : m_Start;
    return unpacked;
}

bool PackedBitVectorFloat::IsConsistent() const
{
    return m_BitSize <= 31 && m_Data.size() >= ByteCountForBits(uint64_t(m_NumItems) * m_BitSize);
}
