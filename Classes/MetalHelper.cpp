/*
 * Builds and releases the textures and engine surfaces behind a Metal display, and takes each
 * frame from its drawable to presentation. The system surface comes first because it settles the
 * color format; target and depth textures follow, and the engine buffers wrap them. A frame then
 * has to run StartFrameRenderingMTL, PreparePresentMTL, PresentMTL and EndFrameRenderingMTL in
 * that order. All steps share one surface struct in which a null texture selects the path: without
 * targetColorRT the engine draws or resolves straight into the drawable.
 */
#include "Classes/MetalHelper.h"

#include "Classes/DisplayManager.h"
#include "Classes/HostState.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiSurfaces.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

#include <algorithm>

namespace
{
// The descriptor class is looked up once by name: the program starts without Metal linked.
const mtl::Class* TextureDescriptorClass()
{
    static const mtl::Class* s_Class = mtl::ClassNamed("MTLTextureDescriptor");
    return s_Class;
}

// Makes a texture of the target's size, not the system's. A sample count of 4 gives a multisample
// texture; 0 or 1 gives a plain one with a single sample. The result is null without a device or
// without the Metal class, and callers store that null as it is.
mtl::TextureRef NewTexture(RadirDisplaySurfaceMTL* surface, uint64_t pixelFormat, int samples, const char* label)
{
    if (surface->device == nullptr || TextureDescriptorClass() == nullptr)
        return nullptr;
    mtl::TextureDescriptor desc;
    desc.textureType = samples > 1 ? mtl::kTextureType2DMultisample : mtl::kTextureType2D;
    desc.pixelFormat = pixelFormat;
    desc.width = int(surface->targetWidth);
    desc.height = int(surface->targetHeight);
    desc.depth = 1;
    desc.arrayLength = 1;
    desc.mipmapLevelCount = 1;
    desc.sampleCount = samples > 1 ? samples : 1;
    mtl::TextureRef texture = surface->device->newTextureWithDescriptor(desc);
    if (texture != nullptr && label != nullptr)
        texture->label = label;
    return texture;
}

// The media stand-in's cache textures hold no Metal texture: the target is a texture of the
// format a cache texture has, BGRA8Unorm whatever the sRGB flag says. Without a cache the target
// is an ordinary texture.
void BuildCacheTarget(RadirDisplaySurfaceMTL* surface)
{
    if (BuildTargetTextureCache(surface) != nullptr)
        surface->targetColorRT = NewTexture(surface, mtl::kPixelFormatBGRA8Unorm, 1, "targetColorRT");
}

bool UsesMSAA(const RadirDisplaySurfaceMTL* surface)
{
    return surface->sampleCount > 1;
}
} // namespace

void InitRenderingMTL()
{
    if (HostApiGetRenderingApi() != apiMetal)
        HostAssertionFailure("api == apiMetal");
    GetHostState().msaaSupported = true;
}

void BuildSystemSurfaceMTL(RadirDisplaySurfaceMTL* surface)
{
    // Drops the last frame's texture before the layer is set up again, since it may have the old
    // format.
    ReleaseSystemSurfaceMTL(surface);
    // Set before the layer is checked, because BuildTargetSurfaceMTL creates its textures in this
    // format even when the surface has no layer.
    surface->colorFormat = surface->srgb != 0 ? mtl::kPixelFormatBGRA8Unorm_sRGB : mtl::kPixelFormatBGRA8Unorm;
    mtl::MetalLayer* layer = surface->layer;
    if (layer == nullptr)
        return;
    layer->presentsWithTransaction = false;
    layer->drawsAsynchronously = true;
    const float opaqueBlack[4] = {0, 0, 0, 1};
    std::copy(opaqueBlack, opaqueBlack + 4, layer->backgroundColor);
    layer->device = surface->device;
    layer->pixelFormat = surface->colorFormat;
    // Metal allows a framebuffer-only drawable texture to serve as a render attachment and little
    // else; turning that off lets it be read and copied as well.
    layer->framebufferOnly = false;
}

void ReleaseSystemSurfaceMTL(RadirDisplaySurfaceMTL* surface)
{
    surface->systemColorTexture.reset();
}

