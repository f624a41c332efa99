#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/Heaps/AllocationPageMap.h"
#include "Runtime/CoreServices/Threads/SpinLock.h"

// The allocator behind global operator new and delete: plain system blocks, no statistics.
// Ownership is a page-map record of every block handed out, not a size query on the pointer:
// this system's usable-size call is only defined for its own live blocks, and delete is asked
// about blocks of every other heap too.
//
// Threads: m_Lock guards the page map only (a few loads and stores; the system heap is
// thread-safe on its own and runs outside it).
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name)
        : BaseAllocator(name)
    {
    }

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    // Only for blocks this allocator owns.
    size_t GetPtrSize(const void* pointer) const override;
    size_t GetBookKeepingMemorySize() const override { return m_PageMap.GetBookKeepingBytes(); }

private:
    void* SystemAllocate(size_t size, size_t alignment);
    bool Record(void* pointer);
    bool Forget(void* pointer);

    AllocationPageMap m_PageMap;
    SpinLock m_Lock;
};
