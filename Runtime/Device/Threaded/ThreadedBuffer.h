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

// What the client hands its callers: a buffer of the kind they asked for, which names the
// record the stream carries. The client frees the handle at DeleteBuffer; the record goes with
// the delete command (or at once on a direct client).
template<class Base> class ThreadedBufferHandle : public Base
{
public:
    explicit ThreadedBufferHandle(ThreadedBuffer* bufferRecord)
        : record(bufferRecord)
    {
    }

    GfxBuffer* GetRealBuffer() override { return record != nullptr ? record->realBuffer : nullptr; }

    ThreadedBuffer* record;
};
using ThreadedVertexBufferHandle = ThreadedBufferHandle<VertexBuffer>;
using ThreadedIndexBufferHandle = ThreadedBufferHandle<IndexBuffer>;

// The record behind a handle (null for null).
inline ThreadedBuffer* ThreadedRecordOf(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    return buffer->kind == kGfxBufferIndex ? static_cast<ThreadedIndexBufferHandle*>(buffer)->record
                                           : static_cast<ThreadedVertexBufferHandle*>(buffer)->record;
}
