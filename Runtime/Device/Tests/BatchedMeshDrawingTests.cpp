/*
 * Runs the batched mesh drawing against a recording device and inspects the chunks and draws it
 * leaves behind. A small fake mesh supplies vertices, indices and buffers; entries that pair a
 * renderer with a matrix go into DrawBatchedMeshRenderers, which merges neighbours into one
 * dynamic chunk, joins static parts into one call, or draws entries singly. The checks cover the
 * merged vertices and indices, the size limits, the frame statistics and a chunk that cannot be
 * had. Further tests call the pieces below it directly: the begin, add and end calls of a dynamic
 * batch, the sprite writer, and the vertex transform in its vector and scalar forms.
 */
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/Device/Drawing/BatchedMeshDrawing.h"
#include "Runtime/Device/Drawing/DynamicBatchState.h"
#include "Runtime/Device/Drawing/MeshVertexTransform.h"
#include "Runtime/Device/Drawing/SpriteGeometry.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A mesh with a CPU copy of position (float3) and texture coordinate 0 (float2) on one
// 20-byte stream, one sub-mesh over all of it, and fake device buffers.
class TestBatchMesh : public BatchMesh
{
public:
    // Bit 0 is position and bit 3 is texture coordinate 0, the same numbers that index the channel
    // table below.
    static constexpr uint32_t kChannels = (1u << 0) | (1u << 3);

    TestBatchMesh(int vertexCount, std::vector<uint16_t> meshIndices, int topology)
        : vertices(size_t(vertexCount) * 5)
        , indices(std::move(meshIndices))
    {
        for (int v = 0; v < vertexCount; ++v)
        {
            // Vertex v is (v, 2v, 0) with texture coordinate (v / 4, 0.5), so a test can tell from
            // the values which vertex it is looking at.
            float* f = &vertices[size_t(v) * 5];
            f[0] = float(v);
            f[1] = float(2 * v);
            f[2] = 0.0f;
            f[3] = 0.25f * float(v);
            f[4] = 0.5f;
        }
        // The source and the draw buffers point into this object's own members. A copied or moved
        // mesh would still point at the first one, and resizing the vertices would leave the
        // stream pointer dangling.
        source.streams[0] = reinterpret_cast<const uint8_t*>(vertices.data());
        source.strides[0] = 20;
        source.channels.channels[0] = ChannelInfo {0, 0, kVertexFormatFloat, 3};
        source.channels.channels[3] = ChannelInfo {0, 12, kVertexFormatFloat, 2};
        // Counted from the member: the parameter has been moved from by now.
        subMesh.indexCount = int32_t(indices.size());
        subMesh.vertexCount = vertexCount;
        subMesh.topology = topology;
        buffers.indexBuffer = &indexBuffer;
        buffers.streams[0] = VertexStreamSource {&vertexBuffer, 20};
        buffers.streamCount = 1;
    }

    int GetSubMeshCount() const override { return 1; }
    BatchSubMesh GetSubMesh(int) const override { return subMesh; }
    bool HasCPUVertexData() const override { return hasCPUData; }
    const BatchVertexSource& GetVertexSource() const override { return source; }
    const uint16_t* GetIndexData() const override { return indices.data(); }
    // Succeeds for any channel mask, so no entry is dropped for want of buffers.
    bool GetDrawBuffers(uint32_t, MeshDrawBuffers& out) override
    {
        out = buffers;
        return true;
    }
    ThreadSharedObject* AcquireSharedMeshData() override
    {
        // Counts the requests; returning null means there is no shared object for the caller to
        // hold.
        ++acquired;
        return nullptr;
    }

    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    BatchVertexSource source;
    BatchSubMesh subMesh;
    IndexBuffer indexBuffer;
    VertexBuffer vertexBuffer;
    MeshDrawBuffers buffers;
    bool hasCPUData = true;
    int acquired = 0;
};

// Six faces of four vertices each, two triangles a face: face 1 gives 4, 5, 6, 4, 6, 7. That makes
// 36 indices over 24 vertices.
std::vector<uint16_t> CubeIndices()
{
    std::vector<uint16_t> indices;
    for (uint16_t face = 0; face < 6; ++face)
    {
        const uint16_t a = uint16_t(4 * face);
        for (uint16_t i : {a, uint16_t(a + 1), uint16_t(a + 2), a, uint16_t(a + 2), uint16_t(a + 3)})
            indices.push_back(i);
    }
    return indices;
}

