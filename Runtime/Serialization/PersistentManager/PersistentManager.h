#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/ObjectModel/FileLocalObjectID.h"
#include "Runtime/ObjectModel/InstanceIDHash.h"
#include "Runtime/Serialization/PersistentManager/InstanceIDRemapper.h"
#include "Runtime/Serialization/PersistentManager/LoadProgress.h"

#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <set>
#include <utility>

class AwakeFromLoadQueue;
class BlockRecordQueue;
class Object;
class SerializedFile;
class TypeTree;
struct ObjectInfo;

// Load results of a stream entry (and of SerializedFile::InitializeRead).
enum SerializedFileLoadResult : int
{
    kSerializedFileLoadOK = 0,
    kSerializedFileLoadVersionTooNew = 1,
    kSerializedFileLoadFailed = -1,
};

// Options bit 0 of LoadFileCompletely: a scene, whose objects get one preallocated block of ids
// and stay non-persistent.
enum LoadFileOptions : int
{
    kLoadFileSceneMode = 1,
};

// An object to store with the path id it gets in the file (PersistentManager::WriteFile).
struct WriteObjectEntry
{
    Object* object;
    int64_t pathID;
};

// The one owner of the serialized files the player opened and the one authority over the
// instance ids of stored objects. It numbers every path it has seen with a file index (never
// reused), opens files on demand, converts file-local references into instance ids and back,
// reads objects (PersistentManagerLoading.cpp) and hands them to the main thread.
//
// Threads and locks, always taken in this order when nested: m_Mutex (paths, streams, ids and
// every read), m_IntegrationMutex (the threaded-load table), then the instance-id map's lock.
// m_ExternalStreamMutex guards only the external set and is taken after m_Mutex. The loading
// thread reads whole batches under m_Mutex; the main thread takes finished objects from the
// table under m_IntegrationMutex alone, so it need not wait for a batch. Only the main thread
// enters objects into the instance-id map.
// "Failed to load '<path>' because its serialized file version is higher than ...": logged when a
// file of any kind is opened and found too new.
CoreString SerializedFileVersionTooNewMessage(const char* path);

class PersistentManager
{
public:
    struct StreamNameSpace
    {
        SerializedFile* stream = nullptr;
        int64_t highestID = 0;
        dynamic_array<int64_t>* destroyedObjects = nullptr; // sorted; created on first use
        int loadResult = kSerializedFileLoadOK;
    };

    PersistentManager();
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // ---- Paths and streams ------------------------------------------------------------------
    // The file index of the path; -1 when unknown and not created.
    virtual int InsertPathName(const char* path, bool create) = 0;
    virtual int InsertPathName(const CoreString& path, bool create) = 0;
    // The path as first inserted; empty for an unknown index.
    virtual CoreString GetPathName(int fileIndex) const = 0;

    // The entry of the index, its file opened on first use; null for an unknown index.
    StreamNameSpace* GetStreamFile(int fileIndex);
    SerializedFile* GetSerializedFile(const char* path);
    bool IsStreamLoaded(const char* path);
    bool LoadExternalStream(
        const char* name, const char* realPath, uint32_t options, uint64_t start = 0, uint64_t size = ~uint64_t(0));
    bool IsExternalStreamPath(const char* path);
    bool UnloadStream(const char* path, bool freeDestroyedList = true);
    void UnloadUnusedStreams();
    void SetPathRemap(const char* path, const char* realPath);
    CoreString GetRealPath(const char* path);
    CoreString GetLoadErrorMessage(const char* path);

