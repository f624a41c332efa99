#pragma once

#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/Surfaces/DeviceContextGLES.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

#include <array>

// A GL ES 3 device made as graphics start-up makes it, targeting the context's back buffer;
// destroyed after each test.
class SurfaceTestGLES : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A colour render texture of a render-texture format (0 RGBA8), with a new texture id.
    RenderSurfaceGLES* MakeColorSurface(int width, int height, int format = 0, uint32_t flags = 0);
    RenderSurfaceGLES* MakeDepthSurface(int width, int height, int depthFormat = 2);
    void DestroySurface(RenderSurfaceGLES* surface);
    static RenderTargetSetup SetupOf(RenderSurfaceGLES* color, RenderSurfaceGLES* depth = nullptr);
    // Clears the bound framebuffer with GL alone.
    void ClearBound(float r, float g, float b, float a);
    std::array<uint8_t, 4> ReadPixel(int x, int y);
    // A 2D RGBA32 texture of the given pixels, nearest-filtered, with a new texture id.
    int32_t MakeTexture(int width, int height, const uint8_t* rgba);

    GfxDeviceGLES* device = nullptr;
    GLInterfaceGLES* gl = nullptr;
    DeviceStateGLES* state = nullptr;
    FramebufferManagerGLES* manager = nullptr;
    DeviceContextGLES context;
    GraphicsCaps& caps = GetGraphicsCaps();
};
