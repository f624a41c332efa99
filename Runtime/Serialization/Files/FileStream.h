#pragma once

#include <cstdint>

class FileAccessor;
class FileEntry;

// A heap-owned entry and accessor for long-lived readers and writers, with its own position:
// 0 after an open, the end of the last positioned read, advanced by every read and write.
class FileStream
{
public:
    // Bit of Open's flags: retry a failed open (5 attempts, 0.2 s apart).
    static constexpr uint32_t kRetryOpen = 0x2;
    static constexpr int kOpenAttempts = 5;
    static constexpr double kRetryDelaySeconds = 0.2;

    FileStream();
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    bool Open(const char* path, int mode, uint32_t flags = 0);
    bool Close();
    // Holds an entry and an accessor; stays true after a failed read or write until Close.
    bool IsOpen() const { return m_Entry != nullptr && m_Accessor != nullptr; }

    uint64_t Read(void* buffer, uint64_t length);
    uint64_t ReadAt(uint64_t offset, void* buffer, uint64_t length);
    // True only when the write succeeded and wrote every byte.
    bool Write(const void* data, uint64_t length);
    uint64_t Size() const;
    bool Lock(int operation);

    uint64_t GetPosition() const { return m_Position; }
    const char* Path() const;

private:
    FileEntry* m_Entry;
    FileAccessor* m_Accessor;
    uint64_t m_Position;
};
