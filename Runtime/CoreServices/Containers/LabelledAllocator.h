#pragma once

#include "Runtime/CoreServices/Containers/ContainerAllocation.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstddef>
#include <limits>

// A standard-library-style allocator whose storage carries a fixed memory label, for the maps,
// sets and third-party hash tables the engine keeps (the latter still ask for the classic member
// types and rebind).
template<class T, MemoryLabel Label> class LabelledAllocator
{
public:
    using value_type = T;
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    using size_type = size_t;
    using difference_type = ptrdiff_t;

    template<class U> struct rebind
    {
        using other = LabelledAllocator<U, Label>;
    };

    LabelledAllocator() = default;
    template<class U> LabelledAllocator(const LabelledAllocator<U, Label>&) { }

    T* allocate(size_t count)
    {
        void* memory = MallocLabeled(count * sizeof(T), alignof(T), Label, 0, __FILE__, __LINE__);
        if (memory == nullptr)
            ContainerAllocationFailed("LabelledAllocator", count * sizeof(T));
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) { FreeLabeled(pointer, Label); }
    size_t max_size() const { return std::numeric_limits<size_t>::max() / sizeof(T); }

    friend bool operator==(const LabelledAllocator&, const LabelledAllocator&) { return true; }
};
