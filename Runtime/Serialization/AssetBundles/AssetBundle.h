#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Strings/SharedNameString.h"
#include "Runtime/ObjectModel/InstanceIDHash.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <sparsehash/dense_hash_map>

#include <functional>
#include <map>
#include <type_traits>

class ArchiveStorageReader;
class TypeTreeReadTransfer;

// One entry of a bundle: the asset and its slice of the bundle's preload table.
struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(preloadIndex, "preloadIndex");
        transfer.Transfer(preloadSize, "preloadSize");
        transfer.Transfer(asset, "asset");
    }
};

// An archive of serialized files loaded at run time. Its `AssetBundle` object lists what the
// archive offers (asset paths with their objects and preload slices, the main asset, the scenes
// of a streamed-scene bundle) and the bundles its objects refer to; the name index and the asset
// index are rebuilt from the container after every transfer.
//
// The archive is an owned reference that unloading releases; destroying the bundle object does
// not release it. A bundle that is destroyed while still registered leaves the registry first,
// so the registry never holds a dead bundle.
//
// Threads: main thread, except the read-only lookups of the preload expansion on the loading
// thread, which run under the bundle manager's lock.
class AssetBundle : public NamedObject
{
    RADIR_OBJECT_CLASS(AssetBundle, NamedObject, 142)

public:
    static constexpr int kClassVersion = 3;
    // Bits 0, 2, 3, 4 and 5: hidden, kept out of scene unloads and of unused-asset collection.
    static constexpr int kBundleHideFlags = 61;

    using Container = std::multimap<CoreString, AssetInfo>;
    using AssetIndex = google::dense_hash_map<InstanceID, AssetInfo, InstanceIDHash, std::equal_to<InstanceID>,
        LabelledAllocator<std::pair<const InstanceID, AssetInfo>, kMemSerialization>>;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    void CleanupBeforeDestroy() override;
    bool IgnoreInReferenceCollection() const override { return true; }

    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Appends the preload slice of the asset; false when the bundle does not know the id.
    bool GetPreloadData(InstanceID asset, dynamic_array<InstanceID>& preload) const;
    void RebuildLookupTables();
    bool HasAsset(InstanceID asset) const { return m_AssetIndex.find(asset) != m_AssetIndex.end(); }

    // Unregisters the bundle, closes its serialized files (destroying what was loaded from them, or
    // leaving those objects alive without a file), destroys the bundle object, unmounts and
    // releases its archive and lets go of its working folder. A bundle whose archive is already
    // gone only unregisters and logs "Resource file has already been unloaded.".
    static void Unload(AssetBundle& bundle, bool unloadLoadedObjects);
    // The paths of the archive's serialized files, in directory order, as they are mounted.
    static void CollectSerializedFilePaths(const ArchiveStorageReader& archive, dynamic_array<CoreString>& paths);

    // Takes over the caller's reference of the archive.
    void SetArchive(ArchiveStorageReader* archive) { m_Archive = archive; }
    ArchiveStorageReader* GetArchive() const { return m_Archive; }
    // Hands the reference back and forgets the archive.
    ArchiveStorageReader* TakeArchive();

    void SetFolder(const char* path, bool cached);
    const CoreString& GetFolderPath() const { return m_FolderPath; }
    bool IsFolderCached() const { return m_FolderIsCached; }

    void SetAssetBundleName(const char* name);
    const SharedNameString& GetAssetBundleName() const { return m_AssetBundleName; }

    uint32_t m_RuntimeCompatibility;
    AssetInfo m_MainAsset;
    dynamic_array<PPtr<Object>> m_PreloadTable;
    Container m_Container;
    dynamic_array<CoreString> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle;

    const Container& GetNameIndex() const { return m_NameIndex; }

private:
    template<class TransferFunction> void TransferVersion1(TransferFunction& transfer);

    Container m_NameIndex;
    AssetIndex m_AssetIndex;
    ArchiveStorageReader* m_Archive = nullptr;
    CoreString m_FolderPath;
    bool m_FolderIsCached = false;
    SharedNameString m_AssetBundleName;
};

// The first layout stored plain references as entries and main asset; they get empty slices.
template<class TransferFunction> void AssetBundle::TransferVersion1(TransferFunction& transfer)
{
    std::multimap<CoreString, PPtr<Object>> container;
    transfer.Transfer(container, "m_Container");
    PPtr<Object> mainAsset;
    transfer.Transfer(mainAsset, "m_MainAsset");
    m_Container.clear();
    for (const auto& [path, asset] : container)
    {
        AssetInfo info;
        info.asset = asset;
        m_Container.emplace(path, info);
    }
    m_MainAsset = AssetInfo();
    m_MainAsset.asset = mainAsset;
}

template<class TransferFunction> void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Older layouts either lack the value or predate it: such bundles are not usable as they are.
        m_RuntimeCompatibility = 0;
        if (transfer.IsStoredVersion(1))
        {
            TransferVersion1(transfer);
            RebuildLookupTables();
            return;
        }
    }
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
    CoreString name(m_AssetBundleName.c_str());
    transfer.Transfer(name, "m_AssetBundleName");
    transfer.Align();
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        if (name != m_AssetBundleName.c_str())
            m_AssetBundleName.assign(name.c_str(), kMemString);
    }
    RebuildLookupTables();
}
