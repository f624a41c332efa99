/*
 * Tests the begin, vertex, end style of drawing on a recording device that keeps the draws, buffer
 * writes and uploaded bytes instead of rendering. Vertices gather in a write area of 768 and are
 * drawn when it is full or at the end, either from the device's own vertex buffer or from a
 * dynamic VBO chunk. Each test first calls MakeDevice, which sets the global capabilities that
 * choose between these paths, then draws and inspects the records. The tests cover quads, long
 * strips, attributes, failures, shapes and channel bindings.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Device/Drawing/ImmediateModeState.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using ImmediateVertexRecord = ImmediateModeState::Vertex;

// A recording device whose immediate mode was built under the given capabilities.
class ImmediateMode : public testing::Test
{
protected:
    // The device is destroyed first, while the capabilities it was built under are still in place.
    void TearDown() override
    {
        device.reset();
        GetGraphicsCaps() = savedCaps;
    }
    // The capabilities must be set before the device is constructed. A further call in the same
    // test replaces the device, so references from the earlier call become invalid.
    RecordingGfxDevice& MakeDevice(bool dynamicVBO = false, bool nativeQuads = false, bool genericSlots = false)
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.immediateUsesDynamicVBO = dynamicVBO;
        caps.hasNativeQuads = nativeQuads;
        caps.usesGenericVertexSlots = genericSlots;
        device = std::make_unique<RecordingGfxDevice>(kGfxRendererOpenGLES3x);
        return *device;
    }
    // The vertices a draw read from the immediate vertex buffer.
    static std::vector<ImmediateVertexRecord> DrawnVertices(const RecordingGfxDevice::DrawRecord& draw)
    {
        // The copy assumes that the recorded bytes start at the draw's first vertex and use the
        // same layout as the record: 3 position, 3 normal, 4 colour and 4 times 3 texture
        // coordinate floats, 88 bytes in all.
        const int count = draw.ranges.at(0).vertexCount;
        std::vector<ImmediateVertexRecord> vertices(static_cast<size_t>(count));
        std::memcpy(vertices.data(), draw.vertexBytes.data(), size_t(count) * sizeof(ImmediateVertexRecord));
        return vertices;
    }

    // Copied when the fixture is constructed, before a test can change the capabilities.
    GraphicsCaps savedCaps = GetGraphicsCaps();
    std::unique_ptr<RecordingGfxDevice> device;
};

TEST_F(ImmediateMode, QuadsDrawAsTrianglesThroughTheSharedQuadIndices)
{
    RecordingGfxDevice& d = MakeDevice();
    d.ImmediateBegin(kPrimitiveQuads, nullptr);
    for (int i = 0; i < 8; ++i)
        d.ImmediateVertex(float(i), 0, 0);
    d.ImmediateEnd();

    ASSERT_EQ(d.m_Draws.size(), 1u);
    const RecordingGfxDevice::DrawRecord& draw = d.m_Draws[0];
    ASSERT_NE(draw.indexBuffer, nullptr);
    ASSERT_EQ(draw.ranges.size(), 1u);
    EXPECT_EQ(draw.ranges[0].topology, kPrimitiveTriangles);
    // Eight vertices make two quads, each drawn as two triangles: 2 * 6 = 12 indices over the 8
    // original vertices.
    EXPECT_EQ(draw.ranges[0].indexCount, 12);
    EXPECT_EQ(draw.ranges[0].vertexCount, 8);
    EXPECT_EQ(draw.streams.at(0).stride, 88u);
    EXPECT_EQ(d.m_EndWriteBytes, std::vector<size_t> {8 * 88});

    // The quad indices were uploaded once: 192 quads, quad q as (a+1, a+2, a), (a+2, a+3, a).
    EXPECT_EQ(draw.indexBuffer->size, 2304);
    // 192 quads cover the full area of 768 vertices; with 6 indices of 2 bytes each this gives
    // 1152 indices and 2304 bytes.
    std::vector<uint16_t> indices(1152);
    ASSERT_EQ(d.m_LastUpload.size(), 2304u);
    std::memcpy(indices.data(), d.m_LastUpload.data(), 2304);
    // Quad 1 starts at vertex 4, so a = 4 gives (5, 6, 4) and (6, 7, 4).
    const uint16_t second[6] = {5, 6, 4, 6, 7, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices[size_t(6 + i)], second[i]);
    // The last quad is number 191, which starts at vertex 191 * 4 = 764, and its last index is
    // that first vertex.
    EXPECT_EQ(indices[1151], 764);

    // A second primitive has to reuse both buffers, so the creation counts stay at one.
    d.ImmediateBegin(kPrimitiveQuads, nullptr);
    for (int i = 0; i < 4; ++i)
        d.ImmediateVertex(0, 0, 0);
    d.ImmediateEnd();
    EXPECT_EQ(d.Count("CreateIndexBuffer"), 1);
    EXPECT_EQ(d.Count("CreateVertexBuffer"), 1);
}

TEST_F(ImmediateMode, NativeQuadsDrawWithoutIndices)
{
    RecordingGfxDevice& d = MakeDevice(false, true);
    d.ImmediateBegin(kPrimitiveQuads, nullptr);
    for (int i = 0; i < 8; ++i)
        d.ImmediateVertex(0, 0, 0);
    d.ImmediateEnd();
    ASSERT_EQ(d.m_Draws.size(), 1u);
    EXPECT_EQ(d.m_Draws[0].indexBuffer, nullptr);
    EXPECT_EQ(d.m_Draws[0].ranges[0].topology, kPrimitiveQuads);
    // With native quads the vertices are drawn in the order they came, so no index buffer is
    // bound.
    EXPECT_EQ(d.m_Draws[0].ranges[0].indexCount, 0);
}

TEST_F(ImmediateMode, ALongStripIsDrawnInTwoPartsThatShareTwoVertices)
{
    RecordingGfxDevice& d = MakeDevice();
    d.ImmediateBegin(kPrimitiveTriangleStrip, nullptr);
    for (int i = 0; i < 1000; ++i)
        d.ImmediateVertex(float(i), float(i & 1), 0);
    d.ImmediateEnd();

    ASSERT_EQ(d.m_Draws.size(), 2u);
    EXPECT_EQ(d.m_Draws[0].ranges[0].vertexCount, 768);
    // The first draw uses up 768 vertices, which leaves 232. With the two repeated ones the second
    // draw has 234, and no triangle across the split is lost. It restarts at vertex 766, an even
    // position, so the alternating winding of the strip carries on unchanged.
    EXPECT_EQ(d.m_Draws[1].ranges[0].vertexCount, 2 + 1000 - 768);
    const std::vector<ImmediateVertexRecord> first = DrawnVertices(d.m_Draws[0]);
    const std::vector<ImmediateVertexRecord> second = DrawnVertices(d.m_Draws[1]);
    EXPECT_EQ(second[0].position[0], 766.0f) << "the second part repeats the first part's last two vertices";
    EXPECT_EQ(second[1].position[0], 767.0f);
    EXPECT_EQ(second[2].position[0], 768.0f);
    EXPECT_EQ(first[767].position[0], 767.0f);
    EXPECT_EQ(second.back().position[0], 999.0f);
}

TEST_F(ImmediateMode, TrianglesFlushOnWholePrimitives)
{
    RecordingGfxDevice& d = MakeDevice();
    d.ImmediateBegin(kPrimitiveTriangles, nullptr);
    // 768 is a multiple of 3, so the full area ends on a whole triangle. Nothing is repeated, and
    // the second draw starts at vertex 768 with the last three.
    for (int i = 0; i < 771; ++i)
        d.ImmediateVertex(float(i), 0, 0);
    d.ImmediateEnd();
    ASSERT_EQ(d.m_Draws.size(), 2u);
    EXPECT_EQ(d.m_Draws[0].ranges[0].vertexCount, 768);
    EXPECT_EQ(d.m_Draws[1].ranges[0].vertexCount, 3);
    EXPECT_EQ(DrawnVertices(d.m_Draws[1])[0].position[0], 768.0f);
}

TEST_F(ImmediateMode, CurrentAttributesPersistAndResetAtBegin)
{
    RecordingGfxDevice& d = MakeDevice();
    d.ImmediateBegin(kPrimitivePoints, nullptr);
    d.ImmediateColor(0.5f, 0.25f, 0.125f, 1.0f);
    d.ImmediateNormal(0, 0, -1);
    // Sets all four units at once; the next call then overrides unit 2 alone. Both vertices below
    // pick up the values current when they are emitted.
    d.ImmediateTexCoordAll(1, 2, 3);
    d.ImmediateTexCoord(2, 7, 8, 9);
    d.ImmediateTexCoord(4, 100, 100, 100); // no such unit
    d.ImmediateVertex(1, 2, 3);
    d.ImmediateVertex(4, 5, 6);
    d.ImmediateEnd();
    ASSERT_EQ(d.m_Draws.size(), 1u);
    const std::vector<ImmediateVertexRecord> vertices = DrawnVertices(d.m_Draws[0]);
    ASSERT_EQ(vertices.size(), 2u);
    for (const ImmediateVertexRecord& v : vertices)
    {
        EXPECT_EQ(v.color[1], 0.25f);
        EXPECT_EQ(v.normal[2], -1.0f);
        EXPECT_EQ(v.texCoords[0][2], 3.0f);
        EXPECT_EQ(v.texCoords[2][0], 7.0f);
        EXPECT_EQ(v.texCoords[3][0], 1.0f) << "unit 4 changed nothing";
    }
    EXPECT_EQ(vertices[1].position[2], 6.0f);

    // A new begin returns the colour to white and the normal and texture coordinates to zero, so
    // nothing leaks from the previous primitive.
    d.ImmediateBegin(kPrimitivePoints, nullptr);
    d.ImmediateVertex(0, 0, 0);
    d.ImmediateEnd();
    const ImmediateVertexRecord reset = DrawnVertices(d.m_Draws[1])[0];
    EXPECT_EQ(reset.color[0], 1.0f);
    EXPECT_EQ(reset.color[3], 1.0f);
    EXPECT_EQ(reset.normal[2], 0.0f);
    EXPECT_EQ(reset.texCoords[0][0], 0.0f);
}

TEST_F(ImmediateMode, TooFewVerticesDrawNothingButCloseTheWriteArea)
{
    RecordingGfxDevice& d = MakeDevice();
    d.ImmediateBegin(kPrimitiveTriangles, nullptr);
    d.ImmediateVertex(0, 0, 0);
    d.ImmediateVertex(1, 0, 0);
    d.ImmediateEnd();
    EXPECT_TRUE(d.m_Draws.empty());
    // The area was opened at begin, so it has to be closed even though two vertices make no
    // triangle and nothing is drawn.
    EXPECT_EQ(d.Count("EndBufferWrite"), 1);
    EXPECT_FALSE(d.GetImmediateMode()->IsCollecting());

    // Calls outside begin and end are ignored; a second begin while collecting changes nothing.
    d.ImmediateVertex(0, 0, 0);
    d.ImmediateEnd();
    d.ImmediateBegin(kPrimitiveLines, nullptr);
    // Had this begin taken effect, the topology would be points and a third write area would have
    // been opened.
    d.ImmediateBegin(kPrimitivePoints, nullptr);
    d.ImmediateVertex(0, 0, 0);
    d.ImmediateVertex(0, 0, 0);
    d.ImmediateEnd();
    ASSERT_EQ(d.m_Draws.size(), 1u);
    EXPECT_EQ(d.m_Draws[0].ranges[0].topology, kPrimitiveLines);
    EXPECT_EQ(d.Count("BeginBufferWrite"), 2);
}

TEST_F(ImmediateMode, AFailedWriteAreaDropsThePrimitiveSilently)
{
    RecordingGfxDevice& d = MakeDevice();
    d.m_BufferWritesSucceed = false;
    LogMessageCapture log;
    d.ImmediateBegin(kPrimitiveTriangles, nullptr);
    for (int i = 0; i < 6; ++i)
        d.ImmediateVertex(0, 0, 0);
    d.ImmediateEnd();
    EXPECT_TRUE(d.m_Draws.empty());
    // No area was opened, so there is none to close. The vertex calls and the end must cope with
    // that state without a draw or a message.
    EXPECT_EQ(d.Count("EndBufferWrite"), 0);
    EXPECT_TRUE(LogMessageCapture::Messages().empty());
}

TEST_F(ImmediateMode, ShapesEmitTheirVertexCountsAndUnknownShapesLog)
{
    RecordingGfxDevice& d = MakeDevice();
    // Shape 0 is a cube and shape 1 a sphere, given by centre and size. The cube goes through the
    // quad path: 6 faces of 4 vertices, drawn with 36 indices. The sphere's 108 vertices are 36
    // separate triangles.
    d.ImmediateShape(0, 1, 2, 3, 0.5f);
    d.ImmediateShape(1, 0, 0, 0, 2.0f);
    ASSERT_EQ(d.m_Draws.size(), 2u);
    EXPECT_EQ(d.m_Draws[0].ranges[0].vertexCount, 24);
    EXPECT_EQ(d.m_Draws[0].ranges[0].indexCount, 36) << "six faces of two triangles";
    EXPECT_EQ(d.m_Draws[1].ranges[0].vertexCount, 108);

    // The cube's corners are the centre plus or minus the size on each axis; the first face is z - s.
    const std::vector<ImmediateVertexRecord> cube = DrawnVertices(d.m_Draws[0]);
    // With centre (1, 2, 3) and size 0.5 the first corner is (1 + 0.5, 2 - 0.5, 3 - 0.5). These
    // values are exact in binary floating point, so they can be compared for equality.
    EXPECT_EQ(cube[0].position[0], 1.5f);
    EXPECT_EQ(cube[0].position[1], 1.5f);
    EXPECT_EQ(cube[0].position[2], 2.5f);
    for (const ImmediateVertexRecord& v : cube)
    {
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(std::fabs(v.position[axis] - float(axis + 1)), 0.5f);
    }
    // Every sphere triangle faces outwards and its centroid lies near the sphere's radius.
    const std::vector<ImmediateVertexRecord> sphere = DrawnVertices(d.m_Draws[1]);
    for (size_t t = 0; t < sphere.size(); t += 3)
    {
        const float* a = sphere[t].position;
        const float* b = sphere[t + 1].position;
        const float* c = sphere[t + 2].position;
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product of two edges gives the triangle's normal. The sphere is centred on the
        // origin, so the centroid itself points outwards, and a positive dot product means the
        // winding faces out.
        const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float centroid[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
        EXPECT_GT(n[0] * centroid[0] + n[1] * centroid[1] + n[2] * centroid[2], 0.0f) << "triangle " << t / 3;
        const float corner = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        // The corners lie outside the nominal radius: for size 2 their distance is about 2.517.
        // The length is measured at the first corner of each triangle.
        EXPECT_NEAR(corner, 2.0f * 1.258408f, 0.01f);
    }

    LogMessageCapture log;
    d.ImmediateShape(2, 0, 0, 0, 1);
    EXPECT_EQ(LogMessageCapture::Count("Unknown ImmediateShape"), 1);
    EXPECT_EQ(d.m_Draws.size(), 2u);
}

TEST_F(ImmediateMode, TheDefaultBindingFollowsTheSlotNumbering)
{
    struct Case
    {
        bool generic;
        int position, normal, color, texCoord0;
    };
    // Each case lists the slots for position, normal, colour and the first texture coordinate. The
    // channel numbers are the same in both, 0 to 6, hence the mask of seven bits; only the slots
    // they map to differ. The fourth texture coordinate sits three slots after the first and is
    // channel 6.
    for (const Case& c : {Case {false, 0, 2, 1, 4}, Case {true, 12, 13, 14, 15}})
    {
        RecordingGfxDevice& d = MakeDevice(false, false, c.generic);
        const VertexChannelBinding& binding = d.GetImmediateMode()->GetDefaultBinding();
        EXPECT_EQ(binding.channelPerSlot[c.position], 0);
        EXPECT_EQ(binding.channelPerSlot[c.normal], 1);
        EXPECT_EQ(binding.channelPerSlot[c.color], 2);
        EXPECT_EQ(binding.channelPerSlot[c.texCoord0], 3);
        EXPECT_EQ(binding.channelPerSlot[c.texCoord0 + 3], 6);
        EXPECT_EQ(binding.channelMask, 0x7Fu);
    }
}

TEST_F(ImmediateMode, TheDeclarationHoldsTheBindingsChannels)
{
    RecordingGfxDevice& d = MakeDevice();
    VertexChannelBinding positionAndColor;
    // The channel comes first and the slot second: colour is channel 2 and goes to slot 1.
    positionAndColor.Assign(0, 0);
    positionAndColor.Assign(2, 1);
    d.ImmediateBegin(kPrimitivePoints, &positionAndColor);
    d.ImmediateVertex(0, 0, 0);
    d.ImmediateEnd();
    ASSERT_EQ(d.m_Draws.size(), 1u);
    const VertexChannelsLayout& layout = d.m_Draws[0].declaration->layout;
    EXPECT_EQ(layout.channels[0].dimension, 3);
    EXPECT_EQ(layout.channels[1].dimension, 0);
    // Colour keeps offset 24, after 3 position and 3 normal floats, although the normal is not
    // bound. The vertex record has a fixed layout, and unbound channels are marked by dimension 0
    // without moving the others.
    EXPECT_EQ(layout.channels[2].offset, 24);
    EXPECT_EQ(layout.channels[2].dimension, 4);
    EXPECT_EQ(layout.channels[3].dimension, 0);
    EXPECT_EQ(d.m_Draws[0].channelMask, positionAndColor.channelMask);
}

TEST_F(ImmediateMode, WithTheDynamicVBOEveryPrimitiveTakesAChunk)
{
    RecordingGfxDevice& d = MakeDevice(true);
    d.ImmediateBegin(kPrimitiveTriangles, nullptr);
    for (int i = 0; i < 6; ++i)
        d.ImmediateVertex(float(i), 0, 0);
    d.ImmediateEnd();
    RecordingDynamicVBO& vbo = d.Recorder();
    ASSERT_EQ(vbo.m_DrawnChunks.size(), 1u);
    RecordingDynamicVBO::ChunkRecord* chunk = vbo.Find(vbo.m_DrawnChunks[0]);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->stride, 88u);
    // The chunk is requested at full size because the vertex count is not known at begin; the end
    // reports that 6 were used.
    EXPECT_EQ(chunk->vertexCount, 768u);
    EXPECT_EQ(chunk->verticesReleased, 6u);
    float x;
    // Position x is the first float of a record, so this reads the x of vertex 5.
    std::memcpy(&x, chunk->vertices.data() + 5 * 88, 4);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(d.Count("CreateVertexBuffer"), 0);
    EXPECT_TRUE(d.m_Draws.empty());

    // The chunk already drawn stays in the record, so a count that is still one shows that the new
    // primitive was dropped.
    vbo.m_ChunksSucceed = false;
    d.ImmediateBegin(kPrimitiveTriangles, nullptr);
    for (int i = 0; i < 3; ++i)
        d.ImmediateVertex(0, 0, 0);
    d.ImmediateEnd();
    EXPECT_EQ(vbo.m_DrawnChunks.size(), 1u) << "a failed chunk drops the primitive";
}

TEST_F(ImmediateMode, ReleasingTheBaseResourcesDeletesBothBuffers)
{
    RecordingGfxDevice& d = MakeDevice();
    // A cube is drawn from quads, so it creates the index buffer as well as the vertex buffer,
    // which gives two to delete.
    d.ImmediateShape(0, 0, 0, 0, 1);
    d.ReleaseBaseResources();
    EXPECT_EQ(d.Count("DeleteBuffer"), 2);
    EXPECT_EQ(d.GetImmediateMode(), nullptr);
    d.ImmediateBegin(kPrimitiveTriangles, nullptr); // the device is going away: ignored
    // The ignored begin must not create a new vertex buffer after the release.
    EXPECT_EQ(d.FirstLinkedBuffer(kGfxBufferVertex), nullptr);
}
} // namespace
