/*
 * Creates and deletes the index buffer and the per-stream vertex buffers that a mesh draws from,
 * and lists them for a draw. Buffers come from the graphics device and go back to it; when there
 * is no device the pointers are just cleared, so a delete can be repeated. The destructor takes
 * the same path as an explicit DeleteAllBuffers.
 */
#include "Runtime/MeshRendering/SharedMeshRenderingData.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"

#include <new>

SharedMeshRenderingData::~SharedMeshRenderingData()
{
    DeleteAllBuffers();
    m_VertexFormat = nullptr;
}

SharedMeshRenderingData* SharedMeshRenderingData::Create()
{
    // The object is built with placement new in labelled storage, so it has to be freed through
    // Release with the same label, kMemVertexData, and not with a plain delete.
    void* memory = MallocLabeled(sizeof(SharedMeshRenderingData), 16, kMemVertexData, 0, __FILE__, __LINE__);
    return new (memory) SharedMeshRenderingData();
}

void SharedMeshRenderingData::CreateIndexBuffer()
{
    if (m_IndexBuffer == nullptr)
    {
        if (GfxDevice* device = GetGfxDeviceNoCheck())
            m_IndexBuffer = device->CreateIndexBuffer();
    }
}

void SharedMeshRenderingData::DeleteIndexBuffer()
{
    if (m_IndexBuffer == nullptr)
        return;
    if (GfxDevice* device = GetGfxDeviceNoCheck())
        device->DeleteBuffer(m_IndexBuffer);
    m_IndexBuffer = nullptr;
}

void SharedMeshRenderingData::DeleteVertexBuffer(int stream)
{
    Stream& entry = m_Streams[stream];
    if (entry.buffer != nullptr)
    {
        if (GfxDevice* device = GetGfxDeviceNoCheck())
            device->DeleteBuffer(entry.buffer);
    }
    entry.buffer = nullptr;
    entry.stride = 0;
}

void SharedMeshRenderingData::DeleteAllBuffers()
{
    DeleteIndexBuffer();
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        DeleteVertexBuffer(stream);
}

bool SharedMeshRenderingData::HasBuffers() const
{
    if (m_IndexBuffer != nullptr)
        return true;
    for (const Stream& stream : m_Streams)
    {
        if (stream.buffer != nullptr)
            return true;
    }
    return false;
}

bool SharedMeshRenderingData::AppendStreams(MeshBuffers& out) const
{
    bool appended = false;
    for (const Stream& stream : m_Streams)
    {
        // Streams are taken as a prefix: with buffers in streams 0 and 2 only, stream 0 is
        // appended and the loop ends at stream 1.
        if (stream.buffer == nullptr || out.streamCount >= MeshBuffers::kMaxStreams)
            break;
        out.streams[out.streamCount] = VertexStreamSource {stream.buffer, stream.stride};
        ++out.streamCount;
        appended = true;
    }
    return appended;
}
