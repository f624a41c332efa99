/*
 * Checks that a ShadowMapCache keeps one record per light id and returns the textures of its
 * records to the temporary buffer pool when cleared, when destroyed and when a camera's render
 * ends. The tests take real pooled textures, hand them to a cache through Store, and compare the
 * pool's counts with a baseline from SetUp. The last test goes through Camera::Render with its own
 * loop function, which reports back through globals.
 */
#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Shadows/ShadowMapCache.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

namespace
{
RenderTexture* TakeShadowTexture()
{
    // Counts as taken until a cache that stored it gives it back, so a test has to pass the result
    // to Store.
    return GetRenderBufferManager().GetTempBuffer(64, 64, 2, RenderTexture::kFormatShadowMap, 0);
}

class ShadowMapCacheTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Created after the base set-up and reset before the base tear-down, so the pool lives
        // strictly within the camera environment; the optional makes that order possible.
        m_Pool.emplace();
        // Read once the pool exists; later checks compare against this value, not against zero.
        m_Taken = GetRenderBufferManager().GetTakenCount();
    }
    void TearDown() override
    {
        m_Pool.reset();
        CameraTest::TearDown();
    }
    std::optional<TestTemporaryPool> m_Pool;
    int m_Taken = 0;
};

// The render loop is a plain function pointer and cannot capture, so the texture goes in and the
// findings come out through these globals.
ShadowMapCache* gLoopCache = nullptr;
RenderTexture* gLoopTexture = nullptr;
bool gFoundInSecondLoop = false;

// Two loops of one render: the first stores its map, the second finds it.
void StoreThenFindShadowLoop(int, CullingOutput&, Camera& camera)
{
    gLoopCache = &camera.GetShadowMapCache();
    CachedShadowData data;
    data.shadowMap = gLoopTexture;
    gLoopCache->Store(data, 42);
    // The found record is examined here, during the render, because the cache is empty once the
    // render has ended.
    const CachedShadowData* found = gLoopCache->Find(42);
    gFoundInSecondLoop = found != nullptr && found->shadowMap == gLoopTexture;
}
} // namespace

TEST_F(ShadowMapCacheTest, TheFirstStoredRecordOfALightWins)
{
    ShadowMapCache cache;
    EXPECT_EQ(cache.Find(7), nullptr);
    CachedShadowData first;
    first.shadowMap = TakeShadowTexture();
    first.cascadeCount = 2;
    ASSERT_TRUE(cache.Store(first, 7));
    CachedShadowData second;
    second.cascadeCount = 4;
    // A refused Store leaves the old record whole: the cascade count below is still 2, not 4.
    EXPECT_FALSE(cache.Store(second, 7));
    CachedShadowData other;
    EXPECT_TRUE(cache.Store(other, -3)) << "any instance id is a key";

    const CachedShadowData* found = cache.Find(7);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->shadowMap, first.shadowMap);
    EXPECT_EQ(found->cascadeCount, 2);
    EXPECT_EQ(cache.GetCount(), 2);
    EXPECT_EQ(cache.Find(8), nullptr);
}

TEST_F(ShadowMapCacheTest, ClearReturnsEveryTextureToThePool)
{
    RenderBufferManager& pool = GetRenderBufferManager();
    ShadowMapCache cache;
    // The ids are out of order, so the cache cannot rely on lights arriving sorted.
    for (int32_t light : {3, 1, 2})
    {
        CachedShadowData data;
        data.shadowMap = TakeShadowTexture();
        ASSERT_NE(data.shadowMap, nullptr);
        cache.Store(data, light);
    }
    // A record without a texture is valid; it adds nothing to the taken count, and Clear has to
    // cope with it.
    CachedShadowData noTexture;
    cache.Store(noTexture, 4);
    EXPECT_EQ(pool.GetTakenCount(), m_Taken + 3);
    // Read after the textures are taken, since taking one may use up a free buffer.
    const int freeBefore = pool.GetFreeCount();

    cache.Clear();
    EXPECT_TRUE(cache.IsEmpty());
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_EQ(pool.GetTakenCount(), m_Taken);
    // The textures go back to the free list for reuse rather than being destroyed.
    EXPECT_EQ(pool.GetFreeCount(), freeBefore + 3);

    // A destroyed cache gives its textures back too.
    {
        ShadowMapCache scoped;
        CachedShadowData data;
        data.shadowMap = TakeShadowTexture();
        scoped.Store(data, 5);
        EXPECT_EQ(pool.GetTakenCount(), m_Taken + 1);
    }
    EXPECT_EQ(pool.GetTakenCount(), m_Taken);
}

TEST_F(ShadowMapCacheTest, ARenderKeepsItsShadowDataUntilTheCameraIsDone)
{
    Camera& camera = MakeCamera("shadows");
    gLoopTexture = TakeShadowTexture();
    ASSERT_NE(gLoopTexture, nullptr);
    // Globals outlive a test, so an earlier result is wiped before the render.
    gFoundInSecondLoop = false;
    CullingOutput output;
    Camera::Cull(camera, output);
    SetCameraRenderLoopFunction(&StoreThenFindShadowLoop);
    Camera::Render(camera, output, GetDefaultPassContext(), nullptr, kRenderFlagSetTarget);
    // Removes the custom loop at once, so later renders do not run it.
    SetCameraRenderLoopFunction(nullptr);
    output.FinishRender();

    EXPECT_EQ(gLoopCache, &camera.GetShadowMapCache());
    EXPECT_TRUE(gFoundInSecondLoop);
    // Another render (another view) must not draw with these maps.
    EXPECT_TRUE(camera.GetShadowMapCache().IsEmpty());
    // The test never clears the cache itself, so a count back at the baseline shows that the
    // render released the texture.
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), m_Taken);
}
