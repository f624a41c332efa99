/*
 * Builds sprites with CreateFromTexture and reads back what follows from the pixel rectangle, the
 * pivot and the pixels per unit: bounds, UVs, triangles, stored bytes and the UV refresh flag. The
 * fixture keeps the objects it makes and destroys them after the test. The reload tests write a
 * sprite to bytes, change the sprite or the bytes, and read them in again, which covers both the
 * loader's range checks and the sharing of render data with a holder that is drawing it.
 */
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Texturing/Texture2D.h"

#include <cstring>

namespace
{
class SpriteTest : public MeshRenderingTest
{
protected:
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyObjectNow(object);
        // Comes last, so that the objects are destroyed while what the base fixture set up still
        // stands.
        MeshRenderingTest::TearDown();
    }
    template<class T> T& Make()
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(object);
        return *object;
    }
    Texture2D& MakeTexture(int width, int height)
    {
        Texture2D& texture = Make<Texture2D>();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a reference.
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr));
        return texture;
    }
    std::vector<Object*> m_Objects;
};

} // namespace

TEST_F(SpriteTest, BoundsCentreOnThePivotAndMirrorWithTheFlips)
{
    Sprite& sprite = Make<Sprite>();
    Texture2D& texture = MakeTexture(256, 256);
    // 200 x 100 pixels at 100 pixels per unit are 2 x 1 units, hence half sizes of 1 and 0.5
    // around a pivot in the middle.
    sprite.CreateFromTexture(&texture, Rectf(0, 0, 200, 100), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), 100.0f);
    const AABB centred = sprite.ComputeBounds(Vector2f(0, 0), false, false);
    EXPECT_EQ(centred.m_Center, Vector3f(0, 0, 0));
    EXPECT_EQ(centred.m_Extent, Vector3f(1.0f, 0.5f, 0.1f));

    sprite.CreateFromTexture(&texture, Rectf(0, 0, 200, 100), Vector2f(0.0f, 0.5f), 0, 0, Vector4f(), 100.0f);
    // The offset is in pixels from the middle of the rectangle: (0 - 0.5) x 200 = -100. The bounds
    // shift the other way, by 100 / 100 = 1 unit.
    EXPECT_EQ(sprite.GetOffset().x, -100.0f);
    EXPECT_EQ(sprite.ComputeBounds(Vector2f(0, 0), false, false).m_Center.x, 1.0f) << "x from 0 to 2";
    EXPECT_EQ(sprite.ComputeBounds(Vector2f(0, 0), true, false).m_Center.x, -1.0f) << "flipped: -2 to 0";
}

TEST_F(SpriteTest, UVsUseTheTextureRectOnTheDeviceSize)
{
    Sprite& sprite = Make<Sprite>();
    EXPECT_EQ(sprite.GetOuterUVs(), Vector4f(0, 0, 1, 1)) << "no texture";
    Texture2D& texture = MakeTexture(256, 256);
    sprite.CreateFromTexture(&texture, Rectf(0, 0, 128, 64), Vector2f(0.5f, 0.5f), 0, 1, Vector4f(), 100.0f);
    EXPECT_EQ(sprite.GetOuterUVs(), Vector4f(0.0f, 0.0f, 0.5f, 0.25f));
    EXPECT_NE(sprite.GetRenderData().settingsRaw & kSpriteMeshTight, 0u) << "the mesh type is recorded";

    sprite.OnAfterLoad(kAwakeNewObject);
    const SharedSpriteRenderData& shared = sprite.GetRenderData().GetSharedData();
    // The opaque rectangle traces to its four corners, in the tessellator's order.
    ASSERT_EQ(shared.vertices.size(), 4u);
    // Finds a corner by its position, so the checks do not hang on the vertex order. A missing
    // corner gives (-1, -1), which equals neither UV expected below.
    auto uvAt = [&](float x, float y)
    {
        for (const SpriteVertex& vertex : shared.vertices)
        {
            if (vertex.pos.x == x && vertex.pos.y == y)
                return vertex.uv;
        }
        return Vector2f(-1.0f, -1.0f);
    };
    // 128 x 64 pixels are 1.28 x 0.64 units, so the corners sit at 0.64 and 0.32 from the pivot; v
    // grows upwards, which puts 0.25 at the top.
    EXPECT_EQ(uvAt(-0.64f, 0.32f), Vector2f(0.0f, 0.25f)) << "top left";
    EXPECT_EQ(uvAt(0.64f, -0.32f), Vector2f(0.5f, 0.0f)) << "bottom right";
    EXPECT_EQ(shared.indices.size(), 6u);
}

