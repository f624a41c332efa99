/*
 * Gives graph nodes their default behaviour and supplies the helpers that bind, release and
 * connect trees and bracket a root evaluation. The shared walks hand a call on to the animation
 * inputs, so an override that leaves out the base call cuts off the nodes below it. A rebind
 * request is raised by SetInputConnection, gathered by NeedsRebind and dropped by
 * PrepareEvaluation or the connect and disconnect helpers. Across a root evaluation the values
 * mask carries the state: cleared before it, then read to find what still needs a default.
 */
#include "Runtime/Animator/Playables/AnimationPlayable.h"

#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayBlend.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/Animator/Playables/PlayableEvaluationContext.h"

AnimationPlayable::AnimationPlayable()
    : m_Allocator(kMemAnimation)
{
    // GetAnimationInput compares this value before its static_cast; a node without it would be
    // passed over by the graph walks.
    SetFamily(kFamily);
}

AnimationPlayable::~AnimationPlayable() = default;

void AnimationPlayable::ReleaseScriptHandle()
{
    // Clearing the flag afterwards makes a second release skip the free and lets a later Bind
    // allocate again.
    if (m_Bound != 0)
        FreeBoundMemory();
    m_Bound = 0;
    Playable::ReleaseScriptHandle();
}

bool AnimationPlayable::SetInputConnection(Playable* source, int port)
{
    const bool connected = Playable::SetInputConnection(source, port);
    // Raised whether or not the connection was made; the other bits of the byte are kept.
    m_FamilyFlags |= kNeedsRebindFlag;
    return connected;
}

void AnimationPlayable::CollectAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    const int count = GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        if (AnimationPlayable* input = GetAnimationInput(port))
            input->CollectAnimationClips(clips);
    }
}

void AnimationPlayable::PrepareEvaluation(
    const PlayableEvaluationContext& context, const PlayableEvaluationOutput* previous)
{
    // NeedsRebind has to be asked before this walk, because the request is gone afterwards.
    ClearNeedsRebind();
    const int count = GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        if (AnimationPlayable* input = GetAnimationInput(port))
            input->PrepareEvaluation(context, previous);
    }
}

void AnimationPlayable::CollectAnimationEvents(dynamic_array<AnimationClipEventRange>& events, float weight)
{
    const int count = GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        // Weights multiply along the path: a weight of 1 entering here, a port at 0.5 and a port
        // below it at 0.4 give that lower input 0.2. Inputs at weight 0 are still visited.
        if (AnimationPlayable* input = GetAnimationInput(port))
            input->CollectAnimationEvents(events, GetInputPort(port).weight * weight);
    }
}

void AnimationPlayable::CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables)
{
    const int count = GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        if (AnimationPlayable* input = GetAnimationInput(port))
            input->CollectControllerPlayables(playables);
    }
}

void AnimationPlayable::CreateStateMachineBehaviours(Animator* animator)
{
    const int count = GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        if (AnimationPlayable* input = GetAnimationInput(port))
            input->CreateStateMachineBehaviours(animator);
    }
}

void AnimationPlayable::DestroyStateMachineBehaviours()
{
    const int count = GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        if (AnimationPlayable* input = GetAnimationInput(port))
            input->DestroyStateMachineBehaviours();
    }
}

void AnimationPlayable::Unbind()
{
    const int count = GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        if (AnimationPlayable* input = GetAnimationInput(port))
            input->Unbind();
    }
}

void AnimationPlayable::LinkDependencies(ObjectLinkList& users)
{
    const int count = GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        if (AnimationPlayable* input = GetAnimationInput(port))
            input->LinkDependencies(users);
    }
}

bool AnimationPlayable::NeedsRebind()
{
    bool needed = GetNeedsRebindFlag();
    const int count = GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        // The |= does not short-circuit, so the remaining inputs are asked even after one has
        // answered true. Asking clears nothing here.
        if (AnimationPlayable* input = GetAnimationInput(port))
            needed |= input->NeedsRebind();
    }
    return needed;
}

void AnimationPlayable::DestroyTree(animrt::memory::Allocator& allocator)
{
    const int count = GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        if (AnimationPlayable* input = GetAnimationInput(port))
            input->DestroyTree(allocator);
    }
    // Last, because the loop above reads the ports out of this node's memory.
    DestroySelf(allocator);
}

