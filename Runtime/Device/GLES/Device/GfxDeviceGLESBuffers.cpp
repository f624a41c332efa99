/*
 * Vertex and index buffers are created, filled and destroyed here behind generic GfxBuffer
 * pointers. Creation allocates under kMemGfxDevice and hands the object to LinkBuffer, and
 * DeleteBuffer undoes both steps. The calls in between read the buffer's kind to choose the
 * concrete class for the cast, where whatever is not an index buffer is treated as a vertex
 * buffer. Uploaded bytes are added to frameStats under the same split.
 */
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"

#include "Runtime/CoreServices/Memory/LabelledNew.h"
#include "Runtime/Device/GLES/DrawBufferGLES.h"

IndexBuffer* GfxDeviceGLES::CreateIndexBuffer()
{
    IndexBufferGLES* buffer = NewLabelled<IndexBufferGLES>(kMemGfxDevice);
    LinkBuffer(buffer);
    return buffer;
}

VertexBuffer* GfxDeviceGLES::CreateVertexBuffer()
{
    VertexBufferGLES* buffer = NewLabelled<VertexBufferGLES>(kMemGfxDevice);
    LinkBuffer(buffer);
    return buffer;
}

void GfxDeviceGLES::UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, uint32_t)
{
    if (buffer == nullptr)
        return;
    if (buffer->kind == kGfxBufferIndex)
        static_cast<IndexBufferGLES*>(buffer)->Update(usage, mode, int64_t(size), data);
    else
        static_cast<VertexBufferGLES*>(buffer)->Update(usage, mode, int64_t(size), data);
    // An update with null data still reaches the buffer but is not counted, as no bytes were
    // supplied.
    if (data != nullptr)
        frameStats.AddBufferUpload(buffer->kind == kGfxBufferIndex, size);
}

void* GfxDeviceGLES::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    if (buffer == nullptr)
        return nullptr;
    if (buffer->kind == kGfxBufferIndex)
        return static_cast<IndexBufferGLES*>(buffer)->BeginWrite(int64_t(offset), int64_t(size));
    return static_cast<VertexBufferGLES*>(buffer)->BeginWrite(int64_t(offset), int64_t(size));
}

void GfxDeviceGLES::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    if (buffer == nullptr)
        return;
    if (buffer->kind == kGfxBufferIndex)
        static_cast<IndexBufferGLES*>(buffer)->EndWrite(int64_t(bytesWritten));
    else
        static_cast<VertexBufferGLES*>(buffer)->EndWrite(int64_t(bytesWritten));
    // Counts the bytes the caller reports as written, not the size requested in BeginBufferWrite.
    frameStats.AddBufferUpload(buffer->kind == kGfxBufferIndex, bytesWritten);
}

void GfxDeviceGLES::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // Unlinking comes first, while the object is still alive.
    UnlinkBuffer(buffer);
    if (buffer->kind == kGfxBufferIndex)
        DeleteLabelled(static_cast<IndexBufferGLES*>(buffer), kMemGfxDevice);
    else
        DeleteLabelled(static_cast<VertexBufferGLES*>(buffer), kMemGfxDevice);
}

VertexDeclaration* GfxDeviceGLES::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    return m_VertexDeclarations.GetVertexDeclaration(layout);
}
