/*
 * Wraps the host's GL textures, renderbuffers and framebuffers in engine surface records, so the
 * engine can render into them, blit to them and let go of them. The GL paths first go through
 * DeviceInCurrentContext, which aligns the device's cached state with the context current on the
 * thread; skipping it would apply one context's bindings to another. Dummy creation, destruction
 * and the blit branch to their Metal forms when that device renders. Before a record is destroyed,
 * HostApiReleaseSurfaceFromCameras should detach it, since the default target and cameras may
 * still refer to its buffers.
 */
#include "Runtime/Platform/iOS/HostApiSurfaces.h"

#include "Platform/GLContext/GLContext.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GLES/Device/ContextTableGLES.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/Surfaces/DeviceContextGLES.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"
#include "Runtime/Device/GLES/Surfaces/RenderSurfaceGLES.h"
#include "Runtime/Device/GLES/Surfaces/SurfaceCreationGLES.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Player/Screenshots.h"

namespace
{
// The device in the current context's state: a host call may come from a display's own context.
GfxDeviceGLES* DeviceInCurrentContext()
{
    GfxDeviceGLES* device = GetRealGfxDeviceGLES();
    void* current = GetCurrentGraphicsContextGLES();
    if (device == nullptr || current == nullptr)
        return nullptr;
    // The master context is filed under a fixed key instead of its address; other contexts use
    // their pointer value. Passing the master's raw pointer to SetActiveContext would therefore
    // select a different table entry.
    const uintptr_t key = current == GetMasterGraphicsContextGLES() ? ContextTableGLES::kMasterKey
                                                                    : reinterpret_cast<uintptr_t>(current);
    // The switch happens only when the key changes, so repeated host calls within one context cost
    // a comparison.
    if (device->GetContextTable().CurrentKey() != key)
        device->SetActiveContext(reinterpret_cast<void*>(key));
    return device;
}

ExternalSurfaceSizeGLES SizeOf(const RenderSurfaceDesc& desc)
{
    // Only size, depth and samples carry over; the description's flags field is not used.
    ExternalSurfaceSizeGLES size;
    size.width = int(desc.width);
    size.height = int(desc.height);
    size.depth = desc.depth;
    size.samples = desc.samples;
    return size;
}
} // namespace

RenderSurfaceBase* HostApiCreateRenderSurfaceGLES(RenderSurfaceBase* old, bool isColor, uint32_t texture,
    uint32_t renderbuffer, uint32_t format, const RenderSurfaceDesc& desc)
{
    GfxDeviceGLES* device = DeviceInCurrentContext();
    if (device == nullptr)
        return nullptr;
    const DeviceContextGLES context = device->GetSurfaceContext();
    RenderSurfaceGLES* surface = static_cast<RenderSurfaceGLES*>(old);
    // The engine refers to textures by its own ID, so the host's GL name is registered first. A
    // texture of 0 means there is none to register, and the surface then keeps ID 0 and relies on
    // the renderbuffer.
    const int32_t textureID = texture != 0 ? RegisterNativeTextureNameGLES(context, surface, texture) : 0;
    return CreateExternalSurfaceGLES(context, surface, isColor, 2, textureID, renderbuffer, format, 0, SizeOf(desc));
}

RenderSurfaceBase* HostApiCreateDummyRenderSurface(RenderSurfaceBase* old, bool isColor, const RenderSurfaceDesc& desc)
{
    if (HostApiRendersWithMetal())
        return CreateDummyRenderSurfaceMTL(old, isColor, desc);
    GfxDeviceGLES* device = DeviceInCurrentContext();
    if (device == nullptr)
        return nullptr;
    // Texture ID, renderbuffer and format are all 0 here, and kSurfaceNoStorage marks the record
    // as having nothing behind it. Passing an existing surface as old turns that record into a
    // dummy.
    return CreateExternalSurfaceGLES(device->GetSurfaceContext(), static_cast<RenderSurfaceGLES*>(old), isColor, 2, 0,
        0, 0, kSurfaceNoStorage, SizeOf(desc));
}

void HostApiDestroyRenderSurface(RenderSurfaceBase* surface)
{
    // This comes ahead of the device checks, so the remembered blit target is cleared even when
    // the function returns early. A null surface is accepted.
    ForgetBlitTargetMTL(surface);
    if (HostApiRendersWithMetal())
    {
        DestroyRenderSurfaceMTL(surface);
        return;
    }
    GfxDeviceGLES* device = DeviceInCurrentContext();
    if (device == nullptr || surface == nullptr)
        return;
    // The texture and renderbuffer are the host's: only the engine's record of them goes.
    RenderSurfaceGLES* record = static_cast<RenderSurfaceGLES*>(surface);
    // An ID of 0 means no texture was registered for this surface, so there is nothing to undo.
    if (record->textureID != 0)
        device->UnregisterNativeTexture(record->textureID);
    // Both names are cleared before the record is handed over, so DestroyRenderSurface finds no
    // renderbuffer of the host's to delete. Moving these lines after the call would lose that
    // protection.
    record->renderbuffer = 0;
    record->stencilRenderbuffer = 0;
    device->DestroyRenderSurface(surface, 0);
}

void HostApiRegisterFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    GfxDeviceGLES* device = DeviceInCurrentContext();
    if (device == nullptr)
        return;
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, color, depth);
    // The framebuffer is stored for the same kind of setup that SetDefaultTargetGLES looks up,
    // which connects the host's framebuffer with its surfaces.
    device->GetFramebufferManager().RegisterFramebuffer(setup, framebuffer);
}

void HostApiBindFramebufferGLES(int which, uint32_t framebuffer)
{
    // Any value other than 0 selects the read binding. Going through the device's interface keeps
    // its cached binding in step with GL, which a direct GL call would not.
    if (GfxDeviceGLES* device = DeviceInCurrentContext())
        device->GetGLInterface().BindFramebuffer(which == 0 ? 0 : 1, framebuffer);
}

