/*
 * Backs one index or vertex buffer with a pooled GL buffer that can be swapped for another when it
 * is too small or still in flight. Update sets the usage and size and uploads the whole contents;
 * BeginWrite later checks its range against that size. BeginWrite and EndWrite form a pair, with
 * m_Mapped and m_WriteOffset carrying the chosen path and the start of the range from one to the
 * other. EnsureStorage decides for all of them whether the current GL buffer can be kept.
 */
#include "Runtime/Device/GLES/DrawBufferGLES.h"

#include "Runtime/Device/GLES/BufferManagerGLES.h"
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

#include <cstring>

// Static gives 4, streamed 6 and the rest 5, so an index buffer never gets data usage 3 and never
// reaches the EnsureSize calls in EnsureStorage.
int IndexBufferUsageMapperGLES::Map(int usage)
{
    switch (usage)
    {
    case 0:
        return 4;
    case 2:
        return 6;
    default:
        return 5;
    }
}

int VertexBufferUsageMapperGLES::Map(int usage)
{
    // Values outside 0 to 3 count as dynamic: 3 stays 3, while 4 or -1 becomes 1.
    return usage >= 0 && usage <= 3 ? usage : 1;
}

template<class BufferBase, class UsageMapper>
DrawBufferGLES<BufferBase, UsageMapper>::DrawBufferGLES()
    : m_DataUsage(UsageMapper::Map(0))
    , m_Staging(kMemDynamicArray)
{
}

template<class BufferBase, class UsageMapper> DrawBufferGLES<BufferBase, UsageMapper>::~DrawBufferGLES()
{
    ReleaseData();
}

template<class BufferBase, class UsageMapper> void DrawBufferGLES<BufferBase, UsageMapper>::ReleaseData()
{
    if (m_Data != nullptr)
        m_Data->Release();
    m_Data = nullptr;
}

template<class BufferBase, class UsageMapper>
bool DrawBufferGLES<BufferBase, UsageMapper>::EnsureStorage(int64_t size)
{
    // A buffer in flight is given back even when it is large enough, so that a new write need not
    // wait for the draws reading it.
    if (m_Data != nullptr && (m_Data->GetSize() < size || m_Data->IsInFlight()))
        ReleaseData();
    if (m_Data != nullptr)
    {
        if (m_DataUsage == 3)
            m_Data->EnsureSize(int(size));
        return false;
    }
    m_Data = GetBufferManager().AcquireBuffer(int(size), m_DataUsage, false);
    if (m_DataUsage == 3)
        m_Data->EnsureSize(int(size));
    return true;
}

template<class BufferBase, class UsageMapper>
void DrawBufferGLES<BufferBase, UsageMapper>::Update(int usage, int mode, int64_t size, const void* data)
{
    this->mode = mode;
    if (usage != this->usage)
    {
        this->usage = usage;
        m_DataUsage = UsageMapper::Map(usage);
        // The GL buffer was acquired under the old data usage, so it is released and EnsureStorage
        // acquires one under the new.
        ReleaseData();
    }
    this->size = size;
    EnsureStorage(size);
    m_Data->Upload(0, int(size), data);
    // Without mapping, range writes upload from the staging copy, which must then hold the
    // contents a replaced GL buffer needs in full.
    if (usage != 0 && !GetGraphicsCaps().gl.hasMapBufferRange)
    {
        m_Staging.resize_uninitialized(size_t(size));
        if (data != nullptr)
            std::memcpy(m_Staging.data(), data, size_t(size));
    }
}

template<class BufferBase, class UsageMapper>
void* DrawBufferGLES<BufferBase, UsageMapper>::BeginWrite(int64_t offset, int64_t length)
{
    const int64_t size = this->size;
    // Zero asks for the rest of the buffer: with size 100, offset 40 gives 60, while offset 100
    // gives 0 and is refused below.
    if (length == 0)
        length = size - offset;
    if (offset < 0 || length <= 0 || offset + length > size)
        return nullptr;
    m_Mapped = GetGraphicsCaps().gl.hasMapBufferRange;
    if (m_Mapped)
    {
        void* pointer = nullptr;
        if (this->usage == 1)
        {
            EnsureStorage(offset + length);
            // Invalidating the whole buffer would drop the bytes this write does not cover.
            const bool whole = offset == 0 && length == size;
            const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT
                | (whole ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT);
            pointer = m_Data->Map(int(offset), int(length), access);
        }
        else if (this->usage == 2)
        {
            // Only a write at offset 0 may change GL buffers. Later ranges go into the same one,
            // perhaps in flight, and the map is unsynchronized, so the caller must not rewrite
            // bytes that earlier draws still read.
            if (offset == 0)
                EnsureStorage(size);
            pointer = m_Data->Map(
                int(offset), int(length), GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        }
        if (pointer == nullptr)
        {
            // Keeps EndWrite from flushing and unmapping a range that was never mapped.
            m_Mapped = false;
            return nullptr;
        }
        m_WriteOffset = offset;
        return pointer;
    }
    // A copy of the right size keeps its contents, because EndWrite may have to upload all of it
    // and not just the new range.
    if (m_Staging.size() != size_t(size))
        m_Staging.resize_uninitialized(size_t(size));
    m_WriteOffset = offset;
    return m_Staging.data() + offset;
}

template<class BufferBase, class UsageMapper> void DrawBufferGLES<BufferBase, UsageMapper>::EndWrite(int64_t written)
{
    if (m_Mapped)
    {
        // GL counts the flush offset from the start of the mapped range: after mapping at 256 and
        // writing 64 bytes, 0 and 64 cover bytes 256 to 319.
        m_Data->FlushMapped(0, int(written));
        m_Data->Unmap();
        m_Mapped = false;
        return;
    }
    if (m_Staging.empty())
        return;
    // The staging copy of a dynamic or streamed buffer mirrors all of it (Update keeps it).
    const bool keepsCopy = this->usage != 0;
    const bool replaced = EnsureStorage(keepsCopy ? int64_t(m_Staging.size()) : m_WriteOffset + written);
    if (replaced && keepsCopy)
    {
        // A fresh GL buffer holds nothing yet: give it every byte, not only this range.
        m_Data->Upload(0, int(m_Staging.size()), m_Staging.data());
    }
    else
    {
        m_Data->Upload(int(m_WriteOffset), int(written), m_Staging.data() + m_WriteOffset);
    }
    // A static buffer keeps no CPU copy between writes; the next BeginWrite allocates one again.
    if (this->usage == 0)
        m_Staging.clear_dealloc();
}

// The member definitions are visible only in this source file, so another base and mapper pair
// needs its own line here, matched by an extern declaration in the header.
template class DrawBufferGLES<IndexBuffer, IndexBufferUsageMapperGLES>;
template class DrawBufferGLES<VertexBuffer, VertexBufferUsageMapperGLES>;
