/*
 * Binds render targets on the graphics device: a texture, a set of surfaces or the back buffer.
 * SetActive and SetActiveMRT take textures and surfaces, SetRenderTargetFromBuffers takes render
 * buffers; apart from the buffer path's fallback to the back buffer, they fill a RenderTargetSetup
 * and pass it to ActivateSetup. That step resolves outgoing anti-aliased targets, binds the new
 * ones, then sets viewport and projection flip. Load and store actions wait on the surfaces and
 * serve one activation: they are copied into the setup and reset to 0. GetActive goes the other
 * way, from a bound surface to its texture.
 */
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/PixelRect.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/RenderBuffer.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/RenderTextureHooks.h"
#include "Runtime/Texturing/ScreenManager.h"

#include <algorithm>

namespace
{
// Both pointers are null until SetRenderTextureHooks copies a set in, so a hook is tested before
// it is called.
RenderTextureHooks s_RenderTextureHooks;

// The setup flags of the activation flags: 4 -> bit 0, 8 -> bit 1, 2 -> bit 3, 16 -> bit 4.
int32_t SetupFlagsFromActivateFlags(uint32_t flags)
{
    // Flags 20 (4 and 16) set bits 0 and 4, which gives 17. Bit 2 stays clear for any input.
    int32_t setupFlags = 0;
    if (flags & RenderTexture::kActivateColorDontCare)
        setupFlags |= 1 << 0;
    if (flags & RenderTexture::kActivateDepthDontCare)
        setupFlags |= 1 << 1;
    if (flags & RenderTexture::kActivateForceResolveAA)
        setupFlags |= 1 << 3;
    if (flags & RenderTexture::kActivateForceSet)
        setupFlags |= 1 << 4;
    return setupFlags;
}

int ClampMipLevel(int mipLevel, const RenderSurfaceBase* firstColor)
{
    if (firstColor == nullptr || firstColor->isBackBuffer)
        return 0;
    // Sizes are raised to at least 1 before levels are counted. The last valid index is one below
    // the count: with 9 levels, a request for 12 becomes 8 and one for -1 becomes 0.
    const int levels = CalculateMipCount(std::max(firstColor->width, 1), std::max(firstColor->height, 1), 1);
    return std::clamp(mipLevel, 0, levels - 1);
}
} // namespace

const RenderTextureHooks& GetRenderTextureHooks()
{
    return s_RenderTextureHooks;
}

void SetRenderTextureHooks(const RenderTextureHooks& hooks)
{
    s_RenderTextureHooks = hooks;
}

// Treats the single target as a one-element array for SetActiveMRT. A null texture selects the
// back buffer at level 0.
bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (device == nullptr)
        return false;
    // The result replaces the argument, and the surfaces are read only afterwards, so everything
    // below works on the texture this call returned.
    texture = EnsureCreated(texture);
    RenderSurfaceBase* color;
    RenderSurfaceBase* depth;
    if (texture != nullptr)
    {
        color = texture->m_ColorSurface;
        depth = texture->m_DepthSurface;
        if (texture->GetMipmapCount() <= 1)
            mipLevel = 0;
    }
    else
    {
        color = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    return SetActiveMRT(1, &color, depth, &texture, mipLevel, face, flags);
}

// A null colour entry or null depth is replaced by the back buffer's surface; without render
// texture support this happens to the single colour slot and the depth. With support,
// `colorSurfaces` needs at least one element, because a count of 0 or less is raised to 1.
bool RenderTexture::SetActiveMRT(int count, RenderSurfaceBase* const* colorSurfaces, RenderSurfaceBase* depthSurface,
    RenderTexture* const* textures, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (device == nullptr)
        return false;
    RenderTargetSetup setup;
    const bool renderTextures = GetGraphicsCaps().supportsRenderTextures;
    setup.colorCount = renderTextures ? std::clamp(count, 1, RenderTargetSetup::kMaxColorSurfaces) : 1;
    for (int i = 0; i < setup.colorCount; ++i)
    {
        RenderSurfaceBase* surface = renderTextures ? colorSurfaces[i] : nullptr;
        if (surface == nullptr)
            surface = device->GetBackBufferColorSurface();
        setup.color[i] = surface;
        if (surface == nullptr)
            continue;
        // The flag overrides only the load action; the store action comes from the surface either
        // way.
        setup.colorLoadAction[i] = (flags & kActivateColorDontCare) ? uint8_t(kSurfaceLoadDontCare) : surface->loadAction;
        setup.colorStoreAction[i] = surface->storeAction;
        surface->loadAction = 0;
        surface->storeAction = 0;
    }
    RenderSurfaceBase* depth = renderTextures ? depthSurface : nullptr;
    if (depth == nullptr)
        depth = device->GetBackBufferDepthSurface();
    setup.depthSurface = depth;
    if (depth != nullptr)
    {
        setup.depthLoadAction = (flags & kActivateDepthDontCare) ? uint8_t(kSurfaceLoadDontCare) : depth->loadAction;
        setup.depthStoreAction = depth->storeAction;
        depth->loadAction = 0;
        depth->storeAction = 0;
    }
    setup.cubeFace = face;
    // Clamped against colour slot 0, the same surface from which ActivateSetup derives the
    // viewport.
    setup.mipLevel = ClampMipLevel(mipLevel, setup.color[0]);
    setup.flags = SetupFlagsFromActivateFlags(flags);
    // One null entry is enough, since ActivateSetup reads entry 0 and no further.
    RenderTexture* const noTexture[1] = {nullptr};
    return ActivateSetup(setup, renderTextures && textures != nullptr ? textures : noTexture, flags);
}

