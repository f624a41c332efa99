#pragma once

#include "Runtime/AnimationCore/Memory/Allocator.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace animrt::memory
{
// Memory for a record of the evaluation core. The core writes into what it asks for at once, and
// its callers size their allocators for every request beforehand, so running out is a broken
// promise: it is reported as an assert and ends the program rather than writing through null.
void* AllocateAsserted(Allocator& allocator, size_t size, size_t alignment);

// A zero-filled record, or count zero-filled elements (null for 0).
template<class T> T* AllocateRecord(Allocator& allocator)
{
    void* memory = AllocateAsserted(allocator, sizeof(T), alignof(T) > 8 ? alignof(T) : 8);
    std::memset(memory, 0, sizeof(T));
    return new (memory) T();
}

// The counterpart of AllocateRecord; null is ignored.
template<class T> void DestroyRecord(T* record, Allocator& allocator)
{
    if (record == nullptr)
        return;
    record->~T();
    allocator.Deallocate(record);
}

template<class T> T* AllocateElements(Allocator& allocator, uint32_t count)
{
    if (count == 0)
        return nullptr;
    void* memory = AllocateAsserted(allocator, size_t(count) * sizeof(T), alignof(T));
    std::memset(memory, 0, size_t(count) * sizeof(T));
    return static_cast<T*>(memory);
}
} // namespace animrt::memory
