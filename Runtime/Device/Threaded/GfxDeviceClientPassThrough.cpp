// The client's plain forwarded operations: immediate geometry, null-geometry draws, the dynamic
// VBO's frame end, depth bias, the active display, asynchronous uploads, shared objects handed
// over with their reference, statistics kept on both sides, and the real device's own answers.
#include "Runtime/Device/Threaded/GfxDeviceClient.h"

#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"

void GfxDeviceClient::EndDynamicVBOFrame(uint32_t frameIndex)
{
    if (m_Threaded)
    {
        WriteCommandValue(kGfxCmd_EndDynamicVBOFrame, frameIndex);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->EndDynamicVBOFrame(frameIndex);
}

void GfxDeviceClient::WriteImmediateXYZ(GfxCommandId id, float x, float y, float z)
{
    const float xyz[3] = {x, y, z};
    WriteCommandValue(id, xyz);
}

void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    if (m_Serializing)
    {
        WriteImmediateXYZ(kGfxCmd_ImmediateVertex, x, y, z);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateVertex(x, y, z);
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    if (m_Serializing)
        WriteImmediateXYZ(kGfxCmd_ImmediateNormal, x, y, z);
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateNormal(x, y, z);
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z)
{
    if (m_Serializing)
        WriteImmediateXYZ(kGfxCmd_ImmediateTexCoordAll, x, y, z);
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateTexCoordAll(x, y, z);
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    if (m_Serializing)
    {
        const float rgba[4] = {r, g, b, a};
        WriteCommandValue(kGfxCmd_ImmediateColor, rgba);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateColor(r, g, b, a);
}

void GfxDeviceClient::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (m_Serializing)
    {
        const float xyz[3] = {x, y, z};
        WriteCommandValue(kGfxCmd_ImmediateTexCoord, uint32_t(unit));
        Writer().WriteValue(xyz);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateTexCoord(unit, x, y, z);
}

void GfxDeviceClient::ImmediateBegin(int primitiveType, const VertexChannelBinding* binding)
{
    if (m_Serializing)
    {
        WriteCommandValue(
            kGfxCmd_ImmediateBegin, GfxImmediateBeginPayload {primitiveType, binding != nullptr ? 1u : 0u});
        if (binding != nullptr)
            Writer().WriteValue(*binding);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateBegin(primitiveType, binding);
}

void GfxDeviceClient::DrawNullGeometry(int topology, int vertexCount, int instanceCount)
{
    if (m_Serializing)
    {
        const int32_t values[3] = {topology, vertexCount, instanceCount};
        WriteCommandValue(kGfxCmd_DrawNullGeometry, values);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DrawNullGeometry(topology, vertexCount, instanceCount);
}

void GfxDeviceClient::DrawNullGeometryIndirect(int topology, ComputeBufferID argumentBuffer, uint32_t offset)
{
    if (m_Serializing)
    {
        const int32_t values[3] = {topology, int32_t(argumentBuffer), int32_t(offset)};
        WriteCommandValue(kGfxCmd_DrawNullGeometryIndirect, values);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DrawNullGeometryIndirect(topology, argumentBuffer, offset);
}

void GfxDeviceClient::SetGlobalDepthBias(float bias, float slopeBias)
{
    depthBias = bias;
    slopeDepthBias = slopeBias;
    if (m_Serializing)
    {
        WriteCommandValue(kGfxCmd_SetGlobalDepthBias, bias);
        Writer().WriteValue(slopeBias);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetGlobalDepthBias(bias, slopeBias);
}

bool GfxDeviceClient::SetActiveDisplay(int displayIndex)
{
    if (m_Serializing)
    {
        WriteCommandValue(kGfxCmd_SetActiveDisplay, int32_t(displayIndex));
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetActiveDisplay(displayIndex);
    return true;
}

void GfxDeviceClient::CreateConstantBuffer(int32_t nameID, int size)
{
    if (m_Serializing)
    {
        const int32_t values[2] = {nameID, int32_t(size)};
        WriteCommandValue(kGfxCmd_CreateConstantBuffer, values);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->CreateConstantBuffer(nameID, size);
}

// The caller's reference goes with the command: the worker drops it after the records before it
// that read the data by reference.
void GfxDeviceClient::HandOverReference(GfxCommandId id, ThreadSharedObject* object,
    void (GfxDevice::*release)(ThreadSharedObject*), MemoryLabel label)
{
    if (m_Threaded)
        WriteCommandPointer(id, object);
    else if (m_RealDevice != nullptr)
        (m_RealDevice->*release)(object);
    else
        object->Release(label);
}

void GfxDeviceClient::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    HandOverReference(kGfxCmd_ReleaseSharedMeshData, data, &GfxDevice::ReleaseSharedMeshData, kMemVertexData);
}

void GfxDeviceClient::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    HandOverReference(kGfxCmd_ReleaseSharedTextureData, data, &GfxDevice::ReleaseSharedTextureData, kMemTexture);
}

void GfxDeviceClient::ReleaseAsyncCommandArg(ThreadSharedObject* argument)
{
    HandOverReference(kGfxCmd_ReleaseAsyncCommandArg, argument, &GfxDevice::ReleaseAsyncCommandArg, kMemTempJobAlloc);
}

void GfxDeviceClient::ProcessAsyncUploads(int timeSliceMs, int bufferSizeMB)
{
    if (m_Serializing)
    {
        const int32_t values[2] = {timeSliceMs, bufferSizeMB};
        WriteCommandValue(kGfxCmd_ProcessAsyncUploads, values);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ProcessAsyncUploads(timeSliceMs, bufferSizeMB);
}

void GfxDeviceClient::SyncAsyncUpload(
    int32_t textureID, AsyncUploadRequest* request, uint32_t completionCounter, int bufferSizeMB)
{
    if (!SerializesSynchronous())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SyncAsyncUpload(textureID, request, completionCounter, bufferSizeMB);
        return;
    }
    struct
    {
        AsyncUploadRequest* request;
        uint64_t counter;
    } pending {request, completionCounter};
    GfxCommandWriter& live = m_Contexts[0].writer;
    live.WriteCommand(kGfxCmd_SyncAsyncUpload);
    live.WriteValue(textureID);
    live.WriteValue8(pending);
    live.WriteValue(int32_t(bufferSizeMB));
    WaitForLiveWorker();
}

void GfxDeviceClient::SaveStats()
{
    savedStats.CopyFrom(frameStats);
    if (m_Serializing)
        Writer().WriteCommand(kGfxCmd_SaveStats);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SaveStats();
}

void GfxDeviceClient::RestoreStats()
{
    frameStats.CopyFrom(savedStats);
    if (m_Serializing)
        Writer().WriteCommand(kGfxCmd_RestoreStats);
    else if (m_RealDevice != nullptr)
        m_RealDevice->RestoreStats();
}

void GfxDeviceClient::CollectRenderThreadStats()
{
    if (m_Threaded)
    {
        // The snapshot the worker took at the previous collection; this command takes the next.
        if (m_Worker != nullptr)
            m_Worker->CopyStatsSnapshot(frameStats);
        Writer().WriteCommand(kGfxCmd_CollectRenderThreadStats);
    }
    else if (m_RealDevice != nullptr)
        frameStats.CopyFrom(m_RealDevice->GetFrameStats());
}

void GfxDeviceClient::CopyBuiltinParamsFrom(const GfxDevice& other)
{
    builtinParams = other.GetBuiltinParams();
    for (RenderSurfaceBase*& color : m_ActiveColor)
        color = nullptr;
    m_ActiveDepth = nullptr;
    m_ActiveColorCount = 0;
}

bool GfxDeviceClient::IsRenderTargetSizeSupported(int width, int height) const
{
    return m_RealDevice != nullptr ? m_RealDevice->IsRenderTargetSizeSupported(width, height)
                                   : GfxDevice::IsRenderTargetSizeSupported(width, height);
}

int GfxDeviceClient::GetDefaultRenderTextureFormat() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultRenderTextureFormat()
                                   : GfxDevice::GetDefaultRenderTextureFormat();
}

int GfxDeviceClient::GetDefaultHDRRenderTextureFormat() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultHDRRenderTextureFormat()
                                   : GfxDevice::GetDefaultHDRRenderTextureFormat();
}

bool GfxDeviceClient::AlwaysTrueQuery() const
{
    return m_RealDevice != nullptr ? m_RealDevice->AlwaysTrueQuery() : GfxDevice::AlwaysTrueQuery();
}

void GfxDeviceClient::NoOpHookB()
{
    if (GfxDevice* real = GetRealGfxDeviceNoCheck())
        real->NoOpHookB();
}
