/*
 * Builds the component's states from its clip list and decides when the component is updated.
 * States are made lazily: the lookup methods call BuildAnimationStates first, which also asks for
 * a curve rebind and enters the component in an update list. Renderer events lead through
 * SetVisible to AddToManager, the one place that picks the fixed or the per-frame list. The states
 * belong to m_States, and the queue and the active array only point into it.
 */
#include "Runtime/AnimationClips/Legacy/Animation.h"

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Legacy/AnimationUpdateLists.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/ObjectEventList.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <cstdio>

RADIR_IMPLEMENT_OBJECT_CLASS(Animation)
RADIR_IMPLEMENT_RUN_TRANSFER(Animation)

namespace
{
double CurrentGlobalTime()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetCurTime() : 0.0;
}
} // namespace

Animation::Animation(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_UpdateNode(this)
{
}

// The renderers hold this object as callback data, so they are unsubscribed before anything else
// is torn down.
Animation::~Animation()
{
    UnsubscribeRenderers();
    DestroyStates();
    ReleaseBoundCurves();
}

void Animation::InitializeClass()
{
    AnimationClip::SetDidModifyClipCallback(&AnimationState::OnClipChanged);
    CreateAnimationUpdateLists();
    // Data stored under the first name is read as the second; m_AnimateOnlyIfVisible is the field
    // the version 2 branch of Transfer asks for.
    TypeTreeReadTransfer::RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    TypeTreeReadTransfer::RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void Animation::CleanupClass()
{
    AnimationClip::SetDidModifyClipCallback(nullptr);
    DestroyAnimationUpdateLists();
}

void Animation::CleanupBeforeDestroy()
{
    m_UpdateNode.RemoveFromList();
    Super::CleanupBeforeDestroy();
}

// Queue entries point at clones that m_States owns, so the queue is cleared but not deleted from.
// The zero count keeps the stale pointers in m_ActiveStates from being used.
void Animation::DestroyStates()
{
    for (AnimationState* state : m_States)
    {
        state->Cleanup();
        delete state;
    }
    m_States.clear();
    m_Queue.clear();
    m_ActiveStateCount = 0;
}

AnimationClip* Animation::CheckLegacyClip(AnimationClip* clip)
{
    // Null passes through without a warning, so an empty slot in the clip list is skipped quietly
    // by BuildAnimationStates.
    if (clip == nullptr || clip->IsLegacy())
        return clip;
    char message[1024];
    std::snprintf(message, sizeof(message),
        "The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.", clip->GetName(),
        GetName());
    WriteLogEntry(message, 0, __FILE_NAME__, __LINE__, kLogModeScriptWarning, clip->GetInstanceID());
    return nullptr;
}

void Animation::BuildAnimationStates()
{
    // Existing states are kept, so a later change to m_Animations is not picked up here. If all
    // the clips were rejected, the next call tries them again.
    if (!m_States.empty() || m_Animations.empty())
        return;
    const double now = CurrentGlobalTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = CheckLegacyClip(reference);
        if (clip == nullptr)
            continue;
        AnimationState* state = new AnimationState();
        m_States.push_back(state);
        // A non-zero wrap mode on the clip wins over the component's own.
        state->Init(clip->GetName(), clip, clip->m_WrapMode != 0 ? clip->m_WrapMode : m_WrapMode, false, now);
    }
    if (m_CullingType == kCullBasedOnRenderers)
        RegisterRendererCallbacks();
    // The new states have no bound curves yet; SampleAnimation sees this flag and binds them
    // before it blends.
    m_RebuildFlags |= AnimationState::kRebindCurves;
    AddToManager();
}

AnimationState* Animation::FindStateByClip(AnimationClip* clip)
{
    BuildAnimationStates();
    // Several states can share one clip, such as a queued clone and its source; the first in list
    // order is returned.
    for (AnimationState* state : m_States)
    {
        if (state->GetClip() == clip)
            return state;
    }
    return nullptr;
}

int Animation::GetStateCount()
{
    BuildAnimationStates();
    return int(m_States.size());
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    BuildAnimationStates();
    return index >= 0 && size_t(index) < m_States.size() ? m_States[size_t(index)] : nullptr;
}

bool Animation::PlayDefaultAnimation(int32_t mode)
{
    AnimationClip* clip = m_Animation;
    if (clip == nullptr)
        return false;
    if (AnimationState* state = FindStateByClip(clip))
    {
        Play(*state, mode);
        return true;
    }
    WriteLogEntry("Default clip could not be found in attached animations list.", 0, __FILE_NAME__, __LINE__,
        kLogModeLog, GetInstanceID());
    return false;
}

// Leaving the list first makes repeated calls harmless and moves the component when
// m_AnimatePhysics has changed. If one of the conditions fails, it simply stays out of both lists.
// With kCullAlwaysAnimate, visibility is ignored.
void Animation::AddToManager()
{
    m_UpdateNode.RemoveFromList();
    AnimationUpdateLists* lists = GetAnimationUpdateLists();
    Radir::GameObject* gameObject = GetGameObjectPtr();
    if (lists == nullptr || !GetEnabled() || (!m_Visible && m_CullingType != kCullAlwaysAnimate)
        || gameObject == nullptr || !gameObject->IsActiveInHierarchy() || m_States.empty())
        return;
    (m_AnimatePhysics ? lists->fixedList : lists->frameList).push_back(m_UpdateNode);
}

void Animation::RemoveFromManager()
{
    m_UpdateNode.RemoveFromList();
}

void Animation::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    UnsubscribeRenderers();
    // Without states there is nothing to cull yet; BuildAnimationStates subscribes when it creates
    // them.
    if (m_CullingType == kCullBasedOnRenderers && !m_States.empty())
        RegisterRendererCallbacks();
    Radir::GameObject* gameObject = GetGameObjectPtr();
    // Mode 0, which sampling passes to objects whose fields it wrote, has none of these bits, so
    // it does not restart the default clip.
    if ((int(mode) & (1 | 4 | 8)) != 0 && m_PlayAutomatically && gameObject != nullptr
        && gameObject->IsActiveInHierarchy() && IsPlayModeActive())
        PlayDefaultAnimation(kStopAllLayers);
}

