#pragma once

#include "Platform/ScriptingRuntime/Heap.h"

#include <cstddef>
#include <new>
#include <vector>

namespace managed
{
struct Object;

// An allocator of uncollectable blocks, which the collector scans: a container of managed
// references in native memory keeps its objects alive only with it (ordinary heap memory is not
// scanned, so an object referenced only from there is collected and its memory reused).
template<class T> class RootAllocator
{
public:
    using value_type = T;

    RootAllocator() noexcept = default;
    template<class U> RootAllocator(const RootAllocator<U>&) noexcept { }

    T* allocate(std::size_t count)
    {
        void* block = Heap::AllocateRoot(count * sizeof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { Heap::FreeRoot(block); }

    template<class U> bool operator==(const RootAllocator<U>&) const noexcept { return true; }
};

// Managed objects held from native code.
template<class T> using RootedVector = std::vector<T, RootAllocator<T>>;
using RootedObjects = RootedVector<Object*>;

} // namespace managed