    // ---- Identifiers ------------------------------------------------------------------------
    InstanceID LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID);
    FileLocalObjectID InstanceIDToLocalIdentifier(InstanceID instanceID);
    InstanceID GetInstanceIDFromPathAndPathID(const char* path, int64_t pathID);
    int GetClassIDFromPathAndPathID(const char* path, int64_t pathID);
    int GetSerializedClassID(InstanceID instanceID);
    void GetAllPathIDs(const char* path, dynamic_array<int64_t>& pathIDs);
    void GetAllPathIDsAndClassIDs(const char* path, dynamic_array<std::pair<int64_t, int>>& pathAndClassIDs);
    void GetLoadedInstanceIDsAtPath(const char* path, std::set<InstanceID>& instanceIDs);
    bool IsObjectAvailable(InstanceID instanceID);
    SerializedFile* GetFileIfObjectAvailable(int fileIndex, int64_t pathID);
    bool ForgetFileInstanceIDs(const char* path);
    void DetachObjectFromFile(InstanceID instanceID, bool destroying);
    void RaiseInstanceIDCounters();
    InstanceIDRemapper& GetRemapper() { return m_Remapper; }

    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }

    // ---- Loading and integration (PersistentManagerLoading.cpp) -----------------------------
    Object* LoadObjectByInstanceID(InstanceID instanceID);
    void LoadObjectsThreaded(const InstanceID* instanceIDs, int count, LoadProgress* progress);
    // 0 on success, 1 when the path has no file. `pathIDs` null loads every object of the file;
    // `instanceIDs` (when given) receives the ids in path-id order.
    int LoadFileCompletely(const char* path, const dynamic_array<int64_t>* pathIDs,
        dynamic_array<InstanceID>* instanceIDs, int options, LoadProgress* progress);
    Object* LoadFromInstanceID(InstanceID instanceID);
    Object* ProduceObjectWithoutReading(InstanceID instanceID);
    void IntegrateAllThreadedObjects();
    void AwakeAllThreadedObjects();
    void CollectThreadedObjectsByID(const InstanceID* instanceIDs, int count, AwakeFromLoadQueue& queue);
    // Pushes the id of every object loaded and not yet integrated onto the queue (4-byte records).
    void CollectThreadedIDs(BlockRecordQueue& queue);
    // Main thread, never waiting: false when the loading thread holds the integration mutex.
    // Otherwise integrates the object when it is loaded completely and answers true.
    bool TryTakeCompletedThreadedObject(InstanceID instanceID);
    Object* FindThreadedObject(InstanceID instanceID);
    Object* FindCompletedThreadedObject(InstanceID instanceID);
    bool ReloadObjectFromFile(Object* object);
    void RemoveLoadedIDs(InstanceID* instanceIDs, int count);
    bool HasThreadedObjects();

    // ---- Writing (PersistentManagerWriting.cpp) ---------------------------------------------
    // Stores the objects in a new serialized file at the path (and its real path), under the
    // given path ids; they become persistent objects of that file. References to objects of
    // other files become external references, to run-time objects null. False on failure.
    bool WriteFile(const char* path, const WriteObjectEntry* objects, int count, uint32_t options = 0);

protected:
    // Recursive; see the lock order above.
    mutable Mutex m_Mutex;

    // Under m_Mutex.
    StreamNameSpace* FindStream(const char* path);
    void CloseStream(int fileIndex, bool freeDestroyedList);
    void AddStreamEntry();

