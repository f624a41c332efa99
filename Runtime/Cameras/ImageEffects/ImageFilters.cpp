/*
 * Runs a camera's image effects in two stages, first the opaque effects and then the final ones,
 * passing the picture from one texture to the next. Prepare takes two pooled textures for the
 * frame, the camera renders into the first, and DoRender is then called for each stage. The opaque
 * stage leaves its output where the final stage will look for it, and the final stage gives the
 * textures back. While effects run, the shared chain state tells the blit code which source and
 * destination belong together, and it is restored at the end.
 */
#include "Runtime/Cameras/ImageEffects/ImageFilters.h"

#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/GameObject.h"

#include <algorithm>

namespace
{
// The component's index among its game object's components; -1 without a game object.
int GetComponentIndexInGameObject(const Radir::Component* component)
{
    const Radir::GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
}

int ImageFilterComponentIndex(const ImageFilter& filter)
{
    // A behaviour that is not a component gets -1, so it sorts before those attached to a game
    // object.
    return GetComponentIndexInGameObject(Object::DynamicCast<Radir::Component>(filter.behaviour));
}

void RemoveMatchingImageFilters(dynamic_array<ImageFilter>& filters, const ImageFilter& filter)
{
    // Only behaviour and callback are compared; the stage and LDR flags of the passed filter play
    // no part.
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                      [&](const ImageFilter& entry)
                      { return entry.behaviour == filter.behaviour && entry.callback == filter.callback; }),
        filters.end());
}
} // namespace

ImageFilters::ImageFilters()
    : m_OpaqueFilters(kMemRenderer)
    , m_FinalFilters(kMemRenderer)
{
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    dynamic_array<ImageFilter>& filters = filter.opaque ? m_OpaqueFilters : m_FinalFilters;
    // Right after the last filter whose component comes no later on the game object.
    const int index = ImageFilterComponentIndex(filter);
    // With component indices 1, 3, 3 in the list, a new 2 goes to position 1, a new 3 to position
    // 3 and a new 0 to the front. Filters of one component thus keep the order in which they were
    // added.
    size_t position = 0;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        if (ImageFilterComponentIndex(filters[i]) <= index)
            position = i + 1;
    }
    filters.insert(filters.begin() + std::ptrdiff_t(position), filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    // Both lists are searched, so removal works even if the filter's opaque flag differs from when
    // it was added.
    RemoveMatchingImageFilters(m_OpaqueFilters, filter);
    RemoveMatchingImageFilters(m_FinalFilters, filter);
}

namespace
{
bool CanUseImageFilters()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.supportsRenderTextures && caps.npotRenderTextureSupport != 0;
}

void ReturnImageFilterTexture(RenderTexture* texture)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (texture != nullptr && pool != nullptr)
        pool->ReleaseTempBuffer(texture);
}
} // namespace

RenderTexture* ImageFilters::GetTempTexture(bool withDepth, bool hdr, int antiAliasing)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return nullptr;
    GfxDevice& device = *GetGfxDevice();
    const int format = hdr ? device.GetDefaultHDRRenderTextureFormat() : device.GetDefaultRenderTextureFormat();
    // Anti-aliasing is raised to at least 1, so a caller may pass 0 for none.
    RenderTexture* texture = pool->GetTempBuffer(-1, -1, withDepth ? 2 : 0, format, 0, 0, std::max(antiAliasing, 1));
    if (texture != nullptr)
    {
        texture->SetVerticalFlip(true);
        texture->SetName("ImageEffects Temp");
    }
    return texture;
}

void ImageFilters::Prepare(bool force, bool hdr, int antiAliasing)
{
    if (!HasFilters() && !force)
        return;
    if (!CanUseImageFilters())
    {
        LogMessageOnce("can't use image filters (npot-RT are not supported or RT are disabled completely)", kLogModeError, 0);
        return;
    }
    // Gives back what an earlier preparation still holds before the two members are overwritten,
    // or those textures would never return to the pool.
    ReleaseTextures();
    bool opaqueToLDR = false;
    // A single LDR effect among the opaque ones is enough to make the second texture LDR, since
    // that texture receives the stage's result.
    for (const ImageFilter& filter : m_OpaqueFilters)
        opaqueToLDR |= filter.transformsToLDR;
    m_FirstTexture = GetTempTexture(true, hdr, antiAliasing);
    // Made without depth; while it is the chain's destination, GetBlitSurfaces pairs it with the
    // first texture's depth surface.
    m_SecondTexture = GetTempTexture(false, hdr && !opaqueToLDR, antiAliasing);
}

