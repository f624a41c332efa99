/*
 * Connects the device's render-surface calls to the framebuffer manager and the GLES surface
 * functions. SetRenderTargets hands a setup to the manager, which holds it as the pending target;
 * calls that resolve, read back or grab pixels flush that target first, so that they work on the
 * target last requested. FramebufferHooksGLES leads the other way and lets surface code clear or
 * delete textures through the device. GetSurfaceContext bundles the GL layer, device state and
 * manager that the surface functions share.
 */
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GLES/Compute/MemoryBarriersGLES.h"
#include "Runtime/Device/GLES/Device/ContextTableGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/Surfaces/DeviceContextGLES.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"
#include "Runtime/Device/GLES/Surfaces/SurfaceCreationGLES.h"
#include "Runtime/Device/GLES/Surfaces/SurfaceTransferGLES.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"

#include <cstring>

namespace
{
constexpr GLenum kBackLeftGLES = 0x0402; // GL_BACK_LEFT
constexpr GLenum kBackRightGLES = 0x0403; // GL_BACK_RIGHT
constexpr int kMaxContextsGLES = 16;
} // namespace

FramebufferHooksGLES::FramebufferHooksGLES(GfxDeviceGLES& device)
    : m_Device(device)
{
}

// The load-time clear stands for the target's whole contents: a scissor that the flushing draw or
// clear has set (a camera clearing its part of the screen) must not limit it.
void FramebufferHooksGLES::ClearCurrentTarget(GLInterfaceGLES& gl, bool color, bool depth, bool stencil)
{
    const uint32_t flags = (color ? kGfxClearColor : 0u) | (depth ? kGfxClearDepth : 0u) | (stencil ? kGfxClearStencil : 0u);
    // The scissor is switched off in GL only. The device's scissorEnabled flag stays true, so the
    // capability must be enabled again below or the two would disagree.
    const bool scissor = m_Device.IsScissorEnabled();
    if (scissor)
        gl.DisableCapability(kCapScissorTestGLES);
    // Colour clears to opaque black, depth to 1, the far end of the default range, and stencil to
    // 0.
    m_Device.ClearCurrentTarget(flags, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    if (scissor)
        gl.EnableCapability(kCapScissorTestGLES);
}

void FramebufferHooksGLES::DeleteSurfaceTexture(GLInterfaceGLES&, int32_t textureID)
{
    m_Device.DeleteTexture(textureID);
}

DeviceContextGLES GfxDeviceGLES::GetSurfaceContext()
{
    return DeviceContextGLES {this, &m_GL, &m_State, &GetFramebufferManager(), &m_ReadbackResolve};
}

void GfxDeviceGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    // A false return ends the call here: the change is not counted and the sRGB state stays as it
    // was.
    if (!GetFramebufferManager().SetRenderTargets(setup))
        return;
    ++frameStats.renderTargetChanges;
    if (!GetGraphicsCaps().linearTargetsSkipSRGBWrite)
        return;
    // Linear: no colour surface is sRGB and the first is not the screen's.
    bool linear = setup.color[0] != nullptr && !setup.color[0]->isBackBuffer;
    // Empty slots do not matter, but one sRGB surface makes the whole target non-linear. Two plain
    // off-screen surfaces give 1; if the second is sRGB the result is 0.
    for (int i = 0; i < setup.colorCount && i < RenderTargetSetup::kMaxColorSurfaces; ++i)
        linear = linear && (setup.color[i] == nullptr || (setup.color[i]->flags & kSurfaceSRGB) == 0);
    m_State.linearTarget = linear ? 1 : 0;
    // Needs the new linearTarget value, as it may have to switch sRGB writing although the request
    // has not changed.
    UpdateSRGBWrite();
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr || !source->isColor || !destination->isColor)
    {
        RADIR_LOG_WARNING("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    RenderSurfaceGLES* from = AsSurfaceGLES(source);
    RenderSurfaceGLES* to = AsSurfaceGLES(destination);
    // The source must have a renderbuffer to read from and the destination a GL texture to write
    // to; if either is missing, the call only logs.
    if (from->renderbuffer == 0 || GetNativeTextureNameGLES(to->textureID) == 0)
    {
        RADIR_LOG_WARNING("RenderTexture: Resolving NULL buffers.");
        return;
    }
    // The barrier comes before the flush and the resolve, so that earlier shader writes to the
    // texture are ordered before its use through a framebuffer.
    IssueTextureBarrierIfStaleGLES(m_GL, m_State, kBarrierFramebuffer, to->textureID);
    GetFramebufferManager().FlushTarget();
    ResolveSurfaceGLES(GetSurfaceContext(), *to, *from);
}

// The first surface is ignored; the depth surface is both the source and the owner of the texture.
void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase* depth)
{
    if (depth == nullptr)
        return;
    IssueTextureBarrierIfStaleGLES(m_GL, m_State, kBarrierFramebuffer, depth->textureID);
    GetFramebufferManager().FlushTarget();
    ResolveDepthGLES(GetSurfaceContext(), *AsSurfaceGLES(depth));
}

