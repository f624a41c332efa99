#pragma once

#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"

class GfxDeviceGLES;

// The device's side of its framebuffer managers: load-time clears through the device's state
// objects, so that its record of the write masks stays true, and texture deletion through the
// device's DeleteTexture.
class FramebufferHooksGLES final : public FramebufferDeviceGLES
{
public:
    FramebufferHooksGLES(GfxDeviceGLES& device, DeviceStateGLES& state);
    void ClearCurrentTarget(GLInterfaceGLES& gl, bool color, bool depth, bool stencil) override;
    void DeleteSurfaceTexture(GLInterfaceGLES& gl, int32_t textureID) override;

private:
    GfxDeviceGLES& m_Device;
};
