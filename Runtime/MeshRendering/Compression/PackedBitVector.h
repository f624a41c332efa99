#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/MeshRendering/MeshTransferHelpers.h"

#include <algorithm>
#include <cstdint>

// Values packed at a fixed bit width, least significant bit first, each right after the previous
// one. Three forms share the stored type name "PackedBitVector" with different children. Stored
// data is outside input: every unpack reads only the bytes there are (missing bits read as 0), and
// IsConsistent tells whether the data holds the items it claims.

// Unsigned integers at the smallest width that holds the largest (0 when all are 0).
struct PackedBitVectorInt
{
    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data = dynamic_array<uint8_t>(kMemAnimation);
    uint8_t m_BitSize = 0;

    void PackInts(const uint32_t* values, uint32_t count);
    void PackInts(const uint16_t* values, uint32_t count);
    // m_NumItems values into out (the low m_BitSize bits of each).
    void UnpackInts(uint32_t* out) const;
    void UnpackInts(uint16_t* out) const;
    // Key times in hundredths of a second from the earlier of 0 and the first key, each stored as
    // the step from the key before; UnpackTimes sets the times of m_NumItems keys, so keys packed
    // before 0 come back shifted to start at 0.
    template<class Key> void PackTimes(const Key* keys, uint32_t count);
    template<class Key> void UnpackTimes(Key* keys) const;
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        TransferAlignedBytes(transfer, m_Data, "m_Data");
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

// Unit quaternions in 32 bits each: the largest component's index (2 bits) and sign (bit 2), then
// the other three in index order, the one after the largest with 9 bits, the others with 10.
struct PackedBitVectorQuat
{
    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data = dynamic_array<uint8_t>(kMemAnimation);

    void PackQuats(const Quaternionf* values, uint32_t count);
    // At most count quaternions into out; returns how many were unpacked.
    uint32_t UnpackQuats(Quaternionf* out, uint32_t count) const;
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        TransferAlignedBytes(transfer, m_Data, "m_Data");
    }
};

// Floats quantised over [m_Start, m_Start + m_Range] at the caller's width (0 when all are equal),
// read from and written to chunks of items that lie a stride apart (one vertex's components).
struct PackedBitVectorFloat
{
    static constexpr int kMaxBitSize = 32;

    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    dynamic_array<uint8_t> m_Data = dynamic_array<uint8_t>(kMemAnimation);
    uint8_t m_BitSize = 0;

    // Items per chunk from each of chunkCount chunks; with adjustBitSize the width grows by
    // ceil(log2(range)) so wide ranges keep their precision. The width is capped at 32.
    void PackFloats(
        const float* source, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize, bool adjustBitSize);
    // From item firstItem on, chunkCount chunks (-1: m_NumItems / itemsPerChunk) into chunks of
    // destination; decoded in double precision. The caller has checked IsConsistent.
    void UnpackFloats(float* destination, int itemsPerChunk, int chunkStride, int firstItem, int chunkCount) const;
    // A plain array: count values at `bitSize`, unadjusted.
    void PackFloats(const float* values, uint32_t count, int bitSize)
    {
        PackFloats(values, 1, 4, int(count), bitSize, false);
    }
    // At most count floats into out; returns how many were unpacked.
    uint32_t UnpackFloats(float* out, uint32_t count) const;
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        TransferAlignedBytes(transfer, m_Data, "m_Data");
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

template<class Key> void PackedBitVectorInt::PackTimes(const Key* keys, uint32_t count)
{
    const float origin = count > 0 ? std::min(0.0f, keys[0].time) : 0.0f;
    dynamic_array<uint32_t> steps(size_t(count), kMemTempAlloc);
    uint32_t previous = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t hundredths = uint32_t(std::max(0.0f, (keys[i].time - origin) * 100.0f));
        steps[i] = hundredths - std::min(previous, hundredths);
        previous = hundredths;
    }
    PackInts(steps.data(), count);
}

template<class Key> void PackedBitVectorInt::UnpackTimes(Key* keys) const
{
    dynamic_array<uint32_t> steps(size_t(m_NumItems), kMemTempAlloc);
    UnpackInts(steps.data());
    double time = 0.0;
    for (uint32_t i = 0; i < m_NumItems; ++i)
    {
        time += double(steps[i]);
        keys[i].time = float(time * 0.01);
    }
}