void AnimationPlayable::DestroySelf(animrt::memory::Allocator& allocator)
{
    // The destructor is virtual, so the derived class cleans up before the memory goes back.
    // Nothing may touch the node after this call.
    this->~AnimationPlayable();
    allocator.Deallocate(this);
}

void BindTree(AnimationPlayable& playable, const PlayableEvaluationContext& context)
{
    playable.Bind(context);
    // Read after Bind, so inputs that Bind itself connects are walked too.
    const int count = playable.GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        if (AnimationPlayable* input = playable.GetAnimationInput(port))
            BindTree(*input, context);
    }
}

void ReleaseTree(AnimationPlayable& playable)
{
    const int count = playable.GetInputCount();
    for (int port = 0; port < count; ++port)
    {
        if (AnimationPlayable* input = playable.GetAnimationInput(port))
            ReleaseTree(*input);
    }
    playable.ReleaseScriptHandle();
}

bool ConnectAnimationPlayables(
    AnimationPlayable* source, AnimationPlayable* destination, int sourceOutputPort, int destinationInputPort)
{
    const bool connected = Playable::Connect(source, destination, sourceOutputPort, destinationInputPort);
    // Both flags are cleared even when the connection was refused, and a request pending from
    // before the call is dropped with them.
    if (source != nullptr)
        source->ClearNeedsRebind();
    if (destination != nullptr)
        destination->ClearNeedsRebind();
    return connected;
}

void DisconnectAnimationInput(AnimationPlayable& playable, int port)
{
    playable.DisconnectInput(port);
    // Cleared after the disconnect, so a request raised by it does not survive.
    playable.ClearNeedsRebind();
}

void ResetEvaluationMotion(const PlayableEvaluationContext& context, PlayableEvaluationOutput& output)
{
    if ((context.rootMotion != 0 || context.humanoid != 0) && output.motion != nullptr)
        RootMotionReset(*output.motion);
    if (context.humanoid == 0)
        return;
    if (output.humanPose != nullptr)
        HumanPoseClear(*output.humanPose);
    if (output.secondHumanPose != nullptr)
        HumanPoseClear(*output.secondHumanPose);
}

void BeginRootEvaluation(
    const PlayableEvaluationContext& context, const PlayableEvaluationInput&, PlayableEvaluationOutput& output)
{
    // The old values stay in place and only the mask marks them stale. A node must therefore mark
    // what it writes, or EndRootEvaluation replaces it with the default.
    SetValueMask(*output.valuesMask, false);
    ResetEvaluationMotion(context, output);
}

void EndRootEvaluation(
    const PlayableEvaluationContext& context, const PlayableEvaluationInput& input, PlayableEvaluationOutput& output)
{
    // Comes before the early returns, so the defaults are filled in even when there is no motion
    // to finish.
    ValueArrayInvertMaskAndCopy(context.defaultValues, *output.values, *output.valuesMask);
    if ((context.rootMotion == 0 && context.humanoid == 0) || output.motion == nullptr)
        return;
    RootMotionOutput& motion = *output.motion;
    // Stored ahead of the blending test, so the output carries the step in both modes.
    motion.m_DeltaTime = input.frameInput->m_DeltaTime;
    if (input.frameInput->m_LinearVelocityBlending)
        return;
    // Dividing by a zero step would put infinities or NaNs into the velocities.
    if (motion.m_DeltaTime == 0.0f)
    {
        motion.m_Velocity = animrt::math::float4();
        motion.m_AngularVelocity = animrt::math::float4();
        return;
    }
    const float dt = motion.m_DeltaTime;
    const animrt::math::float4 v = motion.m_Velocity;
    const animrt::math::float4 a = motion.m_AngularVelocity;
    // A displacement of 0.1 over a step of 0.02 becomes 5 per second. The division is done in
    // place, so running it twice on the same motion would scale it twice.
    motion.m_Velocity = animrt::math::float4(v.x / dt, v.y / dt, v.z / dt, v.w / dt);
    motion.m_AngularVelocity = animrt::math::float4(a.x / dt, a.y / dt, a.z / dt, a.w / dt);
}
