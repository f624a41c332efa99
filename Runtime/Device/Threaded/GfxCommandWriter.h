#pragma once

#include "Runtime/CoreServices/Streams/CrossThreadRingBuffer.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"

#include <cstdint>
#include <cstring>

// The item routines that put records into a command stream: each item is reserved in the ring
// with its size and alignment, exactly as the reader takes it back. The client device writes
// through these; so do the tests, by hand.
class GfxCommandWriter
{
public:
    explicit GfxCommandWriter(CrossThreadRingBuffer& ring)
        : m_Ring(ring)
    {
    }

    CrossThreadRingBuffer& GetRing() { return m_Ring; }
    // While a display list is recorded every data block goes inline, whatever its size.
    void SetRecordingDisplayList(bool recording) { m_RecordingDisplayList = recording; }

    void WriteCommand(GfxCommandId id) { WriteValue<uint32_t>(id); }
    // A 4-aligned item of the value's size.
    template<class T> void WriteValue(const T& value) { WriteItem(&value, sizeof(T), 4); }
    // An item that starts at a multiple of 8: pointers, 64-bit values and records led by one.
    template<class T> void WriteValue8(const T& value) { WriteItem(&value, sizeof(T), 8); }
    // `size` bytes as one item padded to a multiple of 4.
    void WriteItem(const void* data, uint32_t size, uint32_t alignment = 4);
    // Bulk bytes: by reference when the caller keeps them, else inline up to half the ring,
    // larger ones as a large block (never while recording a display list).
    void WriteDataBlock(const void* data, uint32_t size, bool byReference);
    void WriteLargeBlock(const void* data, uint32_t size);
    // A name: its byte count with the terminating zero, then the bytes with the zero.
    void WriteText(const char* text);
    void WriteTextBody(const char* text, uint32_t sizeWithZero);
    void Publish() { m_Ring.PublishWritePosition(); }

private:
    CrossThreadRingBuffer& m_Ring;
    bool m_RecordingDisplayList = false;
};
