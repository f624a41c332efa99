#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadResult.h"
#include "Runtime/Serialization/Files/FileStream.h"

#include <cstdint>

// The folder into which a downloaded bundle's data "__data" is written: a temporary folder of the
// download cache, moved into the cache under its item name when complete, or a folder on the
// memory file system when the bundle is not cached or the cache has no room. While the data is
// written the folder's "__lock" is held, so the cache's clean-up and other processes keep away.
//
// Threads: one thread at a time.
class AssetBundleWorkingFolder
{
public:
    static constexpr const char* kDataFileName = "__data";
    static constexpr const char* kLockFileName = "__lock";
    static constexpr const char* kDefaultMemoryFolderName = "RadirAssetBundle";
    static constexpr int kUniqueFolderAttempts = 100;

    // An empty cache name means the data is not cached.
    explicit AssetBundleWorkingFolder(const char* cacheFolderName);
    // Releases a cached folder from the cache's in-use set, deletes any other folder.
    ~AssetBundleWorkingFolder();
    AssetBundleWorkingFolder(const AssetBundleWorkingFolder&) = delete;
    AssetBundleWorkingFolder& operator=(const AssetBundleWorkingFolder&) = delete;

    // A cache folder with room for `estimatedSize` bytes, else a memory folder named after the
    // archive's first entry (none: the default name), then the held lock file. Cache failure (3)
    // when neither folder can be had or the lock file cannot be opened; an entry name that would
    // leave the memory folder ("/", "..") is refused.
    AssetBundleLoadResult Prepare(uint64_t estimatedSize, const char* firstEntryName);
    bool PrepareCacheFolder(uint64_t estimatedSize);
    bool PrepareMemoryFolder(const char* firstEntryName);

    // Once "__data" is complete: writes the item's "__info", drops the lock and moves the folder
    // into the cache, where it is indexed and marked in use. Success at once when not cached.
    AssetBundleLoadResult MoveIntoCache(const char* bundleName, CoreString& message);

    const CoreString& GetPath() const { return m_Path; }
    CoreString GetDataPath() const;
    bool IsCached() const { return m_IsCached; }
    const CoreString& GetCacheFolderName() const { return m_CacheFolderName; }
    void SetCacheFolderName(const char* name) { m_CacheFolderName = name != nullptr ? name : ""; }
    // Hands the folder over (to the bundle); this object then no longer releases or deletes it.
    CoreString TakePath();

private:
    void CloseLockFile(bool deleteIt);

    CoreString m_CacheFolderName;
    CoreString m_Path;
    bool m_IsCached;
    FileStream m_LockFile;
};

// Lets go of a bundle's working folder: a cached folder leaves the cache's in-use set, any other
// folder is deleted with its contents.
void ReleaseBundleFolder(const CoreString& path, bool cached);
