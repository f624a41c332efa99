// Object loading and the hand-over of loaded objects to the main thread.
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"
#include "Runtime/Serialization/Loading/BlockRecordQueue.h"
#include "Runtime/Serialization/SerializedFile/ScriptTypeHooks.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

#include <algorithm>

namespace
{
// LoadObjectByInstanceID logs this and returns null when it is called while a read is still in
// progress on the same thread.
constexpr const char* kRecursiveLoadMessage
    = "Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# "
      "classes may not load objects either eg. EditorGUIUtility.TextContent should be moved to OnEnable. See "
      "stacktrace.)";

// Restores the active read index when a read ends, however it ends.
class ActiveReadScope
{
public:
    // Must be built with m_Mutex held, because the index belongs to the manager and not to a
    // thread. Saving the old value lets scopes nest: from -1, a read of file 3 with a read of file
    // 5 inside it gives 3, 5, 3 and then -1 again.
    ActiveReadScope(int& active, int fileIndex)
        : m_Active(active)
        , m_Previous(active)
    {
        m_Active = fileIndex;
    }
    ~ActiveReadScope() { m_Active = m_Previous; }

private:
    int& m_Active;
    int m_Previous;
};

// Upper limit of objects registered under one hold of the integration mutex in LoadFileCompletely.
// It also sizes the run array on the stack and limits the warming probes, so a larger value means
// longer waits for the main thread.
constexpr size_t kRegistrationRun = 64;

// A table much larger than the caches misses on nearly every probe. Probing a run of ids in a
// loop of nothing else lets the processor wait for those misses together; the probes that
// follow, one per produced object, then hit.
template<class Table> void WarmTableBuckets(const Table& table, const InstanceID* ids, size_t count)
{
    // The count has no use as a number. It only gives the probes a result, and the empty asm
    // statement below claims to read it, so the optimizer can't drop the loop.
    size_t found = 0;
    for (size_t i = 0; i < count; ++i)
        found += table.find(ids[i]) != table.end() ? 1 : 0;
    asm volatile("" : : "r"(found));
}

// Path ids mostly come in the table's own order, so the entry after the previous find is tried
// before a search.
const ObjectInfo* FindObjectInfoAfter(const SerializedFile& file, const ObjectInfo* previous, int64_t pathID)
{
    const dynamic_array<ObjectInfo>& objects = file.GetObjects();
    // `previous` must point into this file's own object table or be null. The bounds test keeps
    // previous[1] inside the table when the last find was the final entry. After a failed find the
    // caller passes null, and the next lookup goes straight to the search.
    if (previous != nullptr && previous + 1 < objects.end() && previous[1].pathID == pathID)
        return previous + 1;
    return file.FindObjectInfo(pathID);
}
} // namespace

void PersistentManager::ResetThreadedTable()
{
    // clear() also shrinks the table back to its starting bucket count.
    m_ThreadedObjects.clear();
    m_UnstartedThreadedCount = 0;
}

// Use this for entries that hold an object. The iterator is dead after the erase, so the flag is
// read first.
void PersistentManager::EraseThreadedEntry(ThreadedLoadTable::iterator entry)
{
    if (!entry->second.readStarted)
        --m_UnstartedThreadedCount;
    m_ThreadedObjects.erase(entry);
}

// Grown once for a whole batch rather than rehashed step by step while it fills.
void PersistentManager::ReserveThreadedTable(size_t count)
{
    Mutex::ScopedLock lock(m_IntegrationMutex);
    // On this hash map resize only reserves buckets and adds no entries. With 100 entries in the
    // table and a batch of 50, it makes room for 150. Objects produced through references come on
    // top of that and may still cause a rehash.
    m_ThreadedObjects.resize(m_ThreadedObjects.size() + count);
}

bool PersistentManager::HasThreadedObjects()
{
    Mutex::ScopedLock lock(m_IntegrationMutex);
    return !m_ThreadedObjects.empty();
}

// ---- Producing and reading ----------------------------------------------------------------

