/*
 * Checks the pool that lends out temporary render textures: when it reuses one, when it destroys
 * an idle one and which requests it turns down. A texture moves from the taken to the free set on
 * release and back on a matching request, and ReleaseUnused ages the free ones by a frame per
 * call. The fixture owns a pool of its own, whereas the last test works on the engine's pool
 * through module start and clean-up. Destroyed textures are recognised by their instance id.
 */
#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTextureHooks.h"
#include "Runtime/Texturing/Tests/RenderTargetTestSupport.h"

#include <memory>

namespace
{
class RenderBufferManagerTest : public RenderTargetTest
{
protected:
    void TearDown() override
    {
        // The pool goes first, while the device its textures live on is still set up. The hooks
        // are global, so they are reset before another test runs.
        m_Pool.reset();
        SetRenderTextureHooks(RenderTextureHooks());
        RenderTargetTest::TearDown();
    }
    RenderTexture* Get(int width, int height, uint32_t flags = 0, int antiAliasing = 1)
    {
        // The remaining arguments stay fixed, so size, flags and sample count alone decide whether
        // a returned texture fits a request.
        return m_Pool->GetTempBuffer(width, height, 0, 0, flags, RenderBufferManager::kReadWriteLinear, antiAliasing);
    }
    // Goes by id because a pointer to a destroyed texture must not be used.
    static bool Exists(int32_t id) { return Object::IDToPointer(id) != nullptr; }

    std::unique_ptr<RenderBufferManager> m_Pool = std::make_unique<RenderBufferManager>();
};

bool CameraOf640x480(Rectf& rect, bool)
{
    rect = Rectf(0, 0, 640, 480);
    return true;
}
} // namespace

TEST_F(RenderBufferManagerTest, ReturnedTexturesAreReusedOldestFirst)
{
    RenderTexture* first = Get(256, 256);
    RenderTexture* second = Get(256, 256);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsCreated());
    EXPECT_STREQ(first->GetName(), "TempBuffer 1 256x256");
    EXPECT_EQ(first->GetHideFlags(), 61);
    // Released in reverse order of creation, which tells the order of release apart from the order
    // of creation: second has waited longer and comes back first.
    m_Pool->ReleaseTempBuffer(second);
    m_Pool->ReleaseTempBuffer(first);
    EXPECT_EQ(Get(256, 256), second);
    EXPECT_EQ(Get(256, 256), first);
    EXPECT_EQ(m_Pool->GetCreatedCount(), 2);
    // Another shape makes a new texture.
    RenderTexture* other = Get(128, 256);
    EXPECT_NE(other, first);
    EXPECT_EQ(m_Pool->GetCreatedCount(), 3);
}

TEST_F(RenderBufferManagerTest, IdleTexturesLiveFifteenFrames)
{
    RenderTexture* texture = Get(64, 64);
    const int32_t id = texture->GetInstanceID();
    m_Pool->ReleaseTempBuffer(texture); // frame N
    // Each call counts as one frame. Calls 1 to 15 keep the texture and the sixteenth, below,
    // destroys it.
    for (int frame = 1; frame <= 15; ++frame)
        m_Pool->ReleaseUnused(RenderBufferManager::kMaxIdleFrames);
    EXPECT_TRUE(Exists(id));
    EXPECT_EQ(m_Pool->GetFreeCount(), 1); // still reusable in frame N + 15
    m_Pool->ReleaseUnused(RenderBufferManager::kMaxIdleFrames);
    EXPECT_FALSE(Exists(id));
    EXPECT_EQ(m_Pool->GetFreeCount(), 0);

    RenderTexture* loaded = Get(64, 64);
    const int32_t loadedID = loaded->GetInstanceID();
    m_Pool->ReleaseTempBuffer(loaded);
    // With a limit of 0 the first call already destroys a texture that was released just before.
    m_Pool->ReleaseUnused(0); // after a scene load
    EXPECT_FALSE(Exists(loadedID));
}

