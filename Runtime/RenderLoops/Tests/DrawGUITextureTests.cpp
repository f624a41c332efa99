// GUI texture quads and nine-slices through the dynamic vertex buffer of the recording device.
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/RenderLoops/DrawGUITexture.h"
#include "Runtime/Texturing/Texture2D.h"

#include <cstring>

namespace
{
// Mirrors the bytes of one vertex in a recorded chunk: position at 0, colour at 12, texture
// coordinates at 16, 24 bytes in all. A change to the layout that DrawGUITexture writes has to be
// made here too, or Vertex reads the wrong fields.
struct GUITextureTestVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};

class DrawGUITextureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Two passes let a test tell one draw per pass from one draw per call.
        m_Material = Radir::Material::CreateMaterial(
            *m_Shaders.Add("Test/GUITwoPass", 2, "_MainTex (\"Texture\", 2D) = \"white\" {}"), 0);
        m_Texture = static_cast<Texture2D*>(
            Object::CreateByClassID(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
        // The size of 64 matters to the nine-slice test, whose expected texture coordinates are
        // border / 64.
        m_Texture->InitTexture(64, 64, kTexFormatRGBA32, 0, 1, 1, nullptr);
    }
    void TearDown() override
    {
        DestroyObjectNow(m_Texture);
        DestroyObjectNow(m_Material);
    }
    // The recorder belongs to the shared test device, so a test that counts draws compares sizes
    // before and after. Returns null when nothing has been drawn.
    const RecordingDynamicVBO::ChunkRecord* LastChunk()
    {
        RecordingDynamicVBO& recorder = GetCamerasTestDevice().Recorder();
        return recorder.m_DrawnChunks.empty() ? nullptr : recorder.Find(recorder.m_DrawnChunks.back());
    }
    // Copies the bytes out because the chunk is a plain byte buffer with no promised alignment.
    // The index is not checked, so it must be below the chunk's vertex count; vertex 3 starts at
    // byte 72.
    GUITextureTestVertex Vertex(const RecordingDynamicVBO::ChunkRecord& chunk, int index)
    {
        GUITextureTestVertex vertex;
        std::memcpy(&vertex, chunk.vertices.data() + size_t(index) * sizeof(vertex), sizeof(vertex));
        return vertex;
    }

    TestScriptMapper m_Shaders;
    Radir::Material* m_Material = nullptr;
    Texture2D* m_Texture = nullptr;
};
} // namespace

// Negative edges are truncated after subtracting the float just below 1, which in float
// arithmetic makes -3.5 land on -4 where floor(-3.0) would give -3.
TEST(DrawGUITexture, PixelEdgesSnapToWholePixels)
{
    struct SnapCase
    {
        float value, expected;
    };
    // Half is added first: 10.4 becomes 10.9 and lands on 10, 20.6 becomes 21.1 and lands on 21.
    // -3.7 becomes -3.2, then about -4.2, and truncates to -4, while -0.3 becomes 0.2, is no
    // longer negative and lands on 0.
    for (const SnapCase& test :
        {SnapCase {10.4f, 10.0f}, SnapCase {110.4f, 110.0f}, SnapCase {20.6f, 21.0f}, SnapCase {70.6f, 71.0f},
            SnapCase {-3.7f, -4.0f}, SnapCase {-3.5f, -4.0f}, SnapCase {-0.3f, 0.0f}, SnapCase {0.5f, 1.0f}})
        EXPECT_FLOAT_EQ(SnapGUITexturePixel(test.value), test.expected) << test.value;
}

