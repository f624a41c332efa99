#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Paths/FileModificationTime.h"
#include "Runtime/Serialization/Files/FileAccessorHandler.h"
#include "Runtime/Serialization/Files/FileEntryInfo.h"
#include "Runtime/Serialization/Files/FileTypes.h"

// Two words that no caller reads; kept so every handler answers the same query.
struct FilePairQuery
{
    uint64_t first;
    uint64_t second;
};

// A handler serves the paths the front hands it: the device, an archive, memory files. It
// receives the path operations of the entries bound to it and, being an accessor handler too,
// the open-file operations. Results are false, zero or empty when the handler cannot do the
// operation; the optional operations default to recording kFileErrorNotSupported.
class FileSystemHandler : public FileAccessorHandler
{
public:
    // Whether this handler claims the path (asked only of mounted handlers).
    virtual bool Handles(const char* path) const;
    virtual CoreString ToAbsolutePath(const char* path);
    virtual bool IsAbsolutePath(const char* path);
    // Binds a new entry: its handler and accessor handler become this handler.
    virtual void Attach(FileEntry& entry);
    // The entry is being destroyed or rebound.
    virtual void Release(FileEntry& entry);
    virtual const char* Name() const = 0;
    virtual bool GetParentDirectory(const char* path, CoreString& parent);
    virtual const char* LastPathComponent(const char* path);
    virtual bool IsDirectory(const FileEntry& entry);
    virtual bool ReservedQueryA(const FileEntry& entry);
    virtual bool IsSymLink(const FileEntry& entry);
    // Whether the directory is one to keep private data in and delete below: a directory itself
    // (not a link to one), owned by this user and writable by nobody else. When not, `reason`
    // says why. Handlers without owners or links answer whether it is a directory.
    virtual bool IsPrivateDirectory(const FileEntry& entry, CoreString& reason);
    virtual FileModificationTime GetModificationTime(const FileEntry& entry);
    // Whether another holder keeps the file (or a file below the directory) locked.
    virtual bool IsLocked(const FileEntry& entry);
    virtual bool ReservedQueryB(const FileEntry& entry, uint32_t word);
    virtual bool SetFlags(FileEntry& entry, uint32_t mask, uint32_t values);
    virtual bool CreateFile(FileEntry& entry);
    // One level only.
    virtual bool CreateDirectory(FileEntry& entry);
    virtual bool Delete(FileEntry& entry, bool recursive);
    virtual bool DeleteRecursive(FileEntry& entry);
    // Binds `target` to the target of a symbolic link, else to the entry's own path.
    virtual bool ResolveLink(const FileEntry& entry, FileEntry& target);
    virtual bool Lock(FileEntry& entry, int operation);
    virtual bool Copy(FileEntry& from, FileEntry& to);
    // Rename inside this handler; the reason of a failure goes to `from`.
    virtual bool Move(FileEntry& from, FileEntry& to);
    virtual FilePairQuery ReservedPairQuery(const FileEntry& entry);
    virtual bool ExistsUnlessOption(const FileEntry& entry, uint32_t option);
    // Appends the entries below the directory. `context` is carried for handlers that need it.
    virtual bool Enumerate(
        const FileEntry& directory, dynamic_array<FileEntryInfo>& out, bool recursive, void* context, uint32_t filter);
    virtual bool ReservedOperation(FileEntry& entry);
    virtual bool Exists(const FileEntry& entry) = 0;

    // Whether a listed entry with this name is dropped by the enumeration filter bits.
    static bool IsFilteredOut(const char* name, bool isDirectory, bool hidden, uint32_t filter);
    // The text after the last "/", else after the last backslash, else the whole path.
    static const char* LastPathComponentOf(const char* path);
    // Fills a listing record; false (and nothing written) when the path does not fit.
    static bool FillEntryInfo(
        FileEntryInfo& info, std::string_view path, bool isDirectory, bool hidden, FileModificationTime time);

protected:
    static bool NotSupported(FileEntry& entry);
};