RenderTexture* ImageFilters::GetCameraTarget(bool forcesIntermediate, bool rendersDirectly) const
{
    // The exact opposite of the condition under which DoRender sends the opaque stage into the
    // second texture, so the two must change together. With opaque and final effects and neither
    // flag set, the answer is the second texture; rendering directly makes it the first.
    if (m_OpaqueFilters.empty() || (m_FinalFilters.empty() && !forcesIntermediate) || (!forcesIntermediate && rendersDirectly))
        return m_FirstTexture;
    return m_SecondTexture;
}

void ImageFilters::ReleaseTexture(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    ReturnImageFilterTexture(texture);
    if (texture == m_FirstTexture)
        m_FirstTexture = nullptr;
    if (texture == m_SecondTexture)
        m_SecondTexture = nullptr;
}

void ImageFilters::ReleaseTextures()
{
    ReturnImageFilterTexture(m_FirstTexture);
    // If both members name the same texture, it must go back to the pool only once.
    if (m_SecondTexture != m_FirstTexture)
        ReturnImageFilterTexture(m_SecondTexture);
    // Otherwise the next DoRender would activate a texture that already belongs to the pool again.
    if (m_LastDestination == m_FirstTexture || m_LastDestination == m_SecondTexture)
        m_LastDestination = nullptr;
    m_FirstTexture = nullptr;
    m_SecondTexture = nullptr;
}

RenderTexture* ImageFilters::SwitchToLDRTexture(RenderTexture* scratch)
{
    if (scratch == nullptr)
        return nullptr;
    // Taken before the old one is returned, so the pool cannot hand the same texture straight
    // back.
    RenderTexture* replacement = GetTempTexture(false, false, 1);
    ReturnImageFilterTexture(scratch);
    // A member that pointed at the old texture follows the replacement, so ReleaseTextures later
    // returns the new one and not the old one twice.
    if (scratch == m_FirstTexture)
        m_FirstTexture = replacement;
    if (scratch == m_SecondTexture)
        m_SecondTexture = replacement;
    return replacement;
}

