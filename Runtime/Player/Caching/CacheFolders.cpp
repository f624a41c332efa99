#include "Runtime/Player/Caching/CacheFolders.h"

#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/CoreServices/CommandLine/EngineFolders.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/SHA1HexString.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileEntryInfo.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileTypes.h"

#include <set>

namespace
{
Mutex gCacheDirectoryMutex;

constexpr int kCacheTempFolderAttempts = 100;

// Through the file system, so cache folders under "mem:/" work as well as those on disk.
bool CreateCacheDirectoryRecursive(std::string_view path)
{
    if (path.empty())
        return false;
    CoreString text(path);
    if (DirectoryExists(text.c_str()))
        return true;
    std::string_view parent = RemoveLastPathComponentView(path);
    if (!parent.empty() && parent != path && parent != "/" && !DirectoryExists(CoreString(parent).c_str())
        && !CreateCacheDirectoryRecursive(parent))
        return false;
    return CreateDirectory(text.c_str());
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
} // namespace

CoreString GetCacheRoot()
{
    std::string library = GetLibraryPath();
    if (library.empty())
        return CoreString();
    return AppendPathComponent(library, "RadirCache");
}

bool IsUsableCacheFolder(const char* path)
{
    CoreString reason;
    if (IsPrivateDirectory(path, reason))
        return true;
    RADIR_LOG_WARNING(FormatString("Caching: not using the folder '%s': %s.", path, reason.c_str()).c_str());
    return false;
}

CoreString GetCachePath(const char* relativePath, bool create)
{
    CoreString root = GetCacheRoot();
    std::string_view relative(relativePath != nullptr ? relativePath : "");
    if (relative.empty() && !create)
        return root;
    CoreString path = root;
    path += "/";
    path += relative;
    if (create)
    {
        Mutex::ScopedLock lock(gCacheDirectoryMutex);
        if (!CreateCacheDirectoryRecursive(std::string_view(path)))
            return CoreString();
    }
    return path;
}

CoreString GetCacheTempFolder()
{
    CoreString temp = GetCachePath("Temp", true);
    if (temp.empty() || !IsUsableCacheFolder(GetCacheRoot().c_str()) || !IsUsableCacheFolder(temp.c_str()))
    {
        RADIR_LOG_ERROR("Failed to get Caching Temp directory!");
        return CoreString();
    }
    temp += "/";
    return CreateTemporaryCacheDirectory(std::string_view(temp), kCacheTempFolderAttempts);
}

bool MoveCacheFolder(const char* source, const char* destination)
{
    if (DirectoryExists(destination) || FileExists(destination))
    {
        RADIR_LOG_ERROR(
            FormatString("Unable to move cache folder '%s' to '%s': destination exists", source, destination).c_str());
        return false;
    }
    FileEntry from(source);
    FileEntry to(destination);
    if (!MoveFileOrDirectory(from, to, 0))
    {
        int error = static_cast<int>(to.GetLastError() != kFileErrorNone ? to.GetLastError() : from.GetLastError());
        RADIR_LOG_ERROR(FormatString(
            "Unable to move cache folder '%s' to '%s': error code - %d", source, destination, error)
                            .c_str());
        return false;
    }
    SetFileFlags(destination, kFileFlagExcludeFromBackup, 0);
    return true;
}

void CleanCacheTempFolder()
{
    CoreString temp = GetCachePath("Temp", false);
    if (temp.empty() || !DirectoryExists(temp.c_str()))
        return;
    if (!IsUsableCacheFolder(GetCacheRoot().c_str()) || !IsUsableCacheFolder(temp.c_str()))
        return;
    std::set<CoreString> contents;
    GetFolderContents(temp.c_str(), kEnumerateSkipLinksAndSpecialFiles, contents);
    for (const CoreString& path : contents)
    {
        CoreString lock = AppendPathComponent(std::string_view(path), kCacheLockFileName);
        if (FileExists(lock.c_str()) && IsPathLocked(path.c_str()))
            continue;
        DeletePathRecursive(path.c_str());
    }
}

int64_t GetFolderSize(const char* path)
{
    if (!DirectoryExists(path))
        return 0;
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr)
        return 0;
    dynamic_array<FileEntryInfo> listing(kMemFile);
    if (!fileSystem->Enumerate(path, listing, true, kEnumerateSkipLinksAndSpecialFiles))
        return 0;
    int64_t total = 0;
    for (const FileEntryInfo& info : listing)
    {
        if (!info.isDirectory)
            total += static_cast<int64_t>(GetFileLength(info.path));
    }
    return total;
}

CoreString NormalizeCacheURL(std::string_view url)
{
    while (!url.empty() && (url.front() == ' ' || url.front() == '\t' || url.front() == '\r' || url.front() == '\n'))
        url.remove_prefix(1);
    while (!url.empty() && (url.back() == ' ' || url.back() == '\t' || url.back() == '\r' || url.back() == '\n'))
        url.remove_suffix(1);
    size_t fragment = url.find('#');
    if (fragment != std::string_view::npos)
        url = url.substr(0, fragment);

    CoreString normalized(url);
    // Scheme and host are case-insensitive; the path and query are not.
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return normalized;
    size_t hostEnd = url.find_first_of("/?", schemeEnd + 3);
    if (hostEnd == std::string_view::npos)
        hostEnd = url.size();
    for (size_t i = 0; i < hostEnd; ++i)
        normalized.data()[i] = LowerAscii(normalized.data()[i]);
    return normalized;
}

CoreString MakeCacheFolderName(std::string_view url, const Hash128& version)
{
    CoreString text = NormalizeCacheURL(url);
    if (version.IsValid())
        text += Hash128ToString(version);
    return ComputeSHA1HexString(text.c_str(), text.size());
}
