/*
 * Checks how the device lays out, runs and finishes geometry jobs that write either into one
 * shared dynamic VBO chunk or into mapped buffer ranges. A test allocates handles, fills one
 * GeometryJobDesc per job, schedules them and then waits. Scheduling sets the output pointers and
 * amounts before the jobs run, and the wait joins the jobs and releases the chunk or closes the
 * buffer write. RecordingGfxDevice keeps the memory and the calls, so the tests can inspect both
 * afterwards. The descs and outputs belong to the test, and the outputs have to live until the
 * wait.
 */
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/GeometryJobTable.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace
{
// Atomic because jobs may finish on several worker threads at once. The fixture sets it to zero
// for each test.
std::atomic<int> s_GeometryJobRuns {0};

// Fills whatever it was given with its own amounts, as skinning or sprite jobs would.
void FillGeometry(void* data)
{
    // The amount is used as a byte count. That is exact for buffer jobs, whose amount is in bytes,
    // but a chunk job's amount counts vertices, so there only that many bytes are filled. The null
    // checks matter because a job still runs when its memory could not be had.
    GeometryJobOutput& output = *static_cast<GeometryJobOutput*>(data);
    if (output.vertexData != nullptr)
        std::memset(output.vertexData, 0xAB, size_t(output.vertexAmount));
    if (output.indexData != nullptr)
        std::memset(output.indexData, 0xCD, size_t(output.indexAmount));
    s_GeometryJobRuns.fetch_add(1);
}

// Writes `vertexAmount` vertices of its job's stride, each byte the job's number.
struct StridedOutput
{
    // Has to stay the first member. The desc points at this output, and FillStrided casts that
    // same address back to the whole StridedOutput.
    GeometryJobOutput output;
    int stride = 0;
    uint8_t mark = 0;
};

void FillStrided(void* data)
{
    StridedOutput& job = *static_cast<StridedOutput*>(data);
    // The amount is in vertices, so the stride turns it into bytes: 5 vertices of 16 bytes make
    // 80.
    if (job.output.vertexData != nullptr)
        std::memset(job.output.vertexData, job.mark, size_t(job.output.vertexAmount * job.stride));
    s_GeometryJobRuns.fetch_add(1);
}

class GeometryJobs : public testing::Test
{
protected:
    void SetUp() override
    {
        // The device is created last and deleted first, so the job system exists for as long as
        // the device does.
        Thread::InitializeMainThreadID();
        CreateJobSystem();
        s_GeometryJobRuns = 0;
        device = new RecordingGfxDevice(kGfxRendererOpenGLES3x);
    }
    void TearDown() override
    {
        delete device;
        DestroyJobSystem();
    }
    VertexBuffer* NewBuffer(int64_t size)
    {
        VertexBuffer* buffer = device->CreateVertexBuffer();
        // Null data with a size gives the buffer its storage without contents. The tests count on
        // bytes that no job writes being 0. The caller deletes the buffer.
        device->UpdateBuffer(buffer, kGfxBufferUsageDynamic, 1, size_t(size), nullptr, 0);
        return buffer;
    }

    // A raw pointer, so that TearDown can delete the device before it destroys the job system.
    RecordingGfxDevice* device = nullptr;
};

TEST_F(GeometryJobs, DynamicVBOJobsShareOneChunkLaidOutByTheirStrides)
{
    StridedOutput outputs[2];
    GeometryJobDesc jobs[2];
    // The first job takes 3 * 12 = 36 bytes. The second has to start on a multiple of 16 and gets
    // byte 48, which is its vertex 3, and its 5 * 16 = 80 bytes end at 128. In chunk vertices of
    // 48 bytes that rounds up to 3, or 144 bytes.
    const int strides[2] = {12, 16}, counts[2] = {3, 5};
    for (int i = 0; i < 2; ++i)
    {
        jobs[i].handle = device->GetGeometryJobHandles().Allocate();
        jobs[i].output = &outputs[i].output;
        jobs[i].vertexStride = strides[i];
        jobs[i].vertexCount = counts[i];
        // The index counts are 2 and 3, so the second job's indices start at 2 and the chunk holds
        // 5.
        jobs[i].indexCount = 2 + i;
        outputs[i].stride = strides[i];
        outputs[i].mark = uint8_t(0x10 + i);
    }
    DynamicVBOChunkHandle chunk;
    device->ScheduleDynamicVBOGeometryJobs(&FillStrided, jobs, 2, kPrimitiveTriangles, &chunk);

    RecordingDynamicVBO::ChunkRecord* record = device->Recorder().Find(chunk.id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->stride, 48u) << "the least common multiple of 12 and 16";
    EXPECT_EQ(record->vertexCount, 3u) << "E = 128 bytes, 3 chunk vertices";
    EXPECT_EQ(record->indexCount, 5u);
    EXPECT_EQ(outputs[0].output.vertexData, record->vertices.data());
    EXPECT_EQ(outputs[1].output.vertexData, record->vertices.data() + 48) << "the second job starts at byte 48";
    EXPECT_EQ(outputs[1].output.indexData, record->indices.data() + 2);
    EXPECT_EQ(outputs[1].output.vertexAmount, 5);

    // The second handle's wait does not close the group; the first one's does, once.
    device->WaitGeometryJob(jobs[1].handle);
    EXPECT_FALSE(record->released);
    device->WaitGeometryJob(jobs[0].handle);
    EXPECT_EQ(s_GeometryJobRuns.load(), 2);
    EXPECT_TRUE(record->released);
    // The release is counted in 48-byte chunk vertices, not in the 3 + 5 vertices that the jobs
    // wrote.
    EXPECT_EQ(record->verticesReleased, 3u);
    EXPECT_EQ(record->indicesReleased, 5u);
    EXPECT_EQ(record->vertices[0], 0x10);
    EXPECT_EQ(record->vertices[48], 0x11);
    // Byte 127, the last of the second job's 80 bytes.
    EXPECT_EQ(record->vertices[48 + 79], 0x11);

    // Clearing the recorded flag makes a second release visible, since it would set the flag
    // again.
    record->released = false;
    device->WaitGeometryJob(jobs[0].handle);
    EXPECT_FALSE(record->released) << "a second wait on the handle does nothing";
}

TEST_F(GeometryJobs, DynamicVBOJobsWithoutGeometryReserveNothing)
{
    uint8_t stale[4] = {};
    GeometryJobOutput output;
    // Scheduling has to replace this pointer with null even though it reserves no chunk; otherwise
    // the job would be handed memory that is not its own.
    output.vertexData = stale;
    GeometryJobDesc job;
    job.handle = device->GetGeometryJobHandles().Allocate();
    job.output = &output;
    job.vertexStride = 20;
    DynamicVBOChunkHandle chunk;
    device->ScheduleDynamicVBOGeometryJobs(&FillGeometry, &job, 1, kPrimitiveTriangles, &chunk);
    EXPECT_TRUE(device->Recorder().m_Chunks.empty());
    EXPECT_EQ(output.vertexData, nullptr);
    EXPECT_EQ(output.indexData, nullptr);
    EXPECT_EQ(output.vertexAmount, 0);
    device->WaitAllGeometryJobs();
    // A job without geometry is still run and joined, so a job function must cope with null
    // pointers and zero amounts.
    EXPECT_EQ(s_GeometryJobRuns.load(), 1);
}

TEST_F(GeometryJobs, AFailedChunkGivesNullPointersAndNothingToRelease)
{
    device->Recorder().m_ChunksSucceed = false;
    GeometryJobOutput output;
    GeometryJobDesc job;
    job.handle = device->GetGeometryJobHandles().Allocate();
    job.output = &output;
    job.vertexStride = 16;
    job.vertexCount = 4;
    DynamicVBOChunkHandle chunk;
    device->ScheduleDynamicVBOGeometryJobs(&FillGeometry, &job, 1, kPrimitiveTriangles, &chunk);
    device->WaitGeometryJob(job.handle);
    EXPECT_EQ(output.vertexData, nullptr);
    EXPECT_EQ(s_GeometryJobRuns.load(), 1) << "the job still runs, and is joined";
    // A vertex count of 0 in the handle's table entry shows that no reserved vertices are left for
    // a wait to release.
    EXPECT_EQ(device->GetGeometryJobs().GetEntry(HandleAllocator::GetIndex(job.handle)).vertexCount, 0u);
}

TEST_F(GeometryJobs, BufferJobsWriteMappedRangesClosedOnWait)
{
    VertexBuffer* vertices = NewBuffer(256);
    uint8_t callerIndices[77] = {};
    GeometryJobOutput output;
    output.indexData = callerIndices; // left as the caller set it: the job has no index buffer
    output.indexAmount = 77;
    GeometryJobDesc job;
    job.handle = device->GetGeometryJobHandles().Allocate();
    job.output = &output;
    job.vertexBuffer = vertices;
    // The job owns bytes 64 to 95. Bytes 63 and 96 are checked below to show that the write stays
    // within that range.
    job.vertexOffset = 64;
    job.vertexBytes = 32;
    device->ScheduleGeometryJobs(&FillGeometry, &job, 1);
    // For a buffer job the amount is vertexBytes, not a number of vertices.
    EXPECT_EQ(output.vertexAmount, 32);
    EXPECT_EQ(output.indexData, callerIndices);
    EXPECT_EQ(output.indexAmount, 77);
    EXPECT_EQ(device->Count("EndBufferWrite"), 0) << "nothing closes before the wait";

    device->WaitGeometryJob(job.handle);
    EXPECT_EQ(device->Count("EndBufferWrite"), 1) << "only the vertex write is closed";
    EXPECT_EQ(device->m_EndWriteBytes, std::vector<size_t> {32});
    const std::vector<uint8_t>& memory = device->BufferMemory(vertices);
    EXPECT_EQ(memory[63], 0);
    EXPECT_EQ(memory[64], 0xAB);
    EXPECT_EQ(memory[95], 0xAB);
    EXPECT_EQ(memory[96], 0);

    device->WaitGeometryJob(job.handle);
    EXPECT_EQ(device->Count("EndBufferWrite"), 1) << "a second wait finishes nothing";
    device->DeleteBuffer(vertices);
}

TEST_F(GeometryJobs, AFailedMapRecordsNothingToClose)
{
    VertexBuffer* vertices = NewBuffer(64);
    device->m_BufferWritesSucceed = false;
    GeometryJobOutput output;
    GeometryJobDesc job;
    job.handle = device->GetGeometryJobHandles().Allocate();
    job.output = &output;
    job.vertexBuffer = vertices;
    job.vertexBytes = 64;
    device->ScheduleGeometryJobs(&FillGeometry, &job, 1);
    EXPECT_EQ(output.vertexData, nullptr);
    device->WaitGeometryJob(job.handle);
    // A range that was never mapped must not be closed, although the wait still joins the job.
    EXPECT_EQ(device->Count("EndBufferWrite"), 0);
    EXPECT_EQ(s_GeometryJobRuns.load(), 1);
    device->DeleteBuffer(vertices);
}

TEST_F(GeometryJobs, AHighHandleIndexGrowsTheTable)
{
    // Handle index 200 on a new device, without going through the allocator's order.
    HandleAllocator& handles = device->GetGeometryJobHandles();
    uint32_t handle = 0;
    // The handles taken on the way stay allocated without a job, so the final wait also meets
    // handles that were never scheduled.
    while (HandleAllocator::GetIndex(handle) < 200)
        handle = handles.Allocate();
    GeometryJobOutput output;
    GeometryJobDesc job;
    job.handle = handle;
    job.output = &output;
    job.vertexStride = 4;
    job.vertexCount = 1;
    DynamicVBOChunkHandle chunk;
    device->ScheduleDynamicVBOGeometryJobs(&FillGeometry, &job, 1, kPrimitivePoints, &chunk);
    // The table is indexed by handle index, so index 200 needs 201 entries even with a single job
    // in use.
    EXPECT_EQ(device->GetGeometryJobs().GetEntryCount(), 201u);
    device->WaitAllGeometryJobs();
}

TEST_F(GeometryJobs, WaitAllReleasesAGroupNeverWaitedFor)
{
    GeometryJobOutput output;
    GeometryJobDesc job;
    job.handle = device->GetGeometryJobHandles().Allocate();
    job.output = &output;
    job.vertexStride = 8;
    job.vertexCount = 2;
    DynamicVBOChunkHandle chunk;
    device->ScheduleDynamicVBOGeometryJobs(&FillGeometry, &job, 1, kPrimitiveTriangles, &chunk);
    // No handle is waited for singly here, so this call alone has to join the job and release the
    // chunk.
    device->WaitAllGeometryJobs();
    RecordingDynamicVBO::ChunkRecord* record = device->Recorder().Find(chunk.id);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->released);
    EXPECT_EQ(record->verticesReleased, 2u);
    EXPECT_FALSE(device->GetGeometryJobHandles().IsValid(job.handle)) << "every handle leaves the set";
}

