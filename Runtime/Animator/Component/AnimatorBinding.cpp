/*
 * Builds, releases and rebuilds what an Animator needs to evaluate: a set of avatar records first,
 * then a set of controller records that points into it, then the playable graph bound to both
 * through the evaluation context. CreateBindings runs these steps in that order and ClearBindings
 * undoes them, controller set before avatar set, once the skinning jobs are done. The sets live in
 * two allocators, so the controller half can be replaced while the avatar half stays. The rest
 * uses the bound records: renderer events drive the visible flag and may run a catch-up
 * evaluation, and skinning gets a global pose even before one was evaluated.
 */
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Binding/AnimationSetClipMemory.h"
#include "Runtime/AnimationClips/Binding/AnimatorBindings.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Director/DirectorBinding.h"
#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/Skeleton.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/AnimationCore/Records/SkeletonPoseValues.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animator/Module/AnimRuntimeAnimation.h"
#include "Runtime/Animator/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>

namespace
{
// The custom binding type of renderer material properties.
constexpr int32_t kRendererMaterialBinding = 22;

// An Animator without a game object counts as inactive, so callers may go on to GetGameObject()
// after a true answer.
bool IsActiveInHierarchy(const Animator& animator)
{
    const Radir::GameObject* gameObject = animator.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}
} // namespace

// Forgetting the root first makes the rebuild start from the controller: AttachControllerPlayable
// sets the root again if one is assigned. With none, BindController finds neither controller nor
// graph and only the avatar half gets bound.
void Animator::Rebind()
{
    m_RootPlayable = nullptr;
    CreateBindings();
    InitializeVisibilityCulling();
}

// Ready means both halves are bound. An active Animator with neither controller nor graph never
// gets there, so each call rebuilds and still answers false; an inactive one is left as it was.
bool Animator::EnsureBindings()
{
    if (!IsReady())
        CreateBindings();
    PassSpeedToController();
    return IsReady();
}

void Animator::PassSpeedToController()
{
    if (m_Controller.GetInstanceID() != 0 && m_OwnControllerPlayable != nullptr)
    {
        // The playable's memory may hold no controller input yet; the speed then waits for a later
        // call, which is why EnsureBindings passes it each time and not only after a rebuild.
        if (ControllerFrameInput* input = m_OwnControllerPlayable->GetControllerMemory().controllerInput)
            input->m_Speed = m_Speed;
    }
}

// Binds on demand, but still returns null for an inactive object that was not bound before.
const AvatarConstant* Animator::GetAvatarConstant()
{
    if (!m_Bound)
        CreateBindings();
    return m_AvatarConstant;
}

// Works from m_AvatarSource, not the bound constant, so it can run while the avatar bindings are
// still being made. Every failure falls back to the Animator's own Transform, and the result is
// never null.
Transform* Animator::FindAvatarRoot()
{
    Transform& root = *GetGameObject().GetTransform();
    const Skeleton* skeleton = m_AvatarSource != nullptr ? m_AvatarSource->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr || skeleton->m_NodeCount == 0)
        return &root;
    // The name search reads one name id per node.
    if (!m_HasTransformHierarchy && m_AvatarSource->m_SkeletonNameIDArray.count < skeleton->m_NodeCount)
        return &root;
    Transform* match = FindBestSkeletonMatch(
        *skeleton, m_AvatarSource->m_SkeletonNameIDArray.data.Get(), root, m_HasTransformHierarchy);
    return match != nullptr ? match : &root;
}

void Animator::CreateBindings()
{
    // Returning before ClearBindings matters: a call on an inactive object keeps whatever bindings
    // exist.
    if (!IsActiveInHierarchy(*this))
        return;
    ClearBindings();
    // The avatar half comes first because BindController gives up unless m_Bound is set, and reads
    // the avatar constant, transform bindings and frame output. The last two steps read the
    // controller bindings.
    CreateAvatarBindings(m_AvatarSource);
    BindController();
    AttachControllerPlayable();
    CollectRendererTargets();
}

