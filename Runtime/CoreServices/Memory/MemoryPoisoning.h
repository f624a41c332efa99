#pragma once

#include <cstddef>

// Our own heaps hand out memory that the address sanitizer sees as one live system block. Under
// -fsanitize=address they mark their free space as poisoned so that stray reads and writes into
// it are still caught; code that walks the heap's own headers inside that space opts out with
// RADIR_NO_SANITIZE_ADDRESS.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RADIR_NO_SANITIZE_ADDRESS __attribute__((no_sanitize_address))
inline void PoisonMemoryRegion(const void* memory, size_t size)
{
    ASAN_POISON_MEMORY_REGION(memory, size);
}
inline void UnpoisonMemoryRegion(const void* memory, size_t size)
{
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
}
#else
#define RADIR_NO_SANITIZE_ADDRESS
inline void PoisonMemoryRegion(const void*, size_t) { }
inline void UnpoisonMemoryRegion(const void*, size_t) { }
#endif
