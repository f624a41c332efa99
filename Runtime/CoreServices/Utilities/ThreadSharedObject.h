#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"

#include <atomic>
#include <cstdint>

// Base of records shared between threads by reference count (mesh data, rendering data, weak
// pointer blocks). Created with count 1; the last Release runs the virtual destructor and frees
// the memory with the label the caller gives (the one the record was allocated with).
class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release(MemoryLabel label);
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

protected:
    virtual ~ThreadSharedObject() = default;

private:
    std::atomic<int32_t> m_RefCount {1};
};

static_assert(sizeof(ThreadSharedObject) == 16, "vtable pointer and count");
