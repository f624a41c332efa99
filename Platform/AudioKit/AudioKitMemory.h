#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

#include <cstddef>
#include <new>
#include <utility>

namespace AudioKit
{
// The host's allocator for every allocation of the kit; the C heap until one is installed.
// Install before the first system exists. Null functions restore the C heap.
int SetMemoryCallbacks(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free);

void* Allocate(size_t size, uint32_t type);
void* Reallocate(void* pointer, size_t size, uint32_t type);
void Free(void* pointer, uint32_t type);

template<class T, class... Arguments> T* New(uint32_t type, Arguments&&... arguments)
{
    void* memory = Allocate(sizeof(T), type);
    return memory != nullptr ? new (memory) T(std::forward<Arguments>(arguments)...) : nullptr;
}

template<class T> void Delete(T* object, uint32_t type)
{
    if (object == nullptr)
        return;
    object->~T();
    Free(object, type);
}
} // namespace AudioKit
