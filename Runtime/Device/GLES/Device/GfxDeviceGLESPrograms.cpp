#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"

#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"

// GLSL programs, their parameters and the draw path. Until programs exist no stage is active
// and a draw only brings the target up to date.

void GfxDeviceGLES::SetShadersThreadable(GpuProgram* const*, const GpuProgramParameters* const*, const uint8_t* const*)
{
}

void GfxDeviceGLES::SetShaderPropertiesCopied(const ShaderPropertySheet&) { }

bool GfxDeviceGLES::IsShaderActive(int) const
{
    return false;
}

void GfxDeviceGLES::DestroySubProgram(ShaderSubProgram*) { }

void GfxDeviceGLES::BeforeDrawCall()
{
    GetFramebufferManager().FlushTarget();
}
