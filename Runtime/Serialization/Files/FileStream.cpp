/*
 * Keeps one file open across many calls, through an entry and an accessor on the heap. Open
 * creates the pair and Close destroys it, so outside an open stream both pointers are null and the
 * other methods return 0, false or an empty path. The position is counted here from the bytes that
 * the accessor reports.
 */
#include "Runtime/Serialization/Files/FileStream.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"

FileStream::FileStream()
    : m_Entry(nullptr)
    , m_Accessor(nullptr)
    , m_Position(0)
{
}

FileStream::~FileStream()
{
    Close();
}

bool FileStream::Open(const char* path, int mode, uint32_t flags)
{
    // Lets an open stream be reused for another file; the old pair would leak otherwise.
    Close();
    m_Position = 0;
    m_Entry = NewFileObject<FileEntry>(kMemResource, path);
    m_Accessor = NewFileObject<FileAccessor>(kMemResource);

    int attempts = (flags & kRetryOpen) != 0 ? kOpenAttempts : 1;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        // Sleeps only between attempts: five failed attempts wait four times, 0.8 s in all, on the
        // calling thread.
        if (attempt > 0)
            Thread::Sleep(kRetryDelaySeconds);
        if (m_Accessor->Open(*m_Entry, mode, 0))
            return true;
    }
    Close();
    return false;
}

bool FileStream::Close()
{
    bool result = true;
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        CoreString message("Closing file ");
        message += m_Entry != nullptr ? m_Entry->Path() : "";
        WriteLogEntry(message.c_str(), 0, "", 0, kLogModeError | kLogModeEngineError, 0);
        result = false;
    }
    // Reached after a failed close as well, so the stream always ends up empty. Open and the
    // destructor also come here with nothing open, so the pointers can be null.
    DeleteFileObject(m_Accessor, kMemResource);
    DeleteFileObject(m_Entry, kMemResource);
    m_Accessor = nullptr;
    m_Entry = nullptr;
    return result;
}

uint64_t FileStream::Read(void* buffer, uint64_t length)
{
    if (m_Accessor == nullptr)
        return 0;
    uint64_t bytesRead = 0;
    m_Accessor->Read(length, buffer, bytesRead);
    m_Position += bytesRead;
    return bytesRead;
}

uint64_t FileStream::ReadAt(uint64_t offset, void* buffer, uint64_t length)
{
    if (m_Accessor == nullptr)
        return 0;
    uint64_t bytesRead = 0;
    m_Accessor->ReadAt(offset, length, buffer, bytesRead);
    // Set from the offset, not added to the old position: a read at 100 that gets 20 of 50 bytes
    // leaves it at 120, and one that gets none leaves it at 100.
    m_Position = offset + bytesRead;
    return bytesRead;
}

bool FileStream::Write(const void* data, uint64_t length)
{
    if (m_Accessor == nullptr)
        return false;
    uint64_t bytesWritten = 0;
    bool ok = m_Accessor->Write(length, data, bytesWritten);
    // A partial write still advances the position, by 30 if 30 of 50 bytes went out, although the
    // call returns false.
    m_Position += bytesWritten;
    return ok && bytesWritten == length;
}

uint64_t FileStream::Size() const
{
    return m_Entry != nullptr ? m_Entry->Size() : 0;
}

bool FileStream::Lock(int operation)
{
    return m_Entry != nullptr && m_Entry->Lock(operation);
}

const char* FileStream::Path() const
{
    return m_Entry != nullptr ? m_Entry->Path() : "";
}
