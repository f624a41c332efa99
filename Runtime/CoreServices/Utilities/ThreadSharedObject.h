#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"

#include <atomic>
#include <cstdint>

// Base of records shared between threads by reference count (mesh data, rendering data, weak
// pointer blocks). Created with count 1; the last Release runs Destroy, which runs the virtual
// destructor and frees the memory with the label the caller gives (the one the record was
// allocated with). A kind that keeps its records for reuse overrides Destroy and revives them.
class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    // Many holds at once: threads taking holds on one object touch its count once each.
    void AddRefs(int32_t count) { m_RefCount.fetch_add(count, std::memory_order_seq_cst); }
    void Release(MemoryLabel label) { Releases(1, label); }
    // Many holds given back at once; the object goes when the last one does.
    void Releases(int32_t count, MemoryLabel label);
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

protected:
    virtual ~ThreadSharedObject() = default;
    virtual void Destroy(MemoryLabel label);
    // Count 1 again, for a record taken back by its kind once nothing held it.
    void Revive() { m_RefCount.store(1, std::memory_order_relaxed); }

private:
    std::atomic<int32_t> m_RefCount {1};
};

static_assert(sizeof(ThreadSharedObject) == 16, "vtable pointer and count");