void Animator::CreateAvatarBindings(const AvatarConstant* constant)
{
    animrt::memory::Allocator& allocator = m_AvatarAllocator;
    // Only the default constant is allocated here and marked as owned. A given one belongs to the
    // caller: the flag stays 0 from the last release, so ReleaseAvatarBindings leaves it alone
    // despite the cast that drops const.
    if (constant == nullptr)
    {
        m_AvatarConstant = CreateDefaultAvatarConstant(allocator);
        m_OwnsAvatarConstant = 1;
    }
    else
        m_AvatarConstant = const_cast<AvatarConstant*>(constant);
    // Only an avatar's constant has a human; the default one made here has none.
    m_Humanoid = constant != nullptr && constant->IsHuman() ? 1 : 0;
    m_AvatarState = CreateAvatarState(allocator);
    m_AvatarFrameInput = CreateAvatarFrameInput(allocator);
    m_AvatarScratch = CreateAvatarScratch(*m_AvatarConstant, allocator);
    m_PoseDue = 0;
    m_AvatarFrameOutput
        = CreateAvatarFrameOutput(*m_AvatarConstant, m_HasTransformHierarchy, m_ApplyRootMotion, allocator);
    Transform& avatarRoot = *FindAvatarRoot();
    // The optimized bindings are for a hierarchy without a Transform for each skeleton node;
    // BindController later hands them to CreateOptimizedControllerBindings.
    m_AvatarTransformBindings = m_HasTransformHierarchy
        ? CreateAvatarTransformBindings(avatarRoot, *m_AvatarConstant, allocator)
        : CreateOptimizedAvatarTransformBindings(avatarRoot, *m_AvatarConstant, allocator);
    // Raised only after every avatar record exists, since other code takes this flag as proof that
    // the pointers can be followed.
    m_Bound = 1;
    OnTransformChanged(1 | 2 | 8);
}

// Destroys in the reverse order of CreateAvatarBindings, so the constant that sized the scratch
// and frame output goes last. ReleaseControllerBindings must have run before: it reaches the
// values through the frame output freed here.
void Animator::ReleaseAvatarBindings()
{
    animrt::memory::Allocator& allocator = m_AvatarAllocator;
    DestroyAvatarTransformBindings(m_AvatarTransformBindings, allocator);
    DestroyAvatarFrameOutput(m_AvatarFrameOutput, allocator);
    DestroyAvatarScratch(m_AvatarScratch, allocator);
    DestroyAvatarFrameInput(m_AvatarFrameInput, allocator);
    DestroyAvatarState(m_AvatarState, allocator);
    if (m_OwnsAvatarConstant)
        DestroyAvatarConstant(m_AvatarConstant, allocator);
    m_AvatarTransformBindings = nullptr;
    m_AvatarFrameOutput = nullptr;
    m_FrameValues = nullptr;
    m_AvatarScratch = nullptr;
    m_PoseDue = 0;
    m_AvatarFrameInput = nullptr;
    m_FrameInputDue = 0;
    m_AvatarState = nullptr;
    m_AvatarConstant = nullptr;
    m_OwnsAvatarConstant = 0;
    m_Humanoid = 0;
    m_Bound = 0;
    // The allocator is reset last, when no field points into its memory any more.
    m_AvatarAllocator.ResetKeepingSize();
}

// A human, a root motion bone (index other than -1) or root motion curves in the clips is enough.
// The curves are seen only once m_AnimationSetBindings is set, so BindController asks after that.
bool Animator::HasRootMotionSource() const
{
    const AnimationSet* set = m_AnimationSetBindings != nullptr ? m_AnimationSetBindings->animationSet : nullptr;
    return IsHumanoid() || (m_AvatarConstant != nullptr && m_AvatarConstant->m_RootMotionBoneIndex != -1)
        || (set != nullptr && set->hasRootMotionCurves);
}