void ImageFilters::DoRender(
    RenderTexture* destination, bool forcesIntermediate, bool opaqueStage, bool rendersDirectly, bool hdr)
{
    if (!CanUseImageFilters())
        return;
    // A stage without effects and nothing to copy leaves the bound target alone.
    const bool copies = forcesIntermediate && !opaqueStage;
    if ((opaqueStage ? m_OpaqueFilters : m_FinalFilters).empty() && !copies)
    {
        // The final stage ends the frame's use of the textures even when it has nothing to draw;
        // the opaque stage keeps them for the final one.
        if (!opaqueStage)
            ReleaseTextures();
        return;
    }
    RenderTexture::SetActive(m_LastDestination);
    RenderTexture* source;
    if (opaqueStage)
    {
        source = m_FirstTexture;
        // Overrides the caller's destination when a later step still has to read the result.
        if (forcesIntermediate || (!m_FinalFilters.empty() && !rendersDirectly))
            destination = m_SecondTexture;
    }
    else
    {
        source = GetCameraTarget(forcesIntermediate, rendersDirectly);
    }

    ImageFilterChainState& chain = GetImageFilterChainState();
    // Chains can nest, as an effect may itself start rendering. Both early returns lie above this
    // point, so every run that changes the state reaches the restore at the end.
    const ImageFilterChainState saved = chain;
    chain.active = false;
    chain.source = source;
    chain.destination = destination;

    GfxDevice& device = *GetGfxDevice();
    // A copy: an effect may register or unregister filters while it runs.
    const dynamic_array<ImageFilter> filters(opaqueStage ? m_OpaqueFilters : m_FinalFilters);
    // The picture moves back and forth: s is what the next effect reads, t the spare it may write
    // and h whether new textures are still HDR. Three effects from A to D go A to T, T to A, A to
    // D, so the source itself is overwritten and one scratch texture is enough.
    RenderTexture* s = source;
    RenderTexture* t = nullptr;
    bool h = hdr;
    // Scratch textures this run took; each goes back once, even one a longer chain no longer
    // holds when it ends.
    dynamic_array<RenderTexture*> scratch(kMemTempAlloc);
    // Called before a texture goes back by another route, so the closing loop does not return it a
    // second time.
    const auto forget = [&](RenderTexture* texture)
    { scratch.erase(std::remove(scratch.begin(), scratch.end(), texture), scratch.end()); };
    for (size_t i = 0; i < filters.size(); ++i)
    {
        const ImageFilter& filter = filters[i];
        RenderTexture* target;
        if (i + 1 == filters.size())
        {
            target = destination;
        }
        else
        {
            // The spare is HDR while this effect outputs LDR, so it is exchanged first. With no
            // spare yet, the exchange yields null and the allocation below picks the LDR format,
            // because h is already false.
            if (filter.transformsToLDR && h)
            {
                forget(t);
                t = SwitchToLDRTexture(t);
                // A replacement that took over a member's place is released with that member and
                // must not be listed here as well.
                if (t != nullptr && t != m_FirstTexture && t != m_SecondTexture)
                    scratch.push_back(t);
                h = false;
            }
            if (t == nullptr)
            {
                t = GetTempTexture(false, h, 1);
                if (t != nullptr)
                    scratch.push_back(t);
            }
            target = t;
        }
        chain.active = true;
        RenderSurfaceBase* color = nullptr;
        RenderSurfaceBase* depth = nullptr;
        // A null target is valid only for the last effect, where it means the back buffer; earlier
        // in the chain it means that no texture could be had, and the effect is skipped.
        const bool haveTarget = (target != nullptr || i + 1 == filters.size()) && GetBlitSurfaces(target, color, depth);
        if (haveTarget)
        {
            // The old contents are about to be replaced, so the device need not preserve them.
            if (color != nullptr && !color->isBackBuffer)
                device.DiscardContents(color);
            const RenderSurfaceBase* sourceDepth = source != nullptr ? source->GetDepthSurface() : nullptr;
            // The camera's own depth is spared, since effects in the chain and whatever renders
            // afterwards may still read it.
            if (depth != nullptr && depth != sourceDepth && !depth->isBackBuffer)
                device.DiscardContents(depth);
            filter.callback(filter.behaviour, s, target);
        }
        chain.active = false;
        // Once an HDR chain has turned LDR, the input just read is released and t becomes null
        // after the swap, so the next effect gets a new LDR texture instead of writing into the
        // HDR one.
        if (filter.transformsToLDR && hdr && s != nullptr && !h)
        {
            forget(s);
            ReleaseTexture(s);
            s = nullptr;
        }
        if (s != nullptr)
            s->SetVerticalFlip(true);
        // Input and output change places: the texture just written is read next, and the one just
        // read becomes the spare.
        RenderTexture* next = target;
        t = s;
        s = next;
    }

    bool copied = false;
    // An intermediate target without final effects still has to reach the destination, so a plain
    // copy replaces the chain.
    if (forcesIntermediate && !opaqueStage && filters.empty())
    {
        CopyTextureToTarget(chain.source, destination);
        copied = true;
    }

    // Effects that drew into another depth buffer of the same shape leave the camera's bound.
    RenderSurfaceBase* sourceDepth = chain.source != nullptr ? chain.source->GetDepthSurface() : nullptr;
    if (sourceDepth != nullptr && chain.destination != nullptr)
    {
        const RenderSurfaceBase* bound = device.GetActiveRenderDepthSurface();
        const int samples = bound != nullptr ? bound->samples : 1;
        const int width = bound != nullptr ? bound->width : 0;
        const int height = bound != nullptr ? bound->height : 0;
        // Only a depth surface of equal size and sample count can be bound beside the current
        // colour surface; with none bound, the size counts as 0 by 0 and nothing is rebound.
        if (bound != sourceDepth && samples == sourceDepth->samples && width == sourceDepth->width
            && height == sourceDepth->height)
        {
            RenderSurfaceBase* color = device.GetActiveRenderColorSurface(0);
            RenderTexture* textures[1] = {chain.destination};
            RenderTexture::SetActiveMRT(1, &color, sourceDepth, textures, 0, -1, 0);
        }
    }

    // Remembered so that the next stage starts by activating it; a run that drew nothing leaves
    // the earlier value.
    if (!filters.empty() || copied)
        m_LastDestination = destination;
    for (RenderTexture* left : scratch)
    {
        // The members are returned by ReleaseTextures, and the destination must outlive this run,
        // so neither goes back here.
        if (left != m_FirstTexture && left != m_SecondTexture && left != destination)
            ReturnImageFilterTexture(left);
    }
    // After the opaque stage both textures stay, because the final stage reads one of them.
    if (!opaqueStage)
        ReleaseTextures();
    chain = saved;
}
