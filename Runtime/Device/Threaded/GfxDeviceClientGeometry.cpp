// Geometry jobs. The client keeps the outstanding job handles; the jobs themselves are scheduled
// and finished in the real device's table, by the worker or (direct) at once, where their
// ranges are those of the real buffers behind the caller's handles.
#include "Runtime/Device/Threaded/GfxDeviceClient.h"

#include "Runtime/Device/GeometryJobTable.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"

void GfxDeviceClient::ScheduleGeometryJobs(GeometryJobFunc* function, const GeometryJobDesc* jobs, int count)
{
    if (!m_Serializing)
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
    if (!m_Serializing)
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
    if (m_Serializing)
        WriteCommandValue(kGfxCmd_WaitGeometryJob, index);
    else if (m_RealDevice != nullptr)
        m_RealDevice->GetGeometryJobs().FinishJob(*m_RealDevice, index);
}

void GfxDeviceClient::WaitAllGeometryJobs()
{
    GetGeometryJobHandles().FreeAll();
    if (m_Serializing)
    {
        Writer().WriteCommand(kGfxCmd_WaitAllGeometryJobs);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->GetGeometryJobs().FinishAll(*m_RealDevice);
}
