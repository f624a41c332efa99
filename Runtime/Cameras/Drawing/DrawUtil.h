#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/Device/GfxDeviceTypes.h"

#include <cstdint>

class GfxDevice;
struct RenderSurfaceBase;
struct ShaderPassContext;

// Small drawing operations between the render code and the device.

// Clears the current viewport of the active target: through the device when the viewport covers
// the whole target (or the device clears any viewport), else by drawing the clear quad.
void ClearViewport(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil,
    ShaderPassContext& context);
// The clear as geometry: pass (flags & 7) of the clear shader, one quad over the viewport at
// depth -100. Skipped silently without a clear shader of 8 passes.
void DrawClearQuad(uint32_t clearFlags, const ColorRGBAf& color, ShaderPassContext& context);
// Applies pass `pass` of the clear shader's active subshader; false when there is no clear shader
// or its subshader does not have 8 passes. Tests replace it (null restores the built-in one).
using ApplyClearShaderPassFunction = bool (*)(int pass, ShaderPassContext& context);
bool ApplyClearShaderPass(int pass, ShaderPassContext& context);
void SetApplyClearShaderPassFunction(ApplyClearShaderPassFunction function);

// The full-screen quad of blits; texture v runs from v down to 0 when flipped.
void DrawBlitQuad(GfxDevice& device, bool flip, float u, float v);

void DrawProcedural(int topology, int vertexCount, int instanceCount);
void DrawProceduralIndirect(int topology, ComputeBufferID argumentBuffer, uint32_t argumentOffset);

// Binds up to 8 colour surfaces and a depth surface, handing each surface's pending load and
// store actions to the set-up and clearing them on the surface.
void SetRenderTargetsFromSurfaces(GfxDevice& device, int colorCount, RenderSurfaceBase* const* colorSurfaces,
    RenderSurfaceBase* depthSurface, int mipLevel, int cubeFace, int flags);
