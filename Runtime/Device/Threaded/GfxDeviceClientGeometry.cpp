// Geometry jobs, dynamic batching, batch statistics and GPU skinning. The client keeps the
// outstanding job handles; the jobs themselves are scheduled and finished in the real device's
// table, by the worker or (direct) at once, where their ranges are those of the real buffers
// behind the caller's handles.
#include "Runtime/Device/Threaded/GfxDeviceClient.h"

#include "Runtime/Device/GeometryJobTable.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/ThreadedBuffer.h"
#include "Runtime/Device/Threaded/ThreadedGPUSkinPoseBuffer.h"
#include "Runtime/Device/Threaded/ThreadedRecords.h"
#include "Runtime/Device/Threaded/ThreadedVertexDeclaration.h"

namespace
{
GPUSkinPoseBuffer* RealPoseBuffer(GPUSkinPoseBuffer* pose)
{
    return pose != nullptr ? static_cast<ThreadedGPUSkinPoseBuffer*>(pose)->realPoseBuffer : nullptr;
}

VertexBuffer* RealVertexBuffer(VertexBuffer* buffer)
{
    return buffer != nullptr ? static_cast<VertexBuffer*>(buffer->GetRealBuffer()) : nullptr;
}
} // namespace

void GfxDeviceClient::ScheduleGeometryJobs(GeometryJobFunc* function, const GeometryJobDesc* jobs, int count)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->GetGeometryJobs().ScheduleBufferJobs(*m_RealDevice, function, jobs, count, true);
        return;
    }
    const uint32_t sent = count > 0 ? uint32_t(count) : 0u;
    Writer().WriteCommand(kGfxCmd_ScheduleGeometryJobs);
    Writer().WriteValue8(function);
    Writer().WriteValue(sent);
    if (sent != 0)
        Writer().WriteItem(jobs, sent * uint32_t(sizeof(GeometryJobDesc)), 8);
    Writer().Publish();
}

void GfxDeviceClient::ScheduleDynamicVBOGeometryJobs(
    GeometryJobFunc* function, const GeometryJobDesc* jobs, int count, int topology, DynamicVBOChunkHandle* chunk)
{
    if (!m_Threaded)
    {
        if (m_RealDevice == nullptr)
            return;
        DynamicVBOChunkHandle local;
        m_RealDevice->GetGeometryJobs().ScheduleDynamicVBOJobs(
            *m_RealDevice, function, jobs, count, topology, chunk != nullptr ? *chunk : local);
        return;
    }
    if (count < 1)
        return;
    // Named here so that the caller can draw the chunk before the worker reserved it; the
    // worker's dynamic VBO keeps the id.
    const DynamicVBOChunkHandle named = GetDynamicVBO().NewChunkHandle();
    if (chunk != nullptr)
        *chunk = named;
    Writer().WriteCommand(kGfxCmd_ScheduleDynamicVBOGeometryJobs);
    Writer().WriteValue8(function);
    Writer().WriteValue(uint32_t(count));
    Writer().WriteItem(jobs, uint32_t(count) * uint32_t(sizeof(GeometryJobDesc)), 8);
    Writer().WriteValue(int32_t(topology));
    Writer().WriteValue8(named);
    Writer().Publish();
}

void GfxDeviceClient::WaitGeometryJob(uint32_t fence)
{
    HandleAllocator& handles = GetGeometryJobHandles();
    if (!handles.IsValid(fence))
        return;
    handles.Free(fence);
    const uint32_t index = HandleAllocator::GetIndex(fence);
    if (m_Threaded)
    {
        WriteCommandValue(kGfxCmd_WaitGeometryJob, index);
        WaitForJobsFinished();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->GetGeometryJobs().FinishJob(*m_RealDevice, index);
}

void GfxDeviceClient::WaitAllGeometryJobs()
{
    GetGeometryJobHandles().FreeAll();
    if (m_Threaded)
    {
        Writer().WriteCommand(kGfxCmd_WaitAllGeometryJobs);
        WaitForJobsFinished();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->GetGeometryJobs().FinishAll(*m_RealDevice);
}

void GfxDeviceClient::WaitForJobsFinished()
{
    // Once a wait returns the caller may read, reuse or free the jobs' output records, as on the
    // real device, so the worker joins the jobs first. A wait recorded into a list is joined when
    // the list is performed; the worker signals only for waits on the live stream.
    if (m_RecordingDepth == 0)
        WaitForWorker();
    else
        Writer().Publish();
}

void GfxDeviceClient::AddStaticBatchStats(int primitives, int vertices, int objects)
{
    if (m_Threaded)
        WriteCommandValue(
            kGfxCmd_AddStaticBatchStats, GfxStatsPayload {uint32_t(primitives), uint32_t(vertices), uint32_t(objects)});
    else if (m_RealDevice != nullptr)
        m_RealDevice->AddStaticBatchStats(primitives, vertices, objects);
}

void GfxDeviceClient::AddDynamicBatchStats(int primitives, int vertices, int objects)
{
    if (m_Threaded)
        WriteCommandValue(kGfxCmd_AddDynamicBatchStats,
            GfxStatsPayload {uint32_t(primitives), uint32_t(vertices), uint32_t(objects)});
    else if (m_RealDevice != nullptr)
        m_RealDevice->AddDynamicBatchStats(primitives, vertices, objects);
}

void GfxDeviceClient::BeginDynamicBatching(const VertexChannelBinding& channels, uint32_t channelMask, uint32_t stride,
    VertexDeclaration* declaration, int vertexCount, int indexCount, int topology)
{
    auto* clientDeclaration = static_cast<ThreadedVertexDeclaration*>(declaration);
    if (m_Threaded)
    {
        GfxBeginDynamicBatchingPayload begin {};
        begin.channels = channels;
        begin.channelMask = channelMask;
        begin.stride = stride;
        begin.declaration = clientDeclaration;
        begin.vertexCount = uint64_t(int64_t(vertexCount));
        begin.indexCount = uint64_t(int64_t(indexCount));
        begin.topology = topology;
        Writer().WriteCommand(kGfxCmd_BeginDynamicBatching);
        Writer().WriteValue8(begin);
        return;
    }
    if (m_RealDevice != nullptr)
        m_RealDevice->BeginDynamicBatching(channels, channelMask, stride,
            clientDeclaration != nullptr ? clientDeclaration->realDeclaration : nullptr, vertexCount, indexCount,
            topology);
}

void GfxDeviceClient::DynamicBatchMesh(const Matrix4x4f& matrix, const BatchVertexSource& vertices,
    uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int transformFlags)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DynamicBatchMesh(
                matrix, vertices, firstVertex, vertexCount, indices, indexCount, transformFlags);
        return;
    }
    GfxDynamicBatchMeshPayload mesh {};
    mesh.matrix = matrix;
    mesh.vertices = vertices;
    mesh.firstVertex = firstVertex;
    mesh.vertexCount = vertexCount;
    mesh.indices = indices;
    mesh.indexCount = indexCount;
    mesh.transformFlags = transformFlags;
    Writer().WriteCommand(kGfxCmd_DynamicBatchMesh);
    Writer().WriteValue8(mesh);
    Writer().Publish();
}

