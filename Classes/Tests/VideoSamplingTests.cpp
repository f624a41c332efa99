#include "Classes/Tests/VideoTestSupport.h"
#include "Classes/Video/CMVideoSampling.h"
#include "Classes/Video/CVTextureCache.h"
#include "Platform/GLContext/DrawableLayer.h"
#include "Platform/Media/TextureCache.h"
#include "Platform/MetalFake/MetalDevice.h"
#include "Platform/MetalFake/MetalObjects.h"
#include "Runtime/Platform/iOS/HostApiSurfaces.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class VideoSamplingTest : public VideoGlesTest
{
protected:
    void SetUp() override
    {
        VideoGlesTest::SetUp();
        // Without a device there is no context to make a cache in. TearDown repeats the test
        // because gtest calls it even when SetUp skipped the test.
        if (HasDevice())
            InitVideoSampling(&m_Sampling);
    }

    void TearDown() override
    {
        if (HasDevice())
            ReleaseVideoSampling(&m_Sampling);
        VideoGlesTest::TearDown();
    }

    // Takes over the caller's reference, so a freshly made frame can be passed straight in. The
    // sampling state must hold on to the image by itself, since the frame is released before the
    // texture is looked at.
    uintptr_t Sample(SampleBuffer* frame)
    {
        const uintptr_t texture = SampleVideoFrame(&m_Sampling, frame, &m_Width, &m_Height);
        frame->Release();
        return texture;
    }

    // GL answers parameter queries for the bound texture only, so this binds the one asked about
    // and then restores the previous binding, leaving the state under test as it was.
    int TexParameter(uint32_t name, GLenum parameter)
    {
        GLint previous = 0, value = 0;
        VideoGl().GetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        VideoGl().BindTexture(GL_TEXTURE_2D, name);
        VideoGl().GetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        VideoGl().BindTexture(GL_TEXTURE_2D, GLuint(previous));
        return value;
    }

    CMVideoSampling m_Sampling {};
    size_t m_Width = 0;
    size_t m_Height = 0;
};