void BuildTargetSurfaceMTL(RadirDisplaySurfaceMTL* surface)
{
    ReleaseTargetSurfaceMTL(surface);
    // A 375 x 667 target on a 750 x 1334 system surface needs its own texture, which is copied to
    // the drawable at the end of the frame. With equal sizes and no texture cache there is none,
    // and that copy is saved.
    const bool separate = surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight
        || surface->useTextureCache != 0;
    if (separate)
    {
        if (surface->useTextureCache != 0)
            BuildCacheTarget(surface);
        // Tests the cache itself and not the request for one, so a surface that asked for a cache
        // but has none still gets a target.
        if (surface->cvTextureCache == nullptr)
            surface->targetColorRT = NewTexture(surface, surface->colorFormat, 1, "targetColorRT");
    }
    // No capability flag is consulted: every Metal device renders 4 samples.
    if (UsesMSAA(surface))
        surface->targetAAColorRT = NewTexture(surface, surface->colorFormat, surface->sampleCount, "targetAAColorRT");
}

void ReleaseTargetSurfaceMTL(RadirDisplaySurfaceMTL* surface)
{
    surface->targetColorRT.reset();
    surface->targetAAColorRT.reset();
    ReleaseTargetTextureCache(surface);
}

void BuildDepthSurfaceMTL(RadirDisplaySurfaceMTL* surface)
{
    ReleaseDepthSurfaceMTL(surface);
    // Depth and stencil take the color target's sample count because Metal wants all attachments
    // of a render pass to agree on it.
    surface->depthTexture = NewTexture(surface, mtl::kPixelFormatDepth32Float, surface->sampleCount, nullptr);
    surface->stencilTexture = NewTexture(surface, mtl::kPixelFormatStencil8, surface->sampleCount, nullptr);
}

void ReleaseDepthSurfaceMTL(RadirDisplaySurfaceMTL* surface)
{
    surface->depthTexture.reset();
    surface->stencilTexture.reset();
}

void BuildEngineBuffersMTL(RadirDisplaySurfaceMTL* surface)
{
    // Needs the textures of the target and depth builders. With MSAA the engine draws into the
    // multisample texture and resolves into targetColorRT, which is null when there is no separate
    // target; StartFrameRenderingMTL then supplies the drawable's texture as the resolve target.
    const RenderSurfaceDesc target = TargetSurfaceDesc(surface);
    const RenderSurfaceDesc system = SystemSurfaceDesc(surface);
    if (surface->targetAAColorRT != nullptr)
        surface->engineColorBuffer = HostApiCreateColorSurfaceMTL(
            surface->engineColorBuffer, surface->targetAAColorRT, surface->targetColorRT, target);
    else if (surface->targetColorRT != nullptr)
        surface->engineColorBuffer
            = HostApiCreateColorSurfaceMTL(surface->engineColorBuffer, surface->targetColorRT, nullptr, target);
    else // the frame's drawable texture is attached at each frame start
        surface->engineColorBuffer = HostApiCreateDummyRenderSurface(surface->engineColorBuffer, true, system);
    surface->engineDepthBuffer = HostApiCreateDepthSurfaceMTL(
        surface->engineDepthBuffer, surface->depthTexture, surface->stencilTexture, target);
    // Only a separate target needs system surfaces to copy into. They start as placeholders, and
    // the color one receives the drawable's texture at each frame start. Otherwise those of an
    // earlier configuration are destroyed, so that a rebuild leaves no stale ones behind.
    if (surface->targetColorRT != nullptr)
    {
        surface->systemColorBuffer = HostApiCreateDummyRenderSurface(surface->systemColorBuffer, true, system);
        surface->systemDepthBuffer = HostApiCreateDummyRenderSurface(surface->systemDepthBuffer, false, system);
    }
    else
    {
        DestroyEngineSurface(surface->systemColorBuffer);
        DestroyEngineSurface(surface->systemDepthBuffer);
    }
}

void ReleaseEngineBuffersMTL(RadirDisplaySurfaceMTL* surface)
{
    DestroyEngineSurface(surface->engineColorBuffer);
    DestroyEngineSurface(surface->systemColorBuffer);
    DestroyEngineSurface(surface->engineDepthBuffer);
    DestroyEngineSurface(surface->systemDepthBuffer);
}