Matrix4x4f Translation(float x)
{
    Matrix4x4f m;
    m.SetIdentity();
    // Matrices are stored by columns, so element 12 is the x of the translation.
    m[12] = x;
    return m;
}

VertexChannelBinding PositionAndUV()
{
    VertexChannelBinding binding;
    binding.Assign(0, 0);
    binding.Assign(3, 4);
    return binding;
}

class Batching : public testing::Test
{
protected:
    Batching() { Thread::InitializeMainThreadID(); }
    // The entry keeps the renderer's address, so the renderer has to outlive the draw call. A
    // non-zero transform type stands for a matrix that is more than a plain move; type 4 is used
    // below for a mirrored one.
    BatchRenderEntry Entry(const BatchRenderer& renderer, float x, int transformType = 0)
    {
        BatchRenderEntry entry;
        entry.matrix = Translation(x);
        entry.renderer = &renderer;
        entry.transformType = transformType;
        return entry;
    }
    RecordingDynamicVBO::ChunkRecord* OnlyDrawnChunk()
    {
        RecordingDynamicVBO& vbo = device.Recorder();
        EXPECT_EQ(vbo.m_DrawnChunks.size(), 1u);
        // EXPECT does not stop the test, so an empty list gives null here and callers assert on it
        // before they look inside.
        return vbo.m_DrawnChunks.empty() ? nullptr : vbo.Find(vbo.m_DrawnChunks[0]);
    }

    RecordingGfxDevice device {kGfxRendererOpenGLES3x};
};

TEST_F(Batching, TwoCubesBecomeOneBatchOfTransformedVertices)
{
    TestBatchMesh cube(24, CubeIndices(), kPrimitiveTriangles);
    BatchRenderer renderer;
    renderer.mesh = &cube;
    const BatchRenderEntry entries[2] = {Entry(renderer, 0), Entry(renderer, 100)};
    // The last argument allows dynamic batching. Both entries share mesh, renderer and transform
    // type, so they form one run.
    DrawBatchedMeshRenderers(device, entries, 2, PositionAndUV(), false, true);

    RecordingDynamicVBO::ChunkRecord* chunk = OnlyDrawnChunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->stride, 20u) << "position and uv0";
    EXPECT_EQ(chunk->verticesReleased, 48u);
    EXPECT_EQ(chunk->indicesReleased, 72u);
    EXPECT_TRUE(device.m_Draws.empty()) << "nothing drawn one by one";
    EXPECT_EQ(cube.acquired, 2);

    float second[5];
    // Skips the first cube (24 vertices of 20 bytes) and one vertex of the second: byte 500. That
    // vertex has x = 1, and the translation by 100 makes it 101.
    std::memcpy(second, chunk->vertices.data() + 24 * 20 + 20, sizeof(second));
    EXPECT_EQ(second[0], 101.0f) << "the second cube's vertex 1 moved by its matrix";
    EXPECT_EQ(second[1], 2.0f);
    EXPECT_EQ(second[3], 0.25f) << "uv copied";
    EXPECT_EQ(chunk->indices[36], 24) << "the second cube's indices start after the first's vertices";
    EXPECT_EQ(chunk->indices[71], 24 + 23);

    const GfxDeviceStats& stats = device.GetFrameStats();
    // In order: batches, meshes, triangles (72 indices / 3) and vertices.
    EXPECT_EQ(stats.dynamicBatchStats[0], 1);
    EXPECT_EQ(stats.dynamicBatchStats[1], 2);
    EXPECT_EQ(stats.dynamicBatchStats[2], 24);
    EXPECT_EQ(stats.dynamicBatchStats[3], 48);
}

