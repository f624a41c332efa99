#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/IFile.h"

class MemoryFileData;

// An open in-memory file: an access mode and a position over shared contents.
// Threads: one thread at a time; the contents synchronise themselves.
class MemoryFile : public IFile
{
public:
    static constexpr uint64_t kBlockSize = 8192;

    // Takes a reference on `data`; without data it makes new empty multi-block contents.
    MemoryFile(MemoryLabel label, MemoryFileData* data, int mode);
    ~MemoryFile() override;

    bool Open() override;
    bool Close() override;
    bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool Read(uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Write(uint64_t length, const void* data, uint64_t& bytesWritten) override;
    // From the end means size - offset here (the local handler counts size + offset).
    bool Seek(int64_t offset, int origin) override;
    uint64_t Position() override { return m_Position; }
    bool SetLength(uint64_t length) override;
    uint64_t Size() override;

    MemoryFileData* GetData() const { return m_Data; }

private:
    MemoryFileData* m_Data; // one reference; null after Close
    uint32_t m_Mode;
    [[maybe_unused]] MemoryLabel m_Label;
    uint64_t m_Position;
};

// An entry over a plain buffer that any file-system reader or writer accepts. With `owns` the
// buffer is freed with the label when the contents go.
FileEntry CreateMemoryFileEntry(MemoryLabel label, int mode, void* buffer, uint64_t length, bool owns);
