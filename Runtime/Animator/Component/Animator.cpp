/*
 * Ties an animator to the life of its object: bindings are built after loading, dropped on
 * deactivation and destruction, and rebuilt when the playable graph changes. Messages about a
 * changed controller, motion or avatar only drop the bindings; OnGraphChanged creates them again
 * once it finds the animator not ready. The update mode decides in which director stages it runs
 * and on which clock. While bound, transform messages keep the avatar's root transform in step
 * with the object.
 */
#include "Runtime/Animator/Component/Animator.h"

#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Binding/AnimatorBindings.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Director/DirectorBinding.h"
#include "Runtime/AnimationClips/ScriptBindings/StateMachineBehaviourMethods.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/Animator/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(Animator)
RADIR_IMPLEMENT_RUN_TRANSFER(Animator)

namespace
{
void AnimatorTransformChanged(Object* receiver, int, MessageArgument& argument)
{
    static_cast<Animator*>(receiver)->OnTransformChanged(argument.value.intValue);
}

// Shared by the controller, motion and avatar messages: whatever changed, the bindings no longer
// fit and are dropped as a whole.
void AnimatorDropBindings(Object* receiver, int, MessageArgument&)
{
    static_cast<Animator*>(receiver)->ClearBindings();
}

void AnimatorComponentAdded(Object* receiver, int, MessageArgument& argument)
{
    auto* added = static_cast<Object*>(argument.value.pointerValue);
    // The message arrives for every added component, but only a renderer affects visibility
    // culling.
    if (added != nullptr && Object::IsDerivedFromClassID(added->GetClassID(), Renderer::kClassID))
        static_cast<Animator*>(receiver)->InitializeVisibilityCulling();
}
} // namespace

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : DirectorPlayer(label, mode)
    , m_PendingAnimationEvents(kMemTempJobAlloc)
    , m_Recorder(label)
{
    // Hands the array a one-element slot inside the object as its storage. The clear that follows
    // is needed because the array should start empty, not with that slot counted as an element.
    m_ControllerPlayables.assign_external(m_ControllerPlayableSlot, m_ControllerPlayableSlot + 1);
    m_ControllerPlayables.clear();
}

Animator::~Animator()
{
    ObjectLinkList::Clear(m_DependencyLinks);
    ObjectLinkList::UnlinkSingle(m_AvatarLink);
}

void Animator::InitializeClass()
{
    // The parameter type given here must match what the callback reads from the argument: an int
    // mask for transform changes, an object pointer for added components.
    RegisterMessageCallback(kClassID, kTransformChanged, &AnimatorTransformChanged, kMessageParameterInt);
    RegisterMessageCallback(kClassID, kDidModifyAnimatorController, &AnimatorDropBindings, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kDidModifyMotion, &AnimatorDropBindings, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kDidDeleteMotion, &AnimatorDropBindings, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kDidModifyAvatar, &AnimatorDropBindings, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kDidAddComponent, &AnimatorComponentAdded, Radir::Component::kClassID);
    RegisterStateMachineBehaviourMethods();
}

void Animator::CleanupBeforeDestroy()
{
    // Leaves the avatar and dependency lists first, then drops the bindings, then the own
    // controller playable. The base class comes last, after everything this class added is gone.
    ObjectLinkList::UnlinkSingle(m_AvatarLink);
    ObjectLinkList::Clear(m_DependencyLinks);
    ClearBindings();
    DestroyOwnControllerPlayable();
    DirectorPlayer::CleanupBeforeDestroy();
}

void Animator::OnAfterLoad(AwakeFromLoadMode mode)
{
    DirectorPlayer::OnAfterLoad(mode);
    // Forgets any root from before the load, so the bindings are created without it.
    m_RootPlayable = nullptr;
    CreateBindings();
    InitializeVisibilityCulling();
}

void Animator::Reset()
{
    DirectorPlayer::Reset();
    m_CullingMode = kCullAlwaysAnimate;
    m_ApplyRootMotion = false;
    m_UpdateMode = kUpdateNormal;
    m_HasTransformHierarchy = true;
}

void Animator::Deactivate(Radir::DeactivateOperation operation)
{
    DirectorPlayer::Deactivate(operation);
    // Renderers keep no animated property block here, so there is nothing to hand back.
    m_RendererTargets.clear();
    ClearBindings();
    RemoveCullingListeners();
}

