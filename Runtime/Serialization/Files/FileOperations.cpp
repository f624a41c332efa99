/*
 * Path-level file helpers, and the copy and move built on them. The simple helpers bind a
 * temporary entry or accessor to the path and ask it. A move tries a rename first; if the handler
 * cannot do that, it sets an existing destination aside, copies, deletes the source, and undoes
 * the steps when one fails. The copy recurses through directories and leaves single files to the
 * handler when both ends share it, or else to a buffered byte copy.
 */
#include "Runtime/Serialization/Files/FileOperations.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileSystemHandler.h"

namespace
{
constexpr uint64_t kCopyBufferSize = 65536;

const char kCleanupFailed[] = "Unable to cleanup copied data after failed file move operation from '%s' to '%s'.";
const char kRollbackFailed[]
    = "Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'";
const char kBackupNotDeleted[] = "Unable to delete backup after file move operation from '%s' to '%s'.";

void LogFileError(const CoreString& message)
{
    WriteLogEntry(message.c_str(), 0, "", 0, kLogModeError | kLogModeEngineError, 0);
}

bool SameHandlers(const FileEntry& a, const FileEntry& b)
{
    // Both handlers have to match: two entries under one handler can still have their bytes served
    // by different accessor handlers, and then the handler's own Move or Copy is not used.
    return a.GetHandler() == b.GetHandler() && a.GetAccessorHandler() == b.GetAccessorHandler();
}

bool IsCrossDeviceOrUnsupported(FileError error)
{
    // These two errors mean that a rename cannot do the job but a copy still may. Any other error
    // ends the move.
    return error == kFileErrorDifferentFileSystem || error == kFileErrorNotSupported;
}

// Copies, then deletes the source. A directory is first renamed to its path + ".tmp" so that a
// half-deleted source is never mistaken for the original.
bool CopyAndDelete(FileEntry& from, FileEntry& to, uint32_t flags)
{
    if (!CopyFileOrDirectory(from, to, flags))
    {
        // Nothing to clean when the copy never created the destination.
        if (to.GetHandler() == nullptr || (!to.Delete(true) && to.Exists()))
            LogFileError(FormatString(kCleanupFailed, from.Path(), to.Path()));
        return false;
    }

    if (from.GetHandler() == nullptr || !from.IsDirectory())
    {
        // The copy is complete here, so a source that cannot be deleted would leave two files; the
        // copy is removed again to restore the starting state.
        if (from.Delete(false))
            return true;
        if (!to.Delete(false))
            LogFileError(FormatString(kCleanupFailed, from.Path(), to.Path()));
        return false;
    }

    // For a source "a/b" this is "a/b.tmp". From here on, `doomed` names whichever directory
    // really holds the source: the original path, or the temporary one after the rename.
    FileEntry temporary(AppendPathExtension(from.Path(), "tmp").c_str());
    FileEntry* doomed = &from;
    if (SameHandlers(from, temporary))
    {
        if (from.GetHandler()->Move(from, temporary))
        {
            doomed = &temporary;
        }
        else if (!IsCrossDeviceOrUnsupported(from.GetLastError()))
        {
            if (!to.Delete(true))
                LogFileError(FormatString(kCleanupFailed, from.Path(), to.Path()));
            return false;
        }
    }
    else
    {
        // Also reached when the longer ".tmp" path exceeds the path limit, since that entry has no
        // handler. The source is then deleted under its own name.
        from.SetLastError(kFileErrorDifferentFileSystem);
    }

    if (doomed->Delete(true))
        return true;

    // The caller looks at `from`, but the failed delete may have run on the temporary entry, so
    // its error is carried over.
    from.SetLastError(doomed->GetLastError());
    // The delete may have removed part of the source, so it is rebuilt from the finished copy. If
    // that fails too, the copy stays, and the message names it as the place where the data is.
    if (!CopyFileOrDirectory(to, from, 0))
        LogFileError(FormatString(kRollbackFailed, from.Path(), to.Path(), to.Path()));
    else
        to.Delete(true); // the source is whole again; the copy must go so a backup can return
    return false;
}
} // namespace

bool DirectoryExists(const char* path)
{
    FileEntry entry(ToAbsolutePath(path).c_str());
    return entry.IsDirectory() && entry.Exists();
}

bool FileExists(const char* path)
{
    FileEntry entry(ToAbsolutePath(path).c_str());
    return !entry.IsDirectory() && entry.Exists();
}

