#include "Runtime/Serialization/Blobs/OffsetBlobWriter.h"

OffsetBlobWriter::OffsetBlobWriter(dynamic_array<uint8_t>& output, TransferFlags flags, int32_t targetPlatform)
    : m_Output(output)
    , m_Flags(flags)
    , m_TargetPlatform(targetPlatform)
    , m_WideOffsets(UsesWideOffsets(targetPlatform))
    , m_Swap((flags & kTransferSwapEndian) != 0)
{
}

bool OffsetBlobWriter::UsesWideOffsets(int32_t targetPlatform)
{
    // The running player itself (-2) and the 64-bit targets.
    return targetPlatform == -2 || targetPlatform == 19 || targetPlatform == 24 || targetPlatform == 25;
}

uint64_t OffsetBlobWriter::AlignedOutputLength(size_t alignment) const
{
    const uint64_t mask = alignment > 0 ? alignment - 1 : 0;
    return (uint64_t(m_Output.size()) + mask) & ~mask;
}

void OffsetBlobWriter::Push(size_t size, const void* source, size_t alignment)
{
    const uint64_t start = AlignedOutputLength(alignment);
    m_Contexts.push_back({start, 0, source, size});
    m_Output.resize_initialized(static_cast<size_t>(start + size), 0);
    m_StartNewAllocation = false;
}

void OffsetBlobWriter::Pop()
{
    m_Contexts.pop_back();
}

void OffsetBlobWriter::AlignCursor(size_t alignment)
{
    Context& top = m_Contexts.back();
    const uint64_t mask = alignment - 1;
    top.cursor = (top.cursor + mask) & ~mask;
}

void OffsetBlobWriter::WriteOffsetPtr(bool hasTarget, size_t alignment)
{
    m_StartNewAllocation = hasTarget;
    Context& top = m_Contexts.back();
    const uint64_t position = top.start + top.cursor;
    const uint64_t target = AlignedOutputLength(alignment);
    const uint64_t width = m_WideOffsets ? 8 : 4;
    if (top.cursor + width <= top.size)
        WriteOffsetValue(position, hasTarget ? static_cast<int64_t>(target - position) : 0);
    top.cursor += width;
}

void OffsetBlobWriter::WriteOffsetValue(uint64_t position, int64_t value)
{
    uint8_t* at = m_Output.data() + position;
    if (m_WideOffsets)
    {
        int64_t stored = value;
        if (m_Swap)
            SwapEndianBytes(stored);
        std::memcpy(at, &stored, 8);
    }
    else
    {
        int32_t stored = static_cast<int32_t>(value);
        if (m_Swap)
            SwapEndianBytes(stored);
        std::memcpy(at, &stored, 4);
    }
}
