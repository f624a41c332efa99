#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/ObjectModel/InstanceIDHash.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"
#include "Runtime/Serialization/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Serialization/UnloadUnusedAssets.h"

#include <sparsehash/dense_hash_map>

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

class Object;
namespace managed
{
class LivenessWalk;
}

// The working records of one UnloadUnusedAssets call. Everything here lives for that call only
// and is touched by the main thread alone.

// One live object of the collection.
struct GCObjectEntry
{
    static constexpr uint32_t kClassIDMask = 0x1FFFFFFFu; // bits 0-28
    static constexpr uint32_t kMarkedBit = 1u << 29;
    static constexpr uint32_t kPersistentBit = 1u << 30; // loaded from a file
    static constexpr uint32_t kDontUnloadBit = 1u << 31; // hide flags hold 32

    Object* object;
    uint32_t flags;

    int GetClassID() const { return int(flags & kClassIDMask); }
    bool IsMarked() const { return (flags & kMarkedBit) != 0; }
    bool IsPersistent() const { return (flags & kPersistentBit) != 0; }
    bool IsDontUnload() const { return (flags & kDontUnloadBit) != 0; }
};
static_assert(sizeof(GCObjectEntry) == 16);

// Instance id to entry index, for the candidates only, so that following a reference never asks
// the object registry. Open addressing with quadratic probing: grows past half full, shrinks below
// a fifth, starts at 32 buckets.
class GCObjectIndexMap : public google::dense_hash_map<InstanceID, int32_t, InstanceIDHash, std::equal_to<InstanceID>,
                             LabelledAllocator<std::pair<const InstanceID, int32_t>, kMemTempAlloc>>
{
public:
    static constexpr InstanceID kEmptyKey = -1;
    static constexpr InstanceID kDeletedKey = -2;

    GCObjectIndexMap()
    {
        set_empty_key(kEmptyKey);
        set_deleted_key(kDeletedKey);
    }
};

struct UnusedAssetCollection
{
    dynamic_array<GCObjectEntry> entries = dynamic_array<GCObjectEntry>(kMemTempAlloc);
    // Entry indices of the roots that need scanning, taken from the back by the marking loop.
    // (Not brace-initialised: a label would become the only element.)
    dynamic_array<int32_t> roots = dynamic_array<int32_t>(kMemDynamicArray);
    GCObjectIndexMap indexMap;
    // Counts down through the root list; atomic so that several markers could share it.
    std::atomic<int32_t> rootCounter {0};
    bool includeManagedReferences = false;
    int32_t liveObjectCountAtStart = 0;
};

// Marks what the generic reference pass of an object visits; ids are returned unchanged and the
// transfer writes nothing back.
class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    explicit GenericSlowGarbageCollector(GCMarkingContext& context)
        : m_Context(&context)
    {
    }
    InstanceID GenerateInstanceID(InstanceID oldInstanceID, TransferMetaFlags metaFlags) override;

private:
    GCMarkingContext* m_Context;
};

// Flags of the generic reference pass: a comparison-style pass that touches no file identity.
inline constexpr TransferFlags kGarbageCollectionTransferFlags = 0x2002000;

struct GCMarkingContext
{
    explicit GCMarkingContext(UnusedAssetCollection& owner)
        : collection(&owner)
        , scanStack(kMemDynamicArray)
        , transfer(collector, false, kGarbageCollectionTransferFlags)
        , collector(*this)
    {
        scanStack.reserve(owner.entries.size());
    }
    GCMarkingContext(const GCMarkingContext&) = delete;
    GCMarkingContext& operator=(const GCMarkingContext&) = delete;

    // The managed reachability walk in progress, null when the managed heap is left out.
    managed::LivenessWalk* managedWalk = nullptr;
    UnusedAssetCollection* collection;
    // Entry indices marked but not yet scanned.
    dynamic_array<int32_t> scanStack;
    int32_t scannedCount = 0;
    float markingTime = 0.0f; // seconds
    // Bound to the collector below, which is only called once marking runs.
    PPtrRemapTransfer transfer;
    GenericSlowGarbageCollector collector;
};
