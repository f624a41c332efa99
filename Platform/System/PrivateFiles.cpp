/*
 * Opens, lists, removes and durably replaces files kept for the current user. The three open
 * functions share one helper that sets mode 0600 and refuses a link in the last place. Listing and
 * removal look names up relative to an open folder descriptor. A durable write chains the pieces:
 * temporary file, sync, rename, folder sync.
 */
#include "Platform/System/PrivateFiles.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// `flags` and `mode` must agree on the access, since fdopen wraps the descriptor already opened.
FILE* OpenPrivately(const std::string& path, int flags, const char* mode)
{
    const int descriptor = open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return nullptr;
    // The creation mode passes through the umask, and an existing file keeps its own mode.
    FILE* file = fchmod(descriptor, 0600) == 0 ? fdopen(descriptor, mode) : nullptr;
    // Either fchmod or fdopen failed, and the descriptor is still ours to close. The close may
    // change errno, so the first error is put back.
    if (file == nullptr)
    {
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return file;
}

// The folder opened for lookups below it, its last place not followed when a link; -1 (errno set).
int OpenFolderNoFollow(const std::string& path)
{
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}
} // namespace

FILE* OpenPrivateFileForWriting(const std::string& path)
{
    return OpenPrivately(path, O_WRONLY | O_CREAT | O_TRUNC, "wb");
}

FILE* CreatePrivateFile(const std::string& path)
{
    // O_EXCL never follows a link in the last place: a planted one makes the creation fail.
    return OpenPrivately(path, O_WRONLY | O_CREAT | O_EXCL, "wb");
}

FILE* OpenPrivateFileForAppending(const std::string& path)
{
    return OpenPrivately(path, O_WRONLY | O_CREAT | O_APPEND, "ab");
}

// Tests the link before the folder type, because lstat reports a link as itself. Only write
// permission for others counts: mode 0755 passes, 0775 doesn't. `reason` is left alone on success.
bool IsPrivateFolder(const std::string& path, std::string& reason)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        reason = "it cannot be examined";
    else if (S_ISLNK(info.st_mode))
        reason = "it is a symbolic link";
    else if (!S_ISDIR(info.st_mode))
        reason = "it is not a folder";
    else if (info.st_uid != geteuid())
        reason = "it belongs to another user";
    else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        reason = "other users may write to it";
    else
        return true;
    return false;
}

bool ListPrivateFolder(const std::string& path, std::vector<PrivateFolderEntry>& entries, std::string& reason)
{
    entries.clear();
    if (!IsPrivateFolder(path, reason))
        return false;
    const int folder = OpenFolderNoFollow(path);
    DIR* listing = folder >= 0 ? fdopendir(folder) : nullptr;
    if (listing == nullptr)
    {
        if (folder >= 0)
            close(folder);
        reason = "it cannot be listed";
        return false;
    }
    while (const struct dirent* item = readdir(listing))
    {
        if (strcmp(item->d_name, ".") == 0 || strcmp(item->d_name, "..") == 0)
            continue;
        struct stat info;
        // Links, folders and entries that vanished since readdir are still listed, as not regular.
        const bool regular = fstatat(folder, item->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
        entries.push_back({item->d_name, regular});
    }
    // Also closes `folder`, which the listing has owned since fdopendir succeeded.
    closedir(listing);
    return true;
}

bool RemoveFromFolder(const std::string& folder, const std::string& name)
{
    // The name must be a single path component; "..", or "a/b", would reach outside the folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    {
        errno = EINVAL;
        return false;
    }
    const int descriptor = OpenFolderNoFollow(folder);
    if (descriptor < 0)
        return false;
    struct stat info;
    // A link is removed itself, not its target. A folder needs AT_REMOVEDIR and goes only when
    // empty.
    bool removed = fstatat(descriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
        && unlinkat(descriptor, name.c_str(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) == 0;
    const int error = errno;
    close(descriptor);
    errno = error;
    return removed;
}

bool SyncAndCloseFile(FILE* file)
{
    const bool synced = fflush(file) == 0 && fsync(fileno(file)) == 0;
    // fclose stands first so that the file is closed even when the sync failed.
    return fclose(file) == 0 && synced;
}

// Creates parents first: for "a/b/c" it recurses to "a/b", then "a". Folders that already exist
// keep their mode.
bool CreatePrivateFolders(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !CreatePrivateFolders(path.substr(0, slash)))
        return false;
    // Another process may have made the folder since the stat above; that counts as success.
    if (mkdir(path.c_str(), 0700) != 0)
        return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    // mkdir's mode passes through the umask too.
    return chmod(path.c_str(), 0700) == 0;
}

// Beside the target, so the rename stays within one file system and replaces the file in one step.
std::string DurableTemporaryPath(const std::string& path)
{
    return path + ".tmp";
}

bool SyncFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // EINVAL means the file system can't sync a folder, which is accepted.
    const bool synced = fsync(descriptor) == 0 || errno == EINVAL;
    close(descriptor);
    return synced;
}

bool WritePrivateFileDurably(const std::string& path, const void* data, size_t size)
{
    const std::string temporary = DurableTemporaryPath(path);
    FILE* file = OpenPrivateFileForWriting(temporary);
    if (file == nullptr)
        return false;
    const bool written = size == 0 || fwrite(data, 1, size, file) == size;
    const bool synced = SyncAndCloseFile(file);
    // Renamed only after the contents are synced, so a crash can't leave `path` naming a
    // half-written file.
    if (!written || !synced || rename(temporary.c_str(), path.c_str()) != 0)
    {
        remove(temporary.c_str());
        return false;
    }
    const size_t slash = path.find_last_of('/');
    // The rename itself lasts only once the folder is synced: "a" syncs ".", "/a" syncs "/",
    // "/d/a" syncs "/d". On false here the new file is already in place.
    return SyncFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
}