// Takes the animation set from the controller, which keeps owning it, or builds one from the clips
// of a script-made graph, which this Animator then owns. On failure it returns with no controller
// bindings, and IsReady stays false.
void Animator::BindController()
{
    CollectControllerClips();
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    const ControllerConstant* controllerConstant = nullptr;
    AnimationSetBindings* setBindings = nullptr;
    bool ownsSet = false;
    if (controller != nullptr)
    {
        controllerConstant = controller->GetControllerConstant();
        setBindings = controller->GetAnimationSetBindings();
        // Dependency links are made before it is known whether binding succeeds; ClearBindings
        // drops them either way.
        ObjectLinkList::Link(m_DependencyLinks, controller->GetUserLinks());
    }
    else if (m_RootPlayable != nullptr)
    {
        setBindings = CreateClipOnlyAnimationSetBindings(
            m_ControllerClips.data(), uint32_t(m_ControllerClips.size()), m_Allocator);
        ownsSet = true;
        m_RootPlayable->LinkDependencies(m_DependencyLinks);
        for (AnimationClip* clip : m_ControllerClips)
        {
            if (clip != nullptr)
                ObjectLinkList::Link(m_DependencyLinks, clip->GetDependents());
        }
    }
    if (setBindings == nullptr || !m_Bound)
    {
        // The new set is not in a member yet, so no later release would find it.
        if (ownsSet)
            DestroyAnimationSetBindings(setBindings, m_Allocator);
        return;
    }

    // Must come before the members below are assigned, or it would destroy the set just built. It
    // also empties m_ControllerClips, whose last use was above.
    ReleaseControllerBindings();
    m_AnimationSetBindings = setBindings;
    m_OwnsAnimationSetBindings = ownsSet ? 1 : 0;
    Transform& root = *GetGameObject().GetTransform();
    animrt::memory::Allocator& allocator = m_BindingAllocator;
    m_ControllerBindings = m_HasTransformHierarchy
        ? CreateControllerBindings(*setBindings, root, *m_AvatarConstant, controllerConstant,
            m_AllowConstantClipSamplingOptimization, allocator)
        : CreateOptimizedControllerBindings(*setBindings, root, *m_AvatarConstant, controllerConstant,
            *m_AvatarTransformBindings, m_AllowConstantClipSamplingOptimization, allocator);
    // Made after the controller bindings because whether constants were trimmed is known only from
    // them.
    m_AnimationSetClipMemory = CreateAnimationSetClipMemory(
        *setBindings->animationSet, m_ControllerBindings->constantsTrimmed != 0, allocator);
    // Both cases are worked out now, so switching m_ApplyRootMotion needs no rebind. If the root
    // has curves only without motion, the value is 2: RootHasCurves gives true with motion off (2
    // & 2) and false with it on (2 & 1).
    m_RootCurves = uint8_t((RootHasCurveValues(*m_ControllerBindings, true) ? kRootCurvesWithMotion : 0)
        | (RootHasCurveValues(*m_ControllerBindings, false) ? kRootCurvesWithoutMotion : 0));

    AvatarFrameOutput& output = *m_AvatarFrameOutput;
    // The motion record comes from the avatar allocator, as part of the frame output, and so
    // outlives a release of the controller set. The null check keeps one that is already there
    // instead of allocating another.
    if (HasRootMotionSource() && output.m_Motion == nullptr)
    {
        output.m_Motion = animrt::memory::AllocateRecord<RootMotionOutput>(m_AvatarAllocator);
        RootMotionReset(*output.m_Motion);
    }
    const AnimatorValueBindings& values = *m_ControllerBindings->valueBindings;
    // Values and mask hang off the avatar's frame output but are laid out by the controller
    // bindings, hence the binding allocator. They start as a copy of the defaults, so writing them
    // out before any evaluation gives default values.
    output.m_Values = CreateValueArray(*values.valueConstant, allocator);
    output.m_ValuesMask = CreateValueArrayMask(*values.valueConstant, allocator);
    ValueArrayCopy(*values.defaultValues, *output.m_Values);
    m_FrameValues = output.m_Values;
    UpdateEvaluationContext();
}

// Leaves the avatar set usable for another BindController. It does not touch the evaluation
// context, whose pointers go stale until UpdateEvaluationContext runs.
void Animator::ReleaseControllerBindings()
{
    m_ControllerClips.clear();
    // The frame output survives this release, so its two pointers into the binding allocator must
    // be cleared before that allocator is reset.
    if (m_AvatarFrameOutput != nullptr)
    {
        DestroyValueArray(m_AvatarFrameOutput->m_Values, m_BindingAllocator);
        DestroyValueArrayMask(m_AvatarFrameOutput->m_ValuesMask, m_BindingAllocator);
        m_AvatarFrameOutput->m_Values = nullptr;
        m_AvatarFrameOutput->m_ValuesMask = nullptr;
    }
    m_FrameValues = nullptr;
    DestroyAnimationSetClipMemory(m_AnimationSetClipMemory, m_BindingAllocator);
    DestroyControllerBindings(m_ControllerBindings, m_BindingAllocator);
    m_BindingAllocator.ResetKeepingSize();
    m_AnimationSetClipMemory = nullptr;
    m_ControllerBindings = nullptr;
    m_RootCurves = 0;
    // A set built here from the graph's clips has no other owner: without this one leaks per rebind.
    if (m_OwnsAnimationSetBindings)
        DestroyAnimationSetBindings(m_AnimationSetBindings, m_Allocator);
    // A controller's set is only forgotten here, because the controller owns it.
    m_AnimationSetBindings = nullptr;
    m_OwnsAnimationSetBindings = 0;
}

