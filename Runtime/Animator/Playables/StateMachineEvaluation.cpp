/*
 * Advances a state machine by one frame and mirrors it in a playable tree: each motion set
 * playable holds the current state's mixer at port 0 and the next state's at port 1, with one clip
 * playable per clip node under a mixer. UpdateStateMachine evaluates the current state, looks for
 * a jump or transition, then evaluates the next state, cross-fades the ports and completes the
 * transition when its time is up. Completion changes the memory at once, but the playables move
 * from port 1 to port 0 in the next update. A steady state with a single clip takes a shorter
 * path.
 */
#include "Runtime/Animator/Playables/StateMachineEvaluation.h"

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Director/Playable.h"
#include "Runtime/AnimationCore/Evaluation/StateMachineTransitions.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animator/Playables/AnimationPosePlayable.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The duration of a state whose speed is zero. Dividing a time offset or a frame step by it gives
// 0, so such a state stands still without special cases.
constexpr float kInfiniteStateDuration = std::numeric_limits<float>::infinity();

// The state's fields of memory that belong to the current or to the next state.
struct StateSlots
{
    // Normalised time of the last evaluation. It serves as the previous time until the
    // evaluation's final step overwrites it.
    float& time;
    // Motion length over the size of the speed; infinite at speed zero.
    float& duration;
    float& speedModifier;
};

// The members are references into memory, so TimeState and EvaluateState write the right side's
// fields without knowing which side they work on.
StateSlots StateSlotsOf(StateMachineState& memory, bool current)
{
    if (current)
        return {memory.m_CurrentStatePreviousTime, memory.m_CurrentStateDuration, memory.m_CurrentStateSpeedModifier};
    return {memory.m_NextStatePreviousTime, memory.m_NextStateDuration, memory.m_NextStateSpeedModifier};
}

// The parameter of a non-zero id when it has the type; null otherwise.
const ValueConstant* LookUpTypedParameter(
    const ValueArrayConstant& parameters, const ValueArray& values, uint32_t id, uint32_t type)
{
    const int32_t found = FindValueIndex(&parameters, id);
    if (found < 0)
        return nullptr;
    const ValueConstant& parameter = parameters.m_ValueArray[uint32_t(found)];
    // A trigger is accepted where a bool is asked for. The index is checked against the value
    // count of the parameter's own type, so callers can index the values with it directly.
    const bool typeMatches = parameter.m_Type == type || (type == kBoolType && parameter.m_Type == kTriggerType);
    return typeMatches && parameter.m_Index < values.CountOfType(parameter.m_Type) ? &parameter : nullptr;
}

// Also null for id 0, which most states' speed, mirror and cycle offset name: that answer costs
// no call.
inline const ValueConstant* FindTypedParameter(
    const ValueArrayConstant& parameters, const ValueArray& values, uint32_t id, uint32_t type)
{
    return id != 0 ? LookUpTypedParameter(parameters, values, id, type) : nullptr;
}

// The state mixer at port 0 (current) or 1 (next) of a motion set; null when absent.
AnimationPlayable* StateMixerOf(const StateMachineOutput& output, uint32_t motionSet, bool current)
{
    if (motionSet >= output.m_MotionSetPlayableCount || output.m_MotionSetPlayables[motionSet] == nullptr)
        return nullptr;
    AnimationMixerPlayable& motionSetPlayable = *output.m_MotionSetPlayables[motionSet];
    const int port = current ? 0 : 1;
    return port < motionSetPlayable.GetInputCount() ? motionSetPlayable.GetAnimationInput(port) : nullptr;
}

AnimationClipPlayable* ClipPlayableAt(AnimationPlayable& mixer, int port)
{
    AnimationPlayable* input = mixer.GetAnimationInput(port);
    return input != nullptr ? input->AsClipPlayable() : nullptr;
}

// Empties a port of the motion set playable, releasing what it held.
void ReleaseStateInput(AnimationPlayable& playable, int port, animrt::memory::Allocator& allocator)
{
    AnimationPlayable* held = port < playable.GetInputCount() ? playable.GetAnimationInput(port) : nullptr;
    if (held == nullptr)
        return;
    // Disconnected before it is released and destroyed, so the live graph does not keep a port
    // that points at a destroyed tree.
    DisconnectAnimationInput(playable, port);
    ReleaseTree(*held);
    held->DestroyTree(allocator);
}

// The id indexes the clip table, then the override pairs are searched by the clip's instance id.
// The result is null when there is no table, the id is out of range or the table entry is empty.
AnimationClip* ResolveClip(const StateMachineInput& input, uint32_t clipID)
{
    if (input.m_Clips == nullptr || clipID >= input.m_Clips->clipCount)
        return nullptr;
    AnimationClip* clip = input.m_Clips->clips[clipID].clip;
    if (clip == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < input.m_ClipOverrideCount; ++i)
    {
        const AnimationClipOverridePair& pair = input.m_ClipOverrides[i];
        if (pair.m_OriginalClip != clip->GetInstanceID())
            continue;
        if (AnimationClip* replacement = PPtr<AnimationClip>(pair.m_OverrideClip))
            return replacement;
        // The first pair that names the clip decides. If its replacement does not resolve, the
        // original clip plays and later pairs are not tried.
        break;
    }
    return clip;
}