void GfxDeviceClient::EndDynamicBatching(int transformType)
{
    if (m_Threaded)
    {
        WriteCommandValue(kGfxCmd_EndDynamicBatching, int32_t(transformType));
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->EndDynamicBatching(transformType);
}

GPUSkinPoseBuffer* GfxDeviceClient::CreateGPUSkinPoseBuffer()
{
    auto* pose = NewThreadedRecord<ThreadedGPUSkinPoseBuffer>();
    if (m_Threaded)
    {
        WriteCommandPointer(kGfxCmd_CreateGPUSkinPoseBuffer, pose);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        pose->realPoseBuffer = m_RealDevice->CreateGPUSkinPoseBuffer();
    return pose;
}

void GfxDeviceClient::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    auto* pose = static_cast<ThreadedGPUSkinPoseBuffer*>(buffer);
    if (m_Threaded)
    {
        // The worker deletes the real buffer and the record.
        WriteCommandPointer(kGfxCmd_DeleteGPUSkinPoseBuffer, pose);
        Writer().Publish();
        return;
    }
    if (m_RealDevice != nullptr && pose->realPoseBuffer != nullptr)
        m_RealDevice->DeleteGPUSkinPoseBuffer(pose->realPoseBuffer);
    DeleteThreadedRecord(pose);
}

void GfxDeviceClient::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int boneCount)
{
    if (buffer == nullptr)
        return;
    auto* pose = static_cast<ThreadedGPUSkinPoseBuffer*>(buffer);
    const uint32_t count = boneCount > 0 ? uint32_t(boneCount) : 0u;
    pose->boneCount = count;
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateSkinPoseBuffer(pose->realPoseBuffer, bones, int(count));
        return;
    }
    WriteCommandPointer(kGfxCmd_UpdateSkinPoseBuffer, pose);
    Writer().WriteValue(count);
    Writer().WriteDataBlock(bones, count * uint32_t(sizeof(Matrix4x4f)), false);
    Writer().Publish();
}

void GfxDeviceClient::SkinOnGPU(const VertexStreamSource& source, VertexBuffer* destination, GPUSkinPoseBuffer* pose,
    VertexBuffer* boneStream, int vertexCount, int bonesPerVertex, uint32_t channelFlags, bool flush)
{
    if (!m_Threaded)
    {
        if (m_RealDevice == nullptr)
            return;
        VertexStreamSource real = source;
        real.buffer = RealVertexBuffer(source.buffer);
        m_RealDevice->SkinOnGPU(real, RealVertexBuffer(destination), RealPoseBuffer(pose), RealVertexBuffer(boneStream),
            vertexCount, bonesPerVertex, channelFlags, flush);
        return;
    }
    GfxSkinOnGPUPayload skin {};
    skin.sourceBuffer = ThreadedRecordOf(source.buffer);
    skin.sourceStride = source.stride;
    skin.destination = ThreadedRecordOf(destination);
    skin.pose = static_cast<ThreadedGPUSkinPoseBuffer*>(pose);
    skin.boneStream = ThreadedRecordOf(boneStream);
    skin.vertexCount = uint32_t(vertexCount);
    skin.bonesPerVertex = uint32_t(bonesPerVertex);
    skin.channelFlags = channelFlags;
    skin.flush = flush ? 1 : 0;
    Writer().WriteCommand(kGfxCmd_SkinOnGPU);
    Writer().WriteValue8(skin);
    Writer().Publish();
}
