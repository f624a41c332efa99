#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"

#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Platform/GLContext/GLContext.h"

#include <tuple>

namespace
{
const RenderSurfaceGLES* AsGLESSurface(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderSurfaceGLES*>(surface);
}

bool IsEmptyRect(const RectInt& rect)
{
    return rect.x == 0 && rect.y == 0 && rect.width == 0 && rect.height == 0;
}
} // namespace

FramebufferKeyGLES FramebufferKeyGLES::FromSetup(const RenderTargetSetup& setup)
{
    FramebufferKeyGLES key;
    key.colorCount = uint32_t(setup.colorCount < 0 ? 0 : setup.colorCount);
    if (key.colorCount > uint32_t(RenderTargetSetup::kMaxColorSurfaces))
        key.colorCount = RenderTargetSetup::kMaxColorSurfaces;
    if (key.colorCount == 1 && !HasSurfaceAPIObject(setup.color[0]))
        key.colorCount = 0;
    for (uint32_t i = 0; i < key.colorCount; ++i)
    {
        const RenderSurfaceGLES* color = AsGLESSurface(setup.color[i]);
        if (!HasSurfaceAPIObject(color))
            continue;
        key.colorTextures[i] = uint32_t(color->textureID);
        key.colorRenderbuffers[i] = color->renderbuffer;
    }
    const RenderSurfaceGLES* depth = AsGLESSurface(setup.depthSurface);
    if (HasSurfaceAPIObject(depth))
    {
        key.hasDepth = true;
        key.depthTexture = uint32_t(depth->textureID);
        key.depthRenderbuffer = depth->renderbuffer;
        key.depthStencilRenderbuffer = depth->stencilRenderbuffer;
    }
    key.mipLevel = setup.mipLevel;
    key.cubeFace = setup.cubeFace;
    return key;
}

bool FramebufferKeyGLES::operator<(const FramebufferKeyGLES& other) const
{
    if (colorCount != other.colorCount)
        return colorCount < other.colorCount;
    for (uint32_t i = 0; i < colorCount; ++i)
    {
        if (colorTextures[i] != other.colorTextures[i])
            return colorTextures[i] < other.colorTextures[i];
        if (colorRenderbuffers[i] != other.colorRenderbuffers[i])
            return colorRenderbuffers[i] < other.colorRenderbuffers[i];
    }
    if (hasDepth != other.hasDepth)
        return hasDepth < other.hasDepth;
    if (hasDepth)
    {
        const auto mine = std::tie(depthRenderbuffer, depthTexture, depthStencilRenderbuffer);
        const auto theirs = std::tie(other.depthRenderbuffer, other.depthTexture, other.depthStencilRenderbuffer);
        if (mine != theirs)
            return mine < theirs;
    }
    if (mipLevel != other.mipLevel)
        return mipLevel < other.mipLevel;
    return cubeFace < other.cubeFace;
}

FramebufferManagerGLES::FramebufferManagerGLES(GLInterfaceGLES& gl, ContextResourcesGLES& context)
    : m_Context(context)
    , m_GL(gl)
{
}

