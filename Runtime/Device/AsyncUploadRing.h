#pragma once

#include <cstddef>
#include <cstdint>

// The upload queue's ring buffer: file data is read straight into it and converted in place.
// Blocks are allocated at the write position and released in allocation order at the read
// position; a block never straddles the end, so at a wrap the unused tail is skipped and its
// start remembered as the end mark:
//
//   not wrapped:  [ free | read .. used .. write | free ]
//   wrapped:      [ used .. write | free | read .. used .. end mark | skipped ]
//
// Main thread only (the upload queue's); conversion jobs write inside blocks they were given.
class AsyncUploadRing
{
public:
    // `capacity` is a power of two; the block is 16-byte aligned (graphics-device label).
    explicit AsyncUploadRing(uint32_t capacity);
    ~AsyncUploadRing();
    AsyncUploadRing(const AsyncUploadRing&) = delete;
    AsyncUploadRing& operator=(const AsyncUploadRing&) = delete;

    // The block of n bytes, or null when it does not fit now.
    uint8_t* Allocate(uint32_t n);
    // Gives back the oldest n bytes still allocated.
    void Release(uint32_t n);

    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetReadPosition() const { return m_Read; }
    uint32_t GetWritePosition() const { return m_Write; }
    uint32_t GetEndMark() const { return m_EndMark; }
    bool IsWrapped() const { return m_Wrapped; }
    uint8_t* GetData() const { return m_Data; }

private:
    uint8_t* m_Data = nullptr;
    uint32_t m_Capacity = 0;
    uint32_t m_Read = 0;
    uint32_t m_Write = 0;
    uint32_t m_EndMark = 0;
    bool m_Wrapped = false;
};