// Detaches the playables without destroying them: the own playable is given its controller again
// by AttachControllerPlayable, and a script graph's root is kept so the next CreateBindings can
// bind it.
void Animator::ReleasePlayables()
{
    if (m_OwnControllerPlayable != nullptr)
    {
        m_OwnControllerPlayable->ReleaseScriptHandle();
        m_OwnControllerPlayable->SetController(nullptr);
    }
    if (m_RootPlayable != nullptr)
        m_RootPlayable->Unbind();
    // AttachControllerPlayable collects the list only when it is empty, so without this the list
    // would keep the old graph's playables.
    m_ControllerPlayables.clear();
}

// The context only borrows pointers from the binding sets, so it must be refreshed after each bind
// or release and before the graph reads it.
void Animator::UpdateEvaluationContext()
{
    PlayableEvaluationContext& context = m_EvaluationContext;
    if (m_ControllerBindings == nullptr)
    {
        context.valueConstant = nullptr;
        context.defaultValues = nullptr;
        context.avatarConstant = nullptr;
        context.skeletonValueIndices = nullptr;
        context.clipBindings = nullptr;
        context.clipBindingCount = 0;
        return;
    }
    const AnimatorValueBindings& values = *m_ControllerBindings->valueBindings;
    const AnimationSet& set = *m_AnimationSetBindings->animationSet;
    context.valueConstant = values.valueConstant;
    context.defaultValues = values.defaultValues;
    context.skeletonValueIndices = values.skeletonValueIndices;
    context.avatarConstant = m_AvatarConstant;
    context.clipBindings = set.clips;
    context.clipBindingCount = set.clipCount;
    context.gravityWeightIndex = set.gravityWeightIndex;
    context.clipValueParameter = set.clipValueParameter;
    context.useBindingCurveCount = m_ControllerBindings->constantsTrimmed;
    const bool humanoid = IsHumanoid();
    // A human takes precedence, then the bone, then the curves. With bone index 3 a humanoid gets
    // rootMotion 0 and humanoid 1, while a generic avatar gets 1 and 0. With index -1 a generic
    // avatar gets 1 only if the set has root motion curves.
    context.rootMotion = humanoid                       ? 0
        : m_AvatarConstant->m_RootMotionBoneIndex != -1 ? 1
                                                        : uint8_t(set.hasRootMotionCurves ? 1 : 0);
    context.humanoid = humanoid ? 1 : 0;
    context.noSecondHumanPose = m_AvatarFrameInput->m_NoRootPose ? 1 : 0;
}

// A root playable wins over the controller here, while BindController prefers the controller. That
// is harmless to the result, as BindController reads this list only when there is no controller.
void Animator::CollectControllerClips()
{
    m_ControllerClips.clear();
    if (m_RootPlayable != nullptr)
        m_RootPlayable->CollectAnimationClips(m_ControllerClips);
    else if (RuntimeAnimatorController* controller = GetRuntimeAnimatorController())
    {
        // Nothing is filtered, so the list has one entry for each of the controller's references,
        // in their order.
        for (const PPtr<AnimationClip>& clip : controller->GetAnimationClips())
            m_ControllerClips.push_back(DereferencePPtr(clip));
    }
}

