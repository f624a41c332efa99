#pragma once

#include "Runtime/CoreServices/Memory/LabelledNew.h"

#include <utility>

// Objects of the file layer live under a memory label: kMemFile for the front and its handlers,
// kMemResource for the entry and accessor of a FileStream.
template<class T, class... Args> T* NewFileObject(MemoryLabel label, Args&&... args)
{
    return NewLabelled<T>(label, std::forward<Args>(args)...);
}

template<class T> void DeleteFileObject(T* object, MemoryLabel label)
{
    DeleteLabelled(object, label);
}
