#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

// Provisional system-heap routing; the labelled memory manager replaces it.
void* MallocLabeled(size_t size, size_t alignment, MemoryLabel, int, const char*, int)
{
    alignment = ((alignment - 1) | 15) + 1;
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size == 0 ? 1 : size) != 0)
        return nullptr;
    return p;
}

void* AllocateForNew(size_t size, MemoryLabel label, size_t alignment, const char* file, int line)
{
    return MallocLabeled(size, alignment, label, 0, file, line);
}

void* ReallocLabeled(
    void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    if (ptr == nullptr)
        return MallocLabeled(size, alignment, label, options, file, line);
    if (size == 0)
    {
        free(ptr);
        return nullptr;
    }
    void* p = MallocLabeled(size, alignment, label, options, file, line);
    if (p == nullptr)
        return nullptr;
    size_t old = malloc_usable_size(ptr);
    memcpy(p, ptr, old < size ? old : size);
    free(ptr);
    return p;
}

void FreeLabeled(void* ptr, MemoryLabel)
{
    free(ptr);
}
void FreeLabeledNoThrow(void* ptr, MemoryLabel)
{
    free(ptr);
}
