/*
 * Checks how DynamicVBO numbers its chunks, when a chunk record counts as valid, and how an
 * installed creator takes the place of the base class. A record's frame holds either the
 * generation it was made in or the kAnyFrame mark, and validity depends on it. The generation is
 * one static counter shared by the tests, so they read it first and compare against that value,
 * not a constant. A VBO made off the main thread keeps its own id count, which AdvanceFrame leaves
 * alone.
 */
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
// The base part's id handling, reached through a dynamic VBO that hands out ids only.
class IdOnlyDynamicVBO : public DynamicVBO
{
public:
    void Assign(DynamicVBOChunkHandle& chunk) { AssignChunkID(chunk); }
};

TEST(DynamicVBOBase, ChunkIdsLastForTheirGeneration)
{
    // Comes before the VBO is built, because being on or off the main thread is settled at
    // construction.
    Thread::InitializeMainThreadID();
    IdOnlyDynamicVBO vbo;
    ASSERT_FALSE(vbo.IsCreatedOffMainThread());

    DynamicVBOChunkHandle chunk;
    EXPECT_FALSE(vbo.IsValidChunk(chunk)) << "a record without an id";
    vbo.Assign(chunk);
    const uint32_t id = chunk.id;
    EXPECT_NE(id, DynamicVBOChunkHandle::kNoChunkID);
    EXPECT_EQ(chunk.frame, DynamicVBO::GetChunkGeneration());
    EXPECT_TRUE(vbo.IsValidChunk(chunk));

    int marker = 0;
    chunk.vertexData = &marker;
    vbo.Assign(chunk);
    EXPECT_EQ(chunk.id, id) << "a valid record keeps its id";
    EXPECT_EQ(chunk.vertexData, &marker);

    const uint32_t generation = DynamicVBO::GetChunkGeneration();
    EXPECT_EQ(DynamicVBO::AdvanceFrame(), generation) << "the counter it had";
    EXPECT_EQ(DynamicVBO::GetChunkGeneration(), generation + 1);
    EXPECT_FALSE(vbo.IsValidChunk(chunk)) << "a record of an earlier generation";
    // Renewing a stale record also clears vertexData, so no pointer from an earlier generation is
    // carried along.
    vbo.Assign(chunk);
    EXPECT_TRUE(vbo.IsValidChunk(chunk));
    EXPECT_EQ(chunk.id, 0u) << "the new generation counts ids from the start";
    EXPECT_EQ(chunk.vertexData, nullptr);

    DynamicVBOChunkHandle anyFrame;
    anyFrame.id = 5;
    // kAnyFrame is combined with other bits here, and the record still passes without matching the
    // current generation.
    anyFrame.frame = DynamicVBOChunkHandle::kAnyFrame | 3;
    EXPECT_TRUE(vbo.IsValidChunk(anyFrame));
}

TEST(DynamicVBOBase, OneMadeOffTheMainThreadCountsItsOwnIds)
{
    Thread::InitializeMainThreadID();
    std::unique_ptr<IdOnlyDynamicVBO> vbo;
    // The join completes the write to vbo before the main thread reads it.
    std::thread([&] { vbo = std::make_unique<IdOnlyDynamicVBO>(); }).join();
    ASSERT_TRUE(vbo->IsCreatedOffMainThread());
    DynamicVBOChunkHandle first, second;
    vbo->Assign(first);
    vbo->Assign(second);
    EXPECT_EQ(first.id, 0u);
    EXPECT_EQ(second.id, 1u);
    EXPECT_EQ(first.frame, DynamicVBOChunkHandle::kAnyFrame);
    DynamicVBO::AdvanceFrame();
    EXPECT_TRUE(vbo->IsValidChunk(first)) << "valid in any frame";
    DynamicVBOChunkHandle queued;
    queued.id = 7;
    queued.frame = DynamicVBO::GetChunkGeneration() + 1;
    vbo->Assign(queued);
    EXPECT_EQ(queued.id, 7u) << "a chunk named by the thread that queued it keeps its id";
    // The VBO's own count stood at 2 after first and second.
    vbo->ResetFrame(0);
    EXPECT_EQ(vbo->NewChunkHandle().id, 0u) << "the frame reset restarts its own ids";
}

TEST(DynamicVBOBase, JobThreadsTakeDistinctIdsOfOneGeneration)
{
    Thread::InitializeMainThreadID();
    IdOnlyDynamicVBO vbo;
    // Restarts the ids at 0. Ids taken earlier in the same generation would push some of these
    // past the bound of 800 checked below.
    DynamicVBO::AdvanceFrame();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<DynamicVBOChunkHandle> handles(kThreads * kPerThread);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread fills its own 200 slots, so no lock is needed: t = 2, i = 5 writes slot
            // 405.
            for (int i = 0; i < kPerThread; ++i)
                handles[size_t(t * kPerThread + i)] = vbo.NewChunkHandle();
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<bool> seen(handles.size(), false);
    for (const DynamicVBOChunkHandle& handle : handles)
    {
        // Guards the index into seen. With 800 handles, distinct ids below 800 also mean that no
        // id was skipped.
        ASSERT_LT(handle.id, handles.size());
        EXPECT_FALSE(seen[handle.id]) << handle.id;
        seen[handle.id] = true;
        EXPECT_EQ(handle.frame, DynamicVBO::GetChunkGeneration());
        EXPECT_EQ(handle.vertexData, nullptr);
    }
}

TEST(DynamicVBOBase, WithoutARealOneNoChunkIsGranted)
{
    DynamicVBO base;
    DynamicVBOChunkHandle chunk;
    EXPECT_FALSE(base.GetChunk(16, 4, 6, 0, chunk));
    EXPECT_FALSE(chunk.HasMemory());
}

// The creator is a plain function without a context argument, so it reports what it was given
// through these statics.
DynamicVBO* s_CreatedFor = nullptr;
int s_CreatorMode = -1;
uint32_t s_CreatorVertexBytes = 0;

DynamicVBO* CreateRecordingForTest(GfxDevice&, int mode, uint32_t vertexBytes, uint32_t)
{
    s_CreatorMode = mode;
    s_CreatorVertexBytes = vertexBytes;
    s_CreatedFor = new RecordingDynamicVBO();
    return s_CreatedFor;
}

TEST(DynamicVBOBase, TheInstalledCreatorMakesTheDeviceOne)
{
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    std::unique_ptr<DynamicVBO> fallback(CreateInstalledDynamicVBO(device, 2, 1 << 20, 1 << 16));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(dynamic_cast<RecordingDynamicVBO*>(fallback.get()), nullptr) << "without a creator: the base";

    SetDynamicVBOCreator(&CreateRecordingForTest);
    std::unique_ptr<DynamicVBO> created(CreateInstalledDynamicVBO(device, 2, 1 << 20, 1 << 16));
    // The creator is global state, so it is removed before a later test can pick it up.
    SetDynamicVBOCreator(nullptr);
    EXPECT_EQ(created.get(), s_CreatedFor);
    EXPECT_EQ(s_CreatorMode, 2);
    EXPECT_EQ(s_CreatorVertexBytes, 1u << 20);
}
} // namespace