// Returns false with the device's targets untouched when there is no device or the first texture
// is 3D. The device receives `setup.flags`, while `flags` steers the resolve and the viewport
// here.
bool RenderTexture::ActivateSetup(const RenderTargetSetup& setup, RenderTexture* const* textures, uint32_t flags)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (device == nullptr)
        return false;
    RenderTexture* first = textures != nullptr ? textures[0] : nullptr;
    if (first != nullptr && first->m_Dimension == kDimension3D)
    {
        // The error is logged once per texture; later attempts just return false.
        if (!first->m_Reported3D)
        {
            RADIR_LOG_ERROR_OBJECT("3D RenderTexture cannot be set as active render target", first->GetInstanceID());
            first->m_Reported3D = true;
        }
        return false;
    }

    // Anti-aliased textures that stop being targets get their resolved copy now.
    const int bound = device->GetActiveRenderTargetCount();
    for (int i = 0; i < bound; ++i)
    {
        RenderSurfaceBase* surface = device->GetActiveRenderColorSurface(i);
        if (surface == nullptr)
            continue;
        // Only the filled slots are searched. A surface that stays bound is skipped unless the
        // depth don't-care flag is set; then its owner is resolved as well.
        const bool kept = std::find(setup.color, setup.color + setup.colorCount, surface) != setup.color + setup.colorCount;
        if (kept && (flags & kActivateDepthDontCare) == 0)
            continue;
        // This has to precede SetRenderTargets, because GetActive finds the owner through the
        // targets still bound on the device.
        RenderTexture* owner = GetActive(i);
        if (owner != nullptr && owner->m_AntiAliasing > 1)
            owner->ResolveAntiAliasing();
    }

    device->SetRenderTargets(setup);

    const RenderSurfaceBase* firstColor = setup.color[0];
    const bool backBuffer = firstColor == nullptr || firstColor->isBackBuffer;
    if ((flags & kActivateKeepViewport) == 0)
    {
        if (backBuffer)
        {
            Rectf rect;
            const RenderTextureHooks& hooks = GetRenderTextureHooks();
            // The rendering camera's rectangle comes first. With no hook or no such camera the
            // whole screen is used, or a zero size while there is no screen manager.
            if (hooks.currentCameraPixelRect == nullptr || !hooks.currentCameraPixelRect(rect, true))
            {
                const ScreenManager* screen = GetScreenManagerPtr();
                rect = Rectf(0, 0, screen != nullptr ? float(screen->GetWidth()) : 0.0f,
                    screen != nullptr ? float(screen->GetHeight()) : 0.0f);
            }
            device->SetViewport(RectfToRectInt(rect));
        }
        else
        {
            RectInt viewport;
            // Each level halves the size: a 1024x512 surface bound at level 2 gets a 256x128
            // viewport.
            viewport.width = firstColor->width >> setup.mipLevel;
            viewport.height = firstColor->height >> setup.mipLevel;
            device->SetViewport(viewport);
        }
    }

    bool flip = false;
    // The back buffer flips only if its surface carries the flipped flag. A render texture brings
    // its own setting, and a surface passed without a texture flips by default.
    if (!GetGraphicsCaps().skipRenderTextureFlip)
    {
        if (backBuffer)
            flip = firstColor != nullptr && (firstColor->flags & kSurfaceBackBufferFlipped) != 0;
        else
            flip = first != nullptr ? first->m_ProjectionFlip : true;
    }
    device->SetInvertProjectionMatrix(flip);
    return true;
}

