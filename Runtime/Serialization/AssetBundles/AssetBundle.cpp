/*
 * Indexes a transferred bundle for lookup and takes it apart again at unload. The container is
 * re-indexed by name and by asset id, and preload requests are answered from the id index and the
 * preload table. Archive and working folder are only stored here until the static unload, which
 * takes the archive from the bundle, deals with the objects and files path by path, and releases
 * archive and folder last.
 */
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"

#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Archive/AssetBundleFileSystem.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleWorkingFolder.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <set>

RADIR_IMPLEMENT_OBJECT_CLASS(AssetBundle)
RADIR_IMPLEMENT_RUN_TRANSFER(AssetBundle)

namespace
{
// The index is sized by item count, not buckets: dense_hash_map fills at most half its buckets by
// default, so 32 / 2 - 1 = 15 expected items give 32 buckets, while 16 would already give 64.
constexpr size_t kAssetIndexBuckets = 32;

void DestroyObjectsLoadedFrom(PersistentManager& persistentManager, const CoreString& path)
{
    // The ids are copied out first, then each is looked up under the map lock, so an id with no
    // live object is skipped.
    std::set<InstanceID> loaded;
    persistentManager.GetLoadedInstanceIDsAtPath(path.c_str(), loaded);
    Object::LockInstanceIDMap();
    for (InstanceID instanceID : loaded)
    {
        if (Object* object = Object::GetInstanceIDMap()->Lookup(instanceID))
            Object::DeleteObjectInternal(object);
    }
    Object::UnlockInstanceIDMap();
}
} // namespace

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_RuntimeCompatibility(1)
    , m_PreloadTable(kMemSerialization)
    , m_Dependencies(kMemSerialization)
    , m_IsStreamedSceneAssetBundle(false)
    , m_AssetIndex(kAssetIndexBuckets / 2 - 1)
{
    // dense_hash_map needs its empty key before the first insert and its deleted key before an
    // erase; neither 0 nor -1 can then be a stored id.
    m_AssetIndex.set_empty_key(0);
    m_AssetIndex.set_deleted_key(-1);
    // Not through the virtual call: nothing derived exists yet.
    Object::SetHideFlags(kBundleHideFlags);
}

AssetBundle::~AssetBundle() = default;

void AssetBundle::CleanupBeforeDestroy()
{
    if (AssetBundleManager* manager = GetAssetBundleManagerIfExists())
        manager->RemoveAssetBundleIfRegistered(*this);
    Super::CleanupBeforeDestroy();
}

void AssetBundle::RebuildLookupTables()
{
    m_NameIndex.clear();
    m_AssetIndex.clear();
    m_AssetIndex.resize(kAssetIndexBuckets / 2 - 1);
    for (const auto& [path, info] : m_Container)
    {
        m_NameIndex.emplace(RemovePathExtension(GetLastPathComponent(std::string_view(path.data(), path.size()))), info);
        // The first entry of an asset in path order is the one it keeps.
        m_AssetIndex.insert({info.asset.GetInstanceID(), info});
    }
}

bool AssetBundle::GetPreloadData(InstanceID asset, dynamic_array<InstanceID>& preload) const
{
    AssetIndex::const_iterator found = m_AssetIndex.find(asset);
    if (found == m_AssetIndex.end())
        return false;
    const AssetInfo& info = found->second;
    // Stored slices are outside data: only the part inside the table is taken.
    int64_t begin = std::max<int64_t>(0, info.preloadIndex);
    // The sum is made in 64 bits so that index plus size cannot overflow. With a table of 10,
    // index 8 and size 5 give the range 8 to 10, so two ids; index -2 and size 5 give 0 to 3.
    int64_t end = std::min<int64_t>(int64_t(m_PreloadTable.size()), int64_t(info.preloadIndex) + info.preloadSize);
    for (int64_t i = begin; i < end; ++i)
        preload.push_back(m_PreloadTable[size_t(i)].GetInstanceID());
    return true;
}

ArchiveStorageReader* AssetBundle::TakeArchive()
{
    ArchiveStorageReader* archive = m_Archive;
    m_Archive = nullptr;
    return archive;
}

void AssetBundle::SetFolder(const char* path, bool cached)
{
    // An empty path stands for no folder, which is how Unload knows there is nothing to let go of.
    m_FolderPath = path != nullptr ? path : "";
    m_FolderIsCached = cached;
}

void AssetBundle::SetAssetBundleName(const char* name)
{
    m_AssetBundleName.assign(name != nullptr ? name : "", kMemString);
}

void AssetBundle::CollectSerializedFilePaths(const ArchiveStorageReader& archive, dynamic_array<CoreString>& paths)
{
    AssetBundleFileSystem& fileSystem = *GetAssetBundleFileSystem();
    // The mount point has to be set before this call; the persistent manager is later asked for
    // the files by these paths.
    const CoreString& mountPoint = archive.GetMountPoint();
    for (const ArchiveNode& node : archive.GetNodes())
    {
        if ((node.flags & kArchiveNodeSerializedFile) == 0)
            continue;
        const CoreString inArchive = AppendPathComponent(std::string_view(mountPoint.data(), mountPoint.size()),
            std::string_view(node.path.data(), node.path.size()));
        paths.push_back(fileSystem.ToAbsolutePath(inArchive.c_str()));
    }
}

void AssetBundle::Unload(AssetBundle& bundle, bool unloadLoadedObjects)
{
    GetAssetBundleManager().RemoveAssetBundle(bundle);
    // Taking the archive also marks the bundle as unloaded, so a later call ends at the null test
    // and releases nothing twice.
    ArchiveStorageReader* archive = bundle.TakeArchive();
    if (archive == nullptr)
    {
        RADIR_LOG_ERROR("Resource file has already been unloaded.");
        return;
    }
    // The bundle object may itself come from one of its files and go with their objects, so
    // nothing is read from it after this point.
    const CoreString folderPath = bundle.GetFolderPath();
    const bool folderIsCached = bundle.IsFolderCached();
    const InstanceID bundleID = bundle.GetInstanceID();

    dynamic_array<CoreString> paths(kMemTempAlloc);
    CollectSerializedFilePaths(*archive, paths);
    PersistentManager* persistentManager = GetPersistentManager();
    if (persistentManager != nullptr)
    {
        for (const CoreString& path : paths)
        {
            if (unloadLoadedObjects)
                DestroyObjectsLoadedFrom(*persistentManager, path);
            // What stays loaded becomes ordinary run-time objects.
            persistentManager->ForgetFileInstanceIDs(path.c_str());
        }
    }

    // By id and not through the reference, whose object the loop above may already have deleted.
    DestroyObjectByInstanceID(bundleID);

    if (persistentManager != nullptr)
    {
        // Streams close only after the objects are dealt with, and before the archive that holds
        // their files is unmounted.
        for (const CoreString& path : paths)
            persistentManager->UnloadStream(path.c_str(), true);
    }
    GetAssetBundleFileSystem()->UnmountArchive(archive);
    archive->Release(kMemFile);

    if (!folderPath.empty())
        ReleaseBundleFolder(folderPath, folderIsCached);
}
