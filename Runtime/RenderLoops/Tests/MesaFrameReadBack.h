#pragma once

#include "Platform/GLContext/GLContext.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The back buffer as the last frame left it, one RGBA word per pixel, bottom row first.
inline std::vector<uint32_t> ReadBackFrameGLES(GfxDeviceGLES& device)
{
    const int width = GetMasterBackBufferWidthGLES();
    const int height = GetMasterBackBufferHeightGLES();
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    RenderTexture::SetBackBufferActive();
    device.GetGLInterface().gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The red byte of the frame at the screen point of `world`.
inline int RedAtWorldPoint(const std::vector<uint32_t>& pixels, const Camera& camera, const Vector3f& world)
{
    Vector3f screen;
    EXPECT_TRUE(camera.WorldToScreenPoint(world, screen));
    const int width = GetMasterBackBufferWidthGLES();
    return int(pixels[size_t(int(screen.y)) * size_t(width) + size_t(int(screen.x))] & 0xFFu);
}
