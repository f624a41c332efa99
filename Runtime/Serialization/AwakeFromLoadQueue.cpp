#include "Runtime/Serialization/AwakeFromLoadQueue.h"

#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Object.h"

#include <algorithm>

namespace
{
enum : int
{
    kGameObjectClassID = 1,
    kComponentClassID = 2,
    kTransformClassID = 4,
    kGameManagerClassID = 9,
    kRigidbody2DClassID = 50,
    kCollider2DClassID = 53,
    kRigidbodyClassID = 54,
    kAnimatorClassID = 95,
    kMonoBehaviourClassID = 114,
    kCanvasClassID = 223,
    kRectTransformClassID = 224,
};
constexpr int kScriptBucket = 9;

AwakeFromLoadQueue::ExecutionOrderQuery gExecutionOrderQuery = nullptr;

int ExecutionOrderOf(Object& object)
{
    if (gExecutionOrderQuery == nullptr || !Object::IsDerivedFromClassID(object.GetClassID(), kMonoBehaviourClassID))
        return 0;
    return gExecutionOrderQuery(object);
}
// Ascending instance id. A loaded file fills a bucket with many thousands of objects in hash
// order; three counting passes over 11 bits of the id cost less than a comparison sort there.
void SortByInstanceID(dynamic_array<AwakeFromLoadQueue::Item>& items)
{
    using Item = AwakeFromLoadQueue::Item;
    constexpr size_t kRadixMinimum = 512;
    if (items.size() < kRadixMinimum)
    {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
        return;
    }
    constexpr int kBits = 11;
    constexpr uint32_t kMask = (1u << kBits) - 1;
    dynamic_array<Item> spare(kMemTempAlloc);
    spare.resize_uninitialized(items.size());
    Item* from = items.data();
    Item* to = spare.data();
    for (int shift = 0; shift < 32; shift += kBits)
    {
        // Flipping the sign bit orders negative ids before positive ones.
        size_t counts[kMask + 1] = {};
        for (size_t i = 0; i < items.size(); ++i)
            ++counts[((uint32_t(from[i].instanceID) ^ 0x80000000u) >> shift) & kMask];
        size_t start = 0;
        for (size_t& count : counts)
        {
            const size_t next = start + count;
            count = start;
            start = next;
        }
        for (size_t i = 0; i < items.size(); ++i)
            to[counts[((uint32_t(from[i].instanceID) ^ 0x80000000u) >> shift) & kMask]++] = from[i];
        std::swap(from, to);
    }
    // Three passes leave the result in the spare array.
    std::copy(from, from + items.size(), items.data());
}
} // namespace

void AwakeFromLoadQueue::SetExecutionOrderQuery(ExecutionOrderQuery query)
{
    gExecutionOrderQuery = query;
}

AwakeFromLoadQueue::AwakeFromLoadQueue(MemoryLabel label)
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        bucket.set_memory_label(label);
}

void AwakeFromLoadQueue::Clear()
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        bucket.clear_dealloc();
}

void AwakeFromLoadQueue::Reserve(size_t countPerBucket)
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        bucket.reserve(countPerBucket);
}

bool AwakeFromLoadQueue::IsEmpty() const
{
    for (const dynamic_array<Item>& bucket : m_Buckets)
    {
        if (!bucket.empty())
            return false;
    }
    return true;
}

int AwakeFromLoadQueue::DetermineBucket(int classID)
{
    if (classID == kAnimatorClassID)
        return 8;
    if (classID == kMonoBehaviourClassID)
        return kScriptBucket;
    if (classID == 156)
        return 1;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID)
        return 5;
    if (Object::IsDerivedFromClassID(classID, kCollider2DClassID))
        return 6;
    if (classID == kGameObjectClassID)
        return 7;
    if (classID == kCanvasClassID)
        return 3;
    if (classID == kRectTransformClassID)
        return 4;
    if (Object::IsDerivedFromClassID(classID, kComponentClassID))
        return 7;
    if (Object::IsDerivedFromClassID(classID, kGameManagerClassID))
        return 0;
    return 2;
}

void AwakeFromLoadQueue::Add(Object& object)
{
    const int classID = object.GetClassID();
    if (m_LastBucket < 0 || classID != m_LastClassID)
    {
        m_LastBucket = DetermineBucket(classID);
        m_LastClassID = classID;
    }
    m_Buckets[m_LastBucket].push_back({&object, object.GetInstanceID(), classID});
}

