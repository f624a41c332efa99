#pragma once

#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/ObjectModel/InstanceIDHash.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"

#include <sparsehash/dense_hash_map>

#include <functional>
#include <utility>

class Object;

// The process-wide map from instance id to live object (Object::GetInstanceIDMap). Written only
// on the main thread and always under Object::LockInstanceIDMap; the main thread reads it without
// the lock, every other thread reads it under the lock.
class InstanceIDMap : public google::dense_hash_map<InstanceID, Object*, InstanceIDHash, std::equal_to<InstanceID>,
                          LabelledAllocator<std::pair<const InstanceID, Object*>, kMemBaseObject>>
{
public:
    static constexpr InstanceID kEmptyKey = -1;
    static constexpr InstanceID kDeletedKey = -2;
    static constexpr size_t kInitialBucketCount = 131072;

    // The table keeps at most half its buckets in use; it is sized for just under that many
    // objects, which gives exactly the requested bucket count.
    explicit InstanceIDMap(size_t bucketCount = kInitialBucketCount)
        : dense_hash_map(bucketCount / 2 - 1)
    {
        set_empty_key(kEmptyKey);
        set_deleted_key(kDeletedKey);
    }

    // The object stored for the id, null when there is none.
    Object* Lookup(InstanceID instanceID) const
    {
        const_iterator found = find(instanceID);
        return found != end() ? found->second : nullptr;
    }
};
