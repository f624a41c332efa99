/*
 * Quantises integers, quaternions and floats into byte arrays and expands them again. Each pack
 * function sets the item count and any variable width, sizes the byte array to zeroes and pushes
 * its values through WriteBits, whose bit position runs on from one value to the next. The unpack
 * functions walk the same positions with ReadBits, so both sides must keep the same widths and the
 * same order. IsConsistent is a separate call that the unpack functions do not make themselves.
 */
#include "Runtime/MeshRendering/Compression/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Bit writer and reader over a byte array, least significant bit first, a run of bits per byte.
void WriteBits(dynamic_array<uint8_t>& data, uint64_t& bitPosition, uint32_t value, int bitCount)
{
    // The bits are ORed in, so the array must already be large enough and zeroed over the range
    // written. A value may straddle bytes: 5 bits at position 6 go as a run of 2 into byte 0, then
    // 3 into byte 1.
    int written = 0;
    while (written < bitCount)
    {
        const int shift = int(bitPosition & 7);
        const int run = std::min(8 - shift, bitCount - written);
        const uint32_t bits = (value >> written) & ((1u << run) - 1u);
        data[size_t(bitPosition >> 3)] |= uint8_t(bits << shift);
        written += run;
        bitPosition += uint64_t(run);
    }
}

// Bits past the end of the data read as 0. Away from the end, the five bytes that can hold a
// value of up to 32 bits are read at once.
uint32_t ReadBits(const dynamic_array<uint8_t>& data, uint64_t& bitPosition, int bitCount)
{
    const uint64_t first = bitPosition >> 3;
    // Five bytes are enough because a value starts at most 7 bits into the first one: 7 + 32 = 39
    // of 40 bits. A width of 0 takes the slow path, whose loop does not run, and gives 0.
    if (bitCount > 0 && first + 5 <= data.size())
    {
        const uint8_t* at = data.data() + first;
        const uint64_t word = uint64_t(at[0]) | uint64_t(at[1]) << 8 | uint64_t(at[2]) << 16 | uint64_t(at[3]) << 24
            | uint64_t(at[4]) << 32;
        // Built in 64 bits because a width of 32 would shift a 32-bit 1 out of range.
        const uint64_t mask = (uint64_t(1) << bitCount) - 1;
        const uint32_t value = uint32_t((word >> (bitPosition & 7)) & mask);
        bitPosition += uint64_t(bitCount);
        return value;
    }
    uint32_t value = 0;
    int read = 0;
    while (read < bitCount)
    {
        const uint64_t byte = bitPosition >> 3;
        const int shift = int(bitPosition & 7);
        const int run = std::min(8 - shift, bitCount - read);
        // Only the read is skipped past the end. The position still advances, so later values keep
        // their places.
        if (byte < data.size())
            value |= ((uint32_t(data[size_t(byte)]) >> shift) & ((1u << run) - 1u)) << read;
        read += run;
        bitPosition += uint64_t(run);
    }
    return value;
}

size_t ByteCountForBits(uint64_t bits)
{
    // Rounds up to whole bytes: 9 bits take (9 + 7) / 8 = 2.
    return size_t((bits + 7) / 8);
}

float MaxForBits(int bits)
{
    // The width must stay below 32 for this shift. The quaternion code passes 9 and 10, giving 511
    // and 1023.
    return float((1u << bits) - 1u);
}

// Entry 0 is for the component that follows the largest, entry 1 for the other two: with the 3
// header bits, 3 + 9 + 10 + 10 = 32.
constexpr int kQuaternionComponentBits[2] = {9, 10};

template<class T> void PackIntValues(PackedBitVectorInt& vector, const T* values, uint32_t count)
{
    // The width is the number of shifts until the largest value is gone: 5 becomes 2, 1, 0, so 3
    // bits. If all are 0 the width is 0 and no bytes are stored, yet the item count is kept. The
    // test for 32 comes first so that the shift stays in range.
    const uint32_t largest = count > 0 ? uint32_t(*std::max_element(values, values + count)) : 0u;
    int bits = 0;
    while (bits < 32 && (largest >> bits) != 0)
        ++bits;
    vector.m_NumItems = count;
    vector.m_BitSize = uint8_t(bits);
    vector.m_Data.clear();
    vector.m_Data.resize_initialized(ByteCountForBits(uint64_t(count) * uint64_t(bits)), 0);
    uint64_t position = 0;
    for (uint32_t i = 0; i < count; ++i)
        WriteBits(vector.m_Data, position, uint32_t(values[i]), bits);
}

