#pragma once

#include <cstdint>

constexpr int b2StackSize = 100 * 1024;
constexpr int b2MaxStackEntries = 32;

struct b2StackEntry
{
    char* data;
    int32_t size;
    bool usedMalloc;
};

// Scratch memory of the island and contact solvers: a 100 KiB buffer handed out last in, first
// out, falling back to the heap when it is full. At most 32 live entries; frees come in reverse
// order of allocation (the callers keep both rules).
class b2StackAllocator
{
public:
    b2StackAllocator();
    ~b2StackAllocator();

    b2StackAllocator(const b2StackAllocator&) = delete;
    b2StackAllocator& operator=(const b2StackAllocator&) = delete;

    void* Allocate(int32_t size);
    // Frees the newest entry, which must be p.
    void Free(void* p);

    int32_t GetMaxAllocation() const { return m_maxAllocation; }
    int32_t GetAllocation() const { return m_allocation; }
    int32_t GetEntryCount() const { return m_entryCount; }

private:
    char m_data[b2StackSize];
    int32_t m_index;
    int32_t m_allocation;
    int32_t m_maxAllocation;
    b2StackEntry m_entries[b2MaxStackEntries];
    int32_t m_entryCount;
};
