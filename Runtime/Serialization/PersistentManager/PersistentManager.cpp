// Paths, streams and identifiers of the persistent manager; loading is in
// PersistentManagerLoading.cpp, writing in PersistentManagerWriting.cpp.
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/PersistentManagerHooks.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PathNamePersistentManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <algorithm>

namespace
{
constexpr size_t kSerializedFileBlockSize = 7168;
constexpr InstanceID kLowestFileInstanceIDAfterStartup = 10000;

PersistentManager* gPersistentManager = nullptr;

bool PathLessIgnoringCase(const std::pair<CoreString, CoreString>& entry, const char* path)
{
    return StrICmp(entry.first.c_str(), path) < 0;
}

bool IsBuiltinResourcePath(const CoreString& path)
{
    return EqualsIgnoreCase(path.c_str(), "library/radir default resources")
        || EqualsIgnoreCase(path.c_str(), "library/radir editor resources");
}

// A companion file read whole into memory; left empty when there is none.
void LoadResourceImage(const CoreString& realPath, const char* extension, ResourceImage& image)
{
    CoreString path = realPath;
    path += ".";
    path += extension;
    if (!FileExists(path.c_str()))
        return;
    const uint64_t length = GetFileLength(path.c_str());
    if (length == 0 || length > UINT32_MAX)
        return;
    uint8_t* data = static_cast<uint8_t*>(RADIR_MALLOC_ALIGNED(kMemResource, size_t(length), 16));
    if (data == nullptr)
        return;
    if (!ReadFromFile(path.c_str(), data, 0, length))
    {
        RADIR_FREE(kMemResource, data);
        return;
    }
    image.data = data;
    image.size = uint32_t(length);
}

// ---- The object model's hooks ------------------------------------------------------------

void HookDetachObjectFromFile(InstanceID instanceID, bool destroying)
{
    gPersistentManager->DetachObjectFromFile(instanceID, destroying);
}

Object* HookFindThreadedObject(InstanceID instanceID)
{
    return gPersistentManager->FindCompletedThreadedObject(instanceID);
}

bool HookIsObjectAvailable(InstanceID instanceID)
{
    return gPersistentManager->IsObjectAvailable(instanceID);
}

Object* HookLoadObjectByInstanceID(InstanceID instanceID)
{
    return gPersistentManager->LoadObjectByInstanceID(instanceID);
}

Object* HookProduceObjectWithoutReading(InstanceID instanceID)
{
    return gPersistentManager->ProduceObjectWithoutReading(instanceID);
}

FileLocalObjectID HookInstanceIDToLocalIdentifier(InstanceID instanceID)
{
    return gPersistentManager->InstanceIDToLocalIdentifier(instanceID);
}

InstanceID HookLocalIdentifierToInstanceID(const FileLocalObjectID& identifier)
{
    return gPersistentManager->LocalIdentifierToInstanceID(identifier.fileID, identifier.pathID);
}

constexpr PersistentManagerHooks kHooks = {
    &HookDetachObjectFromFile,
    &HookFindThreadedObject,
    &HookIsObjectAvailable,
    &HookLoadObjectByInstanceID,
    &HookProduceObjectWithoutReading,
    &HookInstanceIDToLocalIdentifier,
    &HookLocalIdentifierToInstanceID,
};
} // namespace

// ---- Creation -----------------------------------------------------------------------------

PersistentManager::PersistentManager()
{
    m_ThreadedObjects.set_empty_key(-1);
    m_ThreadedObjects.set_deleted_key(-2);
}

PersistentManager::~PersistentManager()
{
    Mutex::ScopedLock lock(m_Mutex);
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        CloseStream(int(i), true);
    }
}

void CreatePersistentManager()
{
    if (gPersistentManager != nullptr)
        return;
    void* memory = AllocateForNew(
        sizeof(PathNamePersistentManager), kMemManager, alignof(PathNamePersistentManager), __FILE__, __LINE__);
    gPersistentManager = new (memory) PathNamePersistentManager();
    TypeTreeReadTransfer::RegisterBasicTypeConversions();
    SetPersistentManagerHooks(&kHooks);
}

void DestroyPersistentManager()
{
    if (gPersistentManager == nullptr)
        return;
    SetPersistentManagerHooks(nullptr);
    PersistentManager* manager = gPersistentManager;
    manager->~PersistentManager();
    FreeLabeled(manager, kMemManager);
    TypeTreeReadTransfer::ClearTypeConversions();
    gPersistentManager = nullptr;
    ReleaseAsyncReadManager();
}

