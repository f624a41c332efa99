/*
 * Keeps Metal surface records over the host's textures and draws finished frames into them.
 * Creating a surface initialises or reuses a record and then attaches the textures; a blit makes
 * the destination pair the render target and draws the source's texture into it. One static blit
 * state is shared by all blits and remembers a target pointer, so ForgetBlitTargetMTL has to run
 * before that surface is destroyed. The colour and depth creators return null unless the Metal
 * device is active, while the dummy form leaves that test to its caller.
 */
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Device/Metal/MetalFinalBlit.h"
#include "Runtime/Platform/iOS/HostApiSurfaces.h"

namespace
{
MetalSurfaceSize MetalSizeOf(const RenderSurfaceDesc& desc)
{
    MetalSurfaceSize size;
    size.width = int32_t(desc.width);
    size.height = int32_t(desc.height);
    size.depth = desc.depth;
    size.samples = desc.samples;
    return size;
}

// The record over the host's textures; an earlier dummy record becomes a real one in place.
RenderSurfaceMetal* InitHostSurface(RenderSurfaceBase* old, bool isColor, const RenderSurfaceDesc& desc)
{
    // Updating a real record keeps its texture ID, so users of that ID need not be told of the
    // change. A new record, or one flagged kSurfaceNoStorage, starts from 0.
    const int32_t textureID = old != nullptr && (old->flags & kSurfaceNoStorage) == 0 ? old->textureID : 0;
    return AsMetalSurface(MetalInitSurface(old, isColor, 2, textureID, 0, MetalSizeOf(desc)));
}

MetalFinalBlitState& FinalBlit()
{
    // Constructed on first use and kept for the life of the process, so what one blit prepares is
    // there for the next.
    static MetalFinalBlitState s_State;
    return s_State;
}
} // namespace

bool HostApiRendersWithMetal()
{
    const GfxDevice* real = GetRealGfxDeviceNoCheck();
    // False as well while no device exists, so callers then take their GL path, which checks for a
    // device itself.
    return real != nullptr && real->GetRenderer() == kGfxRendererMetal;
}

RenderSurfaceBase* HostApiCreateColorSurfaceMTL(RenderSurfaceBase* old, const mtl::TextureRef& texture,
    const mtl::TextureRef& resolve, const RenderSurfaceDesc& desc)
{
    if (!HostApiRendersWithMetal())
        return nullptr;
    RenderSurfaceMetal* surface = InitHostSurface(old, true, desc);
    if (surface == nullptr)
        return nullptr;
    surface->texture = texture;
    surface->secondTexture = resolve;
    // InitHostSurface may have left the ID at 0, so the one returned here is stored back. With a
    // 4-sample texture and a resolve texture, the ID stands for the resolve texture.
    surface->textureID = MetalSetSurfaceTexture(surface, resolve != nullptr ? resolve : texture);
    return surface;
}

RenderSurfaceBase* HostApiCreateDepthSurfaceMTL(
    RenderSurfaceBase* old, const mtl::TextureRef& depth, const mtl::TextureRef& stencil, const RenderSurfaceDesc& desc)
{
    if (!HostApiRendersWithMetal())
        return nullptr;
    RenderSurfaceMetal* surface = InitHostSurface(old, false, desc);
    if (surface == nullptr)
        return nullptr;
    // Unlike the colour form, this attaches the textures without calling MetalSetSurfaceTexture,
    // so the depth texture is not tied to a texture ID here.
    surface->texture = depth;
    surface->secondTexture = stencil;
    return surface;
}

RenderSurfaceBase* CreateDummyRenderSurfaceMTL(RenderSurfaceBase* old, bool isColor, const RenderSurfaceDesc& desc)
{
    // A record that held the host's textures lets go of them: it stands for nothing now.
    if (old != nullptr && old->textureID != 0)
        RemoveTextureId(old->textureID);
    MetalSurfaceSize size = MetalSizeOf(desc);
    // With no storage there is nothing to multisample, so a description asking for 4 samples still
    // yields 1.
    size.samples = 1;
    RenderSurfaceBase* surface = MetalInitSurface(old, isColor, 2, 0, kSurfaceNoStorage, size);
    if (surface != nullptr)
    {
        // A reused record may still hold references from its time as a real surface; both are
        // dropped so it no longer keeps the host's textures.
        AsMetalSurface(surface)->texture.reset();
        AsMetalSurface(surface)->secondTexture.reset();
    }
    return surface;
}

void ForgetBlitTargetMTL(const RenderSurfaceBase* surface)
{
    // Only a matching pointer is cleared; destroying some other surface leaves the remembered
    // target in place.
    if (surface != nullptr && FinalBlit().target == surface)
        FinalBlit().target = nullptr;
}

void BlitToSystemSurfaceMTL(RenderSurfaceBase* source, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    mtl::Device* device = GetMetalState().device;
    if (device == nullptr || source == nullptr || color == nullptr)
        return;
    // The blit draws into the current target, so the pair is set first. It stays set even if the
    // preparation below fails and nothing is drawn.
    HostApiSetRenderTarget(color, depth);
    if (MetalPrepareFinalBlit(FinalBlit(), *device, color))
        MetalFinalBlit(FinalBlit(), *device, source->textureID);
}

void DestroyRenderSurfaceMTL(RenderSurfaceBase* surface)
{
    GfxDevice* device = GetRealGfxDeviceNoCheck();
    if (device != nullptr && surface != nullptr)
        device->DestroyRenderSurface(surface, 0);
}

void HostApiSetRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDevice* device = GetRealGfxDeviceNoCheck();
    // A missing colour surface leaves the current target unchanged, while depth is passed on
    // without a test.
    if (device == nullptr || color == nullptr)
        return;
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, color, depth);
    // Metal makes the pair current without the change test, so a capture reads exactly these.
    if (device->GetRenderer() == kGfxRendererMetal)
        ApplyRenderTargets(setup);
    else
        device->SetRenderTargets(setup);
}
