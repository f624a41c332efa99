/*
 * Passes the open-file calls of an entry straight to one IFile, which keeps the position and the
 * contents itself. MakeFileEntryForIFile allocates the adapter, and Close is where it is freed.
 */
#include "Runtime/Serialization/Files/IFileAdapter.h"

#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/IFile.h"

IFileAdapter::IFileAdapter(MemoryLabel label, IFile* file, bool ownsFile)
    : m_File(file)
    , m_Label(label)
    , m_OwnsFile(ownsFile)
{
}

bool IFileAdapter::Open(FileEntry& entry, int, uint32_t)
{
    // The file's own Open is not called here; the entry just receives the pointer as its open-file
    // data.
    entry.SetOpenFileData(m_File);
    return true;
}

bool IFileAdapter::ReadAt(FileEntry&, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    return m_File->ReadAt(position, length, buffer, bytesRead);
}

bool IFileAdapter::Read(FileEntry&, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    return m_File->Read(length, buffer, bytesRead);
}

bool IFileAdapter::WriteAt(FileEntry&, uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    return m_File->WriteAt(position, length, data, bytesWritten);
}

bool IFileAdapter::Write(FileEntry&, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    return m_File->Write(length, data, bytesWritten);
}

bool IFileAdapter::Close(FileEntry& entry)
{
    bool result = true;
    if (m_OwnsFile)
    {
        // The result is saved because the file is freed next. An owned file must have been
        // allocated under m_Label, the label it is freed with.
        result = m_File->Close();
        DeleteFileObject(m_File, m_Label);
    }
    entry.SetAccessorHandler(nullptr);
    entry.SetOpenFileData(nullptr);
    // This has to come last: no member may be touched afterwards, which is why the result sits in
    // a local.
    DeleteFileObject(this, m_Label);
    return result;
}

bool IFileAdapter::Seek(FileEntry&, int64_t offset, int origin)
{
    return m_File->Seek(offset, origin);
}

uint64_t IFileAdapter::Position(const FileEntry&)
{
    return m_File->Position();
}

bool IFileAdapter::SetLength(FileEntry&, uint64_t length)
{
    return m_File->SetLength(length);
}

uint64_t IFileAdapter::Size(const FileEntry&)
{
    return m_File->Size();
}

FileEntry MakeFileEntryForIFile(MemoryLabel label, IFile* file, bool ownsFile)
{
    FileEntry entry;
    // The first label places the adapter; the second is stored in it for Close.
    entry.SetAccessorHandler(NewFileObject<IFileAdapter>(label, label, file, ownsFile));
    return entry;
}
