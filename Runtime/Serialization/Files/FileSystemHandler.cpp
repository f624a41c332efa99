/*
 * Supplies what a handler inherits when it overrides nothing: queries answer false or an empty
 * value, and changes such as creating, deleting or moving record kFileErrorNotSupported on the
 * entry and fail. Some defaults call other virtual methods, so overriding IsDirectory, Delete or
 * Exists also changes IsPrivateDirectory, DeleteRecursive and ExistsUnlessOption. The static
 * helpers at the end keep no state and give handlers common rules for filtering names, cutting
 * paths and filling listing records.
 */
#include "Runtime/Serialization/Files/FileSystemHandler.h"

#include "Runtime/CoreServices/Strings/StringUtilities.h"
#include "Runtime/Serialization/Files/FileEntry.h"

#include <cstring>

bool FileSystemHandler::NotSupported(FileEntry& entry)
{
    entry.SetLastError(kFileErrorNotSupported);
    return false;
}

// The front gives a path to a mounted handler only when this is true, so a handler that keeps the
// default can serve as the root or inside a chain.
bool FileSystemHandler::Handles(const char*) const
{
    return false;
}

CoreString FileSystemHandler::ToAbsolutePath(const char* path)
{
    return CoreString(path);
}

bool FileSystemHandler::IsAbsolutePath(const char*)
{
    return false;
}

void FileSystemHandler::Attach(FileEntry& entry)
{
    entry.BindHandler(this);
}

void FileSystemHandler::Release(FileEntry&) { }

bool FileSystemHandler::GetParentDirectory(const char*, CoreString&)
{
    return false;
}

const char* FileSystemHandler::LastPathComponent(const char* path)
{
    return LastPathComponentOf(path);
}

bool FileSystemHandler::IsDirectory(const FileEntry&)
{
    return false;
}

bool FileSystemHandler::ReservedQueryA(const FileEntry&)
{
    return false;
}

bool FileSystemHandler::IsSymLink(const FileEntry&)
{
    return false;
}

bool FileSystemHandler::IsPrivateDirectory(const FileEntry& entry, CoreString& reason)
{
    if (IsDirectory(entry))
        return true;
    reason = "it is not a folder";
    return false;
}

FileModificationTime FileSystemHandler::GetModificationTime(const FileEntry&)
{
    return FileModificationTime();
}

bool FileSystemHandler::IsLocked(const FileEntry&)
{
    return false;
}

bool FileSystemHandler::ReservedQueryB(const FileEntry&, uint32_t)
{
    return false;
}

bool FileSystemHandler::SetFlags(FileEntry& entry, uint32_t, uint32_t)
{
    return NotSupported(entry);
}

bool FileSystemHandler::CreateFile(FileEntry& entry)
{
    return NotSupported(entry);
}

bool FileSystemHandler::CreateDirectory(FileEntry& entry)
{
    return NotSupported(entry);
}

bool FileSystemHandler::Delete(FileEntry& entry, bool)
{
    return NotSupported(entry);
}

bool FileSystemHandler::DeleteRecursive(FileEntry& entry)
{
    return Delete(entry, true);
}

bool FileSystemHandler::ResolveLink(const FileEntry&, FileEntry&)
{
    return false;
}

bool FileSystemHandler::Lock(FileEntry& entry, int)
{
    return NotSupported(entry);
}

bool FileSystemHandler::Copy(FileEntry& from, FileEntry&)
{
    return NotSupported(from);
}

bool FileSystemHandler::Move(FileEntry& from, FileEntry&)
{
    return NotSupported(from);
}

FilePairQuery FileSystemHandler::ReservedPairQuery(const FileEntry&)
{
    return FilePairQuery {0, 0};
}

bool FileSystemHandler::ExistsUnlessOption(const FileEntry& entry, uint32_t option)
{
    return (option & 1) == 0 && Exists(entry);
}

bool FileSystemHandler::Enumerate(const FileEntry& directory, dynamic_array<FileEntryInfo>&, bool, void*, uint32_t)
{
    directory.SetLastError(kFileErrorNotSupported);
    return false;
}

bool FileSystemHandler::ReservedOperation(FileEntry& entry)
{
    return NotSupported(entry);
}

// The bits work independently and one match drops the entry: a folder ".git" goes with filter 0x04
// but stays with 0x02, which covers hidden files. Bit 0x80 is not tested here, because it needs
// the file type; the code doing the listing must apply it.
bool FileSystemHandler::IsFilteredOut(const char* name, bool isDirectory, bool hidden, uint32_t filter)
{
    if (filter == 0)
        return false;
    if (isDirectory)
    {
        if ((filter & (hidden ? kEnumerateSkipHiddenDirectories : kEnumerateSkipVisibleDirectories)) != 0)
            return true;
    }
    else if ((filter & (hidden ? kEnumerateSkipHiddenFiles : kEnumerateSkipVisibleFiles)) != 0)
    {
        return true;
    }
    if ((filter & kEnumerateSkipVersionControlAndBackups) != 0)
    {
        if (name[0] == '.' || StrICmp(name, "cvs") == 0 || EndsWith(name, "~"))
            return true;
    }
    if ((filter & kEnumerateSkipTemporaryFiles) != 0 && !isDirectory && EndsWithIgnoreCase(name, ".tmp"))
        return true;
    return false;
}

// A forward slash wins even when a backslash comes later: "a/b\c" gives "b\c", and "a/" gives an
// empty text. The result points into `path` and lives no longer than it.
const char* FileSystemHandler::LastPathComponentOf(const char* path)
{
    const char* slash = strrchr(path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = strrchr(path, '\\');
    return backslash != nullptr ? backslash + 1 : path;
}

bool FileSystemHandler::FillEntryInfo(
    FileEntryInfo& info, std::string_view path, bool isDirectory, bool hidden, FileModificationTime time)
{
    // The limit leaves room for the terminator: 1,039 bytes fit and 1,040 are refused. The view
    // need not end in a zero byte, so one is written after the copy.
    if (path.size() > kFilePathMaxLength)
        return false;
    memcpy(info.path, path.data(), path.size());
    info.path[path.size()] = '\0';
    info.modificationTime = time;
    info.isDirectory = isDirectory;
    info.hidden = hidden;
    return true;
}
