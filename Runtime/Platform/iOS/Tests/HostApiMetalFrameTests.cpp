#include "Runtime/Device/Metal/MetalTextureEntryPool.h"
#include "Runtime/Device/Metal/Tests/MetalTestDevice.h"
#include "Runtime/Device/ScreenshotDeviceServices.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiSurfaces.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/Screenshots.h"

#include <vector>

namespace
{
using HostApiMetalFrame = MetalDeviceTest;

// A host frame on the Metal device: the start opens the command buffer and the display's
// targets, the end commits what the device hands back.
TEST_F(HostApiMetalFrame, StartOpensTheFrameAndEndCommitsItsCommandBuffer)
{
    HostApiStartFrame(&m_Color, &m_Depth);
    ASSERT_NE(MetalCurrentCommandBuffer(), nullptr);
    const mtl::CommandBufferRef commands = MetalCurrentCommandBuffer();
    EXPECT_EQ(GetMetalState().passState, RenderPassState::Pending);
    EXPECT_EQ(GetMetalState().setup.color[0], &GetMetalState().defaultColor);

    HostApiEndFrame();
    EXPECT_EQ(MetalCurrentCommandBuffer(), nullptr);
    EXPECT_TRUE(commands->committed);
    EXPECT_EQ(GetMetalState().completedFrame.load(), GetMetalState().frameNumber.load());
}

// The display's engine surfaces over host textures: a multisampled colour surface resolves into
// its second texture and samples it through its id; turning it into a dummy drops the textures.
TEST_F(HostApiMetalFrame, HostSurfacesWrapTheHostsTexturesAndADummyLetsThemGo)
{
    const mtl::TextureRef aa = NewTexture(mtl::kPixelFormatBGRA8Unorm, 16, 8, 4);
    const mtl::TextureRef resolved = NewTexture(mtl::kPixelFormatBGRA8Unorm, 16, 8);
    const RenderSurfaceDesc desc {16, 8, 1, 4, 1};
    RenderSurfaceBase* color = HostApiCreateColorSurfaceMTL(nullptr, aa, resolved, desc);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(AsMetalSurface(color)->texture, aa);
    EXPECT_EQ(AsMetalSurface(color)->secondTexture, resolved);
    EXPECT_EQ(color->samples, 4);
    EXPECT_EQ(color->width, 16);
    ASSERT_NE(color->textureID, 0);
    ASSERT_NE(FindMetalTextureEntry(color->textureID), nullptr);
    EXPECT_EQ(FindMetalTextureEntry(color->textureID)->texture, resolved);
    const int32_t id = color->textureID;
    EXPECT_EQ(HostApiCreateColorSurfaceMTL(color, resolved, nullptr, RenderSurfaceDesc {16, 8, 1, 1, 1}), color);
    EXPECT_EQ(color->textureID, id) << "updated in place under its id";
    EXPECT_EQ(FindMetalTextureEntry(id)->texture, resolved);

    EXPECT_EQ(HostApiCreateDummyRenderSurface(color, true, RenderSurfaceDesc {32, 16, 1, 1, 1}), color);
    EXPECT_EQ(AsMetalSurface(color)->texture, nullptr);
    EXPECT_EQ(color->flags, uint32_t(kSurfaceNoStorage));
    EXPECT_EQ(color->textureID, 0);
    EXPECT_EQ(FindMetalTextureEntry(id), nullptr);
    EXPECT_EQ(color->width, 32);

    RenderSurfaceBase* depth = HostApiCreateDepthSurfaceMTL(nullptr, m_Depth.texture, m_Depth.secondTexture, desc);
    ASSERT_NE(depth, nullptr);
    EXPECT_FALSE(depth->isColor);
    EXPECT_EQ(AsMetalSurface(depth)->secondTexture, m_Depth.secondTexture);
    HostApiSetRenderTarget(color, depth);
    EXPECT_EQ(GetMetalState().setup.color[0], color);
    EXPECT_EQ(GetMetalState().setup.depthSurface, depth);
    HostApiDestroyRenderSurface(color);
    HostApiDestroyRenderSurface(depth);
}

// A rebuilt main surface becomes the device's back buffer and its current target at once.
TEST_F(HostApiMetalFrame, ARecreatedMainSurfaceBecomesTheBackBufferAndTheTarget)
{
    const mtl::TextureRef texture = NewTexture(mtl::kPixelFormatBGRA8Unorm, 20, 10);
    const RenderSurfaceDesc desc {20, 10, 1, 1, 1};
    RenderSurfaceBase* color = HostApiCreateColorSurfaceMTL(nullptr, texture, nullptr, desc);
    RenderSurfaceBase* depth = HostApiCreateDepthSurfaceMTL(nullptr, m_Depth.texture, m_Depth.secondTexture, desc);
    HostApiMainSurfaceRecreated(color, depth);
    EXPECT_EQ(AsMetalSurface(m_Device->GetBackBufferColorSurface())->texture, texture);
    EXPECT_EQ(m_Device->GetBackBufferColorSurface()->width, 20);
    EXPECT_EQ(GetMetalState().setup.color[0], color);
    EXPECT_EQ(GetMetalState().setup.depthSurface, depth);
    HostApiMainSurfaceRecreated(color, nullptr); // a surface without depth does not crash
    HostApiDestroyRenderSurface(color);
    HostApiDestroyRenderSurface(depth);
}
} // namespace

namespace
{
std::vector<uint8_t> s_Written;

bool RecordScreenshot(const uint8_t* pixels, int width, int height, PngFrameEncoder&, const char*)
{
    s_Written.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    return true;
}

// At present the host takes a pending screenshot from the back buffer it set as the target.
TEST_F(HostApiMetalFrame, APendingScreenshotIsReadFromTheBackBuffer)
{
    const PlayerLoopServices savedLoop = GetPlayerLoopServices();
    PlayerLoopServices loop = savedLoop;
    loop.screenWidth = [] { return 2.0f; };
    loop.screenHeight = [] { return 1.0f; };
    SetPlayerLoopServices(loop);
    const ScreenshotServices savedShots = GetScreenshotServices();
    InstallScreenshotDeviceServices();
    ScreenshotServices services = GetScreenshotServices();
    services.writeRGBA32AsPNG = &RecordScreenshot;
    SetScreenshotServices(services);
    SetGfxDevice(m_Device);
    // The back buffer's top-left texels, BGRA {1, 2, 3, 255} and {4, 5, 6, 255}.
    const uint8_t texels[8] = {1, 2, 3, 255, 4, 5, 6, 255};
    m_Color.texture->replaceRegion(mtl::Region {0, 479, 0, 2, 1, 1}, 0, texels, 8);

    HostApiStartFrame(&m_Color, &m_Depth);
    QueueScreenshot("present.png", 0);
    ApplyRenderTargets(GetMetalState().setup);
    HostApiCaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_EQ(s_Written, (std::vector<uint8_t> {3, 2, 1, 255, 6, 5, 4, 255}));
    HostApiEndFrame();

    SetGfxDevice(nullptr);
    SetScreenshotServices(savedShots);
    SetPlayerLoopServices(savedLoop);
}
} // namespace
