#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/SharedNameString.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <map>
#include <string_view>

class AssetBundle;

// The loaded asset bundles by name (a table sorted by byte-wise name order, at most one entry
// per name; unnamed bundles are not listed) and the scenes that streamed-scene bundles offer.
//
// Threads: bundles are added and removed on the main thread; the preload expansion reads the
// tables on the loading thread. m_Mutex (recursive) guards both tables; it is taken before the
// instance-id map's lock and the persistent manager's.
class AssetBundleManager
{
public:
    AssetBundleManager();
    ~AssetBundleManager();

    // An entry of the same name that pointed at another bundle now points at this one.
    void AddAssetBundle(AssetBundle& bundle);
    // Erases the entry of the bundle's name, whichever bundle it points at.
    void RemoveAssetBundle(AssetBundle& bundle);
    // Erases the entry of the bundle's name only when it points at this bundle.
    void RemoveAssetBundleIfRegistered(AssetBundle& bundle);
    AssetBundle* FindAssetBundle(const char* name) const;
    size_t GetAssetBundleCount() const;

    // "archive:/<first file>/BuildPlayer-<scene>", or empty when no bundle offers the scene or its
    // archive cannot be read in place.
    CoreString GetStreamedScenePath(std::string_view sceneName) const;
    // Replaces the ids by themselves and everything their bundles' preload slices add (through
    // the named dependencies), sorted: scripts first, then by file and path id.
    void ExpandPreloadList(AssetBundle* bundle, const dynamic_array<CoreString>& dependencies,
        dynamic_array<InstanceID>& instanceIDs) const;

private:
    struct NamedBundle
    {
        SharedNameString name;
        AssetBundle* bundle;
    };
    NamedBundle* LowerBound(const char* name) const;
    NamedBundle* Find(const char* name) const;
    void RemoveScenes(AssetBundle& bundle);

    dynamic_array<NamedBundle> m_Bundles;
    std::map<CoreString, AssetBundle*> m_Scenes;
    mutable Mutex m_Mutex;
};

// Created by the start-up callbacks, destroyed by the shut-down callbacks.
AssetBundleManager& GetAssetBundleManager();
AssetBundleManager* GetAssetBundleManagerIfExists();

// "CAB..." and "CustomAssetBundle..." names keep themselves, "BuildPlayer..." names their last
// component without extension; each followed by "/". Any other name gives "".
CoreString GetAssetBundleArchiveFolder(std::string_view fileName);
CoreString GetAssetBundleArchiveRoot(std::string_view fileName);
// The scenes of a streamed-scene bundle: the last component of each path, without extension.
void GetStreamedSceneNames(const AssetBundle& bundle, dynamic_array<CoreString>& names);