Object* PersistentManager::ProduceObject(
    SerializedFile& file, int fileIndex, const ObjectInfo& info, InstanceID instanceID)
{
    int classID = 0;
    FileLocalObjectID script;
    MemoryLabel label = kMemBaseObject;
    file.GetProduceData(info, classID, script, label);
    // The new object is known only to the caller until it is put in the threaded table. It enters
    // the instance-id map later, on the main thread.
    Object* object = Object::CreateByClassID(classID, instanceID, label, kCreateObjectFromLoadingThread);
    if (object == nullptr)
    {
        const CoreString message = FormatString(
            "Could not produce class with ID %d.\nThis could be caused by a class being stripped from the build "
            "even though it is needed. Try disabling 'Strip Engine Code' in Player Settings.",
            classID);
        RADIR_LOG_ERROR(message.c_str());
        return nullptr;
    }
    // A path id of 0 means the file names no script for this object. The integration mutex must be
    // held here, since the script lookup searches the threaded table.
    if (script.pathID != 0 && Object::IsDerivedFromClassID(classID, kMonoBehaviourClassID))
        GiveProducedBehaviourItsScript(*object, fileIndex, script);
    return object;
}

// A behaviour gets its script instance when it is produced, not when it is read: a reference to
// it read earlier in the same file, before its own bytes, then already has an instance to hold.
void PersistentManager::GiveProducedBehaviourItsScript(
    Object& behaviour, int fileIndex, const FileLocalObjectID& script)
{
    const ScriptTypeHooks* hooks = GetScriptTypeHooks();
    if (hooks == nullptr || hooks->produced == nullptr)
        return;
    // The file index is passed in rather than taken from the active read, because producing runs
    // outside the object's own read: the active index can be -1, or that of another file whose
    // reference caused this object to be produced.
    const InstanceID scriptID = LocalIdentifierToInstanceIDInFile(fileIndex, script.fileID, script.pathID);
    if (scriptID == 0)
        return;
    Object* asset = nullptr;
    // The script asset may be loaded but not yet integrated, so the threaded table is searched
    // before the instance-id map. If neither has it, the hook is called with the script's id and a
    // null asset.
    ThreadedLoadTable::iterator found = m_ThreadedObjects.find(scriptID);
    if (found != m_ThreadedObjects.end())
        asset = found->second.object;
    else
    {
        Object::LockInstanceIDMap();
        asset = Object::GetInstanceIDMap()->Lookup(scriptID);
        Object::UnlockInstanceIDMap();
    }
    hooks->produced(behaviour, scriptID, asset);
}

PersistentManager::ThreadedLoadEntry* PersistentManager::ProduceAndRegisterThreaded(
    SerializedFile& file, int fileIndex, const ObjectInfo& info, InstanceID instanceID, bool readStarted)
{
    Mutex::ScopedLock lock(m_IntegrationMutex);
    return ProduceAndRegisterThreadedLocked(file, fileIndex, info, instanceID, readStarted);
}

// One probe of the table: a new id gets an empty entry (every entry has an object), which is
// filled or taken out again.
PersistentManager::ThreadedLoadEntry* PersistentManager::ProduceAndRegisterThreadedLocked(
    SerializedFile& file, int fileIndex, const ObjectInfo& info, InstanceID instanceID, bool readStarted)
{
    ThreadedLoadEntry& entry = m_ThreadedObjects[instanceID];
    if (entry.object != nullptr)
    {
        // The object was already produced, for example through a reference read earlier, and its
        // read begins now. The count drops only on this first change from unstarted to started; a
        // second request leaves it alone, and the flag is never set back.
        if (readStarted && !entry.readStarted)
        {
            entry.readStarted = true;
            --m_UnstartedThreadedCount;
        }
        return &entry;
    }
    Object* object = ProduceObject(file, fileIndex, info, instanceID);
    if (object == nullptr)
    {
        // Erased by key and not through EraseThreadedEntry: the empty entry was never counted, yet
        // its readStarted is false, so that method would lower the count by one too many, and a
        // count of 0 would wrap around.
        m_ThreadedObjects.erase(instanceID);
        return nullptr;
    }
    entry = ThreadedLoadEntry {instanceID, nullptr, object, false, false, readStarted};
    if (!readStarted)
        ++m_UnstartedThreadedCount;
    // The pointer stays good only until the table is rehashed or the entry erased, so callers
    // should take what they need from it at once.
    return &entry;
}

