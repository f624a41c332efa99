#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferKeyGLES.h"
#include "Runtime/Device/GLES/Surfaces/RenderSurfaceGLES.h"
#include "Runtime/Device/GLES/Surfaces/TextureBlitterGLES.h"
#include "Runtime/Device/GfxDeviceTypes.h"
#include "Runtime/Device/RenderTargetSetup.h"

#include <map>

class GLInterfaceGLES;

// What a framebuffer manager needs of its device: load-time clears through the device's state
// objects (so that its record of the write masks stays true), texture deletion as the device's
// DeleteTexture does it, and the queue of surfaces whose mipmaps are made once rendering into
// them has ended (at the next flush or context selection).
class FramebufferDeviceGLES
{
public:
    FramebufferDeviceGLES();
    virtual ~FramebufferDeviceGLES() = default;
    FramebufferDeviceGLES(const FramebufferDeviceGLES&) = delete;
    FramebufferDeviceGLES& operator=(const FramebufferDeviceGLES&) = delete;

    // Clears what is asked of the bound target to (0, 0, 0, 1), depth 1 and stencil 0, with
    // every write enabled.
    virtual void ClearCurrentTarget(GLInterfaceGLES& gl, bool color, bool depth, bool stencil) = 0;
    virtual void DeleteSurfaceTexture(GLInterfaceGLES& gl, int32_t textureID) = 0;

    dynamic_array<RenderSurfaceBase*>& MipmapQueue() { return m_MipmapQueue; }
    // Generates the queued surfaces' mipmaps and empties the queue.
    void RunMipmapQueue(GLInterfaceGLES& gl);

private:
    dynamic_array<RenderSurfaceBase*> m_MipmapQueue;
};

// Turns each distinct combination of render surfaces into one cached GL framebuffer for one GL
// context, keeps the default (back-buffer) target and applies target changes lazily: the bind,
// viewport, scissor and load actions happen at FlushTarget, which every GL operation on the
// target calls first. Main thread only.
class FramebufferManagerGLES
{
public:
    enum TargetIndex
    {
        kTargetDefault = 0,
        kTargetPending = 1,
        kTargetCurrent = 2,
    };

    FramebufferManagerGLES(GLInterfaceGLES& gl, void* contextResources, FramebufferDeviceGLES& device);
    // Cached framebuffers are dropped without GL deletion (their context may be gone).
    ~FramebufferManagerGLES();
    FramebufferManagerGLES(const FramebufferManagerGLES&) = delete;
    FramebufferManagerGLES& operator=(const FramebufferManagerGLES&) = delete;

    GLuint GetOrCreateFramebuffer(const RenderTargetSetup& setup);
    // Copies the display's surface records (whole GL records) into the default ones.
    void SetDefaultTarget(const RenderSurfaceBase* color, const RenderSurfaceBase* depth, GLuint name);
    // A framebuffer someone else made and owns (the host's display buffers): it is used for the
    // pair, and forgotten but never deleted when one of its surfaces goes.
    void RegisterFramebuffer(const RenderTargetSetup& setup, GLuint name);
    void ActivateTarget(const RenderTargetSetup& setup);
    // With contentsNotNeeded the target's colour 0 and depth load actions become "don't care".
    void ActivateByIndex(int which, bool contentsNotNeeded);
    void FlushTarget();
    void RequestViewport(const RectInt& rect);
    void RequestScissor(const RectInt& rect);
    void ForgetBinding();
    GLuint DepthOnlyFramebuffer(RenderSurfaceBase* depth);
    GLuint ColorOnlyFramebuffer(RenderSurfaceBase* color);
    // `others` are the managers of the device's other contexts; their framebuffers using the
    // surface are deleted when their context is selected again.
    void DestroySurface(RenderSurfaceGLES* surface, FramebufferManagerGLES* const* others, int otherCount);
    void RebuildDefaultTarget();
    void ApplyDeferredDeletions();
    // Only with invalidate support; acts on the bound framebuffer. Bit i of the mask: colour i.
    void InvalidateAttachments(uint32_t colorMask, bool depth);
    // Invalidates, and forgets, the "contents not needed" store actions of the current target's
    // depth surface and, with colorsToo, its colour surfaces.
    void ApplyPendingDiscards(bool colorsToo);
    // After context loss: the names are gone with the context.
    void ForgetFramebuffers();