GLuint FramebufferManagerGLES::GetOrCreateFramebuffer(const RenderTargetSetup& setup)
{
    const FramebufferKeyGLES key = FramebufferKeyGLES::FromSetup(setup);
    const auto found = m_Framebuffers.find(key);
    if (found != m_Framebuffers.end())
        return found->second;

    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLenum target = caps.gl.framebufferTarget != 0 ? GLenum(caps.gl.framebufferTarget) : GLenum(GL_FRAMEBUFFER);
    const GLuint framebuffer = m_GL.GenFramebuffer();
    const GLuint previous = m_GL.BoundFramebuffer(0);
    m_GL.BindFramebuffer(0, framebuffer);
    // Render textures attach their GL textures once the texture records exist; surfaces backed
    // by renderbuffers attach here.
    for (uint32_t i = 0; i < key.colorCount; ++i)
        if (key.colorRenderbuffers[i] != 0)
            m_GL.gl.glFramebufferRenderbuffer(
                target, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, key.colorRenderbuffers[i]);
    if (key.hasDepth && key.depthRenderbuffer != 0)
    {
        m_GL.gl.glFramebufferRenderbuffer(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, key.depthRenderbuffer);
        const RenderSurfaceGLES* depth = AsGLESSurface(setup.depthSurface);
        const bool depthStencil = m_GL.tables.IsDepthStencilRow(depth->formatRow);
        const GLuint stencil = key.depthStencilRenderbuffer != 0 ? key.depthStencilRenderbuffer : key.depthRenderbuffer;
        m_GL.gl.glFramebufferRenderbuffer(
            target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, caps.hasStencil && depthStencil ? stencil : 0);
    }
    if (key.colorCount > 0 && caps.gl.hasDrawBuffers)
    {
        GLenum buffers[RenderTargetSetup::kMaxColorSurfaces];
        for (uint32_t i = 0; i < key.colorCount; ++i)
            buffers[i] = HasSurfaceAPIObject(setup.color[i]) ? GLenum(GL_COLOR_ATTACHMENT0 + i) : GLenum(GL_NONE);
        m_GL.SetDrawBuffers(int(key.colorCount), buffers);
    }
    else if (key.colorCount == 0 && caps.gl.needsDrawBufferNone)
    {
        const GLenum none = GL_NONE;
        m_GL.SetDrawBuffers(1, &none);
    }
    m_GL.BindFramebuffer(0, previous);
    m_Framebuffers.emplace(key, framebuffer);
    return framebuffer;
}

void FramebufferManagerGLES::BuildDefaultTarget()
{
    m_DefaultTarget = RenderTargetSetup();
    m_DefaultTarget.color[0] = &m_DefaultColor;
    m_DefaultTarget.depthSurface = &m_DefaultDepth;
    m_DefaultTarget.colorCount = 1;
}

void FramebufferManagerGLES::SetDefaultTarget(const RenderSurfaceBase* color, const RenderSurfaceBase* depth, GLuint name)
{
    m_DefaultColor = *AsGLESSurface(color);
    m_DefaultDepth = *AsGLESSurface(depth);
    BuildDefaultTarget();
    m_Framebuffers[FramebufferKeyGLES::FromSetup(m_DefaultTarget)] = name;
    m_DefaultFramebuffer = name;
}

void FramebufferManagerGLES::RegisterFramebuffer(const RenderTargetSetup& setup, GLuint name)
{
    m_Framebuffers[FramebufferKeyGLES::FromSetup(setup)] = name;
}

void FramebufferManagerGLES::ActivateTarget(const RenderTargetSetup& setup)
{
    // Leaving the current target: attachments whose contents are not needed afterwards.
    uint32_t invalidColors = 0;
    bool invalidDepth = false;
    for (int i = 0; i < m_CurrentTarget.colorCount && i < RenderTargetSetup::kMaxColorSurfaces; ++i)
        if (RenderSurfaceBase* color = m_CurrentTarget.color[i]; color != nullptr && color->storeAction == kSurfaceStoreDontCare)
        {
            color->storeAction = kSurfaceStoreKeep;
            invalidColors |= 1u << i;
        }
    if (RenderSurfaceBase* depth = m_CurrentTarget.depthSurface; depth != nullptr && depth->storeAction == kSurfaceStoreDontCare)
    {
        depth->storeAction = kSurfaceStoreKeep;
        invalidDepth = true;
    }
    if (invalidColors != 0 || invalidDepth)
        InvalidateAttachments(invalidColors, invalidDepth);

    m_PendingTarget = setup;
    m_PendingValid = true;
    RenderSurfaceBase* color = m_PendingTarget.color[0];
    if (color == nullptr || color->width == 0 || color->height == 0)
        m_PendingTarget.color[0] = color = &m_DefaultColor;
    if (RenderSurfaceBase* depth = m_PendingTarget.depthSurface; depth != nullptr && (depth->width == 0 || depth->height == 0))
        m_PendingTarget.depthSurface = &m_DefaultDepth;
    m_ChangePending = true;
    m_RequestedViewport = RectInt {0, 0, color->width, color->height};
    m_RequestedScissor = m_RequestedViewport;
    m_PendingFramebuffer = GetOrCreateFramebuffer(m_PendingTarget);
}

