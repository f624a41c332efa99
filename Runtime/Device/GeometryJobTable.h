#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Utilities/HandleAllocator.h"
#include "Runtime/Device/DynamicVBO.h"

#include <cstdint>

class GfxBuffer;
class GfxDevice;

// What a geometry job writes through, filled by the device before the job runs. Buffer jobs get
// byte counts, dynamic-VBO jobs vertex and index counts (indices are 16-bit). A pointer is null
// when its memory could not be mapped or reserved.
struct GeometryJobOutput
{
    void* vertexData = nullptr;
    void* indexData = nullptr;
    int32_t vertexAmount = 0;
    int32_t indexAmount = 0;
};

// One job of a schedule call, filled by the caller. The job function receives `output`.
struct GeometryJobDesc
{
    uint32_t handle = 0; // from GfxDevice::GetGeometryJobHandles().Allocate()
    GeometryJobOutput* output = nullptr;
    JobWaitHandle dependency; // buffer jobs only
    int32_t vertexStride = 0; // dynamic-VBO jobs only: bytes, at least 1
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    GfxBuffer* vertexBuffer = nullptr; // buffer jobs only; may be null
    uint32_t vertexOffset = 0;
    uint32_t vertexBytes = 0;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t indexOffset = 0;
    uint32_t indexBytes = 0;
};

// Per outstanding job handle: the writes to close once its job has run.
struct GeometryJobEntry
{
    GfxBuffer* vertexBuffer = nullptr;
    GfxBuffer* indexBuffer = nullptr;
    int32_t vertexBytes = 0;
    int32_t indexBytes = 0;
    JobWaitHandle fence;
    uint32_t vertexCount = 0; // reserved in the dynamic-VBO chunk by a dynamic-VBO group
    uint32_t indexCount = 0;
};

// The device's record of geometry written on job workers into mapped buffer ranges or
// dynamic-VBO chunks. Jobs are joined and their writes closed in FinishJob, before anything
// draws from that memory.
//
// Threads: owned and called by the device's thread; the jobs touch only their output record and
// the memory it points to.
class GeometryJobTable
{
public:
    GeometryJobTable();
    ~GeometryJobTable();
    GeometryJobTable(const GeometryJobTable&) = delete;
    GeometryJobTable& operator=(const GeometryJobTable&) = delete;

    // Maps each description's buffer ranges and schedules its job, kicked in batches of 64. With
    // useRealBuffers the ranges are those of the buffers the descriptions' handles stand for.
    void ScheduleBufferJobs(
        GfxDevice& device, JobFunc function, const GeometryJobDesc* jobs, int count, bool useRealBuffers = false);
    // All jobs share one dynamic-VBO chunk (returned in `chunk`) and one job group, whose fence
    // the first description's handle keeps. Nothing when count < 1. A chunk of fewer than
    // kVerticesWrittenInline vertices is written on the calling thread before this returns:
    // every caller waits at once, and for the 8,000 vertices of 2,000 sprites handing the jobs
    // to the workers and waiting for them cost the caller more than writing them.
    void ScheduleDynamicVBOJobs(GfxDevice& device, JobFunc function, const GeometryJobDesc* jobs, int count,
        int topology, DynamicVBOChunkHandle& chunk);
    static constexpr uint32_t kVerticesWrittenInline = 16384;

    // Joins the job of one entry and closes its writes.
    void FinishJob(GfxDevice& device, uint32_t index);
    void FinishAll(GfxDevice& device);

    // The outstanding job handles (24-bit index, 8-bit generation; index 0 never handed out).
    HandleAllocator& GetHandles() { return m_Handles; }
    size_t GetEntryCount() const { return m_Entries.size(); }
    const GeometryJobEntry& GetEntry(uint32_t index) const { return m_Entries[index]; }
    const DynamicVBOChunkHandle& GetDynamicChunk() const { return m_DynamicChunk; }

private:
    void EnsureEntries(const GeometryJobDesc* jobs, int count);

    dynamic_array<GeometryJobEntry> m_Entries;
    DynamicVBOChunkHandle m_DynamicChunk;
    HandleAllocator m_Handles;
};
