/*
 * Two lookups over the loaded bundles, a sorted array of names and a map of scenes, are filled
 * when a bundle is added and searched again when it is removed. Both hold plain pointers, so a
 * bundle has to be removed before it is destroyed. The scene manager reaches the scene map through
 * a query function installed at start-up. ExpandPreloadList uses the name table to follow preload
 * slices from bundle to bundle, then sorts the collected ids into loading order.
 */
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Utilities/LazySingleton.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <sparsehash/dense_hash_set>

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
LazySingleton<AssetBundleManager> gAssetBundleManager(
    kMemManager, 16, "AssetBundleManager", "AssetBundle", kLazySingletonCreateAtStartup, 1);

// While no manager exists the answer is an empty path, the same as for an unknown scene.
CoreString QueryStreamedScenePath(std::string_view sceneName)
{
    AssetBundleManager* manager = GetAssetBundleManagerIfExists();
    return manager != nullptr ? manager->GetStreamedScenePath(sceneName) : CoreString();
}

// The scene manager asks the bundles for scenes by name through this query.
void InstallStreamedScenePathQuery(void*)
{
    SetStreamedScenePathQuery(&QueryStreamedScenePath);
}

void RemoveStreamedScenePathQuery(void*)
{
    SetStreamedScenePathQuery(nullptr);
}

const StartupShutdownRegistration gStreamedScenePathQueryRegistration(
    &InstallStreamedScenePathQuery, &RemoveStreamedScenePathQuery);

// A text shorter than the prefix is no match and no error, because substr clamps the count: "CA"
// against "CAB" compares two characters with three.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The sort key of one id. File index and path id stay 0 when the persistent manager has no
// identifier for it.
struct PreloadSortEntry
{
    InstanceID instanceID;
    int32_t serializedFileIndex;
    int64_t pathID;
    int32_t scriptFlag; // -1 for scripts, so they sort first
};

bool IsInstanceLoaded(InstanceID instanceID)
{
    Object::LockInstanceIDMap();
    InstanceIDMap* map = Object::GetInstanceIDMap();
    const bool loaded = map != nullptr && map->Lookup(instanceID) != nullptr;
    Object::UnlockInstanceIDMap();
    return loaded;
}
} // namespace

AssetBundleManager::AssetBundleManager()
    : m_Bundles(kMemManager)
{
}

AssetBundleManager::~AssetBundleManager() = default;

// Gives the first entry whose name is not less than the key, or end(), which is also where a new
// name must be inserted. Callers hold m_Mutex, and the pointer is good only until the table next
// changes. With "a" and "c" listed, "b" yields the entry of "c", which Find then rejects.
AssetBundleManager::NamedBundle* AssetBundleManager::LowerBound(const char* name) const
{
    NamedBundle* begin = const_cast<NamedBundle*>(m_Bundles.begin());
    NamedBundle* end = const_cast<NamedBundle*>(m_Bundles.end());
    return std::lower_bound(begin, end, name,
        [](const NamedBundle& entry, const char* key) { return strcmp(entry.name.c_str(), key) < 0; });
}

AssetBundleManager::NamedBundle* AssetBundleManager::Find(const char* name) const
{
    NamedBundle* found = LowerBound(name);
    if (found == m_Bundles.end() || strcmp(found->name.c_str(), name) != 0)
        return nullptr;
    return found;
}

void AssetBundleManager::AddAssetBundle(AssetBundle& bundle)
{
    Mutex::ScopedLock lock(m_Mutex);
    const SharedNameString& name = bundle.GetAssetBundleName();
    // An unnamed bundle skips the name table but still registers its scenes below.
    if (name.c_str()[0] != '\0')
    {
        NamedBundle* position = LowerBound(name.c_str());
        if (position != m_Bundles.end() && strcmp(position->name.c_str(), name.c_str()) == 0)
            position->bundle = &bundle;
        else
            m_Bundles.insert(position, NamedBundle {name, &bundle});
    }
    dynamic_array<CoreString> scenes(kMemTempAlloc);
    GetStreamedSceneNames(bundle, scenes);
    for (const CoreString& scene : scenes)
    {
        // Unlike the name table, where the newcomer takes over, emplace leaves an existing scene
        // with the bundle that registered it first.
        if (!m_Scenes.emplace(scene, &bundle).second)
        {
            WriteLogEntry(FormatString("Level '%s' is already registered with another AssetBundle", scene.c_str()).c_str(),
                0, __FILE_NAME__, __LINE__, kLogModeScriptWarning, 0);
        }
    }
}