void FramebufferManagerGLES::ActivateByIndex(int which, bool contentsNotNeeded)
{
    RenderTargetSetup& target = which == 0 ? m_DefaultTarget : which == 1 ? m_PendingTarget : m_CurrentTarget;
    if (contentsNotNeeded)
    {
        target.colorLoadAction[0] = kSurfaceLoadDontCare;
        target.depthLoadAction = kSurfaceLoadDontCare;
        if (target.color[0] != nullptr)
            target.color[0]->loadAction = kSurfaceLoadDontCare;
        if (target.depthSurface != nullptr)
            target.depthSurface->loadAction = kSurfaceLoadDontCare;
    }
    const RenderTargetSetup copy = target;
    ActivateTarget(copy);
}

void FramebufferManagerGLES::ApplyViewportAndScissor()
{
    if (!(m_AppliedViewport == m_RequestedViewport))
    {
        const RectInt& v = m_RequestedViewport;
        m_GL.gl.glViewport(v.x, v.y, v.width, v.height);
        m_AppliedViewport = v;
    }
    if (!(m_AppliedScissor == m_RequestedScissor))
    {
        const RectInt& s = m_RequestedScissor;
        m_GL.gl.glScissor(s.x, s.y, s.width, s.height);
        m_AppliedScissor = s;
    }
}

void FramebufferManagerGLES::FlushTarget()
{
    if (!m_ChangePending)
        return;
    m_CurrentTarget = m_PendingTarget;
    m_CurrentFramebuffer = m_PendingFramebuffer;
    m_GL.BindFramebuffer(0, m_CurrentFramebuffer);
    m_CurrentValid = true;
    ApplyViewportAndScissor();

    // Load actions: contents not needed are cleared or invalidated before the first GL work.
    uint32_t notNeededColors = 0;
    for (int i = 0; i < m_CurrentTarget.colorCount && i < RenderTargetSetup::kMaxColorSurfaces; ++i)
        if (RenderSurfaceBase* color = m_CurrentTarget.color[i]; color != nullptr)
        {
            if (color->loadAction == kSurfaceLoadDontCare)
                notNeededColors |= 1u << i;
            color->loadAction = kSurfaceLoadKeep;
        }
    bool depthNotNeeded = false;
    if (RenderSurfaceBase* depth = m_CurrentTarget.depthSurface; depth != nullptr)
    {
        depthNotNeeded = depth->loadAction == kSurfaceLoadDontCare;
        depth->loadAction = kSurfaceLoadKeep;
    }
    // The pending flag clears first: the load-time clear below flushes the target itself.
    m_ChangePending = false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.gl.discardAtLoad)
        InvalidateAttachments(notNeededColors, depthNotNeeded);
    if (caps.gl.clearAtLoad && ((notNeededColors & 1) != 0 || depthNotNeeded))
    {
        uint32_t flags = (notNeededColors & 1) != 0 ? kGfxClearColor : 0u;
        if (depthNotNeeded)
            flags |= kGfxClearDepth | kGfxClearStencil;
        if (GfxDeviceGLES* device = GetRealGfxDeviceGLES())
            device->ClearCurrentTarget(flags, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    }
}

void FramebufferManagerGLES::RequestViewport(const RectInt& rect)
{
    m_RequestedViewport = rect;
    if (!m_ChangePending && !(m_AppliedViewport == rect))
    {
        m_GL.gl.glViewport(rect.x, rect.y, rect.width, rect.height);
        m_AppliedViewport = rect;
    }
}

