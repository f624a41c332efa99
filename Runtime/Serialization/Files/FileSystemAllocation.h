#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>
#include <utility>

// Objects of the file layer live under a memory label: kMemFile for the front and its handlers,
// kMemResource for the entry and accessor of a FileStream.
template<class T, class... Args> T* NewFileObject(MemoryLabel label, Args&&... args)
{
    void* memory = AllocateForNew(sizeof(T), label, alignof(T) < 16 ? 16 : alignof(T), __FILE__, __LINE__);
    return new (memory) T(std::forward<Args>(args)...);
}

template<class T> void DeleteFileObject(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeLabeled(object, label);
}