bool IsAbsolutePath(const char* path)
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr && fileSystem->IsAbsolutePath(path);
}

CoreString ToAbsolutePath(const char* path)
{
    FileSystem* fileSystem = GetFileSystem();
    // With no file system the path comes back unchanged.
    return fileSystem != nullptr ? fileSystem->ToAbsolutePath(path) : CoreString(path);
}

bool GetFolderContents(const char* path, uint32_t filter, std::set<CoreString>& contents)
{
    FileEntry entry(path);
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr)
        return false;
    dynamic_array<FileEntryInfo> listing(kMemFile);
    if (!fileSystem->Enumerate(entry.Path(), listing, false, filter))
        return false;
    // Adds to the set without clearing it, so paths that the caller already collected stay and
    // duplicates collapse.
    for (const FileEntryInfo& info : listing)
        contents.insert(CoreString(info.path));
    return true;
}

bool ReadFileToString(CoreString& contents, const char* path)
{
    FileEntry entry(path);
    uint64_t size = entry.Size();
    FileAccessor file;
    if (!file.Open(entry, kFileOpenRead))
        return false;
    if (size > CoreString::max_size())
    {
        contents.clear();
        return false;
    }
    contents.resize(size_t(size));
    uint64_t bytesRead = 0;
    // An empty file skips the read and gives an empty string with true. A short read, such as 90
    // of 100 bytes, counts as a failure below.
    bool ok = size == 0 || file.Read(size, contents.data(), bytesRead);
    file.Close();
    if (ok && bytesRead == size)
        return true;
    contents.clear();
    return false;
}

bool WriteBytesToFile(const void* data, uint64_t length, const char* path)
{
    FileAccessor file;
    if (!file.Open(path, kFileOpenWrite))
        return false;
    uint64_t bytesWritten = 0;
    bool ok = file.Write(length, data, bytesWritten);
    file.Close();
    return ok;
}

bool ReadFromFile(const char* path, void* buffer, uint64_t offset, uint64_t length)
{
    FileAccessor file;
    if (!file.Open(path, kFileOpenRead))
        return false;
    uint64_t bytesRead = 0;
    bool ok = file.ReadAt(offset, length, buffer, bytesRead);
    file.Close();
    return ok;
}

bool DeletePathRecursive(const char* path)
{
    FileEntry entry(path);
    return entry.Delete(true);
}

bool CreateDirectory(const char* path)
{
    CoreString absolute = ToAbsolutePath(path);
    FileEntry entry(absolute.c_str());
    if (entry.GetHandler() == nullptr)
        return false;
    // Settled before the attempt, so neither a directory already there nor a file in its place
    // prints the failure message below.
    if (entry.Exists())
        return entry.IsDirectory();
    if (entry.CreateDirectory())
        return true;
    FileSystem* fileSystem = GetFileSystem();
    CoreString reason = fileSystem != nullptr ? fileSystem->LastErrorText() : CoreString();
    PrintToConsole("CreateDirectory '%s' failed: %s\n", absolute.c_str(), reason.c_str());
    return false;
}

uint64_t GetFileLength(const char* path)
{
    // A path without an accessor handler also gives 0, so 0 alone does not prove that the file
    // exists and is empty.
    return FileEntry(path).Size();
}

bool SetFileFlags(const char* path, uint32_t mask, uint32_t values)
{
    FileEntry entry(path);
    return entry.SetFlags(mask, values);
}

bool IsPathLocked(const char* path)
{
    return FileEntry(path).IsLocked();
}

bool IsPrivateDirectory(const char* path, CoreString& reason)
{
    FileEntry entry(path);
    if (entry.GetHandler() == nullptr)
    {
        reason = "no file system serves it";
        return false;
    }
    return entry.GetHandler()->IsPrivateDirectory(entry, reason);
}