void StartFrameRenderingMTL(RadirDisplaySurfaceMTL* surface)
{
    // The old drawable is let go before the next is requested: a Metal layer has only a few, and
    // nextDrawable can wait for one to come free.
    surface->drawable.reset();
    if (surface->layer != nullptr)
        surface->drawable = surface->layer->nextDrawable();
    surface->systemColorTexture = surface->drawable != nullptr ? surface->drawable->texture() : nullptr;
    if (surface->systemColorTexture == nullptr)
    {
        // Reached with a drawable only when that drawable has no texture; a missing drawable skips
        // this call.
        if (surface->drawable != nullptr)
            HostApiReleaseSurfaceFromCameras(surface->engineColorBuffer, surface->engineDepthBuffer);
        // Rendering straight into the drawable, the engine would draw into the last frame's, which
        // is shown already: this frame renders nowhere instead.
        if (surface->targetColorRT == nullptr && surface->engineColorBuffer != nullptr)
            surface->engineColorBuffer
                = HostApiCreateDummyRenderSurface(surface->engineColorBuffer, true, SystemSurfaceDesc(surface));
        return;
    }
    // The drawable's texture differs from frame to frame, so exactly one surface is pointed at it
    // here: the copy's destination with a separate target, the resolve destination with MSAA
    // alone, or the engine's own color buffer otherwise.
    if (surface->targetColorRT != nullptr)
        surface->systemColorBuffer = HostApiCreateColorSurfaceMTL(
            surface->systemColorBuffer, surface->systemColorTexture, nullptr, SystemSurfaceDesc(surface));
    else if (surface->targetAAColorRT != nullptr)
        surface->engineColorBuffer = HostApiCreateColorSurfaceMTL(surface->engineColorBuffer, surface->targetAAColorRT,
            surface->systemColorTexture, TargetSurfaceDesc(surface));
    else
        surface->engineColorBuffer = HostApiCreateColorSurfaceMTL(
            surface->engineColorBuffer, surface->systemColorTexture, nullptr, TargetSurfaceDesc(surface));
}

void EndFrameRenderingMTL(RadirDisplaySurfaceMTL* surface)
{
    // Must follow PresentMTL, which would find no drawable after this and present nothing.
    surface->systemColorTexture.reset();
    surface->drawable.reset();
}

void PreparePresentMTL(RadirDisplaySurfaceMTL* surface)
{
    if (surface->allowCapture != 0 && HostApiIsScreenshotPending())
    {
        // Binds the engine's surfaces again, so the capture does not depend on what the frame
        // bound last.
        HostApiSetRenderTarget(surface->engineColorBuffer, surface->engineDepthBuffer);
        HostApiCaptureScreenshot();
    }
    // Without a drawable texture this frame there is nowhere to copy to.
    if (surface->targetColorRT != nullptr && surface->systemColorTexture != nullptr)
    {
        // BuildEngineBuffersMTL makes both whenever targetColorRT exists, so a null one means the
        // buffers were not built after the target.
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr)
            HostAssertionFailure("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        HostApiBlitToSystemSurface(surface->engineColorBuffer, surface->systemColorBuffer, surface->systemDepthBuffer);
    }
    // Sent on each call, including frames that had nothing to copy.
    SendFrameResolved();
}

void PresentMTL(RadirDisplaySurfaceMTL* surface)
{
    // Without a drawable or a current command buffer the frame passes with nothing presented.
    const mtl::CommandBufferRef& commands = MetalCurrentCommandBuffer();
    if (surface->drawable != nullptr && commands != nullptr)
        commands->presentDrawable(surface->drawable);
}

namespace
{
RadirDisplaySurfaceMTL* MainSurfaceMTL()
{
    // The api field is checked before SurfaceMTL is called, as a display's surface may belong to
    // another rendering API.
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    if (main == nullptr || main->Surface() == nullptr || main->Surface()->api != apiMetal)
        return nullptr;
    return main->SurfaceMTL();
}
} // namespace

mtl::CommandQueue* GetMainDisplayCommandQueue()
{
    const RadirDisplaySurfaceMTL* surface = MainSurfaceMTL();
    // The caller gets a plain pointer; the surface keeps the reference, so the pointer must not be
    // held beyond the surface's life.
    return surface != nullptr ? surface->commandQueue.get() : nullptr;
}

void HostScreenSize(uint32_t& width, uint32_t& height)
{
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    width = main != nullptr ? uint32_t(main->ScreenWidth()) : 0;
    height = main != nullptr ? uint32_t(main->ScreenHeight()) : 0;
}