void Animator::AttachControllerPlayable()
{
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    if (controller != nullptr)
    {
        // The own playable is built once and reused across rebinds; ReleasePlayables took its
        // controller away, so it is set again each time.
        if (m_OwnControllerPlayable == nullptr)
            m_OwnControllerPlayable = AnimatorControllerPlayable::Construct(m_Allocator);
        m_OwnControllerPlayable->SetController(controller);
        m_RootPlayable = m_OwnControllerPlayable;
        m_OwnControllerPlayable->CreateStateMachineBehaviours(this);
        // Outside the manager the graph is only prepared, matching ClearBindings, which stops the
        // player only in that state.
        if (IsAddedToManager())
            DirectorPlayer::Play(m_OwnControllerPlayable, nullptr);
        if (AnimationLayerMixerPlayable* mixer = m_OwnControllerPlayable->GetLayerMixer();
            mixer != nullptr && m_ControllerBindings != nullptr)
        {
            const AnimatorValueBindings& values = *m_ControllerBindings->valueBindings;
            const AnimationSet& set = *m_AnimationSetBindings->animationSet;
            for (int i = 0; i < mixer->GetInputCount(); ++i)
            {
                LayerDescriptor* layer = mixer->GetLayerDescriptor(i);
                if (layer == nullptr)
                    continue;
                // Without flags every layer affects root motion. Masks are bounded by the set's
                // layer count: with three mixer inputs and a count of 2, input 2 gets no mask.
                layer->affectsRootMotion = values.layerRootMotionFlags != nullptr ? values.layerRootMotionFlags[i] : 1;
                // A mask that keeps every value is no mask: the evaluation skips it every frame.
                const ValueArrayMask* mask
                    = set.layerMasks != nullptr && uint32_t(i) < set.layerCount ? set.layerMasks[i] : nullptr;
                layer->valueMask = mask != nullptr && !IsValueMaskFull(*mask) ? mask : nullptr;
            }
        }
    }
    else if (m_RootPlayable != nullptr)
        m_RootPlayable->CreateStateMachineBehaviours(this);
    // BindController already did this if it succeeded. After a failed bind, this call is the one
    // that clears the pointers into released bindings.
    UpdateEvaluationContext();
    // A controller whose bindings could not be built (its load refused it) leaves the graph
    // unbound: binding would read value layouts that do not exist.
    if (m_RootPlayable == nullptr || m_ControllerBindings == nullptr)
        return;
    BindTree(*m_RootPlayable, m_EvaluationContext);
    if (m_ControllerPlayables.empty())
        m_RootPlayable->CollectControllerPlayables(m_ControllerPlayables);
}

void Animator::CollectRendererTargets()
{
    m_RendererTargets.clear();
    if (m_ControllerBindings == nullptr)
        return;
    const Object* previous = nullptr;
    for (size_t i = 0; i < m_ControllerBindings->floatCount; ++i)
    {
        const GenericBoundCurve& bound = m_ControllerBindings->floats[i];
        // Only neighbouring repeats are dropped: targets A, A, B, A give A, B, A. A null target at
        // the start equals the initial previous and is skipped, while one that follows A adds id
        // 0.
        if (bound.bindType != kRendererMaterialBinding || bound.targetObject == previous)
            continue;
        previous = bound.targetObject;
        m_RendererTargets.push_back(previous != nullptr ? previous->GetInstanceID() : 0);
    }
}

void Animator::ClearBindings()
{
    // Listeners are told while the bindings still exist.
    InvokeEvent(kObjectEventAnimatorClearBindings);
    // Skinning jobs may still be reading the pose that is freed below, so they must finish first.
    if (!m_SkinningFence.IsEmpty())
        WaitForJobHandle(m_SkinningFence);
    // Controller set before avatar set: its values are reached through the avatar's frame output.
    ReleaseControllerBindings();
    ReleaseAvatarBindings();
    ReleasePlayables();
    if (m_RootPlayable != nullptr)
        m_RootPlayable->DestroyStateMachineBehaviours();
    if (!IsAddedToManager())
        DirectorPlayer::Stop();
    ObjectLinkList::Clear(m_DependencyLinks);
    ObjectLinkList::UnlinkSingle(m_AvatarLink);
}

void Animator::DestroyOwnControllerPlayable()
{
    if (m_OwnControllerPlayable == nullptr)
        return;
    // The root may be the same object, and would dangle once the tree is destroyed.
    if (m_RootPlayable == m_OwnControllerPlayable)
        m_RootPlayable = nullptr;
    ReleaseTree(*m_OwnControllerPlayable);
    m_OwnControllerPlayable->DestroyTree(m_Allocator);
    m_OwnControllerPlayable = nullptr;
}

