/*
 * Clears viewports, draws immediate-mode quads and procedural geometry, and binds render targets,
 * all by way of the graphics device. ClearViewport uses the device's own clear where that can
 * respect the viewport and otherwise falls back to DrawClearQuad, which draws with a pass of the
 * clear shader. That pass is applied through a replaceable function pointer shared by the whole
 * file. The procedural draws check the device's capabilities first and add to the frame statistics
 * only after drawing.
 */
#include "Runtime/Cameras/Drawing/DrawUtil.h"

#include "Runtime/Cameras/Drawing/DeviceMatricesScope.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Device/RenderTargetSetup.h"
#include "Runtime/Materials/PassApplication.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <algorithm>

namespace
{
// Never null, since the setter turns null back into the default; DrawClearQuad therefore calls it
// unchecked.
ApplyClearShaderPassFunction gApplyClearShaderPass = &ApplyClearShaderPass;

// The five consecutive draw counters: batches and draw calls, then triangles, primitives and
// vertices.
void AddProceduralDrawStats(GfxDevice& device, int drawCount, int elementCount)
{
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.batches += drawCount;
    stats.drawCalls += drawCount;
    stats.triangles += elementCount;
    stats.primitives += elementCount;
    stats.vertices += elementCount;
}
} // namespace

bool ApplyClearShaderPass(int pass, ShaderPassContext& context)
{
    Shader* shader = Shader::GetClearShader();
    // Exactly eight passes are required because the pass index is a three-bit value, 0 to 7.
    if (shader == nullptr || ActiveSubShaderPassCount(*shader) != 8)
        return false;
    const ShaderDef::RuntimeShader& runtime = *shader->GetRuntimeShader();
    ShaderDef::ApplyPass(*runtime.subShaders[size_t(runtime.activeSubShader)]->passes[size_t(pass)], 0, nullptr, context,
        shader);
    return true;
}

void SetApplyClearShaderPassFunction(ApplyClearShaderPassFunction function)
{
    gApplyClearShaderPass = function != nullptr ? function : &ApplyClearShaderPass;
}

void ClearViewport(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil,
    ShaderPassContext& context)
{
    GfxDevice& device = *GetGfxDevice();
    const RectInt viewport = device.GetViewport();
    // The device's answer, not the bound surface record's: a threaded device's record may carry
    // no size of its own.
    const bool wholeTarget = viewport.x == 0 && viewport.y == 0 && viewport.width == device.GetCurrentTargetWidth()
        && viewport.height == device.GetCurrentTargetHeight();
    // A device that cannot clear just a viewport may clear directly only if the viewport is the
    // whole target. A 960 wide viewport on a 1920 wide target gets the quad.
    if (GetGraphicsCaps().supportsViewportClear || wholeTarget)
        device.Clear(clearFlags, color, depth, stencil, context);
    else
        DrawClearQuad(clearFlags, color, context);
}

void DrawClearQuad(uint32_t clearFlags, const ColorRGBAf& color, ShaderPassContext& context)
{
    // The low three flag bits pick the pass, so flags 5 use pass 5. On failure nothing is drawn
    // and the device state set below is untouched.
    if (!gApplyClearShaderPass(int(clearFlags & 7), context))
        return;
    GfxDevice& device = *GetGfxDevice();
    // The quad is drawn with the flag at 0; the caller's value is put back after the draw.
    const int32_t drawMode = device.GetDrawModeFlag();
    device.SetDrawModeFlag(0);
    // Must be constructed before the projection changes below, so that the caller's matrices
    // return when the function ends.
    DeviceMatricesScope matrices;
    ApplyFullScreenOrtho(false, device, -1.0f, 100.0f);
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    device.ImmediateColor(color.r, color.g, color.b, color.a);
    device.ImmediateVertex(0.0f, 0.0f, -100.0f);
    device.ImmediateVertex(0.0f, 1.0f, -100.0f);
    device.ImmediateVertex(1.0f, 1.0f, -100.0f);
    device.ImmediateVertex(1.0f, 0.0f, -100.0f);
    device.ImmediateEnd();
    device.SetDrawModeFlag(drawMode);
}

void DrawBlitQuad(GfxDevice& device, bool flip, float u, float v)
{
    // a is the v coordinate along y = 0 and b the one along y = 1; flipping swaps them. With v = 1
    // and flip, the edge at y = 0 samples 1. Matrices and shader pass are left to the caller.
    const float a = flip ? v : 0.0f;
    const float b = flip ? 0.0f : v;
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    device.ImmediateTexCoordAll(0.0f, a, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, 0.1f);
    device.ImmediateTexCoordAll(0.0f, b, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(u, b, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(u, a, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, 0.1f);
    device.ImmediateEnd();
}

void DrawProcedural(int topology, int vertexCount, int instanceCount)
{
    // A single instance needs no instancing support and passes on any device.
    if (instanceCount > 1 && !GetGraphicsCaps().supportsInstancing)
    {
        RADIR_LOG_ERROR("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GfxDevice& device = *GetGfxDevice();
    device.DrawNullGeometry(topology, vertexCount, instanceCount);
    // Counts one draw whatever the number of instances; 6 vertices in 10 instances add 60
    // elements.
    AddProceduralDrawStats(device, 1, vertexCount * instanceCount);
}

void DrawProceduralIndirect(int topology, ComputeBufferID argumentBuffer, uint32_t argumentOffset)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.supportsInstancing || !caps.supportsComputeShaders)
    {
        RADIR_LOG_ERROR("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (argumentBuffer == 0)
    {
        RADIR_LOG_ERROR("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice& device = *GetGfxDevice();
    device.DrawNullGeometryIndirect(topology, argumentBuffer, argumentOffset);
    // The real counts sit in the argument buffer and are not read here, so a single element is
    // recorded.
    AddProceduralDrawStats(device, 1, 1);
}

void SetRenderTargetsFromSurfaces(GfxDevice& device, int colorCount, RenderSurfaceBase* const* colorSurfaces,
    RenderSurfaceBase* depthSurface, int mipLevel, int cubeFace, int flags)
{
    RenderTargetSetup setup;
    // Keeps the loop inside the setup's fixed arrays; surfaces past the maximum are not bound and
    // keep their actions.
    setup.colorCount = std::clamp(colorCount, 0, RenderTargetSetup::kMaxColorSurfaces);
    for (int i = 0; i < setup.colorCount; ++i)
    {
        RenderSurfaceBase* surface = colorSurfaces[i];
        // A null surface still takes its slot, so later surfaces keep their indices.
        setup.color[i] = surface;
        if (surface == nullptr)
            continue;
        setup.colorLoadAction[i] = surface->loadAction;
        setup.colorStoreAction[i] = surface->storeAction;
        // The actions move into the setup and are reset on the surface, so they apply to this one
        // binding. The depth surface is treated the same way.
        surface->loadAction = 0;
        surface->storeAction = 0;
    }
    setup.depthSurface = depthSurface;
    if (depthSurface != nullptr)
    {
        setup.depthLoadAction = depthSurface->loadAction;
        setup.depthStoreAction = depthSurface->storeAction;
        depthSurface->loadAction = 0;
        depthSurface->storeAction = 0;
    }
    setup.mipLevel = mipLevel;
    setup.cubeFace = cubeFace;
    setup.flags = flags;
    device.SetRenderTargets(setup);
}
