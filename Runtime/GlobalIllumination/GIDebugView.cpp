/*
 * Keeps a debug texture up to date for one selected renderer's system. Draw moves the selection on
 * a timer through Advance, which takes the renderer and its system hash from the scene mapping,
 * and then calls RefreshTexture. That compares content hashes and rebuilds through the runtime
 * manager on a change. The view owns the texture and destroys it on replacement and on its own
 * destruction.
 */
#include "Runtime/GlobalIllumination/GIDebugView.h"

#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Utilities/LazySingleton.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GlobalIlluminationModule.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Texturing/EnlightenSceneMapping.h"
#include "Runtime/Texturing/Texture2D.h"

namespace
{
LazySingleton<GIDebugView> gGIDebugView(kMemGI, 16, "GIDebugView", "GI", kLazySingletonCreateAtStartup, 0);
} // namespace

GIDebugView::~GIDebugView()
{
    if (m_Texture != nullptr)
        DestroyObjectNow(m_Texture);
}

void GIDebugView::Draw(GIDebugView& view)
{
    if (!IsPlayModeActive() || !IsEnlightenRuntimeManagerCreated())
        return;
    if (view.m_Cycle && !view.m_Paused)
    {
        const double now = GetMonotonicSeconds();
        if (now > view.m_NextSwitchTime)
        {
            // Counted from now, not from the missed deadline, so a long gap leads to one step
            // instead of a burst.
            view.m_NextSwitchTime = now + double(view.m_CycleInterval);
            Advance(view, 1);
        }
    }
    if (view.m_SelectedObject == 0 || Object::IDToPointer(view.m_SelectedObject) == nullptr)
        return;
    // How a selection is drawn is left to the tool that makes one; the texture is kept current.
    RefreshTexture(view);
}

void GIDebugView::Advance(GIDebugView& view, int32_t step)
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    const EnlightenSceneMapping* mapping = manager != nullptr ? manager->GetSceneMapping() : nullptr;
    if (mapping == nullptr || mapping->GetRenderers().empty())
        return;
    const auto& renderers = mapping->GetRenderers();
    const auto& systems = mapping->GetSystems();
    const int32_t count = int32_t(renderers.size());
    // Reducing the step first keeps the sum small. With 5 renderers, index 1 and step -3, this
    // gives -2, and the next line turns it into 3.
    int32_t index = step % count + view.m_CurrentIndex;
    index = ((index % count) + count) % count;
    view.m_CurrentIndex = index;

    const EnlightenRendererInformation& entry = renderers[size_t(index)];
    const InstanceID renderer = entry.renderer.GetInstanceID();
    // The index has already moved, so a destroyed renderer is passed over by the next step while
    // the old selection stays.
    if (renderer == 0 || Object::IDToPointer(renderer) == nullptr)
        return;
    view.m_SelectedObject = renderer;
    view.m_SystemHash = entry.systemId >= 0 && size_t(entry.systemId) < systems.size()
        ? systems[size_t(entry.systemId)].inputSystemHash
        : Hash128();
}

void GIDebugView::RefreshTexture(GIDebugView& view)
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    if (manager == nullptr)
        return;
    const Hash128 hash = manager->GetGITextureContentHash(view.m_SystemHash, view.m_TextureType);
    if (hash == view.m_ContentHash)
        return;
    if (view.m_Texture != nullptr)
        DestroyObjectNow(view.m_Texture);
    view.m_Texture = manager->CreateGIDebugTexture(view.m_SystemHash, view.m_TextureType);
    // Stored even when the build gave null, so a failed build is not repeated at each draw but
    // waits for a different hash.
    view.m_ContentHash = hash;
}

bool HasGIDebugView()
{
    return gGIDebugView.Exists();
}

GIDebugView& GetGIDebugView()
{
    return gGIDebugView.Get();
}
