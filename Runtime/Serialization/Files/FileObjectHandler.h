#pragma once

#include "Runtime/Serialization/Files/FileSystemHandler.h"

class IFile;

// A handler whose open files are IFile objects (memory files, archive nodes): the entry's open-
// file data is the IFile, and the positioned and sequential operations go straight to it.
// Opening, closing, sizing and truncating stay with the handler, which knows what backs the file.
class FileObjectHandler : public FileSystemHandler
{
public:
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(
        FileEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Seek(FileEntry& entry, int64_t offset, int origin) override;
    uint64_t Position(const FileEntry& entry) override;

protected:
    static IFile* FileOf(const FileEntry& entry);
    static void SetFile(FileEntry& entry, IFile* file);
};