bool CopyFileContents(FileEntry& from, FileEntry& to)
{
    FileAccessor source;
    FileAccessor destination;
    if (!source.Open(from, kFileOpenRead) || !destination.Open(to, kFileOpenWrite))
        return false;
    uint64_t size = source.Size();
    // Opening the destination has already created or truncated it, so there is nothing to write.
    // Closing decides the result, here as after the loop, so an error that shows only at the close
    // still fails the copy.
    if (size == 0)
        return destination.Close();

    // A 10-byte file gets a 10-byte buffer. A 200000-byte file gets 65536 bytes: with full reads,
    // three rounds copy 196608 bytes and a fourth brings the last 3392, so a read shorter than
    // asked for must still count as success.
    uint64_t bufferSize = size < kCopyBufferSize ? size : kCopyBufferSize;
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.resize_uninitialized(size_t(bufferSize));
    for (uint64_t written = 0; written < size;)
    {
        uint64_t bytesRead = 0;
        uint64_t bytesWritten = 0;
        if (!source.Read(bufferSize, buffer.data(), bytesRead))
            return false;
        // A destination that takes fewer bytes than offered (a full fixed buffer) would
        // otherwise keep the loop going for ever.
        if (!destination.Write(bytesRead, buffer.data(), bytesWritten) || bytesWritten != bytesRead)
            return false;
        written += bytesWritten;
    }
    return destination.Close();
}

bool CopyFileOrDirectory(FileEntry& from, FileEntry& to, uint32_t flags)
{
    if (from.GetHandler() == nullptr || to.GetHandler() == nullptr)
        return false;
    // The result is not checked, as there may be nothing to delete. For a directory this removes
    // the whole old tree, so no stale children mix with the copy.
    if ((flags & kFileTransferReplace) != 0)
        to.Delete(true);

    if (from.IsDirectory())
    {
        to.CreateDirectory();
        dynamic_array<FileEntryInfo> listing(kMemFile);
        // Lists one level without a filter; the recursion below does the descent.
        from.GetHandler()->Enumerate(from, listing, false, nullptr, 0);
        for (const FileEntryInfo& info : listing)
        {
            FileEntry child(info.path);
            // Copying "mem:/a" to "mem:/b" turns the child "mem:/a/x" into the target "mem:/b/x".
            FileEntry target(AppendPathComponent(to.Path(), FileSystemHandler::LastPathComponentOf(info.path)).c_str());
            // Children replace what is in their place whatever flags the caller gave. The first
            // failure stops the copy and leaves the finished children behind; CopyAndDelete cleans
            // them up for a move.
            if (!CopyFileOrDirectory(child, target, kFileTransferReplace))
                return false;
        }
        return true;
    }

    if (SameHandlers(from, to))
        return from.GetHandler()->Copy(from, to);
    return CopyFileContents(from, to);
}

bool MoveFileOrDirectory(FileEntry& from, FileEntry& to, uint32_t flags)
{
    if (from.GetHandler() == nullptr)
        return false;
    if (SameHandlers(from, to))
    {
        // When the rename works, no backup is made and `flags` plays no part.
        if (from.GetHandler()->Move(from, to))
            return true;
        if (!IsCrossDeviceOrUnsupported(from.GetLastError()))
            return false;
    }
    else
    {
        from.SetLastError(kFileErrorDifferentFileSystem);
    }

    // Copying over the destination must not lose it: it waits beside the copy until the move
    // has succeeded. (Only flags 2 asked for this; any other flags could lose the destination.)
    FileEntry backup;
    bool haveBackup = false;
    if (to.GetHandler() != nullptr && to.Exists())
    {
        backup.Set(AppendPathExtension(to.Path(), "bak").c_str());
        // A ".bak" path over the length limit has no handler and ends here too, before the
        // destination has been touched.
        if (!SameHandlers(to, backup))
        {
            to.SetLastError(kFileErrorDifferentFileSystem);
            return false;
        }
        if (!to.GetHandler()->Move(to, backup))
            return false;
        backup.SetFlags(0x0B, 0x03);
        haveBackup = true;
    }

    if (CopyAndDelete(from, to, flags))
    {
        // The move itself has succeeded by now, so a backup that cannot be deleted is logged but
        // does not turn the result into a failure.
        if (haveBackup && !backup.Delete(true))
            LogFileError(FormatString(kBackupNotDeleted, from.Path(), to.Path()));
        return true;
    }

    if (haveBackup)
    {
        // CopyAndDelete tries to remove its copy when it fails, which frees the destination path
        // for this rename. If the rename fails, the old destination remains under the backup path
        // given in the message.
        bool restored = false;
        if (SameHandlers(backup, to))
            restored = backup.GetHandler()->Move(backup, to);
        else
            backup.SetLastError(kFileErrorDifferentFileSystem);
        if (!restored)
            LogFileError(FormatString(kRollbackFailed, from.Path(), to.Path(), backup.Path()));
    }
    return false;
}