void FramebufferManagerGLES::RequestScissor(const RectInt& rect)
{
    m_RequestedScissor = rect;
    if (!m_ChangePending && !(m_AppliedScissor == rect))
    {
        m_GL.gl.glScissor(rect.x, rect.y, rect.width, rect.height);
        m_AppliedScissor = rect;
    }
}

void FramebufferManagerGLES::ForgetBinding()
{
    m_ChangePending = true;
    m_CurrentFramebuffer = m_GL.BoundFramebuffer(0);
    m_AppliedViewport = RectInt();
    m_AppliedScissor = RectInt();
}

void FramebufferManagerGLES::RebuildDefaultTarget()
{
    m_DefaultColor = RenderSurfaceGLES {};
    m_DefaultColor.isColor = true;
    m_DefaultColor.isBackBuffer = true;
    m_DefaultColor.dimension = 2;
    m_DefaultColor.depth = 1;
    m_DefaultDepth = RenderSurfaceGLES {};
    m_DefaultDepth.isBackBuffer = true;
    m_DefaultDepth.dimension = 2;
    m_DefaultDepth.depth = 1;
    // Without display surfaces from the host the placeholders take the context's back buffer.
    m_DefaultColor.width = m_DefaultDepth.width = GetMasterBackBufferWidthGLES();
    m_DefaultColor.height = m_DefaultDepth.height = GetMasterBackBufferHeightGLES();
    BuildDefaultTarget();
    if (m_DefaultFramebuffer == kGLNoName)
        m_DefaultFramebuffer = m_GL.GenFramebuffer();
    m_Framebuffers[FramebufferKeyGLES::FromSetup(m_DefaultTarget)] = m_DefaultFramebuffer;

    m_ChangePending = true;
    m_CurrentFramebuffer = m_GL.BoundFramebuffer(0);
    m_AppliedViewport = RectInt();
    m_AppliedScissor = RectInt();
    if (!m_PendingValid || IsEmptyRect(m_RequestedViewport))
        ActivateTarget(m_DefaultTarget);
}

void FramebufferManagerGLES::ForgetFramebuffers()
{
    m_Framebuffers.clear();
    m_PendingValid = m_CurrentValid = false;
    m_ChangePending = true;
}

void FramebufferManagerGLES::InvalidateAttachments(uint32_t colorMask, bool depth)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.gl.hasInvalidateFramebuffer)
        return;
    GLenum attachments[RenderTargetSetup::kMaxColorSurfaces + 2];
    int count = 0;
    const bool systemFramebuffer = m_GL.BoundFramebuffer(0) == 0;
    for (int i = 0; i < RenderTargetSetup::kMaxColorSurfaces; ++i)
        if ((colorMask & (1u << i)) != 0)
            attachments[count++] = systemFramebuffer ? GLenum(GL_COLOR) : GLenum(GL_COLOR_ATTACHMENT0 + i);
    if (depth)
    {
        if (systemFramebuffer)
        {
            const RenderSurfaceGLES* current = AsGLESSurface(m_CurrentTarget.depthSurface);
            // The back buffer's depth record carries no format row; it always has depth.
            if (current != nullptr && (current->isBackBuffer || m_GL.tables.IsDepthStencilRow(current->formatRow)))
            {
                attachments[count++] = GL_DEPTH;
                attachments[count++] = GL_STENCIL;
            }
        }
        else
        {
            attachments[count++] = GL_DEPTH_ATTACHMENT;
            attachments[count++] = GL_STENCIL_ATTACHMENT;
        }
    }
    if (count == 0)
        return;
    // The entry point falls back to the discard extension's where that is what the driver has.
    if (m_GL.gl.glInvalidateFramebuffer != nullptr)
        m_GL.gl.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
}
