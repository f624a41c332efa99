/*
 * Gives reference-counted memory data a file's interface: a position, an open mode and
 * bounds-checked seeks. Read and Write run through ReadAt and WriteAt at m_Position, and those
 * move it past the bytes transferred, so positioned calls also shift where the next sequential one
 * starts. After Close the data is gone and reads, writes and seeks fail.
 */
#include "Runtime/Serialization/Files/MemoryFile.h"

#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/IFileAdapter.h"
#include "Runtime/Serialization/Files/MultiBlocksMemoryFileData.h"
#include "Runtime/Serialization/Files/SingleBlockMemoryFileData.h"

MemoryFile::MemoryFile(MemoryLabel label, MemoryFileData* data, int mode)
    : m_Data(data)
    , m_Mode(uint32_t(mode))
    , m_Label(label)
    , m_Position(0)
{
    // Data passed in gains a reference for this file, and the caller keeps its own to release.
    if (m_Data != nullptr)
        m_Data->AddRef();
    else
        m_Data = NewFileObject<MultiBlocksMemoryFileData>(label, label, kBlockSize);
}

MemoryFile::~MemoryFile()
{
    Close();
}

bool MemoryFile::Open()
{
    return m_Data != nullptr;
}

bool MemoryFile::Close()
{
    if (m_Data != nullptr)
    {
        // Clearing the member first makes a second Close, such as the destructor's, do nothing.
        MemoryFileData* data = m_Data;
        m_Data = nullptr;
        data->Release(data->GetMemoryLabel());
    }
    return true;
}

bool MemoryFile::ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (m_Data == nullptr || m_Mode == kFileOpenWrite || m_Mode == kFileOpenAppend)
        return false;
    // Reading at or past the end succeeds with zero bytes and leaves m_Position unchanged.
    if (position >= m_Data->GetSize())
        return true;
    bytesRead = m_Data->Read(position, length, buffer);
    m_Position = position + bytesRead;
    return true;
}

bool MemoryFile::Read(uint64_t length, void* buffer, uint64_t& bytesRead)
{
    return ReadAt(m_Position, length, buffer, bytesRead);
}

bool MemoryFile::WriteAt(uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    if (m_Data == nullptr || m_Mode == kFileOpenRead)
        return false;
    bytesWritten = m_Data->Write(position, length, data);
    m_Position = position + bytesWritten;
    return true;
}

bool MemoryFile::Write(uint64_t length, const void* data, uint64_t& bytesWritten)
{
    return WriteAt(m_Position, length, data, bytesWritten);
}

bool MemoryFile::Seek(int64_t offset, int origin)
{
    if (m_Data == nullptr)
        return false;
    // From the end, the offset counts backwards: with size 100, offset 10 lands on 90, while -10
    // gives 110 and is refused.
    uint64_t size = m_Data->GetSize();
    uint64_t target;
    if (origin == kFileSeekEnd)
        target = size - uint64_t(offset);
    else if (origin == kFileSeekCurrent)
        target = m_Position + uint64_t(offset);
    else
        target = uint64_t(offset);
    // Negative results wrap to huge values and fail here with the ones past the end.
    if (target > size)
        return false;
    m_Position = target;
    return true;
}

bool MemoryFile::SetLength(uint64_t length)
{
    if (m_Data == nullptr || m_Mode == kFileOpenRead)
        return false;
    // m_Position stays put; if the new end is at or before it, Read returns zero bytes.
    m_Data->SetLength(length);
    return true;
}

uint64_t MemoryFile::Size()
{
    return m_Data != nullptr ? m_Data->GetSize() : 0;
}

FileEntry CreateMemoryFileEntry(MemoryLabel label, int mode, void* buffer, uint64_t length, bool owns)
{
    SingleBlockMemoryFileData* data = NewFileObject<SingleBlockMemoryFileData>(label, label, buffer, length, owns);
    MemoryFile* file = NewFileObject<MemoryFile>(label, label, data, mode);
    // The count goes from one at creation to two in the MemoryFile constructor, then back to one
    // here.
    data->Release(label); // the file holds the only reference now
    return MakeFileEntryForIFile(label, file, true);
}
