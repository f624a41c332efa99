#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <cstdint>

class Object;

// Collects objects that become live together (a loaded file or scene, a cloned hierarchy, an
// activated subtree) and makes their after-load calls in a fixed order of kinds: managers,
// other assets, canvases, rect transforms, bodies, colliders, game objects and components,
// animators, and script components last.
//
// Threads: main thread, except RegisterObjectsInIDMap, which takes the instance-id map lock.
class AwakeFromLoadQueue
{
public:
    static constexpr int kBucketCount = 10;

    struct Item
    {
        Object* object;
        InstanceID instanceID;
        int32_t classID;
    };
    static_assert(sizeof(Item) == 16);

    explicit AwakeFromLoadQueue(MemoryLabel label);
    AwakeFromLoadQueue(const AwakeFromLoadQueue&) = delete;
    AwakeFromLoadQueue& operator=(const AwakeFromLoadQueue&) = delete;

    void Clear();
    void Reserve(size_t countPerBucket);
    void Add(Object& object);
    bool IsEmpty() const;
    const dynamic_array<Item>& GetBucket(int bucket) const { return m_Buckets[bucket]; }

    // The bucket of a class id (the first rule that matches wins).
    static int DetermineBucket(int classID);

    void RegisterObjectsInIDMap();
    // Loaded objects: the game objects and transforms checked for consistency first, then every
    // bucket in ascending instance-id order, mode 3.
    void AwakeAllAfterFileLoad();
    // Buckets in their order of addition, script components by execution order; with check
    // consistency every object of a bucket is checked before the bucket's first after-load call.
    void AwakeAll(AwakeFromLoadMode mode, bool checkConsistency);

    // The execution order of a script component's script. Installed by the behaviour code;
    // without it every order is 0.
    using ExecutionOrderQuery = int (*)(Object& behaviour);
    static void SetExecutionOrderQuery(ExecutionOrderQuery query);

private:
    void CheckLoadedHierarchy();
    dynamic_array<Item> m_Buckets[kBucketCount];
    // Loaded objects come in long runs of one class: the last class's bucket is kept so that
    // most additions skip the derivation queries.
    int32_t m_LastClassID = 0;
    int m_LastBucket = -1;
};
