/*
 * Hands geometry-writing jobs the memory they fill and closes that memory once they are done. Jobs
 * either write to ranges of their own buffers, with one table entry per job, or share one dynamic
 * chunk that is tracked by the entry of the batch's first job. Scheduling stores the fence and
 * what has to be closed in the entry chosen by the handle's index. Finishing an entry waits on its
 * fence first, then ends the writes or releases the chunk, and clears the record so that it is not
 * closed twice.
 */
#include "Runtime/Device/GeometryJobTable.h"

#include "Runtime/CoreServices/Jobs/JobBatcher.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"

#include <algorithm>
#include <numeric>

namespace
{
constexpr size_t kMinimumGeometryJobEntries = 128;
constexpr int kGeometryJobBatchSize = 64;
constexpr int kGeometryJobsOnStack = 124;

// Division is used instead of a bit mask because strides need not be powers of two: 36 with step
// 16 gives 51 / 16 * 16 = 48. The step must not be 0.
uint32_t RoundUpToMultiple(uint32_t value, uint32_t step)
{
    return (value + step - 1) / step * step;
}

// Opens the write of one buffer range for a job: the job gets the pointer (null on failure) and
// the byte count; the entry records the write to close only when it opened.
void MapJobRange(GfxDevice& device, GfxBuffer* buffer, uint32_t offset, uint32_t bytes, GfxBuffer*& entryBuffer,
    int32_t& entryBytes, void*& outputData, int32_t& outputAmount)
{
    void* data = buffer != nullptr ? device.BeginBufferWrite(buffer, offset, bytes) : nullptr;
    if (data != nullptr)
    {
        entryBuffer = buffer;
        entryBytes = int32_t(bytes);
    }
    // The amount keeps the requested size even when the write failed to open, so a job can tell
    // failure only by the null pointer.
    outputData = data;
    outputAmount = int32_t(bytes);
}

uint32_t JobStride(const GeometryJobDesc& job)
{
    // A stride of at least 1 keeps the divisions and the least common multiple away from zero.
    return uint32_t(std::max(job.vertexStride, 1));
}
} // namespace

GeometryJobTable::GeometryJobTable()
    : m_Entries(kMemGfxDevice)
    , m_Handles(kMemDynamicArray)
{
}

GeometryJobTable::~GeometryJobTable() = default;

void GeometryJobTable::EnsureEntries(const GeometryJobDesc* jobs, int count)
{
    // The table covers the highest handle index in the batch and never shrinks. With 128 entries
    // of capacity, index 200 needs 201 entries, and the reserve asks for 256 so that slowly rising
    // indices do not reallocate each time.
    size_t needed = kMinimumGeometryJobEntries;
    for (int i = 0; i < count; ++i)
        needed = std::max(needed, size_t(HandleAllocator::GetIndex(jobs[i].handle)) + 1);
    if (m_Entries.size() >= needed)
        return;
    if (m_Entries.capacity() < needed)
        m_Entries.reserve(std::max(needed, 2 * m_Entries.capacity()));
    m_Entries.resize_initialized(needed, GeometryJobEntry());
}

void GeometryJobTable::ScheduleBufferJobs(
    GfxDevice& device, JobFunc function, const GeometryJobDesc* jobs, int count, bool useRealBuffers)
{
    if (count < 1)
        return;
    // Growing can move the entries, so it is finished before the loop takes references into the
    // table.
    EnsureEntries(jobs, count);
    JobBatcher batcher(0, kGeometryJobBatchSize);
    for (int i = 0; i < count; ++i)
    {
        const GeometryJobDesc& job = jobs[i];
        GeometryJobEntry& entry = m_Entries[HandleAllocator::GetIndex(job.handle)];
        GeometryJobOutput& output = *job.output;
        // A job without a vertex or index buffer keeps the matching output fields as its caller
        // set them.
        if (job.vertexBuffer != nullptr)
            MapJobRange(device, useRealBuffers ? job.vertexBuffer->GetRealBuffer() : job.vertexBuffer, job.vertexOffset,
                job.vertexBytes, entry.vertexBuffer, entry.vertexBytes, output.vertexData, output.vertexAmount);
        if (job.indexBuffer != nullptr)
            MapJobRange(device, useRealBuffers ? job.indexBuffer->GetRealBuffer() : job.indexBuffer, job.indexOffset,
                job.indexBytes, entry.indexBuffer, entry.indexBytes, output.indexData, output.indexAmount);
        batcher.AddJob(entry.fence, function, job.output, &job.dependency);
    }
}

