#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Serialization/Files/LocalFileSystemHandler.h"

#include <cstdio>

// The device's files through stdio streams and POSIX calls. An open entry's data is its OpenFile.
// Paths are used as given, except that Move makes both sides absolute. What it creates is the
// user's alone (files 0600, folders 0700); recursive deletes never follow a link.
//
// Threads: no lock for file work; each entry's stream belongs to the thread holding the entry.
// m_HomeMutex guards the first fill of the home-directory cache.
class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    LocalFileSystemPosix();

    bool Open(FileEntry& entry, int mode, uint32_t option) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(
        FileEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileEntry& entry) override;
    // From the end means size + offset here (memory and archive files count size - offset).
    bool Seek(FileEntry& entry, int64_t offset, int origin) override;
    uint64_t Position(const FileEntry& entry) override;
    bool SetLength(FileEntry& entry, uint64_t length) override;
    uint64_t Size(const FileEntry& entry) override;

    bool Handles(const char* path) const override;
    CoreString ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    const char* Name() const override { return "Local"; }
    bool GetParentDirectory(const char* path, CoreString& parent) override;
    bool IsDirectory(const FileEntry& entry) override;
    bool IsSymLink(const FileEntry& entry) override;
    bool IsPrivateDirectory(const FileEntry& entry, CoreString& reason) override;
    FileModificationTime GetModificationTime(const FileEntry& entry) override;
    bool IsLocked(const FileEntry& entry) override;
    bool SetFlags(FileEntry& entry, uint32_t mask, uint32_t values) override;
    bool CreateFile(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    bool DeleteRecursive(FileEntry& entry) override;
    bool ResolveLink(const FileEntry& entry, FileEntry& target) override;
    bool Lock(FileEntry& entry, int operation) override;
    bool Copy(FileEntry& from, FileEntry& to) override;
    bool Move(FileEntry& from, FileEntry& to) override;
    bool Enumerate(const FileEntry& directory, dynamic_array<FileEntryInfo>& out, bool recursive, void* context,
        uint32_t filter) override;
    bool Exists(const FileEntry& entry) override;

    CoreString GetApplicationPath() override;
    CoreString GetApplicationFolder() override;
    CoreString GetManagedFolder() override;
    CoreString GetDataFolder() override;
    CoreString GetCachesFolder() override;
    CoreString GetUserDataFolder() override;
    CoreString GetUserConfigFolder() override;
    CoreString LastErrorText() override;
    int ReservedLocalQuery() override;
    bool GetAvailableDiskSpace(const char* path, uint64_t& bytes) override;

    static FileError ErrorFromErrno(int error);

protected:
    struct OpenFile;
    static OpenFile* OpenFileOf(const FileEntry& entry);
    // The entry's stdio stream, positioned where the entry's reads and writes left it.
    static FILE* StreamOf(const FileEntry& entry);

private:
    struct DirectoryIdentity
    {
        uint64_t device;
        uint64_t inode;
    };
    static bool SeekForTransfer(FileEntry& entry, FILE* file, uint64_t position);
    static bool PositionedRead(
        FileEntry& entry, OpenFile& open, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead);
    bool EnumerateDirectory(const char* path, dynamic_array<FileEntryInfo>& out, bool recursive, uint32_t filter,
        dynamic_array<DirectoryIdentity>& ancestors);
    // Removes the name below the open folder and, for a folder, everything in it, through
    // descriptors: a link is removed itself, never what it points at. A path another handler
    // serves (a mount) is left to that handler. The first errno is kept in `error`.
    static bool RemoveTreeAt(
        int parent, const char* name, CoreString& path, FileSystemHandler* owner, int& error);
    const CoreString& HomeDirectory();

    CoreString m_HomeDirectory;
    bool m_HomeDirectoryLookedUp;
    Mutex m_HomeMutex;
};