template<class T> void UnpackIntValues(const PackedBitVectorInt& vector, T* out)
{
    // The stored width may be anything up to 255, so it is capped before it reaches the shifts in
    // ReadBits. The output needs room for m_NumItems values, and 16-bit output keeps the low 16
    // bits of each.
    const int bits = std::min<int>(vector.m_BitSize, 32);
    uint64_t position = 0;
    for (uint32_t i = 0; i < vector.m_NumItems; ++i)
        out[i] = T(ReadBits(vector.m_Data, position, bits));
}
} // namespace

void PackedBitVectorInt::PackInts(const uint32_t* values, uint32_t count)
{
    PackIntValues(*this, values, count);
}

void PackedBitVectorInt::PackInts(const uint16_t* values, uint32_t count)
{
    PackIntValues(*this, values, count);
}

void PackedBitVectorInt::UnpackInts(uint32_t* out) const
{
    UnpackIntValues(*this, out);
}

void PackedBitVectorInt::UnpackInts(uint16_t* out) const
{
    UnpackIntValues(*this, out);
}

bool PackedBitVectorInt::IsConsistent() const
{
    // The product is taken in 64 bits, so a large item count cannot wrap round to a small byte
    // count.
    return m_BitSize <= 32 && m_Data.size() >= ByteCountForBits(uint64_t(m_NumItems) * m_BitSize);
}

void PackedBitVectorQuat::PackQuats(const Quaternionf* values, uint32_t count)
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
            // The strict comparison keeps the lower index on a tie.
            if (std::fabs(components[c]) > std::fabs(components[largest]))
                largest = c;
        }
        // The largest component itself is not stored, only its index and sign: a negative w gives
        // 3 | 4 = 7.
        WriteBits(m_Data, position, uint32_t(largest) | (components[largest] < 0.0f ? 4u : 0u), 3);
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const int bits = kQuaternionComponentBits[c == (largest + 1) % 4 ? 0 : 1];
            // Maps -1 to 1 onto 0 to 1, then truncates. A component of 0 at 9 bits becomes 255.5,
            // stored as 255, and unpacks as 255 / 255.5 - 1, about -0.002.
            const float unit = std::clamp((components[c] + 1.0f) * 0.5f, 0.0f, 1.0f);
            WriteBits(m_Data, position, uint32_t(unit * MaxForBits(bits)), bits);
        }
    }
}

uint32_t PackedBitVectorQuat::UnpackQuats(Quaternionf* out, uint32_t count) const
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
            // Must pick the same width as PackQuats did, or every later component is read from the
            // wrong bits.
            const int bits = kQuaternionComponentBits[c == (largest + 1) % 4 ? 0 : 1];
            components[c] = float(double(ReadBits(m_Data, position, bits)) / (double(MaxForBits(bits)) * 0.5) - 1.0);
            sum += components[c] * components[c];
        }
        // Follows from the unit length. Quantisation can push the sum of the other squares
        // slightly above 1, and the max keeps the square root from getting a negative number.
        components[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
        if (header & 4u)
            components[largest] = -components[largest];
        out[i] = Quaternionf(components[0], components[1], components[2], components[3]);
    }
    return unpacked;
}

bool PackedBitVectorQuat::IsConsistent() const
{
    return m_Data.size() >= uint64_t(m_NumItems) * 4;
}

