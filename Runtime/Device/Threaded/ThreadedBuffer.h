#pragma once

#include "Runtime/Device/GfxBuffer.h"

#include <cstdint>

// The client's handle of an index or vertex buffer. The caller may use it at once; the worker
// creates the real buffer when it meets the create command and keeps it here.
//
// Threads: the client writes the GfxBuffer part and the write block; only the worker (in stream
// order) touches the real buffer.
class ThreadedBuffer : public GfxBuffer
{
public:
    explicit ThreadedBuffer(GfxBufferKind bufferKind)
        : GfxBuffer(bufferKind)
    {
    }
    // The real buffer is the real device's to delete (DeleteBuffer).
    ~ThreadedBuffer() override = default;
    void RenewStorage() override { }

    void* writeBlock = nullptr;
    uint64_t writeOffset = 0;
    uint64_t writeSize = 0;
    GfxBuffer* realBuffer = nullptr;
};
