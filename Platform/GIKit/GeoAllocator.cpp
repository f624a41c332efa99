/*
 * Routes allocations through a replaceable allocator and counts the blocks still live. The
 * installed pointer and the counter are atomic, so concurrent calls do not race on them.
 */
#include "Platform/GIKit/GeoAllocator.h"

#include <atomic>
#include <cstdlib>

namespace Geo
{
void* AnsiAllocator::Malloc(size_t size, size_t alignment, const char*)
{
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    // Rejects sizes whose rounding up would wrap round to a small number.
    if (size > SIZE_MAX - alignment)
        return nullptr;
    // C11 asks for a size that is a multiple of the alignment: 20 bytes at 16 become 32. A zero
    // size becomes one alignment unit, so null still means failure.
    const size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}

void AnsiAllocator::Free(void* pointer, const char*)
{
    std::free(pointer);
}

namespace
{
AnsiAllocator s_SystemAllocator;
std::atomic<IGeoMemoryAllocator*> s_Allocator {&s_SystemAllocator};
std::atomic<int64_t> s_Live {0};
} // namespace

void SetMemoryAllocator(IGeoMemoryAllocator* allocator)
{
    s_Allocator.store(allocator != nullptr ? allocator : &s_SystemAllocator);
}

IGeoMemoryAllocator* GetMemoryAllocator()
{
    return s_Allocator.load();
}

void* GeoAlignedMalloc(size_t size, size_t alignment, const char* description)
{
    void* pointer = s_Allocator.load()->Malloc(size, alignment, description);
    // Failed allocations stay uncounted, matching the free path, which ignores null.
    if (pointer != nullptr)
        s_Live.fetch_add(1);
    return pointer;
}

void GeoAlignedFree(void* pointer, const char* description)
{
    if (pointer == nullptr)
        return;
    s_Live.fetch_sub(1);
    s_Allocator.load()->Free(pointer, description);
}

int64_t GetLiveAllocationCount()
{
    return s_Live.load();
}
} // namespace Geo
