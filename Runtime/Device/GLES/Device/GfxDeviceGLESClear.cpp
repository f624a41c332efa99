/*
 * Clears of the current render target run in two steps. Clear settles any pending target change,
 * then drops the flags for surfaces that do not exist, and ClearCurrentTarget opens the write
 * masks in the device state before issuing the GL clear. The second step reads the current blend,
 * depth and stencil states, so those must be set whenever the matching flag is passed.
 */
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"

#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"

#include <cstring>

namespace
{
constexpr GLbitfield kCoverageBufferBitGLES = 0x8000; // GL_COVERAGE_BUFFER_BIT_NV
} // namespace

void GfxDeviceGLES::Clear(
    uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil, const ShaderPassContext&)
{
    FramebufferManagerGLES& framebuffers = GetFramebufferManager();
    if (GetGraphicsCaps().gl.clearAtLoad && framebuffers.IsChangePending())
    {
        // An explicit clear of the whole pending target replaces its load-time clear.
        RenderTargetSetup& pending = framebuffers.PendingTarget();
        // The viewport must start at 0,0 and reach at least the size of colour surface 0. For a
        // 1280x720 surface, a 1280x719 viewport leaves the load actions alone.
        const RectInt& viewport = framebuffers.RequestedViewport();
        RenderSurfaceBase* color0 = pending.color[0];
        if (color0 != nullptr && viewport.x == 0 && viewport.y == 0 && viewport.width >= color0->width
            && viewport.height >= color0->height)
        {
            color0->loadAction = kSurfaceLoadKeep;
            if (pending.depthSurface != nullptr)
                pending.depthSurface->loadAction = kSurfaceLoadKeep;
        }
    }
    // Load actions have to be edited before this flush, and the current target read after it, so
    // that the flags below are tested against the surfaces that will be cleared.
    framebuffers.FlushTarget();

    const RenderTargetSetup& current = framebuffers.CurrentTarget();
    const RenderSurfaceGLES* depthSurface = static_cast<const RenderSurfaceGLES*>(current.depthSurface);
    const bool hasDepth = HasSurfaceAPIObject(depthSurface);
    uint32_t flags = 0;
    if ((clearFlags & kGfxClearColor) != 0 && HasSurfaceAPIObject(current.color[0]))
        flags |= kGfxClearColor;
    if ((clearFlags & kGfxClearDepth) != 0 && hasDepth)
        flags |= kGfxClearDepth;
    // Stencil needs a depth surface whose format row includes stencil; a back buffer is accepted
    // without that lookup.
    if ((clearFlags & kGfxClearStencil) != 0 && hasDepth
        && (depthSurface->isBackBuffer || m_GL.tables.IsDepthStencilRow(depthSurface->formatRow)))
        flags |= kGfxClearStencil;
    ClearCurrentTarget(flags, color, depth, int(stencil));
}

void GfxDeviceGLES::ClearCurrentTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    GLbitfield bits = 0;
    if ((clearFlags & kGfxClearColor) != 0)
    {
        // glClear obeys the colour write mask, so the current blend state is copied with all
        // channels writable. The former state is not put back by this method.
        BlendStateDesc desc;
        std::memcpy(&desc, m_State.blendState->descriptor, sizeof(desc));
        desc.writeMask = kColorWriteAll;
        ApplyBlendState(reinterpret_cast<const BlendStateGLES*>(CreateBlendState(desc)));
        bits |= GL_COLOR_BUFFER_BIT;
        if (GetGraphicsCaps().gl.hasCoverageSample)
            bits |= kCoverageBufferBitGLES;
    }
    if ((clearFlags & kGfxClearDepth) != 0)
    {
        // Depth is cleared only while depth writes are on. The first field is forced to 1 and the
        // second is carried over from the current state.
        const DepthStateDesc desc {1, m_State.depthState->descriptor[1]};
        ApplyDepthState(reinterpret_cast<const DepthStateGLES*>(CreateDepthState(desc)));
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if ((clearFlags & kGfxClearStencil) != 0)
    {
        StencilStateDesc desc;
        std::memcpy(&desc, m_State.stencilState->descriptor, sizeof(desc));
        // The stencil write mask also limits glClear; 255 opens all eight bits.
        desc.writeMask = 255;
        // A negative stored reference is replaced by 0 before the state is set.
        const int reference = m_State.stencilReference < 0 ? 0 : m_State.stencilReference;
        SetStencilState(CreateStencilState(desc), reference);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    m_GL.ClearTargets(bits, rgba, stencil, depth);
}
