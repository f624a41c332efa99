#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"

#include <cstddef>
#include <cstdint>

class Collider2D;

// The collider pairs that must not collide: an open-addressing set with quadratic probing whose
// key is the pair ordered by instance id, so (a, b) and (b, a) are one entry.
//
// Threads: main thread only.
class IgnoredColliderPairs
{
public:
    struct Entry
    {
        Collider2D* first;
        Collider2D* second;
        uint64_t value; // stays 0
    };

    IgnoredColliderPairs() = default;
    ~IgnoredColliderPairs();
    IgnoredColliderPairs(const IgnoredColliderPairs&) = delete;
    IgnoredColliderPairs& operator=(const IgnoredColliderPairs&) = delete;

    // The pair's hash of the two instance ids (first the lower one).
    static uint32_t Hash(int32_t firstInstanceID, int32_t secondInstanceID);

    bool Insert(Collider2D* a, Collider2D* b);
    bool Contains(Collider2D* a, Collider2D* b) const;
    // Erases every pair that names the collider.
    void EraseCollider(Collider2D* collider);
    void Clear();
    size_t size() const { return m_Count; }

private:
    static void Order(Collider2D*& a, Collider2D*& b);
    size_t FindSlot(Collider2D* first, Collider2D* second) const;
    void Rehash(size_t bucketCount);

    Entry* m_Buckets = nullptr;
    size_t m_BucketCount = 0;
    size_t m_Count = 0;
    size_t m_Deleted = 0;
};