void PersistentManager::CompleteThreadedLoad(InstanceID instanceID, const TypeTree* storedTree, bool safeRead)
{
    Mutex::ScopedLock lock(m_IntegrationMutex);
    CompleteThreadedLoadLocked(instanceID, storedTree, safeRead);
}

void PersistentManager::CompleteThreadedLoadLocked(InstanceID instanceID, const TypeTree* storedTree, bool safeRead)
{
    // The entry is looked up again by id, because the table may have changed while the object was
    // read. If the entry has been taken out meanwhile, nothing is left to mark.
    ThreadedLoadTable::iterator found = m_ThreadedObjects.find(instanceID);
    if (found == m_ThreadedObjects.end())
        return;
    ThreadedLoadEntry& entry = found->second;
    // Runs before `completed` is set and under the same hold of the mutex, so a thread that sees
    // the flag also sees the finished result of this call.
    entry.object->OnAfterLoadThreaded();
    entry.storedTree = storedTree;
    entry.safeRead = safeRead;
    entry.completed = true;
}

// The entry's object is read outside the integration mutex: the table may be rehashed meanwhile,
// so only the object pointer is kept across the read.
void PersistentManager::ReadEntry(
    SerializedFile& file, int fileIndex, const ObjectInfo& info, ThreadedLoadEntry& entry, bool persistent)
{
    Object* object = entry.object;
    const InstanceID instanceID = entry.instanceID;
    bool safeRead = false;
    const TypeTree* storedTree = nullptr;
    {
        ActiveReadScope scope(m_ActiveReadFileIndex, fileIndex);
        storedTree = file.ReadObject(info, true, persistent, *object, safeRead);
    }
    CompleteThreadedLoad(instanceID, storedTree, safeRead);
}

// Reads without asking whether the object is loaded already: an entry found in the table is read
// again into the same object. LoadFromInstanceID and LoadObjectsThreaded filter the ids first.
// Null means that the id has no stored identifier, that its file doesn't offer the object, or that
// the object couldn't be produced.
Object* PersistentManager::ReadObjectOfID(InstanceID instanceID, bool persistent)
{
    Mutex::ScopedLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToIdentifier(instanceID, identifier))
        return nullptr;
    SerializedFile* file = GetFileIfObjectAvailable(identifier.serializedFileIndex, identifier.pathID);
    if (file == nullptr)
        return nullptr;
    const ObjectInfo& info = *file->FindObjectInfo(identifier.pathID);
    ThreadedLoadEntry* entry
        = ProduceAndRegisterThreaded(*file, identifier.serializedFileIndex, info, instanceID, true);
    if (entry == nullptr)
        return nullptr;
    // Copied out before the read, since the entry may have moved by the time ReadEntry returns.
    Object* object = entry->object;
    ReadEntry(*file, identifier.serializedFileIndex, info, *entry, persistent);
    return object;
}

// Returns an object whose read has started without reading it again, even if that read isn't
// finished; an unstarted one is read now. The instance-id map isn't consulted, so callers must
// know that no live object has this id, or a second one would be produced for it.
Object* PersistentManager::LoadFromInstanceID(InstanceID instanceID)
{
    Mutex::ScopedLock lock(m_Mutex);
    {
        Mutex::ScopedLock integrationLock(m_IntegrationMutex);
        ThreadedLoadTable::iterator found = m_ThreadedObjects.find(instanceID);
        if (found != m_ThreadedObjects.end() && found->second.readStarted)
            return found->second.object;
    }
    return ReadObjectOfID(instanceID, true);
}