RenderTexture* RenderTexture::GetActive(int index)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    const RenderSurfaceOwnerMap* owners = GetRenderSurfaceOwnerMap();
    if (device == nullptr || owners == nullptr)
        return nullptr;
    RenderSurfaceBase* surface = device->GetActiveRenderColorSurface(index);
    // With no colour surface in this slot, the depth surface identifies the texture, which covers
    // depth-only targets.
    if (surface == nullptr)
        surface = device->GetActiveRenderDepthSurface();
    if (surface == nullptr || surface->isBackBuffer)
        return nullptr;
    return owners->Find(surface);
}

// Returns the message for the first broken rule, or null when the arguments pass. The count is
// tested before the array is read.
const char* CheckSetRenderTargetArguments(int count, const RenderBuffer* colorBuffers, const RenderBuffer& depthBuffer)
{
    if (count <= 0)
        return "Graphics.SetRenderTarget called with empty (or null) color RenderBuffer array.";
    if (depthBuffer.surface == nullptr)
        return "Graphics.SetRenderTarget called with bad depth RenderBuffer.";
    const int checked = std::min(count, RenderTargetSetup::kMaxColorSurfaces);
    for (int i = 0; i < checked; ++i)
    {
        const RenderSurfaceBase* surface = colorBuffers[i].surface;
        if (surface == nullptr)
            return "Graphics.SetRenderTarget called with bad color RenderBuffer.";
        // Entry 0 always matches itself, so a mix shows up from entry 1 on. With colours {texture,
        // screen} and a texture depth, entry 0 passes and entry 1 yields the mixed-array message
        // before its depth is compared.
        const RenderSurfaceBase* firstSurface = colorBuffers[0].surface;
        if (firstSurface != nullptr && surface->isBackBuffer != firstSurface->isBackBuffer)
            return "Graphics.SetRenderTarget called with the color RenderBuffer array having both from-RT and "
                   "from-Screen RenderBuffers.";
        if (surface->isBackBuffer != depthBuffer.surface->isBackBuffer)
            return surface->isBackBuffer ? "Graphics.SetRenderTarget called with color RenderBuffer from screen and "
                                           "depth RenderBuffer from RenderTexture"
                                         : "Graphics.SetRenderTarget called with depth RenderBuffer from screen and "
                                           "color RenderBuffer from RenderTexture";
    }
    return nullptr;
}

namespace
{
// Binds the buffers' surfaces with the load and store actions already in `setup`, or the back
// buffer when the first colour buffer is the screen's or its texture is gone.
void ActivateRenderBuffers(RenderTargetSetup& setup, int count, const RenderBuffer* colorBuffers, int mipLevel, int face)
{
    // Without render texture support the count becomes 0, which skips the loop and leads to the
    // back buffer.
    count = GetGraphicsCaps().supportsRenderTextures ? std::clamp(count, 0, RenderTargetSetup::kMaxColorSurfaces) : 0;
    RenderTexture* textures[RenderTargetSetup::kMaxColorSurfaces] = {};
    for (int i = 0; i < count; ++i)
    {
        setup.color[i] = colorBuffers[i].surface;
        // Looking the texture up by id gives null once it is gone, so the buffer's stored surface
        // is not bound on its own.
        textures[i] = RenderTexture::FindByInstanceID(colorBuffers[i].instanceID);
    }
    if (count > 0 && textures[0] != nullptr && setup.color[0] != nullptr && !setup.color[0]->isBackBuffer)
    {
        setup.colorCount = count;
        setup.cubeFace = face;
        setup.mipLevel = ClampMipLevel(mipLevel, setup.color[0]);
        RenderTexture::ActivateSetup(setup, textures, 0);
        return;
    }
    RenderTexture::SetBackBufferActive();
}
} // namespace

// Moves the pending actions from the surfaces into the setup, slot by slot; ActivateRenderBuffers
// then puts each surface in the same slot. The actions are spent whichever target ends up bound.
void SetRenderTargetFromBuffers(
    int count, const RenderBuffer* colorBuffers, const RenderBuffer& depthBuffer, int mipLevel, int face)
{
    RenderTargetSetup setup;
    count = std::clamp(count, 0, RenderTargetSetup::kMaxColorSurfaces);
    for (int i = 0; i < count; ++i)
    {
        if (RenderSurfaceBase* surface = colorBuffers[i].surface)
        {
            setup.colorLoadAction[i] = surface->loadAction;
            setup.colorStoreAction[i] = surface->storeAction;
            surface->loadAction = surface->storeAction = 0;
        }
    }
    if (RenderSurfaceBase* depth = depthBuffer.surface)
    {
        setup.depthSurface = depth;
        setup.depthLoadAction = depth->loadAction;
        setup.depthStoreAction = depth->storeAction;
        depth->loadAction = depth->storeAction = 0;
    }
    ActivateRenderBuffers(setup, count, colorBuffers, mipLevel, face);
}
