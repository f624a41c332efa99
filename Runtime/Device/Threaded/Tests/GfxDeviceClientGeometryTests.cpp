#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/Device/GeometryJobTable.h"
#include "Runtime/Device/Threaded/Tests/ClientTestFixture.h"
#include "Runtime/Device/Threaded/ThreadedBuffer.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{
// Fills what it was given with a marker, as a skinning or sprite job would.
void FillGeometry(void* data)
{
    GeometryJobOutput& output = *static_cast<GeometryJobOutput*>(data);
    if (output.vertexData != nullptr)
        memset(output.vertexData, 0xAB, size_t(output.vertexAmount));
    if (output.indexData != nullptr)
        memset(output.indexData, 0xCD, size_t(output.indexAmount) * sizeof(uint16_t));
}

// Dynamic-VBO jobs get vertex counts: four bytes per vertex here.
void FillChunk(void* data)
{
    GeometryJobOutput& output = *static_cast<GeometryJobOutput*>(data);
    if (output.vertexData != nullptr)
        memset(output.vertexData, 0x3C, size_t(output.vertexAmount) * 4);
}

// A slow job that marks its output once it is done writing.
std::atomic<int> s_SlowJobsDone {0};
void SlowFill(void* data)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    FillGeometry(data);
    static_cast<GeometryJobOutput*>(data)->indexAmount = 7;
    s_SlowJobsDone.fetch_add(1);
}

class ClientGeometryJobTest : public ClientTest
{
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        CreateJobSystem();
    }
    void TearDown() override
    {
        ClientTest::TearDown();
        DestroyJobSystem();
    }
    static VertexBuffer* NewBuffer(GfxDeviceClient& client, size_t size)
    {
        VertexBuffer* buffer = client.CreateVertexBuffer();
        client.UpdateBuffer(buffer, kGfxBufferUsageDynamic, 1, size, nullptr, 0);
        return buffer;
    }
};

// A buffer job writes into the real buffer behind the client's handle, and its write is closed
// once, at the first wait for its handle; the same threaded or direct.
TEST_F(ClientGeometryJobTest, BufferJobsWriteTheRealBufferAndCloseItAtTheFirstWait)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        GfxDeviceClient& client = NewClient(flags);
        RecordingGfxDevice& real = Real(client);
        VertexBuffer* buffer = NewBuffer(client, 32);
        GeometryJobOutput output;
        GeometryJobDesc job;
        job.handle = client.GetGeometryJobHandles().Allocate();
        job.output = &output;
        job.vertexBuffer = buffer;
        job.vertexOffset = 8;
        job.vertexBytes = 16;
        client.ScheduleGeometryJobs(&FillGeometry, &job, 1);
        client.WaitGeometryJob(job.handle);
        client.WaitGeometryJob(job.handle);
        Sync(client);
        GfxBuffer* realBuffer = ThreadedRecordOf(buffer)->realBuffer;
        ASSERT_NE(realBuffer, nullptr);
        const std::vector<uint8_t>& memory = real.BufferMemory(realBuffer);
        ASSERT_EQ(memory.size(), 32u);
        EXPECT_EQ(memory[7], 0);
        EXPECT_EQ(memory[8], 0xAB);
        EXPECT_EQ(memory[23], 0xAB);
        EXPECT_EQ(memory[24], 0);
        EXPECT_EQ(real.Count("EndBufferWrite"), 1) << "closed once";
        ASSERT_EQ(real.m_EndWriteBytes.size(), 1u);
        EXPECT_EQ(real.m_EndWriteBytes[0], 16u);
        EXPECT_EQ(output.indexData, nullptr) << "no index buffer, index fields untouched";
        client.DeleteBuffer(buffer);
        Sync(client);
    }
}