PersistentManager* GetPersistentManager()
{
    return gPersistentManager;
}

// ---- Name spaces --------------------------------------------------------------------------

int32_t PersistentManager::LookUp(const FileIndexTable& table, int32_t key)
{
    const FileIndexPair* found = std::lower_bound(
        table.begin(), table.end(), key, [](const FileIndexPair& entry, int32_t value) { return entry.first < value; });
    return found != table.end() && found->first == key ? found->second : -1;
}

void PersistentManager::Enter(FileIndexTable& table, int32_t key, int32_t value)
{
    FileIndexPair* found = std::lower_bound(
        table.begin(), table.end(), key, [](const FileIndexPair& entry, int32_t value) { return entry.first < value; });
    if (found != table.end() && found->first == key)
        found->second = value;
    else
        table.insert(found, FileIndexPair(key, value));
}

void PersistentManager::AddStreamEntry()
{
    m_Streams.emplace_back();
    m_GlobalToLocalNameSpace.emplace_back(kMemSerialization);
    m_LocalToGlobalNameSpace.emplace_back(kMemSerialization);
}

void PersistentManager::BuildNameSpaces(int fileIndex)
{
    StreamNameSpace& entry = m_Streams[fileIndex];
    SerializedFile& file = *entry.stream;
    entry.highestID = std::max(entry.highestID, file.GetHighestPathID());
    const size_t externalCount = file.GetExternalReferenceCount();
    for (size_t i = 0; i < externalCount; ++i)
    {
        // InsertPathName may grow the tables: index them afresh each time.
        const int globalIndex = InsertPathName(file.GetExternalReferencePath(i), true);
        const int32_t fileID = int32_t(i + 1);
        Enter(m_LocalToGlobalNameSpace[fileIndex], fileID, globalIndex);
        Enter(m_GlobalToLocalNameSpace[fileIndex], globalIndex, fileID);
    }
    Enter(m_GlobalToLocalNameSpace[fileIndex], fileIndex, 0);
    Enter(m_LocalToGlobalNameSpace[fileIndex], 0, fileIndex);
}

// ---- Paths and streams --------------------------------------------------------------------

PersistentManager::StreamNameSpace* PersistentManager::GetStreamFile(int fileIndex)
{
    Mutex::ScopedLock lock(m_Mutex);
    if (fileIndex < 0 || size_t(fileIndex) >= m_Streams.size())
        return nullptr;
    if (m_Streams[fileIndex].stream != nullptr)
        return &m_Streams[fileIndex];

    const CoreString path = GetPathName(fileIndex);
    if (path.empty())
        return &m_Streams[fileIndex];
    const CoreString realPath = GetRealPath(path.c_str());
    if (!FileExists(realPath.c_str()))
        return &m_Streams[fileIndex];

    const uint32_t options = IsBuiltinResourcePath(path) ? uint32_t(kTransferBuiltinResource) : 0u;
    ResourceImageGroup images;
    LoadResourceImage(realPath, "resG", images.images[0]);
    LoadResourceImage(realPath, "res", images.images[1]);

    SerializedFile* file = SerializedFile::Create(kMemSerialization);
    const int result = file->InitializeRead(
        realPath.c_str(), images, kSerializedFileBlockSize, options, 0, GetFileLength(realPath.c_str()));
    StreamNameSpace& entry = m_Streams[fileIndex];
    // Said once for a file of any kind, not only for scenes, whose load reports other failures.
    if (result == kSerializedFileLoadVersionTooNew && entry.loadResult != result)
        RADIR_LOG_ERROR(SerializedFileVersionTooNewMessage(path.c_str()).c_str());
    entry.loadResult = result;
    if (result != kSerializedFileLoadOK)
    {
        file->Release();
        return &entry;
    }
    entry.stream = file;
    BuildNameSpaces(fileIndex);
    return &m_Streams[fileIndex];
}

SerializedFile* PersistentManager::GetSerializedFile(const char* path)
{
    const int fileIndex = InsertPathName(path, true);
    StreamNameSpace* entry = GetStreamFile(fileIndex);
    return entry != nullptr ? entry->stream : nullptr;
}

PersistentManager::StreamNameSpace* PersistentManager::FindStream(const char* path)
{
    const int fileIndex = InsertPathName(path, false);
    return fileIndex == -1 ? nullptr : &m_Streams[fileIndex];
}

bool PersistentManager::IsStreamLoaded(const char* path)
{
    Mutex::ScopedLock lock(m_Mutex);
    const StreamNameSpace* entry = FindStream(path);
    return entry != nullptr && entry->stream != nullptr;
}

