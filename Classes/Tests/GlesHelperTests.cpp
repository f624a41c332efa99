/*
 * Builds display surfaces on a 64x48 layer, draws flat colours into them with raw GL calls and
 * checks which GL objects exist, what reaches the system framebuffer and which context is current.
 * A typical test changes the fixture's surface fields, calls Build, fills the framebuffer the
 * engine would draw into, runs PreparePresentGLES, and reads a pixel back from the system
 * framebuffer. The fixture's surface and its own GL context are shared by the helper methods, each
 * of which makes that context current for its own duration. Fields such as the sample count and
 * target size act at the next build, so they are set first. GL errors are checked through captured
 * standard output or glGetError.
 */
#include "Classes/Tests/GlesHostTest.h"
#include "Platform/GLContext/DrawableLayer.h"
#include "Runtime/Device/GLES/Device/ContextTableGLES.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/Surfaces/DeviceContextGLES.h"
#include "Runtime/Device/GLES/Surfaces/SurfaceTransferGLES.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Device/ScreenshotDeviceServices.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiSurfaces.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/Screenshots.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// GL entry points that the tests call themselves, fetched from the GL library rather than taken
// from the device under test.
struct TestGL
{
    PFNGLCLEARCOLORPROC ClearColor;
    PFNGLCLEARPROC Clear;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
    PFNGLREADPIXELSPROC ReadPixels;
    PFNGLISFRAMEBUFFERPROC IsFramebuffer;
    PFNGLISRENDERBUFFERPROC IsRenderbuffer;
    PFNGLISTEXTUREPROC IsTexture;
    PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC GetAttachment;
    PFNGLBINDTEXTUREPROC BindTexture;
    PFNGLGETERRORPROC GetError;
    PFNGLENABLEPROC Enable;
    PFNGLDISABLEPROC Disable;
    PFNGLISENABLEDPROC IsEnabled;
    PFNGLCOLORMASKPROC ColorMask;
    PFNGLGETBOOLEANVPROC GetBooleanv;
};

// The table is filled by the lambda on the first call and shared afterwards, so the lookups run
// once per process.
const TestGL& Gl()
{
    static const TestGL gl = []
    {
        // The struct has no initialisers: a field added to TestGL holds an indeterminate pointer
        // until it is also assigned here.
        TestGL t;
        t.ClearColor = reinterpret_cast<PFNGLCLEARCOLORPROC>(GetGLLibraryProcAddress("glClearColor"));
        t.Clear = reinterpret_cast<PFNGLCLEARPROC>(GetGLLibraryProcAddress("glClear"));
        t.BindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(GetGLLibraryProcAddress("glBindFramebuffer"));
        t.ReadPixels = reinterpret_cast<PFNGLREADPIXELSPROC>(GetGLLibraryProcAddress("glReadPixels"));
        t.IsFramebuffer = reinterpret_cast<PFNGLISFRAMEBUFFERPROC>(GetGLLibraryProcAddress("glIsFramebuffer"));
        t.IsRenderbuffer = reinterpret_cast<PFNGLISRENDERBUFFERPROC>(GetGLLibraryProcAddress("glIsRenderbuffer"));
        t.IsTexture = reinterpret_cast<PFNGLISTEXTUREPROC>(GetGLLibraryProcAddress("glIsTexture"));
        t.GetAttachment = reinterpret_cast<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>(
            GetGLLibraryProcAddress("glGetFramebufferAttachmentParameteriv"));
        t.BindTexture = reinterpret_cast<PFNGLBINDTEXTUREPROC>(GetGLLibraryProcAddress("glBindTexture"));
        t.GetError = reinterpret_cast<PFNGLGETERRORPROC>(GetGLLibraryProcAddress("glGetError"));
        t.Enable = reinterpret_cast<PFNGLENABLEPROC>(GetGLLibraryProcAddress("glEnable"));
        t.Disable = reinterpret_cast<PFNGLDISABLEPROC>(GetGLLibraryProcAddress("glDisable"));
        t.IsEnabled = reinterpret_cast<PFNGLISENABLEDPROC>(GetGLLibraryProcAddress("glIsEnabled"));
        t.ColorMask = reinterpret_cast<PFNGLCOLORMASKPROC>(GetGLLibraryProcAddress("glColorMask"));
        t.GetBooleanv = reinterpret_cast<PFNGLGETBOOLEANVPROC>(GetGLLibraryProcAddress("glGetBooleanv"));
        return t;
    }();
    return gl;
}

using Pixel = std::array<uint8_t, 4>;