// Two limits hold at once: at most 300 vertices, and at most 900 for vertices times channels. Four
// channels of 226 vertices give 904 and fail, though the vertex count alone would pass. A mesh
// without a CPU copy cannot be batched at any size, as there is nothing to transform.
TEST_F(Batching, TheMeshLimitsKeepBigMeshesOutOfDynamicBatches)
{
    struct Case
    {
        bool cpuData;
        uint32_t channels;
        uint32_t vertices;
        bool batches;
    };
    const Case cases[] = {
        {true, 0x1, 300, true},
        {true, 0x1, 301, false},
        {true, 0x1F, 200, false}, // 5 channels: 1000 attributes
        {true, 0x7, 300, true}, // 3 channels: exactly 900
        {true, 0xF, 226, false},
        {false, 0x1, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanDynamicBatchMesh(c.cpuData, c.channels, c.vertices), c.batches)
            << c.vertices << " vertices, channels " << c.channels;

    // Three equal indices are enough: it is the 301 vertices that rule the mesh out.
    TestBatchMesh big(301, std::vector<uint16_t>(3, 0), kPrimitiveTriangles);
    BatchRenderer renderer;
    renderer.mesh = &big;
    const BatchRenderEntry entries[2] = {Entry(renderer, 0), Entry(renderer, 1)};
    DrawBatchedMeshRenderers(device, entries, 2, PositionAndUV(), false, true);
    EXPECT_TRUE(device.Recorder().m_DrawnChunks.empty());
    // Falling out of batching is no loss of the mesh: each entry is drawn by itself.
    EXPECT_EQ(device.m_Draws.size(), 2u);
}

TEST_F(Batching, TriangleStripsAreJoinedByDegenerateIndices)
{
    TestBatchMesh strip(4, {0, 1, 2, 3}, kPrimitiveTriangleStrip);
    BatchRenderer renderer;
    renderer.mesh = &strip;
    const BatchRenderEntry entries[2] = {Entry(renderer, 0), Entry(renderer, 5)};
    DrawBatchedMeshRenderers(device, entries, 2, PositionAndUV(), false, true);
    RecordingDynamicVBO::ChunkRecord* chunk = OnlyDrawnChunk();
    ASSERT_NE(chunk, nullptr);
    ASSERT_EQ(chunk->indicesReleased, 10u);
    // The join repeats the last index of one strip (3) and the first of the next (4). Every
    // triangle that spans the join uses some vertex twice, has no area and draws nothing.
    const std::vector<uint16_t> expected = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7};
    EXPECT_EQ(std::vector<uint16_t>(chunk->indices.begin(), chunk->indices.begin() + 10), expected);
    // The chunk is requested with room for the worst case, 12, and only the 10 indices really
    // written are released.
    EXPECT_EQ(chunk->indexCount, 12u) << "the allowance: 4 + 1, then 4 + 3";
}

TEST_F(Batching, AnOddStripRepeatsItsLastIndex)
{
    TestBatchMesh odd(3, {0, 1, 2}, kPrimitiveTriangleStrip);
    BatchRenderer renderer;
    renderer.mesh = &odd;
    const BatchRenderEntry entries[2] = {Entry(renderer, 0), Entry(renderer, 5)};
    DrawBatchedMeshRenderers(device, entries, 2, PositionAndUV(), false, true);
    RecordingDynamicVBO::ChunkRecord* chunk = OnlyDrawnChunk();
    ASSERT_NE(chunk, nullptr);
    ASSERT_EQ(chunk->indicesReleased, 10u);
    // Winding alternates along a strip, so the second strip has to start at an even position to
    // keep facing the same way. Three indices are padded to four, the join adds two, and the
    // second strip starts at position 6. It is padded in turn, which gives the last 5 its double.
    const std::vector<uint16_t> expected = {0, 1, 2, 2, 2, 3, 3, 4, 5, 5};
    EXPECT_EQ(std::vector<uint16_t>(chunk->indices.begin(), chunk->indices.begin() + 10), expected);
}