bool PersistentManager::LoadExternalStream(
    const char* name, const char* realPath, uint32_t options, uint64_t start, uint64_t size)
{
    Mutex::ScopedLock lock(m_Mutex);
    const int fileIndex = InsertPathName(name, true);
    if (m_Streams[fileIndex].stream != nullptr)
    {
        RADIR_LOG_ERROR("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!FileExists(realPath))
        return false;
    SerializedFile* file = SerializedFile::Create(kMemSerialization);
    const uint64_t available = size == ~uint64_t(0) ? GetFileLength(realPath) : size;
    const int result
        = file->InitializeRead(realPath, ResourceImageGroup {}, kSerializedFileBlockSize, options, start, available);
    if (result == kSerializedFileLoadVersionTooNew && m_Streams[fileIndex].loadResult != result)
        RADIR_LOG_ERROR(SerializedFileVersionTooNewMessage(name).c_str());
    m_Streams[fileIndex].loadResult = result;
    if (result != kSerializedFileLoadOK)
    {
        file->Release();
        return false;
    }
    m_Streams[fileIndex].stream = file;
    m_KeptStreams.insert(fileIndex);
    BuildNameSpaces(fileIndex);
    Mutex::ScopedLock externalLock(m_ExternalStreamMutex);
    m_ExternalStreams.insert(CoreString(name));
    return true;
}

bool PersistentManager::IsExternalStreamPath(const char* path)
{
    Mutex::ScopedLock lock(m_ExternalStreamMutex);
    return m_ExternalStreams.find(CoreString(path)) != m_ExternalStreams.end();
}

void PersistentManager::CloseStream(int fileIndex, bool freeDestroyedList)
{
    StreamNameSpace& entry = m_Streams[fileIndex];
    if (entry.stream != nullptr)
    {
        entry.stream->Release();
        entry.stream = nullptr;
    }
    if (freeDestroyedList && entry.destroyedObjects != nullptr)
    {
        entry.destroyedObjects->~dynamic_array();
        FreeLabeled(entry.destroyedObjects, kMemSerialization);
        entry.destroyedObjects = nullptr;
    }
    m_GlobalToLocalNameSpace[fileIndex].clear();
    m_LocalToGlobalNameSpace[fileIndex].clear();
    m_KeptStreams.erase(fileIndex);
}

bool PersistentManager::UnloadStream(const char* path, bool freeDestroyedList)
{
    Mutex::ScopedLock lock(m_Mutex);
    const int fileIndex = InsertPathName(path, false);
    if (fileIndex == -1 || m_Streams[fileIndex].stream == nullptr)
        return false;
    CloseStream(fileIndex, freeDestroyedList);
    Mutex::ScopedLock externalLock(m_ExternalStreamMutex);
    m_ExternalStreams.erase(CoreString(path));
    return true;
}

void PersistentManager::UnloadUnusedStreams()
{
    Mutex::ScopedLock lock(m_Mutex);
    int loaded = 0;
    int unloaded = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        const StreamNameSpace& entry = m_Streams[i];
        if (entry.stream == nullptr)
            continue;
        const bool kept = m_KeptStreams.count(int(i)) != 0;
        if (kept || (entry.destroyedObjects != nullptr && !entry.destroyedObjects->empty()))
        {
            ++loaded;
            continue;
        }
        CloseStream(int(i), true);
        ++unloaded;
    }
    PrintToConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", unloaded, loaded);
}

void PersistentManager::SetPathRemap(const char* path, const char* realPath)
{
    Mutex::ScopedLock lock(m_Mutex);
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path, &PathLessIgnoringCase);
    const bool exists = found != m_PathRemap.end() && StrICmp(found->first.c_str(), path) == 0;
    if (realPath == nullptr || realPath[0] == '\0')
    {
        if (exists)
            m_PathRemap.erase(found);
        return;
    }
    if (exists)
        found->second = realPath;
    else
        m_PathRemap.insert(found, std::pair<CoreString, CoreString>(CoreString(path), CoreString(realPath)));
}

CoreString PersistentManager::GetRealPath(const char* path)
{
    Mutex::ScopedLock lock(m_Mutex);
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path, &PathLessIgnoringCase);
    if (found != m_PathRemap.end() && StrICmp(found->first.c_str(), path) == 0)
        return found->second;
    return ToAbsolutePath(path);
}

