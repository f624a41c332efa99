#pragma once

#include "Runtime/Serialization/Files/FileTypes.h"

#include <cstdint>

class FileAccessor;
class FileAccessorHandler;
class FileSystemHandler;

// A path bound to the handler that owns it. Binding goes through the front, which asks the
// mounted handlers (most recent first) and then the root. Paths live in a fixed buffer, so
// binding and copying entries allocate nothing.
//
// A path longer than kFilePathMaxLength bytes is kept cut but bound to no handler (error
// kFileErrorOther), so no operation can reach the different file the cut path would name.
//
// Threads: an entry belongs to one thread at a time.
class FileEntry
{
public:
    FileEntry();
    explicit FileEntry(const char* path);
    FileEntry(const FileEntry& other);
    FileEntry& operator=(const FileEntry& other);
    ~FileEntry();

    // Rebinds the entry to a new path.
    void Set(const char* path);

    const char* Path() const { return m_Path; }
    const char* LastPathComponent() const;

    bool Exists() const;
    bool IsDirectory() const;
    bool IsLocked() const;
    bool CreateDirectory();
    bool Delete(bool recursive);
    bool SetFlags(uint32_t mask, uint32_t values);
    uint64_t Size() const;
    // On success with `locked` given, `locked` receives a copy of this entry that shares its open
    // file, so the locked file can be read and written through it; `locked` is not marked open,
    // so destroying it leaves the file to this entry.
    bool Lock(int operation, FileAccessor* locked = nullptr);

    FileSystemHandler* GetHandler() const { return m_Handler; }
    FileAccessorHandler* GetAccessorHandler() const { return m_AccessorHandler; }
    // Sets both the handler and the accessor handler, as a handler does when it binds an entry.
    void BindHandler(FileSystemHandler* handler);
    void SetAccessorHandler(FileAccessorHandler* handler) { m_AccessorHandler = handler; }

    void* GetOpenFileData() const { return m_OpenFileData; }
    void SetOpenFileData(void* data) { m_OpenFileData = data; }

    FileError GetLastError() const { return m_LastError; }
    void SetLastError(FileError error) const { m_LastError = error; }

    // Whether the path was refused for being longer than kFilePathMaxLength bytes.
    bool IsPathTooLong() const { return m_PathTooLong; }

private:
    void CopyPath(const char* path);
    void ReleaseFromHandler();

    char m_Path[kFilePathBufferSize];
    FileSystemHandler* m_Handler;
    FileAccessorHandler* m_AccessorHandler;
    void* m_OpenFileData;
    // Queries on a const entry still report why they failed.
    mutable FileError m_LastError;
    bool m_PathTooLong;
};