TEST_F(Batching, QuadsBatchAsTrianglesAndCountTwoPrimitivesEach)
{
    TestBatchMesh quad(4, {0, 1, 2, 3}, kPrimitiveQuads);
    BatchRenderer renderer;
    // Quads need converting because the chunk holds one triangle list: 0, 1, 2, 3 becomes 0, 1, 2
    // and 0, 2, 3.
    renderer.mesh = &quad;
    const BatchRenderEntry entries[3] = {Entry(renderer, 0), Entry(renderer, 1), Entry(renderer, 2)};
    DrawBatchedMeshRenderers(device, entries, 3, PositionAndUV(), false, true);
    RecordingDynamicVBO::ChunkRecord* chunk = OnlyDrawnChunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->topology, kPrimitiveTriangles);
    // Three quads of six indices.
    EXPECT_EQ(chunk->indexCount, 18u);
    const std::vector<uint16_t> secondQuad = {4, 5, 6, 4, 6, 7};
    EXPECT_EQ(std::vector<uint16_t>(chunk->indices.begin() + 6, chunk->indices.begin() + 12), secondQuad);
    // Primitives are counted after the conversion: two triangles for each of three quads.
    EXPECT_EQ(device.GetFrameStats().dynamicBatchStats[2], 6);
}

TEST_F(Batching, NegativeScaleSplitsTheRunAndSingleEntriesDrawDirectly)
{
    TestBatchMesh cube(24, CubeIndices(), kPrimitiveTriangles);
    BatchRenderer renderer;
    renderer.mesh = &cube;
    // The second entry has transform type 4 and the others 0. A batch is drawn with one winding,
    // so the run breaks on both sides of it: the first alone, the second alone, and the last two
    // together.
    const BatchRenderEntry entries[4]
        = {Entry(renderer, 0), Entry(renderer, 1, 4), Entry(renderer, 2), Entry(renderer, 3)};
    DrawBatchedMeshRenderers(device, entries, 4, PositionAndUV(), false, true);
    ASSERT_EQ(device.m_Draws.size(), 2u) << "the first alone, the mirrored one alone";
    EXPECT_EQ(device.m_Draws[0].ranges[0].indexCount, 36);
    RecordingDynamicVBO::ChunkRecord* chunk = OnlyDrawnChunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->verticesReleased, 48u) << "the third starts a new run with the fourth";
    // The mirrored entry was drawn before the batch. Its state must not carry over, or the batch
    // would be culled the wrong way round.
    EXPECT_TRUE(device.GetNegativeScale() == false) << "the batch is drawn with the identity and type 0";
}

TEST_F(Batching, WithoutDynamicBatchingEveryEntryDrawsAlone)
{
    TestBatchMesh cube(24, CubeIndices(), kPrimitiveTriangles);
    BatchRenderer renderer;
    renderer.mesh = &cube;
    const BatchRenderEntry entries[2] = {Entry(renderer, 0), Entry(renderer, 1)};
    // The same entries as in the two-cube test, with only the last argument turned off.
    DrawBatchedMeshRenderers(device, entries, 2, PositionAndUV(), false, false);
    EXPECT_EQ(device.m_Draws.size(), 2u);
    EXPECT_TRUE(device.Recorder().m_DrawnChunks.empty());
}

TEST_F(Batching, StaticBatchPartsDrawWithOneCall)
{
    TestBatchMesh combined(24, CubeIndices(), kPrimitiveTriangles);
    BatchRenderer renderer;
    renderer.mesh = &combined;
    // A static batch index marks the mesh as already combined. Such entries are gathered into
    // ranges of one call and take precedence over dynamic batching, which is allowed here. The
    // differing matrices do not split the run.
    renderer.staticBatchIndex = 3;
    const BatchRenderEntry entries[3] = {Entry(renderer, 7), Entry(renderer, 8), Entry(renderer, 9)};
    DrawBatchedMeshRenderers(device, entries, 3, PositionAndUV(), false, true);
    ASSERT_EQ(device.m_Draws.size(), 1u);
    EXPECT_EQ(device.m_Draws[0].ranges.size(), 3u);
    const GfxDeviceStats& stats = device.GetFrameStats();
    EXPECT_EQ(stats.staticBatchStats[0], 1);
    EXPECT_EQ(stats.staticBatchStats[1], 3);
    // Each range counts in full: 3 x 12 triangles and 3 x 24 vertices.
    EXPECT_EQ(stats.staticBatchStats[2], 36);
    EXPECT_EQ(stats.staticBatchStats[3], 72);
    EXPECT_TRUE(device.Recorder().m_DrawnChunks.empty());
}

