/*
 * Checks where GenericDynamicVBO places chunks, what its draws address and how long its handles
 * stay good, using the draws and buffer updates that the recording device notes down. A chunk goes
 * through GetChunk, writing, ReleaseChunk and then DrawChunk, and the Chunk helper covers the
 * steps before the draw. AdvanceFrame moves a generation shared by the whole program, while
 * ResetFrame acts on one object. The last two tests create, use and destroy the object on threads
 * other than the main one, where handles follow different rules.
 */
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/MeshRendering/GenericDynamicVBO.h"
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <functional>
#include <memory>
#include <thread>

namespace
{
class GenericDynamicVBOTest : public MeshRenderingTest
{
protected:
    void SetUp() override
    {
        // The device is shared by the tests of the program, so its draw list is emptied here and
        // each test can index its own draws from 0.
        MeshRenderingTest::SetUp();
        Device().m_Draws.clear();
    }
    // A chunk of `vertices` written and committed whole.
    DynamicVBOChunkHandle Chunk(GenericDynamicVBO& vbo, uint32_t stride, uint32_t vertices, uint32_t indices,
        int topology = kPrimitiveTriangles)
    {
        DynamicVBOChunkHandle chunk;
        EXPECT_TRUE(vbo.GetChunk(stride, vertices, indices, topology, chunk));
        auto* index = static_cast<uint16_t*>(chunk.indexData);
        // Indices wrap around the vertices: 6 indices over 4 vertices give 0, 1, 2, 3, 0, 1. The
        // divisor of 1 avoids a division by zero for a chunk without vertices, and with no indices
        // the loop never touches the index pointer.
        for (uint32_t i = 0; i < indices; ++i)
            index[i] = uint16_t(i % (vertices == 0 ? 1 : vertices));
        vbo.ReleaseChunk(chunk, vertices, indices);
        return chunk;
    }
    VertexChannelBinding m_Binding;
};

// Runs `step` on a thread of its own and waits for it, as a device worker would run it.
void OnDeviceWorker(const std::function<void()>& step)
{
    // Each call starts a new thread, so two steps of one test do not share a thread. The join lets
    // a step capture locals by reference and makes its writes visible to the checks that follow.
    std::thread(step).join();
}
} // namespace

TEST_F(GenericDynamicVBOTest, LargeBuffersPlaceChunksOnWholeVerticesOfTheirStride)
{
    GenericDynamicVBO vbo(Device(), 2, 1024 * 1024, 64 * 1024);
    const DynamicVBOChunkHandle first = Chunk(vbo, 24, 10, 6);
    const DynamicVBOChunkHandle second = Chunk(vbo, 24, 5, 6);
    EXPECT_EQ(vbo.GetChunkRecord(first)->vertexByteOffset, 0u);
    // Ten vertices of 24 bytes end at byte 240, which is vertex 240 / 24 = 10 of the buffer. The
    // draw below therefore starts at base vertex 10 without binding the buffer at an offset.
    EXPECT_EQ(vbo.GetChunkRecord(second)->vertexByteOffset, 240u);
    vbo.DrawChunk(second, m_Binding, 0x0D, nullptr, nullptr, 0);
    ASSERT_EQ(Device().m_Draws.size(), 1u);
    EXPECT_EQ(Device().m_Draws[0].ranges[0].baseVertex, 10);
    EXPECT_EQ(Device().m_Draws[0].ranges[0].firstIndexByte, 24) << "12 bytes of indices, rounded to the stride";

    DynamicVBODrawRange range;
    range.baseVertex = 2;
    range.vertexCount = 3;
    range.indexCount = 3;
    // The range counts from the start of the chunk, so its base vertex 2 becomes 10 + 2 = 12 in
    // the buffer.
    vbo.DrawChunk(second, m_Binding, 0x0D, nullptr, &range, 1);
    EXPECT_EQ(Device().m_Draws[1].ranges[0].baseVertex, 12);

    const DynamicVBOChunkHandle third = Chunk(vbo, 20, 3, 3);
    EXPECT_EQ(vbo.GetChunkRecord(third)->vertexByteOffset, 360u) << "360 is already a multiple of 20";
    EXPECT_EQ(vbo.GetVertexBufferCount(), 1u);
    EXPECT_EQ(vbo.GetVertexBuffer(0)->size, 1024 * 1024);
}