TEST_F(SpriteTest, ARendererKeepsTheTrianglesItHoldsWhileTheSpriteReloads)
{
    Sprite& sprite = Make<Sprite>();
    sprite.CreateFromTexture(nullptr, Rectf(0, 0, 100, 100), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), 100.0f);
    SharedSpriteRenderData* held = sprite.GetRenderData().AcquireForDraw();
    ASSERT_NE(held, nullptr);
    const std::vector<uint8_t> bytes = WriteObjectBytes(sprite);
    sprite.CreateFromTexture(nullptr, Rectf(0, 0, 50, 50), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), 100.0f);
    ReadObjectBytes(sprite, bytes);
    EXPECT_EQ(held->vertices[1].pos.x, 0.5f) << "the held block is unchanged";
    // The reload brings back the 100-pixel size, so equal positions alone would not tell the two
    // blocks apart; their addresses do.
    EXPECT_NE(&sprite.GetRenderData().GetSharedData(), held);
    // Gives back the reference taken by AcquireForDraw. It must follow the last read through held.
    held->Release(kMemSprites);
}

TEST_F(SpriteTest, StoredTrianglesThatPassTheVerticesAreRefused)
{
    Sprite& sprite = Make<Sprite>();
    sprite.SetName("Broken");
    sprite.CreateFromTexture(nullptr, Rectf(0, 0, 100, 100), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), 100.0f);
    // Four vertices allow indices 0 to 3, so 9 in the second triangle is out of range.
    sprite.GetRenderData().AcquireUniqueData().indices[4] = 9;
    const std::vector<uint8_t> bytes = WriteObjectBytes(sprite);
    Sprite& loaded = Make<Sprite>();
    ReadObjectBytes(loaded, bytes);
    // The name in the message was read from the bytes: loaded itself was never given one.
    EXPECT_EQ(CountLogged("Sprite 'Broken' is damaged"), 1);
    EXPECT_EQ(loaded.GetRenderData().AcquireForDraw(), nullptr) << "draws nothing";

    // A vertex count larger than the bytes left reads no vertices: the indices then pass them.
    sprite.GetRenderData().AcquireUniqueData().indices[4] = 1;
    std::vector<uint8_t> good = WriteObjectBytes(sprite);
    Messages().clear();
    // The vertex count follows the name, 10 floats, 1 float, 1 uint, 1 byte + padding and two
    // references: find it as the first 4 in the stream after the header fields.
    const size_t nameBytes = 4 + ((sprite.GetName()[0] != 0 ? std::strlen(sprite.GetName()) : 0) + 3) / 4 * 4;
    // With "Broken" the name takes 4 + (6 + 3) / 4 * 4 = 12 bytes, and the count lies at 12 + 44 +
    // 4 + 4 + 24 = 88.
    const size_t countAt = nameBytes + 11 * 4 + 4 + 4 + 2 * 12;
    int32_t count = 0;
    std::memcpy(&count, good.data() + countAt, 4);
    // Stops the test if the stream layout has shifted, before the write below lands on some other
    // field.
    ASSERT_EQ(count, 4);
    count = 100000;
    std::memcpy(good.data() + countAt, &count, 4);
    Sprite& overrun = Make<Sprite>();
    ReadObjectBytes(overrun, good);
    EXPECT_EQ(CountLogged("is damaged"), 1);
    EXPECT_EQ(overrun.GetRenderData().AcquireForDraw(), nullptr);
}

TEST_F(SpriteTest, ATextureQualityChangeOrAReloadOfAllTexturesMarksEverySpriteForAUVRefresh)
{
    Sprite& sprite = Make<Sprite>();
    Texture2D& texture = MakeTexture(64, 64);
    sprite.CreateFromTexture(&texture, Rectf(0, 0, 32, 32), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), 100.0f);
    const struct
    {
        const char* what;
        void (*reload)();
    } cases[] = {
        {"quality limit 1", [] { Texture::SetTextureQualityLimit(1, true); }},
        {"quality limit 0", [] { Texture::SetTextureQualityLimit(0, true); }},
        {"device reload", [] { Texture::ReloadAll(true, true, false); }},
    };
    for (const auto& c : cases)
    {
        // Clears the flag before each case; one left set by the case before would let the next
        // pass without its reload doing anything.
        sprite.OnAfterLoad(kAwakeNewObject);
        ASSERT_FALSE(sprite.GetRenderData().IsUVRefreshPending()) << c.what;
        c.reload();
        EXPECT_TRUE(sprite.GetRenderData().IsUVRefreshPending()) << c.what;
    }
}