// Waiting for all jobs closes the writes of those never waited for and forgets their handles.
TEST_F(ClientGeometryJobTest, WaitingForAllClosesUnwaitedJobsAndForgetsTheirHandles)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        GfxDeviceClient& client = NewClient(flags);
        RecordingGfxDevice& real = Real(client);
        VertexBuffer* buffer = NewBuffer(client, 16);
        GeometryJobOutput outputs[2];
        GeometryJobDesc jobs[2];
        for (int i = 0; i < 2; ++i)
        {
            jobs[i].handle = client.GetGeometryJobHandles().Allocate();
            jobs[i].output = &outputs[i];
            jobs[i].vertexBuffer = buffer;
            jobs[i].vertexOffset = uint32_t(8 * i);
            jobs[i].vertexBytes = 8;
        }
        client.ScheduleGeometryJobs(&FillGeometry, jobs, 2);
        client.WaitAllGeometryJobs();
        EXPECT_FALSE(client.GetGeometryJobHandles().IsValid(jobs[0].handle));
        client.WaitGeometryJob(jobs[1].handle);
        Sync(client);
        EXPECT_EQ(real.Count("EndBufferWrite"), 2);
        EXPECT_EQ(real.BufferMemory(ThreadedRecordOf(buffer)->realBuffer)[15], 0xAB);
        client.DeleteBuffer(buffer);
        Sync(client);
    }
}

// A threaded client names the chunk of a dynamic-VBO job group on the calling thread; the worker
// reserves it under that id, the jobs fill it, the wait releases it and a draw of the caller's
// record draws it.
TEST_F(ClientGeometryJobTest, DynamicVBOJobsFillAChunkNamedByTheCaller)
{
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    GeometryJobOutput outputs[2];
    GeometryJobDesc jobs[2];
    for (int i = 0; i < 2; ++i)
    {
        jobs[i].handle = client.GetGeometryJobHandles().Allocate();
        jobs[i].output = &outputs[i];
        jobs[i].vertexStride = 4;
        jobs[i].vertexCount = 2 + i;
    }
    DynamicVBOChunkHandle chunk;
    client.ScheduleDynamicVBOGeometryJobs(&FillChunk, jobs, 2, kPrimitiveTriangles, &chunk);
    EXPECT_NE(chunk.id, DynamicVBOChunkHandle::kNoChunkID);
    EXPECT_EQ(chunk.vertexData, nullptr) << "the memory is the worker's";
    client.WaitGeometryJob(jobs[0].handle);
    DynamicVBODrawRange range;
    range.vertexCount = 5;
    client.GetDynamicVBO().DrawChunk(chunk, VertexChannelBinding {}, 1, nullptr, &range, 1);
    Sync(client);
    auto& vbo = static_cast<RecordingDynamicVBO&>(Real(client).GetDynamicVBO());
    RecordingDynamicVBO::ChunkRecord* record = vbo.Find(chunk.id);
    ASSERT_NE(record, nullptr) << "reserved under the caller's id";
    EXPECT_EQ(record->vertexCount, 5u);
    EXPECT_EQ(record->vertices[19], 0x3C);
    EXPECT_TRUE(record->released);
    EXPECT_EQ(record->verticesReleased, 5u);
    EXPECT_EQ(vbo.m_DrawnChunks, std::vector<uint32_t> {chunk.id});
}

// The caller may free a job's output record as soon as the wait returns, as on the real device:
// a threaded wait returns only once the worker joined the job (ThreadSanitizer sees the caller's
// write to the record after the job's), for one job and for all.
TEST_F(ClientGeometryJobTest, AThreadedWaitReturnsOnlyOnceTheJobIsDone)
{
    GfxDeviceClient& client = NewClient(kGfxCreateThreaded);
    VertexBuffer* buffer = NewBuffer(client, 16);
    for (bool waitAll : {false, true})
    {
        SCOPED_TRACE(testing::Message() << "wait all " << waitAll);
        s_SlowJobsDone = 0;
        auto output = std::make_unique<GeometryJobOutput>();
        GeometryJobDesc job;
        job.handle = client.GetGeometryJobHandles().Allocate();
        job.output = output.get();
        job.vertexBuffer = buffer;
        job.vertexBytes = 16;
        client.ScheduleGeometryJobs(&SlowFill, &job, 1);
        if (waitAll)
            client.WaitAllGeometryJobs();
        else
            client.WaitGeometryJob(job.handle);
        EXPECT_EQ(s_SlowJobsDone.load(), 1) << "the job finished before the wait returned";
        EXPECT_EQ(output->indexAmount, 7);
        output.reset();
    }
    client.DeleteBuffer(buffer);
    Sync(client);
}
} // namespace
