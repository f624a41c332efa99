#pragma once

#include "Runtime/Serialization/Files/MemoryFileData.h"

// Contents in one contiguous buffer, usually a view of memory the caller already has. A borrowed
// buffer is never freed and never grows in place: writes stop at its capacity, and growing the
// length copies it into an owned buffer.
class SingleBlockMemoryFileData : public MemoryFileData
{
public:
    // A buffer with a length becomes the contents (borrowed; with `owns`, taken over and freed
    // with the label). No buffer but a length reserves an empty owned buffer of that capacity.
    SingleBlockMemoryFileData(MemoryLabel label, void* buffer, uint64_t length, bool owns);
    ~SingleBlockMemoryFileData() override;

    bool LockData(void*& data) override;
    void UnlockData(void* data) override;
    uint64_t Read(uint64_t position, uint64_t length, void* buffer) override;
    uint64_t Write(uint64_t position, uint64_t length, const void* data) override;
    void SetLength(uint64_t length) override;
    uint64_t GetSize() override;

private:
    void Reallocate(uint64_t capacity);

    uint8_t* m_Data;
    uint64_t m_Length;
    uint64_t m_Capacity;
    bool m_Borrowed;
    bool m_Owned; // freed with the label when the data goes
};
