/*
 * Draws sprites into a recording device and checks the raw vertices, indices and reference counts
 * left behind. The fixture builds sprites and renderers, and the tests draw them one at a time
 * with Render, through a render node's callback, or as a batch with RenderMultiple. LastChunk then
 * finds the most recent draw, whose bytes are read at offsets that depend on the bound channels.
 * The last tests leave drawing aside and cover what a renderer passes on: material keywords, the
 * animation binding, shared property sheets and the size of a RectTransform.
 */
#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/MeshRendering/SpriteRendererAnimationBinding.h"
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"
#include "Runtime/MeshRendering/VertexFormats.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Tests/RecordingAnimationModule.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/Texturing/Texture2D.h"

#include <cstring>

namespace
{
class SpriteRendererTest : public MeshRenderingTest
{
protected:
    void SetUp() override
    {
        MeshRenderingTest::SetUp();
        // Position, colour and uv are the smallest format used here: 12 + 4 + 8 = 24 bytes per
        // vertex. Tests that want a normal or tangent add it to this binding or to a copy.
        m_Binding.Assign(kShaderChannelVertex, 0);
        m_Binding.Assign(kShaderChannelColor, 1);
        m_Binding.Assign(kShaderChannelTexCoord0, 4);
        // Tests count drawn chunks from zero, so anything recorded during set-up is dropped.
        Device().Recorder().m_DrawnChunks.clear();
        Device().Recorder().m_Chunks.clear();
    }
    void TearDown() override
    {
        // The base teardown runs before the sprites are destroyed, so the sprites still exist for
        // any renderer that is alive during it.
        MeshRenderingTest::TearDown();
        for (Sprite* sprite : m_Sprites)
            DestroyObjectNow(sprite);
    }
    // A quad sprite of 1 x 1 units, or a strip of `vertices` vertices when more are asked for.
    Sprite& MakeSprite(uint32_t vertices = 4)
    {
        Sprite* sprite
            = static_cast<Sprite*>(Object::CreateByClassID(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Sprites.push_back(sprite);
        // No texture is needed for the geometry: 100 pixels at 100 per unit, with the pivot in the
        // middle, give corners at -0.5 and 0.5, the values that the vertex checks expect.
        sprite->CreateFromTexture(nullptr, Rectf(0, 0, 100, 100), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), 100.0f);
        if (vertices != 4)
        {
            // The data is about to be resized and overwritten, so the sprite must first have a
            // copy of its own.
            SharedSpriteRenderData& data = sprite->GetRenderData().AcquireUniqueData();
            data.vertices.resize_initialized(vertices);
            for (uint32_t i = 0; i < vertices; ++i)
                data.vertices[i].pos = Vector3f(float(i), 0.0f, 0.0f);
            // One triangle is enough whatever the vertex count, because the tests with long strips
            // are about the number of vertices in a chunk.
            const uint16_t triangle[3] = {0, 1, 2};
            data.indices.assign(triangle, triangle + 3);
        }
        return *sprite;
    }
    SpriteRenderer& MakeRenderer(const char* name, Sprite& sprite)
    {
        SpriteRenderer& renderer = Add<SpriteRenderer>(MakeGameObject(name));
        // The sprite is passed by instance ID, so it must be a live object; the fixture keeps it
        // until TearDown.
        renderer.SetSprite(sprite.GetInstanceID());
        return renderer;
    }
    // `count` renderers of one sprite, 10 units apart along x, as the loop hands them over.
    std::vector<BatchInstance> MakeBatch(Sprite& sprite, const char* name, int count)
    {
        std::vector<BatchInstance> batch;
        for (int i = 0; i < count; ++i)
        {
            BatchInstance instance;
            // Only the instance's matrix is moved and the renderer's own transform is left alone,
            // so positions in a batch show that the matrix was used.
            instance.matrix.SetTranslate(Vector3f(float(10 * i), 0, 0));
            instance.renderer = &MakeRenderer((name + std::to_string(i)).c_str(), sprite);
            batch.push_back(instance);
        }
        return batch;
    }
    RecordingDynamicVBO::ChunkRecord& LastChunk()
    {
        // Needs at least one drawn chunk: back() on an empty list is undefined. Tests in which
        // nothing may be drawn check m_DrawnChunks directly.
        return *Device().Recorder().Find(Device().Recorder().m_DrawnChunks.back());
    }

    VertexChannelBinding m_Binding;
    std::vector<Sprite*> m_Sprites;
};

// Valid only for formats without a normal, where the colour follows the 12 bytes of position. With
// a normal bound, those same bytes hold the normal.
ColorRGBA32 ColourOfVertex(const RecordingDynamicVBO::ChunkRecord& chunk, uint32_t vertex)
{
    ColorRGBA32 colour;
    std::memcpy(static_cast<void*>(&colour), chunk.vertices.data() + vertex * chunk.stride + 12, 4);
    return colour;
}
} // namespace

TEST_F(SpriteRendererTest, TheTintIsWrittenInTheActiveColourSpace)
{
    const ColorRGBAf tint(1.0f, 0.5f, 0.5f, 1.0f);
    // In gamma space 0.5 * 255 = 127.5 rounds to 128. The sRGB curve takes 0.5 to about 0.214,
    // which gives 55. Alpha and full red are 255 either way.
    uint32_t gamma = SpriteVertexColor(tint, false);
    uint32_t linear = SpriteVertexColor(tint, true);
    ColorRGBA32 bytes;
    std::memcpy(static_cast<void*>(&bytes), &gamma, 4);
    EXPECT_EQ(bytes, ColorRGBA32(255, 128, 128, 255));
    std::memcpy(static_cast<void*>(&bytes), &linear, 4);
    EXPECT_EQ(bytes, ColorRGBA32(255, 55, 55, 255));

    SpriteRenderer& renderer = MakeRenderer("Tinted", MakeSprite());
    renderer.SetColor(tint);
    // The rendered tint has to match the gamma result, the colour space active in this test.
    renderer.Render(0, m_Binding);
    RecordingDynamicVBO::ChunkRecord& chunk = LastChunk();
    EXPECT_EQ(chunk.stride, 24u);
    // Two triangles of three indices for the quad.
    EXPECT_EQ(chunk.indicesReleased, 6u);
    EXPECT_EQ(ColourOfVertex(chunk, 3), ColorRGBA32(255, 128, 128, 255));
}

TEST_F(SpriteRendererTest, ASingleDrawStaysLocalAndMirrorsWithFlipX)
{
    SpriteRenderer& renderer = MakeRenderer("Flipped", MakeSprite());
    // The offset tells local from world space: a vertex written in world space would read 4.5
    // after the flip, not -0.5.
    renderer.GetGameObject().GetTransform()->SetPosition(Vector3f(5, 0, 0));
    renderer.SetFlipX(true);
    renderer.Render(0, m_Binding);
    float x;
    std::memcpy(&x, LastChunk().vertices.data() + 24, 4); // vertex 1, top right: +0.5 unflipped
    EXPECT_EQ(x, -0.5f);
}

TEST_F(SpriteRendererTest, ASecondMaterialSlotIsReportedAndNotDrawn)
{
    SpriteRenderer& renderer = MakeRenderer("Doubled", MakeSprite());
    renderer.SetMaterialCount(2);
    // Slot 1 is the second material. The message is built from the game object's name, hence the
    // "Doubled" in the expected text.
    renderer.Render(1, m_Binding);
    EXPECT_EQ(CountLogged("Doubled has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to "
                          "reset the SpriteRenderer's material list."),
        1);
    EXPECT_TRUE(Device().Recorder().m_DrawnChunks.empty());
}

TEST_F(SpriteRendererTest, ASpriteNodeDrawsFromItsOwnCopyAndReleasesItOnce)
{
    Sprite& sprite = MakeSprite();
    SpriteRenderer& renderer = MakeRenderer("Node", sprite);
    renderer.SetColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    SharedSpriteRenderData& shared = sprite.GetRenderData().GetSharedData();
    // The count is taken as a baseline, so the checks below measure only what the queue adds and
    // releases.
    const int held = shared.GetRefCount();
    {
        RenderNodeQueue queue;
        // The return value is the node's index in the queue, 0 for the first; -1 means that no
        // node was made.
        ASSERT_EQ(renderer.AddAsRenderNode(queue, 1, 4, -1), 0);
        const RenderNode& node = queue.GetNode(0);
        EXPECT_EQ(node.rendererType, kRendererTypeSprite);
        EXPECT_NE(node.flags & kRenderNodeCanBatch, 0);
        EXPECT_GE(node.rendererDataOffset, 0);
        ASSERT_NE(node.drawCallback, nullptr);
        // The node holds a reference of its own, which keeps the sprite's data alive until the
        // queue lets go.
        EXPECT_EQ(shared.GetRefCount(), held + 1);

        // Changed after the node was made and before it is drawn: the callback must show neither
        // the new tint nor the flip.
        renderer.SetColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
        renderer.SetFlipX(true);
        node.drawCallback(queue, 0, m_Binding, 0);
        ASSERT_EQ(Device().Recorder().m_DrawnChunks.size(), 1u);
        EXPECT_EQ(ColourOfVertex(LastChunk(), 0), ColorRGBA32(255, 0, 0, 255)) << "the tint when the node was made";
        float x = 0.0f;
        // Vertex 1 begins at byte 24, one stride in. It is the top right corner, so 0.5 means
        // unflipped.
        std::memcpy(&x, LastChunk().vertices.data() + 24, 4);
        EXPECT_EQ(x, 0.5f) << "and its flips";
        // The last argument selects the material slot. The chunk count has to stay at 1 from the
        // draw before.
        node.drawCallback(queue, 0, m_Binding, 1);
        EXPECT_EQ(Device().Recorder().m_DrawnChunks.size(), 1u) << "a second slot draws nothing";
        EXPECT_EQ(CountLogged("Node has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to "
                              "reset the SpriteRenderer's material list."),
            1);
        // Cleanup returns the reference and empties the queue, so the node added next gets index 0
        // again. That one is left for the destructor, and a second release of the first node would
        // show as held - 1.
        queue.Cleanup();
        EXPECT_EQ(shared.GetRefCount(), held);
        ASSERT_EQ(renderer.AddAsRenderNode(queue, 1, 4, -1), 0);
    }
    EXPECT_EQ(shared.GetRefCount(), held) << "the queue's destructor releases the last node once";

    // Instance ID 0 takes the sprite away. A node must then be refused altogether, not added
    // empty.
    renderer.SetSprite(0);
    RenderNodeQueue queue;
    EXPECT_EQ(renderer.AddAsRenderNode(queue, 0, 0, -1), -1) << "nothing to draw without a sprite";
    EXPECT_EQ(queue.GetNodeCount(), 0);
}

TEST_F(SpriteRendererTest, ANormalRequestGivesWiderVerticesAndATangentNeedsTheNormal)
{
    // Arguments and results are channel masks. Position, colour and uv (0x0D) are there whatever
    // is asked for, 0x02 adds the normal and 0x80 the tangent: 0x0D + 0x02 + 0x80 = 0x8F.
    EXPECT_EQ(GetSpriteVertexChannels(0x08), 0x0Du);
    EXPECT_EQ(GetSpriteVertexChannels(0x02), 0x0Fu);
    EXPECT_EQ(GetSpriteVertexChannels(0x80), 0x0Du) << "a tangent without the normal is dropped";
    EXPECT_EQ(GetSpriteVertexChannels(0x82), 0x8Fu);
    SpriteRenderer& renderer = MakeRenderer("Lit", MakeSprite());
    m_Binding.Assign(kShaderChannelNormal, 2);
    renderer.Render(0, m_Binding);
    RecordingDynamicVBO::ChunkRecord& chunk = LastChunk();
    // The normal's three floats add 12 bytes to the 24 of the plain format.
    EXPECT_EQ(chunk.stride, 36u);
    float normal[3];
    // The normal sits directly after the position and so moves the colour and uv back. Its z of -1
    // is the sprite's flat facing direction.
    std::memcpy(normal, chunk.vertices.data() + 12, 12);
    EXPECT_EQ(normal[2], -1.0f);
}

TEST_F(SpriteRendererTest, BatchedSpritesShareOneChunkWithRebasedIndices)
{
    Sprite& sprite = MakeSprite();
    std::vector<BatchInstance> batch = MakeBatch(sprite, "Batched", 3);
    // One renderer draws for the whole batch, including the instances that belong to the others.
    static_cast<SpriteRenderer*>(batch[0].renderer)->RenderMultiple(batch.data(), 3, m_Binding);
    ASSERT_EQ(Device().Recorder().m_DrawnChunks.size(), 1u);
    RecordingDynamicVBO::ChunkRecord& chunk = LastChunk();
    // 3 sprites * 4 vertices, and 3 * 6 indices on the next line.
    EXPECT_EQ(chunk.verticesReleased, 12u);
    EXPECT_EQ(chunk.indicesReleased, 18u);
    // Indices 6 to 11 belong to the second sprite: its own 0, 1, 2, 2, 1, 3, each raised by the 4
    // vertices written before it.
    EXPECT_EQ(std::vector<uint16_t>(chunk.indices.begin() + 6, chunk.indices.begin() + 12),
        (std::vector<uint16_t> {4, 5, 6, 6, 5, 7}));
    // The last index of the third sprite is 3 + 8 = 11, the last of the 12 vertices.
    EXPECT_EQ(chunk.indices[17], 11);
    float x;
    // Vertex 8 is the first of the third sprite, after two sprites of four.
    std::memcpy(&x, chunk.vertices.data() + 8 * chunk.stride, 4);
    EXPECT_EQ(x, 19.5f) << "world space: the third sprite's top left at 20 - 0.5";
    EXPECT_EQ(sprite.GetRenderData().GetSharedData().GetRefCount(), 1) << "every job released its reference";
}

TEST_F(SpriteRendererTest, BatchedSpritesAreWrittenInThePassFormatEverySpriteAlike)
{
    // The batch's records carry the pass's format: every sprite of a lit batch has the normal
    // (and tangent) layout of the chunk, not the first sprite alone.
    struct Case
    {
        uint32_t channels; // besides position, colour and uv
        uint32_t stride;
    };
    // The strides build on each other: 24 plain, + 12 for the normal = 36, + 16 for the four-float
    // tangent = 52.
    for (const Case c : {Case {0, 24}, Case {1u << kShaderChannelNormal, 36},
             Case {(1u << kShaderChannelNormal) | (1u << kShaderChannelTangent), 52}})
    {
        std::vector<BatchInstance> batch = MakeBatch(MakeSprite(), "Lit", 3);
        // A copy, so channels added for one case do not reach the next.
        VertexChannelBinding binding = m_Binding;
        if ((c.channels & (1u << kShaderChannelNormal)) != 0)
            binding.Assign(kShaderChannelNormal, 2);
        if ((c.channels & (1u << kShaderChannelTangent)) != 0)
            binding.Assign(kShaderChannelTangent, 3);
        static_cast<SpriteRenderer*>(batch[0].renderer)->RenderMultiple(batch.data(), 3, binding);
        RecordingDynamicVBO::ChunkRecord& chunk = LastChunk();
        ASSERT_EQ(chunk.stride, c.stride);
        for (uint32_t vertex = 0; vertex < 12; ++vertex)
        {
            const uint8_t* record = chunk.vertices.data() + vertex * chunk.stride;
            float x;
            std::memcpy(&x, record, 4);
            // vertex / 4 is the sprite and vertex % 4 its corner, the odd ones on the right.
            // Vertex 6 is corner 2 of the second sprite: 10 - 0.5 = 9.5.
            EXPECT_EQ(x, float(10 * (vertex / 4)) + ((vertex % 4) % 2 == 0 ? -0.5f : 0.5f))
                << c.stride << ", vertex " << vertex;
            if (c.stride >= 36)
            {
                float normal[3];
                std::memcpy(normal, record + 12, 12);
                EXPECT_EQ(normal[2], -1.0f) << c.stride << ", vertex " << vertex;
            }
            if (c.stride == 52)
            {
                float tangent[4];
                // The tangent comes last, after the 36 bytes of the lit format.
                std::memcpy(tangent, record + 36, 16);
                EXPECT_EQ(tangent[0], 1.0f) << "vertex " << vertex;
                EXPECT_EQ(tangent[3], -1.0f) << "vertex " << vertex;
            }
        }
        Device().Recorder().m_DrawnChunks.clear();
    }
}

TEST_F(SpriteRendererTest, BatchedSpritesKeepTheirOwnTintsThroughRunsOfOne)
{
    Sprite& sprite = MakeSprite();
    const ColorRGBAf red(1.0f, 0.0f, 0.0f, 1.0f);
    const ColorRGBAf green(0.0f, 1.0f, 0.0f, 1.0f);
    // All four share one sprite, so only the tint separates neighbours: a run of two reds, then a
    // green and a red alone. Carrying the first tint over would colour the green sprite red.
    const ColorRGBAf tints[] = {red, red, green, red};
    std::vector<BatchInstance> batch;
    for (const ColorRGBAf& tint : tints)
    {
        BatchInstance instance;
        // The size before push_back is the entry's index, which gives the names Tint0 to Tint3.
        SpriteRenderer& renderer = MakeRenderer(("Tint" + std::to_string(batch.size())).c_str(), sprite);
        renderer.SetColor(tint);
        instance.renderer = &renderer;
        batch.push_back(instance);
    }
    static_cast<SpriteRenderer*>(batch[0].renderer)->RenderMultiple(batch.data(), int(batch.size()), m_Binding);
    ASSERT_EQ(Device().Recorder().m_DrawnChunks.size(), 1u);
    const ColorRGBA32 expected[] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}};
    // i * 4 + 3 is the last vertex of each quad: 3, 7, 11 and 15.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(ColourOfVertex(LastChunk(), i * 4 + 3), expected[i]) << "sprite " << i;
}