TEST_F(VideoSamplingTest, AFrameBecomesALinearClampedTextureEqualToItAndTheBindingStays)
{
    ASSERT_NE(m_Sampling.cvTextureCache, nullptr);
    // A texture unrelated to the video is bound first. Sampling has to bind its own texture to set
    // filters and wrapping, and must then put this one back.
    GLuint other = 0;
    VideoGl().GenTextures(1, &other);
    VideoGl().BindTexture(GL_TEXTURE_2D, other);

    const uintptr_t texture = Sample(MakeVideoTestFrame(64, 32, 5));
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(m_Width, 64u);
    EXPECT_EQ(m_Height, 32u);
    EXPECT_EQ(CurrentVideoSamplingTexture(&m_Sampling), texture);
    EXPECT_EQ(m_Sampling.cvTextureCacheTexture->target, GLenum(GL_TEXTURE_2D));
    GLint bound = 0;
    VideoGl().GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), other);
    EXPECT_EQ(TexParameter(uint32_t(texture), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParameter(uint32_t(texture), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParameter(uint32_t(texture), GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(TexParameter(uint32_t(texture), GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(ReadVideoTestTexture(uint32_t(texture), 64, 32), ExpectedVideoTestPixels(64, 32, 5));
    VideoGl().BindTexture(GL_TEXTURE_2D, 0);
    VideoGl().DeleteTextures(1, &other);
}

TEST_F(VideoSamplingTest, ANewFrameReleasesTheOldImageAndTextureThroughAFlush)
{
    const uintptr_t first = Sample(MakeVideoTestFrame(16, 8, 1));
    // Kept for its address alone; the next Sample lets go of this image, so it must not be read
    // through.
    PixelBuffer* firstImage = m_Sampling.cvImageBuffer;
    const int flushes = m_Sampling.cvTextureCache->FlushCount();
    const uintptr_t second = Sample(MakeVideoTestFrame(8, 4, 2));
    ASSERT_NE(second, 0u);
    EXPECT_NE(m_Sampling.cvImageBuffer, firstImage);
    // Exactly one flush belongs to each change of frame.
    EXPECT_EQ(m_Sampling.cvTextureCache->FlushCount(), flushes + 1);
    // Only the new frame's texture is left.
    EXPECT_EQ(m_Sampling.cvTextureCache->TextureCount(), 1);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(m_Width, 8u);
    EXPECT_EQ(ReadVideoTestTexture(uint32_t(second), 8, 4), ExpectedVideoTestPixels(8, 4, 2));
    // Frames of one size go round a few recycled GL textures.
    std::set<uintptr_t> names;
    // Twenty frames may use at most three texture names, so textures are reused instead of one
    // being made for each frame.
    for (int frame = 0; frame < 20; ++frame)
        names.insert(Sample(MakeVideoTestFrame(8, 4, frame)));
    EXPECT_EQ(m_Sampling.cvTextureCache->TextureCount(), 1);
    EXPECT_LE(names.size(), 3u);
    // Just the size is checked, 8 * 4 * 4 = 128 bytes, because a recycled name may by now hold a
    // later frame than the one it was returned for.
    EXPECT_EQ(ReadVideoTestTexture(uint32_t(*names.begin()), 8, 4).size(), 8u * 4u * 4u);
    const uintptr_t last = CurrentVideoSamplingTexture(&m_Sampling);
    // The loop ends with seed 19, so the current texture must show that pattern.
    EXPECT_EQ(ReadVideoTestTexture(uint32_t(last), 8, 4), ExpectedVideoTestPixels(8, 4, 19));
}

TEST_F(VideoSamplingTest, ACacheThatCannotBeMadeIsReportedAndGivesNoTexture)
{
    // SetUp has already made a cache. It must be released before the failure is armed, so that the
    // Init below is the call that meets it.
    ReleaseVideoSampling(&m_Sampling);
    TextureCache::SetNextCreateFailure(TextureCache::kAllocationFailed);
    testing::internal::CaptureStdout();
    InitVideoSampling(&m_Sampling);
    // With no cache, sampling gives 0 and prints nothing of its own: the captured output holds
    // just the one line from Init.
    EXPECT_EQ(Sample(MakeVideoTestFrame(64, 32, 0)), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error at CVOpenGLESTextureCacheCreate: -6662\n");
    EXPECT_EQ(m_Sampling.cvTextureCache, nullptr);
    EXPECT_EQ(CurrentVideoSamplingTexture(&m_Sampling), 0u);
}

TEST_F(VideoSamplingTest, ATextureTheCacheRefusesIsReported)
{
    TextureCache* cache = CreateCVTextureCache();
    ASSERT_NE(cache, nullptr);
    PixelBuffer* pixels = PixelBuffer::Create(4, 4);
    testing::internal::CaptureStdout();
    // The buffer is 4 x 4 but the texture is asked for as 8 x 4, and the cache refuses the
    // mismatch.
    EXPECT_EQ(CreateTextureFromCVTextureCache(cache, pixels, 8, 4), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6681\n");
    // Here the callee creates the pixel buffer and hands it back through the last argument. The
    // caller owns that reference and releases it below.
    PixelBuffer* made = nullptr;
    CacheTexture* texture = CreateTextureWithPixelBuffer(cache, 32, 16, &made);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(made->Width(), 32);
    EXPECT_NE(GetGLTextureFromCVTextureCache(texture), 0u);
    made->Release();
    pixels->Release();
    ReleaseCVTextureCache(cache);
}

TEST_F(VideoSamplingTest, TheMetalGetterUnderOpenGLESIsAProgrammingError)
{
    Sample(MakeVideoTestFrame(4, 4, 0));
    const CacheTexture* texture = m_Sampling.cvTextureCacheTexture;
    ASSERT_NE(texture, nullptr);
    // EXPECT_DEATH runs the call in a child process, so the failed assertion does not end this
    // test. The text is a regular expression matched against stderr, hence the escaped
    // parentheses.
    EXPECT_DEATH(GetMetalTextureFromCVTextureCache(texture), "RadirSelectedRenderingAPI\\(\\) == apiMetal");
}

// Under Metal the handle is a texture of the Metal stand-in: BGRA8Unorm, the frame's size and
// pixels.
TEST_F(VideoSamplingTest, UnderMetalTheHandleIsTheMetalTextureAndGLIsAProgrammingError)
{
    // The cache from SetUp belongs to OpenGL ES, so it is released while that API is still the
    // selected one. The same rule puts the last release of this test before the saved callbacks
    // return.
    ReleaseVideoSampling(&m_Sampling);
    const HostCallbacks saved = GetHostCallbacks();
    HostCallbacks metal = saved;
    metal.selectedRenderingApi = [] { return int(apiMetal); };
    // Static storage lets the lambda below name the device without capturing it.
    static mtl::Device s_Device;
    metal.getMetalDevice = [] { return static_cast<void*>(&s_Device); };
    SetHostCallbacks(metal);
    InitVideoSampling(&m_Sampling);
    ASSERT_NE(m_Sampling.cvTextureCache, nullptr);
    EXPECT_TRUE(m_Sampling.cvTextureCache->IsMetal());
    const uintptr_t texture = Sample(MakeVideoTestFrame(4, 3, 5));
    EXPECT_EQ(
        texture, reinterpret_cast<uintptr_t>(GetMetalTextureFromCVTextureCache(m_Sampling.cvTextureCacheTexture)));
    ASSERT_NE(texture, 0u);
    const auto* metalTexture = reinterpret_cast<const mtl::Texture*>(texture);
    EXPECT_EQ(metalTexture->pixelFormat(), uint64_t(mtl::kPixelFormatBGRA8Unorm));
    EXPECT_EQ(metalTexture->width(), 4);
    EXPECT_EQ(metalTexture->height(), 3);
    const std::vector<uint8_t>& texels = metalTexture->Level(0);
    ASSERT_EQ(texels.size(), size_t(4 * 3 * 4));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // The lowest byte of the packed pixel comes first in memory, which is blue in BGRA.
            // For x = 1, y = 2 the four bytes start at (2 * 4 + 1) * 4 = 36.
            const uint32_t bgra = VideoTestPixel(x, y, 5);
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(texels[(size_t(y) * 4 + size_t(x)) * 4 + size_t(c)], uint8_t(bgra >> (8 * c))) << x << "," << y;
        }
    EXPECT_DEATH(GetGLTextureFromCVTextureCache(m_Sampling.cvTextureCacheTexture),
        "RadirSelectedRenderingAPI\\(\\) != apiMetal");
    // TearDown releases the same state again under the restored callbacks, so a repeated release
    // has to find nothing left to do.
    ReleaseVideoSampling(&m_Sampling);
    SetHostCallbacks(saved);
}
} // namespace

namespace
{
// A display surface of 64 x 48 whose separate target comes from the texture cache.
class CacheTargetTest : public VideoGlesTest
{
protected:
    void SetUp() override
    {
        VideoGlesTest::SetUp();
        if (!HasDevice())
            return;
        m_Layer.SetBounds(64, 48);
        m_Surface.layer = &m_Layer;
        m_Surface.context = CreateSharedContextGLES(HostApiGetGLContext());
        m_Surface.api = apiOpenGLES3;
        m_Surface.systemWidth = m_Surface.targetWidth = 64;
        m_Surface.systemHeight = m_Surface.targetHeight = 48;
        // This switch sends the target through the texture cache. The target has the same size as
        // the system surface, so scaling is not the reason for a separate one.
        m_Surface.useTextureCache = 1;
    }

    void TearDown() override
    {
        if (HasDevice())
        {
            // The surface's objects go before the context they were made in. Both tests have
            // already called Release, so this second pass runs over a surface that is already
            // cleared.
            Release();
            DestroySharedGraphicsContextGLES(m_Surface.context);
        }
        VideoGlesTest::TearDown();
    }

    // The order matters: the system surface and the target come first, then the depth surface that
    // goes with them, then the engine's buffers.
    void Build()
    {
        BuildSystemSurfaceGLES(&m_Surface);
        BuildTargetSurfaceGLES(&m_Surface);
        BuildDepthSurfaceGLES(&m_Surface);
        BuildEngineBuffersGLES(&m_Surface);
    }

    // Undoes Build from last stage to first, so no stage loses something it still refers to.
    void Release()
    {
        ReleaseEngineBuffersGLES(&m_Surface);
        ReleaseDepthSurfaceGLES(&m_Surface);
        ReleaseTargetSurfaceGLES(&m_Surface);
        ReleaseSystemSurfaceGLES(&m_Surface);
    }

    DrawableLayer m_Layer;
    RadirDisplaySurfaceGLES m_Surface {};
};

TEST_F(CacheTargetTest, TheTargetIsTheCacheTextureOverAPixelBufferAndIsAttached)
{
    Build();
    ASSERT_NE(m_Surface.cvTextureCache, nullptr);
    ASSERT_NE(m_Surface.cvPixelBuffer, nullptr);
    ASSERT_NE(m_Surface.cvTextureCacheTexture, nullptr);
    EXPECT_EQ(static_cast<PixelBuffer*>(m_Surface.cvPixelBuffer)->Width(), 64);
    // The surface must use the cache's own texture name, not a copy in a second texture.
    EXPECT_EQ(m_Surface.targetColorTexture,
        GetGLTextureFromCVTextureCache(static_cast<CacheTexture*>(m_Surface.cvTextureCacheTexture)));
    ASSERT_NE(m_Surface.targetFramebuffer, 0u);
    {
        // Framebuffer objects are not shared between contexts, so the name has a meaning only
        // while the surface's own context is current. The block ends the scope before Release.
        ContextScopeGLES scope(&m_Surface);
        HostApiBindFramebufferGLES(0, m_Surface.targetFramebuffer);
        EXPECT_EQ(VideoGl().CheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    }
    Release();
    EXPECT_EQ(m_Surface.cvTextureCache, nullptr);
    EXPECT_EQ(m_Surface.cvPixelBuffer, nullptr);
    EXPECT_EQ(m_Surface.cvTextureCacheTexture, nullptr);
    EXPECT_EQ(m_Surface.targetColorTexture, 0u);
    // The cleared pointers alone would not show a leak; the live count shows that the cache was
    // really destroyed.
    EXPECT_EQ(TextureCache::LiveCount(), 0);
}

TEST_F(CacheTargetTest, WithoutACacheTheTargetIsAnOrdinaryTexture)
{
    // The failure is armed before Build because the cache is created there. It costs one message,
    // after which the target falls back to a plain texture with a framebuffer.
    TextureCache::SetNextCreateFailure(TextureCache::kInvalidArgument);
    testing::internal::CaptureStdout();
    Build();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error at CVOpenGLESTextureCacheCreate: -6661\n");
    EXPECT_EQ(m_Surface.cvTextureCache, nullptr);
    EXPECT_NE(m_Surface.targetColorTexture, 0u);
    EXPECT_NE(m_Surface.targetFramebuffer, 0u);
    // The name is saved first because Release sets the field to 0. With no cache to own the
    // texture, the surface itself has to delete it.
    const uint32_t texture = m_Surface.targetColorTexture;
    Release();
    EXPECT_FALSE(VideoGl().IsTexture(texture));
}
} // namespace
