/*
 * Builds a real GL ES device for each surface test, tears it down again, and offers short ways to
 * make surfaces and textures, clear, and read a pixel. SetUp makes the GL context first, then the
 * device, then targets the back buffer. The helpers use the device and pointers taken from it, so
 * they work only between SetUp and TearDown. ClearBound and ReadPixel act on whatever framebuffer
 * is bound for drawing.
 */
#include "Runtime/Device/GLES/Tests/SurfaceTestSupport.h"

#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Image/TextureFormat.h"

void SurfaceTestGLES::SetUp()
{
    // A skip leaves device null, which is why TearDown tests it.
    if (!MakeTestGLContext(2))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    RegisterGfxDeviceGLES();
    SetHostRenderingApi(kHostRenderingApiOpenGLES3);
    device = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
    ASSERT_NE(device, nullptr);
    gl = &device->GetGLInterface();
    state = &device->GetState();
    manager = &device->GetFramebufferManager();
    context = device->GetSurfaceContext();
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, false);
    manager->FlushTarget();
}

void SurfaceTestGLES::TearDown()
{
    if (device != nullptr)
        DestroyGfxDevice(device);
    device = nullptr;
    SetHostRenderingApi(kHostRenderingApiNone);
    // caps is a reference to the process-wide capabilities, so this wipes the flags a test changed
    // before the next test sees them.
    caps = GraphicsCaps {};
    MakeMasterContextCurrentGLES();
}

RenderSurfaceGLES* SurfaceTestGLES::MakeColorSurface(int width, int height, int format, uint32_t flags)
{
    // One sample per pixel. Tests that need multisampling call the device themselves with 4
    // samples and texture id 0.
    return AsSurfaceGLES(device->CreateRenderColorSurface(device->CreateTextureID(), width, height, 1, 1, 2, format, flags));
}

RenderSurfaceGLES* SurfaceTestGLES::MakeDepthSurface(int width, int height, int depthFormat)
{
    return AsSurfaceGLES(device->CreateRenderDepthSurface(0, width, height, 1, 2, depthFormat, 0));
}

void SurfaceTestGLES::DestroySurface(RenderSurfaceGLES* surface)
{
    RenderSurfaceBase* base = surface;
    device->DestroyRenderSurface(base, 0);
}

RenderTargetSetup SurfaceTestGLES::SetupOf(RenderSurfaceGLES* color, RenderSurfaceGLES* depth)
{
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.depthSurface = depth;
    return setup;
}

void SurfaceTestGLES::ClearBound(float r, float g, float b, float a)
{
    const float colour[4] = {r, g, b, a};
    // glClear obeys the colour mask, so one left by an earlier draw would keep channels from being
    // written. The scissor is not touched and still limits the clear.
    gl->gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->ClearTargets(GL_COLOR_BUFFER_BIT, colour, 0, 1.0f);
}

std::array<uint8_t, 4> SurfaceTestGLES::ReadPixel(int x, int y)
{
    std::array<uint8_t, 4> pixel = {};
    // glReadPixels takes from the read binding (1), so the draw framebuffer (0) is bound there for
    // the call. The old binding returns afterwards, leaving the state under test unchanged.
    const GLuint read = gl->BoundFramebuffer(1);
    gl->BindFramebuffer(1, gl->BoundFramebuffer(0));
    gl->gl.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    gl->BindFramebuffer(1, read);
    return pixel;
}

int32_t SurfaceTestGLES::MakeTexture(int width, int height, const uint8_t* rgba)
{
    const int32_t id = device->CreateTextureID();
    device->UploadTexture2D(id, 2, rgba, size_t(width) * size_t(height) * 4, width, height, kTexFormatRGBA32, 1, 0, 0);
    GfxSamplerSettings nearest;
    // Nearest filtering returns texel values unmixed, which the exact pixel comparisons depend on.
    nearest.filterMode = 0;
    nearest.wrapMode = 1;
    device->SetTextureParams(id, 2, nearest);
    return id;
}
