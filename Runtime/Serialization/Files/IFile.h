#pragma once

#include <cstdint>

// An open file that exists only as an object: a memory file, a node of an archive. The file
// system reaches one through the handler that made it, or through an IFileAdapter.
class IFile
{
public:
    virtual ~IFile() = default;

    virtual bool Open() = 0;
    virtual bool Close() = 0;
    virtual bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool Read(uint64_t length, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool WriteAt(uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten) = 0;
    virtual bool Write(uint64_t length, const void* data, uint64_t& bytesWritten) = 0;
    virtual bool Seek(int64_t offset, int origin) = 0;
    virtual uint64_t Position() = 0;
    virtual bool SetLength(uint64_t length) = 0;
    virtual uint64_t Size() = 0;
    virtual bool ReservedQuery() { return true; }
};