CoreString PersistentManager::GetLoadErrorMessage(const char* path)
{
    Mutex::ScopedLock lock(m_Mutex);
    const StreamNameSpace* entry = FindStream(path);
    const int result = entry != nullptr ? entry->loadResult : kSerializedFileLoadFailed;
    if (result == kSerializedFileLoadOK)
        return CoreString();
    if (result == kSerializedFileLoadVersionTooNew)
        return SerializedFileVersionTooNewMessage(path);
    return FormatString("Unknown error occurred while loading '%s'.", path);
}

CoreString SerializedFileVersionTooNewMessage(const char* path)
{
    return FormatString(
        "Failed to load '%s' because its serialized file version is higher than what this version of Radir "
        "supports.",
        path);
}

// ---- Identifiers --------------------------------------------------------------------------

InstanceID PersistentManager::LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID)
{
    if (pathID == 0)
        return 0;
    Mutex::ScopedLock lock(m_Mutex);
    return LocalIdentifierToInstanceIDInFile(m_ActiveReadFileIndex, fileID, pathID);
}

InstanceID PersistentManager::LocalIdentifierToInstanceIDInFile(int fileIndex, int32_t fileID, int64_t pathID)
{
    if (pathID == 0 || fileIndex == -1)
        return 0;
    Mutex::ScopedLock lock(m_Mutex);
    int globalIndex = fileIndex;
    if (fileID != 0)
    {
        globalIndex = LookUp(m_LocalToGlobalNameSpace[fileIndex], fileID);
        if (globalIndex == -1)
            return 0;
    }
    return m_Remapper.IdentifierToInstanceID(SerializedObjectIdentifier {globalIndex, pathID});
}

FileLocalObjectID PersistentManager::InstanceIDToLocalIdentifier(InstanceID instanceID)
{
    if (instanceID == 0)
        return FileLocalObjectID {};
    Mutex::ScopedLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToIdentifier(instanceID, identifier))
        return FileLocalObjectID {};
    const int writeIndex = m_ActiveWriteFileIndex;
    if (writeIndex == -1)
        return FileLocalObjectID {};
    int32_t fileID = LookUp(m_GlobalToLocalNameSpace[writeIndex], identifier.serializedFileIndex);
    if (fileID == -1)
    {
        SerializedFile* file = m_Streams[writeIndex].stream;
        if (file == nullptr)
            return FileLocalObjectID {};
        file->AddExternalReference(GetPathName(identifier.serializedFileIndex).c_str());
        fileID = int32_t(file->GetExternalReferenceCount());
        Enter(m_GlobalToLocalNameSpace[writeIndex], identifier.serializedFileIndex, fileID);
        Enter(m_LocalToGlobalNameSpace[writeIndex], fileID, identifier.serializedFileIndex);
    }
    return FileLocalObjectID {fileID, identifier.pathID};
}

InstanceID PersistentManager::GetInstanceIDFromPathAndPathID(const char* path, int64_t pathID)
{
    Mutex::ScopedLock lock(m_Mutex);
    const int fileIndex = InsertPathName(path, true);
    return m_Remapper.IdentifierToInstanceID(SerializedObjectIdentifier {fileIndex, pathID});
}

int PersistentManager::GetClassIDFromPathAndPathID(const char* path, int64_t pathID)
{
    Mutex::ScopedLock lock(m_Mutex);
    SerializedFile* file = GetSerializedFile(path);
    if (file == nullptr || !file->HasObject(pathID))
        return -1;
    return file->GetClassID(pathID);
}

int PersistentManager::GetSerializedClassID(InstanceID instanceID)
{
    Mutex::ScopedLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToIdentifier(instanceID, identifier))
        return -1;
    StreamNameSpace* entry = GetStreamFile(identifier.serializedFileIndex);
    if (entry == nullptr || entry->stream == nullptr || !entry->stream->HasObject(identifier.pathID))
        return -1;
    return entry->stream->GetClassID(identifier.pathID);
}

bool PersistentManager::IsDestroyed(const StreamNameSpace& entry, int64_t pathID) const
{
    return entry.destroyedObjects != nullptr
        && std::binary_search(entry.destroyedObjects->begin(), entry.destroyedObjects->end(), pathID);
}

void PersistentManager::GetAllPathIDs(const char* path, dynamic_array<int64_t>& pathIDs)
{
    Mutex::ScopedLock lock(m_Mutex);
    pathIDs.clear();
    SerializedFile* file = GetSerializedFile(path);
    if (file == nullptr)
        return;
    const StreamNameSpace& entry = *FindStream(path);
    file->GetAllPathIDs(pathIDs);
    if (entry.destroyedObjects != nullptr)
    {
        pathIDs.erase(
            std::remove_if(pathIDs.begin(), pathIDs.end(), [&](int64_t pathID) { return IsDestroyed(entry, pathID); }),
            pathIDs.end());
    }
}