void PersistentManager::LoadPendingObjects()
{
    Mutex::ScopedLock lock(m_Mutex);
    dynamic_array<InstanceID> pending(kMemTempAlloc);
    // Reading an object can produce the objects it refers to, so one pass isn't enough. If A is
    // pending and refers to B, the first pass reads A, the second finds and reads B, and the third
    // sees a count of 0 and returns.
    for (;;)
    {
        pending.clear();
        {
            Mutex::ScopedLock integrationLock(m_IntegrationMutex);
            if (m_UnstartedThreadedCount == 0)
                return;
            // The ids are copied because the reads below insert into the table, which would
            // invalidate an iteration over it.
            for (const ThreadedLoadTable::value_type& item : m_ThreadedObjects)
            {
                if (!item.second.readStarted)
                    pending.push_back(item.first);
            }
        }
        if (pending.empty())
            return;
        // Table order is hash order; file order reads the file front to back.
        std::sort(pending.begin(), pending.end());
        for (InstanceID instanceID : pending)
            LoadFromInstanceID(instanceID);
    }
}

// Gives a reference something to point at without reading the target. The object is registered as
// unstarted, and LoadPendingObjects reads it later. This keeps a long chain of references from
// turning into equally deep recursion.
Object* PersistentManager::ProduceObjectWithoutReading(InstanceID instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Mutex::ScopedLock lock(m_Mutex);
    {
        // The map and the table are checked under one hold of the integration mutex.
        // RegisterCompletedThreadedObject moves an object between them under the same mutex, so
        // the object can't be missed halfway and produced twice.
        Mutex::ScopedLock integrationLock(m_IntegrationMutex);
        {
            Object::LockInstanceIDMap();
            Object* alive = Object::GetInstanceIDMap()->Lookup(instanceID);
            Object::UnlockInstanceIDMap();
            if (alive != nullptr)
                return alive;
        }
        ThreadedLoadTable::iterator found = m_ThreadedObjects.find(instanceID);
        if (found != m_ThreadedObjects.end())
            return found->second.object;
    }
    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToIdentifier(instanceID, identifier))
        return nullptr;
    SerializedFile* file = GetFileIfObjectAvailable(identifier.serializedFileIndex, identifier.pathID);
    if (file == nullptr)
        return nullptr;
    ThreadedLoadEntry* entry = ProduceAndRegisterThreaded(
        *file, identifier.serializedFileIndex, *file->FindObjectInfo(identifier.pathID), instanceID, false);
    return entry != nullptr ? entry->object : nullptr;
}

// ---- Main-thread entry points -------------------------------------------------------------

Object* PersistentManager::RegisterCompletedThreadedObject(InstanceID instanceID)
{
    ThreadedLoadTable::iterator found = m_ThreadedObjects.find(instanceID);
    if (found == m_ThreadedObjects.end() || !found->second.completed)
        return nullptr;
    Object* object = found->second.object;
    // From here until the insert the object is in neither place. The caller's hold on the
    // integration mutex hides that gap from threads that check both under it.
    EraseThreadedEntry(found);
    Object::LockInstanceIDMap();
    Object::InsertWithClassID(object);
    Object::UnlockInstanceIDMap();
    return object;
}

Object* PersistentManager::TakeCompletedThreadedObject(InstanceID instanceID)
{
    Object* object = nullptr;
    {
        Mutex::ScopedLock lock(m_IntegrationMutex);
        object = RegisterCompletedThreadedObject(instanceID);
    }
    // Called after the mutex is released, because the after-load call may itself load objects.
    if (object != nullptr)
        object->OnAfterLoad(kAwakeFromFileLoad);
    return object;
}

// Tries the table first with the integration mutex alone, so an object that is already complete is
// returned without waiting for a batch that holds m_Mutex. Otherwise the object is read here, and
// everything in the table is integrated before it is returned.
Object* PersistentManager::LoadObjectByInstanceID(InstanceID instanceID)
{
    if (Object* object = TakeCompletedThreadedObject(instanceID))
        return object;
    Object* object = nullptr;
    {
        Mutex::ScopedLock lock(m_Mutex);
        // m_Mutex is recursive, so a call made from inside a read gets through the lock and finds
        // the index of that read. Another thread has to wait for the lock and finds -1 once the
        // reader has released it.
        if (m_ActiveReadFileIndex != -1)
        {
            RADIR_LOG_ERROR(kRecursiveLoadMessage);
            return nullptr;
        }
        object = LoadFromInstanceID(instanceID);
    }
    if (object != nullptr)
        IntegrateAllThreadedObjects();
    return object;
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    // Waking objects may load more of them, so the table is checked again until it is empty. Both
    // mutexes are released before each waking step.
    for (;;)
    {
        {
            Mutex::ScopedLock lock(m_Mutex);
            Mutex::ScopedLock integrationLock(m_IntegrationMutex);
            if (m_ThreadedObjects.empty())
                return;
            LoadPendingObjects();
        }
        AwakeAllThreadedObjects();
    }
}

