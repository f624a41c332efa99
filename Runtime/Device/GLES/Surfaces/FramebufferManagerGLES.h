#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Device/GLES/GLApiGLES.h"
#include "Runtime/Device/GLES/Surfaces/RenderSurfaceGLES.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/Device/RenderTargetSetup.h"

#include <cstdint>
#include <map>

class GLInterfaceGLES;
struct ContextResourcesGLES;

// The framebuffer object a set of surfaces renders into, as the cache's key.
struct FramebufferKeyGLES
{
    uint32_t colorCount = 0; // 0 when the only colour surface has no API object
    uint32_t colorTextures[RenderTargetSetup::kMaxColorSurfaces] = {};
    uint32_t colorRenderbuffers[RenderTargetSetup::kMaxColorSurfaces] = {};
    uint32_t depthTexture = 0;
    uint32_t depthRenderbuffer = 0;
    uint32_t depthStencilRenderbuffer = 0;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;
    bool hasDepth = false;

    static FramebufferKeyGLES FromSetup(const RenderTargetSetup& setup);
    bool operator<(const FramebufferKeyGLES& other) const;
};

// Turns render-target set-ups into framebuffer objects of one GL context and applies target
// changes lazily: the bind, viewport and scissor and the load actions happen at the next
// FlushTarget, which every GL operation on the target calls first. Holds the default
// (back-buffer) target. One per context; main thread only.
class FramebufferManagerGLES
{
public:
    FramebufferManagerGLES(GLInterfaceGLES& gl, ContextResourcesGLES& context);
    FramebufferManagerGLES(const FramebufferManagerGLES&) = delete;
    FramebufferManagerGLES& operator=(const FramebufferManagerGLES&) = delete;

    GLuint GetOrCreateFramebuffer(const RenderTargetSetup& setup);
    void SetDefaultTarget(const RenderSurfaceBase* color, const RenderSurfaceBase* depth, GLuint name);
    void RegisterFramebuffer(const RenderTargetSetup& setup, GLuint name);
    void ActivateTarget(const RenderTargetSetup& setup);
    // 0 default, 1 pending, 2 current target; `contentsNotNeeded` loads colour 0 and depth as
    // "not needed" (cleared or invalidated at the flush).
    void ActivateByIndex(int which, bool contentsNotNeeded);
    void FlushTarget();
    void RequestViewport(const RectInt& rect);
    void RequestScissor(const RectInt& rect);
    // After outside code touched GL: the next flush binds and sets everything again.
    void ForgetBinding();
    // At context selection: the default target over the remembered default framebuffer.
    void RebuildDefaultTarget();
    // After the context was lost: the cached names are dropped without deleting them.
    void ForgetFramebuffers();
    // Invalidates (with hasInvalidateFramebuffer) the flagged attachments of the bound target.
    void InvalidateAttachments(uint32_t colorMask, bool depth);

    RenderSurfaceGLES& DefaultColor() { return m_DefaultColor; }
    RenderSurfaceGLES& DefaultDepth() { return m_DefaultDepth; }
    const RenderTargetSetup& DefaultTarget() const { return m_DefaultTarget; }
    const RenderTargetSetup& CurrentTarget() const { return m_CurrentTarget; }
    const RenderTargetSetup& PendingTarget() const { return m_PendingTarget; }
    RenderTargetSetup& PendingTarget() { return m_PendingTarget; }
    bool IsChangePending() const { return m_ChangePending; }
    GLuint CurrentFramebuffer() const { return m_CurrentFramebuffer; }
    GLuint DefaultFramebuffer() const { return m_DefaultFramebuffer; }
    const RectInt& RequestedViewport() const { return m_RequestedViewport; }
    size_t CachedFramebufferCount() const { return m_Framebuffers.size(); }
    ContextResourcesGLES& Context() { return m_Context; }

private:
    void ApplyViewportAndScissor();
    void BuildDefaultTarget();

    using FramebufferMap = std::map<FramebufferKeyGLES, GLuint, std::less<FramebufferKeyGLES>,
        LabelledAllocator<std::pair<const FramebufferKeyGLES, GLuint>, kMemGfxDevice>>;

    FramebufferMap m_Framebuffers;
    RenderTargetSetup m_DefaultTarget;
    RenderTargetSetup m_CurrentTarget;
    RenderTargetSetup m_PendingTarget;
    GLuint m_CurrentFramebuffer = 0;
    RectInt m_AppliedViewport; // all zero: unknown
    RectInt m_AppliedScissor;
    bool m_CurrentValid = false;
    GLuint m_PendingFramebuffer = 0;
    RectInt m_RequestedViewport;
    RectInt m_RequestedScissor;
    bool m_PendingValid = false;
    bool m_ChangePending = true;
    ContextResourcesGLES& m_Context;
    GLInterfaceGLES& m_GL;
    GLuint m_DefaultFramebuffer = 0; // 0 the system framebuffer; kGLNoName: make one
    RenderSurfaceGLES m_DefaultColor = {};
    RenderSurfaceGLES m_DefaultDepth = {};
};
