/*
 * Stores one value for each unordered pair of colliders in a flat slot array and hands out
 * pointers and references straight into it. Find and FreeSlot must follow the same probe sequence,
 * or stored pairs could not be found again. Inserting a new pair may reallocate the array, so a
 * value obtained earlier must not be used after that. Callers that visit the whole table go by
 * index through GetSlotCount, IsUsed and GetSlot.
 */
#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/IgnoredColliderPairs.h"

#include <cstddef>
#include <cstdint>
#include <new>

// A map from a collider pair to a value: open addressing over a power-of-two slot count (at
// least 32) with triangular probing and the ignored-pair hash, keyed by the pair ordered by
// instance id. Erasing leaves a tombstone, so a walk in slot order may erase what it visits; the
// table grows and shrinks only at insertions.
//
// Threads: main thread only.
template<class Value> class ColliderPairTable
{
public:
    // A null first marks a slot that ends a search; the erased mark does not, since a pair
    // inserted past it may lie further along the sequence.
    struct Slot
    {
        Collider2D* first;
        Collider2D* second;
        Value value;
    };

    static constexpr size_t kMinimumSlots = 32;

    explicit ColliderPairTable(MemoryLabel label)
        : m_Label(label)
    {
        Resize(kMinimumSlots);
    }
    ~ColliderPairTable() { FreeLabeled(m_Slots, m_Label); }
    ColliderPairTable(const ColliderPairTable&) = delete;
    ColliderPairTable& operator=(const ColliderPairTable&) = delete;

    static void Order(Collider2D*& a, Collider2D*& b)
    {
        if (b->GetInstanceID() < a->GetInstanceID())
        {
            Collider2D* swap = a;
            a = b;
            b = swap;
        }
    }

    // The value of the pair, or null.
    Value* Find(Collider2D* a, Collider2D* b)
    {
        if (a == nullptr || b == nullptr)
            return nullptr;
        Order(a, b);
        const size_t mask = m_SlotCount - 1;
        size_t slot = IgnoredColliderPairs::Hash(a->GetInstanceID(), b->GetInstanceID()) & mask;
        for (size_t probes = 0; probes < m_SlotCount;)
        {
            Slot& entry = m_Slots[slot];
            if (entry.first == nullptr)
                return nullptr;
            if (entry.first == a && entry.second == b)
                return &entry.value;
            // The step grows by one each time: from slot 30 of 32 the walk visits 31, 1 and 4.
            // With a power-of-two count this reaches each slot once.
            slot = (slot + ++probes) & mask;
        }
        return nullptr;
    }

    // The pair's value, inserted zeroed when absent.
    Value& FindOrInsert(Collider2D* a, Collider2D* b)
    {
        if (Value* found = Find(a, b))
            return *found;
        Order(a, b);
        size_t wanted = m_SlotCount;
        // Shrinks while less than a fifth is used, then grows until the new pair fits in half.
        // With 128 slots and 10 pairs this gives 64, then 32; with 32 slots and 16 pairs it gives
        // 64.
        while (wanted > kMinimumSlots && m_Count * 5 < wanted)
            wanted /= 2;
        while ((m_Count + 1) * 2 > wanted)
            wanted *= 2;
        // Tombstones count towards the load, so a table full of them is rebuilt at the same size
        // to clear them out.
        if (wanted != m_SlotCount || (m_Count + m_Erased + 1) * 2 > m_SlotCount)
            Resize(wanted);
        Slot& entry = m_Slots[FreeSlot(a, b)];
        if (entry.first == Erased())
            --m_Erased;
        entry.first = a;
        entry.second = b;
        entry.value = Value {};
        ++m_Count;
        return entry.value;
    }

    // The index must name a used slot, or the two counts go wrong.
    void EraseSlot(size_t index)
    {
        m_Slots[index].first = Erased();
        m_Slots[index].second = Erased();
        --m_Count;
        ++m_Erased;
    }

    size_t GetSlotCount() const { return m_SlotCount; }
    size_t size() const { return m_Count; }
    bool IsUsed(size_t index) const { return m_Slots[index].first != nullptr && m_Slots[index].first != Erased(); }
    Slot& GetSlot(size_t index) { return m_Slots[index]; }

private:
    static Collider2D* Erased() { return reinterpret_cast<Collider2D*>(~uintptr_t(0)); }

    // The loop has no bound of its own; it ends because insertion keeps at least half of the slots
    // unused.
    size_t FreeSlot(Collider2D* first, Collider2D* second) const
    {
        const size_t mask = m_SlotCount - 1;
        size_t slot = IgnoredColliderPairs::Hash(first->GetInstanceID(), second->GetInstanceID()) & mask;
        for (size_t probes = 0; IsUsed(slot);)
            slot = (slot + ++probes) & mask;
        return slot;
    }

    void Resize(size_t slotCount)
    {
        Slot* old = m_Slots;
        const size_t oldCount = m_SlotCount;
        // This is raw memory with only the keys set. No constructor or destructor of Value runs,
        // so Value has to be plain data.
        m_Slots = static_cast<Slot*>(MallocLabeled(slotCount * sizeof(Slot), alignof(Slot), m_Label, 0, __FILE__, __LINE__));
        for (size_t i = 0; i < slotCount; ++i)
        {
            m_Slots[i].first = nullptr;
            m_Slots[i].second = nullptr;
        }
        m_SlotCount = slotCount;
        m_Erased = 0;
        for (size_t i = 0; i < oldCount; ++i)
        {
            if (old[i].first == nullptr || old[i].first == Erased())
                continue;
            // Rehashing reads instance ids through the stored pointers, so a collider must be
            // taken out of the table before it is deleted.
            m_Slots[FreeSlot(old[i].first, old[i].second)] = old[i];
        }
        if (old != nullptr)
            FreeLabeled(old, m_Label);
    }

    MemoryLabel m_Label;
    Slot* m_Slots = nullptr;
    size_t m_SlotCount = 0;
    size_t m_Count = 0;
    size_t m_Erased = 0;
};
