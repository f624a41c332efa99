#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Serialization/Files/FileAccessorHandler.h"
#include "Runtime/Serialization/Files/FileEntry.h"

class IFile;

// Serves one IFile to a FileAccessor, so that code written against entries can read an object
// that has no path. It lives from MakeFileEntryForIFile until the accessor that opened it
// closes; closing destroys it (and, when it owns the file, the file too).
class IFileAdapter : public FileAccessorHandler
{
public:
    IFileAdapter(MemoryLabel label, IFile* file, bool ownsFile);

    bool Open(FileEntry& entry, int mode, uint32_t option) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(
        FileEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, int origin) override;
    uint64_t Position(const FileEntry& entry) override;
    bool SetLength(FileEntry& entry, uint64_t length) override;
    uint64_t Size(const FileEntry& entry) override;

private:
    IFile* m_File;
    MemoryLabel m_Label;
    bool m_OwnsFile;
};

// An entry with an empty path and no path handler whose accessor handler is a new adapter for
// the file.
FileEntry MakeFileEntryForIFile(MemoryLabel label, IFile* file, bool ownsFile);
