/*
 * Keeps a set of collider pairs in one flat bucket array that is allocated by the first insert.
 * Each operation on a pair first puts it in instance id order, then hashes both ids to a start
 * bucket and probes from there. Erased pairs leave a marker so that probe chains running through
 * them stay whole, and a rehash drops the markers. Rehash reads the instance ids of the stored
 * colliders, so a collider's pairs must be erased before the collider is destroyed.
 */
#include "Runtime/Physics2D/IgnoredColliderPairs.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Physics2D/Collider2D.h"

#include <cstring>

namespace
{
constexpr size_t kIgnoredPairsMinBuckets = 32;
constexpr MemoryLabel kIgnoredPairsLabel = kMemSTL;
constexpr size_t kIgnoredPairsNotFound = ~size_t(0);

// Marks an erased bucket. It differs from null because null ends a search: emptying the bucket
// instead would hide pairs that were placed further along the same probe chain.
Collider2D* DeletedPairKey()
{
    return reinterpret_cast<Collider2D*>(~uintptr_t(0));
}

bool IsUsedPairEntry(const IgnoredColliderPairs::Entry& entry)
{
    return entry.first != nullptr && entry.first != DeletedPairKey();
}
} // namespace

IgnoredColliderPairs::~IgnoredColliderPairs()
{
    Clear();
}

uint32_t IgnoredColliderPairs::Hash(int32_t firstInstanceID, int32_t secondInstanceID)
{
    const uint32_t a = uint32_t(firstInstanceID);
    const uint32_t b = uint32_t(secondInstanceID);
    uint32_t h = a + (a << 12) + 0x7ED55D16u;
    h = h ^ b ^ (h >> 19) ^ 0xC761C23Cu;
    h = h * 33u;
    h = (h + 0xE9F8CC1Du) ^ ((h << 9) + 0xACCF6200u);
    return h;
}

// Hash is not symmetric and FindSlot compares first with first, so both callers order the pair
// before they search or store it.
void IgnoredColliderPairs::Order(Collider2D*& a, Collider2D*& b)
{
    if (b->GetInstanceID() < a->GetInstanceID())
    {
        Collider2D* swap = a;
        a = b;
        b = swap;
    }
}

size_t IgnoredColliderPairs::FindSlot(Collider2D* first, Collider2D* second) const
{
    if (m_BucketCount == 0)
        return kIgnoredPairsNotFound;
    const size_t mask = m_BucketCount - 1;
    size_t bucket = Hash(first->GetInstanceID(), second->GetInstanceID()) & mask;
    for (size_t probes = 0; probes < m_BucketCount;)
    {
        const Entry& entry = m_Buckets[bucket];
        if (entry.first == nullptr)
            return kIgnoredPairsNotFound;
        if (entry.first == first && entry.second == second)
            return bucket;
        // The step grows by one each time, giving offsets 1, 3, 6, 10 from the start bucket. With
        // a power-of-two bucket count this visits every bucket once within m_BucketCount probes.
        bucket = (bucket + ++probes) & mask;
    }
    return kIgnoredPairsNotFound;
}

// bucketCount must be a power of two, for the mask, and larger than the number of live pairs, or
// the probe loop below would find no empty bucket.
void IgnoredColliderPairs::Rehash(size_t bucketCount)
{
    Entry* old = m_Buckets;
    const size_t oldCount = m_BucketCount;
    m_Buckets = static_cast<Entry*>(
        MallocLabeled(bucketCount * sizeof(Entry), 16, kIgnoredPairsLabel, 0, __FILE__, __LINE__));
    std::memset(static_cast<void*>(m_Buckets), 0, bucketCount * sizeof(Entry));
    m_BucketCount = bucketCount;
    m_Count = 0;
    m_Deleted = 0;
    for (size_t i = 0; i < oldCount; ++i)
    {
        if (!IsUsedPairEntry(old[i]))
            continue;
        const size_t mask = m_BucketCount - 1;
        size_t bucket = Hash(old[i].first->GetInstanceID(), old[i].second->GetInstanceID()) & mask;
        for (size_t probes = 0; m_Buckets[bucket].first != nullptr;)
            bucket = (bucket + ++probes) & mask;
        m_Buckets[bucket] = old[i];
        ++m_Count;
    }
    if (old != nullptr)
        FreeLabeled(old, kIgnoredPairsLabel);
}

bool IgnoredColliderPairs::Insert(Collider2D* a, Collider2D* b)
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    Order(a, b);
    if (FindSlot(a, b) != kIgnoredPairsNotFound)
        return false;
    // Markers count towards the half-full limit since they lengthen searches, but not towards the
    // new size. In 32 buckets, 16 live pairs plus one give 34 > 32 and grow the table to 64; 4
    // live pairs and 12 markers also trigger a rehash, but stay at 32 buckets.
    if (m_BucketCount == 0 || (m_Count + m_Deleted + 1) * 2 > m_BucketCount)
    {
        size_t wanted = kIgnoredPairsMinBuckets;
        while ((m_Count + 1) * 2 > wanted)
            wanted *= 2;
        Rehash(wanted);
    }
    const size_t mask = m_BucketCount - 1;
    size_t bucket = Hash(a->GetInstanceID(), b->GetInstanceID()) & mask;
    // FindSlot has already ruled out a duplicate, so the first empty or erased bucket can be
    // taken.
    for (size_t probes = 0; IsUsedPairEntry(m_Buckets[bucket]);)
        bucket = (bucket + ++probes) & mask;
    if (m_Buckets[bucket].first == DeletedPairKey())
        --m_Deleted;
    m_Buckets[bucket] = {a, b, 0};
    ++m_Count;
    return true;
}

bool IgnoredColliderPairs::Contains(Collider2D* a, Collider2D* b) const
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    Order(a, b);
    return FindSlot(a, b) != kIgnoredPairsNotFound;
}

// A pair's bucket depends on both ids, so one collider alone cannot be looked up and the whole
// table is scanned.
void IgnoredColliderPairs::EraseCollider(Collider2D* collider)
{
    for (size_t i = 0; i < m_BucketCount; ++i)
    {
        Entry& entry = m_Buckets[i];
        if (IsUsedPairEntry(entry) && (entry.first == collider || entry.second == collider))
        {
            entry = {DeletedPairKey(), DeletedPairKey(), 0};
            --m_Count;
            ++m_Deleted;
        }
    }
    // Shrinks below one fifth full: 12 pairs left in 64 buckets give 60 < 64 and go back to 32.
    // This waits until the scan is over because Rehash replaces the array being walked.
    if (m_BucketCount > kIgnoredPairsMinBuckets && m_Count * 5 < m_BucketCount)
    {
        size_t wanted = kIgnoredPairsMinBuckets;
        while (m_Count * 2 > wanted)
            wanted *= 2;
        Rehash(wanted);
    }
}

void IgnoredColliderPairs::Clear()
{
    if (m_Buckets != nullptr)
        FreeLabeled(m_Buckets, kIgnoredPairsLabel);
    m_Buckets = nullptr;
    m_BucketCount = 0;
    m_Count = 0;
    m_Deleted = 0;
}