// Holds one layer and one surface per test. The surface starts zeroed, so unless a test says
// otherwise it has no multisampling, no sRGB, no capture, and does have a depth buffer. SetUp only
// describes the surface; no framebuffer exists until a test calls Build or one of the build
// functions.
class GlesSurfaceTest : public GlesHostTest
{
protected:
    void SetUp() override
    {
        GlesHostTest::SetUp();
        // Without a device the surface stays zeroed and has no context. TearDown makes the same
        // check, so it releases nothing in that case.
        if (!HasDevice())
            return;
        // Layer, system and target sizes agree at 64x48, which is the case that needs no separate
        // target. A test gets one by making the target differ, even in width alone.
        m_Layer.SetBounds(64, 48);
        m_Surface.layer = &m_Layer;
        m_Surface.context = CreateSharedContextGLES(HostApiGetGLContext());
        ASSERT_NE(m_Surface.context, nullptr);
        m_Surface.api = apiOpenGLES3;
        m_Surface.systemWidth = 64;
        m_Surface.systemHeight = 48;
        m_Surface.targetWidth = 64;
        m_Surface.targetHeight = 48;
    }

    void TearDown() override
    {
        if (HasDevice())
        {
            // The context is destroyed last because the releases before it are handed the surface,
            // whose context field still names it.
            ReleaseSystemSurfaceGLES(&m_Surface);
            ReleaseTargetSurfaceGLES(&m_Surface);
            ReleaseDepthSurfaceGLES(&m_Surface);
            ReleaseEngineBuffersGLES(&m_Surface);
            DestroySharedGraphicsContextGLES(m_Surface.context);
        }
        GlesHostTest::TearDown();
    }

    void Build()
    {
        // The order matters. The depth buffer is attached to the framebuffer the engine draws
        // into, so the system and target framebuffers must exist by then, and the engine buffers
        // describe what the first three steps made. Tests also call this again on a surface
        // already built, to apply changed fields.
        BuildSystemSurfaceGLES(&m_Surface);
        BuildTargetSurfaceGLES(&m_Surface);
        BuildDepthSurfaceGLES(&m_Surface);
        BuildEngineBuffersGLES(&m_Surface);
    }

    // Fills the framebuffer with one colour in the surface's context.
    void Fill(uint32_t framebuffer, float r, float g, float b, float a = 1.0f)
    {
        // Framebuffer objects are not shared between GL contexts, even where textures and
        // renderbuffers are, so the name means the right framebuffer only while the surface's
        // context is current.
        ContextScopeGLES scope(&m_Surface);
        // Slot 0 reaches the draw binding, which is the one a clear writes to; ReadSystem uses
        // slot 1 for the read binding.
        HostApiBindFramebufferGLES(0, framebuffer);
        Gl().ClearColor(r, g, b, a);
        // A clear obeys the scissor test and the colour mask, so a test that changes either must
        // put it back before relying on Fill.
        Gl().Clear(GL_COLOR_BUFFER_BIT);
    }

    // Reads one RGBA pixel of the system framebuffer, with (0, 0) at the bottom left. The target
    // and MSAA framebuffers are never read directly: their colour shows up here only after
    // PreparePresentGLES has resolved or blitted it.
    Pixel ReadSystem(int x, int y)
    {
        ContextScopeGLES scope(&m_Surface);
        HostApiBindFramebufferGLES(1, m_Surface.systemFramebuffer);
        // Zeroed so that a read which writes nothing gives alpha 0, which matches none of the
        // expected colours, all of them opaque.
        Pixel pixel {};
        Gl().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    DrawableLayer m_Layer;
    RadirDisplaySurfaceGLES m_Surface {};
};
} // namespace

TEST_F(GlesSurfaceTest, TargetEqualToTheLayerRendersStraightIntoTheSystemFramebuffer)
{
    Build();
    EXPECT_NE(m_Surface.systemFramebuffer, 0u);
    // The layer's storage and the system framebuffer's colour attachment are the same
    // renderbuffer, so drawing there needs no copy to be shown.
    EXPECT_EQ(m_Layer.StorageRenderbuffer(), m_Surface.systemColorRenderbuffer);
    EXPECT_EQ(m_Layer.PixelWidth(), 64);
    EXPECT_TRUE(m_Layer.IsOpaque());
    EXPECT_FALSE(m_Layer.RetainedBacking());
    EXPECT_EQ(m_Surface.targetFramebuffer, 0u);
    EXPECT_EQ(m_Surface.targetColorTexture, 0u);
    EXPECT_EQ(m_Surface.msaaFramebuffer, 0u);
    // The system pair exists only as a destination for a resolve or a blit. Here the engine's own
    // colour buffer already stands for the system framebuffer, so all three stay null.
    EXPECT_EQ(m_Surface.systemColorBuffer, nullptr);
    EXPECT_EQ(m_Surface.systemDepthBuffer, nullptr);
    EXPECT_EQ(m_Surface.resolvedColorBuffer, nullptr);
    ASSERT_NE(m_Surface.engineColorBuffer, nullptr);
    EXPECT_EQ(m_Surface.engineColorBuffer->width, 64);
    EXPECT_EQ(m_Surface.colorFormat, uint32_t(GL_RGBA8_OES));
    EXPECT_EQ(m_Surface.depthFormat, uint32_t(GL_DEPTH24_STENCIL8_OES));

    // No resolve and no blit: what was drawn into the system framebuffer is what is shown.
    Fill(m_Surface.systemFramebuffer, 0.0f, 0.0f, 1.0f);
    PreparePresentGLES(&m_Surface);
    // Read before PresentGLES: the layer does not retain its backing, so the contents cannot be
    // relied on after the present.
    EXPECT_EQ(ReadSystem(10, 10), (Pixel {0, 0, 255, 255}));
    PresentGLES(&m_Surface);
    EXPECT_EQ(m_Layer.PresentCount(), 1);
}

