/*
 * Sends each request to the host's function when one is installed and to the C heap otherwise. The
 * choice is made anew per call and blocks carry no mark of their origin, so switching allocators
 * while blocks are live would free them through the wrong one.
 */
#include "Platform/AudioKit/AudioKitMemory.h"

#include <atomic>
#include <cstdlib>

namespace AudioKit
{
namespace
{
// Set once before any system exists; read from every kit thread.
std::atomic<MemoryAllocCallback> gKitAlloc {nullptr};
std::atomic<MemoryReallocCallback> gKitRealloc {nullptr};
std::atomic<MemoryFreeCallback> gKitFree {nullptr};
} // namespace

int SetMemoryCallbacks(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free)
{
    // All three or none: a partial set is refused before anything is stored, since it would mix
    // two heaps.
    if ((alloc == nullptr) != (free == nullptr) || (alloc == nullptr) != (realloc == nullptr))
        return kResultInvalidParam;
    gKitAlloc = alloc;
    gKitRealloc = realloc;
    gKitFree = free;
    return kResultOK;
}

void* Allocate(size_t size, uint32_t type)
{
    if (MemoryAllocCallback alloc = gKitAlloc.load())
        return alloc(static_cast<unsigned int>(size), type);
    return std::malloc(size);
}

void* Reallocate(void* pointer, size_t size, uint32_t type)
{
    // Loaded once, so the pointer tested is the pointer called.
    if (MemoryReallocCallback realloc = gKitRealloc.load())
        return realloc(pointer, static_cast<unsigned int>(size), type);
    return std::realloc(pointer, size);
}

void Free(void* pointer, uint32_t type)
{
    // The host's function is therefore never handed null.
    if (pointer == nullptr)
        return;
    if (MemoryFreeCallback free = gKitFree.load())
        free(pointer, type);
    else
        std::free(pointer);
}
} // namespace AudioKit