void HostApiFollowCurrentContextGLES()
{
    // Called for its side effect alone: the device switches to the current context's state, and
    // the returned pointer is not needed.
    DeviceInCurrentContext();
}

void SetDefaultTargetGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDeviceGLES* device = DeviceInCurrentContext();
    if (device == nullptr || color == nullptr)
        return;
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, color, depth);
    FramebufferManagerGLES& framebuffers = device->GetFramebufferManager();
    const GLuint framebuffer = framebuffers.GetOrCreateFramebuffer(setup);
    // The order matters: ActivateTarget is given whatever DefaultTarget returns, so the new pair
    // has to be installed as the default before it is activated.
    framebuffers.SetDefaultTarget(color, depth, framebuffer);
    framebuffers.ActivateTarget(framebuffers.DefaultTarget());
}

void HostApiBlitToSystemSurface(RenderSurfaceBase* source, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (HostApiRendersWithMetal())
    {
        BlitToSystemSurfaceMTL(source, color, depth);
        return;
    }
    GfxDeviceGLES* device = DeviceInCurrentContext();
    if (device == nullptr || source == nullptr || color == nullptr)
        return;
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, color, depth);
    device->SetRenderTargets(setup);
    FramebufferManagerGLES& framebuffers = device->GetFramebufferManager();
    // The viewport comes from the destination, not the source: a 640 by 480 source drawn to a 1280
    // by 960 colour surface gets the rectangle 0, 0, 1280, 960.
    framebuffers.RequestViewport(RectInt {0, 0, color->width, color->height});
    // The blitter works on the context directly, so the target and viewport requested above are
    // flushed before it draws.
    framebuffers.FlushTarget();
    const DeviceContextGLES context = device->GetSurfaceContext();
    TextureBlitterGLES& blitter = framebuffers.DisplayBlitter();
    // If the blitter cannot be created nothing is drawn, yet the destination pair remains the
    // device's render target.
    if (blitter.Create(context, false))
        blitter.BlitTexture(context, source->textureID);
}

namespace
{
// The default target holds copies of the display's records: they are matched by GL object.
void ReleaseSurfaceFromDefaultTarget(GfxDeviceGLES& device, RenderSurfaceBase& color)
{
    FramebufferManagerGLES& framebuffers = device.GetFramebufferManager();
    const RenderSurfaceGLES& current = framebuffers.DefaultColor();
    const RenderSurfaceGLES& released = static_cast<RenderSurfaceGLES&>(color);
    // Both names have to match. Two surfaces over renderbuffers 5 and 7 both have texture ID 0, so
    // comparing textures alone would take one for the other and reset a default target still in
    // use.
    if (current.renderbuffer != released.renderbuffer || current.textureID != released.textureID)
        return;
    // The rebuild comes first because the next call takes its colour and depth from the rebuilt
    // records, paired with framebuffer 0. Activating last makes the device leave the released
    // buffers at once.
    framebuffers.RebuildDefaultTarget();
    framebuffers.SetDefaultTarget(&framebuffers.DefaultColor(), &framebuffers.DefaultDepth(), 0);
    framebuffers.ActivateTarget(framebuffers.DefaultTarget());
}

// Cameras that render into the released buffers go back to the screen's.
void ReleaseSurfaceFromCameraTargets(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // No render manager, no engine objects: a host without the engine's classes has no cameras.
    if (GetRenderManagerPtr() == nullptr)
        return;
    dynamic_array<Object*> cameras(kMemTempAlloc);
    Object::FindObjectsOfType(Camera::kClassID, cameras, false);
    for (Object* object : cameras)
    {
        Camera& camera = *static_cast<Camera*>(object);
        // The null tests matter: a camera may itself report a null target surface, and without
        // them a null argument would match it and reset a camera unrelated to the release.
        const bool colorTarget = color != nullptr && camera.GetTargetColorSurface(0) == color;
        const bool depthTarget = depth != nullptr && camera.GetTargetDepthSurface() == depth;
        if (colorTarget || depthTarget)
            camera.SetTargetTexture(nullptr);
    }
}
} // namespace

void HostApiReleaseSurfaceFromCameras(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Rendering still queued may read the buffers: it ends before anything lets go of them.
    if (GfxDeviceGLES* device = DeviceInCurrentContext())
    {
        device->FinishRendering();
        if (color != nullptr)
            ReleaseSurfaceFromDefaultTarget(*device, *color);
    }
    // Runs outside the GL block, so cameras are also detached when no GL device exists, as under
    // Metal.
    ReleaseSurfaceFromCameraTargets(color, depth);
}

bool HostApiQueryGLExtension(const char* name)
{
    GfxDeviceGLES* device = DeviceInCurrentContext();
    // False also when there is no device, no current context or no name, so the host can't tell
    // those cases from a missing extension.
    return device != nullptr && name != nullptr && HasGLExtension(device->GetGLInterface(), name);
}

void HostApiCaptureScreenshot()
{
    // Metal reads back from the targets the host just set; GL from the current context's.
    const GfxDevice* real = GetRealGfxDeviceNoCheck();
    // Under Metal the first test settles it and no GL context is consulted. Otherwise
    // DeviceInCurrentContext both checks for a device and moves it to the current context before
    // the read. If neither holds, the capture is not attempted.
    if ((real != nullptr && real->GetRenderer() == kGfxRendererMetal) || DeviceInCurrentContext() != nullptr)
        CaptureScreenshotIfRequested();
}

void* HostApiGetGLContext()
{
    // This is the master context even while a display's own context is current on the thread.
    return GetMasterGraphicsContextGLES();
}