TEST_F(GlesSurfaceTest, ASmallerTargetIsRenderedAndBlittedIntoTheSystemBuffersAtPresent)
{
    // Half the layer in both directions, so the blit doubles the image: target pixel (15, 10)
    // lands on system pixels (30, 20) to (31, 21).
    m_Surface.targetWidth = 32;
    m_Surface.targetHeight = 24;
    Build();
    ASSERT_NE(m_Surface.targetFramebuffer, 0u);
    ASSERT_NE(m_Surface.targetColorTexture, 0u);
    ASSERT_NE(m_Surface.systemColorBuffer, nullptr);
    ASSERT_NE(m_Surface.systemDepthBuffer, nullptr);
    EXPECT_EQ(m_Surface.systemColorBuffer->width, 64);
    EXPECT_EQ(m_Surface.engineColorBuffer->width, 32);
    EXPECT_EQ(m_Surface.resolvedColorBuffer, nullptr);

    // The system framebuffer starts black, so the red read below can only have come from the blit.
    Fill(m_Surface.systemFramebuffer, 0.0f, 0.0f, 0.0f);
    Fill(m_Surface.targetFramebuffer, 1.0f, 0.0f, 0.0f);
    PreparePresentGLES(&m_Surface);
    // The blit covers the whole layer, corners included.
    EXPECT_EQ(ReadSystem(1, 1), (Pixel {255, 0, 0, 255}));
    // One pixel in from the far corner (63, 47). A blit that copied 32x24 without scaling would
    // leave this one black.
    EXPECT_EQ(ReadSystem(62, 46), (Pixel {255, 0, 0, 255}));

    // The display shows the image opaque, whatever alpha the frame left.
    Fill(m_Surface.targetFramebuffer, 0.0f, 1.0f, 0.0f, 0.25f);
    PreparePresentGLES(&m_Surface);
    EXPECT_EQ(ReadSystem(30, 20), (Pixel {0, 255, 0, 255}));
}

TEST_F(GlesSurfaceTest, FourSamplesResolveStraightIntoTheSystemFramebuffer)
{
    // The target still equals the layer, so there is no intermediate target: the system buffer is
    // the resolve destination and therefore needs its engine-side surface.
    m_Surface.sampleCount = 4;
    Build();
    ASSERT_NE(m_Surface.msaaFramebuffer, 0u);
    EXPECT_EQ(m_Surface.targetFramebuffer, 0u);
    EXPECT_NE(m_Surface.systemColorBuffer, nullptr);
    EXPECT_EQ(m_Surface.resolvedColorBuffer, nullptr);

    Fill(m_Surface.systemFramebuffer, 0.0f, 0.0f, 0.0f);
    Fill(m_Surface.msaaFramebuffer, 0.0f, 1.0f, 0.0f);
    // The discards after the present name the MSAA framebuffer, not what a context switch left
    // bound for reading: no GL error.
    testing::internal::CaptureStdout();
    PreparePresentGLES(&m_Surface);
    // GL errors are printed to standard output, so an empty capture means none was reported during
    // the resolve and the discards.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(ReadSystem(5, 5), (Pixel {0, 255, 0, 255}));
}

TEST_F(GlesSurfaceTest, MultisamplingWithASeparateTargetResolvesIntoTheTargetFirst)
{
    m_Surface.sampleCount = 4;
    m_Surface.targetWidth = 32;
    m_Surface.targetHeight = 24;
    Build();
    // The resolve goes into this surface, at target size, and the blit then scales it up to the
    // layer.
    ASSERT_NE(m_Surface.resolvedColorBuffer, nullptr);
    Fill(m_Surface.systemFramebuffer, 0.0f, 0.0f, 0.0f);
    Fill(m_Surface.msaaFramebuffer, 1.0f, 1.0f, 0.0f);
    PreparePresentGLES(&m_Surface);
    // System pixel (40, 30) comes from (20, 15) in the 32x24 target. Yellow here needs both steps,
    // since a resolve alone would leave the system framebuffer black.
    EXPECT_EQ(ReadSystem(40, 30), (Pixel {255, 255, 0, 255}));
}