// Called with the graph's root. Swapping one script graph for another only moves the pointer;
// existing bindings are dropped here only when the own controller playable was the root.
void Animator::SyncRootPlayable(Playable* playable)
{
    if (playable == m_RootPlayable)
        return;
    if (m_RootPlayable != nullptr && m_RootPlayable == m_OwnControllerPlayable)
    {
        // A script graph takes over: the controller is no longer what plays.
        m_Controller = PPtr<RuntimeAnimatorController>();
        // Clearing has to precede the destruction, because it still calls into the own playable
        // and the root. With m_Controller already reset, the next bind takes the set from the new
        // graph's clips.
        ClearBindings();
        DestroyOwnControllerPlayable();
    }
    m_RootPlayable = static_cast<AnimationPlayable*>(playable);
}

// Bound floats and objects get their current values, but Transforms go back to defaults. The human
// default pose is written first, so a Transform that the controller bindings also cover ends up
// with their default.
void Animator::WriteValuesAndRestorePose()
{
    if (m_ControllerBindings == nullptr || m_AvatarFrameOutput == nullptr || m_AvatarFrameOutput->m_Values == nullptr)
        return;
    WriteBoundFloatValues(*m_ControllerBindings, *m_AvatarFrameOutput->m_Values);
    WriteBoundObjectValues(*m_ControllerBindings, *m_AvatarFrameOutput->m_Values);
    if (IsHumanoid() && m_AvatarTransformBindings != nullptr && m_AvatarTransformBindings->defaultPose != nullptr)
        WriteSkeletonPoseToTransforms(*m_AvatarTransformBindings, *m_AvatarTransformBindings->defaultPose, 0);
    WriteTransformValues(*m_ControllerBindings, *m_ControllerBindings->valueBindings->defaultValues, nullptr);
}

// ---- Visibility culling ---------------------------------------------------------------------

void Animator::RemoveCullingListeners()
{
    // Renderers are kept by instance id, so one that no longer exists is skipped rather than
    // followed through a dead pointer.
    for (int32_t id : m_CullingRenderers)
    {
        if (Object* renderer = Object::IDToPointer(id))
            renderer->RemoveEvent(&Animator::RendererEventCallback, this);
    }
    m_CullingRenderers.clear();
}

void Animator::InitializeVisibilityCulling()
{
    if (!IsActiveInHierarchy(*this))
        return;
    // Removing the old listeners first keeps a repeated call from registering this Animator twice
    // on a renderer.
    RemoveCullingListeners();
    if (m_CullingMode == kCullAlwaysAnimate)
    {
        // This mode needs no listeners: the flag is simply held at 1.
        m_Visible = 1;
        return;
    }
    // Depth first, each node before its children.
    dynamic_array<Transform*> stack(kMemTempAlloc);
    stack.push_back(GetGameObject().GetTransform());
    while (!stack.empty())
    {
        Transform* transform = stack.back();
        stack.pop_back();
        if (Radir::Component* renderer = transform->GetGameObject().GetComponentByClass(Renderer::kClassID))
        {
            m_CullingRenderers.push_back(renderer->GetInstanceID());
            renderer->AddEvent(&Animator::RendererEventCallback, this);
        }
        // Pushed in reverse so that the stack gives them back in order: children 0, 1, 2 are
        // pushed as 2, 1, 0, and child 0 is visited next.
        for (int i = transform->GetChildrenCount() - 1; i >= 0; --i)
            stack.push_back(&transform->GetChild(i));
    }
    // Without renderers no event could ever change the flag, so it is settled here. With some, it
    // keeps its value until the next event.
    if (m_CullingRenderers.empty())
        m_Visible = 0;
}

void Animator::RendererEventCallback(void* userData, Object* object, int eventType)
{
    static_cast<Animator*>(userData)->OnRendererEvent(object, eventType);
}

// One renderer that is both in a scene and visible there is enough.
bool Animator::AnyCullingRendererVisible() const
{
    for (int32_t id : m_CullingRenderers)
    {
        auto* renderer = Object::DynamicCast<Renderer>(Object::IDToPointer(id));
        if (renderer != nullptr && renderer->IsInScene() && renderer->IsVisibleInScene())
            return true;
    }
    return false;
}

