#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"

#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"

// Render targets over the framebuffer manager of the selected context. Render textures (GL
// surface objects, resolve, grab and read-back) are not made yet: their surfaces have no API
// object, so drawing into them is dropped.

void GfxDeviceGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    ++frameStats.renderTargetChanges;
    GetFramebufferManager().ActivateTarget(setup);
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase*, RenderSurfaceBase*) { }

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
    return const_cast<GfxDeviceGLES*>(this)->GetFramebufferManager().PendingTarget().colorCount;
}

size_t GfxDeviceGLES::RenderSurfaceStructSize(bool) const
{
    return sizeof(RenderSurfaceGLES);
}

bool GfxDeviceGLES::CreateColorSurfacePlatform(RenderSurfaceBase*, int)
{
    return false;
}

bool GfxDeviceGLES::CreateDepthSurfacePlatform(RenderSurfaceBase*, int)
{
    return false;
}

void GfxDeviceGLES::DestroyRenderSurfacePlatform(RenderSurfaceBase*, int) { }

void GfxDeviceGLES::SetRenderSurfaceParams(RenderSurfaceBase*, int32_t, int32_t) { }

bool GfxDeviceGLES::CaptureScreenshot(int, int, int, int, uint8_t*)
{
    return false;
}

bool GfxDeviceGLES::ReadbackImage(ImageReference&, int, int, int, int, int, int)
{
    return false;
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int, int, int, int) { }