TEST_F(GenericDynamicVBOTest, AStrideChangeRoundsTheOffsetUp)
{
    GenericDynamicVBO vbo(Device(), 2, 1024, 1024);
    Chunk(vbo, 24, 3, 3);
    const DynamicVBOChunkHandle next = Chunk(vbo, 20, 2, 3);
    // The first chunk ends at 3 x 24 = 72 bytes, which is not a whole number of 20-byte vertices.
    // The next multiple is 80, and 80 / 20 gives the base vertex 4.
    EXPECT_EQ(vbo.GetChunkRecord(next)->vertexByteOffset, 80u);
    vbo.DrawChunk(next, m_Binding, 0x0D, nullptr, nullptr, 0);
    EXPECT_EQ(Device().m_Draws.back().ranges[0].baseVertex, 4);
}

TEST_F(GenericDynamicVBOTest, ARequestThatFillsTheBufferMovesToTheNext)
{
    GenericDynamicVBO vbo(Device(), 2, 1024, 1024);
    Chunk(vbo, 16, 32, 3); // 512 bytes
    // The boundary case: 512 + 512 equals the buffer size of 1024, and such a request counts as
    // not fitting. Relaxing that comparison would place this chunk at offset 512 of buffer 0.
    const DynamicVBOChunkHandle exact = Chunk(vbo, 16, 32, 3); // the other 512: exactly full
    EXPECT_EQ(vbo.GetVertexBufferCount(), 2u);
    EXPECT_EQ(vbo.GetChunkRecord(exact)->vertexBuffer, vbo.GetVertexBuffer(1));
    EXPECT_EQ(vbo.GetChunkRecord(exact)->vertexByteOffset, 0u);
}

