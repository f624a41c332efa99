#pragma once

#include "Runtime/Serialization/Files/IFile.h"

class ArchiveStorageReader;
struct ArchiveNode;

// One node of an archive presented as a read-only file. It holds one reference and one use of
// the archive file of its reader until Close.
//
// Unlike memory files, seeking to the node's size (one past the last byte) fails.
// Threads: one thread at a time; the reader synchronises the reads.
class ArchiveReadFile : public IFile
{
public:
    ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode* node);
    ~ArchiveReadFile() override;

    bool Open() override;
    bool Close() override;
    bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool Read(uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Write(uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Seek(int64_t offset, int origin) override;
    uint64_t Position() override { return m_Position; }
    bool SetLength(uint64_t length) override;
    uint64_t Size() override;

private:
    ArchiveStorageReader* m_Reader; // null once closed, or when the archive could not be opened
    const ArchiveNode* m_Node;
    uint64_t m_Position;
};
