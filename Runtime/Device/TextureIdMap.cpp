/*
 * Stores ids in a power-of-two array, starting at a mixed hash and probing with steps that grow by
 * one. Insert first lets the table shrink or grow, then walks the probe path; Find walks the same
 * path until an empty bucket ends it. Erase leaves a marker so that paths running through the
 * bucket stay whole. A bucket pointer holds only until the next rebuild, which Insert, or Set on
 * an absent id, can cause.
 */
#include "Runtime/Device/TextureIdMap.h"

#include "Runtime/CoreServices/Hashing/IntegerHash.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>

namespace
{
// The smallest power of two, at least the minimum and at least `atLeast`, whose half exceeds
// `count`.
size_t BucketCountFor(size_t count, size_t atLeast)
{
    // A count of 15 gives 32 buckets; 16 is already half of 32 and gives 64.
    size_t buckets = TextureIdMap::kMinBuckets;
    while (buckets < atLeast || count >= buckets / 2)
        buckets *= 2;
    return buckets;
}

TextureIdMap* s_TextureIdMap = nullptr;
} // namespace

TextureIdMap::TextureIdMap()
{
    // No old buckets exist yet, so this only lays out empty ones and sets the limits to 16 and 6.
    Rebuild(kMinBuckets);
}

TextureIdMap::~TextureIdMap()
{
    FreeLabeled(m_Buckets, kMemSTL);
}

void TextureIdMap::SetThresholds()
{
    // Whole numbers: the float products truncated.
    m_EnlargeThreshold = size_t(float(m_BucketCount) * 0.5f);
    m_ShrinkThreshold = size_t(float(m_BucketCount) * 0.2f);
}

void TextureIdMap::Rebuild(size_t bucketCount)
{
    // The old array and its size are kept aside because the members are overwritten before the
    // entries move.
    Bucket* old = m_Buckets;
    const size_t oldCount = m_BucketCount;
    m_Buckets = static_cast<Bucket*>(MallocLabeled(bucketCount * sizeof(Bucket), 16, kMemSTL, 0, __FILE__, __LINE__));
    for (size_t i = 0; i < bucketCount; ++i)
        m_Buckets[i] = Bucket {kEmptyKey, nullptr};
    m_BucketCount = bucketCount;
    m_ElementCount = 0;
    m_DeletedCount = 0;
    const size_t mask = bucketCount - 1;
    for (size_t i = 0; i < oldCount; ++i)
    {
        if (old[i].key == kEmptyKey || old[i].key == kDeletedKey)
            continue;
        // Steps of 1, 2, 3 reach every bucket of a power-of-two table, so a free one is found.
        // Keys are already unique, so only emptiness is tested.
        size_t at = MixInteger32(uint32_t(old[i].key)) & mask;
        for (size_t probe = 1; m_Buckets[at].key != kEmptyKey; ++probe)
            at = (at + probe) & mask;
        m_Buckets[at] = old[i];
        ++m_ElementCount;
    }
    SetThresholds();
    m_ConsiderShrink = false;
    FreeLabeled(old, kMemSTL);
}

TextureIdMap::Bucket* TextureIdMap::Find(int32_t id)
{
    const size_t mask = m_BucketCount - 1;
    size_t at = MixInteger32(uint32_t(id)) & mask;
    // The loop ends because live entries and markers together never fill more than half the table.
    for (size_t probe = 1; m_Buckets[at].key != kEmptyKey; ++probe)
    {
        if (m_Buckets[at].key == id)
            return &m_Buckets[at];
        at = (at + probe) & mask;
    }
    return nullptr;
}

void TextureIdMap::ShrinkIfSparse()
{
    m_ConsiderShrink = false;
    const size_t live = GetLiveCount();
    if (live >= m_ShrinkThreshold || m_BucketCount <= kMinBuckets)
        return;
    // Halves until the live entries reach a fifth of the buckets: 20 live in 256 pass 128 (25.6)
    // and stop at 64 (12.8). A table of 64 goes to 32 and no lower.
    size_t a = m_BucketCount;
    size_t b;
    do
    {
        b = a / 2;
        if (a <= 65)
            break;
        a = b;
    } while (float(live) < float(b) * 0.2f);
    Rebuild(BucketCountFor(live, b));
}

void TextureIdMap::GrowForOneMore()
{
    // Shrinking waits for an insert, so Erase never moves a bucket.
    if (m_ConsiderShrink)
        ShrinkIfSparse();
    if (m_ElementCount + 1 <= m_EnlargeThreshold)
        return;
    if (BucketCountFor(m_ElementCount + 1, 0) == m_BucketCount)
        return;
    // Deleted markers count toward growth but are not carried into the new table.
    Rebuild(BucketCountFor(m_ElementCount + 1 - m_DeletedCount, 0));
}

std::pair<TextureIdMap::Bucket*, bool> TextureIdMap::Insert(int32_t id, void* value)
{
    // Must come before probing, since a rebuild moves the buckets; it can happen even when the id
    // turns out to be present.
    GrowForOneMore();
    const size_t mask = m_BucketCount - 1;
    size_t at = MixInteger32(uint32_t(id)) & mask;
    Bucket* firstDeleted = nullptr;
    for (size_t probe = 1; m_Buckets[at].key != kEmptyKey; ++probe)
    {
        if (m_Buckets[at].key == id)
            return {&m_Buckets[at], false};
        // The first marker is only remembered: the id may still sit further along, and just an
        // empty bucket proves it absent.
        if (m_Buckets[at].key == kDeletedKey && firstDeleted == nullptr)
            firstDeleted = &m_Buckets[at];
        at = (at + probe) & mask;
    }
    Bucket* target = firstDeleted;
    // A marker is already part of m_ElementCount, so reusing one lowers the deleted count alone.
    if (target != nullptr)
        --m_DeletedCount;
    else
    {
        target = &m_Buckets[at];
        ++m_ElementCount;
    }
    *target = Bucket {id, value};
    return {target, true};
}

bool TextureIdMap::Erase(int32_t id)
{
    Bucket* bucket = Find(id);
    if (bucket == nullptr)
        return false;
    *bucket = Bucket {kDeletedKey, nullptr};
    // m_ElementCount stays as it is, because the marker still lengthens probe paths.
    ++m_DeletedCount;
    m_ConsiderShrink = true;
    return true;
}

void TextureIdMap::Set(int32_t id, void* value)
{
    if (Bucket* bucket = Find(id))
        bucket->value = value;
    else
        Insert(id, value);
}

TextureIdMap* GetTextureIdMap()
{
    return s_TextureIdMap;
}

void CreateTextureIdMap()
{
    // A repeated call keeps the existing map and its entries.
    if (s_TextureIdMap != nullptr)
        return;
    void* memory = AllocateForNew(sizeof(TextureIdMap), kMemGfxDevice, alignof(TextureIdMap), __FILE__, __LINE__);
    s_TextureIdMap = new (memory) TextureIdMap();
}
