/*
 * Runs one collection in fixed phases over a shared UnusedAssetCollection: list the live objects,
 * pick roots, index the remaining candidates by instance id, mark, then delete what stayed
 * unmarked. Marking turns ids into entry indices through the index map and pushes newly marked
 * entries on the context's scan stack, which RunMarkingLoop drains. Scanning an entry reports its
 * references back through GCMarkInstanceID, and managed wrappers arrive the same way from the
 * liveness walk. The phases can't be reordered, because roots, map and stack all hold positions in
 * the entry array, which must stay put once ChooseRoots is done.
 */
#include "Runtime/Serialization/UnloadUnusedAssets.h"

#include "Platform/ScriptingRuntime/Liveness.h"
#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/BatchDelete.h"
#include "Runtime/Serialization/GCMarkingContext.h"

namespace
{
// Not owned. Null until a table is installed, which turns off the managed walk and the unload
// notifications.
const UnusedAssetScriptingHooks* gScriptingHooks = nullptr;

// Inclusive bound: managers from kLevelManagerSlotBegin on are not made roots by their slot.
constexpr int kLastGlobalManagerSlot = kLevelManagerSlotBegin - 1;

// Classes whose outgoing references are never followed: they hold none, or following them would
// keep alive everything they list. Exact class ids, not derivation.
bool GCNoScanClass(int classID)
{
    // An entry of one of these classes can still be marked and so survive; it just never enters
    // the root list or the scan stack.
    switch (classID)
    {
    case 27: // Texture
    case 28: // Texture2D
    case 43: // Mesh
    case 78: // TagManager
    case 84: // RenderTexture
    case 89: // Cubemap
    case 115: // MonoScript
    case 117: // Texture3D
    case 142: // AssetBundle
    case 147: // ResourceManager
    case 149: // NetworkManager
    case 150: // PreloadData
    case 158:
    case 171:
        return true;
    default:
        return false;
    }
}

float ElapsedSeconds(uint64_t startTicks, uint64_t endTicks)
{
    // The tick difference is unsigned, so the end must not precede the start. The scaling is done
    // in double and narrowed last: 2,500,000 ns gives 0.0025.
    return float(double(MachTicksToNanoseconds(endTicks - startTicks)) * 1e-9);
}

int32_t LiveObjectCount()
{
    const InstanceIDMap* map = Object::GetInstanceIDMap();
    return map != nullptr ? int32_t(map->size()) : 0;
}

// The component view of a script behaviour; null while class 114 is not a registered component.
Radir::Component* AsBehaviourComponent(Object& object)
{
    // The test is on class ids, not on the object, so the cast holds only if the caller has
    // already checked that the object is of class 114.
    if (!Object::IsDerivedFromClassID(kMonoBehaviourClassID, kComponentClassID))
        return nullptr;
    return static_cast<Radir::Component*>(&object);
}

// ---- Live objects and roots ----------------------------------------------------------------

void FindLiveObjects(UnusedAssetCollection& collection)
{
    const InstanceIDMap* map = Object::GetInstanceIDMap();
    if (map == nullptr)
        return;
    // The map size is an upper bound, since null slots are skipped below.
    collection.entries.reserve(map->size());
    for (const auto& item : *map)
    {
        Object* object = item.second;
        if (object == nullptr)
            continue;
        // Class id and state bits share one word; the mask keeps the id out of the bits that are
        // set next.
        uint32_t flags = uint32_t(object->GetClassID()) & GCObjectEntry::kClassIDMask;
        if (object->IsPersistent())
            flags |= GCObjectEntry::kPersistentBit;
        if (object->GetHideFlags() & 32)
            flags |= GCObjectEntry::kDontUnloadBit;
        collection.entries.push_back(GCObjectEntry {object, flags});
    }
}

enum class RootChoice
{
    // Removed entries never reach the index map either, so marking their id later does nothing.
    kRemove, // never collected, never scanned
    kRoot,
    // Survives only if marking reaches it.
    kCandidate,
};

RootChoice ChooseRoot(const GCObjectEntry& entry)
{
    const int classID = entry.GetClassID();
    const RootChoice unlessHidden = entry.IsDontUnload() ? RootChoice::kRoot : RootChoice::kCandidate;
    // Tested before the hide flags count, so even a bundle flagged with 32 leaves the list.
    if (classID == kAssetBundleClassID)
        return RootChoice::kRemove;
    // Must come before the scene tests: a persistent game object, transform or component is an
    // asset that has to be reached to survive, while its scene counterpart is kept without being
    // reached.
    if (entry.IsPersistent())
        return unlessHidden;
    // Scene game objects and transforms are neither deleted nor followed; the other components on
    // them become roots themselves.
    if (classID == kGameObjectClassID || classID == kTransformClassID)
        return RootChoice::kRemove;
    if (classID == kMonoBehaviourClassID)
    {
        // A behaviour on a game object belongs to a scene; one without is a script asset instance.
        const Radir::Component* component = AsBehaviourComponent(*entry.object);
        if (component != nullptr && component->GetGameObjectPtr() != nullptr)
            return RootChoice::kRoot;
        return unlessHidden;
    }
    // Script behaviours have returned above. Had they come this far, one without a game object
    // would become a root merely by deriving from the component class.
    if (Object::IsDerivedFromClassID(classID, kComponentClassID))
        return RootChoice::kRoot;
    return unlessHidden;
}

void MarkEntryAsRoot(UnusedAssetCollection& collection, int32_t index)
{
    GCObjectEntry& entry = collection.entries[size_t(index)];
    // Marked even when the class is not scanned, so that the sweep keeps it.
    entry.flags |= GCObjectEntry::kMarkedBit;
    if (!GCNoScanClass(entry.GetClassID()))
        collection.roots.push_back(index);
}

// An entry taken out of the list is replaced by the last one, which is then examined in its
// place. Root indices always point below the examined position, so the moves never touch them.
void ChooseRoots(UnusedAssetCollection& collection)
{
    dynamic_array<GCObjectEntry>& entries = collection.entries;
    size_t i = 0;
    while (i < entries.size())
    {
        switch (ChooseRoot(entries[i]))
        {
        case RootChoice::kRemove:
            // With entries A, B, C and A removed at position 0, the list becomes C, B and position
            // 0 is examined again, now holding C. Removing the last entry copies it onto itself
            // and the loop then ends.
            entries[i] = entries.back();
            entries.pop_back();
            continue;
        case RootChoice::kRoot:
            MarkEntryAsRoot(collection, int32_t(i));
            break;
        case RootChoice::kCandidate:
            break;
        }
        ++i;
    }
}

void CreateObjectMapping(UnusedAssetCollection& collection)
{
    // Built only after ChooseRoots, whose moves would make the stored positions stale. Roots are
    // left out because they are marked already, so a reference to one finds nothing and costs no
    // further work.
    collection.indexMap.resize(collection.entries.size() * 2);
    for (size_t i = 0; i < collection.entries.size(); ++i)
    {
        const GCObjectEntry& entry = collection.entries[i];
        if (!entry.IsMarked())
            collection.indexMap.insert(std::make_pair(entry.object->GetInstanceID(), int32_t(i)));
    }
}

// The entry index of a candidate, -1 for ids the collection does not track.
int32_t FindCandidate(const UnusedAssetCollection& collection, InstanceID instanceID)
{
    // The map reserves two key values for its own bookkeeping, so an id equal to either can't be
    // looked up.
    if (instanceID == 0 || instanceID == GCObjectIndexMap::kEmptyKey || instanceID == GCObjectIndexMap::kDeletedKey)
        return -1;
    GCObjectIndexMap::const_iterator found = collection.indexMap.find(instanceID);
    return found != collection.indexMap.end() ? found->second : -1;
}

// ---- Managed heap --------------------------------------------------------------------------

managed::Class* ManagedFilterClass(const UnusedAssetCollection& collection)
{
    // Both hooks are required here because MarkReportedWrappers calls getWrapperInstanceID without
    // testing it. A null result means no walk, and behaviours are then followed by their
    // serialized fields.
    if (!collection.includeManagedReferences || gScriptingHooks == nullptr
        || gScriptingHooks->getEngineObjectClass == nullptr || gScriptingHooks->getWrapperInstanceID == nullptr)
        return nullptr;
    return gScriptingHooks->getEngineObjectClass();
}

// Callback of the liveness walk; userData is the context handed to Begin. A wrapper that stands
// for no object yields id 0, which marking ignores.
void MarkReportedWrappers(managed::Object** wrappers, int count, void* userData)
{
    auto& context = *static_cast<GCMarkingContext*>(userData);
    for (int i = 0; i < count; ++i)
        GCMarkInstanceID(gScriptingHooks->getWrapperInstanceID(wrappers[i]), context);
}

managed::LivenessWalk* BeginManagedWalk(managed::Class* filter, GCMarkingContext& context)
{
    // The walk keeps the context's address, so it has to be ended before the context goes away.
    const int maximumCount = int(context.collection->entries.size());
    return managed::LivenessWalk::Begin(filter, maximumCount, &MarkReportedWrappers, &context, nullptr, nullptr);
}

void WalkManagedFromObject(GCMarkingContext& context, ScriptingObjectPtr object)
{
    if (object != nullptr && context.managedWalk != nullptr)
        context.managedWalk->FromRoot(object);
}

// ---- Scanning ------------------------------------------------------------------------------

void ScanTransform(GCMarkingContext& context, Transform& transform, bool persistent)
{
    // The qualified name picks the component's own reference pass; the hierarchy links are marked
    // by hand below.
    if (persistent)
        transform.Radir::Component::MarkDependencies(context);
    // Marking both children and parent means that reaching one transform keeps its whole
    // hierarchy. The parent leads back to the child, but the marked bit stops the cycle.
    for (Transform* child : transform.GetChildrenInternal())
    {
        if (child != nullptr)
            GCMarkInstanceID(child->GetInstanceID(), context);
    }
    if (Transform* parent = transform.GetParent())
        GCMarkInstanceID(parent->GetInstanceID(), context);
}

// With the managed heap included a behaviour is followed through its script and what its
// managed side reaches; its serialized fields are part of that.
bool ScanBehaviour(GCMarkingContext& context, Object& object, bool persistent)
{
    if (persistent)
    {
        if (Radir::Component* component = AsBehaviourComponent(object))
            component->MarkDependencies(context);
    }
    // False makes the caller run the ordinary transfer, so the serialized fields are followed when
    // the managed side is not.
    if (context.managedWalk == nullptr)
        return false;
    if (gScriptingHooks->getBehaviourScript != nullptr)
        GCMarkInstanceID(gScriptingHooks->getBehaviourScript(object), context);
    WalkManagedFromObject(context, object.GetManagedWrapper());
    // Each running coroutine's enumerator is walked as a starting point of its own, so what only
    // the coroutine holds stays alive. The lambda captures nothing, as the hook takes a plain
    // function pointer; the context travels in userData.
    if (gScriptingHooks->forEachCoroutineEnumerator != nullptr)
    {
        gScriptingHooks->forEachCoroutineEnumerator(
            object,
            [](ScriptingObjectPtr enumerator, void* userData)
            { WalkManagedFromObject(*static_cast<GCMarkingContext*>(userData), enumerator); },
            &context);
    }
    return true;
}

void GCScanObject(GCMarkingContext& context, int32_t index)
{
    // This reference stays valid through the scan because marking sets bits and pushes indices but
    // never adds or removes entries.
    const GCObjectEntry& entry = context.collection->entries[size_t(index)];
    Object& object = *entry.object;
    const bool persistent = entry.IsPersistent();
    ++context.scannedCount;
    switch (entry.GetClassID())
    {
    case kGameObjectClassID:
        if (persistent)
            static_cast<Radir::GameObject&>(object).MarkDependencies(context);
        return;
    case kTransformClassID:
        ScanTransform(context, static_cast<Transform&>(object), persistent);
        return;
    case kMonoBehaviourClassID:
        if (ScanBehaviour(context, object, persistent))
            return;
        break;
    default:
        // Materials, mesh renderers and mesh filters too: their classes live above this library,
        // and their reference passes reach the references their short lists name.
        break;
    }
    // References met by the transfer come back through GenerateInstanceID, which marks them.
    object.RunTransfer(context.transfer);
}

// Roots from the last to the first, each followed depth-first by what it reaches. The counter is
// left negative, so a later run only drains the scan stack.
void RunMarkingLoop(GCMarkingContext& context)
{
    UnusedAssetCollection& collection = *context.collection;
    const uint64_t start = GetMonotonicTicks();
    for (;;)
    {
        // With three roots stored, the positions run 2, 1, 0 and then -1. The pass at -1 scans no
        // root but still drains the stack, which covers marks made by hooks or the walk even when
        // there are no roots at all.
        const int32_t rootPosition = collection.rootCounter.fetch_sub(1, std::memory_order_relaxed) - 1;
        if (rootPosition >= 0)
            GCScanObject(context, collection.roots[size_t(rootPosition)]);
        while (!context.scanStack.empty())
        {
            const int32_t index = context.scanStack.back();
            // Popped before the scan, because scanning pushes onto the same stack.
            context.scanStack.pop_back();
            GCScanObject(context, index);
        }
        if (rootPosition < 0)
            break;
    }
    // Added up, since the loop may run several times in one collection.
    context.markingTime += ElapsedSeconds(start, GetMonotonicTicks());
}

void MarkGlobalManagers(UnusedAssetCollection& collection)
{
    // Managers are found through the index map, so it has to exist by now; empty slots and
    // managers already marked are passed over.
    for (int slot = 0; slot <= kLastGlobalManagerSlot; ++slot)
    {
        if (GameManager* manager = GetGameManagerPtr(slot))
            GCMarkRootInstanceID(manager->GetInstanceID(), collection);
    }
}

void MarkObjects(UnusedAssetCollection& collection)
{
    MarkGlobalManagers(collection);
    GCMarkingContext context(collection);
    managed::Class* filter = ManagedFilterClass(collection);
    if (filter != nullptr)
        context.managedWalk = BeginManagedWalk(filter, context);
    // Taken after the managers have joined the root list. A root appended later would be marked
    // but never scanned, as the loop counts down from this number.
    collection.rootCounter.store(int32_t(collection.roots.size()), std::memory_order_relaxed);
    // What the hooks mark waits on the scan stack until the marking loop runs.
    GetGlobalCallbacks().markUnusedAssetRoots.Invoke(context);
    if (context.managedWalk != nullptr)
        context.managedWalk->FromStatics();

    RunMarkingLoop(context);
    // The walk hands over what it found in batches, the last one only when it ends; whatever
    // that marks still has to be followed, and a behaviour reached then needs a walk of its own.
    while (context.managedWalk != nullptr)
    {
        // End may still report wrappers, so the stack can only be judged empty after it returns.
        managed::LivenessWalk::End(context.managedWalk);
        context.managedWalk = nullptr;
        if (context.scanStack.empty())
            break;
        // ScanBehaviour needs an open walk to follow the managed side. The rounds come to an end
        // because each one needs at least one newly marked entry, and marks are never cleared.
        context.managedWalk = BeginManagedWalk(filter, context);
        RunMarkingLoop(context);
    }
}

// ---- Deletion ------------------------------------------------------------------------------

void DeleteUnmarkedObjects(const UnusedAssetCollection& collection)
{
    dynamic_array<InstanceID> unused(kMemTempAlloc);
    dynamic_array<InstanceID> behaviours(kMemTempAlloc);
    for (const GCObjectEntry& entry : collection.entries)
    {
        if (entry.IsMarked())
            continue;
        // Ids are copied out before any script is notified; afterwards an entry's object pointer
        // may dangle and is not used again.
        unused.push_back(entry.object->GetInstanceID());
        if (entry.GetClassID() == kMonoBehaviourClassID)
            behaviours.push_back(unused.back());
    }
    // A script's notification may destroy objects itself, so each is looked up again.
    if (gScriptingHooks != nullptr && gScriptingHooks->notifyBeforeUnload != nullptr)
    {
        for (InstanceID instanceID : behaviours)
        {
            if (Object* behaviour = Object::IDToPointer(instanceID))
                gScriptingHooks->notifyBeforeUnload(*behaviour);
        }
    }
    DeleteObjectsByInstanceID(unused.data(), int32_t(unused.size()));
}
} // namespace

