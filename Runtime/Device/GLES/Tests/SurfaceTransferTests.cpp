/*
 * Checks how pixels leave a render target: grabs into a render texture, read-backs into an image,
 * and the resolve a multisampled source needs first, along with the GL objects behind surfaces. A
 * transfer test paints its source in two colours, moves a rectangle across the border and looks at
 * a pixel on either side. GLCallRecorder's counts show which GL route was taken, so a right
 * picture made the wrong way still fails. Surfaces that were targeted are destroyed only after the
 * default target is active again.
 */
#include "Runtime/Device/GLES/Surfaces/SurfaceTransferGLES.h"

#include "Runtime/Device/GLES/Surfaces/SurfaceCreationGLES.h"
#include "Runtime/Device/GLES/Tests/SurfaceTestSupport.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"
#include "Runtime/Image/Image.h"

#include <vector>

namespace
{
// Left half red, right half green: where a copy lands shows in one pixel of each side.
void PaintHalves(GLInterfaceGLES& gl, int width, int height)
{
    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    gl.gl.glEnable(GL_SCISSOR_TEST);
    // The scissor box limits glClear, so two clears are enough to paint two halves without a
    // shader.
    gl.gl.glScissor(0, 0, width / 2, height);
    gl.ClearTargets(GL_COLOR_BUFFER_BIT, red, 0, 1.0f);
    // The right side takes what the division left over: a width of 5 gives 2 red columns and 3
    // green ones.
    gl.gl.glScissor(width / 2, 0, width - width / 2, height);
    gl.ClearTargets(GL_COLOR_BUFFER_BIT, green, 0, 1.0f);
    // Left enabled, the box would also cut the clears and draws that follow.
    gl.gl.glDisable(GL_SCISSOR_TEST);
}
} // namespace

using SurfaceTransferTest = SurfaceTestGLES;

TEST_F(SurfaceTransferTest, ColorAndDepthSurfacesMakeTheirGLObjects)
{
    RenderSurfaceGLES* color = MakeColorSurface(64, 32);
    EXPECT_EQ(color->formatRow, 3u);
    // A single-sampled colour surface with a texture id keeps its pixels in the texture, so no
    // renderbuffer is made.
    EXPECT_EQ(color->renderbuffer, 0u);
    EXPECT_NE(GetNativeTextureNameGLES(color->textureID), 0u);
    RenderSurfaceGLES* depth = MakeDepthSurface(64, 32);
    EXPECT_NE(depth->renderbuffer, 0u);
    // Packed depth-stencil exists here: no separate stencil renderbuffer.
    EXPECT_EQ(depth->stencilRenderbuffer, 0u);
    EXPECT_TRUE(gl->CheckFramebuffer(manager->GetOrCreateFramebuffer(SetupOf(color, depth))));

    // The flags are read when a surface is created, so the change touches only the surfaces made
    // from here on. Without packed depth-stencil, a separate stencil renderbuffer appears only
    // while supportsDepthCubeTextures is set, as the next two surfaces show.
    caps.gl.hasPackedDepthStencil = false;
    caps.supportsDepthCubeTextures = true;
    RenderSurfaceGLES* separate = MakeDepthSurface(64, 32);
    EXPECT_NE(separate->stencilRenderbuffer, 0u);
    caps.supportsDepthCubeTextures = false;
    RenderSurfaceGLES* without = MakeDepthSurface(64, 32);
    EXPECT_EQ(without->stencilRenderbuffer, 0u);

    for (RenderSurfaceGLES* surface : {color, depth, separate, without})
        DestroySurface(surface);
}

