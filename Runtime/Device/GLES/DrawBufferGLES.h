#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GfxBuffer.h"

#include <cstdint>

class DataBufferGLES;

// Buffer usage (0 static, 1 dynamic, 2 streamed, 3 stream-out) to the pooled GL buffer's usage.
struct IndexBufferUsageMapperGLES
{
    static int Map(int usage);
};
struct VertexBufferUsageMapperGLES
{
    static int Map(int usage);
};

// An index or vertex buffer of the GL back end: at most one pooled GL buffer, written through
// glMapBufferRange where the driver has it, else through a CPU staging copy uploaded at the end
// of each write.
template<class BufferBase, class UsageMapper> class DrawBufferGLES : public BufferBase
{
public:
    DrawBufferGLES();
    ~DrawBufferGLES() override;
    DrawBufferGLES(const DrawBufferGLES&) = delete;
    DrawBufferGLES& operator=(const DrawBufferGLES&) = delete;

    void Update(int usage, int mode, int64_t size, const void* data);
    // Null for a range outside the buffer and, when mapping, for usages other than 1 and 2.
    void* BeginWrite(int64_t offset, int64_t length);
    void EndWrite(int64_t written);

    DataBufferGLES* GetDataBuffer() const { return m_Data; }
    int GetDataUsage() const { return m_DataUsage; }
    size_t GetStagingCapacity() const { return m_Staging.capacity(); }
    // Storage of at least `size` bytes not in flight, for writes the GPU makes (transform
    // feedback). Returns whether a different GL buffer now backs the contents.
    bool EnsureStorage(int64_t size);

private:
    void ReleaseData();

    DataBufferGLES* m_Data = nullptr;
    int m_DataUsage;
    dynamic_array<uint8_t> m_Staging;
    bool m_Mapped = false;
    int64_t m_WriteOffset = 0;
};

using IndexBufferGLES = DrawBufferGLES<IndexBuffer, IndexBufferUsageMapperGLES>;
using VertexBufferGLES = DrawBufferGLES<VertexBuffer, VertexBufferUsageMapperGLES>;

extern template class DrawBufferGLES<IndexBuffer, IndexBufferUsageMapperGLES>;
extern template class DrawBufferGLES<VertexBuffer, VertexBufferUsageMapperGLES>;
