/*
 * Draws submeshes from a mesh's own vertex and index buffers. DrawMeshSubMesh fetches the buffers
 * for the channels in the binding, and DrawMeshBuffers picks the submesh's range and issues the
 * device draw; the matrix and immediate forms both go through DrawMeshSubMesh. Without a device,
 * buffers or vertices nothing is drawn and no error is returned.
 */
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/MeshRendering/Mesh.h"

bool IsTessellationActive(const GfxDevice& device)
{
    return device.IsShaderActive(kShaderStageHull) || device.IsShaderActive(kShaderStageDomain);
}

void DrawMeshSubMesh(const VertexChannelBinding& channels, Mesh& mesh, int subMeshIndex, Mesh* additional)
{
    MeshBuffers buffers;
    if (!mesh.GetDrawBuffers(buffers, channels.channelMask, additional))
        return;
    if (buffers.indexBuffer != nullptr)
        DrawMeshBuffers(buffers, mesh, channels, subMeshIndex);
}

void DrawMeshBuffers(const MeshBuffers& buffers, Mesh& mesh, const VertexChannelBinding& channels, int subMeshIndex)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (device == nullptr)
        return;
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return;
    // Compared unsigned: a negative index clamps to the last submesh too.
    const uint32_t index = uint32_t(subMeshIndex) < count ? uint32_t(subMeshIndex) : count - 1;
    // Depends on the stages bound at this moment, so the pass must be applied before the draw.
    const DeviceDrawRange range = mesh.GetSubMeshDrawRange(index, IsTessellationActive(*device));
    if (range.vertexCount == 0)
        return;
    device->DrawBuffers(
        buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, channels);
}

void DrawMeshWithMatrix(const VertexChannelBinding& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (device == nullptr)
        return;
    // Both are read before anything is set, since they are what the end of the function puts back.
    const Matrix4x4f world = device->GetWorldMatrix();
    const Matrix4x4f view = device->GetViewMatrix();
    const RenderManager* manager = GetRenderManagerPtr();
    // Without a current camera the device keeps the view it has.
    if (const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr)
        device->SetViewMatrix(camera->GetWorldToCameraMatrix());
    SetObjectMatrixOnDevice(matrix, 1);
    // Only -1 means every submesh. Another negative index takes the single draw, where it clamps
    // to the last submesh.
    if (subMeshIndex == -1)
    {
        for (uint32_t index = 0; index < mesh.GetSubMeshCount(); ++index)
            DrawMeshSubMesh(channels, mesh, int(index));
    }
    else
        DrawMeshSubMesh(channels, mesh, subMeshIndex);
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
}

void DrawMeshImmediate(const VertexChannelBinding& channels, Mesh& mesh, uint32_t /*channelMask*/)
{
    DrawMeshSubMesh(channels, mesh, 0);
}
