#pragma once

#include <cstddef>
#include <cstdlib>

// The system layer under the template heap allocators.
struct LowLevelAllocator
{
    static void* Malloc(size_t size) { return malloc(size); }
    static void* Realloc(void* pointer, size_t size, size_t /*oldSize*/) { return realloc(pointer, size); }
    static void Free(void* pointer, size_t /*size*/) { free(pointer); }
};