    // The device's SetRenderTargets: false, and nothing done, for the pending target again.
    bool SetRenderTargets(const RenderTargetSetup& setup);

    const RenderTargetSetup& DefaultTarget() const { return m_Default; }
    const RenderTargetSetup& CurrentTarget() const { return m_Current; }
    RenderTargetSetup& CurrentTarget() { return m_Current; }
    const RenderTargetSetup& PendingTarget() const { return m_Pending; }
    RenderTargetSetup& PendingTarget() { return m_Pending; }
    RenderSurfaceGLES& DefaultColor() { return m_DefaultColor; }
    // The back buffer's record carries the sRGB flag whenever the context's back buffer encodes
    // what is written to it; the host may switch that after the device started.
    void SyncDefaultColorSpace();
    RenderSurfaceGLES& DefaultDepth() { return m_DefaultDepth; }
    GLuint CurrentFramebuffer() const { return m_CurrentFramebuffer; }
    GLuint PendingFramebuffer() const { return m_PendingFramebuffer; }
    GLuint DefaultFramebuffer() const { return m_DefaultFramebuffer; }
    bool IsChangePending() const { return m_ChangePending; }
    const RectInt& RequestedViewport() const { return m_RequestedViewport; }
    size_t CachedFramebufferCount() const { return m_Framebuffers.size(); }
    // The manager's blitter, which keeps alpha; built on first use.
    TextureBlitterGLES& Blitter() { return m_Blitter; }
    // The host's, which puts the rendered image on the display opaque; built on first use.
    TextureBlitterGLES& DisplayBlitter() { return m_DisplayBlitter; }
    void* ContextResources() const { return m_ContextResources; }
    FramebufferDeviceGLES& Device() { return m_Device; }

private:
    RenderTargetSetup& MutableTarget(int which);
    void AttachColor(int index, const RenderTargetSetup& setup, const RenderSurfaceGLES& surface);
    void AttachDepth(const RenderSurfaceGLES& surface);
    void LabelFramebuffer(GLuint framebuffer, const RenderTargetSetup& setup);
    void DetachAndDelete(GLuint framebuffer, const FramebufferKeyGLES& key);
    void BindCurrent(GLuint framebuffer);
    void ApplyRectangles();
    void RemoveSurfaceFromTargets(const RenderSurfaceGLES* surface);
    void QueueDeferredDeletion(const RenderSurfaceGLES& surface);
    void ReestablishTarget(bool currentValid, bool pendingValid);
    RenderTargetSetup MakeDefaultSetup();
    void KeepPendingLoadActions(const RenderTargetSetup& setup);

    std::map<FramebufferKeyGLES, GLuint> m_Framebuffers;
    RenderTargetSetup m_Default;
    RenderTargetSetup m_Current;
    RenderTargetSetup m_Pending;
    GLuint m_CurrentFramebuffer = 0;
    RectInt m_AppliedViewport;
    RectInt m_AppliedScissor;
    bool m_CurrentValid = false;
    GLuint m_PendingFramebuffer = 0;
    RectInt m_RequestedViewport;
    RectInt m_RequestedScissor;
    bool m_PendingValid = false;
    bool m_ChangePending = true;
    void* m_ContextResources;
    GLInterfaceGLES& m_GL;
    FramebufferDeviceGLES& m_Device;
    TextureBlitterGLES m_Blitter;
    TextureBlitterGLES m_DisplayBlitter;
    GLuint m_DefaultFramebuffer = 0;
    RenderSurfaceGLES m_DefaultColor = {};
    RenderSurfaceGLES m_DefaultDepth = {};
    dynamic_array<uint32_t> m_DeferredTextures;
    dynamic_array<GLuint> m_DeferredRenderbuffers;
    dynamic_array<GLuint> m_RegisteredFramebuffers;
};
