#pragma once

#include "Runtime/CoreServices/Memory/Heaps/SystemBlockCache.h"

#include <cstddef>
#include <cstdlib>

// The system layer under the template heap allocators: malloc, realloc and free, with small
// blocks kept per thread for reuse (SystemBlockCache).
struct LowLevelAllocator
{
    static void* Malloc(size_t size) { return SystemBlockCache::Allocate(size); }
    static void* Realloc(void* pointer, size_t size, size_t /*oldSize*/)
    {
        return SystemBlockCache::Reallocate(pointer, size);
    }
    // `size`: what the block was asked with (or less), 0 when unknown.
    static void Free(void* pointer, size_t size) { SystemBlockCache::Free(pointer, size); }
};
