/*
 * Ties a path to the handler that serves it and forwards file queries and operations to that
 * handler. Set asks the front for a handler and lets it attach itself to the entry; copying an
 * entry attaches the same handler to the copy. The old handler is released before a rebind and
 * again in the destructor. An unbound entry answers false or 0 without reaching any handler.
 */
#include "Runtime/Serialization/Files/FileEntry.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileSystemHandler.h"

#include <cstdio>
#include <cstring>

namespace
{
void NormalizePathSeparators(char* path)
{
    for (; *path != '\0'; ++path)
    {
        if (*path == '\\')
            *path = '/';
    }
}
} // namespace

FileEntry::FileEntry()
    : m_Handler(nullptr)
    , m_AccessorHandler(nullptr)
    , m_OpenFileData(nullptr)
    , m_LastError(kFileErrorNone)
    , m_PathTooLong(false)
{
    m_Path[0] = '\0';
}

// The default constructor runs first, so Set finds a null handler to release and not an
// uninitialised pointer.
FileEntry::FileEntry(const char* path)
    : FileEntry()
{
    Set(path);
}

FileEntry::FileEntry(const FileEntry& other)
    : FileEntry()
{
    *this = other;
}

FileEntry& FileEntry::operator=(const FileEntry& other)
{
    if (this == &other)
        return *this;
    // Has to come before the members change, because the release goes through the old m_Handler.
    ReleaseFromHandler();
    CopyPath(other.m_Path);
    m_PathTooLong = other.m_PathTooLong;
    m_Handler = other.m_Handler;
    m_AccessorHandler = other.m_AccessorHandler;
    // Only the binding is copied: the copy starts with no open file and no error, whatever the
    // state of the source.
    m_OpenFileData = nullptr;
    m_LastError = kFileErrorNone;
    if (m_Handler != nullptr)
        m_Handler->Attach(*this);
    return *this;
}

FileEntry::~FileEntry()
{
    ReleaseFromHandler();
}

void FileEntry::ReleaseFromHandler()
{
    if (m_Handler != nullptr)
        m_Handler->Release(*this);
}

void FileEntry::CopyPath(const char* path)
{
    // At most kFilePathMaxLength bytes are taken and the terminator goes behind them, so the
    // buffer needs at least one byte more than that limit.
    size_t length = strnlen(path, kFilePathMaxLength);
    memcpy(m_Path, path, length);
    m_Path[length] = '\0';
}

void FileEntry::Set(const char* path)
{
    ReleaseFromHandler();
    m_Handler = nullptr;
    m_AccessorHandler = nullptr;
    m_OpenFileData = nullptr;
    m_LastError = kFileErrorNone;
    if (path == nullptr)
        path = "";

    CopyPath(path);
    NormalizePathSeparators(m_Path);
    // Measured on the caller's path, since m_Path is already cut to the limit. The count stops at
    // the buffer size, so a huge string is not scanned to its end.
    m_PathTooLong = strnlen(path, kFilePathBufferSize) > kFilePathMaxLength;
    if (m_PathTooLong)
    {
        // A cut path names a different file; nothing may reach it.
        char message[256];
        snprintf(message, sizeof(message), "File path longer than %zu bytes refused: '%.64s...'", kFilePathMaxLength,
            m_Path);
        WriteLogEntry(message, 0, "", 0, kLogModeError | kLogModeEngineError, 0);
        m_LastError = kFileErrorOther;
        return;
    }

    // Handlers decide on the path as the caller wrote it, before the separators are normalised.
    FileSystem* fileSystem = GetFileSystem();
    // Without a file system the entry keeps its path but stays unbound, with the last error still
    // kFileErrorNone.
    FileSystemHandler* handler = fileSystem != nullptr ? fileSystem->HandlerForPath(path) : nullptr;
    if (handler != nullptr)
        handler->Attach(*this);
}

void FileEntry::BindHandler(FileSystemHandler* handler)
{
    m_Handler = handler;
    m_AccessorHandler = handler;
}

const char* FileEntry::LastPathComponent() const
{
    return FileSystemHandler::LastPathComponentOf(m_Path);
}

bool FileEntry::Exists() const
{
    return m_Handler != nullptr && m_Handler->Exists(*this);
}

bool FileEntry::IsDirectory() const
{
    return m_Handler != nullptr && m_Handler->IsDirectory(*this);
}

bool FileEntry::IsLocked() const
{
    return m_Handler != nullptr && m_Handler->IsLocked(*this);
}

bool FileEntry::CreateDirectory()
{
    return m_Handler != nullptr && m_Handler->CreateDirectory(*this);
}

bool FileEntry::Delete(bool recursive)
{
    return m_Handler != nullptr && m_Handler->Delete(*this, recursive);
}

bool FileEntry::SetFlags(uint32_t mask, uint32_t values)
{
    return m_Handler != nullptr && m_Handler->SetFlags(*this, mask, values);
}

uint64_t FileEntry::Size() const
{
    // Asks the accessor handler, which can differ from m_Handler after SetAccessorHandler.
    return m_AccessorHandler != nullptr ? m_AccessorHandler->Size(*this) : 0;
}

bool FileEntry::Lock(int operation, FileAccessor* locked)
{
    if (m_Handler == nullptr || !m_Handler->Lock(*this, operation))
        return false;
    if (locked != nullptr)
        locked->ShareLockedEntry(*this);
    return true;
}
