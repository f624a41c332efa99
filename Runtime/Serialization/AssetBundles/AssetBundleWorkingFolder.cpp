/*
 * Prepare chooses a folder for the incoming data, in the cache's temporary folder if possible and
 * otherwise on the memory file system, and holds a lock file in it. After the data is written,
 * MoveIntoCache publishes a cache folder under its item name, and TakePath passes the folder to a
 * new owner. A non-empty m_Path means this object still has a folder to release, and m_IsCached
 * decides how that is done.
 */
#include "Runtime/Serialization/AssetBundles/AssetBundleWorkingFolder.h"

#include "Runtime/CoreServices/CommandLine/EngineFolders.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCacheHooks.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileTypes.h"

#include <string_view>

namespace
{
// An archive entry name becomes part of a folder path: it must stay one component.
bool IsSafeWorkingFolderName(std::string_view name)
{
    // Both kinds of slash are refused whatever the platform, and so is an embedded NUL, at which a
    // reader of the C string would stop.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}
} // namespace

AssetBundleWorkingFolder::AssetBundleWorkingFolder(const char* cacheFolderName)
    : m_CacheFolderName(cacheFolderName != nullptr ? cacheFolderName : "")
    , m_IsCached(false)
{
}

AssetBundleWorkingFolder::~AssetBundleWorkingFolder()
{
    // The lock file is closed before the folder is released, since some platforms refuse to delete
    // an open file.
    CloseLockFile(false);
    if (!m_Path.empty())
        ReleaseBundleFolder(m_Path, m_IsCached);
}

void ReleaseBundleFolder(const CoreString& path, bool cached)
{
    if (!cached)
    {
        DeletePathRecursive(path.c_str());
        return;
    }
    const AssetBundleCacheHooks* hooks = GetAssetBundleCacheHooks();
    if (hooks != nullptr && hooks->unmarkInUse != nullptr)
        hooks->unmarkInUse(path.c_str());
}

CoreString AssetBundleWorkingFolder::GetDataPath() const
{
    return AppendPathComponent(std::string_view(m_Path), kDataFileName);
}

CoreString AssetBundleWorkingFolder::TakePath()
{
    CoreString path = m_Path;
    m_Path = CoreString();
    return path;
}

// False is not yet a failure of the load: Prepare goes on to try a memory folder.
bool AssetBundleWorkingFolder::PrepareCacheFolder(uint64_t estimatedSize)
{
    const AssetBundleCacheHooks* hooks = GetAssetBundleCacheHooks();
    if (m_CacheFolderName.empty() || hooks == nullptr)
        return false;

    CoreString cacheFolder = hooks->getCacheFolder();
    if (cacheFolder.empty())
        return false;
    // An older item of this name has to go, because MoveIntoCache will move the new folder to the
    // same path.
    CoreString existing = AppendPathComponent(std::string_view(cacheFolder), std::string_view(m_CacheFolderName));
    if (DirectoryExists(existing.c_str()) && !DeletePathRecursive(existing.c_str()))
    {
        RADIR_LOG_WARNING(FormatString("Couldn't remove existing cached file '%s'.", existing.c_str()).c_str());
        return false;
    }

    // The hook takes a signed size. An estimate of 2^63 bytes would turn negative in the cast, so
    // it is capped at INT64_MAX.
    int64_t need = estimatedSize > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(estimatedSize);
    if (!hooks->makeRoomFor(need))
    {
        RADIR_LOG_WARNING("Not enough space in cache to write file.");
        return false;
    }
    CoreString temp = hooks->getCacheTempFolder();
    if (temp.empty() || !DirectoryExists(temp.c_str()))
    {
        RADIR_LOG_WARNING(FormatString("Couldn't create temporary cache directory '%s'!", temp.c_str()).c_str());
        return false;
    }
    // Set only after the checks have passed, so a refused attempt leaves the destructor nothing to
    // release.
    m_Path = temp;
    m_IsCached = true;
    return true;
}

bool AssetBundleWorkingFolder::PrepareMemoryFolder(const char* firstEntryName)
{
    // Clearing the name marks the bundle as not cached, which makes MoveIntoCache succeed at once
    // and leave the memory folder where it is.
    m_CacheFolderName = CoreString();
    std::string_view name = firstEntryName != nullptr ? firstEntryName : kDefaultMemoryFolderName;
    if (!IsSafeWorkingFolderName(name))
        return false;
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr || fileSystem->GetMemoryFileSystem() == nullptr)
        return false;
    CoreString base = AppendPathComponent("mem:", name);
    CoreString path = CreateTemporaryCacheDirectory(std::string_view(base.data(), base.size()), kUniqueFolderAttempts);
    if (path.empty())
        return false;
    m_Path = path;
    m_IsCached = false;
    return true;
}

