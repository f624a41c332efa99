#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>
#include <utility>

// An object whose memory is counted under a label of its own rather than the global new's.
// Aligned to at least 16, as every labelled allocation is.
template<class T, class... Args> T* NewLabelled(MemoryLabel label, Args&&... args)
{
    void* memory = AllocateForNew(sizeof(T), label, alignof(T) < 16 ? 16 : alignof(T), __FILE__, __LINE__);
    try
    {
        return new (memory) T(std::forward<Args>(args)...);
    }
    catch (...)
    {
        FreeLabeled(memory, label);
        throw;
    }
}

template<class T> void DeleteLabelled(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeLabeled(object, label);
}
