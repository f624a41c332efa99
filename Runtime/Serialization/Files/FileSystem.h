#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Serialization/Files/FileEntryInfo.h"

#include <cstdint>
#include <shared_mutex>

class FileSystemHandler;
class HandlerChain;
class LocalFileSystemHandler;
class LocalFileSystemiPhone;
class MemoryFileSystem;

// The one front through which every file is reached. It decides which handler owns a path: the
// most recently mounted handler that claims it, else the root (the device's local handler, or
// the chain of data archive and device once the data archive is installed).
//
// Threads and locks: m_HandlersLock guards the mounted list and the root; path resolution takes
// it shared, mounting and installing take it exclusive, so handlers may be mounted while other
// threads resolve paths. A handler must stay alive until it is unmounted. m_Mutex guards only the
// memory-file-system request count. The current directory is written at start-up and shutdown.
class FileSystem
{
public:
    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // Appends a non-null handler to the mounted list; it is asked before those mounted earlier.
    void Mount(FileSystemHandler* handler);
    // Removes every occurrence of the handler.
    void Unmount(FileSystemHandler* handler);
    // The memory file system, mounted on the first request.
    MemoryFileSystem* GetMemoryFileSystem();

    // Makes the root a chain that asks `archiveHandler` first and the device second. The front
    // owns the handler from here on. False (and the handler left to the caller) when a data
    // archive is already installed.
    bool InstallDataArchive(FileSystemHandler* archiveHandler);
    FileSystemHandler* GetDataArchive() const;

    FileSystemHandler* HandlerForPath(const char* path);
    CoreString ToAbsolutePath(const char* path);
    bool IsAbsolutePath(const char* path);
    bool Enumerate(const char* path, dynamic_array<FileEntryInfo>& out, bool recursive, uint32_t filter);

    static CoreString GetCurrentDirectory();
    // Returns the previous value. A path longer than kFilePathMaxLength is refused with an error
    // and the current directory stays as it was.
    static CoreString SetCurrentDirectory(const char* path);

    CoreString LastErrorText();
    LocalFileSystemHandler* GetLocalFileSystem();
    bool GetAvailableDiskSpace(const char* path, uint64_t& bytes);

private:
    LocalFileSystemiPhone* m_Local;
    FileSystemHandler* m_Root;
    FileSystemHandler* m_DataArchive;
    HandlerChain* m_DataArchiveChain;
    MemoryFileSystem* m_MemoryFileSystem;
    dynamic_array<FileSystemHandler*> m_Mounted;
    std::shared_mutex m_HandlersLock;
    Mutex m_Mutex;
    uint32_t m_MemoryFileSystemRequests;
};

void CreateFileSystem();
void DestroyFileSystem();
// Null before creation and after destruction.
FileSystem* GetFileSystem();