TEST_F(RenderBufferManagerTest, CameraSizedRequests)
{
    EXPECT_EQ(Get(-2, 0), nullptr); // no current camera
    RenderTextureHooks hooks;
    hooks.currentCameraPixelRect = &CameraOf640x480;
    SetRenderTextureHooks(hooks);
    // A negative size divides the camera's and 0 takes it whole: -2 gives 640 / 2 = 320, and 0
    // gives the full 480.
    RenderTexture* half = Get(-2, 0);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 320);
    EXPECT_EQ(half->GetHeight(), 480);
    RenderTexture* quarter = Get(-2, -2);
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(quarter->GetWidth(), 320);
    EXPECT_EQ(quarter->GetHeight(), 240);
    // The same sizes worked a moment ago; with the cube flag they give null, as 320 by 480 is not
    // square.
    EXPECT_EQ(Get(-2, 0, RenderBufferManager::kRequestCube), nullptr);
}

TEST_F(RenderBufferManagerTest, InvalidRequestsYieldNothingSilently)
{
    LogMessageCapture messages;
    // Three samples is not a valid count; below, 100 is square but no power of two, and 64 by 32
    // is not square.
    EXPECT_EQ(Get(64, 64, 0, 3), nullptr);
    EXPECT_EQ(Get(100, 100, RenderBufferManager::kRequestCube), nullptr);
    EXPECT_EQ(Get(64, 32, RenderBufferManager::kRequestCube), nullptr);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(m_Pool->GetCreatedCount(), 0);
}

TEST_F(RenderBufferManagerTest, SecondReleaseAndForeignTexturesAreReported)
{
    RenderTexture* texture = Get(64, 64);
    m_Pool->ReleaseTempBuffer(texture);
    LogMessageCapture messages;
    // If the second release were accepted, the texture would be free twice and could be lent to
    // two callers at once. The free count of 1 below rules that out.
    m_Pool->ReleaseTempBuffer(texture);
    m_Pool->ReleaseTempBuffer(MakeTexture(8, 8));
    EXPECT_EQ(messages.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 2);
    EXPECT_EQ(m_Pool->GetFreeCount(), 1);
}

TEST_F(RenderBufferManagerTest, ScriptRequestsAreLazyAndDiscardOnReuse)
{
    RenderTexture* texture = Get(64, 64, RenderBufferManager::kRequestFromScript);
    ASSERT_NE(texture, nullptr);
    // For a script the pool hands out the texture without creating its surfaces, so the test
    // creates them itself before the release.
    EXPECT_FALSE(texture->IsCreated());
    ASSERT_TRUE(texture->Create());
    m_Pool->ReleaseTempBuffer(texture);
    // Cleared so that the count below covers the reuse alone.
    device().discarded.clear();
    EXPECT_EQ(Get(64, 64, RenderBufferManager::kRequestFromScript), texture);
    EXPECT_EQ(device().discarded.size(), 2u); // colour and depth
}

TEST_F(RenderBufferManagerTest, TexturesTheDeviceRefusesAreNotHandedOut)
{
    GetGraphicsCaps().supportsRenderTextureFormat[0] = false;
    LogMessageCapture messages;
    EXPECT_EQ(Get(64, 64), nullptr);
    EXPECT_EQ(messages.Count("RenderTexture.Create failed: format unsupported."), 1);
    // A texture that failed to be created must not stay in the taken set, since its caller got
    // null and could never release it.
    EXPECT_EQ(m_Pool->GetTakenCount(), 0);
}

TEST_F(RenderBufferManagerTest, DestroyAllDestroysTakenAndFreeTextures)
{
    // Never released, so that DestroyAll meets a texture still on loan. The ids are read
    // beforehand because both pointers dangle afterwards.
    const int32_t taken = Get(32, 32)->GetInstanceID();
    RenderTexture* free = Get(16, 16);
    const int32_t freeID = free->GetInstanceID();
    m_Pool->ReleaseTempBuffer(free);
    m_Pool->DestroyAll();
    EXPECT_FALSE(Exists(taken));
    EXPECT_FALSE(Exists(freeID));
    EXPECT_EQ(m_Pool->GetFreeCount() + m_Pool->GetTakenCount(), 0);
}

// The engine's pool: engine clean-up frees it (it outlived the engine before), and an engine
// started again in the same process gets a new one.
TEST(RenderBufferManagerLifetime, EngineCleanupFreesThePoolAndTheNextStartMakesOne)
{
    ASSERT_NE(GetRenderBufferManagerPtr(), nullptr);
    CleanupModules();
    EXPECT_EQ(GetRenderBufferManagerPtr(), nullptr);
    // Starting the modules again also leaves the process with a working pool for the tests that
    // follow.
    InitializeModules();
    EXPECT_NE(GetRenderBufferManagerPtr(), nullptr);
}