// Writes what the state and its blend tree leaf decide for a clip. The fields that depend on the
// frame's time follow in StampClipTime.
void StampLeafClipPlayable(
    AnimationClipPlayable& clip, const StateConstant& state, const BlendTreeLeaf& leaf, bool mirror, float cycleOffset)
{
    clip.m_TimeScale = state.m_Speed * leaf.m_TimeFactor;
    // Two mirrors cancel out: a mirrored leaf in a mirrored state plays unmirrored.
    clip.m_Mirror = mirror != leaf.m_Mirror ? 1 : 0;
    // A mirrored clip is shifted by half a cycle. A state offset of 0.2 and a leaf offset of 0.1
    // give 0.3, or 0.8 when mirrored. The sum is not wrapped here and may exceed 1.
    clip.m_CycleOffset = cycleOffset + leaf.m_CycleOffset + (clip.m_Mirror != 0 ? 0.5f : 0.0f);
    clip.m_StateInfo.nameID = state.m_NameID;
    clip.m_StateInfo.pathID = state.m_PathID;
    clip.m_StateInfo.fullPathID = state.m_FullPathID;
    clip.m_StateInfo.tagID = state.m_TagID;
    clip.m_StateInfo.loop = state.m_Loop ? 1 : 0;
}

struct StateMirror
{
    bool mirror;
    float cycleOffset;
};

// Inline, as the two below: the single-clip path runs them every frame, and a call costs it as
// much as the work.
__attribute__((always_inline)) inline StateMirror StateMirrorOf(
    const StateConstant& state, const ValueArrayConstant& parameters, const ValueArray& values)
{
    // The state's constants are the defaults; a parameter of the right type replaces them and is
    // not added to them.
    StateMirror result {state.m_Mirror, state.m_CycleOffset};
    if (const ValueConstant* parameter = FindTypedParameter(parameters, values, state.m_MirrorParamID, kBoolType))
        result.mirror = values.m_BoolValues[parameter->m_Index];
    if (const ValueConstant* parameter = FindTypedParameter(parameters, values, state.m_CycleOffsetParamID, kFloatType))
        result.cycleOffset = values.m_FloatValues[parameter->m_Index];
    // Clamped, not wrapped: an offset of 1.3 becomes 1, not 0.3. This holds for the constant as
    // well as for the parameter.
    result.cycleOffset = std::clamp(result.cycleOffset, 0.0f, 1.0f);
    return result;
}

// Afterwards the port no longer holds a state mixer with clips. For port 0,
// m_InInterruptedTransition tells the other functions so: the current state is not evaluated and
// CountWeightedInputs answers 1.
void ReplaceWithCapturedPose(AnimationMixerPlayable& motionSetPlayable, int port, animrt::memory::Allocator& allocator)
{
    ReleaseStateInput(motionSetPlayable, port, allocator);
    AnimationPosePlayable* pose = AnimationPosePlayable::Construct(allocator);
    pose->SetCaptureRequested(true);
    ConnectAnimationPlayables(pose, &motionSetPlayable, 0, port);
}
} // namespace

// Without a behaviour link the answer is false. With one it tells whether the controller data has
// outlived the callbacks, so it must be asked after calls that may run them.
bool IsEvaluationAborted(const StateMachineInput& input)
{
    return input.m_BehaviourLink != nullptr && !input.m_BehaviourLink->IsGraphValid();
}

// Evaluates the blend tree of each motion set, writes the leaf weights to the state's mixer and
// stamps the weighted clips. Returns the state's combined motion length, from which TimeState
// derives its duration; the length is 0 when no motion set has both a tree and a mixer.
float EvaluateStateMotions(const StateConstant& state, const StateMachineOutput& output,
    MotionSetBlendRecords& blendRecords, const ValueArrayConstant& parameters, const StateMachineInput& input,
    bool current)
{
    const ValueArray& values = *input.m_Values;
    const StateMirror stateMirror = StateMirrorOf(state, parameters, values);
    const bool mirror = stateMirror.mirror;
    const float cycleOffset = stateMirror.cycleOffset;

    const uint32_t motionSetCount = std::min(state.m_BlendTreeConstantIndexArray.count, blendRecords.m_Count);
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        const BlendTreeConstant* tree = GetBlendTreeForMotionSet(state, i);
        AnimationPlayable* mixer = StateMixerOf(output, i, current);
        if (tree == nullptr || mixer == nullptr)
            continue;
        // The loop over the tree's output touches just the ports it names, so a leaf missing from
        // this frame's output would otherwise keep its old weight.
        for (int port = 0; port < mixer->GetInputCount(); ++port)
            mixer->SetInputWeight(port, 0.0f);
        BlendTreeInput& treeInput = *blendRecords.m_Inputs[i];
        treeInput.m_Parameters = &parameters;
        treeInput.m_Values = &values;
        BlendTreeOutput& treeOutput = *blendRecords.m_Outputs[i];
        EvaluateBlendTree(*tree, treeInput, treeOutput, *blendRecords.m_Workspaces[i], input.m_ClipConstants);
        // The list ends at the first entry without a clip, or at capacity when it is full.
        for (uint32_t j = 0; j < treeOutput.m_Capacity && treeOutput.m_Entries[j].m_ClipID != kBlendTreeNoClip; ++j)
        {
            const BlendTreeLeaf& leaf = treeOutput.m_Entries[j];
            // The leaf index is used as the port. This relies on CreateStatePlayables connecting
            // one playable per clip node in node order.
            const int port = int(leaf.m_LeafIndex);
            if (port >= mixer->GetInputCount())
                continue;
            mixer->SetInputWeight(port, leaf.m_Weight);
            if (AnimationClipPlayable* clip = ClipPlayableAt(*mixer, port))
                StampLeafClipPlayable(*clip, state, leaf, mirror, cycleOffset);
        }
    }

    // Later motion sets override earlier ones by their weight.
    float length = 0.0f;
    // The share left for the motion sets below. With durations 2 and 4 and weights 1 and 0.25, the
    // second set adds 0.25 * 4 = 1 and leaves 0.75; the first then adds 2 * 0.75 = 1.5, for a
    // length of 2.5.
    float overridden = 1.0f;
    for (uint32_t i = motionSetCount; i-- > 0;)
    {
        if (GetBlendTreeForMotionSet(state, i) == nullptr || StateMixerOf(output, i, current) == nullptr)
            continue;
        // Without a weight array the first motion set alone sets the length.
        const float weight = input.m_MotionSetWeights != nullptr ? input.m_MotionSetWeights[i] : (i == 0 ? 1.0f : 0.0f);
        length += weight * blendRecords.m_Outputs[i]->m_AverageDuration * overridden;
        overridden *= 1.0f - weight;
    }
    return length;
}

