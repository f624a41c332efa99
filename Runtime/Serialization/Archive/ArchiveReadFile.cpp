#include "Runtime/Serialization/Archive/ArchiveReadFile.h"

#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Files/FileTypes.h"

#include <algorithm>

ArchiveReadFile::ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode* node)
    : m_Reader(reader)
    , m_Node(node)
    , m_Position(0)
{
    m_Reader->AddRef();
    if (!m_Reader->Open())
    {
        m_Reader->Release(kMemFile);
        m_Reader = nullptr;
    }
}

ArchiveReadFile::~ArchiveReadFile()
{
    Close();
}

bool ArchiveReadFile::Open()
{
    return m_Reader != nullptr;
}

bool ArchiveReadFile::Close()
{
    if (m_Reader != nullptr)
    {
        m_Reader->Close();
        m_Reader->Release(kMemFile);
        m_Reader = nullptr;
    }
    return true;
}

bool ArchiveReadFile::ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (m_Reader == nullptr || position > m_Node->size || m_Node->offset > UINT64_MAX - position)
        return false;
    uint64_t count = std::min(length, m_Node->size - position);
    bool ok = m_Reader->Read(m_Node->offset + position, count, buffer, bytesRead);
    m_Position = position + bytesRead;
    return ok;
}

bool ArchiveReadFile::Read(uint64_t length, void* buffer, uint64_t& bytesRead)
{
    return ReadAt(m_Position, length, buffer, bytesRead);
}

bool ArchiveReadFile::WriteAt(uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveReadFile::Write(uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveReadFile::Seek(int64_t offset, int origin)
{
    uint64_t target;
    if (origin == kFileSeekEnd)
        target = m_Node->size - static_cast<uint64_t>(offset);
    else if (origin == kFileSeekCurrent)
        target = m_Position + static_cast<uint64_t>(offset);
    else
        target = static_cast<uint64_t>(offset);
    if (target >= m_Node->size)
        return false;
    m_Position = target;
    return true;
}

bool ArchiveReadFile::SetLength(uint64_t)
{
    return false;
}

uint64_t ArchiveReadFile::Size()
{
    return m_Node->size;
}
