/*
 * Gives framebuffer managers a way to clear and delete textures through the device, held by
 * reference, so the device must outlive this object.
 */
#pragma once

#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"

class GfxDeviceGLES;

// The device's side of its framebuffer managers.
class FramebufferHooksGLES final : public FramebufferDeviceGLES
{
public:
    explicit FramebufferHooksGLES(GfxDeviceGLES& device);
    void ClearCurrentTarget(GLInterfaceGLES& gl, bool color, bool depth, bool stencil) override;
    void DeleteSurfaceTexture(GLInterfaceGLES& gl, int32_t textureID) override;

private:
    GfxDeviceGLES& m_Device;
};