TEST_F(SpriteRendererTest, ABatchCountsOneReferencePerRunOfASpriteAndReleasesEach)
{
    Sprite& a = MakeSprite();
    Sprite& b = MakeSprite();
    // Runs: a a | b | a a a | b — four references held while the job writes, none after.
    Sprite* order[] = {&a, &a, &b, &a, &a, &a, &b};
    std::vector<BatchInstance> batch;
    for (Sprite* sprite : order)
    {
        BatchInstance instance;
        instance.renderer = &MakeRenderer(("Run" + std::to_string(batch.size())).c_str(), *sprite);
        batch.push_back(instance);
    }
    static_cast<SpriteRenderer*>(batch[0].renderer)->RenderMultiple(batch.data(), int(batch.size()), m_Binding);
    ASSERT_EQ(Device().Recorder().m_DrawnChunks.size(), 1u);
    // Seven sprites of four vertices end up in one chunk, although the sprite changes three times
    // on the way.
    EXPECT_EQ(LastChunk().verticesReleased, 28u);
    // Sprite a has two runs but five entries. Releasing per entry would take the count below 1,
    // and forgetting a run would leave it above.
    EXPECT_EQ(a.GetRenderData().GetSharedData().GetRefCount(), 1);
    EXPECT_EQ(b.GetRenderData().GetSharedData().GetRefCount(), 1);
}