TEST_F(SurfaceTransferTest, GrabbingTheBackBufferCopiesWithCopyTexSubImage)
{
    PaintHalves(*gl, 256, 256);
    RenderSurfaceGLES* target = MakeColorSurface(64, 64);
    GLCallRecorder recorder(*gl);
    // Red ends at x = 128 and the grab starts at 96, so the border falls at 32 in the target.
    // Target pixel 10 comes from 106 (red) and pixel 50 from 146 (green).
    EXPECT_TRUE(GrabIntoSurfaceGLES(context, *target, 96, 0, 64, 64));
    EXPECT_EQ(recorder.Counts().glCopyTexSubImage2D, 1);
    // Name 0 is the default framebuffer. The grab must leave it bound, as the caller goes on
    // drawing there.
    EXPECT_EQ(gl->BoundFramebuffer(0), 0u);

    manager->ActivateTarget(SetupOf(target));
    manager->FlushTarget();
    EXPECT_EQ(ReadPixel(10, 10), (std::array<uint8_t, 4> {255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(50, 10), (std::array<uint8_t, 4> {0, 255, 0, 255}));
    // The target is still the active one, so another takes its place before it is destroyed.
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, false);
    DestroySurface(target);
}

TEST_F(SurfaceTransferTest, GrabbingARenderTextureDrawsThroughTheBlitter)
{
    RenderSurfaceGLES* source = MakeColorSurface(32, 32);
    RenderSurfaceGLES* target = MakeColorSurface(16, 16);
    manager->ActivateTarget(SetupOf(source));
    manager->FlushTarget();
    PaintHalves(*gl, 32, 32);

    GLCallRecorder recorder(*gl);
    // The source turns green at x = 16 and the rectangle starts at 8, which puts the border at 8
    // in the target. Pixel 2 comes from 10 (red) and pixel 13 from 21 (green).
    EXPECT_TRUE(GrabIntoSurfaceGLES(context, *target, 8, 8, 16, 16));
    EXPECT_EQ(recorder.Counts().glCopyTexSubImage2D, 0);
    EXPECT_EQ(recorder.Counts().glDrawElements, 1);
    // Drawing into the target needs another framebuffer bound. Afterwards GL's binding and the
    // manager's idea of it must agree, or later draws would go to the wrong surface.
    EXPECT_EQ(gl->BoundFramebuffer(0), manager->CurrentFramebuffer());

    manager->ActivateTarget(SetupOf(target));
    manager->FlushTarget();
    EXPECT_EQ(ReadPixel(2, 2), (std::array<uint8_t, 4> {255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(13, 13), (std::array<uint8_t, 4> {0, 255, 0, 255}));
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, false);
    DestroySurface(source);
    DestroySurface(target);
}

TEST_F(SurfaceTransferTest, AGrabNoCopyCanDoLogsTheFormat)
{
    // With framebuffer blits switched off, no route is left for this format and the grab has to
    // report failure.
    caps.gl.hasFramebufferBlit = false;
    RenderSurfaceGLES* half = MakeColorSurface(16, 16, 2);
    // The log prints the format row, 21, and not the format 2 passed in, so the row is pinned down
    // before the text is searched.
    ASSERT_EQ(half->formatRow, 21u);
    ConsoleCapture console;
    EXPECT_FALSE(GrabIntoSurfaceGLES(context, *half, 0, 0, 16, 16));
    EXPECT_NE(console.Text().find("Unsupported render texture format :21"), std::string::npos);
    DestroySurface(half);
}

TEST_F(SurfaceTransferTest, ReadbackConvertsAndStaysInsideTheImage)
{
    PaintHalves(*gl, 256, 256);
    struct Case
    {
        TextureFormat format;
        int imageWidth;
        int readWidth;
        int destinationX;
    };
    // An image narrower than the rectangle, or an offset that leaves less than the rectangle,
    // reads only what fits.
    const Case cases[] = {{kTexFormatRGBA32, 132, 132, 0}, {kTexFormatRGB24, 8, 256, 0},
        {kTexFormatRGBA32, 20, 16, 10}, {kTexFormatAlpha8, 4, 4, 0}};
    for (const Case& c : cases)
    {
        Image image(c.imageWidth, 4, c.format);
        // Alpha 9 reads as about 0.035, so a pixel the read-back never wrote cannot pass the
        // checks for 1.0.
        image.ClearImage(ColorRGBA32(9, 9, 9, 9));
        // The halves meet at x = 128 and the read starts at 124, so four red columns come first
        // and green follows. Eight rows are asked for and the image has four, so the height is cut
        // as well.
        EXPECT_TRUE(ReadbackImageGLES(context, image, 124, 0, c.readWidth, 8, c.destinationX, 0)) << c.format;
        const ColorRGBAf left = image.GetPixel(c.destinationX, 3);
        if (c.format != kTexFormatAlpha8)
        {
            EXPECT_EQ(left.r, 1.0f) << c.format;
            // The last column is green when the image reaches past the four red ones. With width
            // 20 and offset 10, red fills 10 to 13 and green 14 to 19, so 14 < 20 expects 1.0.
            EXPECT_EQ(image.GetPixel(c.imageWidth - 1, 0).g, c.destinationX + 4 < c.imageWidth ? 1.0f : 0.0f) << c.format << " " << c.imageWidth;
        }
        EXPECT_EQ(left.a, 1.0f) << c.format;
    }
    // DXT1 stores compressed blocks, which glReadPixels cannot produce, so the read-back refuses
    // the image.
    Image unsupported(4, 4, kTexFormatDXT1);
    EXPECT_FALSE(ReadbackImageGLES(context, unsupported, 0, 0, 4, 4, 0, 0));
}

TEST_F(SurfaceTransferTest, HostSurfacesAndNativeTextures)
{
    ExternalSurfaceSizeGLES size;
    size.width = 320;
    size.height = 480;
    size.samples = 64;
    size.backBuffer = true;
    RenderSurfaceGLES* external
        = CreateExternalSurfaceGLES(context, nullptr, true, 2, 0, 77, GL_RGBA8, 0, size);
    // The host's renderbuffer name is kept as given.
    EXPECT_EQ(external->renderbuffer, 77u);
    EXPECT_EQ(external->formatRow, 3u);
    // The 64 samples asked for are cut to the context's limit. The max with 1 covers a context
    // that reports 0.
    EXPECT_LE(external->samples, std::max(caps.gl.maxSamples, 1));
    EXPECT_TRUE(external->isBackBuffer);
    RenderSurfaceGLES* null = MakeNullSurfaceGLES(context, false, size);
    EXPECT_EQ(null->flags, uint32_t(kSurfaceNoStorage));
    // A surface without storage has one sample, even though size asks for 64.
    EXPECT_EQ(null->samples, 1);

    // GL reserves texture name 0 for no texture, so it gets no id.
    EXPECT_EQ(RegisterNativeTextureNameGLES(context, nullptr, 0), 0);
    const int32_t id = RegisterNativeTextureNameGLES(context, nullptr, 1234);
    ASSERT_NE(id, 0);
    EXPECT_EQ(GetNativeTextureNameGLES(id), 1234u);
    UnregisterNativeTextureGLES(id);
    // Neither surface has storage made by the device: one carries the host's name, the other none.
    // Hence DeallocRenderSurface and not DestroySurface.
    device->DeallocRenderSurface(external);
    device->DeallocRenderSurface(null);
}

TEST_F(SurfaceTransferTest, AMultisampledSourceIsResolvedThroughATemporarySurface)
{
    // The source has to be a renderbuffer with 4 samples. With multisampled render-to-texture
    // there may be no separate resolve to count.
    if (!caps.supportsRenderTextureMSAA || caps.hasMultisampledRenderToTexture || caps.gl.maxSamples < 4)
        GTEST_SKIP() << "no multisampled renderbuffers to resolve on this context";
    RenderSurfaceGLES* multisampled
        = AsSurfaceGLES(device->CreateRenderColorSurface(0, 32, 32, 4, 1, 2, 0, 0));
    ASSERT_NE(multisampled->renderbuffer, 0u);
    RenderSurfaceGLES* target = MakeColorSurface(16, 16);
    manager->ActivateTarget(SetupOf(multisampled));
    manager->FlushTarget();
    PaintHalves(*gl, 32, 32);

    // Counted after the source's framebuffer was made, so the difference below comes from the grab
    // alone.
    const size_t framebuffers = manager->CachedFramebufferCount();
    GLCallRecorder recorder(*gl);
    EXPECT_TRUE(GrabIntoSurfaceGLES(context, *target, 8, 8, 16, 16));
    EXPECT_EQ(recorder.Counts().glBlitFramebuffer, 1);
    EXPECT_EQ(recorder.Counts().glDeleteTextures, 1); // the temporary's texture
    // A rise of just one also shows that the temporary surface left no cached framebuffer behind
    // when it was deleted.
    EXPECT_EQ(manager->CachedFramebufferCount(), framebuffers + 1); // the target's colour-only one

    Image image(16, 16, kTexFormatRGBA32);
    manager->ActivateTarget(SetupOf(target));
    manager->FlushTarget();
    ASSERT_TRUE(ReadbackImageGLES(context, image, 0, 0, 16, 16, 0, 0));
    EXPECT_EQ(image.GetPixel(2, 2).r, 1.0f);
    EXPECT_EQ(image.GetPixel(13, 13).g, 1.0f);
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, false);
    DestroySurface(multisampled);
    DestroySurface(target);
}

// A read-back of a multisampled target resolves into the surface the device keeps: the first
// read-back makes it, later ones of the same size reuse it and still see what was drawn since, a
// target of another size replaces it, and the release deletes it. Without the device's slot each
// read-back makes and deletes its own.
TEST_F(SurfaceTransferTest, ReadbacksOfAMultisampledTargetReuseTheKeptResolveSurface)
{
    if (!caps.supportsRenderTextureMSAA || caps.hasMultisampledRenderToTexture || caps.gl.maxSamples < 4)
        GTEST_SKIP() << "no multisampled renderbuffers to resolve on this context";
    ASSERT_NE(context.readbackResolve, nullptr);
    RenderSurfaceGLES* small = AsSurfaceGLES(device->CreateRenderColorSurface(0, 32, 32, 4, 1, 2, 0, 0));
    RenderSurfaceGLES* large = AsSurfaceGLES(device->CreateRenderColorSurface(0, 48, 32, 4, 1, 2, 0, 0));
    const float blue[4] = {0, 0, 1, 1};
    Image image(48, 32, kTexFormatRGBA32);
    // The context is a parameter so that the same read can run with and without the kept surface.
    // Activating the source first makes it the framebuffer that is read.
    const auto readBack = [&](RenderSurfaceGLES* source, int width, const DeviceContextGLES& from)
    {
        manager->ActivateTarget(SetupOf(source));
        manager->FlushTarget();
        return ReadbackImageGLES(from, image, 0, 0, width, 32, 0, 0);
    };

    // Started after both sources exist, so the one glGenTextures counted below belongs to the
    // resolve surface.
    GLCallRecorder recorder(*gl);
    manager->ActivateTarget(SetupOf(small));
    manager->FlushTarget();
    PaintHalves(*gl, 32, 32);
    ASSERT_TRUE(readBack(small, 32, context));
    RenderSurfaceGLES* const kept = *context.readbackResolve;
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(recorder.Counts().glGenTextures, 1);
    EXPECT_EQ(recorder.Counts().glDeleteTextures, 0);
    EXPECT_EQ(image.GetPixel(28, 4).g, 1.0f);

    recorder.Reset();
    // No target is activated before this clear: it reaches the small surface only because the
    // read-back left that one bound and not its resolve surface.
    gl->ClearTargets(GL_COLOR_BUFFER_BIT, blue, 0, 1.0f);
    ASSERT_TRUE(readBack(small, 32, context));
    EXPECT_EQ(*context.readbackResolve, kept);
    EXPECT_EQ(recorder.Counts().glGenTextures, 0);
    EXPECT_EQ(recorder.Counts().glDeleteTextures, 0);
    EXPECT_EQ(recorder.Counts().glBlitFramebuffer, 1);
    // Column 28 was green at the first read-back. Blue now means the kept surface was resolved
    // into again and did not hand back old pixels.
    EXPECT_EQ(image.GetPixel(28, 4).b, 1.0f);
    EXPECT_EQ(image.GetPixel(28, 4).g, 0.0f);

    recorder.Reset();
    manager->ActivateTarget(SetupOf(large));
    manager->FlushTarget();
    PaintHalves(*gl, 48, 32);
    ASSERT_TRUE(readBack(large, 48, context));
    EXPECT_EQ((*context.readbackResolve)->width, 48);
    // The one deletion is the 32 wide surface, which cannot hold 48 columns.
    EXPECT_EQ(recorder.Counts().glDeleteTextures, 1);
    EXPECT_EQ(image.GetPixel(44, 4).g, 1.0f);

    recorder.Reset();
    // Only this copy loses the slot. The surface kept through context stays, so the counts show
    // one texture made and deleted by the read-back itself.
    DeviceContextGLES perReadback = context;
    perReadback.readbackResolve = nullptr;
    ASSERT_TRUE(readBack(large, 48, perReadback));
    EXPECT_EQ(recorder.Counts().glGenTextures, 1);
    EXPECT_EQ(recorder.Counts().glDeleteTextures, 1);

    recorder.Reset();
    // The release also sets the slot to null, so a later read-back would not find a deleted
    // surface.
    ReleaseReadbackResolveGLES(context, *context.readbackResolve);
    EXPECT_EQ(*context.readbackResolve, nullptr);
    EXPECT_EQ(recorder.Counts().glDeleteTextures, 1);
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, false);
    DestroySurface(small);
    DestroySurface(large);
}
