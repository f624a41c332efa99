#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>
#include <utility>

// The GUI module's objects live under the memory label "EditorGui".
template<class T, class... Arguments> T* NewGUIObject(Arguments&&... arguments)
{
    void* memory = AllocateForNew(sizeof(T), kMemEditorGui, alignof(T), "", __LINE__);
    return new (memory) T(std::forward<Arguments>(arguments)...);
}

template<class T> void DeleteGUIObject(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeLabeled(object, kMemEditorGui);
}