// The scene names are worked out again from the bundle's container, so the container must still
// hold the paths it had when the bundle was added. Callers hold m_Mutex.
void AssetBundleManager::RemoveScenes(AssetBundle& bundle)
{
    dynamic_array<CoreString> scenes(kMemTempAlloc);
    GetStreamedSceneNames(bundle, scenes);
    for (const CoreString& scene : scenes)
    {
        auto found = m_Scenes.find(scene);
        // The scene may belong to another bundle that registered it first; that entry has to stay.
        if (found != m_Scenes.end() && found->second == &bundle)
            m_Scenes.erase(found);
    }
}

void AssetBundleManager::RemoveAssetBundle(AssetBundle& bundle)
{
    Mutex::ScopedLock lock(m_Mutex);
    if (NamedBundle* found = Find(bundle.GetAssetBundleName().c_str()))
        m_Bundles.erase(found);
    RemoveScenes(bundle);
}

void AssetBundleManager::RemoveAssetBundleIfRegistered(AssetBundle& bundle)
{
    Mutex::ScopedLock lock(m_Mutex);
    NamedBundle* found = Find(bundle.GetAssetBundleName().c_str());
    // If A and then B were added under one name, the entry points at B, and removing A here leaves
    // it alone.
    if (found != nullptr && found->bundle == &bundle)
        m_Bundles.erase(found);
    RemoveScenes(bundle);
}

AssetBundle* AssetBundleManager::FindAssetBundle(const char* name) const
{
    Mutex::ScopedLock lock(m_Mutex);
    // A null name is looked up as "", which AddAssetBundle never lists, so the result is null.
    const NamedBundle* found = Find(name != nullptr ? name : "");
    return found != nullptr ? found->bundle : nullptr;
}

size_t AssetBundleManager::GetAssetBundleCount() const
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_Bundles.size();
}

CoreString AssetBundleManager::GetStreamedScenePath(std::string_view sceneName) const
{
    Mutex::ScopedLock lock(m_Mutex);
    auto found = m_Scenes.find(CoreString(sceneName));
    if (found == m_Scenes.end())
        return CoreString();
    const ArchiveStorageReader* archive = found->second->GetArchive();
    if (archive == nullptr || !archive->IsReadableInPlace() || archive->GetNodes().empty())
        return CoreString();
    // The first node's path decides the root. For scene "Level1" and a first node
    // "BuildPlayer-Level1.sharedAssets" the root is "archive:/BuildPlayer-Level1/", and the scene
    // file in it is "BuildPlayer-Level1".
    const CoreString& first = archive->GetNodes()[0].path;
    const CoreString root = GetAssetBundleArchiveRoot(std::string_view(first.data(), first.size()));
    CoreString scene("BuildPlayer-");
    scene.append(sceneName.data(), sceneName.size());
    return AppendPathComponent(std::string_view(root.data(), root.size()), std::string_view(scene.data(), scene.size()));
}

