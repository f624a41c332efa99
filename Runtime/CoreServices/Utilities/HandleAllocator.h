#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"

#include <cstdint>

// Generation-checked handles: index | generation << 24 (24-bit index, 8-bit generation that
// wraps at 256). An allocated slot holds its own handle; a free slot holds the next free index
// in its low 24 bits and keeps its generation. Slot 0 is reserved, so 0 is never a valid handle.
class HandleAllocator
{
public:
    static constexpr uint32_t kIndexMask = 0x00FFFFFF;
    static constexpr int kGenerationShift = 24;
    static constexpr uint32_t kInvalidHandle = 0;

    explicit HandleAllocator(MemoryLabel label);

    // kInvalidHandle (with an error) when all 2^24 - 1 indices are in use.
    uint32_t Allocate();
    uint32_t AllocateIndex() { return Allocate() & kIndexMask; }
    // A handle that is not currently valid (already freed, stale, out of range) is ignored, so a
    // double free cannot put one slot on the free list twice.
    void Free(uint32_t handle);
    void FreeIndex(uint32_t index);
    void FreeAll();
    bool IsValid(uint32_t handle) const;

    static uint32_t GetIndex(uint32_t handle) { return handle & kIndexMask; }
    static uint32_t GetGeneration(uint32_t handle) { return handle >> kGenerationShift; }
    size_t GetSlotCount() const { return m_Slots.size(); }

private:
    dynamic_array<uint32_t> m_Slots;
    uint32_t m_FreeHead = 1;
};