TEST_F(Batching, AFailedChunkDropsTheBatchSilently)
{
    // Makes the dynamic buffer refuse every chunk, as when it cannot be allocated.
    device.Recorder().m_ChunksSucceed = false;
    TestBatchMesh cube(24, CubeIndices(), kPrimitiveTriangles);
    BatchRenderer renderer;
    renderer.mesh = &cube;
    const BatchRenderEntry entries[2] = {Entry(renderer, 0), Entry(renderer, 1)};
    DrawBatchedMeshRenderers(device, entries, 2, PositionAndUV(), false, true);
    EXPECT_TRUE(device.m_Draws.empty());
    EXPECT_TRUE(device.Recorder().m_DrawnChunks.empty());
    // With no chunk there is no open batch: the meshes are not drawn singly instead, and the
    // statistics must not count a batch that never reached the screen.
    EXPECT_FALSE(device.GetDynamicBatch().valid);
    EXPECT_EQ(device.GetFrameStats().dynamicBatchStats[0], 0);
}

TEST_F(Batching, AMeshThatWouldOverrunTheChunkIsLeftOut)
{
    TestBatchMesh cube(24, CubeIndices(), kPrimitiveTriangles);
    // Opens a batch with a stride of 20 and room for 30 vertices and 36 indices. The first cube
    // takes 24 and 36; the second would need 48 and 72 in total, so it is left out whole rather
    // than written in part.
    device.BeginDynamicBatching(PositionAndUV(), TestBatchMesh::kChannels, 20, nullptr, 30, 36, kPrimitiveTriangles);
    device.DynamicBatchMesh(Translation(0), cube.source, 0, 24, cube.indices.data(), 36, 0);
    device.DynamicBatchMesh(Translation(1), cube.source, 0, 24, cube.indices.data(), 36, 0);
    EXPECT_EQ(device.GetDynamicBatch().meshes, 1u);
    // Ending the batch releases and draws what did fit, so one mesh too many does not cost the
    // others.
    device.EndDynamicBatching(0);
    RecordingDynamicVBO::ChunkRecord* chunk = OnlyDrawnChunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->verticesReleased, 24u);
}

TEST_F(Batching, ChannelMasksAndSubMeshIndices)
{
    // Bits 3 to 6 are the texture coordinates. Using one pulls in those below it: bit 5 brings 3
    // and 4, so 0x20 grows to 0x38, while bit 2 is passed through as it is.
    EXPECT_EQ(ExtendBatchChannelMask(0x01u | (1u << 2) | (1u << 5)), 0x01u | 0x3Cu);
    // No texture coordinate bit is set, so nothing is added.
    EXPECT_EQ(ExtendBatchChannelMask(0x83u), 0x83u);
    EXPECT_EQ(ExtendBatchChannelMask((1u << 6) | (1u << 3)), 0x78u);

    TestBatchMesh mesh(4, {0, 1, 2}, kPrimitiveTriangles);
    struct ClampCase
    {
        int index, expected;
    };
    // With one sub-mesh, an index past the end and a negative one both land on 0.
    for (const ClampCase& c : {ClampCase {0, 0}, ClampCase {3, 0}, ClampCase {-2, 0}})
        EXPECT_EQ(ClampSubMeshIndex(mesh, c.index), c.expected);
    class ThreeSubMeshes : public TestBatchMesh
    {
    public:
        ThreeSubMeshes()
            : TestBatchMesh(4, {0, 1, 2}, kPrimitiveTriangles)
        {
        }
        int GetSubMeshCount() const override { return 3; }
    } three;
    EXPECT_EQ(ClampSubMeshIndex(three, 1), 1);
    // Past the end means the last sub-mesh: 7 of 3 gives 2.
    EXPECT_EQ(ClampSubMeshIndex(three, 7), 2);
}

