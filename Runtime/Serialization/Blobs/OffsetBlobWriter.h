#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Blobs/OffsetPtr.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>

// Copies a tree of records that refer to each other through OffsetPtrs into one byte array,
// driven by the records' transfer functions: the root first, each pointer's target appended
// behind what is written, every pointer stored relative to its own position. Offsets are 8
// bytes wide for target platforms that use 64-bit offsets, else 4; transfer flag 0x200 writes
// every offset and value byte-reversed.
class OffsetBlobWriter
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;

    OffsetBlobWriter(dynamic_array<uint8_t>& output, TransferFlags flags, int32_t targetPlatform);

    // Starts an allocation of size bytes at the output length rounded up to the alignment.
    void Push(size_t size, const void* source, size_t alignment);
    // Ends the allocation on top (its record is complete).
    void Pop();
    // Writes the pointer at the top allocation's cursor: the distance to where its target will
    // be pushed, or 0 without a target.
    void WriteOffsetPtr(bool hasTarget, size_t alignment);
    void WriteOffsetValue(uint64_t position, int64_t value);

    static bool UsesWideOffsets(int32_t targetPlatform);
    bool HasWideOffsets() const { return m_WideOffsets; }
    TransferFlags GetFlags() const { return m_Flags; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }

    void SetVersion(int) {}
    void Align() {}

    template<class T> void Transfer(T& data, const char* name, TransferMetaFlags meta = 0);

private:
    struct Context
    {
        uint64_t start;
        uint64_t cursor;
        const void* source;
        uint64_t size;
    };

    template<class T> void WriteValue(const T& value);
    void AlignCursor(size_t alignment);
    uint64_t AlignedOutputLength(size_t alignment) const;

    dynamic_array<uint8_t>& m_Output;
    TransferFlags m_Flags;
    int32_t m_TargetPlatform;
    bool m_StartNewAllocation = true;
    bool m_WideOffsets;
    bool m_Swap;
    std::deque<Context> m_Contexts;
};

template<class T> void OffsetBlobWriter::WriteValue(const T& value)
{
    AlignCursor(alignof(T));
    Context& top = m_Contexts.back();
    // A record whose transfer writes more than its size would overwrite the allocation after it.
    if (top.cursor + sizeof(T) <= top.size)
    {
        T stored = value;
        if (m_Swap)
            SwapEndianBytes(stored);
        std::memcpy(m_Output.data() + top.start + top.cursor, &stored, sizeof(T));
    }
    top.cursor += sizeof(T);
}

template<class T> void OffsetBlobWriter::Transfer(T& data, const char* /*name*/, TransferMetaFlags /*meta*/)
{
    if constexpr (IsOffsetPtrType<T>::value)
    {
        using Target = typename T::element_type;
        AlignCursor(8);
        Target* target = data.Get();
        WriteOffsetPtr(target != nullptr, alignof(Target));
        if (target != nullptr)
            Transfer(*target, "data");
    }
    else if constexpr (kIsBasicTransferType<T>)
    {
        if (m_Contexts.empty())
        {
            Push(sizeof(T), &data, alignof(T));
            WriteValue(data);
            Pop();
        }
        else
            WriteValue(data);
    }
    else
    {
        // A record starts a new allocation when it is the root or a pointer's target.
        const bool pushed = m_StartNewAllocation || m_Contexts.empty();
        if (pushed)
            Push(sizeof(T), &data, alignof(T));
        data.Transfer(*this);
        if (pushed)
            Pop();
    }
}