// Takes each entry whatever its `completed` flag, so pending reads must be finished first, as
// IntegrateAllThreadedObjects does.
void PersistentManager::AwakeAllThreadedObjects()
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    {
        Mutex::ScopedLock lock(m_IntegrationMutex);
        // The table's order is hash order, scattered over the objects' memory: the objects are
        // listed first and each is fetched a few places ahead of its turn.
        dynamic_array<Object*> objects(kMemTempAlloc);
        objects.reserve(m_ThreadedObjects.size());
        for (const ThreadedLoadTable::value_type& item : m_ThreadedObjects)
            objects.push_back(item.second.object);
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < objects.size(); ++i)
        {
            if (i + kAhead < objects.size())
                __builtin_prefetch(objects[i + kAhead]);
            queue.Add(*objects[i]);
        }
        // Cleared under the same hold in which the objects were listed, so an entry added by
        // another thread can't be lost between the two steps.
        ResetThreadedTable();
    }
    queue.RegisterObjectsInIDMap();
    // No persistent-manager lock is held: after-load calls may load further objects.
    queue.AwakeAllAfterFileLoad();
}

// Moves the objects of the given ids to the caller's queue, completed or not, and leaves
// registering and waking to the caller. Ids without an entry are skipped, and so is the second of
// two equal ids, because the first one removed the entry.
void PersistentManager::CollectThreadedObjectsByID(const InstanceID* instanceIDs, int count, AwakeFromLoadQueue& queue)
{
    Mutex::ScopedLock lock(m_IntegrationMutex);
    for (int i = 0; i < count; ++i)
    {
        ThreadedLoadTable::iterator found = m_ThreadedObjects.find(instanceIDs[i]);
        if (found == m_ThreadedObjects.end())
            continue;
        if (found->second.object != nullptr)
            queue.Add(*found->second.object);
        EraseThreadedEntry(found);
    }
}

void PersistentManager::CollectThreadedIDs(BlockRecordQueue& queue)
{
    Mutex::ScopedLock lock(m_IntegrationMutex);
    for (const ThreadedLoadTable::value_type& item : m_ThreadedObjects)
        queue.Push(&item.first);
}

// True means only that the table could be checked, not that an object was taken: an id that is
// unknown or still being read also gives true.
bool PersistentManager::TryTakeCompletedThreadedObject(InstanceID instanceID)
{
    if (!m_IntegrationMutex.TryLock())
        return false;
    Object* object = RegisterCompletedThreadedObject(instanceID);
    m_IntegrationMutex.Unlock();
    // Woken without the lock: after-load calls may load further objects.
    if (object != nullptr)
        object->OnAfterLoad(kAwakeFromFileLoad);
    return true;
}

// May return an object that has not been read yet; FindCompletedThreadedObject leaves those out.
Object* PersistentManager::FindThreadedObject(InstanceID instanceID)
{
    Mutex::ScopedLock lock(m_IntegrationMutex);
    ThreadedLoadTable::iterator found = m_ThreadedObjects.find(instanceID);
    return found != m_ThreadedObjects.end() ? found->second.object : nullptr;
}

Object* PersistentManager::FindCompletedThreadedObject(InstanceID instanceID)
{
    Mutex::ScopedLock lock(m_IntegrationMutex);
    ThreadedLoadTable::iterator found = m_ThreadedObjects.find(instanceID);
    return found != m_ThreadedObjects.end() && found->second.completed ? found->second.object : nullptr;
}