private:
    using FileIndexPair = std::pair<int32_t, int32_t>;
    // Sorted by the first member.
    using FileIndexTable = dynamic_array<FileIndexPair>;

    struct ThreadedLoadEntry
    {
        InstanceID instanceID;
        const TypeTree* storedTree;
        Object* object;
        bool safeRead;
        bool completed;
        bool readStarted;
    };
    using ThreadedLoadTable
        = google::dense_hash_map<InstanceID, ThreadedLoadEntry, InstanceIDHash, std::equal_to<InstanceID>,
            LabelledAllocator<std::pair<const InstanceID, ThreadedLoadEntry>, kMemSerialization>>;

    static int32_t LookUp(const FileIndexTable& table, int32_t key);
    static void Enter(FileIndexTable& table, int32_t key, int32_t value);
    void BuildNameSpaces(int fileIndex);
    void ResetThreadedTable();
    void ReserveThreadedTable(size_t count);
    // Under m_IntegrationMutex: removes an entry, keeping the unstarted count.
    void EraseThreadedEntry(ThreadedLoadTable::iterator entry);
    bool IsDestroyed(const StreamNameSpace& entry, int64_t pathID) const;

    // LocalIdentifierToInstanceID in the name space of the file at the index, whichever file is
    // being read.
    InstanceID LocalIdentifierToInstanceIDInFile(int fileIndex, int32_t fileID, int64_t pathID);

    // Loading steps (PersistentManagerLoading.cpp).
    // The object-table entry is looked up once by the caller and passed down.
    Object* ProduceObject(SerializedFile& file, int fileIndex, const ObjectInfo& info, InstanceID instanceID);
    // Under m_IntegrationMutex: hands a produced behaviour the script its file names for it.
    void GiveProducedBehaviourItsScript(Object& behaviour, int fileIndex, const FileLocalObjectID& script);
    ThreadedLoadEntry* ProduceAndRegisterThreaded(
        SerializedFile& file, int fileIndex, const ObjectInfo& info, InstanceID instanceID, bool readStarted);
    void CompleteThreadedLoad(InstanceID instanceID, const TypeTree* storedTree, bool safeRead);
    // The same under m_IntegrationMutex, held by the caller.
    ThreadedLoadEntry* ProduceAndRegisterThreadedLocked(
        SerializedFile& file, int fileIndex, const ObjectInfo& info, InstanceID instanceID, bool readStarted);
    void CompleteThreadedLoadLocked(InstanceID instanceID, const TypeTree* storedTree, bool safeRead);
    Object* ReadObjectOfID(InstanceID instanceID, bool persistent);
    void ReadEntry(
        SerializedFile& file, int fileIndex, const ObjectInfo& info, ThreadedLoadEntry& entry, bool persistent);
    Object* TakeCompletedThreadedObject(InstanceID instanceID);
    // Under m_IntegrationMutex: moves a completed entry into the instance-id map, not yet woken.
    Object* RegisterCompletedThreadedObject(InstanceID instanceID);
    void LoadPendingObjects();

    dynamic_array<StreamNameSpace> m_Streams = dynamic_array<StreamNameSpace>(kMemSerialization);
    dynamic_array<FileIndexTable> m_GlobalToLocalNameSpace = dynamic_array<FileIndexTable>(kMemSerialization);
    dynamic_array<FileIndexTable> m_LocalToGlobalNameSpace = dynamic_array<FileIndexTable>(kMemSerialization);
    InstanceIDRemapper m_Remapper;
    // Sorted by path, ignoring ASCII case.
    dynamic_array<std::pair<CoreString, CoreString>> m_PathRemap
        = dynamic_array<std::pair<CoreString, CoreString>>(kMemSerialization);
    int m_ActiveReadFileIndex = -1;
    int m_ActiveWriteFileIndex = -1;
    Mutex m_IntegrationMutex;
    Mutex m_ExternalStreamMutex;
    ThreadedLoadTable m_ThreadedObjects;
    // Entries of m_ThreadedObjects whose read has not started, so that a load with nothing
    // pending need not walk the table.
    size_t m_UnstartedThreadedCount = 0;
    std::set<CoreString> m_ExternalStreams;
    // The files that LoadExternalStream opened; they stay when unused streams are unloaded.
    std::set<int> m_KeptStreams;
};

// Creates the manager (a PathNamePersistentManager) and installs the object model's hooks.
void CreatePersistentManager();
// Closes every stream, removes the hooks and releases the asynchronous read manager.
void DestroyPersistentManager();
// Null before creation and after destruction.
PersistentManager* GetPersistentManager();

// Every object of the file, not in scene mode, then awakened; 0 on success, 1 without a file.
int LoadFileCompletely(const char* path);