InstanceID GenericSlowGarbageCollector::GenerateInstanceID(InstanceID oldInstanceID, TransferMetaFlags)
{
    // The id is returned unchanged, so a pass that only visits references does not alter them.
    GCMarkInstanceID(oldInstanceID, *m_Context);
    return oldInstanceID;
}

void GCMarkInstanceID(InstanceID instanceID, GCMarkingContext& context)
{
    UnusedAssetCollection& collection = *context.collection;
    const int32_t index = FindCandidate(collection, instanceID);
    if (index < 0)
        return;
    GCObjectEntry& entry = collection.entries[size_t(index)];
    if (entry.IsMarked())
        return;
    // Set before queuing, so an entry is pushed at most once: if A refers to B and B back to A,
    // the second visit to A returns above.
    entry.flags |= GCObjectEntry::kMarkedBit;
    if (!GCNoScanClass(entry.GetClassID()))
        context.scanStack.push_back(index);
}

void GCMarkRootInstanceID(InstanceID instanceID, UnusedAssetCollection& collection)
{
    const int32_t index = FindCandidate(collection, instanceID);
    if (index < 0 || collection.entries[size_t(index)].IsMarked())
        return;
    MarkEntryAsRoot(collection, index);
}

void UnloadUnusedAssets(bool includeManagedReferences)
{
    const uint64_t start = GetMonotonicTicks();
    UnusedAssetCollection collection;
    collection.includeManagedReferences = includeManagedReferences;
    // Counted before anything else, as the baseline for both the load check and the final report.
    collection.liveObjectCountAtStart = LiveObjectCount();

    FindLiveObjects(collection);
    ChooseRoots(collection);
    const uint64_t liveObjectsFound = GetMonotonicTicks();

    CreateObjectMapping(collection);
    const uint64_t mappingCreated = GetMonotonicTicks();

    MarkObjects(collection);
    const uint64_t marked = GetMonotonicTicks();

    // Marking must not load anything. A changed count is only logged and deletion goes ahead; an
    // object that appeared meanwhile has no entry, so the sweep does not touch it.
    if (LiveObjectCount() != collection.liveObjectCountAtStart)
        RADIR_LOG_ERROR("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or "
                        "crashes.");

    DeleteUnmarkedObjects(collection);
    const uint64_t deleted = GetMonotonicTicks();

    const int32_t objectsNow = LiveObjectCount();
    // The figure is the drop in the total count, so objects destroyed by script notifications are
    // included: 500 before and 420 after prints 80.
    PrintToConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
        collection.liveObjectCountAtStart - objectsNow, objectsNow);
    // The FindLiveObjects time includes choosing the roots, and the MarkObjects time includes the
    // managers, the hooks and every managed walk.
    PrintToConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  "
                   "DeleteObjects: %f ms)\n\n",
        double(ElapsedSeconds(start, deleted) * 1000.0f), double(ElapsedSeconds(start, liveObjectsFound) * 1000.0f),
        double(ElapsedSeconds(liveObjectsFound, mappingCreated) * 1000.0f),
        double(ElapsedSeconds(mappingCreated, marked) * 1000.0f), double(ElapsedSeconds(marked, deleted) * 1000.0f));
}

// Must not be called while a collection runs: the table is checked once before the walk begins,
// and the wrapper callback then uses it unchecked.
void SetUnusedAssetScriptingHooks(const UnusedAssetScriptingHooks* hooks)
{
    gScriptingHooks = hooks;
}

const UnusedAssetScriptingHooks* GetUnusedAssetScriptingHooks()
{
    return gScriptingHooks;
}
