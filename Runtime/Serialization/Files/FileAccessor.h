#pragma once

#include "Runtime/Serialization/Files/FileEntry.h"

#include <cstdint>

// An open file on an entry. It keeps its own copy of the entry; the handler that opens the file
// may rebind that copy to itself (a chain hands the entry to the member that opened it), so every
// later operation goes straight to the handler holding the file.
class FileAccessor
{
public:
    FileAccessor();
    virtual ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // The accessor counts as open from here on, also when the handler then fails, so its
    // Close and destructor give the handler the chance to free what it made.
    bool Open(const FileEntry& entry, int mode, uint32_t option = 0);
    bool Open(const char* path, int mode, uint32_t option = 0);
    // True when the accessor was never opened, else the handler's Close.
    bool Close();

    bool Read(uint64_t length, void* buffer, uint64_t& bytesRead);
    bool Write(uint64_t length, const void* data, uint64_t& bytesWritten);
    bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead);
    bool WriteAt(uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten);
    bool Seek(int64_t offset, int origin);
    uint64_t Position();
    bool SetLength(uint64_t length);
    uint64_t Size();

    bool IsOpen() const { return m_IsOpen; }
    const FileEntry& GetEntry() const { return m_Entry; }
    FileEntry& GetEntry() { return m_Entry; }

    // Takes a copy of a locked entry that shares its open file, without becoming its owner.
    void ShareLockedEntry(const FileEntry& locked);

private:
    FileEntry m_Entry;
    bool m_IsOpen;
};