AssetBundleLoadResult AssetBundleWorkingFolder::Prepare(uint64_t estimatedSize, const char* firstEntryName)
{
    if (!PrepareCacheFolder(estimatedSize) && !PrepareMemoryFolder(firstEntryName))
        return kAssetBundleLoadCacheFailure;
    SetFileFlags(m_Path.c_str(), kFileFlagExcludeFromBackup | kFileFlagCarried,
        kFileFlagExcludeFromBackup | kFileFlagCarried);
    CoreString lockPath = AppendPathComponent(std::string_view(m_Path), kLockFileName);
    // On failure m_Path stays set, and the destructor releases the folder.
    if (!m_LockFile.Open(lockPath.c_str(), kFileOpenWrite))
        return kAssetBundleLoadCacheFailure;
    m_LockFile.Lock(kFileLockExclusive);
    return kAssetBundleLoadNone;
}

// Does nothing once the file is closed, so the destructor may call it after MoveIntoCache has done
// so. The path is copied first because the deletion needs it after Close.
void AssetBundleWorkingFolder::CloseLockFile(bool deleteIt)
{
    if (!m_LockFile.IsOpen())
        return;
    CoreString path(m_LockFile.Path());
    m_LockFile.Lock(kFileUnlock);
    m_LockFile.Close();
    if (deleteIt)
        DeletePathRecursive(path.c_str());
}

AssetBundleLoadResult AssetBundleWorkingFolder::MoveIntoCache(const char* bundleName, CoreString& message)
{
    if (m_CacheFolderName.empty())
        return kAssetBundleLoadNone;
    const AssetBundleCacheHooks* hooks = GetAssetBundleCacheHooks();
    // The info file is written while the folder is still in its temporary place, so it arrives in
    // the cache together with the data. A return of 0 means failure.
    if (hooks == nullptr || hooks->writeCachedFolderInfo(m_Path.c_str(), kDataFileName) == 0)
    {
        message = FormatString("Couldn't write cache header file when caching AssetBundle '%s'.", bundleName);
        return kAssetBundleLoadCacheFailure;
    }
    CoreString dataPath = GetDataPath();
    int64_t dataSize = int64_t(GetFileLength(dataPath.c_str()));
    // The lock file is removed before the move; otherwise it would travel into the cache, and an
    // open handle can block the move on some platforms.
    CloseLockFile(true);

    CoreString cacheFolder = hooks->getCacheFolder();
    if (cacheFolder.empty())
    {
        message = FormatString(
            "Couldn't create cache folder '%s' when caching AssetBundle '%s'.", m_Path.c_str(), bundleName);
        return kAssetBundleLoadCacheFailure;
    }
    CoreString destination = AppendPathComponent(std::string_view(cacheFolder), std::string_view(m_CacheFolderName));
    if (!hooks->moveCacheFolder(m_Path.c_str(), destination.c_str()))
    {
        message = FormatString("Couldn't move cache data '%s' into place '%s' when caching AssetBundle '%s'.",
            m_Path.c_str(), destination.c_str(), bundleName);
        return kAssetBundleLoadCacheFailure;
    }
    CoreString destinationData = AppendPathComponent(std::string_view(destination), kDataFileName);
    SetFileFlags(destinationData.c_str(), kFileFlagExcludeFromBackup, kFileFlagExcludeFromBackup);
    // This mark is what ReleaseBundleFolder later takes back through unmarkInUse.
    hooks->markInUse(destination.c_str());
    CoreString infoPath = AppendPathComponent(std::string_view(destination), "__info");
    // The indexed size is info plus data: 60 bytes of "__info" and 1000000 of "__data" are entered
    // as 1000060.
    hooks->addCachedFolder(destination.c_str(), int64_t(GetFileLength(infoPath.c_str())) + dataSize);
    // Only now does the path change, so GetDataPath and TakePath name the moved folder, while a
    // failure above leaves them at the temporary one.
    m_Path = destination;
    m_IsCached = true;
    return kAssetBundleLoadNone;
}