TEST_F(SpriteRendererTest, BatchesStayBelow32768Vertices)
{
    // Either strip fits in a chunk by itself, but 20000 + 20000 = 40000 passes the limit, so the
    // second must open a new chunk.
    Sprite& big = MakeSprite(20000);
    SpriteRenderer& a = MakeRenderer("A", big);
    SpriteRenderer& b = MakeRenderer("B", big);
    BatchInstance batch[2];
    batch[0].renderer = &a;
    batch[1].renderer = &b;
    a.RenderMultiple(batch, 2, m_Binding);
    EXPECT_EQ(Device().Recorder().m_DrawnChunks.size(), 2u);
    EXPECT_EQ(big.GetRenderData().GetSharedData().GetRefCount(), 1)
        << "the reference of the entry left for the next chunk is released";
}

TEST_F(SpriteRendererTest, ASpriteTooLargeForAnyBatchIsDrawnAlone)
{
    // 40000 vertices exceed the batch limit on their own, yet still lie within the 65536 that
    // 16-bit indices can address.
    Sprite& huge = MakeSprite(40000);
    Sprite& small = MakeSprite();
    SpriteRenderer& a = MakeRenderer("Small", small);
    SpriteRenderer& b = MakeRenderer("Huge", huge);
    SpriteRenderer& c = MakeRenderer("Small2", small);
    BatchInstance batch[3];
    batch[0].renderer = &a;
    batch[1].renderer = &b;
    batch[2].renderer = &c;
    // Draw order has to be kept: the two small sprites would fit in one chunk together, but the
    // huge one lies between them.
    a.RenderMultiple(batch, 3, m_Binding);
    // a alone (the huge one closes its chunk), the huge one by itself, then c.
    EXPECT_EQ(Device().Recorder().m_DrawnChunks.size(), 3u);
    EXPECT_EQ(huge.GetRenderData().GetSharedData().GetRefCount(), 1);
}