TEST_F(Batching, SpriteGeometryAdvancesByTheDestinationStride)
{
    // Four corners of a unit square, five floats each: position, then texture coordinate.
    const float sprite[4 * 5] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1};
    const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
    for (uint32_t flags : {0u, 0x02u, 0x82u})
    {
        // Room for four vertices of the widest layout, 52 bytes, and 16 bytes beyond. The 0xEE
        // filler shows any write that goes too far.
        std::vector<uint8_t> vertices(4 * 52 + 16, 0xEE);
        std::vector<uint16_t> out(8, 0xEEEE);
        uint8_t* vertexWrite = vertices.data();
        uint16_t* indexWrite = out.data();
        // Both write pointers are passed by reference and come back advanced, so a caller can
        // append one sprite after another. The last argument, 8, is added to every index.
        WriteSpriteGeometry(vertexWrite, indexWrite, flags, Translation(10), sprite, 4, indices, 6, 0xFF00FF00u, 8);
        EXPECT_EQ(vertexWrite - vertices.data(), 4 * SpriteGeometryStride(flags)) << "flags " << flags;
        EXPECT_EQ(indexWrite - out.data(), 6);
        // Source index 2 plus the base 8.
        EXPECT_EQ(out[2], 10);
        EXPECT_EQ(out[6], 0xEEEE);
        float x;
        // The second vertex starts one stride in, so this fails for any flag set whose written
        // size differs from the stride reported. Its x of 1 moved by 10 gives 11.
        std::memcpy(&x, vertices.data() + SpriteGeometryStride(flags), 4);
        EXPECT_EQ(x, 11.0f);
        EXPECT_EQ(vertices[size_t(4 * SpriteGeometryStride(flags))], 0xEE) << "nothing past the last vertex";
    }
    EXPECT_EQ(SpriteGeometryStride(0x80), 24) << "a tangent needs the normal too";
}

// Every index count through the eight-wide, four-wide and single steps, with a base that makes
// some indices wrap as 16-bit indices do; nothing is written past the last index.
TEST_F(Batching, SpriteIndicesRebasedAtEveryCount)
{
    // Nineteen indices reach every mix of steps, up to 8 + 8 + 3.
    std::vector<uint16_t> indices(19);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(i * 3);
    // From 65500 the thirteenth index wraps: 36 + 65500 = 65536, which is 0 in 16 bits. The wide
    // steps have to wrap rather than saturate.
    for (int base : {1, 65500})
    {
        for (int count = 0; count <= int(indices.size()); ++count)
        {
            SCOPED_TRACE(testing::Message() << "base " << base << ", " << count << " indices");
            // One element more than the longest run, so that even the full count has a guard value
            // behind it.
            std::vector<uint16_t> out(indices.size() + 1, 0xEEEE);
            uint8_t* vertexWrite = nullptr;
            uint16_t* indexWrite = out.data();
            // With no vertices the null vertex pointers are never read or written.
            WriteSpriteGeometry(vertexWrite, indexWrite, 0, Translation(0), nullptr, 0, indices.data(), count, 0, base);
            EXPECT_EQ(indexWrite - out.data(), count);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(out[size_t(i)], uint16_t(indices[size_t(i)] + base)) << "index " << i;
            EXPECT_EQ(out[size_t(count)], 0xEEEE);
        }
    }
}
} // namespace