TEST_F(GenericDynamicVBOTest, QuadsBecomeTrianglesWhereTheDeviceHasNone)
{
    ASSERT_FALSE(GetGraphicsCaps().hasNativeQuads);
    GenericDynamicVBO vbo(Device(), 2, 1024, 1024);
    // No indices are requested, so the helper writes none and the index list read back below is
    // generated. Eight vertices make two quads, hence 2 x 6 = 12 indices of two bytes, the 24
    // bytes copied out.
    const DynamicVBOChunkHandle quads = Chunk(vbo, 16, 8, 0, kPrimitiveQuads);
    const DynamicVBOChunk* record = vbo.GetChunkRecord(quads);
    EXPECT_EQ(record->topology, kPrimitiveTriangles);
    EXPECT_EQ(record->indexCount, 12u);
    vbo.DrawChunk(quads, m_Binding, 0x01, nullptr, nullptr, 0);
    ASSERT_EQ(Device().m_Draws.size(), 1u);
    const std::vector<uint8_t>& memory = Device().BufferMemory(Device().m_Draws[0].indexBuffer);
    std::vector<uint16_t> indices(12);
    std::memcpy(indices.data(), memory.data() + Device().m_Draws[0].ranges[0].firstIndexByte, 24);
    EXPECT_EQ(indices, (std::vector<uint16_t> {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));

    const DynamicVBOChunkHandle tooFew = Chunk(vbo, 16, 3, 0, kPrimitiveQuads);
    vbo.DrawChunk(tooFew, m_Binding, 0x01, nullptr, nullptr, 0);
    EXPECT_EQ(Device().m_Draws.size(), 1u) << "three corners make no quad";
}

TEST_F(GenericDynamicVBOTest, HandlesLastOneFrameAndBuffersAreReused)
{
    GenericDynamicVBO vbo(Device(), 1, 0, 0);
    DynamicVBOChunkHandle kept = Chunk(vbo, 24, 4, 6);
    GfxBuffer* firstFrameBuffer = vbo.GetChunkRecord(kept)->vertexBuffer;
    DynamicVBO::AdvanceFrame();
    vbo.ResetFrame(0);
    EXPECT_EQ(vbo.GetChunkRecord(kept), nullptr) << "a handle of the last frame is stale";
    const uint32_t staleID = kept.id;
    EXPECT_TRUE(vbo.GetChunk(24, 4, 6, kPrimitiveTriangles, kept));
    EXPECT_NE(kept.frame, 0xFFFFFFFFu);
    (void)staleID;
    vbo.ReleaseChunk(kept, 4, 6);
    // Mode 1: after a reset the first chunk takes buffer 1; buffer 0 served only the first frame.
    EXPECT_NE(vbo.GetChunkRecord(kept)->vertexBuffer, firstFrameBuffer);
    // Counted once buffer 1 has received its storage in the second frame, so an equal count after
    // the third frame means that no storage was set up again.
    const int updates = Device().Count("UpdateBuffer");
    DynamicVBO::AdvanceFrame();
    vbo.ResetFrame(0);
    Chunk(vbo, 24, 4, 6);
    EXPECT_EQ(Device().Count("UpdateBuffer"), updates) << "same size at the same position: the storage is kept";
}

// Its own chunk and a queued one may carry the same id in one frame; each draws its own range.
TEST_F(GenericDynamicVBOTest, OnAWorkerItsOwnAndQueuedChunksOfOneIdStayApart)
{
    std::unique_ptr<GenericDynamicVBO> vbo;
    DynamicVBOChunkHandle own;
    DynamicVBOChunkHandle queued;
    // Id 0 is chosen to collide with the id the worker gives its own first chunk. The ten vertices
    // of that chunk put the queued one at vertex 10, which tells the two draws apart.
    queued.id = 0;
    queued.frame = DynamicVBO::GetChunkGeneration();
    OnDeviceWorker([&] {
        vbo = std::make_unique<GenericDynamicVBO>(Device(), 2, 1024, 1024);
        own = Chunk(*vbo, 24, 10, 6);
        ASSERT_TRUE(vbo->GetChunk(24, 5, 0, kPrimitiveTriangles, queued));
        vbo->ReleaseChunk(queued, 5, 0);
        vbo->DrawChunk(own, m_Binding, 0x0D, nullptr, nullptr, 0);
        vbo->DrawChunk(queued, m_Binding, 0x0D, nullptr, nullptr, 0);
    });
    ASSERT_EQ(own.id, queued.id);
    ASSERT_EQ(Device().m_Draws.size(), 2u);
    EXPECT_EQ(Device().m_Draws[0].ranges[0].firstVertex, 0) << "its own chunk";
    EXPECT_EQ(Device().m_Draws[1].ranges[0].firstVertex, 10) << "the queued chunk";
    OnDeviceWorker([&] { vbo.reset(); });
}

TEST_F(GenericDynamicVBOTest, OneOwnedByAWorkerThreadKeepsItsChunksAcrossFramesUntilItsOwnReset)
{
    std::unique_ptr<GenericDynamicVBO> vbo;
    DynamicVBOChunkHandle own;
    DynamicVBOChunkHandle queued; // named by the main thread, filled on the worker
    // GetChunk keeps an id and frame already set in the handle, even though the worker has given
    // out no ids up to 5 itself.
    queued.id = 5;
    queued.frame = DynamicVBO::GetChunkGeneration();
    OnDeviceWorker([&] {
        vbo = std::make_unique<GenericDynamicVBO>(Device(), 2, 1024, 1024);
        own = Chunk(*vbo, 24, 10, 6);
        EXPECT_TRUE(vbo->GetChunk(24, 5, 0, kPrimitiveTriangles, queued));
        vbo->ReleaseChunk(queued, 5, 0);
    });
    ASSERT_TRUE(vbo->IsCreatedOffMainThread());
    EXPECT_EQ(own.id, 0u);
    EXPECT_EQ(own.frame, DynamicVBOChunkHandle::kAnyFrame);
    EXPECT_EQ(queued.id, 5u) << "the queued chunk keeps the id its draw will name";

    DynamicVBO::AdvanceFrame(); // the main thread's frame moves on
    OnDeviceWorker([&] {
        vbo->DrawChunk(queued, m_Binding, 0x0D, nullptr, nullptr, 0);
        vbo->DrawChunk(own, m_Binding, 0x0D, nullptr, nullptr, 0);
    });
    ASSERT_EQ(Device().m_Draws.size(), 2u) << "both still drawable in the next main-thread frame";
    EXPECT_EQ(Device().m_Draws[0].ranges[0].firstVertex, 10);

    for (int frame = 0; frame < 3; ++frame)
    {
        OnDeviceWorker(
            [&]
            {
                vbo->ResetFrame(0);
                // This has to be looked up before the next Chunk call. The new chunk takes id 0
                // again and carries no frame of its own, so the old handle would then find the new
                // record.
                EXPECT_EQ(vbo->GetChunkRecord(own), nullptr) << "the reset empties the worker's table";
                own = Chunk(*vbo, 24, 4, 6);
                // The second chunk moves the id counter on, so a counter that was not restarted
                // would show in the next round's first id.
                Chunk(*vbo, 24, 4, 6);
            });
        EXPECT_EQ(own.id, 0u) << "ids restart each frame, so the table does not grow";
    }
    OnDeviceWorker([&] { vbo.reset(); });
}