TEST_F(SpriteRendererTest, ANewRendererHasNoShadowsAndTheDefaultMaterial)
{
    // The default is static, so it is set only while the renderer is created and then put back to
    // 0 to keep it from other tests. The renderer must have taken the ID by then, as the check for
    // 777 shows.
    SpriteRenderer::SetDefaultMaterialInstanceID(777);
    SpriteRenderer& renderer = Add<SpriteRenderer>(MakeGameObject("New"));
    SpriteRenderer::SetDefaultMaterialInstanceID(0);
    EXPECT_EQ(renderer.GetMaterialInstanceID(0), 777);
    EXPECT_EQ(renderer.GetShadowCastingMode(), 0);
    EXPECT_FALSE(renderer.GetReceiveShadows());
    EXPECT_EQ(renderer.GetRendererType(), kRendererTypeSprite);
    EXPECT_TRUE(renderer.SupportsBatching());
    renderer.Render(0, m_Binding);
    EXPECT_TRUE(Device().Recorder().m_DrawnChunks.empty()) << "no sprite: nothing drawn";

    Sprite& sprite = MakeSprite();
    renderer.SetSprite(sprite.GetInstanceID());
    // Bounds are not refreshed by SetSprite alone; the pending updates have to be processed before
    // they are read.
    Renderer::ProcessPendingSceneUpdates(true);
    // Extents are half sizes: 0.5 for the 1 x 1 quad, and 0.1 in z, so the flat sprite still has
    // some depth.
    EXPECT_EQ(renderer.GetWorldAABB().m_Extent, Vector3f(0.5f, 0.5f, 0.1f));
    EXPECT_EQ(renderer.GetTransformType() & 7, 2);
}

