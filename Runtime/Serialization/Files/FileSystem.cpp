/*
 * The front that decides which handler serves a path. Mounted handlers are asked first, the latest
 * mount before the others, and the root takes what they leave: the local file system at first, a
 * chain with the data archive once one is installed. A shared lock covers lookups and an exclusive
 * one covers changes to the handlers. CreateFileSystem and DestroyFileSystem manage the single
 * instance, which FileEntry finds through GetFileSystem.
 */
#include "Runtime/Serialization/Files/FileSystem.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/DirectoryCreation.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/HandlerChain.h"
#include "Runtime/Serialization/Files/LocalFileSystemiPhone.h"
#include "Runtime/Serialization/Files/MemoryFileSystem.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
// Null before CreateFileSystem and after DestroyFileSystem; FileEntry::Set then leaves its entry
// unbound.
FileSystem* s_FileSystem = nullptr;
// Process-wide, written at start-up and shutdown only.
char s_CurrentDirectory[kFilePathBufferSize] = {};

// The core's folder functions (recursive creation, temporary cache folders) go through the
// handlers, so folders on mounted file systems such as "mem:/" work too.
bool FileSystemIsDirectory(const char* path)
{
    FileEntry entry(path);
    return entry.GetHandler() != nullptr && entry.Exists() && entry.IsDirectory();
}

bool FileSystemExists(const char* path)
{
    FileEntry entry(path);
    return entry.GetHandler() != nullptr && entry.Exists();
}

bool FileSystemCreateDirectory(const char* path)
{
    FileEntry entry(path);
    if (entry.GetHandler() == nullptr)
        return false;
    if (entry.CreateDirectory())
        return true;
    // Someone else may have created it meanwhile.
    return entry.Exists() && entry.IsDirectory();
}

// Filled by position. The first two functions have the same signature, so swapping them would
// compile and mix up the two tests.
const DirectoryOperations kFileSystemDirectoryOperations
    = {&FileSystemIsDirectory, &FileSystemExists, &FileSystemCreateDirectory};
} // namespace

// m_Root copies m_Local, so m_Local has to be declared before it. The memory file system is
// created here but serves no path until GetMemoryFileSystem mounts it.
FileSystem::FileSystem()
    : m_Local(NewFileObject<LocalFileSystemiPhone>(kMemFile))
    , m_Root(m_Local)
    , m_DataArchive(nullptr)
    , m_DataArchiveChain(nullptr)
    , m_MemoryFileSystem(NewFileObject<MemoryFileSystem>(kMemFile, "mem:/"))
    , m_Mounted(kMemFile)
    , m_MemoryFileSystemRequests(0)
{
}

FileSystem::~FileSystem()
{
    // The chain refers to the local handler and the archive, so it goes before both. Handlers
    // passed to Mount are not deleted here; they stay with whoever mounted them.
    DeleteFileObject(m_MemoryFileSystem, kMemFile);
    DeleteFileObject(m_DataArchiveChain, kMemFile);
    DeleteFileObject(m_DataArchive, kMemFile);
    DeleteFileObject(m_Local, kMemFile);
}

void FileSystem::Mount(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return;
    std::unique_lock lock(m_HandlersLock);
    m_Mounted.push_back(handler);
}

void FileSystem::Unmount(FileSystemHandler* handler)
{
    std::unique_lock lock(m_HandlersLock);
    // Removes every mount of this handler, but only for later lookups. Entries already bound keep
    // their pointer and call the handler when they are destroyed, so it has to outlive them.
    m_Mounted.erase(std::remove(m_Mounted.begin(), m_Mounted.end(), handler), m_Mounted.end());
}

MemoryFileSystem* FileSystem::GetMemoryFileSystem()
{
    Mutex::ScopedLock lock(m_Mutex);
    // Only the first request mounts it; a later one would add it to the list again. Mount takes
    // m_HandlersLock while m_Mutex is held, so code that needs both must lock in this order.
    if (m_MemoryFileSystemRequests++ == 0)
        Mount(m_MemoryFileSystem);
    return m_MemoryFileSystem;
}