void AssetBundleManager::ExpandPreloadList(
    AssetBundle* bundle, const dynamic_array<CoreString>& dependencies, dynamic_array<InstanceID>& instanceIDs) const
{
    if (instanceIDs.empty())
        return;
    dynamic_array<PreloadSortEntry> entries(kMemTempAlloc);
    auto addEntry = [&entries](InstanceID id) { entries.push_back(PreloadSortEntry {id, 0, 0, 0}); };
    // Without dependency names the given ids are only sorted: no slice is expanded and duplicates
    // stay.
    if (dependencies.empty())
    {
        for (InstanceID id : instanceIDs)
            addEntry(id);
    }
    else
    {
        google::dense_hash_set<InstanceID, InstanceIDHash> visited(31);
        // dense_hash_set needs its empty key before the first insert.
        visited.set_empty_key(0);
        visited.set_deleted_key(-1);
        // Depth-first over an explicit stack: a hostile chain of slices cannot exhaust the thread's
        // stack. Each id is expanded once, with the bundle that holds it and that bundle's names.
        struct Pending
        {
            InstanceID id;
            AssetBundle* bundle;
            const dynamic_array<CoreString>* dependencies;
        };
        dynamic_array<Pending> stack(kMemTempAlloc);
        // Pushed backwards so that ids are popped in list order: 5, 7, 9 go on as 9, 7, 5 and 5 is
        // handled first.
        for (size_t i = instanceIDs.size(); i-- > 0;)
            stack.push_back(Pending {instanceIDs[i], bundle, &dependencies});
        dynamic_array<InstanceID> slice(kMemTempAlloc);
        // Held for the whole walk, because the bundle pointers come from the table and removal
        // takes the same mutex.
        Mutex::ScopedLock lock(m_Mutex);
        while (!stack.empty())
        {
            // A copy, since the pushes below may move the stack's storage.
            const Pending item = stack.back();
            stack.pop_back();
            // The insert comes first, so an id that is already loaded stays in the result and only
            // its expansion is skipped. It also ends cycles: when A leads to B and B back to A,
            // the second A fails to insert.
            if (!visited.insert(item.id).second || IsInstanceLoaded(item.id))
                continue;
            // The bundle that listed the id is asked first, then its dependencies in order; the
            // first one that has the asset wins. Names with no registered bundle are passed over,
            // and an id nobody holds stays in the result unexpanded.
            AssetBundle* holder = item.bundle != nullptr && item.bundle->HasAsset(item.id) ? item.bundle : nullptr;
            for (size_t i = 0; holder == nullptr && i < item.dependencies->size(); ++i)
            {
                const NamedBundle* named = Find((*item.dependencies)[i].c_str());
                if (named != nullptr && named->bundle->HasAsset(item.id))
                    holder = named->bundle;
            }
            if (holder == nullptr)
                continue;
            slice.clear();
            holder->GetPreloadData(item.id, slice);
            // The new ids are resolved against the holder's own dependency names, not those of the
            // bundle the walk began with.
            for (size_t i = slice.size(); i-- > 0;)
                stack.push_back(Pending {slice[i], holder, &holder->m_Dependencies});
        }
        // The set yields ids in hash order; the sort below is what gives the list its order.
        for (InstanceID id : visited)
            addEntry(id);
    }

    if (PersistentManager* persistentManager = GetPersistentManager())
    {
        for (PreloadSortEntry& entry : entries)
        {
            if (persistentManager->GetSerializedClassID(entry.instanceID) == kMonoScriptClassID)
                entry.scriptFlag = -1;
            SerializedObjectIdentifier identifier;
            persistentManager->Lock();
            if (persistentManager->GetRemapper().InstanceIDToIdentifier(entry.instanceID, identifier))
            {
                entry.serializedFileIndex = identifier.serializedFileIndex;
                entry.pathID = identifier.pathID;
            }
            persistentManager->Unlock();
        }
    }
    // A script in file 4 comes before a non-script in file 1, and within file 1 path id 2 comes
    // before 9. Equal keys keep their order, so without a persistent manager the entries stay as
    // collected.
    std::stable_sort(entries.begin(), entries.end(), [](const PreloadSortEntry& a, const PreloadSortEntry& b) {
        if (a.scriptFlag != b.scriptFlag)
            return a.scriptFlag < b.scriptFlag;
        if (a.serializedFileIndex != b.serializedFileIndex)
            return a.serializedFileIndex < b.serializedFileIndex;
        return a.pathID < b.pathID;
    });
    instanceIDs.resize_uninitialized(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        instanceIDs[i] = entries[i].instanceID;
}

AssetBundleManager& GetAssetBundleManager()
{
    return gAssetBundleManager.Get();
}

AssetBundleManager* GetAssetBundleManagerIfExists()
{
    return gAssetBundleManager.GetIfExists();
}

// "CAB-1f" gives "CAB-1f/", "BuildPlayer-Level1.sharedAssets" gives "BuildPlayer-Level1/" and
// "level0" gives an empty string. The prefixes are case-sensitive.
CoreString GetAssetBundleArchiveFolder(std::string_view fileName)
{
    CoreString folder;
    if (StartsWith(fileName, "CustomAssetBundle") || StartsWith(fileName, "CAB"))
        folder.assign(fileName.data(), fileName.size());
    else if (StartsWith(fileName, "BuildPlayer"))
        folder = RemovePathExtension(GetLastPathComponent(fileName));
    else
        return folder;
    folder += "/";
    return folder;
}

CoreString GetAssetBundleArchiveRoot(std::string_view fileName)
{
    CoreString root("archive:/");
    root += GetAssetBundleArchiveFolder(fileName);
    return root;
}

// A path "Assets/Scenes/Level1.unity" gives "Level1". The list is cleared first, so a bundle
// without streamed scenes leaves it empty.
void GetStreamedSceneNames(const AssetBundle& bundle, dynamic_array<CoreString>& names)
{
    names.clear();
    if (!bundle.m_IsStreamedSceneAssetBundle)
        return;
    for (const auto& entry : bundle.m_Container)
        names.push_back(RemovePathExtension(GetLastPathComponent(std::string_view(entry.first.data(), entry.first.size()))));
}