// Marks the contents as not needed: the next load may always skip them, while the store is dropped
// only if the surface belongs to the pending target and the driver can invalidate framebuffers. In
// other cases the store action is put back to keep.
void GfxDeviceGLES::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    const RenderTargetSetup& pending = GetFramebufferManager().PendingTarget();
    bool inPending = pending.depthSurface == surface;
    for (int i = 0; i < pending.colorCount && i < RenderTargetSetup::kMaxColorSurfaces; ++i)
        inPending = inPending || pending.color[i] == surface;
    surface->storeAction
        = inPending && GetGraphicsCaps().gl.hasInvalidateFramebuffer ? kSurfaceStoreDontCare : kSurfaceStoreKeep;
    surface->loadAction = kSurfaceLoadDontCare;
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderColorSurface(int index)
{
    if (index < 0 || index >= RenderTargetSetup::kMaxColorSurfaces)
        return nullptr;
    return GetFramebufferManager().PendingTarget().color[index];
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderDepthSurface()
{
    return GetFramebufferManager().PendingTarget().depthSurface;
}

int GfxDeviceGLES::GetActiveRenderTargetCount() const
{
    // The cast is there because GetFramebufferManager is not const. The count is that of the
    // pending target.
    return const_cast<GfxDeviceGLES*>(this)->GetFramebufferManager().PendingTarget().colorCount;
}

void GfxDeviceGLES::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    FramebufferManagerGLES& framebuffers = GetFramebufferManager();
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, color, depth);
    // The framebuffer for this pair is looked up or created first, since the manager records it
    // together with the surfaces as the default target.
    framebuffers.SetDefaultTarget(color, depth, framebuffers.GetOrCreateFramebuffer(setup));
    GfxDevice::SetBackBufferColorDepthSurface(color, depth);
}

size_t GfxDeviceGLES::RenderSurfaceStructSize(bool) const
{
    return sizeof(RenderSurfaceGLES);
}

bool GfxDeviceGLES::CreateColorSurfacePlatform(RenderSurfaceBase* surface, int format)
{
    // The outcome is not passed on: this function returns true even if no texture came out of it,
    // and the format is recorded only when there is a texture id.
    CreateColorSurfacePlatformGLES(GetSurfaceContext(), surface, format);
    // Random writes need the render texture's format to bind it as an image.
    if (surface != nullptr && surface->textureID != 0)
        GetOrCreateTextureRecordGLES(surface->textureID).renderTextureFormat = format;
    return true;
}

bool GfxDeviceGLES::CreateDepthSurfacePlatform(RenderSurfaceBase* surface, int depthFormat)
{
    CreateDepthSurfacePlatformGLES(GetSurfaceContext(), surface, depthFormat);
    return true;
}

void GfxDeviceGLES::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface, int)
{
    if (surface == nullptr)
        return;
    // Framebuffer objects are not shared between GL contexts, so each context's manager may have
    // its own that refer to this surface. The managers of up to 16 other contexts are handed over
    // along with the current one.
    FramebufferManagerGLES* others[kMaxContextsGLES];
    FramebufferManagerGLES& framebuffers = GetFramebufferManager();
    const int count = m_Contexts->OtherManagers(
        static_cast<const ContextResourcesGLES*>(framebuffers.ContextResources()), others, kMaxContextsGLES);
    framebuffers.DestroySurface(AsSurfaceGLES(surface), others, count);
}

void GfxDeviceGLES::SetRenderSurfaceParams(RenderSurfaceBase*, int32_t, int32_t) { }

void GfxDeviceGLES::SetStereoTarget(bool right)
{
    const GLenum buffer = right ? kBackRightGLES : kBackLeftGLES;
    m_GL.SetDrawBuffers(1, &buffer);
}

bool GfxDeviceGLES::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32)
{
    GetFramebufferManager().FlushTarget();
    // glReadPixels reads from the read framebuffer, so binding 1 is pointed at whatever binding 0
    // holds. The buffer needs width * height * 4 bytes: 640 by 480 takes 1228800.
    m_GL.BindFramebuffer(1, m_GL.BoundFramebuffer(0));
    m_GL.gl.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return true;
}

bool GfxDeviceGLES::ReadbackImage(
    ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY)
{
    GetFramebufferManager().FlushTarget();
    return ReadbackImageGLES(GetSurfaceContext(), image, x, y, width, height, destinationX, destinationY);
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, int x, int y, int width, int height)
{
    // A null surface or the back buffer itself is no valid destination and is ignored.
    if (color == nullptr || color->isBackBuffer)
        return;
    GetFramebufferManager().FlushTarget();
    GrabIntoSurfaceGLES(GetSurfaceContext(), *AsSurfaceGLES(color), x, y, width, height);
}

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    // The name is checked for null before strlen reads it, and the surface for a GL object before
    // it is labelled.
    if (!GetGraphicsCaps().gl.hasDebugLabels || !HasSurfaceAPIObject(surface) || name == nullptr)
        return;
    const RenderSurfaceGLES* record = AsSurfaceGLES(surface);
    const GLsizei length = GLsizei(std::strlen(name));
    // A surface with a texture gets the label on the texture; otherwise it goes to the
    // renderbuffer.
    const GLuint texture = record->textureID != 0 ? GetNativeTextureNameGLES(record->textureID) : 0;
    if (texture != 0)
        m_GL.SetObjectLabel(kGLObjectTexture, texture, length, name);
    else
        m_GL.SetObjectLabel(kGLObjectRenderbuffer, record->renderbuffer, length, name);
}