void PersistentManager::GetAllPathIDsAndClassIDs(
    const char* path, dynamic_array<std::pair<int64_t, int>>& pathAndClassIDs)
{
    Mutex::ScopedLock lock(m_Mutex);
    dynamic_array<int64_t> pathIDs(kMemTempAlloc);
    GetAllPathIDs(path, pathIDs);
    pathAndClassIDs.clear();
    SerializedFile* file = GetSerializedFile(path);
    for (int64_t pathID : pathIDs)
        pathAndClassIDs.emplace_back(pathID, file->GetClassID(pathID));
}

void PersistentManager::GetLoadedInstanceIDsAtPath(const char* path, std::set<InstanceID>& instanceIDs)
{
    Mutex::ScopedLock lock(m_Mutex);
    dynamic_array<int64_t> pathIDs(kMemTempAlloc);
    GetAllPathIDs(path, pathIDs);
    const int fileIndex = InsertPathName(path, false);
    Object::LockInstanceIDMap();
    for (int64_t pathID : pathIDs)
    {
        const InstanceID instanceID = m_Remapper.IdentifierToInstanceID(SerializedObjectIdentifier {fileIndex, pathID});
        if (instanceID != 0 && Object::GetInstanceIDMap()->Lookup(instanceID) != nullptr)
            instanceIDs.insert(instanceID);
    }
    Object::UnlockInstanceIDMap();
}

bool PersistentManager::IsObjectAvailable(InstanceID instanceID)
{
    Mutex::ScopedLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToIdentifier(instanceID, identifier))
        return false;
    SerializedFile* file = GetFileIfObjectAvailable(identifier.serializedFileIndex, identifier.pathID);
    if (file == nullptr)
        return false;
    const ClassRegistryEntry* info = Object::GetClassInfo(file->GetClassID(identifier.pathID));
    return info != nullptr && !info->isAbstract;
}

SerializedFile* PersistentManager::GetFileIfObjectAvailable(int fileIndex, int64_t pathID)
{
    Mutex::ScopedLock lock(m_Mutex);
    if (fileIndex == -1)
        return nullptr;
    StreamNameSpace* entry = GetStreamFile(fileIndex);
    if (entry == nullptr || entry->stream == nullptr || !entry->stream->HasObject(pathID)
        || IsDestroyed(*entry, pathID))
        return nullptr;
    return entry->stream;
}

bool PersistentManager::ForgetFileInstanceIDs(const char* path)
{
    Mutex::ScopedLock lock(m_Mutex);
    const int fileIndex = InsertPathName(path, false);
    if (fileIndex == -1)
        return false;
    m_Remapper.RemoveFile(fileIndex);
    return true;
}

void PersistentManager::DetachObjectFromFile(InstanceID instanceID, bool destroying)
{
    Object* object = Object::IDToPointer(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;
    Mutex::ScopedLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (m_Remapper.InstanceIDToIdentifier(instanceID, identifier))
    {
        if (destroying && identifier.serializedFileIndex >= 0
            && size_t(identifier.serializedFileIndex) < m_Streams.size())
        {
            StreamNameSpace& entry = m_Streams[identifier.serializedFileIndex];
            if (entry.stream != nullptr)
            {
                if (entry.destroyedObjects == nullptr)
                {
                    void* memory = AllocateForNew(sizeof(dynamic_array<int64_t>), kMemSerialization,
                        alignof(dynamic_array<int64_t>), __FILE__, __LINE__);
                    entry.destroyedObjects = new (memory) dynamic_array<int64_t>(kMemSerialization);
                }
                dynamic_array<int64_t>& destroyed = *entry.destroyedObjects;
                int64_t* at = std::lower_bound(destroyed.begin(), destroyed.end(), identifier.pathID);
                if (at == destroyed.end() || *at != identifier.pathID)
                    destroyed.insert(at, identifier.pathID);
            }
        }
        m_Remapper.Remove(instanceID);
    }
    if (object != nullptr)
        object->SetIsPersistent(false);
}

void PersistentManager::RaiseInstanceIDCounters()
{
    Mutex::ScopedLock lock(m_Mutex);
    m_Remapper.RaiseHighestInstanceID(kLowestFileInstanceIDAfterStartup);
    Object::SkipLowRuntimeInstanceIDs();
}
