#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"

#include <cstddef>

// Bit 0 of an allocation's options: the caller accepts failure (null without the out-of-memory report).
enum AllocateOptions : int
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

void* MallocLabeled(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
void* AllocateForNew(size_t size, MemoryLabel label, size_t alignment, const char* file, int line);
void* ReallocLabeled(
    void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
void FreeLabeled(void* ptr, MemoryLabel label);
void FreeLabeledNoThrow(void* ptr, MemoryLabel label);

#define RADIR_MALLOC(label, size) MallocLabeled((size), 16, (label), 0, "", __LINE__)
#define RADIR_MALLOC_ALIGNED(label, size, align) MallocLabeled((size), (align), (label), 0, "", __LINE__)
#define RADIR_REALLOC(label, ptr, size) ReallocLabeled((ptr), (size), 16, (label), 0, "", __LINE__)
#define RADIR_FREE(label, ptr) FreeLabeled((ptr), (label))