void PackedBitVectorFloat::PackFloats(
    const float* source, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize, bool adjustBitSize)
{
    // Copies the four bytes, so neither the source nor the stride, which is in bytes, has to be
    // aligned for a float.
    const auto item = [&](int chunk, int index)
    {
        float value;
        std::memcpy(&value,
            reinterpret_cast<const uint8_t*>(source) + size_t(chunk) * size_t(chunkStride) + size_t(index) * 4, 4);
        return value;
    };
    // Starting from the infinities lets the first number replace both. A NaN item fails both
    // comparisons and leaves the bounds alone.
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            minimum = std::min(minimum, item(chunk, i));
            maximum = std::max(maximum, item(chunk, i));
        }
    }
    const uint32_t count = uint32_t(std::max(chunkCount, 0)) * uint32_t(std::max(itemsPerChunk, 0));
    const float range = count > 0 ? maximum - minimum : 0.0f;
    // An infinite range (an infinite item, or finite ones too far apart) adds no bits: its log is
    // no int.
    if (adjustBitSize && range > 0.0f && std::isfinite(range))
        bitSize += int(std::ceil(std::log2(range)));
    bitSize = std::clamp(bitSize, 0, kMaxBitSize);
    // Equal items need no data: at width 0 unpacking returns m_Start for each.
    if (count == 0 || minimum == maximum)
        bitSize = 0;

    m_Range = range;
    m_Start = count > 0 ? minimum : 0.0f;
    m_NumItems = count;
    m_BitSize = uint8_t(bitSize);
    m_Data.clear();
    m_Data.resize_initialized(ByteCountForBits(uint64_t(count) * uint64_t(bitSize)), 0);
    if (bitSize == 0)
        return;
    const float inverseRange = range > 0.0f ? 1.0f / range : 0.0f;
    const double largest = double((uint64_t(1) << bitSize) - 1);
    uint64_t position = 0;
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            // A NaN item (or an infinite one over an infinite range) packs as the start: NaN passes
            // through a clamp and would reach the integer conversion.
            const float offset = (item(chunk, i) - m_Start) * inverseRange;
            const float unit = offset > 0.0f ? std::min(offset, 1.0f) : 0.0f;
            // (2^bits - 1) x unit + 0.5 in single precision; at 32 bits that no longer fits a
            // float's integer range exactly, so the product is taken in double there.
            const double scaled = bitSize < 24 ? double(float(largest) * unit + 0.5f) : largest * double(unit) + 0.5;
            // Adding 0.5 before the truncation rounds to the nearest step: the middle of the range
            // at 8 bits gives 127.5 + 0.5 = 128. The min keeps the top of the range at the largest
            // code.
            WriteBits(m_Data, position, uint32_t(std::min(scaled, largest)), bitSize);
        }
    }
}

void PackedBitVectorFloat::UnpackFloats(
    float* destination, int itemsPerChunk, int chunkStride, int firstItem, int chunkCount) const
{
    const int bits = std::min<int>(m_BitSize, kMaxBitSize);
    // The size of one step. Width 0 is split off because its divisor would be 0.
    const double scale = bits > 0 ? double(m_Range) / double((uint64_t(1) << bits) - 1) : double(m_Range);
    // Only whole chunks are counted: 10 items in chunks of 3 give 3 chunks.
    if (chunkCount == -1)
        chunkCount = itemsPerChunk > 0 ? int(m_NumItems / uint32_t(itemsPerChunk)) : 0;
    // firstItem counts single floats, not chunks: with 3 per chunk, the second chunk starts at
    // item 3.
    uint64_t position = uint64_t(std::max(firstItem, 0)) * uint64_t(bits);
    auto* out = reinterpret_cast<uint8_t*>(destination);
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const float value = float(scale * double(ReadBits(m_Data, position, bits)) + double(m_Start));
            std::memcpy(out + size_t(chunk) * size_t(chunkStride) + size_t(i) * 4, &value, 4);
        }
    }
}

uint32_t PackedBitVectorFloat::UnpackFloats(float* out, uint32_t count) const
{
    const uint32_t unpacked = std::min(count, m_NumItems);
    UnpackFloats(out, 1, 4, 0, int(unpacked));
    return unpacked;
}

bool PackedBitVectorFloat::IsConsistent() const
{
    return m_BitSize <= kMaxBitSize && m_Data.size() >= ByteCountForBits(uint64_t(m_NumItems) * m_BitSize);
}