// Blanks ids in place and keeps the length, so each slot still matches the caller's other arrays.
// An id counts as loaded as soon as it has an entry in the table, even an unstarted one.
void PersistentManager::RemoveLoadedIDs(InstanceID* instanceIDs, int count)
{
    {
        Mutex::ScopedLock lock(m_IntegrationMutex);
        for (int i = 0; i < count; ++i)
        {
            if (m_ThreadedObjects.find(instanceIDs[i]) != m_ThreadedObjects.end())
                instanceIDs[i] = 0;
        }
    }
    Object::RemoveLoadedInstanceIDs(instanceIDs, count);
}

// ---- Batches ------------------------------------------------------------------------------

void PersistentManager::LoadObjectsThreaded(const InstanceID* instanceIDs, int count, LoadProgress* progress)
{
    if (count <= 0)
        return;
    Mutex::ScopedLock lock(m_Mutex);
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    ids.assign(instanceIDs, instanceIDs + count);
    // An id that is in the table but unread is blanked here too; the LoadPendingObjects call at
    // the end reads it.
    RemoveLoadedIDs(ids.data(), count);
    ReserveThreadedTable(size_t(count));
    for (InstanceID instanceID : ids)
    {
        // Steps for blanked ids as well, so the progress advances by `count` however many objects
        // are already loaded.
        if (progress != nullptr)
            progress->Step();
        if (instanceID == 0)
            continue;
        Object* object = ReadObjectOfID(instanceID, true);
        if (progress != nullptr && object != nullptr)
            progress->ObjectRead(object);
    }
    LoadPendingObjects();
}

int PersistentManager::LoadFileCompletely(const char* path, const dynamic_array<int64_t>* pathIDs,
    dynamic_array<InstanceID>* instanceIDs, int options, LoadProgress* progress)
{
    Mutex::ScopedLock lock(m_Mutex);
    const int fileIndex = InsertPathName(path, true);
    StreamNameSpace* stream = GetStreamFile(fileIndex);
    if (stream == nullptr || stream->stream == nullptr)
        return 1;
    SerializedFile& file = *stream->stream;

    dynamic_array<int64_t> allPathIDs(kMemTempAlloc);
    if (pathIDs == nullptr)
    {
        GetAllPathIDs(path, allPathIDs);
        pathIDs = &allPathIDs;
        // Only here does the method know a total the caller could not; a caller that passes its
        // own path ids has to account for them itself.
        if (progress != nullptr)
            progress->total += float(allPathIDs.size());
    }
    const size_t count = pathIDs->size();
    dynamic_array<InstanceID> ids(count, InstanceID(0), kMemTempAlloc);

    const bool sceneMode = (options & kLoadFileSceneMode) != 0;
    bool useBlock = false;
    // An empty list has no highest path id, and max_element would return an end iterator that must
    // not be dereferenced.
    if (sceneMode && count != 0)
    {
        const int64_t highest = *std::max_element(pathIDs->begin(), pathIDs->end());
        // A block too large for the id range falls back to ids entered one by one.
        useBlock = m_Remapper.PreallocateBlock(fileIndex, highest) != 0;
    }
    for (size_t i = 0; i < count; ++i)
        ids[i] = m_Remapper.IdentifierToInstanceID(SerializedObjectIdentifier {fileIndex, (*pathIDs)[i]});
    // Skipped for a block, whose ids are taken as new and so have no loaded objects to filter out.
    if (!useBlock)
        RemoveLoadedIDs(ids.data(), int(count));
    ReserveThreadedTable(count);

    // Objects are produced and registered, and later marked complete, a run at a time under one
    // hold of the integration mutex rather than two holds per object; each object is read
    // outside it, so the main thread can take finished objects meanwhile.
    struct RunItem
    {
        // Slot in `ids` and in `*pathIDs`; slots that were passed over leave gaps between the
        // items of a run.
        size_t index;
        const ObjectInfo* info;
        // The object pointer is kept and not the entry, because reads outside the mutex may rehash
        // the table.
        Object* object;
        const TypeTree* storedTree;
        bool safeRead;
    };
    RunItem run[kRegistrationRun];
    const ObjectInfo* info = nullptr;
    for (size_t runBegin = 0; runBegin < count;)
    {
        size_t runEnd = runBegin;
        size_t items = 0;
        {
            Mutex::ScopedLock integrationLock(m_IntegrationMutex);
            WarmTableBuckets(m_ThreadedObjects, ids.data() + runBegin, std::min(count - runBegin, kRegistrationRun));
            // The limit counts items, not slots. If the first 10 of 100 slots are blank and the
            // rest usable, the first run ends at slot 74 with 64 items, and the second takes the
            // remaining 26.
            for (; runEnd < count && items < kRegistrationRun; ++runEnd)
            {
                if (ids[runEnd] == 0)
                    continue;
                info = FindObjectInfoAfter(file, info, (*pathIDs)[runEnd]);
                if (info == nullptr || IsDestroyed(*stream, info->pathID))
                    continue;
                // The whole run is registered as started before its first read. References among
                // its objects then find an existing entry, and LoadPendingObjects won't read these
                // objects a second time.
                ThreadedLoadEntry* entry = ProduceAndRegisterThreadedLocked(file, fileIndex, *info, ids[runEnd], true);
                if (entry != nullptr)
                    run[items++] = RunItem {runEnd, info, entry->object, nullptr, false};
            }
        }
        size_t next = 0;
        // Walks all slots of the run so that passed-over ones still step the progress. Items are
        // in slot order, so comparing with the next item is enough to tell whether a slot has
        // something to read.
        for (size_t i = runBegin; i < runEnd; ++i)
        {
            if (progress != nullptr)
                progress->Step();
            if (next == items || run[next].index != i)
                continue;
            RunItem& item = run[next++];
            ActiveReadScope scope(m_ActiveReadFileIndex, fileIndex);
            item.storedTree = file.ReadObject(*item.info, true, !sceneMode, *item.object, item.safeRead);
        }
        {
            Mutex::ScopedLock integrationLock(m_IntegrationMutex);
            for (size_t k = 0; k < items; ++k)
                CompleteThreadedLoadLocked(ids[run[k].index], run[k].storedTree, run[k].safeRead);
        }
        if (progress != nullptr)
        {
            for (size_t k = 0; k < items; ++k)
                progress->ObjectRead(run[k].object);
        }
        runBegin = runEnd;
    }
    LoadPendingObjects();
    // The block stays in place until the pending reads are over too.
    if (useBlock)
        m_Remapper.ClearBlock();
    // Slot i belongs to path id i of the list. A slot blanked because its object was already
    // loaded stays 0.
    if (instanceIDs != nullptr)
        *instanceIDs = ids;
    return 0;
}

