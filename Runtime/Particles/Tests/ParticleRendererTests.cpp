/*
 * Tests the particle renderer from its stored settings to the vertices, indices and draw ranges
 * that reach the device. The fixture installs a recording device, builds effects with known
 * particles, and lets a test run PrepareParticleGeometry and then Draw; the prepare step leaves a
 * chunk and offsets on each renderer, which the draw step turns into ranges. Mesh renderers need
 * ResolveMeshes between setting a mesh and preparing. Other tests call the billboard, sorting and
 * mesh choice functions directly, without a device. Expected numbers follow from four vertices and
 * six indices per quad and from a camera that looks down -z.
 */
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"
#include "Runtime/Particles/Rendering/ParticleMeshGeometry.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace
{
// The recording dynamic VBO, keeping the ranges of every draw.
class RangeRecordingVBO : public RecordingDynamicVBO
{
public:
    // The ranges are copied by value, since the caller's array need not outlive the call. One
    // entry is added per draw, so the size of drawnRanges is the number of draws and each inner
    // vector holds the ranges merged into that draw.
    void DrawChunk(const DynamicVBOChunkHandle& chunk, const VertexChannelBinding& binding, uint32_t channelMask,
        VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, int rangeCount) override
    {
        RecordingDynamicVBO::DrawChunk(chunk, binding, channelMask, declaration, ranges, rangeCount);
        drawnRanges.emplace_back(ranges, ranges + rangeCount);
    }
    bool GetChunk(
        uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& chunk) override
    {
        // Counts requests over the whole life of the buffer, so a test can tell reuse from a
        // rebuild even across a frame end.
        ++chunksTaken;
        return RecordingDynamicVBO::GetChunk(stride, vertexCount, indexCount, topology, chunk);
    }
    std::vector<std::vector<DynamicVBODrawRange>> drawnRanges;
    int chunksTaken = 0;
};

class ParticleRecordingDevice : public RecordingGfxDevice
{
public:
    ParticleRecordingDevice()
        : RecordingGfxDevice(8)
    {
    }
    // The cast in Ranges depends on this override: the device's dynamic VBO has to be a
    // RangeRecordingVBO.
    DynamicVBO* CreateDynamicVBO() override { return new RangeRecordingVBO(); }
    RangeRecordingVBO& Ranges() { return static_cast<RangeRecordingVBO&>(GetDynamicVBO()); }
};

// A camera at the origin looking down -z, 90 degrees wide at the far plane 100.
ParticleCameraView TestView()
{
    ParticleCameraView view;
    view.worldToCamera = Matrix4x4f::identity;
    view.farClip = 100.0f;
    // At 90 degrees the width is twice the distance: 2 * 100 * tan(45) = 200. Scaled to depth 10
    // that is 20, the figure behind the size limit cases.
    view.viewWidth = 200.0f;
    return view;
}

class ParticleRendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Device = new ParticleRecordingDevice();
        SetGfxDevice(m_Device);
        // The caps are global, so the old value is kept for TearDown. With native quads off, a
        // billboard is drawn as two triangles, and the index counts in these tests rely on its six
        // indices.
        m_NativeQuads = GetGraphicsCaps().hasNativeQuads;
        GetGraphicsCaps().hasNativeQuads = false;
    }
    void TearDown() override
    {
        // The objects go while the device is still installed. After that the global device pointer
        // is cleared before the delete, so it does not point at freed memory.
        for (Radir::GameObject* gameObject : m_Objects)
            DestroyGameObjectHierarchy(*gameObject);
        GetGraphicsCaps().hasNativeQuads = m_NativeQuads;
        SetGfxDevice(nullptr);
        delete m_Device;
    }

    // A system with n particles in a row in front of the camera, each of size 1, and its renderer.
    ParticleSystemRenderer& NewEffect(int n, float depth = 10.0f)
    {
        Radir::GameObject& gameObject = NewParticleGameObject("Effect");
        m_Objects.push_back(&gameObject);
        CoreString error;
        auto* system
            = static_cast<ParticleSystem*>(AddComponent(gameObject, ParticleSystem::kClassID, nullptr, &error));
        // ASSERT_ macros return without a value, which a function returning a reference cannot do,
        // so EXPECT_ is used here.
        EXPECT_NE(system, nullptr) << error.c_str();
        system->GetParameters().moveWithTransform = false;
        ParticleStore& store = system->GetParticles();
        store.Resize(size_t(n));
        for (int i = 0; i < n; ++i)
        {
            // The particles differ in x by 0.01 and share one depth; the camera looks down -z, so
            // a positive depth becomes a negative z.
            store.position[size_t(i)] = Vector3f(0.01f * float(i), 0.0f, -depth);
            store.size[size_t(i)] = 1.0f;
            store.color[size_t(i)] = ColorRGBA32(255, 255, 255, 255);
        }
        // Adding the particle system has already added this renderer to the object, so it is
        // looked up here and not created.
        auto* renderer
            = static_cast<ParticleSystemRenderer*>(gameObject.GetComponentExactClass(ParticleSystemRenderer::kClassID));
        EXPECT_NE(renderer, nullptr);
        return *renderer;
    }

    // Hands the whole list to the first renderer, which draws for all of them in one call, as a
    // batch would. The list must not be empty, and the geometry has to be prepared beforehand,
    // because this step just draws what the renderers already refer to.
    void Draw(std::vector<ParticleSystemRenderer*> renderers)
    {
        std::vector<BatchInstance> instances(renderers.size());
        for (size_t i = 0; i < renderers.size(); ++i)
            instances[i].renderer = renderers[i];
        VertexChannelBinding binding {};
        renderers[0]->RenderMultiple(instances.data(), int(instances.size()), binding);
    }

    ParticleRecordingDevice* m_Device = nullptr;
    // Effects made by NewEffect, and objects a test adds itself, stay alive until TearDown
    // destroys them.
    std::vector<Radir::GameObject*> m_Objects;
    bool m_NativeQuads = false;
};
} // namespace

