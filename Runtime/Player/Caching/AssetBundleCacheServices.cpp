/*
 * Connects asset bundle loading to the download cache. Small adapters forward each request to the
 * caching manager, its current cache or a folder helper, and installation hands over a table of
 * their addresses. A separate query supplies the type hashes a bundle is compared with, taken from
 * the build settings.
 */
#include "Runtime/Player/Caching/AssetBundleCacheServices.h"

#include "Runtime/Player/Caching/CacheFolders.h"
#include "Runtime/Player/Caching/CachedFolderInfo.h"
#include "Runtime/Player/Caching/CachingManager.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCacheHooks.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadFromAsyncOperation.h"

namespace
{
// Items are neither read from nor stored into a folder another local user could have placed.
CoreString BundleCacheFolder()
{
    CoreString folder = GetCachingManager().GetCurrentCache().GetFolderPath("", true);
    // The tests run left to right, so an empty path is rejected before the folder check sees it.
    // The cache root and the folder must both pass; an empty result tells the caller there is no
    // folder to use.
    if (folder.empty() || !IsUsableCacheFolder(GetCacheRoot().c_str()) || !IsUsableCacheFolder(folder.c_str()))
        return CoreString();
    return folder;
}

bool BundleCacheMakeRoomFor(int64_t bytes)
{
    return GetCachingManager().GetCurrentCache().MakeRoomFor(bytes);
}

uint64_t BundleCacheWriteInfo(const char* folder, const char* fileName)
{
    return WriteCachedFolderInfo(folder, {CoreString(fileName)});
}

void BundleCacheMarkInUse(const char* folder)
{
    GetCachingManager().GetCurrentCache().MarkInUse(folder);
}

void BundleCacheUnmarkInUse(const char* folder)
{
    // Does nothing once the caching manager is gone, so a late release needs no manager.
    if (CachingManager* manager = GetCachingManagerIfExists())
        manager->UnmarkInUse(folder);
}

void BundleCacheAddFolder(const char* folder, int64_t size)
{
    GetCachingManager().GetCurrentCache().AddCachedFolder(folder, size);
}

bool BundleCacheCompression()
{
    return GetCachingManager().GetCompressionEnabled();
}

CoreString BundleCacheItemName(const char* url, const Hash128& version)
{
    return MakeCacheFolderName(url, version);
}

// Without build settings every expected hash is zero, as for a missing entry.
Hash128 ExpectedBundleTypeHash(int classID, const Hash128& scriptID)
{
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    if (buildSettings == nullptr)
        return Hash128();
    // A negative class id selects the script table, keyed by scriptID; for 0 and above scriptID is
    // ignored and the native class table is used.
    return classID < 0 ? buildSettings->GetScriptHash(scriptID) : buildSettings->GetRuntimeClassHash(classID);
}

// The entries are matched to the hook fields by position, so their order must follow the struct.
// Marking and unmarking have the same signature, so swapping those two would still compile.
const AssetBundleCacheHooks kAssetBundleCacheHooks = {
    &BundleCacheFolder,
    &BundleCacheMakeRoomFor,
    &GetCacheTempFolder,
    &BundleCacheWriteInfo,
    &MoveCacheFolder,
    &BundleCacheMarkInUse,
    &BundleCacheUnmarkInUse,
    &BundleCacheAddFolder,
    &BundleCacheCompression,
    &BundleCacheItemName,
};
} // namespace

void InstallAssetBundleCacheHooks()
{
    // The table is passed by address; it has static storage, so the pointer stays valid after this
    // function returns.
    SetAssetBundleCacheHooks(&kAssetBundleCacheHooks);
    SetAssetBundleTypeHashQuery(&ExpectedBundleTypeHash);
}