// The manager must have been created. The wake step covers the whole threaded table, so objects
// left there by other loads are woken too, even when the result is 1.
int LoadFileCompletely(const char* path)
{
    PersistentManager* manager = GetPersistentManager();
    const int result = manager->LoadFileCompletely(path, nullptr, nullptr, 0, nullptr);
    manager->AwakeAllThreadedObjects();
    return result;
}

// Reads the stored data into the existing object, which keeps its address and id and gets no entry
// in the threaded table. On either failure the object is left untouched.
bool PersistentManager::ReloadObjectFromFile(Object* object)
{
    {
        Mutex::ScopedLock lock(m_Mutex);
        SerializedObjectIdentifier identifier;
        if (!m_Remapper.InstanceIDToIdentifier(object->GetInstanceID(), identifier))
        {
            RADIR_LOG_ERROR_OBJECT(
                "Trying to reload asset from disk that is not stored on disk", object->GetInstanceID());
            return false;
        }
        SerializedFile* file = GetFileIfObjectAvailable(identifier.serializedFileIndex, identifier.pathID);
        if (file == nullptr)
        {
            RADIR_LOG_ERROR_OBJECT("Trying to reload asset but can't find object on disk", object->GetInstanceID());
            return false;
        }
        bool safeRead = false;
        {
            ActiveReadScope scope(m_ActiveReadFileIndex, identifier.serializedFileIndex);
            file->ReadObject(identifier.pathID, true, true, *object, safeRead);
        }
        object->OnAfterLoadThreaded();
    }
    // Called with m_Mutex released, since it may load objects. The integration that follows picks
    // up objects that the reread references produced.
    object->OnAfterLoad(kAwakeFromFileLoad);
    IntegrateAllThreadedObjects();
    return true;
}