void Animator::AddToManager()
{
    DirectorPlayer::AddToManager();
    // Tested after the base call, which decides whether the animator really was added. Only then
    // is the own controller playable started.
    if (IsAddedToManager() && m_OwnControllerPlayable != nullptr)
        DirectorPlayer::Play(m_OwnControllerPlayable, nullptr);
    if (m_RootPlayable != nullptr)
        BindTree(*m_RootPlayable, m_EvaluationContext);
}

void Animator::RemoveFromManager()
{
    DirectorPlayer::RemoveFromManager();
    // The base call may leave the animator registered; playback stops only if it is really out.
    if (!IsAddedToManager())
        DirectorPlayer::Stop();
}

void Animator::GetStageCallbacks(dynamic_array<DirectorStageCallback>& callbacks)
{
    // Physics mode prepares in stage 0 and processes in stage 1, the other modes in 3 and 4.
    // SelectStage uses the same 0 and 3, so the numbers must be changed together.
    const bool fixed = m_UpdateMode == kUpdateAnimatePhysics;
    callbacks.push_back(DirectorStageCallback {&Animator::PrepareStage, fixed ? 0 : 3});
    callbacks.push_back(DirectorStageCallback {&Animator::ProcessStage, fixed ? 1 : 4});
}

void Animator::OnGraphChanged(PlayableFrameInfo&, Playable*, int)
{
    if (m_RootPlayable == nullptr)
        return;
    // An own playable without a controller has nothing to bind, so the current state is left
    // alone.
    if (m_OwnControllerPlayable != nullptr && m_OwnControllerPlayable->GetController() == nullptr)
        return;
    if (m_RootPlayable->NeedsRebind())
    {
        // Values are written out and the pose restored before the old bindings and playables are
        // released. Only then is the controller bound anew and its playable attached.
        WriteValuesAndRestorePose();
        ReleaseControllerBindings();
        ReleasePlayables();
        BindController();
        AttachControllerPlayable();
    }
    else if (!IsReady())
    {
        WriteValuesAndRestorePose();
        CreateBindings();
    }
    // Checked again because the rebuilding above may have changed the root.
    if (m_RootPlayable != nullptr)
        BindTree(*m_RootPlayable, m_EvaluationContext);
}

DirectorTimeMode Animator::GetTimeMode() const
{
    // Physics mode also runs on game time; only the unscaled mode differs.
    return m_UpdateMode == kUpdateUnscaledTime ? kDirectorTimeModeUnscaledGameTime : kDirectorTimeModeGameTime;
}

void Animator::OnEngineShutdown()
{
    ClearBindings();
    m_RootPlayable = nullptr;
}

void Animator::SelectStage()
{
    if (GetBinding() != nullptr)
        GetBinding()->SetStage(m_UpdateMode == kUpdateAnimatePhysics ? 0 : 3);
}

void Animator::OnTransformChanged(int mask)
{
    // m_AvatarState is used below without a check, so nothing may pass here unless bound.
    if (!m_Bound || GetGameObjectPtr() == nullptr)
        return;
    Transform& root = *GetGameObject().GetTransform();
    // Bit 1 stands for position, bit 2 for rotation and bit 8 for scale. A mask of 9 updates
    // position and scale and leaves the rotation as it was, although both are fetched in one call.
    if ((mask & 3) != 0)
    {
        Vector3f position;
        Quaternionf rotation;
        root.GetPositionAndRotation(position, rotation);
        if ((mask & 1) != 0)
            m_AvatarState->m_AvatarX.t = {position.x, position.y, position.z, 0.0f};
        if ((mask & 2) != 0)
            m_AvatarState->m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    }
    if ((mask & 8) != 0)
    {
        // Takes the scale including all parents, in line with the world position and rotation
        // above.
        const Vector3f scale = root.GetLossyScale();
        m_AvatarState->m_AvatarX.s = {scale.x, scale.y, scale.z, 1.0f};
    }
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const
{
    return DereferencePPtr(m_Controller);
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller)
{
    // Stores the reference only; this method itself does not touch bindings or playables.
    m_Controller = PPtr<RuntimeAnimatorController>(controller);
}