// Before a rebuild the old storage goes and the driver is made to let go of it; the device's
// scissor and colour mask come through, and the rebuilt screen draws.
TEST_F(GlesSurfaceTest, ReleasingTheStorageForARebuildKeepsTheDevicesStateAndTheRebuiltScreenDraws)
{
    m_Surface.sampleCount = 4;
    m_Surface.targetWidth = 32;
    m_Surface.targetHeight = 24;
    Build();
    // A frame is drawn and prepared first, so the storage released below has really been used by
    // the driver.
    Fill(m_Surface.msaaFramebuffer, 1.0f, 0.0f, 0.0f);
    PreparePresentGLES(&m_Surface);
    // The names are saved because the release sets the surface's fields to 0.
    const uint32_t colour = m_Surface.msaaColorRenderbuffer;
    const uint32_t depth = m_Surface.depthRenderbuffer;
    {
        // One scope throughout: a context switch lets the device put back the state it keeps.
        ContextScopeGLES scope(&m_Surface);
        Gl().Enable(GL_SCISSOR_TEST);
        // A mixed mask, so that a release which leaves all channels on, or all off, is told apart
        // from one that restores what it found.
        Gl().ColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
        ReleaseSurfaceStorageGLES(&m_Surface, true, true);
        EXPECT_FALSE(Gl().IsRenderbuffer(colour));
        EXPECT_FALSE(Gl().IsRenderbuffer(depth));
        EXPECT_TRUE(Gl().IsEnabled(GL_SCISSOR_TEST));
        GLboolean mask[4] = {};
        Gl().GetBooleanv(GL_COLOR_WRITEMASK, mask);
        EXPECT_EQ((std::array<GLboolean, 4> {mask[0], mask[1], mask[2], mask[3]}),
            (std::array<GLboolean, 4> {GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE}));
        // Back to the defaults, because the fills after the rebuild would otherwise lose their
        // green and alpha writes.
        Gl().Disable(GL_SCISSOR_TEST);
        Gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        EXPECT_EQ(Gl().GetError(), GLenum(GL_NO_ERROR));
    }
    EXPECT_EQ(m_Surface.msaaFramebuffer, 0u);
    EXPECT_EQ(m_Surface.msaaColorRenderbuffer, 0u);
    EXPECT_EQ(m_Surface.targetColorTexture, 0u);
    EXPECT_EQ(m_Surface.depthRenderbuffer, 0u);

    m_Surface.targetWidth = 48;
    m_Surface.targetHeight = 36;
    // The system surface is not rebuilt: the release left its framebuffer in place, and the fill
    // below still draws into it. The new 48x36 target differs from the released 32x24 one, so its
    // storage has to be made afresh.
    BuildTargetSurfaceGLES(&m_Surface);
    BuildDepthSurfaceGLES(&m_Surface);
    BuildEngineBuffersGLES(&m_Surface);
    Fill(m_Surface.systemFramebuffer, 0.0f, 0.0f, 0.0f);
    Fill(m_Surface.msaaFramebuffer, 0.0f, 0.0f, 1.0f);
    PreparePresentGLES(&m_Surface);
    EXPECT_EQ(ReadSystem(40, 30), (Pixel {0, 0, 255, 255}));
}