void GeometryJobTable::ScheduleDynamicVBOJobs(GfxDevice& device, JobFunc function, const GeometryJobDesc* jobs,
    int count, int topology, DynamicVBOChunkHandle& chunk)
{
    if (count < 1)
        return;
    EnsureEntries(jobs, count);

    // The chunk's vertex stride is a multiple of every job's stride, so that each job's vertices
    // can start on a whole vertex of its own stride and of the chunk's:
    //   strides 12, 16 -> 48; E = 36, then 48 + 80 = 128 bytes -> 3 chunk vertices
    uint32_t chunkStride = 1;
    // This pass and the one that hands out pointers must round and add in the same way, or the
    // last job could run past the end of the chunk.
    uint32_t totalBytes = 0;
    uint32_t indexTotal = 0;
    for (int i = 0; i < count; ++i)
    {
        const uint32_t stride = JobStride(jobs[i]);
        chunkStride = std::lcm(chunkStride, stride);
        totalBytes = RoundUpToMultiple(totalBytes, stride) + uint32_t(std::max(jobs[i].vertexCount, 0)) * stride;
        indexTotal += uint32_t(std::max(jobs[i].indexCount, 0));
    }
    const uint32_t chunkVertices = (totalBytes + chunkStride - 1) / chunkStride;

    if (chunkVertices != 0 || indexTotal != 0)
    {
        if (!device.GetDynamicVBO().GetChunk(chunkStride, chunkVertices, indexTotal, topology, chunk))
        {
            // The jobs still run after a failed request, and null pointers tell them that there is
            // nowhere to write.
            chunk.vertexData = nullptr;
            chunk.indexData = nullptr;
        }
    }
    // Only one chunk is remembered, so a batch has to be finished before the next dynamic one is
    // scheduled.
    m_DynamicChunk = chunk;

    // The first job's entry stands for the whole batch: it alone gets the counts and the fence, so
    // finishing that handle waits for all the jobs. Without memory the counts are not recorded,
    // and FinishJob then has no chunk to release.
    GeometryJobEntry& entry = m_Entries[HandleAllocator::GetIndex(jobs[0].handle)];
    if (chunk.HasMemory())
    {
        entry.vertexCount = chunkVertices;
        entry.indexCount = indexTotal;
    }

    JobArrayEntry onStack[kGeometryJobsOnStack];
    JobArrayEntry* jobList = onStack;
    // Either list is gone when this function returns, so ScheduleJobArray must not need it after
    // its own return.
    if (count > kGeometryJobsOnStack)
        jobList = static_cast<JobArrayEntry*>(MallocLabeled(
            sizeof(JobArrayEntry) * size_t(count), alignof(JobArrayEntry), kMemTempAlloc, 0, __FILE__, __LINE__));

    uint8_t* const vertexBase = static_cast<uint8_t*>(chunk.vertexData);
    uint16_t* const indexBase = static_cast<uint16_t*>(chunk.indexData);
    uint32_t vertexOffset = 0;
    uint32_t indexOffset = 0;
    for (int i = 0; i < count; ++i)
    {
        const GeometryJobDesc& job = jobs[i];
        const uint32_t stride = JobStride(job);
        const uint32_t vertices = uint32_t(std::max(job.vertexCount, 0));
        const uint32_t indices = uint32_t(std::max(job.indexCount, 0));
        // With strides 12 and 16 and three vertices in the first job, the second job starts at
        // byte 48, not 36. Index offsets count 16-bit indices and need no rounding.
        if (chunk.HasMemory())
            vertexOffset = RoundUpToMultiple(vertexOffset, stride);
        GeometryJobOutput& output = *job.output;
        output.vertexData = vertices != 0 && vertexBase != nullptr ? vertexBase + vertexOffset : nullptr;
        output.indexData = indices != 0 && indexBase != nullptr ? indexBase + indexOffset : nullptr;
        output.vertexAmount = int32_t(vertices);
        output.indexAmount = int32_t(indices);
        jobList[i] = JobArrayEntry {function, job.output};
        vertexOffset += vertices * stride;
        indexOffset += indices;
    }
    // Small batches run right here on the calling thread and leave the fence alone. The size is
    // measured in chunk vertices, so 128 bytes at a chunk stride of 48 count as 3, however many
    // vertices the jobs have.
    if (chunkVertices < kVerticesWrittenInline)
    {
        for (int i = 0; i < count; ++i)
            jobList[i].function(jobList[i].userData);
    }
    else
        ScheduleJobArray(entry.fence, jobList, uint32_t(count));
    if (jobList != onStack)
        FreeLabeled(jobList, kMemTempAlloc);
}

void GeometryJobTable::FinishJob(GfxDevice& device, uint32_t index)
{
    // An index the table has not grown to was never scheduled, so there is nothing to wait for.
    if (index >= m_Entries.size())
        return;
    GeometryJobEntry& entry = m_Entries[index];
    if (entry.vertexBuffer != nullptr || entry.indexBuffer != nullptr)
    {
        // The job may still be writing through the mapped pointer, so the wait has to come before
        // the writes are ended.
        if (!entry.fence.IsEmpty())
            WaitForJobHandle(entry.fence);
        if (entry.vertexBuffer != nullptr)
            device.EndBufferWrite(entry.vertexBuffer, size_t(entry.vertexBytes));
        if (entry.indexBuffer != nullptr)
            device.EndBufferWrite(entry.indexBuffer, size_t(entry.indexBytes));
        entry.vertexBuffer = nullptr;
        entry.indexBuffer = nullptr;
    }
    else if (entry.vertexCount != 0 || entry.indexCount != 0)
    {
        if (!entry.fence.IsEmpty())
            WaitForJobHandle(entry.fence);
        DynamicVBO& dynamicVBO = device.GetDynamicVBO();
        // The handle is reset after the release so that a later finish cannot release the same
        // chunk again.
        if (dynamicVBO.IsValidChunk(m_DynamicChunk))
        {
            dynamicVBO.ReleaseChunk(m_DynamicChunk, entry.vertexCount, entry.indexCount);
            m_DynamicChunk = DynamicVBOChunkHandle();
        }
        entry.vertexCount = 0;
        entry.indexCount = 0;
    }
    else if (!entry.fence.IsEmpty())
    {
        // Nothing to close (a failed map or chunk, or no geometry), but the job still runs and
        // writes its output record, which its caller may free once the wait returns.
        WaitForJobHandle(entry.fence);
    }
}

void GeometryJobTable::FinishAll(GfxDevice& device)
{
    // Idle entries, with nothing recorded and an empty fence, pass through FinishJob without
    // effect.
    for (size_t index = 0; index < m_Entries.size(); ++index)
        FinishJob(device, uint32_t(index));
}