TEST_F(SpriteRendererTest, AnAlphaTextureTurnsTheExternalAlphaKeywordOnForTheSharedMaterial)
{
    auto* material = static_cast<Radir::Material*>(
        Object::CreateByClassID(Radir::Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material->Reset();
    auto* alpha = static_cast<Texture2D*>(
        Object::CreateByClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_TRUE(alpha->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    Sprite& withAlpha = MakeSprite();
    // Set directly on the render data and before the sprite is assigned, since it is the
    // assignment that is expected to switch the keyword.
    withAlpha.GetRenderData().alphaTexture = alpha;
    Sprite& plain = MakeSprite();

    SpriteRenderer& renderer = Add<SpriteRenderer>(MakeGameObject("Alpha"));
    // The material goes in first, so that it is already there when SetSprite updates the keyword.
    renderer.SetMaterialInstanceID(material->GetInstanceID(), 0);
    renderer.SetSprite(withAlpha.GetInstanceID());
    EXPECT_TRUE(material->IsKeywordEnabled("ETC1_EXTERNAL_ALPHA"));
    // Swapping in a sprite without an alpha texture must turn the keyword off again. It lives on
    // the material itself, so a leftover would affect every renderer using it.
    renderer.SetSprite(plain.GetInstanceID());
    EXPECT_FALSE(material->IsKeywordEnabled("ETC1_EXTERNAL_ALPHA"));
    // The fixture's list holds only sprites, so the material and texture are destroyed here.
    DestroyObjectNow(material);
    DestroyObjectNow(alpha);
}

TEST_F(SpriteRendererTest, AnObjectReferenceCurveOnTheSpriteSwapsItThroughItsAnimationBinding)
{
    RecordingAnimationModule animation;
    // Module and binding are global state. Both are remembered or rebuilt here, and put back at
    // the end of the test.
    IAnimation* previous = GetIAnimation();
    // Any earlier binding has to go first, or the null check below would find that one.
    SpriteRenderer::UnregisterAnimationBinding();
    SetIAnimation(nullptr);
    SpriteRenderer::RegisterAnimationBinding();
    EXPECT_EQ(GetSpriteRendererAnimationBinding(), nullptr) << "no animation module, no binding";
    SetIAnimation(&animation);
    SpriteRenderer::RegisterAnimationBinding();
    const SpriteRendererAnimationBinding* binding = GetSpriteRendererAnimationBinding();
    ASSERT_NE(binding, nullptr);
    // The module must be given the very object that the getter returns, because curves are later
    // resolved through it.
    EXPECT_EQ(animation.registered, binding);
    EXPECT_EQ(animation.registeredClassID, 212);
    EXPECT_EQ(animation.registeredType, 23);

    struct Case
    {
        const char* attribute;
        bool isPPtrCurve;
        bool accepted;
    };
    // Both conditions are needed: the right attribute as a float curve is refused, and so is an
    // object reference curve on another attribute.
    for (const Case& c :
        {Case {"m_Sprite", true, true}, Case {"m_Sprite", false, false}, Case {"m_Color", true, false}})
    {
        GenericBinding generic;
        // A marker value: a refused call must leave it at 77, an accepted one sets it to 0.
        generic.attribute = 77;
        EXPECT_EQ(binding->GenerateBinding(c.attribute, c.isPPtrCurve, generic), c.accepted) << c.attribute;
        EXPECT_EQ(generic.attribute, c.accepted ? 0u : 77u) << c.attribute;
    }

    Sprite& first = MakeSprite();
    Sprite& second = MakeSprite();
    SpriteRenderer& renderer = MakeRenderer("Animated", first);
    GenericBinding sprite;
    sprite.isPPtrCurve = 1;
    // The bound curve carries the renderer as its target, and the get and set calls below receive
    // nothing else to find it by.
    GenericBoundCurve bound {nullptr, SpriteRendererAnimationBinding::kCustomBindingType, binding, &renderer};
    EXPECT_EQ(binding->BindValue(renderer, sprite, bound), 213);
    sprite.isPPtrCurve = 0;
    EXPECT_EQ(binding->BindValue(renderer, sprite, bound), -1) << "a float curve does not bind";

    EXPECT_EQ(binding->GetPPtrValue(bound), first.GetInstanceID());
    // Values are instance IDs, so the swap shows both in the renderer's sprite pointer and in the
    // ID read back.
    binding->SetPPtrValue(bound, second.GetInstanceID());
    EXPECT_EQ(renderer.GetSprite(), &second);
    EXPECT_EQ(binding->GetPPtrValue(bound), second.GetInstanceID());
    // An object reference has no number to give, so the float getter answers 0.
    EXPECT_EQ(binding->GetFloatValue(bound), 0.0f);

    // Unregister while the local module still exists, then restore the previous one and register
    // with it. In another order the binding could stay tied to a module that ends with this test.
    SpriteRenderer::UnregisterAnimationBinding();
    SetIAnimation(previous);
    SpriteRenderer::RegisterAnimationBinding();
}

TEST_F(SpriteRendererTest, RenderersOfOneTextureShareTheirSheetUntilOneOfThemChangesIt)
{
    auto* texture = static_cast<Texture2D*>(
        Object::CreateByClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    Sprite& first = MakeSprite();
    Sprite& second = MakeSprite();
    // MakeSprite leaves the sprites without a texture, so both are created again from the same
    // one.
    for (Sprite* sprite : {&first, &second})
        sprite->CreateFromTexture(texture, Rectf(0, 0, 4, 4), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), 100.0f);
    Sprite& untextured = MakeSprite();

    // Two sprites of one texture give equal values; a sprite without texture does not.
    SpriteRenderer& a = MakeRenderer("A", first);
    SpriteRenderer& b = MakeRenderer("B", second);
    SpriteRenderer& other = MakeRenderer("Other", untextured);
    ASSERT_NE(a.GetCustomProperties(), nullptr);
    // Pointers are compared: the two renderers must hold one and the same sheet, not merely equal
    // values.
    EXPECT_EQ(a.GetCustomProperties(), b.GetCustomProperties());
    EXPECT_NE(other.GetCustomProperties(), a.GetCustomProperties());

    // A change copies the shared sheet first: the other renderer keeps its values.
    int32_t id = FastPropertyName::kInvalid;
    FastPropertyName::Init(id, "_Extra");
    // Asking for a sheet to write to is what separates b from a. Writing to the shared one in
    // place would make _Extra appear on both.
    b.GetOrCreateCustomProperties().SetFloat(id, false, 2.0f);
    EXPECT_NE(a.GetCustomProperties(), b.GetCustomProperties());
    // FindFloat gives a negative result for a missing property, so _Extra must be absent from a
    // and present in b.
    EXPECT_LT(a.GetCustomProperties()->FindFloat(id), 0);
    EXPECT_GE(b.GetCustomProperties()->FindFloat(id), 0);
    DestroyObjectNow(texture);
}

TEST_F(SpriteRendererTest, ARectTransformAddedBesideTheRendererTakesTheSpritesSizeAndOrigin)
{
    struct Case
    {
        Vector2f pivot;
        Vector2f expectedPivot;
    };
    const Case cases[] = {
        {Vector2f(0.5f, 0.5f), Vector2f(0.5f, 0.5f)},
        {Vector2f(0.0f, 1.0f), Vector2f(0.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        Sprite& sprite = MakeSprite();
        sprite.CreateFromTexture(nullptr, Rectf(0, 0, 64, 32), c.pivot, 0, 0, Vector4f(), 100.0f);
        SpriteRenderer& renderer = MakeRenderer("Sized", sprite);
        // Added only after the sprite is set, because the size and pivot are taken when the
        // RectTransform arrives.
        auto& rect = Add<UI::RectTransform>(renderer.GetGameObject());
        EXPECT_EQ(rect.GetSizeDelta(), Vector2f(0.64f, 0.32f)) << "64 x 32 pixels at 100 per unit";
        // The pivot is compared with a small tolerance to allow for rounding.
        EXPECT_NEAR(rect.GetPivot().x, c.expectedPivot.x, 1e-5f);
        EXPECT_NEAR(rect.GetPivot().y, c.expectedPivot.y, 1e-5f);
    }
    // Without a sprite there is no size to take, and the RectTransform gets 1 x 1.
    SpriteRenderer& bare = Add<SpriteRenderer>(MakeGameObject("NoSprite"));
    EXPECT_EQ(Add<UI::RectTransform>(bare.GetGameObject()).GetSizeDelta(), Vector2f(1.0f, 1.0f));
}