namespace
{
// The state's speed modifier and duration from its motion length, kept in memory; the advance of
// its normalised time over the frame.
__attribute__((always_inline)) inline float TimeState(const ValueArrayConstant& parameters, const StateConstant& state,
    const StateMachineInput& input, StateSlots& slots, float length)
{
    // A state without motion counts as one unit long, which also keeps the division by length
    // below defined.
    if (length == 0.0f)
        length = 1.0f;
    const ValueArray& values = *input.m_Values;
    slots.speedModifier = 1.0f;
    if (const ValueConstant* parameter = FindTypedParameter(parameters, values, state.m_SpeedParamID, kFloatType))
        slots.speedModifier = values.m_FloatValues[parameter->m_Index];
    // The sign of the state's own speed is dropped, so a negative one does not run the normalised
    // time backwards; the clip still receives it through m_TimeScale. The parameter and the input
    // speed keep their signs and can turn the time back.
    const float speed = slots.speedModifier * std::fabs(state.m_Speed) * input.m_Speed;
    slots.duration = speed == 0.0f ? kInfiniteStateDuration : length / std::fabs(speed);
    // With length 2, state speed -0.5, a modifier and input speed of 1 and a frame of 0.1, speed
    // is 0.5, the duration 4 and the advance 0.025.
    return speed * input.m_DeltaTime / length;
}

// The clip's time and state info; its event flags are the caller's.
__attribute__((always_inline)) inline void StampClipTime(AnimationClipPlayable& clipPlayable, float clipLength,
    const StateConstant& state, const StateMachineState& memory, const StateSlots& slots, float time)
{
    // The normalised time is scaled by the clip's own length, not the blended one, which keeps
    // clips of unequal length in phase: at 0.5, clips of length 1 and 2 stand at 0.5 and 1.
    clipPlayable.m_Time = time * clipLength;
    // slots.time must still hold the last evaluation's value here; the callers overwrite it after
    // stamping.
    clipPlayable.m_PreviousTime = slots.time * clipLength;
    // The clip keeps the address, so memory must stay in place for as long as the clip may use it.
    clipPlayable.m_StateMachineState = &memory;
    clipPlayable.m_WriteDefaultValues = state.m_WriteDefaultValues ? 1 : 0;
    clipPlayable.m_StateInfo.normalizedTime = time;
    clipPlayable.m_StateInfo.length = slots.duration;
    clipPlayable.m_StateInfo.speed = state.m_Speed;
    clipPlayable.m_StateInfo.speedMultiplier = slots.speedModifier;
}

// Shared by EvaluateState and the single-clip path, so both report the same code for the same
// input.
uint32_t EnteredCode(const StateMachineInput& input)
{
    return input.m_FirstEval == 1 ? kStateNotificationEntered : kStateNotificationStarted;
}
} // namespace

// Evaluates one side of the machine. The motions come first, since the duration follows from their
// length and the event flags depend on their weights. Then the new normalised time is chosen and
// stamped on the clips, and it is stored last.
void EvaluateState(const ValueArrayConstant& parameters, const StateConstant& state, const StateMachineInput& input,
    StateMachineState& memory, uint32_t& codeSlot, const StateMachineOutput& output,
    MotionSetBlendRecords& blendRecords, bool current, bool applyOffset)
{
    const float length = EvaluateStateMotions(state, output, blendRecords, parameters, input, current);
    StateSlots slots = StateSlotsOf(memory, current);
    const float advance = TimeState(parameters, state, input, slots, length);

    TransitionRequest& request = *input.m_Request;
    float time = 0.0f;
    // A jump with state id 0 moves the time within the state being evaluated. It is used up here,
    // so for the current state StartDynamicTransition no longer sees a pending jump afterwards.
    if (memory.m_ActiveGotoState && request.m_StateID == 0)
    {
        // Dividing by the duration makes the offset normalised: a time of 0.25 with an offset of 1
        // in a state lasting 4 gives 0.5.
        time = request.m_NormalizedTime + request.m_TimeOffset / slots.duration;
        // The previous time is placed one ordinary advance behind the new one, so the clips see a
        // normal frame step and not a leap from the old position.
        slots.time = time - advance;
        memory.m_ActiveGotoState = false;
        request.m_TimeOffset = 0.0f;
    }
    else if (applyOffset)
    {
        // The start time was left in memory by StartDynamicTransition. The offset is added only
        // now because it needs the duration, which is known once the motions are evaluated.
        time = memory.m_NextStatePreviousTime + request.m_TimeOffset / slots.duration;
        slots.time = time - advance;
        // Cleared so that later evaluations do not apply the same offset again.
        request.m_TimeOffset = 0.0f;
    }
    else
        time = slots.time + advance;

    const uint32_t entered = EnteredCode(input);
    for (uint32_t i = 0; i < output.m_MotionSetPlayableCount; ++i)
    {
        AnimationPlayable* mixer = StateMixerOf(output, i, current);
        if (mixer == nullptr)
            continue;
        for (int port = 0; port < mixer->GetInputCount(); ++port)
        {
            AnimationClipPlayable* clipPlayable = ClipPlayableAt(*mixer, port);
            AnimationClip* clip = clipPlayable != nullptr ? clipPlayable->GetClip() : nullptr;
            if (clip == nullptr)
                continue;
            // A flag that is already set is kept, and clips with no weight get none. This depends
            // on the flags having been cleared at the start of the update and on the weights
            // written above.
            if (clipPlayable->m_EventFlags == kStateNotificationNone && mixer->GetInputWeight(port) > 0.0f)
                clipPlayable->SetClipFlags(entered);
            StampClipTime(*clipPlayable, clip->GetDuration(), state, memory, slots, time);
        }
        // A state without motion that keeps unanimated values holds the pose it was entered with.
        if (mixer->GetInputCount() == 0 && !state.m_WriteDefaultValues)
        {
            // The pose becomes the mixer's input, so the count test lets this happen once per
            // mixer and not every frame.
            AnimationPosePlayable* pose = AnimationPosePlayable::Construct(*input.m_Allocator);
            pose->SetCaptureRequested(true);
            ConnectAnimationPlayables(pose, mixer, 0, -1);
        }
    }
    // A code already in the slot stays, such as the entered code of a jump or the one the current
    // state wrote earlier in the same update.
    if (codeSlot == kStateNotificationNone)
        codeSlot = entered;
    // Stored after the loop because the stamps above needed the old value as the previous time.
    slots.time = time;
}

