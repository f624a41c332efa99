#include "Runtime/Serialization/AssetBundles/AssetBundle.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"

RADIR_IMPLEMENT_OBJECT_CLASS(AssetBundle)

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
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

ArchiveStorageReader* AssetBundle::TakeArchive()
{
    ArchiveStorageReader* archive = m_Archive;
    m_Archive = nullptr;
    return archive;
}

void AssetBundle::SetFolder(const char* path, bool cached)
{
    m_FolderPath = path != nullptr ? path : "";
    m_FolderIsCached = cached;
}

void AssetBundle::SetAssetBundleName(const char* name)
{
    m_AssetBundleName.assign(name != nullptr ? name : "", kMemString);
}
