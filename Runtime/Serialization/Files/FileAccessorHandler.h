#pragma once

#include <cstdint>

class FileEntry;

// The open-file half of a handler: what a FileAccessor calls on the file it holds open. An
// entry's accessor handler owns the entry's open-file data from a successful Open until Close.
class FileAccessorHandler
{
public:
    virtual ~FileAccessorHandler() = default;

    virtual bool Open(FileEntry& entry, int mode, uint32_t option) = 0;
    virtual bool ReadAt(FileEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool Read(FileEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool WriteAt(FileEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten)
        = 0;
    virtual bool Write(FileEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) = 0;
    virtual bool Close(FileEntry& entry) = 0;
    virtual bool Seek(FileEntry& entry, int64_t offset, int origin) = 0;
    virtual uint64_t Position(const FileEntry& entry) = 0;
    virtual bool SetLength(FileEntry& entry, uint64_t length) = 0;
    // The size of the open file, or of the named file when the entry is not open.
    virtual uint64_t Size(const FileEntry& entry) = 0;
};