// Marks the clips of one side. Clips with positive weight receive the code and the others are
// cleared, so passing kStateNotificationNone clears the whole side.
void SendStateNotification(uint32_t code, const StateMachineState&, const StateMachineOutput& output, bool current)
{
    const int port = current ? 0 : 1;
    for (uint32_t i = 0; i < output.m_MotionSetPlayableCount; ++i)
    {
        AnimationMixerPlayable* motionSetPlayable = output.m_MotionSetPlayables[i];
        if (motionSetPlayable == nullptr)
            continue;
        if (motionSetPlayable->GetInputCount() <= port)
            break;
        AnimationPlayable* mixer = motionSetPlayable->GetAnimationInput(port);
        if (mixer == nullptr)
            continue;
        for (int input = 0; input < mixer->GetInputCount(); ++input)
        {
            if (AnimationClipPlayable* clip = ClipPlayableAt(*mixer, input))
                clip->SetClipFlags(mixer->GetInputWeight(input) > 0.0f ? code : uint32_t(kStateNotificationNone));
        }
    }
}

// Builds one playable per clip node, in node order, so that a leaf's index is its port. A motion
// set without a tree still gets an empty mixer: the port then counts as connected, and
// EvaluateState may put a captured pose under it.
AnimationMixerPlayable* CreateStatePlayables(const StateConstant& state, uint32_t motionSet,
    const StateMachineInput& input, animrt::memory::Allocator& allocator)
{
    AnimationMixerPlayable* mixer = AnimationMixerPlayable::Construct(allocator);
    const BlendTreeConstant* tree = GetBlendTreeForMotionSet(state, motionSet);
    if (tree == nullptr)
        return mixer;
    for (const OffsetPtr<BlendTreeNodeConstant>& node : tree->m_NodeArray)
    {
        if (node->m_ClipID == kBlendTreeNoClip)
            continue;
        AnimationClipPlayable* clip = AnimationClipPlayable::Construct(allocator);
        // A clip that does not resolve still gets its playable; skipping it would shift the ports
        // of the leaves after it.
        clip->SetClip(ResolveClip(input, node->m_ClipID));
        // The time of these playables is stamped by the state evaluation in each update.
        clip->SetPlayState(kPlayStatePaused);
        ConnectAnimationPlayables(clip, mixer, 0, -1);
    }
    return mixer;
}

// Creates the mixers of the current or next state and connects them in the motion set playables. A
// state index out of range connects nothing.
void ConnectStatePlayables(const StateMachineConstant& stateMachine, const StateMachineInput& input,
    const StateMachineOutput& output, const StateMachineState& memory, bool current)
{
    const uint32_t stateIndex = current ? memory.m_CurrentStateIndex : memory.m_NextStateIndex;
    if (stateIndex >= stateMachine.m_StateConstantArray.count)
        return;
    const StateConstant& state = *stateMachine.m_StateConstantArray[stateIndex];
    const int port = current ? 0 : 1;
    for (uint32_t i = 0; i < output.m_MotionSetPlayableCount; ++i)
    {
        AnimationMixerPlayable* motionSetPlayable = output.m_MotionSetPlayables[i];
        // Tested before the mixer is created, because a mixer without a port would have no owner
        // to destroy it.
        if (motionSetPlayable == nullptr || motionSetPlayable->GetInputCount() <= port)
            continue;
        AnimationMixerPlayable* mixer = CreateStatePlayables(state, i, input, *input.m_Allocator);
        // On an interruption port 1 can still hold the state of the transition being replaced. For
        // the current side the caller has already found motion set 0's port 0 empty.
        if (!current)
            ReleaseStateInput(*motionSetPlayable, port, *input.m_Allocator);
        ConnectAnimationPlayables(mixer, motionSetPlayable, 0, port);
    }
}

// Finishes in the graph what CompleteTransition did in memory. The next state's tree is moved, not
// rebuilt, so its playables carry on as the current state's.
void PromoteNextStatePlayables(
    const StateMachineOutput& output, StateMachineState& memory, animrt::memory::Allocator& allocator)
{
    for (uint32_t i = 0; i < output.m_MotionSetPlayableCount; ++i)
    {
        AnimationMixerPlayable* motionSetPlayable = output.m_MotionSetPlayables[i];
        if (motionSetPlayable == nullptr || motionSetPlayable->GetInputCount() <= 1)
            continue;
        ReleaseStateInput(*motionSetPlayable, 0, allocator);
        if (AnimationPlayable* next = motionSetPlayable->GetAnimationInput(1))
        {
            // This leaves port 1 empty, so the next transition finds no playable there and
            // connects its own.
            DisconnectAnimationInput(*motionSetPlayable, 1);
            ConnectAnimationPlayables(next, motionSetPlayable, 0, 0);
        }
    }
    memory.m_ReconnectPending = false;
}