// The render loop's fudge slot is unsigned 16-bit: the stored float is clamped into it.
TEST(ParticleRendererFudge, TheSortingFudgeIsClampedIntoTheLoopsSlot)
{
    struct Case
    {
        float stored;
        uint16_t reported;
    };
    // The fraction is cut off, not rounded: 2.75 gives 2. Values below zero give 0 and values
    // above 65535 give 65535. The clamp has to come before the cast, because converting a float
    // outside the target's range, or NaN, to an integer is undefined in C++.
    const Case cases[] = {{0.0f, 0}, {-1.0f, 0}, {-70000.0f, 0}, {2.75f, 2}, {65535.0f, 65535}, {1e9f, 65535},
        {std::numeric_limits<float>::quiet_NaN(), 0}};
    auto* renderer = static_cast<ParticleSystemRenderer*>(
        Object::CreateByClassID(ParticleSystemRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(renderer, nullptr);
    for (const Case& c : cases)
    {
        renderer->GetParameters().m_SortingFudge = c.stored;
        EXPECT_EQ(renderer->GetSortingFudge(), c.reported) << c.stored;
    }
    DestroyObjectNow(renderer);
}

TEST(ParticleRendererSettings, TheConsistencyCheckKeepsTheSizeLimitsOrderedAndTheNormalInRange)
{
    struct Case
    {
        float min, max, normal;
        float expectedMin, expectedMax, expectedNormal;
    };
    // The minimum is corrected first and the maximum is then raised to it: -1 and -2 become 0 and
    // 0, while 0.3 and 0.1 become 0.3 and 0.3. The normal is clamped to 0 to 1. A NaN minimum
    // becomes 0, which a plain comparison would miss, as comparisons with NaN are false.
    const Case cases[] = {
        {-1.0f, -2.0f, 1.0f, 0.0f, 0.0f, 1.0f},
        {0.3f, 0.1f, 1.0f, 0.3f, 0.3f, 1.0f},
        {0.1f, 0.5f, 2.5f, 0.1f, 0.5f, 1.0f},
        {NAN, 0.5f, -1.0f, 0.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        auto& renderer = *static_cast<ParticleSystemRenderer*>(
            Object::CreateByClassID(ParticleSystemRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ParticleRenderParameters& p = renderer.GetParameters();
        p.m_MinParticleSize = c.min;
        p.m_MaxParticleSize = c.max;
        p.m_NormalDirection = c.normal;
        renderer.CheckConsistency();
        EXPECT_EQ(p.m_MinParticleSize, c.expectedMin) << c.min << " " << c.max;
        EXPECT_EQ(p.m_MaxParticleSize, c.expectedMax) << c.min << " " << c.max;
        EXPECT_EQ(p.m_NormalDirection, c.expectedNormal);
        EXPECT_EQ(renderer.GetRendererType(), kRendererTypeParticleSystem);
        EXPECT_EQ(renderer.GetReflectionProbeUsage(), 0);
        DestroyObjectNow(&renderer);
    }
}

namespace
{
// Adapter that lets the serialization helpers treat a renderer as a plain value: they need a type
// string and a Transfer template, which forwards to RunTransfer. The pointer is not owned, so the
// renderer must outlive the adapter.
struct StoredParticleRenderer
{
    ParticleSystemRenderer* renderer;
    static const char* GetTypeString() { return "ParticleSystemRenderer"; }
    template<class T> void Transfer(T& transfer) { renderer->RunTransfer(transfer); }
};
} // namespace

TEST(ParticleRendererSettings, ResetRestoresEveryFieldAndTheMeshReferences)
{
    auto& renderer = *static_cast<ParticleSystemRenderer*>(
        Object::CreateByClassID(ParticleSystemRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ParticleRenderParameters& p = renderer.GetParameters();
    // These fields and the mesh slot are moved away from their reset values first, so that the
    // checks after Reset can tell a restored field from an untouched one.
    p.m_RenderMode = 4;
    p.m_RenderAlignment = 2;
    p.m_Pivot = Vector3f(1.0f, 2.0f, 3.0f);
    p.m_LengthScale = 7.0f;
    renderer.SetMesh(2, 1234);
    renderer.Reset();
    EXPECT_EQ(p.m_RenderMode, 0);
    EXPECT_EQ(p.m_RenderAlignment, 0);
    EXPECT_EQ(p.m_Pivot, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(p.m_LengthScale, 2.0f);
    EXPECT_EQ(p.m_MaxParticleSize, 0.5f);
    StoredParticleRenderer stored {&renderer};
    const TypeTree tree = BuildTree(stored);
    const std::string described = DescribeTree(tree);
    // The two UInt16 fields are followed by the floats without an alignment step.
    const size_t mode = described.find("UInt16 m_RenderMode 2");
    // The finds return offsets into the described text, so comparing them checks the order of the
    // fields in the layout: render mode, sort mode, then the minimum size.
    const size_t sort = described.find("UInt16 m_SortMode 2");
    const size_t min = described.find("float m_MinParticleSize 4");
    EXPECT_NE(mode, std::string::npos) << described;
    EXPECT_LT(mode, sort);
    EXPECT_LT(sort, min);
    EXPECT_NE(described.find("PPtr<Mesh> m_Mesh3"), std::string::npos) << described;
    const std::vector<uint8_t> written = WriteBytes(stored);
    EXPECT_FALSE(written.empty());
    DestroyObjectNow(&renderer);
}

// Every parameter back through the streamed, byte-swapped and type-tree reads.
TEST(ParticleRendererSettings, TheParametersRoundTripStreamedSwappedAndThroughTheTree)
{
    const auto newRenderer = []
    {
        return static_cast<ParticleSystemRenderer*>(
            Object::CreateByClassID(ParticleSystemRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    };
    ParticleSystemRenderer& written = *newRenderer();
    ParticleRenderParameters& p = written.GetParameters();
    // The values are compared exactly later on. That holds even for 0.1 and -0.2, which have no
    // exact binary form, because a round trip keeps the bits and the same literals are used on
    // both sides.
    p.m_RenderMode = ParticleRenderParameters::kVerticalBillboard;
    p.m_SortMode = 2;
    p.m_MinParticleSize = 0.125f;
    p.m_MaxParticleSize = 0.75f;
    p.m_CameraVelocityScale = 0.25f;
    p.m_VelocityScale = 1.5f;
    p.m_LengthScale = 3.0f;
    p.m_SortingFudge = -4.0f;
    p.m_NormalDirection = 0.5f;
    p.m_RenderAlignment = 2;
    p.m_Pivot = Vector3f(0.1f, -0.2f, 0.3f);
    written.SetMesh(3, 77);
    // Shared by the three read paths; `how` names the path in a failure message, since the line
    // number would be the same for each.
    const auto expectWritten = [](ParticleSystemRenderer& read, const char* how)
    {
        const ParticleRenderParameters& r = read.GetParameters();
        EXPECT_EQ(r.m_RenderMode, ParticleRenderParameters::kVerticalBillboard) << how;
        EXPECT_EQ(r.m_SortMode, 2) << how;
        EXPECT_EQ(r.m_MinParticleSize, 0.125f) << how;
        EXPECT_EQ(r.m_MaxParticleSize, 0.75f) << how;
        EXPECT_EQ(r.m_CameraVelocityScale, 0.25f) << how;
        EXPECT_EQ(r.m_VelocityScale, 1.5f) << how;
        EXPECT_EQ(r.m_LengthScale, 3.0f) << how;
        EXPECT_EQ(r.m_SortingFudge, -4.0f) << how;
        EXPECT_EQ(r.m_NormalDirection, 0.5f) << how;
        EXPECT_EQ(r.m_RenderAlignment, 2) << how;
        EXPECT_EQ(r.m_Pivot, Vector3f(0.1f, -0.2f, 0.3f)) << how;
    };
    StoredParticleRenderer stored {&written};
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    const TypeTree tree = BuildTree(stored);

    ParticleSystemRenderer& streamed = *newRenderer();
    StoredParticleRenderer streamedTarget {&streamed};
    // The returned size is the number of bytes consumed. Matching the full length shows that the
    // read neither stopped early nor lost its place in the stream.
    EXPECT_EQ(ReadBytes<StreamReadTransfer>(streamedTarget, bytes), bytes.size());
    expectWritten(streamed, "streamed");

    std::vector<uint8_t> bigEndian = bytes;
    size_t position = 0;
    // Swapping needs the type tree, because the width of each swap depends on the field: two bytes
    // for a UInt16, four for a float. It works in place and advances position, which must end
    // exactly at the end of the data.
    ASSERT_TRUE(SwapToBigEndian(tree.Root(), bigEndian, position));
    ASSERT_EQ(position, bytes.size());
    ParticleSystemRenderer& swapped = *newRenderer();
    StoredParticleRenderer swappedTarget {&swapped};
    EXPECT_EQ(ReadBytes<SwappedStreamReadTransfer>(swappedTarget, bigEndian), bytes.size());
    expectWritten(swapped, "swapped");

    ParticleSystemRenderer& throughTree = *newRenderer();
    StoredParticleRenderer treeTarget {&throughTree};
    ReadThroughTree(treeTarget, stored);
    expectWritten(throughTree, "through the tree");
    // Writing the tree-read renderer again must give the same bytes. This also covers what
    // expectWritten does not look at, such as the mesh reference set in slot 3.
    EXPECT_EQ(WriteBytes(treeTarget), bytes);
    for (ParticleSystemRenderer* renderer : {&written, &streamed, &swapped, &throughTree})
        DestroyObjectNow(renderer);
}

TEST(ParticleRendererSettings, AParticleSystemAddsItsRendererWithOneEmptyMaterialSlot)
{
    Radir::GameObject& gameObject = NewParticleGameObject("Effect");
    CoreString error;
    ASSERT_NE(AddComponent(gameObject, ParticleSystem::kClassID, nullptr, &error), nullptr) << error.c_str();
    auto* renderer
        = static_cast<ParticleSystemRenderer*>(gameObject.GetComponentExactClass(ParticleSystemRenderer::kClassID));
    ASSERT_NE(renderer, nullptr);
    // The slot exists although no material is assigned; instance ID 0 stands for the empty
    // reference.
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
    EXPECT_EQ(renderer->GetMaterialInstanceID(0), 0);
    DestroyGameObjectHierarchy(gameObject);
}

TEST_F(ParticleRendererTest, TwoBillboardRenderersShareOneChunkAndOneDraw)
{
    ParticleSystemRenderer& a = NewEffect(10);
    ParticleSystemRenderer& b = NewEffect(30);
    ParticleSystemRenderer* list[2] = {&a, &b};
    PrepareParticleGeometry(list, 2, TestView());

    EXPECT_EQ(a.firstVertexByte, 0);
    // The second renderer starts after 10 particles * 4 vertices * 52 bytes = 2080 bytes of the
    // shared chunk.
    EXPECT_EQ(b.firstVertexByte, 2080);
    EXPECT_EQ(a.geometryChunk.id, b.geometryChunk.id);
    RangeRecordingVBO& vbo = m_Device->Ranges();
    RecordingDynamicVBO::ChunkRecord* chunk = vbo.Find(a.geometryChunk.id);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->stride, 52u);
    // Vertices are summed over both renderers, (10 + 30) * 4 = 160, but indices are sized for the
    // larger one, 30 * 6 = 180, because both draw from the same index pattern.
    EXPECT_EQ(chunk->vertexCount, 160u);
    EXPECT_EQ(chunk->indexCount, 180u) << "one index job for the larger renderer";
    EXPECT_EQ(chunk->topology, kPrimitiveTriangles);
    // Index 174 opens the last of 30 quads: 29 * 6 = 174, and its first vertex is 29 * 4 = 116.
    // The pattern 0, 1, 2, 0, 2, 3 then ends at 116 + 3 = 119.
    EXPECT_EQ(chunk->indices[174], 116);
    EXPECT_EQ(chunk->indices[179], 119);

    Draw({&a, &b});
    ASSERT_EQ(vbo.drawnRanges.size(), 1u) << "one draw for both renderers";
    EXPECT_EQ(vbo.m_DrawnChannelMasks.back(), 0x8Fu);
    const std::vector<DynamicVBODrawRange>& ranges = vbo.drawnRanges[0];
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].indexCount, 60);
    // The shared indices start at 0 for both renderers, so the base vertex moves the second range
    // past the first renderer's 10 * 4 vertices. Without it, the second range would draw the first
    // renderer's particles again.
    EXPECT_EQ(ranges[1].baseVertex, 40);
    EXPECT_EQ(ranges[1].vertexCount, 120);
    EXPECT_EQ(ranges[1].indexCount, 180);
}

TEST_F(ParticleRendererTest, ManyBillboardsAreDrawnInRunsOfAtMost16384)
{
    ParticleSystemRenderer& a = NewEffect(20000);
    PrepareParticleGeometry(std::vector<ParticleSystemRenderer*> {&a}.data(), 1, TestView());
    RangeRecordingVBO& vbo = m_Device->Ranges();
    RecordingDynamicVBO::ChunkRecord* chunk = vbo.Find(a.geometryChunk.id);
    ASSERT_NE(chunk, nullptr);
    // The index buffer holds one full run, 16384 * 6 = 98304, and not 20000 * 6, as the second run
    // reuses the same indices.
    EXPECT_EQ(chunk->indexCount, 98304u);
    Draw({&a});
    ASSERT_EQ(vbo.drawnRanges.size(), 1u);
    const std::vector<DynamicVBODrawRange>& ranges = vbo.drawnRanges[0];
    ASSERT_EQ(ranges.size(), 2u);
    // 16384 quads have 65536 vertices, exactly what 16-bit indices 0 to 65535 can address. The
    // other 20000 - 16384 = 3616 particles need a second range with its own base vertex.
    EXPECT_EQ(ranges[0].vertexCount, 4 * 16384);
    EXPECT_EQ(ranges[1].vertexCount, 4 * 3616);
    EXPECT_EQ(ranges[1].baseVertex, 4 * 16384);
}

TEST_F(ParticleRendererTest, TheSameCameraTwicePreparesOnceAndAnotherCameraAgain)
{
    ParticleSystemRenderer& a = NewEffect(3);
    ParticleSystemRenderer* list[1] = {&a};
    ParticleCameraView view = TestView();
    PrepareParticleGeometry(list, 1, view);
    const uint32_t first = a.geometryChunk.id;
    const size_t chunks = m_Device->Ranges().m_Chunks.size();
    PrepareParticleGeometry(list, 1, view);
    // An equal view keeps the chunk from the first call, and the unchanged chunk count shows that
    // none was taken and then dropped.
    EXPECT_EQ(a.geometryChunk.id, first);
    EXPECT_EQ(m_Device->Ranges().m_Chunks.size(), chunks);
    // Moves the camera along x by changing the translation column. Billboard vertices depend on
    // the view, so the old geometry must not be reused.
    view.worldToCamera.Get(0, 3) = 1.0f;
    PrepareParticleGeometry(list, 1, view);
    EXPECT_NE(a.geometryChunk.id, first);
}

// Renderers prepared at different times lie in different chunks; each chunk is drawn, none from
// another renderer's chunk.
TEST_F(ParticleRendererTest, RenderersPreparedApartAreDrawnFromTheirOwnChunks)
{
    ParticleSystemRenderer& a = NewEffect(2);
    ParticleSystemRenderer& b = NewEffect(5);
    ParticleSystemRenderer* first[1] = {&a};
    ParticleSystemRenderer* second[1] = {&b};
    PrepareParticleGeometry(first, 1, TestView());
    PrepareParticleGeometry(second, 1, TestView());
    ASSERT_NE(a.geometryChunk.id, b.geometryChunk.id);
    Draw({&a, &b});
    RangeRecordingVBO& vbo = m_Device->Ranges();
    ASSERT_EQ(vbo.m_DrawnChunks.size(), 2u);
    EXPECT_EQ(vbo.m_DrawnChunks[0], a.geometryChunk.id);
    EXPECT_EQ(vbo.m_DrawnChunks[1], b.geometryChunk.id);
    // The base counts from the start of b's own chunk. Had the two been prepared together, it
    // would be 8, after the four vertices of each of a's two particles.
    EXPECT_EQ(vbo.drawnRanges[1][0].baseVertex, 0);
}

TEST_F(ParticleRendererTest, WithoutAParticleSystemNothingDraws)
{
    Radir::GameObject& gameObject = NewParticleGameObject("Lonely");
    m_Objects.push_back(&gameObject);
    CoreString error;
    auto* renderer = static_cast<ParticleSystemRenderer*>(
        AddComponent(gameObject, ParticleSystemRenderer::kClassID, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    // Preparing a renderer with no system on its object must be harmless: it ends with a particle
    // count of 0, and the draw below then has nothing to submit.
    PrepareParticleGeometry(&renderer, 1, TestView());
    EXPECT_EQ(renderer->particleCount, 0u);
    Draw({renderer});
    EXPECT_TRUE(m_Device->Ranges().m_DrawnChunks.empty());

    // It stays out of the renderer scene until a system joins it on its object.
    Renderer::ProcessPendingSceneUpdates(true);
    EXPECT_FALSE(renderer->IsInScene());
    // Not pending either: the update has been dealt with and is not retried, so the renderer gets
    // into the scene below because adding the system queues it again.
    EXPECT_FALSE(renderer->IsPendingSceneUpdate());
    ASSERT_NE(AddComponent(gameObject, ParticleSystem::kClassID, nullptr, &error), nullptr) << error.c_str();
    Renderer::ProcessPendingSceneUpdates(true);
    EXPECT_TRUE(renderer->IsInScene());
}

TEST(ParticleBillboards, CornersRunTopLeftClockwiseWithTheWholeTexture)
{
    BillboardCase c;
    c.Write();
    // A particle of size 1 at depth 10 reaches half a unit to each side of its centre. The order
    // of these corners is what the index pattern and the texture coordinates below rely on.
    const Vector3f expected[4] = {Vector3f(-0.5f, 0.5f, -10.0f), Vector3f(0.5f, 0.5f, -10.0f),
        Vector3f(0.5f, -0.5f, -10.0f), Vector3f(-0.5f, -0.5f, -10.0f)};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(c.v[k].position.x, expected[k].x, 1e-6f) << k;
        EXPECT_NEAR(c.v[k].position.y, expected[k].y, 1e-6f) << k;
        EXPECT_EQ(c.v[k].position.z, expected[k].z) << k;
        EXPECT_EQ(c.v[k].uv[0], uv[k][0]) << k;
        EXPECT_EQ(c.v[k].uv[1], uv[k][1]) << k;
        // The first two values of frameBlend are the coordinates in the next sheet frame and the
        // third is the blend weight. Without a sheet both frames are the whole texture and the
        // weight is 0.
        EXPECT_EQ(c.v[k].frameBlend[0], uv[k][0]) << k;
        EXPECT_EQ(c.v[k].frameBlend[2], 0.0f) << k;
        // Flat normals face the viewer.
        EXPECT_NEAR(c.v[k].normal.z, 1.0f, 1e-6f);
    }
    uint16_t indices[6];
    WriteQuadIndices(indices, 6);
    // Both triangles share the diagonal from corner 0 to corner 2 and run the same way round, so
    // neither is culled without the other.
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(std::memcmp(indices, triangles, sizeof(indices)), 0);
}

TEST(ParticleBillboards, TheEmitterScaleAppliesCrosswise)
{
    BillboardCase c;
    // Three different factors show which axis is used where: taking the y scale for the height
    // would give 1 and not 3.
    c.context.particleScale = Vector3f(2.0f, 1.0f, 3.0f);
    c.Write();
    EXPECT_NEAR(c.v[1].position.x - c.v[0].position.x, 2.0f, 1e-6f) << "twice as wide";
    EXPECT_NEAR(c.v[0].position.y - c.v[3].position.y, 3.0f, 1e-6f) << "three times as tall: y takes the z scale";
}

TEST(ParticleBillboards, SheetFramesPickTheTileAndBlendTowardsTheNextAndTheEndShowsTheLastTile)
{
    struct Case
    {
        float frame;
        float uLeft, vBottom, nextULeft, blend;
    };
    // A 2 x 2 sheet. Frame 1.0 shows the last tile, not the row below the sheet.
    const Case cases[] = {
        {0.6f, 0.0f, 0.0f, 0.5f, 0.4f},
        {0.0f, 0.0f, 0.5f, 0.5f, 0.0f},
        {1.0f, 0.5f, 0.0f, 0.5f, 0.0f},
    };
    for (const Case& k : cases)
    {
        BillboardCase c;
        c.context.tilesX = 2;
        c.context.tilesY = 2;
        c.frame = k.frame;
        c.Write(true);
        // Corner 3 is the bottom left and corner 0 the top left, so their v values differ by the
        // height of one tile, 0.5.
        EXPECT_EQ(c.v[3].uv[0], k.uLeft) << k.frame;
        EXPECT_NEAR(c.v[3].uv[1], k.vBottom, 1e-6f) << k.frame;
        EXPECT_NEAR(c.v[0].uv[1], k.vBottom + 0.5f, 1e-6f) << k.frame;
        EXPECT_EQ(c.v[3].frameBlend[0], k.nextULeft) << k.frame;
        EXPECT_NEAR(c.v[0].frameBlend[2], k.blend, 1e-6f) << k.frame;
    }
}

TEST(ParticleBillboards, TheSizeLimitsAreFractionsOfTheViewWidthAtTheParticlesDepth)
{
    // View width 200 at the far plane 100: 20 at depth 10.
    struct Case
    {
        float size, min, max, expectedWidth;
    };
    // At depth 10 the view is 20 wide. Size 50 is cut to 0.5 * 20 = 10, size 1 is raised to 0.1 *
    // 20 = 2, and size 4 lies between 2 and 10 and stays.
    const Case cases[] = {
        {50.0f, 0.0f, 0.5f, 10.0f},
        {1.0f, 0.1f, 0.5f, 2.0f},
        {4.0f, 0.1f, 0.5f, 4.0f},
    };
    for (const Case& k : cases)
    {
        BillboardCase c;
        c.size = k.size;
        c.parameters.m_MinParticleSize = k.min;
        c.parameters.m_MaxParticleSize = k.max;
        // The scales are multiplied by camera-space z, which is negative in front of the camera,
        // hence the minus sign. For a minimum of 0.1 the scale is -0.2, and -0.2 * -10 gives the
        // limit of 2.
        c.context.minSizeScale = -k.min * 200.0f / 100.0f;
        c.context.maxSizeScale = -k.max * 200.0f / 100.0f;
        c.context.maxSizeBias = 0.0f;
        c.Write();
        EXPECT_NEAR(c.v[1].position.x - c.v[0].position.x, k.expectedWidth, 1e-4f) << k.size;
    }
}

TEST(ParticleSorting, ByDistanceTheFarthestComesFirstAndAParticleBehindTheCameraLast)
{
    ParticleStore store;
    store.Resize(3);
    store.position[0] = Vector3f(0.0f, 0.0f, 2.0f); // behind
    store.position[1] = Vector3f(0.0f, 0.0f, -5.0f);
    store.position[2] = Vector3f(0.0f, 0.0f, -10.0f);
    // The size tags each particle with its original index, so the order after sorting can be read
    // from an array that is not the sort key.
    for (size_t i = 0; i < 3; ++i)
        store.size[i] = float(i);
    ParticleRenderContext context;
    context.worldToCamera = Matrix4x4f::identity;
    context.particleToWorld = Matrix4x4f::identity;
    // Has to follow the assignment of both matrices, and to precede the sort that uses the
    // context.
    CompleteContextMatrices(context);
    SortParticlesForRendering(store, context, 1);
    EXPECT_EQ(store.position[0].z, -10.0f);
    EXPECT_EQ(store.position[1].z, -5.0f);
    EXPECT_EQ(store.position[2].z, 2.0f);
    EXPECT_EQ(store.size[0], 2.0f) << "every array moves with the particle";

    // By age, oldest last.
    store.agePercent[0] = 90.0f;
    store.agePercent[1] = 10.0f;
    store.agePercent[2] = 50.0f;
    SortParticlesForRendering(store, context, 2);
    EXPECT_EQ(store.agePercent[0], 10.0f);
    EXPECT_EQ(store.agePercent[2], 90.0f);
}

namespace
{
// A mesh of `vertices` vertices in one submesh of `triangles` triangles over its first three.
Mesh& NewTestMesh(uint32_t vertices, uint32_t triangles = 1, const ColorRGBA32* color = nullptr)
{
    Mesh& mesh = *static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Vector3f> positions(vertices);
    for (uint32_t i = 0; i < vertices; ++i)
        positions[i] = Vector3f(float(i % 3), float(i % 2), 0.0f);
    mesh.SetVertices(positions.data(), vertices);
    if (color != nullptr)
    {
        std::vector<ColorRGBA32> colors(vertices, *color);
        mesh.SetColors32(colors.data(), vertices);
    }
    std::vector<uint32_t> indices;
    for (uint32_t t = 0; t < triangles; ++t)
        indices.insert(indices.end(), {0, 1, 2});
    EXPECT_TRUE(mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kMeshTopologyTriangles, 0));
    return mesh;
}
} // namespace

TEST_F(ParticleRendererTest, MeshParticlesSplitIntoBatchesThat16BitIndicesReach)
{
    struct Case
    {
        uint32_t meshVertices;
        int particles;
        int batches;
        int lastEndParticle;
        bool warned;
    };
    // A batch holds as many whole meshes as fit in 32767 vertices. With 1000 vertices that is 32
    // particles, so 40 split into 32 and 8. With 5000 it is 6, and the 8 batches cover 48 of the
    // 60 particles; the remaining 12 are dropped with a warning.
    const Case cases[] = {
        {1000, 40, 2, 40, false},
        {5000, 60, 8, 48, true},
    };
    for (const Case& k : cases)
    {
        Mesh& mesh = NewTestMesh(k.meshVertices);
        ParticleSystemRenderer& renderer = NewEffect(k.particles);
        renderer.GetParameters().m_RenderMode = ParticleRenderParameters::kMesh;
        renderer.SetMesh(0, mesh.GetInstanceID());
        // Turns the instance IDs given to SetMesh into the packed mesh list that the prepare step
        // reads, so it has to run after SetMesh and before PrepareParticleGeometry.
        renderer.ResolveMeshes();
        // Must exist before the prepare step, which is where the warning is logged.
        TransferLogCapture log;
        ParticleSystemRenderer* list[1] = {&renderer};
        PrepareParticleGeometry(list, 1, TestView());
        const ParticleMeshBatch& batch = renderer.meshBatch;
        EXPECT_EQ(batch.batchCount, k.batches) << k.meshVertices;
        EXPECT_EQ(batch.batchEndParticle[batch.batchCount - 1], k.lastEndParticle) << k.meshVertices;
        EXPECT_EQ(batch.batchEndParticle[0], int(32767 / k.meshVertices)) << k.meshVertices;
        const std::vector<std::string> messages = TransferLogCapture::Messages();
        const bool warned = std::find(messages.begin(), messages.end(),
                                "Mesh particle system has too many vertices - some particles will be ignored")
            != messages.end();
        EXPECT_EQ(warned, k.warned) << k.meshVertices;

        // Each batch draws its own range, indices relative to the batch's first vertex.
        Draw({&renderer});
        RangeRecordingVBO& vbo = m_Device->Ranges();
        ASSERT_FALSE(vbo.drawnRanges.empty());
        // Both cases draw into the same device, so the latest entry belongs to this case.
        const std::vector<DynamicVBODrawRange>& ranges = vbo.drawnRanges.back();
        ASSERT_EQ(int(ranges.size()), k.batches);
        EXPECT_EQ(ranges[1].baseVertex, batch.batchEndVertex[0]);
        RecordingDynamicVBO::ChunkRecord* chunk = vbo.Find(renderer.geometryChunk.id);
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->indices[size_t(ranges[1].firstIndex)], 0) << "the second batch starts again at 0";
        // Each particle has one triangle, so index 3 is the first of the second particle: mesh
        // index 0 plus the vertex count of one mesh.
        EXPECT_EQ(chunk->indices[3], k.meshVertices) << "the second particle's indices follow the first's vertices";
        DestroyObjectNow(&mesh);
    }
}

TEST_F(ParticleRendererTest, MeshParticleColoursMultiplyAndTheMeshWithTwoSubmeshesIsDropped)
{
    const ColorRGBA32 meshColor(255, 128, 0, 255);
    Mesh& split = NewTestMesh(3);
    // A second submesh makes this mesh unusable for particles. It is put in slot 0 on purpose, so
    // that dropping it leaves a gap to close.
    split.SetSubMeshCount(2);
    Mesh& coloured = NewTestMesh(3, 1, &meshColor);
    ParticleSystemRenderer& renderer = NewEffect(1);
    auto* system = static_cast<ParticleSystem*>(renderer.GetGameObject().GetComponentExactClass(ParticleSystem::kClassID));
    // The alpha of 128 comes from the particle and the green of 128 from the mesh, so the product
    // (255, 128, 0, 128) shows that both colours take part.
    system->GetParticles().color[0] = ColorRGBA32(255, 255, 255, 128);
    system->GetParticles().size[0] = 2.0f;
    renderer.GetParameters().m_RenderMode = ParticleRenderParameters::kMesh;
    renderer.GetParameters().m_Pivot = Vector3f(0.0f, 1.0f, 0.0f);
    renderer.SetMesh(0, split.GetInstanceID());
    renderer.SetMesh(1, coloured.GetInstanceID());
    renderer.ResolveMeshes();
    EXPECT_EQ(renderer.GetParameters().meshes[0], &coloured) << "the usable mesh moves up";
    EXPECT_EQ(renderer.GetParameters().meshes[1], nullptr);

    ParticleSystemRenderer* list[1] = {&renderer};
    PrepareParticleGeometry(list, 1, TestView());
    ASSERT_EQ(renderer.meshBatch.meshCount, 1);
    EXPECT_EQ(renderer.meshBatch.vertexStride, 16) << "position and colour";
    RecordingDynamicVBO::ChunkRecord* chunk = m_Device->Ranges().Find(renderer.geometryChunk.id);
    ASSERT_NE(chunk, nullptr);
    ColorRGBA32 written;
    // The colour follows the 12 bytes of position, which together make the stride of 16.
    std::memcpy(&written, chunk->vertices.data() + 12, 4);
    EXPECT_EQ(written, ColorRGBA32(255, 128, 0, 128));
    // The pivot (0, 1, 0) at size 2 moves the mesh by (0, 0, 2) before the particle's scale of 2.
    Vector3f first;
    std::memcpy(&first, chunk->vertices.data(), 12);
    // The mesh's first vertex is at its origin, so its written position shows just the pivot and
    // the particle: the offset of 2 is doubled by the size and added to the particle's z, giving
    // -6.
    EXPECT_EQ(first, Vector3f(0.0f, 0.0f, -10.0f + 4.0f));
    DestroyObjectNow(&split);
    DestroyObjectNow(&coloured);
}

TEST(ParticleMeshChoice, AParticleAlwaysDrawsTheSameMeshAndEveryMeshIsChosen)
{
    int seen[3] = {};
    for (uint32_t seed = 0; seed < 300; ++seed)
    {
        // The multiplication wraps modulo 2^32 and spreads the consecutive seeds over the whole
        // range, so the choice is tested on varied bits.
        const int mesh = ChooseParticleMesh(seed * 2654435761u, 3);
        ASSERT_GE(mesh, 0);
        ASSERT_LT(mesh, 3);
        EXPECT_EQ(ChooseParticleMesh(seed * 2654435761u, 3), mesh);
        ++seen[mesh];
    }
    for (int count : seen)
        EXPECT_GT(count, 50);
    EXPECT_EQ(ChooseParticleMesh(12345u, 1), 0);
}

TEST_F(ParticleRendererTest, AMeshModeRendererWithoutUsableMeshesDrawsNothing)
{
    Mesh& empty = *static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    empty.SetSubMeshCount(1);
    // Two ways to have no usable mesh: none assigned, and one with a submesh but no vertices. The
    // cast gives both list entries the same type, without which the loop's initializer list could
    // not be deduced.
    for (Mesh* mesh : {static_cast<Mesh*>(nullptr), &empty})
    {
        ParticleSystemRenderer& renderer = NewEffect(5);
        renderer.GetParameters().m_RenderMode = ParticleRenderParameters::kMesh;
        if (mesh != nullptr)
            renderer.SetMesh(0, mesh->GetInstanceID());
        renderer.ResolveMeshes();
        ParticleSystemRenderer* list[1] = {&renderer};
        PrepareParticleGeometry(list, 1, TestView());
        EXPECT_EQ(renderer.meshBatch.meshCount, 0);
        Draw({&renderer});
    }
    // Checked after the loop, so it covers both cases. The empty chunk list shows that the prepare
    // step already stopped, and not just the draw.
    EXPECT_TRUE(m_Device->Ranges().m_DrawnChunks.empty());
    EXPECT_TRUE(m_Device->Ranges().m_Chunks.empty()) << "no job, no chunk";
    DestroyObjectNow(&empty);
}

// A dynamic VBO of the device's own thread keeps every chunk valid across frames; the next frame
// must still build fresh geometry for the same camera.
TEST_F(ParticleRendererTest, ANewFramePreparesAgainOnADeviceThreadDynamicVBO)
{
    // The dynamic VBO is created on first use and remembers its thread, so this has to be the
    // first access to it. The join ends the other thread's work before the main thread uses the
    // buffer.
    std::thread([this] { m_Device->GetDynamicVBO(); }).join();
    ASSERT_TRUE(m_Device->GetDynamicVBO().IsCreatedOffMainThread());
    ParticleSystemRenderer& a = NewEffect(3);
    ParticleSystemRenderer* list[1] = {&a};
    PrepareParticleGeometry(list, 1, TestView());
    PrepareParticleGeometry(list, 1, TestView());
    EXPECT_EQ(m_Device->Ranges().chunksTaken, 1) << "the same frame reuses";
    // The chunk stays valid here, so its validity cannot signal that the geometry is old. Ending
    // the frame has to be enough for the same view to be prepared again.
    m_Device->EndDynamicVBOFrame(1);
    PrepareParticleGeometry(list, 1, TestView());
    EXPECT_EQ(m_Device->Ranges().chunksTaken, 2) << "the next frame rebuilds";
}

TEST(ParticleRendererSettings, AStripMeshResolvesToATriangleListWithTheStripsWinding)
{
    Mesh& mesh = *static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.SetVertices(positions, 4);
    const uint32_t strip[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh.SetIndices(strip, 4, 0, kMeshTopologyTriangleStrip, 0));
    auto& renderer = *static_cast<ParticleSystemRenderer*>(
        Object::CreateByClassID(ParticleSystemRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    renderer.SetMesh(0, mesh.GetInstanceID());
    renderer.ResolveMeshes();
    const std::vector<uint16_t> list(renderer.GetMeshIndices(0).begin(), renderer.GetMeshIndices(0).end());
    // The strip holds the triangles 0, 1, 2 and 1, 2, 3. Every second triangle of a strip is wound
    // the other way, so the second has its first two indices swapped to 2, 1, 3 and faces the same
    // side as the first.
    EXPECT_EQ(list, (std::vector<uint16_t> {0, 1, 2, 2, 1, 3}));
    EXPECT_GT(renderer.GetParameters().maxMeshExtent, 0.0f);
    // A deleted mesh leaves the packed list at once.
    DestroyObjectNow(&mesh);
    EXPECT_EQ(renderer.GetParameters().meshes[0], nullptr);
    DestroyObjectNow(&renderer);
}
