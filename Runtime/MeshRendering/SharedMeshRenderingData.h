#pragma once

#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/MeshRendering/VertexData.h"

#include <cstdint>

class IndexBuffer;
class MeshVertexFormat;
class VertexBuffer;

// A mesh's device buffers: the index buffer, one vertex buffer per stream and their layout. Render
// nodes hold it while they draw; the last release deletes the buffers. Each record owns its
// buffers alone, so a copy made while a node holds the old record starts without any (the mesh
// then uploads everything into the copy) and no buffer is ever deleted twice.
//
// Threads: changed on the main thread while the count is 1; holders read it from the thread
// that owns the device.
class SharedMeshRenderingData : public ThreadSharedObject
{
public:
    struct Stream
    {
        VertexBuffer* buffer = nullptr;
        uint32_t stride = 0;
    };

    SharedMeshRenderingData() = default;
    ~SharedMeshRenderingData() override;

    // A new record with memory label 14.
    static SharedMeshRenderingData* Create();

    void CreateIndexBuffer();
    void DeleteIndexBuffer();
    void DeleteVertexBuffer(int stream);
    void DeleteAllBuffers();
    bool HasBuffers() const;
    // Appends the streams in order up to the first without a buffer (at most four in all);
    // false when none was appended.
    bool AppendStreams(MeshBuffers& out) const;

    IndexBuffer* m_IndexBuffer = nullptr;
    Stream m_Streams[kMaxVertexStreams];
    MeshVertexFormat* m_VertexFormat = nullptr;
};