namespace
{
// Two vertices of position, normal, colour (packed bytes) and tangent, in one interleaved
// stream or with the colour on a stream of its own.
struct TransformFixture
{
    float interleaved[2][11] = {};
    uint8_t colors[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // Rewrites the interleaved data on every call and returns pointers into this object. The
    // fixture must therefore outlive the source, and a test that changes a vertex has to do so
    // after the call.
    BatchVertexSource Source(bool colourOnItsOwnStream)
    {
        for (int v = 0; v < 2; ++v)
        {
            float* f = interleaved[v];
            f[0] = 1.0f + float(v);
            f[1] = 2.0f;
            f[2] = 3.0f;
            f[3] = 0.0f;
            f[4] = 1.0f;
            f[5] = 0.0f;
            // The four colour bytes are copied as they are into the slot of one float; they are
            // not a number and must not go through float arithmetic.
            std::memcpy(&f[6], colors[v], 4);
            f[7] = 1.0f;
            f[8] = 0.0f;
            f[9] = 0.0f;
            f[10] = -1.0f;
        }
        BatchVertexSource source;
        source.streams[0] = reinterpret_cast<const uint8_t*>(interleaved);
        // Eleven slots of four bytes: position at 0, normal at 12, colour at 24, tangent at 28.
        source.strides[0] = 44;
        source.channels.channels[0] = ChannelInfo {0, 0, kVertexFormatFloat, 3};
        source.channels.channels[1] = ChannelInfo {0, 12, kVertexFormatFloat, 3};
        source.channels.channels[7] = ChannelInfo {0, 28, kVertexFormatFloat, 4};
        if (colourOnItsOwnStream)
        {
            source.streams[1] = &colors[0][0];
            source.strides[1] = 4;
            // The interleaved copy of the colour is still there, but no channel refers to it any
            // more.
            source.channels.channels[2] = ChannelInfo {1, 0, kVertexFormatUNorm8, 4};
        }
        else
            source.channels.channels[2] = ChannelInfo {0, 24, kVertexFormatUNorm8, 4};
        return source;
    }
};

// Transforms the same two vertices through the planned path and through the scalar loop and
// requires identical bytes. A change to one of the two loops must be matched in the other.
TEST(MeshVertexTransform, TheKernelAndTheScalarLoopWriteTheSameLayout)
{
    Matrix4x4f scale;
    scale.SetIdentity();
    scale[0] = 2.0f; // non-uniform: x doubled
    // A translation in y moves positions (2 becomes 12) but must leave directions alone.
    scale[13] = 10.0f;
    const uint32_t channels = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 7);
    struct Case
    {
        bool ownStream;
        uint32_t flags;
        bool kernel;
    };
    const Case cases[] = {
        {false, 0, true},
        {true, 0, false}, // the colour lives on another stream
        {false, kMeshTransformNormalize, false},
    };
    TransformFixture fixture;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "own stream " << c.ownStream << " flags " << c.flags);
        const BatchVertexSource source = fixture.Source(c.ownStream);
        uint32_t stride = 0;
        const VertexChannelsLayout layout = BatchVertexLayout(source, channels, stride);
        // The packed result is as wide as the interleaved source, also when the colour comes from
        // another stream.
        ASSERT_EQ(stride, 44u);
        EXPECT_EQ(layout.channels[7].offset, 28);
        const MeshVertexTransformPlan plan = PlanMeshVertexTransform(source, channels, c.flags);
        // A row of 0 or more names a vector kernel, and a negative one means the scalar loop. The
        // kernel is planned only when all channels share a stream and no flag asks for more work.
        EXPECT_EQ(plan.kernel.row >= 0, c.kernel);
        std::vector<uint8_t> out(2 * 44 + 8, 0xEE);
        TransformVerticesForBatch(plan, source, 0, 2, scale.GetPtr(), out.data());
        std::vector<uint8_t> generic(out.size(), 0xEE);
        TransformVerticesGeneric(plan, source, 0, 2, scale.GetPtr(), generic.data());
        // Compares the filler behind the vertices as well, so a kernel that writes past the end
        // fails here.
        EXPECT_EQ(generic, out) << "the vector kernel writes what the scalar loop does";
        for (int v = 0; v < 2; ++v)
        {
            float f[11];
            std::memcpy(f, out.data() + 44 * v, sizeof(f));
            EXPECT_FLOAT_EQ(f[0], 2.0f * (1.0f + float(v)));
            EXPECT_FLOAT_EQ(f[1], 12.0f);
            EXPECT_FLOAT_EQ(f[4], 1.0f) << "the normal (0, 1, 0) is unchanged by the x scale";
            EXPECT_EQ(std::memcmp(&f[6], fixture.colors[v], 4), 0) << "colour copied";
            // Under non-uniform scale directions go through the inverse transpose: x halves.
            EXPECT_FLOAT_EQ(f[7], (c.flags & kMeshTransformNormalize) != 0 ? 0.5f : 2.0f);
            // The fourth tangent component is a sign, not part of the direction, and passes
            // through unscaled.
            EXPECT_FLOAT_EQ(f[10], -1.0f);
        }
        // Byte 88 is the first one after two vertices of 44.
        EXPECT_EQ(out[88], 0xEE);
    }

    // A normal along x: the x scale doubles it, its inverse transpose halves it.
    const BatchVertexSource source = fixture.Source(false);
    // Changed after Source, which would have overwritten it; the source sees the new values
    // through its pointer.
    fixture.interleaved[0][3] = 1.0f;
    fixture.interleaved[0][4] = 0.0f;
    for (uint32_t flags : {0u, uint32_t(kMeshTransformNormalize)})
    {
        std::vector<uint8_t> out(44);
        // One vertex only. The source has a colour already, so the colour flag adds no second one
        // and the vertex still fits in 44 bytes.
        TransformVerticesForBatch(PlanMeshVertexTransform(source, channels, flags | kMeshTransformColor), source, 0, 1,
            scale.GetPtr(), out.data());
        float normal[3];
        std::memcpy(normal, out.data() + 12, 12);
        // The result under the flag is 0.5 and not 1: the direction goes through the inverse
        // transpose but is not brought to unit length here.
        EXPECT_FLOAT_EQ(normal[0], flags != 0 ? 0.5f : 2.0f) << "flags " << flags;
        EXPECT_FLOAT_EQ(normal[1], 0.0f);
    }
}