// (10.4, 20.6, 100, 50) covers pixels 10..110 by 21..71; a material of two passes draws the quad
// twice.
TEST_F(DrawGUITextureTest, AQuadIsFourVerticesOnWholePixelsDrawnOncePerPass)
{
    RecordingDynamicVBO& recorder = GetCamerasTestDevice().Recorder();
    const size_t before = recorder.m_DrawnChunks.size();
    // The edges are snapped, not the size: the right edge is 10.4 + 100 = 110.4, so 110, and the
    // lower one 20.6 + 50 = 70.6, so 71.
    DrawGUITexture(Rectf(10.4f, 20.6f, 100.0f, 50.0f), m_Texture, ColorRGBA32(255, 0, 0, 255), m_Material);
    ASSERT_EQ(recorder.m_DrawnChunks.size() - before, 2u);
    const RecordingDynamicVBO::ChunkRecord* chunk = LastChunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->verticesReleased, 4u);
    EXPECT_EQ(chunk->indicesReleased, 6u);
    // The two triangles share the edge between vertices 1 and 2.
    EXPECT_EQ(chunk->indices, (std::vector<uint16_t> {0, 2, 1, 1, 2, 3}));
    // Vertices 0 and 3 are opposite corners, so between them they fix all four edges of the quad.
    const GUITextureTestVertex first = Vertex(*chunk, 0);
    const GUITextureTestVertex last = Vertex(*chunk, 3);
    EXPECT_EQ(first.x, 10.0f);
    EXPECT_EQ(first.y, 71.0f) << "vertex 0 is (X0, Y1)";
    EXPECT_EQ(last.x, 110.0f);
    EXPECT_EQ(last.y, 21.0f);
    EXPECT_EQ(first.u, 0.0f);
    EXPECT_EQ(last.v, 1.0f);
    EXPECT_EQ(first.color, ColorRGBA32(255, 0, 0, 255));
}

// Any border makes the 4 x 4 grid: 16 vertices and 54 indices, inner texture coordinates at the
// borders' share of the texture.
TEST_F(DrawGUITextureTest, ABorderMakesANineSlice)
{
    DrawGUITexture(
        Rectf(0.0f, 0.0f, 128.0f, 128.0f), m_Texture, 8, 8, 8, 8, ColorRGBA32(255, 255, 255, 255), m_Material);
    const RecordingDynamicVBO::ChunkRecord* chunk = LastChunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->verticesReleased, 16u);
    // Nine cells of two triangles each: 9 x 6 = 54.
    EXPECT_EQ(chunk->indicesReleased, 54u);
    // Vertices run along the rows, four to a row, so 1 and 2 are the inner columns of row 0: 8 /
    // 64 = 0.125 and 1 - 8 / 64 = 0.875. Vertex 4 opens row 1, at 128 - 8 = 120.
    EXPECT_FLOAT_EQ(Vertex(*chunk, 1).u, 0.125f);
    EXPECT_FLOAT_EQ(Vertex(*chunk, 2).u, 0.875f);
    EXPECT_FLOAT_EQ(Vertex(*chunk, 1).x, 8.0f);
    EXPECT_FLOAT_EQ(Vertex(*chunk, 4).y, 120.0f) << "row 1 is Y1 - bottom";
    EXPECT_EQ(std::vector<uint16_t>(chunk->indices.begin(), chunk->indices.begin() + 6),
        (std::vector<uint16_t> {0, 4, 1, 1, 4, 5}));

    // Three borders are zero, which leaves some cells empty, yet the full grid is still emitted.
    DrawGUITexture(
        Rectf(0.0f, 0.0f, 128.0f, 128.0f), m_Texture, 0, 0, 0, 1, ColorRGBA32(255, 255, 255, 255), m_Material);
    EXPECT_EQ(LastChunk()->verticesReleased, 16u) << "a single border is enough";
}

TEST_F(DrawGUITextureTest, ANullTextureIsAnErrorAndDrawsNothing)
{
    RecordingDynamicVBO& recorder = GetCamerasTestDevice().Recorder();
    const size_t before = recorder.m_DrawnChunks.size();
    // The capture has to exist before the call whose message it counts.
    LogMessageCapture log;
    DrawGUITexture(Rectf(0.0f, 0.0f, 10.0f, 10.0f), nullptr, ColorRGBA32(255, 255, 255, 255), m_Material);
    EXPECT_EQ(LogMessageCapture::Count("DrawGUITexture: texture is null"), 1);
    EXPECT_EQ(recorder.m_DrawnChunks.size(), before);
}