// A switch of the sample count keeps what the count left, which a switch back takes as it was
// (its buffers, their contents, the depth buffer on the framebuffer the engine draws into); a
// rebuild releases the kept storage.
TEST_F(GlesSurfaceTest, ASwitchBackToASampleCountTakesBackTheBuffersItLeft)
{
    // The two layouts differ in where the resolve goes: straight into the system buffer, or into a
    // separate target. The release at the end of each round lets the next one start with no kept
    // storage.
    struct Case
    {
        const char* name;
        uint32_t targetWidth, targetHeight;
    };
    const Case cases[] = {{"system buffer", 64, 48}, {"smaller target", 32, 24}};
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        m_Surface.sampleCount = 4;
        m_Surface.targetWidth = entry.targetWidth;
        m_Surface.targetHeight = entry.targetHeight;
        Build();
        const uint32_t msaa = m_Surface.msaaFramebuffer;
        const uint32_t msaaColour = m_Surface.msaaColorRenderbuffer;
        const uint32_t msaaDepth = m_Surface.depthRenderbuffer;
        ASSERT_NE(msaa, 0u);
        Fill(msaa, 1.0f, 0.0f, 0.0f);
        // Gives the name of the depth renderbuffer on the framebuffer the engine draws into, or 0
        // if there is none. That framebuffer is the MSAA one if it exists, else the target, else
        // the system one. The surface's fields are read at each call, so the answer follows a
        // switch of the sample count.
        const auto depthAttached = [this]
        {
            ContextScopeGLES scope(&m_Surface);
            HostApiBindFramebufferGLES(0, m_Surface.msaaFramebuffer != 0 ? m_Surface.msaaFramebuffer
                    : m_Surface.targetFramebuffer != 0                   ? m_Surface.targetFramebuffer
                                                                         : m_Surface.systemFramebuffer);
            GLint name = 0;
            Gl().GetAttachment(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
            return uint32_t(name);
        };

        SwitchSampleCountGLES(&m_Surface, 0);
        EXPECT_EQ(m_Surface.msaaFramebuffer, 0u);
        const uint32_t singleDepth = m_Surface.depthRenderbuffer;
        ASSERT_NE(singleDepth, 0u);
        // The attachments of a framebuffer must agree in sample count, so the multisampled depth
        // buffer cannot serve the single-sampled framebuffer and a second one is made.
        EXPECT_NE(singleDepth, msaaDepth);
        EXPECT_EQ(depthAttached(), singleDepth);
        EXPECT_TRUE(IsSurfaceCompleteGLES(&m_Surface));
        // Green goes into the single-sampled framebuffer while the red stays in the kept MSAA
        // buffer, so the two presents show which storage is in use.
        Fill(m_Surface.targetFramebuffer != 0 ? m_Surface.targetFramebuffer : m_Surface.systemFramebuffer, 0.0f,
            1.0f, 0.0f);
        PreparePresentGLES(&m_Surface);
        EXPECT_EQ(ReadSystem(5, 5), (Pixel {0, 255, 0, 255}));

        // Nothing drawn since: the present resolves what the multisampled buffer held.
        SwitchSampleCountGLES(&m_Surface, 4);
        EXPECT_EQ(m_Surface.msaaFramebuffer, msaa);
        EXPECT_EQ(m_Surface.msaaColorRenderbuffer, msaaColour);
        EXPECT_EQ(m_Surface.depthRenderbuffer, msaaDepth);
        EXPECT_EQ(depthAttached(), msaaDepth);
        EXPECT_TRUE(IsSurfaceCompleteGLES(&m_Surface));
        PreparePresentGLES(&m_Surface);
        EXPECT_EQ(ReadSystem(5, 5), (Pixel {255, 0, 0, 255}));

        SwitchSampleCountGLES(&m_Surface, 0);
        // Keeping works in both directions: the single-sampled depth buffer was set aside by the
        // switch to 4 samples and comes back under the same name.
        EXPECT_EQ(m_Surface.depthRenderbuffer, singleDepth);
        EXPECT_EQ(depthAttached(), singleDepth);

        ReleaseSurfaceStorageGLES(&m_Surface, true, true);
        // At this point the multisampled set is the one set aside, so the names checked below are
        // those of kept storage, not of storage in use.
        EXPECT_EQ(m_Surface.keptStorage.held, 0);
        ContextScopeGLES scope(&m_Surface);
        EXPECT_FALSE(Gl().IsFramebuffer(msaa));
        EXPECT_FALSE(Gl().IsRenderbuffer(msaaColour));
        EXPECT_FALSE(Gl().IsRenderbuffer(msaaDepth));
        EXPECT_EQ(Gl().GetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(GlesSurfaceTest, SamplesWithoutMultisampleSupportBuildNoMultisampledObjects)
{
    // Support is withdrawn before the build, so the request for 4 samples falls back to drawing
    // straight into the system framebuffer, with no resolve and no system pair.
    GetHostState().msaaSupported = false;
    m_Surface.sampleCount = 4;
    Build();
    EXPECT_EQ(m_Surface.msaaFramebuffer, 0u);
    EXPECT_EQ(m_Surface.msaaColorRenderbuffer, 0u);
    EXPECT_EQ(m_Surface.systemColorBuffer, nullptr);
}

TEST_F(GlesSurfaceTest, DepthChoices)
{
    // No depth and stencil: the engine's depth surface has no storage.
    m_Surface.noDepthAndStencil = 1;
    Build();
    EXPECT_EQ(m_Surface.depthRenderbuffer, 0u);
    // The engine still gets a depth surface object; the flag, not a null pointer, tells it that
    // nothing lies behind it.
    ASSERT_NE(m_Surface.engineDepthBuffer, nullptr);
    EXPECT_NE(m_Surface.engineDepthBuffer->flags & kSurfaceNoStorage, 0u);

    // Without packed depth-stencil: 24-bit depth only, nothing at the stencil attachment.
    GetGLESSurfaceCapabilities().packedDepthStencilSupported = false;
    m_Surface.noDepthAndStencil = 0;
    BuildDepthSurfaceGLES(&m_Surface);
    BuildEngineBuffersGLES(&m_Surface);
    EXPECT_EQ(m_Surface.depthFormat, uint32_t(GL_DEPTH_COMPONENT24_OES));
    ASSERT_NE(m_Surface.depthRenderbuffer, 0u);
    EXPECT_EQ(m_Surface.engineDepthBuffer->flags & kSurfaceNoStorage, 0u);
    ContextScopeGLES scope(&m_Surface);
    // With no MSAA and no separate target, the depth buffer hangs on the system framebuffer.
    HostApiBindFramebufferGLES(0, m_Surface.systemFramebuffer);
    // The starting values are ones that fail the checks: GL_NONE is 0, so a stencil query that
    // wrote nothing would otherwise pass.
    GLint depthType = 0, stencilType = -1;
    Gl().GetAttachment(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    Gl().GetAttachment(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencilType);
    EXPECT_EQ(depthType, GL_RENDERBUFFER);
    EXPECT_EQ(stencilType, GL_NONE);
}

TEST_F(GlesSurfaceTest, ReleasingTheSystemSurfaceTakesTheDepthBufferOnlyWhenItWasAttachedThere)
{
    Build();
    ReleaseSystemSurfaceGLES(&m_Surface);
    // The target equals the layer, so the depth buffer was attached to the system framebuffer and
    // goes with it.
    EXPECT_EQ(m_Surface.depthRenderbuffer, 0u);
    EXPECT_EQ(m_Surface.systemFramebuffer, 0u);
    EXPECT_EQ(m_Layer.StorageRenderbuffer(), 0u);

    // A narrower target alone, 32x48, is enough to get a separate framebuffer. The depth buffer is
    // then attached there and outlives the system surface.
    m_Surface.targetWidth = 32;
    Build();
    ReleaseSystemSurfaceGLES(&m_Surface);
    EXPECT_NE(m_Surface.depthRenderbuffer, 0u);
}

TEST_F(GlesSurfaceTest, DestroyingTheEngineSurfacesLeavesTheHostsGLObjects)
{
    m_Surface.targetWidth = 32;
    Build();
    const uint32_t system = m_Surface.systemFramebuffer;
    const uint32_t target = m_Surface.targetFramebuffer;
    const uint32_t texture = m_Surface.targetColorTexture;
    const uint32_t drawable = m_Surface.systemColorRenderbuffer;
    // A rebuild destroys the system pair while its framebuffer and renderbuffer stay in use.
    BuildEngineBuffersGLES(&m_Surface);
    // The engine surfaces only refer to GL objects owned by the display surface. Destroying them
    // must not delete those names, which the build and release functions manage.
    ReleaseEngineBuffersGLES(&m_Surface);
    ContextScopeGLES scope(&m_Surface);
    EXPECT_TRUE(Gl().IsFramebuffer(system));
    EXPECT_TRUE(Gl().IsFramebuffer(target));
    EXPECT_TRUE(Gl().IsTexture(texture));
    EXPECT_TRUE(Gl().IsRenderbuffer(drawable));
}

TEST_F(GlesSurfaceTest, ScreenshotPendingAnswersFromTheQueue)
{
    EXPECT_FALSE(HostApiIsScreenshotPending());
    // Queueing only records the request. It stays pending until a prepare-present on a surface
    // with allowCapture set takes it.
    QueueScreenshot("surface-test.png", 0);
    EXPECT_TRUE(HostApiIsScreenshotPending());
    // A surface that does not allow capture leaves the request for the main display.
    Build();
    PreparePresentGLES(&m_Surface);
    EXPECT_TRUE(HostApiIsScreenshotPending());
    // The main display takes it at its prepare-present.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "radir-surface-shots";
    std::filesystem::create_directories(folder);
    SetScreenshotFolder(folder.string());
    m_Surface.allowCapture = 1;
    PreparePresentGLES(&m_Surface);
    EXPECT_FALSE(HostApiIsScreenshotPending());
    // The request stops being pending when the capture is taken, not when the file is written, so
    // the writer has to finish before its folder is reset and removed.
    WaitForScreenshotWriter();
    SetScreenshotFolder("");
    std::filesystem::remove_all(folder);
}

namespace
{
// What the screenshot writer got: the size and the pixel at (5, 5), row 0 being the bottom.
struct CapturedShot
{
    int width = 0;
    int height = 0;
    Pixel pixel {};
};
// At file scope because the hooks that use them are plain functions and captureless lambdas, which
// cannot carry test state.
CapturedShot s_CapturedShot;
float s_ShotScreenWidth = 0.0f;
float s_ShotScreenHeight = 0.0f;

// Stands in for the PNG writer: it copies out the size and one pixel and writes no file. Rows are
// tightly packed with 4 bytes a pixel, so (5, 5) lies at byte (5 * 64 + 5) * 4 = 1300 in a 64-wide
// image and at 660 in a 32-wide one. The image must be at least 6x6.
bool KeepCapturedShot(const uint8_t* pixels, int width, int height, PngFrameEncoder&, const char*)
{
    s_CapturedShot.width = width;
    s_CapturedShot.height = height;
    std::memcpy(s_CapturedShot.pixel.data(), pixels + (size_t(5) * size_t(width) + 5) * 4, 4);
    return true;
}
} // namespace

// At the present a multisampled frame is resolved once: the capture reads it from where the
// resolve put it (the system buffer, or a smaller target) instead of resolving it again into the
// device's read-back surface.
TEST_F(GlesSurfaceTest, AScreenshotOfAMultisampledFrameReadsTheResolvedFrame)
{
    struct Case
    {
        const char* name;
        uint32_t targetWidth, targetHeight;
    };
    const Case cases[] = {{"system buffer", 64, 48}, {"smaller target", 32, 24}};
    InstallScreenshotDeviceServices();
    // Copied after the install, so that replacing the PNG writer alone keeps the other services as
    // installed, and the same copy can be put back at the end.
    const ScreenshotServices savedServices = GetScreenshotServices();
    const PlayerLoopServices savedLoop = GetPlayerLoopServices();
    ScreenshotServices services = savedServices;
    services.writeRGBA32AsPNG = &KeepCapturedShot;
    SetScreenshotServices(services);
    PlayerLoopServices loop = savedLoop;
    // The screen size is reported as the target's size, since that is the size the captured image
    // is expected to have in both cases.
    loop.screenWidth = [] { return s_ShotScreenWidth; };
    loop.screenHeight = [] { return s_ShotScreenHeight; };
    SetPlayerLoopServices(loop);
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        m_Surface.sampleCount = 4;
        m_Surface.targetWidth = entry.targetWidth;
        m_Surface.targetHeight = entry.targetHeight;
        m_Surface.allowCapture = 1;
        Build();
        s_ShotScreenWidth = float(entry.targetWidth);
        s_ShotScreenHeight = float(entry.targetHeight);
        s_CapturedShot = CapturedShot();
        ContextScopeGLES scope(&m_Surface);
        const DeviceContextGLES context = GetRealGfxDeviceGLES()->GetSurfaceContext();
        // Clears any read-back surface left by an earlier capture. If it is still null at the end
        // of the round, this capture did not resolve the frame a second time.
        ReleaseReadbackResolveGLES(context, *context.readbackResolve);
        Fill(m_Surface.systemFramebuffer, 0.0f, 0.0f, 0.0f);
        Fill(m_Surface.msaaFramebuffer, 0.0f, 0.0f, 1.0f);
        QueueScreenshot("resolved.png", 0);
        PreparePresentGLES(&m_Surface);
        // The writer must be done before s_CapturedShot is read, since KeepCapturedShot fills it
        // in.
        WaitForScreenshotWriter();
        EXPECT_EQ(s_CapturedShot.width, int(entry.targetWidth));
        EXPECT_EQ(s_CapturedShot.height, int(entry.targetHeight));
        EXPECT_EQ(s_CapturedShot.pixel, (Pixel {0, 0, 255, 255}));
        EXPECT_EQ(*context.readbackResolve, nullptr);
    }
    // Services are global, so the saved ones go back for the tests that follow.
    SetScreenshotServices(savedServices);
    SetPlayerLoopServices(savedLoop);
}

TEST_F(GlesSurfaceTest, AGLErrorIsPrintedAndWorkGoesOn)
{
    ContextScopeGLES scope(&m_Surface);
    // 0x1234 is not a texture target, so GL records GL_INVALID_ENUM, which is 0x0500.
    Gl().BindTexture(0x1234, 0);
    testing::internal::CaptureStdout();
    CheckGLESError("GlesHelper.cpp", 42);
    CheckGLESError("GlesHelper.cpp", 43);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "OpenGLES error 0x0500 in GlesHelper.cpp:42\n");
}

TEST_F(GlesSurfaceTest, ContextScopeRestoresTheContextItFound)
{
    void* master = GetCurrentContextGLES();
    {
        ContextScopeGLES scope(&m_Surface);
        EXPECT_EQ(GetCurrentContextGLES(), m_Surface.context);
        // A nested scope on the context that is already current changes nothing, and its end must
        // leave the outer scope's context in place.
        ContextScopeGLES same(m_Surface.context);
        EXPECT_EQ(GetCurrentContextGLES(), m_Surface.context);
    }
    EXPECT_EQ(GetCurrentContextGLES(), master);
    RadirDisplaySurfaceBase metal {};
    metal.api = apiMetal;
    // A surface of another API has no GL context to enter. The scope has to leave the current one
    // alone rather than make its null context current.
    ContextScopeGLES none(&metal);
    EXPECT_EQ(GetCurrentContextGLES(), master);
}

// The device's cached bindings belong to one context: it follows every switch a scope makes, in
// and back out, or binds it skips land in the wrong context.
TEST_F(GlesSurfaceTest, TheDeviceFollowsTheContextsAScopeMakesCurrent)
{
    ContextTableGLES& contexts = GetRealGfxDeviceGLES()->GetContextTable();
    // The test needs to start on the master context, or the check after the scope would prove
    // nothing.
    ASSERT_EQ(contexts.CurrentKey(), ContextTableGLES::kMasterKey);
    {
        ContextScopeGLES scope(&m_Surface);
        // Contexts other than the master are keyed by their pointer value.
        EXPECT_EQ(contexts.CurrentKey(), reinterpret_cast<uintptr_t>(m_Surface.context));
    }
    EXPECT_EQ(contexts.CurrentKey(), ContextTableGLES::kMasterKey);
}

// The linear colour space: the layer's storage, the MSAA buffer and the target encode what is
// written, so a linear half grey reads back as its sRGB code; the resolve and the blit between
// those formats raise no GL error.
TEST_F(GlesSurfaceTest, SRGBSurfacesStoreEncodedColourThroughResolveAndBlit)
{
    struct Case
    {
        const char* name;
        int32_t srgb, sampleCount;
        uint32_t targetWidth;
        int grey;
    };
    // A linear 0.5 is stored as 0.5 * 255 = 128 without sRGB. Encoded, it is 1.055 * 0.5^(1/2.4) -
    // 0.055 = 0.735, which gives 188. A resolve or blit that encoded a second time would give
    // about 223, and one that lost the encoding 128, both far outside the tolerance of 2.
    const Case cases[] = {
        {"plain", 0, 0, 64, 128},
        {"sRGB", 1, 0, 64, 188},
        {"sRGB, MSAA", 1, 4, 64, 188},
        {"sRGB, MSAA, smaller target", 1, 4, 32, 188},
        {"sRGB, smaller target", 1, 0, 32, 188},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        m_Surface.srgb = entry.srgb;
        m_Surface.sampleCount = entry.sampleCount;
        m_Surface.targetWidth = entry.targetWidth;
        Build();
        EXPECT_EQ(m_Layer.ColorFormat(),
            entry.srgb != 0 ? DrawableLayer::kColorFormatSRGBA8 : DrawableLayer::kColorFormatRGBA8);
        // As the engine asks for the linear colour space; in one scope, so no context switch
        // drops the request.
        ContextScopeGLES scope(&m_Surface);
        GetRealGfxDeviceGLES()->SetSRGBWrite(entry.srgb != 0);
        testing::internal::CaptureStdout();
        // The framebuffer the engine would draw into: MSAA first, then the separate target, then
        // the system one.
        const uint32_t engine = m_Surface.msaaFramebuffer != 0 ? m_Surface.msaaFramebuffer
            : m_Surface.targetFramebuffer != 0                 ? m_Surface.targetFramebuffer
                                                               : m_Surface.systemFramebuffer;
        Fill(engine, 0.5f, 0.5f, 0.5f);
        PreparePresentGLES(&m_Surface);
        const Pixel pixel = ReadSystem(20, 20);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_NEAR(pixel[0], entry.grey, 2);
        EXPECT_NEAR(pixel[2], entry.grey, 2);
    }
}

// What start-up checks before rendering: a surface the engine can render into, or none.
TEST_F(GlesSurfaceTest, ASurfaceIsCompleteOnlyWithStorageTheEngineCanRenderInto)
{
    EXPECT_FALSE(IsSurfaceCompleteGLES(nullptr));
    // The surface has a context and sizes by now, but completeness depends on built framebuffers,
    // so a description alone does not count.
    EXPECT_FALSE(IsSurfaceCompleteGLES(&m_Surface)) << "nothing built yet";
    Build();
    EXPECT_TRUE(IsSurfaceCompleteGLES(&m_Surface));
    m_Surface.sampleCount = 4;
    Build();
    EXPECT_TRUE(IsSurfaceCompleteGLES(&m_Surface));

    // A layer with no pixels gives the system framebuffer an attachment without storage.
    m_Layer.SetBounds(0, 0);
    m_Surface.sampleCount = 0;
    // Every size follows the layer down to 0, so no separate target is built that could be
    // complete on its own.
    m_Surface.systemWidth = m_Surface.systemHeight = m_Surface.targetWidth = m_Surface.targetHeight = 0;
    // Whatever the zero-sized build prints is swallowed, not checked. The capture still has to be
    // ended below, since only one may be active at a time.
    testing::internal::CaptureStdout();
    Build();
    EXPECT_FALSE(IsSurfaceCompleteGLES(&m_Surface));
    testing::internal::GetCapturedStdout();
}