void Animator::OnRendererEvent(Object* renderer, int eventType)
{
    if (eventType == kObjectEventBecameVisible)
    {
        SetVisible(true);
        return;
    }
    if (eventType == kObjectEventWillDestroy)
    {
        // The dying renderer leaves the list before the recount below, so it cannot keep the
        // Animator visible. The last id fills its slot, as order does not matter: removing 5 from
        // 5, 7, 9 leaves 9, 7.
        const int32_t id = renderer->GetInstanceID();
        auto found = std::find(m_CullingRenderers.begin(), m_CullingRenderers.end(), id);
        if (found != m_CullingRenderers.end())
        {
            *found = m_CullingRenderers.back();
            m_CullingRenderers.pop_back();
        }
    }
    if (eventType == kObjectEventBecameInvisible || eventType == kObjectEventWillDestroy)
        SetVisible(AnyCullingRendererVisible());
}

// Going from hidden to visible evaluates at once, so the first visible frame does not show a stale
// pose. Every other call just stores the flag.
void Animator::SetVisible(bool visible)
{
    const bool wasVisible = m_Visible != 0;
    m_Visible = visible ? 1 : 0;
    if (wasVisible || !visible)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    DirectorBinding* binding = GetBinding();
    // The player's world always plays.
    if (time == nullptr || time->GetDeltaTime() == 0.0f || binding == nullptr)
        return;
    if (!EnsureBindings())
        return;
    // The prepare phase runs only if it was skipped while hidden or a first evaluation is due.
    // With kCullUpdateTransforms and m_FirstEval false, only the process phase runs, so the state
    // machines do not step twice. The flag must be read before the next line sets it.
    const bool updateStateMachines = m_CullingMode == kCullCompletely || m_AvatarState->m_FirstEval;
    m_AvatarState->m_FirstEval = true;
    if (m_OwnControllerPlayable == nullptr)
        return;
    binding->AdvanceTime(time->GetDeltaTime());
    dynamic_array<DirectorStageEntry> entries(kMemTempAlloc);
    entries.push_back(DirectorStageEntry {binding, this, -1, m_OwnControllerPlayable, 0});
    RunStage(entries, updateStateMachines, true, true);
}

// ---- Skinning pose ---------------------------------------------------------------------------

const SkeletonMatrixPose* Animator::GetGlobalSkeletonPose(SkeletonMatrixPose*& toFree)
{
    // A non-null toFree is the caller's sign that it owns the result; null means the pose belongs
    // to the frame output, or that there is none.
    toFree = nullptr;
    if (m_AvatarFrameOutput == nullptr || m_AvatarFrameOutput->m_GlobalPose == nullptr)
        return nullptr;
    // The state is created and released together with the frame output, so it needs no null check
    // of its own.
    if (m_AvatarState->m_SkeletonPoseOutputReady)
        return m_AvatarFrameOutput->m_GlobalPose;
    const Skeleton* skeleton = m_AvatarConstant->m_AvatarSkeleton.Get();
    const SkeletonPose* defaultPose = m_AvatarConstant->m_AvatarSkeletonPose.Get();
    if (skeleton == nullptr || defaultPose == nullptr)
        return nullptr;
    animrt::memory::AnimRuntimeAllocator temporary(kMemTempAlloc);
    SkeletonMatrixPose* local = CreateSkeletonMatrixPose(*skeleton, temporary);
    SkeletonPoseToMatrices(*defaultPose, *local);
    // Node 0 takes the avatar's current transform in place of its default, and the global pass
    // carries that to the nodes below, so the default pose appears where the avatar is.
    if (local->m_Count > 0)
        local->m_X.Get()[0] = XformToMatrix(m_AvatarState->m_AvatarX);
    toFree = CreateSkeletonMatrixPose(*skeleton, temporary);
    ComputeGlobalMatrixPose(*skeleton, *local, *toFree);
    DestroySkeletonPose(local, temporary);
    return toFree;
}

void Animator::FreeGlobalSkeletonPose(SkeletonMatrixPose* pose)
{
    // The allocator object that made the pose is gone by now; this one can free it because both
    // use kMemTempAlloc, so the two labels must stay the same.
    animrt::memory::AnimRuntimeAllocator temporary(kMemTempAlloc);
    DestroySkeletonPose(pose, temporary);
}