bool FileSystem::InstallDataArchive(FileSystemHandler* archiveHandler)
{
    if (archiveHandler == nullptr)
        return false;
    // Built before the exclusive lock is taken, which keeps lookups running meanwhile.
    HandlerChain* chain = NewFileObject<HandlerChain>(kMemFile);
    chain->AddHandler(m_Local);
    chain->AddHandler(archiveHandler);

    std::unique_lock lock(m_HandlersLock);
    // Only one archive can be installed. On false the caller still owns its handler; on success
    // the destructor deletes it.
    if (m_DataArchive != nullptr)
    {
        DeleteFileObject(chain, kMemFile);
        return false;
    }
    m_DataArchive = archiveHandler;
    m_DataArchiveChain = chain;
    m_Root = chain;
    return true;
}

FileSystemHandler* FileSystem::GetDataArchive() const
{
    return m_DataArchive;
}

FileSystemHandler* FileSystem::HandlerForPath(const char* path)
{
    std::shared_lock lock(m_HandlersLock);
    // Counts down without the unsigned index wrapping: three mounts are visited as 2, 1, 0, and an
    // empty list not at all.
    for (size_t i = m_Mounted.size(); i-- > 0;)
    {
        if (m_Mounted[i]->Handles(path))
            return m_Mounted[i];
    }
    return m_Root;
}

CoreString FileSystem::ToAbsolutePath(const char* path)
{
    {
        std::shared_lock lock(m_HandlersLock);
        for (size_t i = m_Mounted.size(); i-- > 0;)
        {
            // A path that a mounted handler calls absolute is returned as it is, so the local file
            // system does not put its own prefix on it.
            if (m_Mounted[i]->IsAbsolutePath(path))
                return CoreString(path);
        }
    }
    return m_Local->ToAbsolutePath(path);
}

bool FileSystem::IsAbsolutePath(const char* path)
{
    {
        std::shared_lock lock(m_HandlersLock);
        for (size_t i = m_Mounted.size(); i-- > 0;)
        {
            if (m_Mounted[i]->IsAbsolutePath(path))
                return true;
        }
    }
    return m_Local->IsAbsolutePath(path);
}

bool FileSystem::Enumerate(const char* path, dynamic_array<FileEntryInfo>& out, bool recursive, uint32_t filter)
{
    // The entry finds its handler through GetFileSystem, not through this object, so listing works
    // only once the instance is registered. A path that is too long has no handler and gives
    // false.
    FileEntry entry(path);
    FileSystemHandler* handler = entry.GetHandler();
    return handler != nullptr && handler->Enumerate(entry, out, recursive, nullptr, filter);
}

CoreString FileSystem::GetCurrentDirectory()
{
    return CoreString(s_CurrentDirectory);
}

CoreString FileSystem::SetCurrentDirectory(const char* path)
{
    CoreString previous(s_CurrentDirectory);
    size_t length = strlen(path);
    if (length > kFilePathMaxLength)
    {
        WriteLogEntry(
            "Current directory longer than 1039 bytes refused", 0, "", 0, kLogModeError | kLogModeEngineError, 0);
        return previous;
    }
    // The extra byte carries the terminator. The path is stored as given, without a check that it
    // exists, and the previous directory is returned whether or not the new one was accepted.
    memcpy(s_CurrentDirectory, path, length + 1);
    return previous;
}

CoreString FileSystem::LastErrorText()
{
    return m_Local->LastErrorText();
}

LocalFileSystemHandler* FileSystem::GetLocalFileSystem()
{
    return m_Local;
}

bool FileSystem::GetAvailableDiskSpace(const char* path, uint64_t& bytes)
{
    return m_Local->GetAvailableDiskSpace(path, bytes);
}

void CreateFileSystem()
{
    if (s_FileSystem == nullptr)
        s_FileSystem = NewFileObject<FileSystem>(kMemFile);
    // Installed after the instance exists, because these functions bind entries through it.
    SetDirectoryOperations(&kFileSystemDirectoryOperations);
}

void DestroyFileSystem()
{
    SetDirectoryOperations(nullptr);
    FileSystem* fileSystem = s_FileSystem;
    // Cleared before the delete, so an entry made during the teardown finds no front. Entries
    // bound earlier must be gone by now, as their destructors call into the handlers.
    s_FileSystem = nullptr;
    DeleteFileObject(fileSystem, kMemFile);
}

FileSystem* GetFileSystem()
{
    return s_FileSystem;
}
