/*
 * Gives back the counted references a queued draw holds, and turns them into the buffers and
 * declaration of one draw. A fresh call takes the index buffer and streams of the main mesh, lays
 * a replacement over stream 0, adds the second mesh's streams, and closes with default streams and
 * the declaration. An appending call leaves the index buffer and declaration to its caller.
 */
#include "Runtime/MeshRendering/MeshRendererNodeData.h"

#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/MeshRendering/SharedMeshData.h"
#include "Runtime/MeshRendering/SharedMeshRenderingData.h"

void MeshRendererNodeData::Release()
{
    for (SharedMeshData** shared : {&mesh, &additionalMesh})
    {
        // Nulling the pointer after its release makes a second call find nothing to drop.
        if (*shared != nullptr)
            (*shared)->Release(kMemVertexData);
        *shared = nullptr;
    }
    for (SharedMeshRenderingData** rendered : {&rendering, &additionalRendering})
    {
        if (*rendered != nullptr)
            (*rendered)->Release(kMemVertexData);
        *rendered = nullptr;
    }
}

bool GetDrawBuffersFromNodeData(const MeshRendererNodeData& data, uint32_t channelMask, MeshBuffers& out, bool append)
{
    if (data.rendering == nullptr || data.mesh == nullptr || data.rendering->m_VertexFormat == nullptr
        || data.mesh->m_VertexData.GetVertexCount() == 0)
    {
        out = MeshBuffers();
        return false;
    }
    if (!append)
    {
        out.indexBuffer = data.rendering->m_IndexBuffer;
        out.streamCount = 0;
    }
    data.rendering->AppendStreams(out);
    if (data.replacementStream0 != nullptr)
    {
        out.streams[0].buffer = data.replacementStream0;
        if (out.streamCount < 1)
            out.streamCount = 1;
    }
    uint32_t present = data.rendering->m_VertexFormat->GetAvailableChannels();
    MeshVertexFormat* extra = nullptr;
    // These streams must follow the main mesh's, because the declaration numbers them in that
    // order. If none are added, extra stays null and the declaration leaves that format out.
    if (data.additionalRendering != nullptr && data.additionalRendering->m_VertexFormat != nullptr
        && data.additionalRendering->AppendStreams(out))
    {
        extra = data.additionalRendering->m_VertexFormat;
        present |= extra->GetAvailableChannels();
    }
    if (!append)
    {
        if (GfxDevice* device = GetGfxDeviceNoCheck())
            AddDefaultVertexStreams(*device, out, int(data.mesh->m_VertexData.GetVertexCount()), channelMask, present);
        out.declaration = data.rendering->m_VertexFormat->GetVertexDeclaration(channelMask, extra);
    }
    return out.indexBuffer != nullptr || out.streamCount > 0;
}
