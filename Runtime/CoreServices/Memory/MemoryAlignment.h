#pragma once

#include <cstddef>
#include <cstdint>

// Alignments reaching the allocators are multiples of 16 but not always powers of two (48 is
// kept as 48), so rounding takes the slow path for those.
inline bool IsPowerOfTwo(size_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

inline size_t AlignSizeUp(size_t value, size_t alignment)
{
    if (IsPowerOfTwo(alignment))
        return (value + alignment - 1) & ~(alignment - 1);
    return (value + alignment - 1) / alignment * alignment;
}

inline size_t AlignSizeDown(size_t value, size_t alignment)
{
    if (IsPowerOfTwo(alignment))
        return value & ~(alignment - 1);
    return value / alignment * alignment;
}

inline uintptr_t AlignAddressUp(uintptr_t address, size_t alignment)
{
    return AlignSizeUp(address, alignment);
}

inline bool IsAligned(uintptr_t address, size_t alignment)
{
    return IsPowerOfTwo(alignment) ? (address & (alignment - 1)) == 0 : address % alignment == 0;
}

// ((alignment - 1) | 15) + 1: at least 16 and a multiple of 16.
inline size_t RoundAllocatorAlignment(size_t alignment)
{
    return alignment == 0 ? 16 : ((alignment - 1) | 15) + 1;
}
