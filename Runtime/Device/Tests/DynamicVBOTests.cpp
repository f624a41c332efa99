#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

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
    Thread::InitializeMainThreadID();
    IdOnlyDynamicVBO vbo;
    ASSERT_FALSE(vbo.IsCreatedOffMainThread());

    DynamicVBOChunkHandle chunk;
    EXPECT_FALSE(vbo.IsChunkValid(chunk)) << "a record without an id";
    vbo.Assign(chunk);
    const uint32_t id = chunk.id;
    EXPECT_NE(id, DynamicVBOChunkHandle::kNoChunkID);
    EXPECT_EQ(chunk.frame, DynamicVBO::GetChunkGeneration());
    EXPECT_TRUE(vbo.IsChunkValid(chunk));

    int marker = 0;
    chunk.vertexData = &marker;
    vbo.Assign(chunk);
    EXPECT_EQ(chunk.id, id) << "a valid record keeps its id";
    EXPECT_EQ(chunk.vertexData, &marker);

    DynamicVBO::AdvanceChunkGeneration();
    EXPECT_FALSE(vbo.IsChunkValid(chunk)) << "a record of an earlier generation";
    vbo.Assign(chunk);
    EXPECT_TRUE(vbo.IsChunkValid(chunk));
    EXPECT_EQ(chunk.id, 1u) << "the new generation counts ids from the start";
    EXPECT_EQ(chunk.vertexData, nullptr);

    DynamicVBOChunkHandle anyFrame;
    anyFrame.id = 5;
    anyFrame.frame = DynamicVBOChunkHandle::kAnyFrame | 3;
    EXPECT_TRUE(vbo.IsChunkValid(anyFrame));
}

TEST(DynamicVBOBase, OneMadeOffTheMainThreadCountsItsOwnIds)
{
    Thread::InitializeMainThreadID();
    std::unique_ptr<IdOnlyDynamicVBO> vbo;
    std::thread([&] { vbo = std::make_unique<IdOnlyDynamicVBO>(); }).join();
    ASSERT_TRUE(vbo->IsCreatedOffMainThread());
    DynamicVBOChunkHandle first, second;
    vbo->Assign(first);
    vbo->Assign(second);
    EXPECT_EQ(first.id, 1u);
    EXPECT_EQ(second.id, 2u);
    EXPECT_EQ(first.frame, DynamicVBOChunkHandle::kAnyFrame);
    DynamicVBO::AdvanceChunkGeneration();
    EXPECT_TRUE(vbo->IsChunkValid(first)) << "valid in any frame";
}

TEST(DynamicVBOBase, WithoutARealOneNoChunkIsGranted)
{
    DynamicVBO base;
    DynamicVBOChunkHandle chunk;
    EXPECT_FALSE(base.GetChunk(16, 4, 6, 0, chunk));
    EXPECT_FALSE(chunk.HasMemory());
}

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
    SetDynamicVBOCreator(nullptr);
    EXPECT_EQ(created.get(), s_CreatedFor);
    EXPECT_EQ(s_CreatorMode, 2);
    EXPECT_EQ(s_CreatorVertexBytes, 1u << 20);
}
} // namespace