// Tells whether a side has anything to blend: WeighTransition and the auto weights only compare
// the result with zero.
uint32_t CountWeightedInputs(
    const StateMachineOutput& output, const StateMachineState& memory, uint32_t motionSet, bool current)
{
    // During an interrupted transition port 0 holds a captured pose instead of a state mixer, and
    // that pose counts as one input.
    if (current && memory.m_InInterruptedTransition)
        return 1;
    AnimationPlayable* mixer = StateMixerOf(output, motionSet, current);
    if (mixer == nullptr)
        return 0;
    uint32_t count = 0;
    for (int port = 0; port < mixer->GetInputCount(); ++port)
        count += mixer->GetInputWeight(port) != 0.0f ? 1 : 0;
    return count;
}

namespace
{
// Asks motion set 0 on behalf of all of them, since connecting and promoting go over the motion
// sets in one pass.
bool HasStatePlayableAt(const StateMachineOutput& output, int port)
{
    if (output.m_MotionSetPlayableCount == 0 || output.m_MotionSetPlayables[0] == nullptr)
        return true; // nothing to connect to
    AnimationMixerPlayable& motionSetPlayable = *output.m_MotionSetPlayables[0];
    return port < motionSetPlayable.GetInputCount() && motionSetPlayable.GetAnimationInput(port) != nullptr;
}

// Outside a transition only the any-state list and the current state's own are tested: when
// both are empty nothing can start, and the passes would find so at their cost every frame.
// current is the state memory names current.
bool HasTransitionToTest(
    const StateMachineConstant& stateMachine, const StateConstant& current, const StateMachineState& memory)
{
    return memory.m_InTransition || stateMachine.m_AnyStateTransitionConstantArray.count != 0
        || current.m_TransitionConstantArray.count != 0;
}

// Tests the interruption passes; true when a transition started.
bool TestTransitions(const StateMachineConstant& stateMachine, const StateMachineInput& input,
    StateMachineOutput& output, StateMachineState& memory, StateMachineWorkspace& workspace,
    const TransitionTimes& currentTimes, TransitionCheckResult& result, bool& aborted)
{
    const TransitionConstant* active = GetActiveTransition(stateMachine, memory);
    const int32_t source = active != nullptr ? active->m_InterruptionSource : -1;
    const uint32_t passCount = active != nullptr ? GetInterruptionPassCount(source) : 2;
    // With ordered interruption only transitions listed before the active one may interrupt it.
    int32_t limitedPass = -1;
    if (active != nullptr && memory.m_InTransition && active->m_OrderedInterruption)
    {
        // The list that the active transition came from. A negative source index stands for the
        // any-state list.
        const uint32_t sourceKind = memory.m_TransitionSourceStateIndex < 0               ? kAnyStateTransitions
            : uint32_t(memory.m_TransitionSourceStateIndex) == memory.m_CurrentStateIndex ? kCurrentStateTransitions
                                                                                          : kNextStateTransitions;
        // A transition that started from the next state's list sets no limit, and the passes run
        // in full.
        if (sourceKind != kNextStateTransitions)
            limitedPass = GetInterruptionPass(source, sourceKind);
    }
    ConditionContext context {workspace.m_Parameters, memory.m_InTransition};
    // Read before the passes, which may change memory: only a start during a transition that was
    // already running is an interruption.
    const bool wasInTransition = memory.m_InTransition;
    for (uint32_t pass = 0; pass < passCount; ++pass)
    {
        const uint32_t kind = GetPassListKind(pass, active != nullptr ? source : -1);
        const OffsetPtr<TransitionConstant>* transitions = nullptr;
        uint32_t count = GetTransitionCount(kind, stateMachine, memory, &transitions);
        // Earlier passes are tested in full, the limited one up to the active transition, later
        // ones not at all. With the active transition at index 2, transitions 0 and 1 of its own
        // list can interrupt it.
        if (limitedPass >= 0 && int32_t(pass) > limitedPass)
            count = 0;
        else if (limitedPass >= 0 && int32_t(pass) == limitedPass)
            count = std::min(count, uint32_t(memory.m_TransitionIndex));
        TransitionTimes times = currentTimes;
        int32_t sourceState = int32_t(memory.m_CurrentStateIndex);
        if (kind == kNextStateTransitions)
        {
            // Memory keeps a single time for the next state, so its previous time is worked back
            // from the frame step. At time 0.3 with a step of 0.1, speed 1 and duration 2, it is
            // 0.25.
            times.m_Current = memory.m_NextStatePreviousTime;
            times.m_Previous
                = memory.m_NextStatePreviousTime - input.m_DeltaTime * input.m_Speed / memory.m_NextStateDuration;
            sourceState = int32_t(memory.m_NextStateIndex);
        }
        else if (kind == kAnyStateTransitions)
            sourceState = -1;
        const bool started = StartTransitionFrom(
            transitions, count, times, result, context, stateMachine, input, output, memory, workspace, sourceState);
        // A pass may have run callbacks that released the controller data, so this comes before
        // any further use of output and memory.
        if (IsEvaluationAborted(input))
        {
            aborted = true;
            return started;
        }
        output.m_Interrupted = started && wasInTransition;
        if (started)
            return true;
        // A jump that came up during the pass takes over, so the remaining lists are not tested.
        if (memory.m_InDynamicTransition)
            break;
    }
    return false;
}

// Moves the transition on and cross-fades the two ports of every motion set.
void AdvanceTransition(const StateMachineConstant& stateMachine, const StateMachineInput& input,
    StateMachineState& memory, bool startedByTests, float overshoot)
{
    const TransitionConstant* active = GetActiveTransition(stateMachine, memory);
    // A fixed duration is measured in time, any other as a fraction of the current state's
    // duration.
    const bool fixed = memory.m_FixedTransition || (active != nullptr && active->m_HasFixedDuration);
    const float unit = fixed ? 1.0f : memory.m_CurrentStateDuration;
    // With a frame of 0.1, speed 1, a state lasting 2 and a transition duration of 0.25, the step
    // is 0.05 and progress grows by 0.2; if the duration is fixed, the step is 0.1 and progress
    // grows by 0.4. A transition just started by the tests takes no step, only its overshoot.
    const float step = startedByTests ? 0.0f : input.m_DeltaTime * input.m_Speed / (unit != 0.0f ? unit : 1.0f);
    // The overshoot is in normalised state time, and a fixed transition needs it scaled by the
    // state's duration. An infinite duration is replaced by 1, because zero overshoot times
    // infinity would not be a number.
    const float overshootScale
        = fixed ? (std::isinf(memory.m_CurrentStateDuration) ? 1.0f : memory.m_CurrentStateDuration) : 1.0f;
    // A transition without duration goes straight to its end, which also avoids dividing by zero.
    if (memory.m_TransitionDuration == 0.0f)
        memory.m_TransitionTime += 1.0f;
    else
        memory.m_TransitionTime += (step + overshoot * overshootScale) / memory.m_TransitionDuration;
}

// Cross-fades the two ports of each motion set. It needs the mixer weights of both sides, so it
// runs after their evaluation.
void WeighTransition(StateMachineOutput& output, StateMachineState& memory)
{
    const float blend = std::clamp(memory.m_TransitionTime, 0.0f, 1.0f);
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    for (uint32_t i = 0; i < output.m_MotionSetPlayableCount && i < memory.m_MotionSetCount; ++i)
    {
        AnimationMixerPlayable* motionSetPlayable = output.m_MotionSetPlayables[i];
        const uint32_t currentInputs = CountWeightedInputs(output, memory, i, true);
        const uint32_t nextInputs = CountWeightedInputs(output, memory, i, false);
        float nextWeight = blend;
        // With one side empty, the other gets the full port weight and the fade moves to the
        // motion set's auto weight. At blend 0.3, an empty current side gives auto weight 0.3 and
        // an empty next side 0.7. With motion on both sides the auto weight keeps the value set
        // earlier in the update.
        if (currentInputs == 0 && nextInputs > 0)
        {
            autoWeights[i] = blend;
            nextWeight = 1.0f;
        }
        else if (nextInputs == 0 && currentInputs > 0)
        {
            autoWeights[i] = 1.0f - blend;
            nextWeight = 0.0f;
        }
        if (motionSetPlayable != nullptr)
        {
            motionSetPlayable->SetInputWeight(1, nextWeight);
            motionSetPlayable->SetInputWeight(0, 1.0f - nextWeight);
        }
    }
}

// Makes the next state the current one. The exit fields and the left notification must come first:
// they describe the old current state, whose values are overwritten at the end.
void CompleteTransition(StateMachineOutput& output, StateMachineState& memory)
{
    memory.m_ExitStateIndex = memory.m_CurrentStateIndex;
    memory.m_ExitStateDuration = memory.m_CurrentStateDuration;
    memory.m_ExitStateSpeedModifier = memory.m_CurrentStateSpeedModifier;
    output.m_ExitCode = kStateNotificationLeft;
    SendStateNotification(kStateNotificationLeft, memory, output, true);
    memory.m_InTransition = false;
    memory.m_InInterruptedTransition = false;
    memory.m_InDynamicTransition = false;
    memory.m_TransitionTime = 0.0f;
    memory.m_TransitionOffset = 0.0f;
    memory.m_TransitionIndex = -1;
    memory.m_TransitionSourceStateIndex = -1;
    memory.m_CurrentStateIndex = memory.m_NextStateIndex;
    memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
    memory.m_CurrentStateDuration = memory.m_NextStateDuration;
    memory.m_CurrentStateSpeedModifier = memory.m_NextStateSpeedModifier;
    // The playables stay in their ports for now, so this frame's graph keeps both sides and the
    // clips just notified. PromoteNextStatePlayables moves them in the next update.
    memory.m_ReconnectPending = true;
}

// A requested jump to a state that exists starts a transition to it.
bool StartDynamicTransition(const StateMachineConstant& stateMachine, const StateMachineInput& input,
    StateMachineOutput& output, StateMachineState& memory)
{
    if (!memory.m_ActiveGotoState)
        return false;
    const TransitionRequest& request = *input.m_Request;
    const int32_t state = FindStateIndex(stateMachine, request.m_StateID);
    // A request for an unknown state leaves memory untouched, including a transition that is under
    // way.
    if (state < 0)
        return false;
    // Must be read before m_InTransition is set below, or each jump would count as an
    // interruption.
    output.m_Interrupted = memory.m_InTransition;
    memory.m_ActiveGotoState = false;
    memory.m_TransitionSourceStateIndex = -1;
    memory.m_NextStateIndex = uint32_t(state);
    memory.m_InTransition = true;
    memory.m_InDynamicTransition = true;
    memory.m_TransitionIndex = -1;
    memory.m_TransitionDuration = request.m_TransitionDuration;
    memory.m_TransitionOffset = request.m_NormalizedTime;
    memory.m_TransitionStartTime = memory.m_CurrentStatePreviousTime;
    memory.m_TransitionTime = request.m_TransitionTime;
    memory.m_FixedTransition = request.m_FixedDuration;
    // The next state starts as far in as the transition itself does; EvaluateState adds the
    // request's time offset.
    memory.m_NextStatePreviousTime = request.m_NormalizedTime + request.m_TransitionTime;
    output.m_EnterCode = kStateNotificationEntered;
    return true;
}
// One switch for all state machines. Both paths are meant to write the same results, so a change
// to either must be made in the other.
bool g_SingleClipShortPath = true;

// The current state of a frame that may take the short path: no transition, jump or reconnection
// pending; one motion set, whose port 0 holds a mixer of exactly one clip playable and whose port 1
// holds nothing (not even a node of another kind: asked without a call); the state's motion for it
// a tree of one clip node.
struct SingleClipState
{
    AnimationMixerPlayable* motionSet;
    AnimationPlayable* mixer;
    AnimationClipPlayable* clip;
    const BlendTreeNodeConstant* node;
};

bool FindSingleClipState(const StateConstant& state, const StateMachineOutput& output,
    const StateMachineState& memory, StateMachineWorkspace& workspace, SingleClipState& found)
{
    if (!g_SingleClipShortPath || memory.m_ReconnectPending || memory.m_InTransition
        || memory.m_InInterruptedTransition || memory.m_ActiveGotoState)
        return false;
    // AdvanceSingleClipState writes the auto weight without a null test, so a missing array is
    // ruled out here.
    if (output.m_MotionSetPlayableCount != 1 || memory.m_MotionSetCount != 1
        || memory.m_MotionSetAutoWeightArray.Get() == nullptr || !workspace.m_FirstMotionSetHoldsALeaf)
        return false;
    AnimationMixerPlayable* motionSet = output.m_MotionSetPlayables[0];
    if (motionSet == nullptr || motionSet->GetInputCount() == 0)
        return false;
    // Port 0's record is read anyway: the frame writes its weight.
    const uint32_t epoch = Playable::GetConnectionEpoch();
    AnimationPlayable* kept = workspace.m_SingleClipMixer;
    // With the same connection epoch, state and port 0 node, the earlier answer still holds and
    // the tree and mixer need no new look. The cast below relies on this: the input was found to
    // be a clip playable when the entry was stored.
    if (kept != nullptr && workspace.m_SingleClipEpoch == epoch
        && workspace.m_SingleClipStateIndex == memory.m_CurrentStateIndex && motionSet->GetInputPort(0).node == kept)
    {
        found = SingleClipState {motionSet, kept, static_cast<AnimationClipPlayable*>(kept->GetInputPort(0).node),
            workspace.m_SingleClipNode};
        return true;
    }
    // Dropped before the checks, so a failed one leaves no stale entry for a later frame.
    workspace.m_SingleClipMixer = nullptr;
    if (state.m_BlendTreeConstantIndexArray.count != 1)
        return false;
    const BlendTreeConstant* tree = GetBlendTreeForMotionSet(state, 0);
    if (tree == nullptr || tree->m_NodeArray.count != 1 || tree->m_NodeArray[0]->m_ClipID == kBlendTreeNoClip)
        return false;
    AnimationPlayable* mixer = motionSet->GetAnimationInput(0);
    // Port 1 has to be empty because the short path does not touch it, whereas the general path
    // clears the flags there.
    if (mixer == nullptr || mixer->GetInputCount() != 1
        || (motionSet->GetInputCount() > 1 && motionSet->GetInputPort(1).node != nullptr))
        return false;
    AnimationClipPlayable* clip = ClipPlayableAt(*mixer, 0);
    if (clip == nullptr)
        return false;
    found = SingleClipState {motionSet, mixer, clip, tree->m_NodeArray[0].Get()};
    workspace.m_SingleClipEpoch = epoch;
    workspace.m_SingleClipStateIndex = memory.m_CurrentStateIndex;
    workspace.m_SingleClipMixer = mixer;
    workspace.m_SingleClipNode = found.node;
    return true;
}

// The frame's notifications, weights and the current state's time for such a state, written as
// the general path writes them: its one leaf weighs 1, so the clip's flags, which the general
// path clears first, end as the entered code once the clip is stamped, and the mixer's one input
// weighs 1.
void AdvanceSingleClipState(const ValueArrayConstant& parameters, const StateConstant& state,
    const StateMachineInput& input, StateMachineOutput& output, StateMachineState& memory,
    const SingleClipState& single)
{
    output.m_ExitCode = kStateNotificationNone;
    const uint32_t entered = EnteredCode(input);
    output.m_EnterCode = entered;
    single.motionSet->SetInputWeight(0, 1.0f);

    const StateMirror mirror = StateMirrorOf(state, parameters, *input.m_Values);
    const BlendTreeLeaf leaf = MakeBlendTreeLeaf(*single.node, 1.0f, 0);
    single.mixer->SetInputWeight(0, leaf.m_Weight);
    StampLeafClipPlayable(*single.clip, state, leaf, mirror.mirror, mirror.cycleOffset);
    // Both sums start from zero as the general path's do, so a -0 comes out +0 there too.
    const float average = 0.0f + BlendTreeLeafDuration(*single.node, input.m_ClipConstants) * leaf.m_Weight;
    // The same weight EvaluateStateMotions gives motion set 0. With a single set nothing lies
    // above it, so no share is taken away.
    const float weight = input.m_MotionSetWeights != nullptr ? input.m_MotionSetWeights[0] : 1.0f;
    const float length = 0.0f + weight * average;

    StateSlots slots = StateSlotsOf(memory, true);
    // TimeState changes the duration and speed modifier but not slots.time, so the sum does not
    // depend on which operand is evaluated first.
    const float time = slots.time + TimeState(parameters, state, input, slots, length);
    AnimationClip* clip = single.clip->GetClip();
    // Without a clip the general path leaves the flags as it cleared them, so they end as none
    // here too.
    single.clip->m_EventFlags = clip != nullptr ? entered : uint32_t(kStateNotificationNone);
    if (clip != nullptr)
        StampClipTime(*single.clip, clip->GetDuration(), state, memory, slots, time);
    slots.time = time;
    memory.m_MotionSetAutoWeightArray.Get()[0] = 1.0f;
}
} // namespace

