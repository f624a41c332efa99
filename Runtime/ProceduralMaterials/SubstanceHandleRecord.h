#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class SubstanceKitRenderer;

// The linked data and kit handle one link gives its materials; shared by the materials' data and
// their worker-side copies, so the counts are atomic. Allocated with label "Substance".
class SubstanceHandleRecord
{
public:
    static SubstanceHandleRecord* Create();

    void Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_seq_cst); }
    // The last release forgets the handle in the system, releases the kit handle and frees the
    // record with its owned linked data.
    void Release();
    // A private copy of `size` bytes; false when it cannot be allocated.
    bool CopyLinkedData(const void* data, size_t size);

    void* linkedData = nullptr;
    size_t linkedDataSize = 0;
    SubstanceKitRenderer* kitHandle = nullptr;
    std::atomic<int32_t> m_ReferenceCount {0};
    std::atomic<int32_t> m_InFlightCount {0};
    bool dataNotOwned = false;
    int32_t activeBudgetLevel = 0;
    int32_t idleBudgetLevel = 4;
};
