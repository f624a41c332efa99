#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstddef>

// A scratch buffer on the calling thread's temporary stack, freed with label "TempAlloc" when
// the guard goes out of scope (on the thread that made it).
class TempAllocGuard
{
public:
    TempAllocGuard() = default;
    explicit TempAllocGuard(size_t size, size_t alignment = 16)
        : m_Pointer(MallocLabeled(size, alignment, kMemTempAlloc, 0, "", __LINE__))
    {
    }
    ~TempAllocGuard()
    {
        if (m_Pointer != nullptr)
            FreeLabeled(m_Pointer, kMemTempAlloc);
    }
    TempAllocGuard(const TempAllocGuard&) = delete;
    TempAllocGuard& operator=(const TempAllocGuard&) = delete;

    void* Get() const { return m_Pointer; }
    template<typename T> T* As() const { return static_cast<T*>(m_Pointer); }

private:
    void* m_Pointer = nullptr;
};