// A source of positions alone batched into a layout that wants normal, colour, texture
// coordinate 0 and tangent gets each as its constant.
TEST(MeshVertexTransform, FlaggedChannelsTheSourceLacksAreAdded)
{
    const float positions[2][3] = {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}};
    BatchVertexSource source;
    source.streams[0] = reinterpret_cast<const uint8_t*>(positions);
    source.strides[0] = 12;
    source.channels.channels[0] = ChannelInfo {0, 0, kVertexFormatFloat, 3};
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix[0] = 2.0f; // x scaled by 2
    matrix[10] = 4.0f; // z scaled by 4
    const uint32_t flags = kMeshTransformNormal | kMeshTransformColor | kMeshTransformTexCoord0 | kMeshTransformTangent;
    uint32_t stride = 0;
    // The mask asks for position alone; the other four channels come from the flags and are laid
    // out in channel order: normal at 12, colour at 24, texture coordinate at 28, tangent at 36.
    const VertexChannelsLayout layout = BatchVertexLayout(source, 1u, stride, flags);
    ASSERT_EQ(stride, 12u + 12u + 4u + 8u + 16u);
    EXPECT_EQ(layout.channels[2].format, kVertexFormatUNorm8);
    EXPECT_EQ(layout.channels[3].offset, 28);
    EXPECT_EQ(layout.channels[7].dimension, 4);
    const MeshVertexTransformPlan plan = PlanMeshVertexTransform(source, 1u, flags);
    // A kernel copies or transforms what is in the source and has no step to make up a constant.
    EXPECT_LT(plan.kernel.row, 0) << "adding channels takes the scalar loop";
    std::vector<uint8_t> out(2 * stride);
    TransformVerticesForBatch(plan, source, 0, 2, matrix.GetPtr(), out.data());
    for (int v = 0; v < 2; ++v)
    {
        const uint8_t* vertex = out.data() + v * stride;
        float f[3];
        std::memcpy(f, vertex, 12);
        EXPECT_FLOAT_EQ(f[0], 2.0f * positions[v][0]);
        EXPECT_FLOAT_EQ(f[2], 4.0f * positions[v][2]);
        std::memcpy(f, vertex + 12, 12);
        EXPECT_FLOAT_EQ(f[0], 0.0f);
        // The constant (0, 0, 1) goes through the matrix like a real normal, which gives (0, 0, 4)
        // and leaves it at that length.
        EXPECT_FLOAT_EQ(f[2], 4.0f) << "the added normal is the matrix's z axis";
        EXPECT_EQ(vertex[24], 255);
        EXPECT_EQ(vertex[27], 255) << "opaque white";
        const uint8_t zeros[8] = {};
        EXPECT_EQ(std::memcmp(vertex + 28, zeros, 8), 0);
        float tangent[4];
        std::memcpy(tangent, vertex + 36, 16);
        // Likewise (1, 0, 0) becomes (2, 0, 0), while the fourth component stays 1.
        EXPECT_FLOAT_EQ(tangent[0], 2.0f) << "the added tangent is the matrix's x axis";
        EXPECT_FLOAT_EQ(tangent[3], 1.0f);
    }
}
} // namespace
