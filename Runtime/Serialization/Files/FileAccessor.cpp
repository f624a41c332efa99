#include "Runtime/Serialization/Files/FileAccessor.h"

#include "Runtime/Serialization/Files/FileAccessorHandler.h"

FileAccessor::FileAccessor()
    : m_IsOpen(false)
{
}

FileAccessor::~FileAccessor()
{
    if (m_IsOpen)
        Close();
}

bool FileAccessor::Open(const FileEntry& entry, int mode, uint32_t option)
{
    if (m_IsOpen)
        Close();
    m_Entry = entry;
    m_IsOpen = true;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Open(m_Entry, mode, option);
}

bool FileAccessor::Open(const char* path, int mode, uint32_t option)
{
    return Open(FileEntry(path), mode, option);
}

bool FileAccessor::Close()
{
    if (!m_IsOpen)
        return true;
    m_IsOpen = false;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Close(m_Entry);
}

bool FileAccessor::Read(uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Read(m_Entry, length, buffer, bytesRead);
}

bool FileAccessor::Write(uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Write(m_Entry, length, data, bytesWritten);
}

bool FileAccessor::ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->ReadAt(m_Entry, position, length, buffer, bytesRead);
}

bool FileAccessor::WriteAt(uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->WriteAt(m_Entry, position, length, data, bytesWritten);
}

bool FileAccessor::Seek(int64_t offset, int origin)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Seek(m_Entry, offset, origin);
}

uint64_t FileAccessor::Position()
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr ? handler->Position(m_Entry) : 0;
}

bool FileAccessor::SetLength(uint64_t length)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->SetLength(m_Entry, length);
}

uint64_t FileAccessor::Size()
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr ? handler->Size(m_Entry) : 0;
}

void FileAccessor::ShareLockedEntry(const FileEntry& locked)
{
    if (m_IsOpen)
        Close();
    m_Entry = locked;
    m_Entry.SetOpenFileData(locked.GetOpenFileData());
    m_IsOpen = false;
}