void AwakeFromLoadQueue::RegisterObjectsInIDMap()
{
    Object::LockInstanceIDMap();
    // Sized once for the whole batch: a map that shrank after many objects were destroyed would
    // otherwise be rehashed again and again as it grows back while the batch goes in.
    size_t count = 0;
    for (const dynamic_array<Item>& bucket : m_Buckets)
        count += bucket.size();
    InstanceIDMap& map = *Object::GetInstanceIDMap();
    if (count != 0)
        map.resize(map.size() + count);
    for (dynamic_array<Item>& bucket : m_Buckets)
    {
        // A loaded file's objects come in hash order: each is fetched a few places ahead.
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < bucket.size(); ++i)
        {
            if (i + kAhead < bucket.size())
                __builtin_prefetch(bucket[i + kAhead].object);
            Item& item = bucket[i];
            // InsertWithClassID refreshes the class bits from the object's own class.
            Object::InsertWithClassID(item.object);
            item.classID = item.object->GetClassID();
        }
    }
    Object::UnlockInstanceIDMap();
}

// The hierarchy a file stored is repaired before anything wakes, since waking walks it: a
// damaged file may list children that did not load, or components twice.
void AwakeFromLoadQueue::CheckLoadedHierarchy()
{
    for (const dynamic_array<Item>& bucket : m_Buckets)
    {
        for (const Item& item : bucket)
        {
            if (item.classID != kGameObjectClassID && !Object::IsDerivedFromClassID(item.classID, kTransformClassID))
                continue;
            if (Object* object = Object::IDToPointer(item.instanceID))
                object->CheckConsistency();
        }
    }
}

void AwakeFromLoadQueue::AwakeAllAfterFileLoad()
{
    CheckLoadedHierarchy();
    for (dynamic_array<Item>& bucket : m_Buckets)
    {
        SortByInstanceID(bucket);
        // Each object is looked up again right before its call (an earlier call may have destroyed
        // it). A lookup in a large map misses the caches; a run of lookups with nothing between
        // them waits for those misses together, and the lookups before the calls then hit.
        constexpr size_t kRun = 32;
        for (size_t begin = 0; begin < bucket.size(); begin += kRun)
        {
            const size_t end = std::min(bucket.size(), begin + kRun);
            uintptr_t seen = 0;
            for (size_t i = begin; i < end; ++i)
                seen |= reinterpret_cast<uintptr_t>(Object::IDToPointer(bucket[i].instanceID));
            asm volatile("" : : "r"(seen));
            for (size_t i = begin; i < end; ++i)
            {
                if (Object* object = Object::IDToPointer(bucket[i].instanceID))
                    object->OnAfterLoad(kAwakeFromFileLoad);
            }
        }
    }
}

void AwakeFromLoadQueue::AwakeAll(AwakeFromLoadMode mode, bool checkConsistency)
{
    for (int index = 0; index < kBucketCount; ++index)
    {
        dynamic_array<Item>& bucket = m_Buckets[index];
        if (index == kScriptBucket && bucket.size() > 1)
        {
            // Run-time ids decrease as objects are made: descending id is creation order.
            struct Keyed
            {
                int order;
                Item item;
            };
            dynamic_array<Keyed> keyed(kMemTempAlloc);
            keyed.reserve(bucket.size());
            for (const Item& item : bucket)
            {
                Object* object = Object::IDToPointer(item.instanceID);
                keyed.push_back({object != nullptr ? ExecutionOrderOf(*object) : 0, item});
            }
            std::sort(keyed.begin(), keyed.end(),
                [](const Keyed& a, const Keyed& b)
                { return a.order != b.order ? a.order < b.order : a.item.instanceID > b.item.instanceID; });
            for (size_t i = 0; i < keyed.size(); ++i)
                bucket[i] = keyed[i].item;
        }

        if (checkConsistency)
        {
            for (const Item& item : bucket)
            {
                if (Object* object = Object::IDToPointer(item.instanceID))
                    object->CheckConsistency();
            }
        }
        for (const Item& item : bucket)
        {
            if (Object* object = Object::IDToPointer(item.instanceID))
                object->OnAfterLoad(mode);
        }
    }
}
