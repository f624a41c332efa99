/*
 * Recycles port records through one free list per size class, falling back to the heap when a list
 * is empty or not yet made. A miss raises a flag, and the next refill uses it to stock the classes
 * that ran dry. Taken and returned records are counted per class, and a return without a list
 * frees the record.
 */
#include "Runtime/AnimationClips/Director/PlayableConnectionPool.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"

#include <algorithm>
#include <new>

namespace
{
PlayableConnectionPool gPlayableConnectionPool;

PlayableConnections* RecordOfLink(AtomicNode* link)
{
    // The lists store pointers to the link inside a record, so stepping back by the link's offset
    // gives the record's start.
    return reinterpret_cast<PlayableConnections*>(reinterpret_cast<char*>(link) - offsetof(PlayableConnections, link));
}
} // namespace

PlayableConnectionPool& GetPlayableConnectionPool()
{
    return gPlayableConnectionPool;
}

void PlayableConnectionPool::Create()
{
    for (AtomicStack*& list : m_FreeLists)
    {
        // A list that already exists is kept with its records, so a repeated call is harmless.
        if (list == nullptr)
            list = CreateAtomicStack();
    }
}

void PlayableConnectionPool::Destroy()
{
    for (int sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass)
    {
        AtomicStack* list = m_FreeLists[sizeClass];
        if (list == nullptr)
            continue;
        for (AtomicNode* link = list->PopAll(); link != nullptr;)
        {
            // Read before the delete, because the link lies inside the record being freed.
            AtomicNode* next = link->next;
            DeleteRecord(RecordOfLink(link));
            link = next;
        }
        DestroyAtomicStack(list);
        m_FreeLists[sizeClass] = nullptr;
    }
    // Records still held by nodes are freed by their last release (the lists are gone by then).
    std::fill(std::begin(m_Created), std::end(m_Created), 0);
    // The in-use counts are not reset, since records still held by nodes lower them when they are
    // released.
    m_RefillNeeded = 0;
}

// One block, on a line of its own: the record, then the ports that do not fit the record's own
// (class 1 and up).
PlayableConnections* PlayableConnectionPool::NewRecord(int sizeClass)
{
    const size_t capacity = size_t(PlayableConnections::CapacityOfSizeClass(sizeClass));
    const bool inlineInputs = capacity <= size_t(PlayableConnections::kInlineInputs);
    // Class 0 needs 4 ports and uses the record's inline ones, adding nothing. Class 1 needs 8,
    // which all go behind the record; its inline ports stay unused.
    const size_t portCount = inlineInputs ? 0 : capacity;
    void* memory = AllocateForNew(
        sizeof(PlayableConnections) + portCount * sizeof(PlayablePort), kMemDirector, 64, __FILE__, __LINE__);
    auto* record = new (memory) PlayableConnections {dynamic_array<PlayablePort>(kMemDynamicArray), {}, sizeClass};
    record->link.next = nullptr;
    PlayablePort* inputs = inlineInputs ? record->inlineInputs : reinterpret_cast<PlayablePort*>(record + 1);
    record->inputs.assign_external(inputs, inputs + capacity);
    return record;
}

void PlayableConnectionPool::DeleteRecord(PlayableConnections* record)
{
    record->~PlayableConnections();
    FreeLabeled(record, kMemDirector);
}

PlayableConnections* PlayableConnectionPool::Acquire(int sizeClass)
{
    AtomicStack* list = m_FreeLists[sizeClass];
    PlayableConnections* record = nullptr;
    if (AtomicNode* link = list != nullptr ? list->Pop() : nullptr)
        record = RecordOfLink(link);
    else
    {
        record = NewRecord(sizeClass);
        __atomic_add_fetch(&m_Created[sizeClass], 1, __ATOMIC_SEQ_CST);
        int32_t expected = 0;
        __atomic_compare_exchange_n(&m_RefillNeeded, &expected, 1, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    }
    __atomic_add_fetch(&m_InUse[sizeClass], 1, __ATOMIC_SEQ_CST);
    record->inputs.resize_uninitialized(0);
    return record;
}

void PlayableConnectionPool::ReleaseRecord(PlayableConnections* record)
{
    // Everything needed from the record is read before the push, after which another thread may
    // own it. The link shares memory with the inline ports, so the push also overwrites the first
    // of them.
    const int sizeClass = record->sizeClass;
    __atomic_sub_fetch(&m_InUse[sizeClass], 1, __ATOMIC_SEQ_CST);
    if (m_FreeLists[sizeClass] == nullptr)
    {
        DeleteRecord(record);
        return;
    }
    m_FreeLists[sizeClass]->Push(&record->link);
}

void PlayableConnectionPool::Refill()
{
    if (__atomic_load_n(&m_RefillNeeded, __ATOMIC_ACQUIRE) == 0)
        return;
    for (int sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass)
    {
        AtomicStack* list = m_FreeLists[sizeClass];
        const int created = GetCreatedCount(sizeClass);
        // Only a class that has made records and has none free is stocked. With 3 made, all in use
        // and a factor of 1.0, 3 more are pushed and the created count becomes 6; one free record
        // is enough to skip the class.
        if (list == nullptr || created < 1 || !list->IsEmpty())
            continue;
        const int count = int(float(created) * m_RefillFactor);
        for (int i = 0; i < count; ++i)
            list->Push(&NewRecord(sizeClass)->link);
        __atomic_add_fetch(&m_Created[sizeClass], count, __ATOMIC_SEQ_CST);
    }
    __atomic_store_n(&m_RefillNeeded, 0, __ATOMIC_RELEASE);
}
