#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstddef>

// Standard-container allocator on the shader memory label, for the name registries' maps.
template<class T> struct ShaderAllocator
{
    using value_type = T;
    ShaderAllocator() = default;
    template<class U> ShaderAllocator(const ShaderAllocator<U>&) { }
    T* allocate(size_t count)
    {
        return static_cast<T*>(MallocLabeled(count * sizeof(T), alignof(T), kMemShader, 0, __FILE__, __LINE__));
    }
    void deallocate(T* pointer, size_t) { FreeLabeled(pointer, kMemShader); }
    template<class U> bool operator==(const ShaderAllocator<U>&) const { return true; }
};

// A copy of `length` bytes of `text` plus a terminator, owned by the caller (FreeLabeled with
// kMemShader).
char* CopyShaderText(const char* text, size_t length);