void Animation::Deactivate(Radir::DeactivateOperation operation)
{
    // The states stay in m_States; only their playback, the queue and the curve bindings are
    // dropped.
    StopAll();
    ReleaseBoundCurves();
    Super::Deactivate(operation);
}

// ---- Culling -------------------------------------------------------------------------------

void Animation::UnsubscribeRenderers()
{
    for (Object* renderer : m_Renderers)
        renderer->RemoveEvent(&Animation::RendererEventCallback, this);
    m_Renderers.clear();
}

// Rebuilds the subscriptions from scratch and then sets the visibility from what was found. With
// no renderer below the root the component counts as invisible and, when culled by renderers, is
// not updated.
void Animation::RegisterRendererCallbacks()
{
    UnsubscribeRenderers();
    Radir::GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (root != nullptr)
    {
        // Depth first, each transform before its children.
        dynamic_array<Transform*> stack(kMemTempAlloc);
        stack.push_back(root);
        while (!stack.empty())
        {
            Transform* transform = stack.back();
            stack.pop_back();
            if (Radir::Component* renderer = transform->GetGameObject().GetComponentByClass(Renderer::kClassID))
            {
                m_Renderers.push_back(renderer);
                renderer->AddEvent(&Animation::RendererEventCallback, this);
            }
            // Pushed last to first so that child 0 is popped first: with children A and B, A's
            // whole subtree comes before B.
            for (int i = transform->GetChildrenCount() - 1; i >= 0; --i)
                stack.push_back(&transform->GetChild(i));
        }
    }
    bool visible = false;
    for (Object* renderer : m_Renderers)
        visible = visible || static_cast<Renderer*>(renderer)->IsVisibleInScene();
    SetVisible(visible);
}

void Animation::RendererEventCallback(void* userData, Object* object, int eventType)
{
    static_cast<Animation*>(userData)->OnRendererEvent(object, eventType);
}

void Animation::OnRendererEvent(Object* renderer, int eventType)
{
    if (eventType == kObjectEventBecameVisible)
        SetVisible(true);
    else if (eventType == kObjectEventBecameInvisible)
    {
        // One renderer going out of view is not enough, since another may still be visible. The
        // opposite event needs no scan.
        bool visible = false;
        for (Object* listed : m_Renderers)
            visible = visible || static_cast<Renderer*>(listed)->IsVisibleInScene();
        SetVisible(visible);
    }
    else if (eventType == kObjectEventWillDestroy)
    {
        for (size_t i = 0; i < m_Renderers.size(); ++i)
        {
            if (m_Renderers[i] != renderer)
                continue;
            // The last entry fills the gap. Order does not matter, because the list is only asked
            // whether some renderer is visible.
            m_Renderers[i] = m_Renderers.back();
            m_Renderers.pop_back();
            break;
        }
    }
}

// Outside play mode only the flag is stored. In play mode the pose is sampled at once only when
// the component goes from unlisted to listed; one already listed waits for its regular update.
void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsPlayModeActive())
        return;
    const bool wasListed = m_UpdateNode.IsInList();
    AddToManager();
    // Catch the pose up before the next render.
    if (!wasListed && m_UpdateNode.IsInList())
        UpdateAnimation(CurrentGlobalTime());
}