TEST_F(GeometryJobs, MoreJobsThanTheStackListStillRunOnce)
{
    constexpr int kJobs = 300;
    // Sized up front, because the descs point into this vector and growing it would move the
    // outputs.
    std::vector<GeometryJobOutput> outputs(kJobs);
    std::vector<GeometryJobDesc> jobs(kJobs);
    for (int i = 0; i < kJobs; ++i)
    {
        jobs[size_t(i)].handle = device->GetGeometryJobHandles().Allocate();
        jobs[size_t(i)].output = &outputs[size_t(i)];
        jobs[size_t(i)].vertexStride = 4;
        jobs[size_t(i)].vertexCount = 1;
    }
    DynamicVBOChunkHandle chunk;
    device->ScheduleDynamicVBOGeometryJobs(&FillGeometry, jobs.data(), kJobs, kPrimitivePoints, &chunk);
    device->WaitAllGeometryJobs();
    EXPECT_EQ(s_GeometryJobRuns.load(), kJobs);
    RecordingDynamicVBO::ChunkRecord* record = device->Recorder().Find(chunk.id);
    ASSERT_NE(record, nullptr);
    // With one stride of 4 throughout, no gaps are needed and the 300 single vertices add up
    // exactly.
    EXPECT_EQ(record->vertexCount, uint32_t(kJobs));
    // Each job filled the first byte of its own 4-byte vertex (its amount is a vertex count).
    for (int i = 0; i < kJobs; ++i)
        ASSERT_EQ(record->vertices[size_t(4 * i)], 0xAB) << "job " << i;
}
// A small chunk is written on the calling thread, a large one on the workers; either way every
// job's vertices are there after the wait, and the chunk stays reserved until it.
TEST_F(GeometryJobs, SmallAndLargeChunksAreWrittenWholeAndHeldUntilTheWait)
{
    constexpr int kJobs = 8;
    // The totals lie below, at and above the inline limit. Each has to be a multiple of 8, because
    // total / kJobs drops a remainder and the released count would then fall short of total.
    for (const uint32_t total : {uint32_t(kJobs), GeometryJobTable::kVerticesWrittenInline - kJobs,
             GeometryJobTable::kVerticesWrittenInline, 4 * GeometryJobTable::kVerticesWrittenInline})
    {
        s_GeometryJobRuns = 0;
        StridedOutput outputs[kJobs];
        GeometryJobDesc jobs[kJobs];
        // All eight jobs share this one handle, so a single wait joins them all and releases the
        // chunk.
        const uint32_t fence = device->GetGeometryJobHandles().Allocate();
        for (int i = 0; i < kJobs; ++i)
        {
            jobs[i].handle = fence;
            jobs[i].output = &outputs[i].output;
            jobs[i].vertexStride = 4;
            jobs[i].vertexCount = int32_t(total / kJobs);
            jobs[i].indexCount = 6;
            outputs[i].stride = 4;
            // A different mark per job lets the checks below tell whose bytes ended up where.
            outputs[i].mark = uint8_t(0x20 + i);
        }
        DynamicVBOChunkHandle chunk;
        device->ScheduleDynamicVBOGeometryJobs(&FillStrided, jobs, kJobs, kPrimitiveTriangles, &chunk);
        RecordingDynamicVBO::ChunkRecord* record = device->Recorder().Find(chunk.id);
        ASSERT_NE(record, nullptr) << total;
        EXPECT_FALSE(record->released) << total << " vertices: released before the wait";
        // Has to come before the end of the pass, because the jobs use the outputs array, which
        // lives only that long.
        device->WaitGeometryJob(fence);
        EXPECT_EQ(s_GeometryJobRuns.load(), kJobs) << total;
        EXPECT_TRUE(record->released) << total;
        EXPECT_EQ(record->verticesReleased, total) << total;
        // With a total of 8 each job has one vertex of 4 bytes, so job 1 covers bytes 4 to 7.
        // Checking the first and last byte of each range catches both a short write and a
        // neighbour running over it.
        const size_t bytesPerJob = size_t(total / kJobs) * 4;
        for (int i = 0; i < kJobs; ++i)
        {
            ASSERT_EQ(record->vertices[size_t(i) * bytesPerJob], 0x20 + i) << total << " vertices, job " << i;
            ASSERT_EQ(record->vertices[size_t(i + 1) * bytesPerJob - 1], 0x20 + i) << total << " vertices, job " << i;
        }
    }
}
} // namespace