void UseSingleClipShortPath(bool enabled)
{
    g_SingleClipShortPath = enabled;
}

// Runs one update. The current state goes first because the transition tests need its new time; a
// requested jump comes before the tests and keeps them from running. The next state is connected,
// evaluated and weighed after that, and only while a transition is active.
void UpdateStateMachine(const StateMachineConstant& stateMachine, const StateMachineInput& input,
    StateMachineOutput& output, StateMachineState& memory, StateMachineWorkspace& workspace)
{
    output.m_Interrupted = false;
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    if (stateMachine.m_StateConstantArray.count == 0)
    {
        // A machine without states contributes nothing. The null test covers the count as well, so
        // a missing array gives an empty range.
        std::fill(autoWeights, autoWeights + (autoWeights != nullptr ? memory.m_MotionSetCount : 0), 0.0f);
        return;
    }
    const ValueArrayConstant& parameters = *workspace.m_Parameters;
    MotionSetBlendRecords& blendRecords = *workspace.m_BlendRecords;
    // Both ends start at the last update's time. m_Current moves on once the current state is
    // evaluated, and the tests then see the interval the frame covered, such as 0.9 to 1.05.
    TransitionTimes currentTimes {input.m_Values, memory.m_CurrentStatePreviousTime, memory.m_CurrentStatePreviousTime};
    const StateConstant& current = *stateMachine.m_StateConstantArray[memory.m_CurrentStateIndex];
    SingleClipState single;
    if (FindSingleClipState(current, output, memory, workspace, single))
        AdvanceSingleClipState(parameters, current, input, output, memory, single);
    else
    {
        output.m_ExitCode = kStateNotificationNone;
        output.m_EnterCode = kStateNotificationNone;
        // Both sides are cleared before any evaluation, because EvaluateState flags only clips
        // whose flags are empty.
        SendStateNotification(kStateNotificationNone, memory, output, true);
        SendStateNotification(kStateNotificationNone, memory, output, false);
        // Promotion comes before the test for an empty port 0; otherwise the state that just
        // became current would be built anew instead of taking over its playables.
        if (memory.m_ReconnectPending)
            PromoteNextStatePlayables(output, memory, *input.m_Allocator);
        if (!HasStatePlayableAt(output, 0))
            ConnectStatePlayables(stateMachine, input, output, memory, true);
        for (uint32_t i = 0; i < output.m_MotionSetPlayableCount; ++i)
        {
            // Full weight for the current side until WeighTransition lowers it later in the
            // update.
            if (output.m_MotionSetPlayables[i] != nullptr)
                output.m_MotionSetPlayables[i]->SetInputWeight(0, 1.0f);
        }
        // After an interruption port 0 holds a captured pose, so the current state is not
        // evaluated and its time stands still.
        if (!memory.m_InInterruptedTransition)
            EvaluateState(parameters, current, input, memory, output.m_EnterCode, output, blendRecords, true, false);
        for (uint32_t i = 0; i < memory.m_MotionSetCount && autoWeights != nullptr; ++i)
            autoWeights[i] = CountWeightedInputs(output, memory, i, true) > 0 ? 1.0f : 0.0f;
    }
    currentTimes.m_Current = memory.m_CurrentStatePreviousTime;
    output.m_IKOnFeet = current.m_IKOnFeet;

    bool started = StartDynamicTransition(stateMachine, input, output, memory);
    // Without a link the update ends here: a jump may have been recorded, but no transition is
    // tested or advanced.
    if (input.m_BehaviourLink == nullptr)
        return;
    bool startedByTests = false;
    TransitionCheckResult result {false, 0.0f};
    if (!memory.m_InDynamicTransition && !started && HasTransitionToTest(stateMachine, current, memory))
    {
        bool aborted = false;
        startedByTests = TestTransitions(stateMachine, input, output, memory, workspace, currentTimes, result, aborted);
        // The controller data is gone, so nothing that depends on it may be touched any more.
        if (aborted)
            return;
        started = startedByTests;
    }
    if (output.m_Interrupted)
    {
        // The interrupted blend is frozen as the current side until the new transition ends.
        for (uint32_t i = 0; i < output.m_MotionSetPlayableCount; ++i)
        {
            if (output.m_MotionSetPlayables[i] != nullptr)
                ReplaceWithCapturedPose(*output.m_MotionSetPlayables[i], 0, *input.m_Allocator);
        }
        memory.m_InInterruptedTransition = true;
    }
    if (!memory.m_InTransition)
        return;
    // A new transition replaces whatever port 1 holds. The second test covers a running transition
    // whose next state has no playables yet.
    if (started || !HasStatePlayableAt(output, 1))
        ConnectStatePlayables(stateMachine, input, output, memory, false);
    // A jump counts as not started by the tests, so it takes an ordinary step in its first frame.
    AdvanceTransition(stateMachine, input, memory, startedByTests, startedByTests ? result.m_ExitOvershoot : 0.0f);
    const StateConstant& next = *stateMachine.m_StateConstantArray[memory.m_NextStateIndex];
    EvaluateState(parameters, next, input, memory, output.m_EnterCode, output, blendRecords, false,
        started && memory.m_InDynamicTransition);
    output.m_IKOnFeet = output.m_IKOnFeet || next.m_IKOnFeet;
    // EvaluateState may have marked these clips as started; entering through a transition
    // overrides that. It must follow the evaluation, since only clips with weight are marked.
    if (started)
        SendStateNotification(kStateNotificationEntered, memory, output, false);
    WeighTransition(output, memory);
    // Checked after weighing, so the final frame is still blended, with the next state at full
    // weight if both sides have motion.
    if (memory.m_TransitionTime >= 1.0f)
        CompleteTransition(output, memory);
}
