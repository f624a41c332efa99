/*
 * Decides whether a state machine starts a transition this frame and records it in
 * StateMachineState. StartTransitionFrom walks one transition list in order, lets CheckTransition
 * test exit time and conditions, and for the first match flags triggers, follows selectors to a
 * real state and fills in memory, request and output. Triggers are only flagged in the workspace,
 * not cleared in the values, so conditions tested later on the same path still see them set. The
 * interruption helpers at the end translate between pass numbers and transition lists and must
 * agree with one another.
 */
#include "Runtime/AnimationCore/Evaluation/StateMachineTransitions.h"

#include <cmath>
#include <limits>

namespace
{
// The value 5 has no entry here, and CheckCondition rejects it along with everything outside 1 to
// 7.
enum ConditionMode : uint32_t
{
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

// A null link counts as valid, so a machine without behaviours is never stopped by this test.
bool IsLinkInvalid(const StateMachineInput& input)
{
    return input.m_BehaviourLink != nullptr && !input.m_BehaviourLink->IsGraphValid();
}

// An empty list holds. CheckTransition therefore looks at the count itself, while a selector
// transition without conditions is always taken.
bool AllConditionsInListHold(const OffsetPtr<ConditionConstant>* conditions, uint32_t count,
    const ValueArrayConstant& parameters, const ValueArray& values)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!CheckCondition(*conditions[i], parameters, values))
            return false;
    }
    return true;
}

// Whether the exit time e was crossed between p and c, and by how much.
bool ExitTimeCrossed(float e, float p, float c, float& overshoot)
{
    // Above 1 the exit time is absolute and does not repeat each loop: e 2.5 with p 2.4 and c 2.6
    // matches with an overshoot of 0.1, but p 3.4 and c 3.6 do not.
    if (e > 1.0f)
    {
        overshoot = c - e;
        return p < e && e <= c;
    }
    // Only the position inside the loop counts; a loop wrapped during the frame shifts one side.
    const float fp = p - std::trunc(p);
    const float fc = c - std::trunc(c);
    // A smaller fraction after the advance is read as a passed loop end: p 0.8 and c 1.1 give fp
    // 0.8 and fc 0.1.
    const bool wrapped = fp > fc;
    const float fpShifted = wrapped ? fp - 1.0f : fp;
    const float fcShifted = wrapped ? fc + 1.0f : fc;
    // Crossing after the wrap: with p 0.8, c 1.1 and e 0.05, -0.2 < 0.05 <= 0.1 holds and the
    // overshoot is 0.05.
    if (fpShifted < e && e <= fc)
    {
        overshoot = fc - e;
        return true;
    }
    // Crossing before the wrap: with the same p and c but e 0.9, 0.8 < 0.9 <= 1.1 holds and the
    // overshoot is 0.2. An exit time of exactly 1 can match only here, because fc stays below 1.
    if (fp < e && e <= fcShifted)
    {
        overshoot = fcShifted - e;
        return true;
    }
    return false;
}
} // namespace

// Anything that cannot be evaluated makes the condition fail: an unknown mode, an id that is not
// among the parameters, an index beyond the stored values, or a mode that does not fit the
// parameter's type.
bool CheckCondition(const ConditionConstant& condition, const ValueArrayConstant& parameters, const ValueArray& values)
{
    const uint32_t mode = condition.m_ConditionMode;
    if (mode < kConditionIf || mode > kConditionNotEqual || mode == 5)
        return false;
    const int32_t found = FindValueIndex(&parameters, condition.m_EventID);
    if (found < 0)
        return false;
    const ValueConstant& parameter = parameters.m_ValueArray[uint32_t(found)];
    // m_Index counts within the values of the parameter's own type, so it is checked against that
    // type's count and not against the number of parameters.
    if (parameter.m_Index >= values.CountOfType(parameter.m_Type))
        return false;
    const float threshold = condition.m_EventThreshold;
    switch (parameter.m_Type)
    {
    case kBoolType:
    // Triggers are read from the bool array like plain bools; the difference between them shows
    // only in ConsumeTriggers.
    case kTriggerType:
    {
        const bool value = values.m_BoolValues[parameter.m_Index];
        return mode == kConditionIf ? value : mode == kConditionIfNot && !value;
    }
    case kIntType:
    {
        const float value = float(values.m_IntValues[parameter.m_Index]);
        switch (mode)
        {
        case kConditionEquals:
            return value == threshold;
        case kConditionNotEqual:
            return value != threshold;
        case kConditionGreater:
            return value > threshold;
        case kConditionLess:
            return value < threshold;
        default:
            return false;
        }
    }
    case kFloatType:
    {
        const float value = values.m_FloatValues[parameter.m_Index];
        // Floats know only greater and less; the equality modes that ints accept give false here.
        return mode == kConditionGreater ? value > threshold : mode == kConditionLess && value < threshold;
    }
    default:
        return false;
    }
}

void CheckTransition(const TransitionConstant& transition, const TransitionTimes& times, TransitionCheckResult& result,
    const ConditionContext& context)
{
    const uint32_t conditionCount = transition.m_ConditionConstantArray.count;
    // A transition with neither conditions nor an exit time never starts by itself, as m_Ok stays
    // false.
    result.m_Ok = conditionCount != 0;
    result.m_ExitOvershoot = 0.0f;
    if (transition.m_HasExitTime)
    {
        // The exit time is a gate in front of the conditions: when it is not crossed this frame,
        // they are not looked at, even if they would hold.
        result.m_Ok = false;
        float overshoot = 0.0f;
        if (!ExitTimeCrossed(transition.m_ExitTime, times.m_Previous, times.m_Current, overshoot))
            return;
        result.m_Ok = true;
        result.m_ExitOvershoot = overshoot;
    }
    if (conditionCount != 0 && result.m_Ok)
        result.m_Ok = AllConditionsInListHold(
            transition.m_ConditionConstantArray.begin(), conditionCount, *context.m_Parameters, *times.m_Values);
}

bool AllConditionsHold(
    const SelectorTransitionConstant& transition, const ValueArrayConstant& parameters, const ValueArray& values)
{
    return AllConditionsInListHold(
        transition.m_ConditionConstantArray.begin(), transition.m_ConditionConstantArray.count, parameters, values);
}

void ConsumeTriggers(const OffsetPtr<ConditionConstant>* conditions, uint32_t count,
    const ValueArrayConstant& parameters, StateMachineWorkspace& workspace)
{
    // Without a flag array nothing is consumed.
    if (workspace.m_TriggerResetFlags == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ConditionConstant& condition = *conditions[i];
        // Only a trigger required to be set is used up; one tested with kConditionIfNot was not
        // set when the list held.
        if (condition.m_ConditionMode != kConditionIf)
            continue;
        const int32_t found = FindValueIndex(&parameters, condition.m_EventID);
        if (found >= 0 && parameters.m_ValueArray[uint32_t(found)].m_Type == kTriggerType)
            workspace.m_TriggerResetFlags[parameters.m_ValueArray[uint32_t(found)].m_Index] = 1;
    }
}

// Memory gains the selector kinds met on the way, and behaviours are told about each one. A return
// of 0 can mean state 0 or a failure, so the caller has to ask the link again to tell a lost graph
// apart.
uint32_t ResolveDestination(const StateMachineConstant& stateMachine, const ValueArrayConstant& parameters,
    const ValueArray& values, uint32_t destination, const StateMachineInput& input, StateMachineState& memory,
    StateMachineWorkspace& workspace)
{
    const uint32_t selectorCount = stateMachine.m_SelectorStateConstantArray.count;
    // Each selector can be met once on a path that ends; one more hop means the data loops.
    for (uint32_t hops = 0;; ++hops)
    {
        if (IsLinkInvalid(input) || destination == 0xFFFFFFFFu)
            return 0;
        // Values below the base are state indices and end the walk; the rest, less the base, index
        // the selector array.
        if (destination < kSelectorStateIndexBase)
            return destination;
        const uint32_t k = destination - kSelectorStateIndexBase;
        if (hops >= selectorCount || k >= selectorCount)
            return 0;
        const SelectorStateConstant& selector = *stateMachine.m_SelectorStateConstantArray[k];
        // Bits are added to what the caller stored: starting at 1, an exit selector followed by an
        // entry selector gives 1 | 4 | 2 = 7.
        memory.m_TransitionType |= selector.m_IsEntry ? 2u : 4u;
        if (input.m_BehaviourLink != nullptr && input.m_BehaviourLink->HasBehaviours())
        {
            input.m_BehaviourLink->SendStateMachineMessage(selector.m_FullPathID, input.m_LayerIndex,
                selector.m_IsEntry ? kStateMachineEnterMessage : kStateMachineExitMessage);
            // The message runs behaviour code, which may have invalidated the graph, so the link
            // is tested again before going on.
            if (IsLinkInvalid(input))
                return 0;
        }
        const SelectorTransitionConstant* taken = nullptr;
        // The first way out that holds wins, so the order in the data is the priority.
        for (const OffsetPtr<SelectorTransitionConstant>& transition : selector.m_TransitionConstantArray)
        {
            if (AllConditionsHold(*transition, parameters, values))
            {
                taken = transition.Get();
                break;
            }
        }
        if (taken == nullptr)
            return 0;
        ConsumeTriggers(
            taken->m_ConditionConstantArray.begin(), taken->m_ConditionConstantArray.count, parameters, workspace);
        destination = taken->m_Destination;
    }
}

// Returns true once a transition has started. A false return usually means no match, but it also
// covers a graph lost while resolving, when memory has already been changed. The request in input
// must not be null when a transition can match.
bool StartTransitionFrom(const OffsetPtr<TransitionConstant>* transitions, uint32_t count, const TransitionTimes& times,
    TransitionCheckResult& result, ConditionContext& context, const StateMachineConstant& stateMachine,
    const StateMachineInput& input, StateMachineOutput& output, StateMachineState& memory,
    StateMachineWorkspace& workspace, int32_t sourceState)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransitionConstant& transition = *transitions[i];
        context.m_InTransition = memory.m_InTransition;
        CheckTransition(transition, times, result, context);
        if (!result.m_Ok)
            continue;
        // Compares the destination as stored, before selectors are followed. The test comes before
        // ConsumeTriggers, so a rejected self-transition leaves its triggers set for the next
        // candidate.
        if (!transition.m_CanTransitionToSelf && !memory.m_InTransition
            && transition.m_DestinationState == memory.m_CurrentStateIndex)
        {
            result.m_Ok = false;
            continue;
        }
        ConsumeTriggers(transition.m_ConditionConstantArray.begin(), transition.m_ConditionConstantArray.count,
            *context.m_Parameters, workspace);
        // Must read the old m_InTransition before the next line sets it; a transition started
        // during another one counts as an interruption.
        memory.m_InInterruptedTransition = memory.m_InTransition;
        memory.m_InTransition = true;
        // Has to be set before ResolveDestination, which adds its selector bits to this value.
        memory.m_TransitionType = 1;
        memory.m_NextStateIndex = ResolveDestination(stateMachine, *context.m_Parameters, *times.m_Values,
            transition.m_DestinationState, input, memory, workspace);
        if (IsLinkInvalid(input))
            return false;
        // The index is meaningful only together with the source state on the next line;
        // GetActiveTransition needs both to find the constant again.
        memory.m_TransitionIndex = int32_t(i);
        memory.m_TransitionSourceStateIndex = sourceState;
        memory.m_TransitionDuration = transition.m_TransitionDuration;
        memory.m_TransitionOffset = transition.m_TransitionOffset;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionStartTime = transition.m_HasExitTime ? transition.m_ExitTime : times.m_Current;
        memory.m_ActiveGotoState = true;
        memory.m_FixedTransition = transition.m_HasFixedDuration;
        TransitionRequest& request = *input.m_Request;
        request.m_StateID = 0;
        request.m_NormalizedTime = transition.m_TransitionOffset;
        // Turns the normalised overshoot into time, so the new state starts as late as the exit
        // time was passed: 0.2 of a state lasting 1.5 gives 0.3. An infinite duration is left out
        // because 0 times infinity is not a number.
        request.m_TimeOffset
            = std::isinf(memory.m_CurrentStateDuration) ? 0.0f : result.m_ExitOvershoot * memory.m_CurrentStateDuration;
        output.m_EnterCode = kStateNotificationEntered;
        return true;
    }
    return false;
}

int32_t FindStateIndex(const StateMachineConstant& stateMachine, uint32_t id)
{
    for (uint32_t i = 0; i < stateMachine.m_StateConstantArray.count; ++i)
    {
        const StateConstant& state = *stateMachine.m_StateConstantArray[i];
        // All three ids are tried per state, so an earlier state matching by name wins over a
        // later one matching by full path.
        if (state.m_FullPathID == id || state.m_PathID == id || state.m_NameID == id)
            return int32_t(i);
    }
    return -1;
}

// Finds the constant from the indices that StartTransitionFrom stored. A negative source state
// selects the any-state list; an index out of range gives null.
const TransitionConstant* GetActiveTransition(const StateMachineConstant& stateMachine, const StateMachineState& memory)
{
    if (memory.m_TransitionIndex < 0)
        return nullptr;
    const uint32_t index = uint32_t(memory.m_TransitionIndex);
    if (memory.m_TransitionSourceStateIndex < 0)
    {
        const auto& anyState = stateMachine.m_AnyStateTransitionConstantArray;
        return index < anyState.count ? anyState[index].Get() : nullptr;
    }
    const uint32_t source = uint32_t(memory.m_TransitionSourceStateIndex);
    if (source >= stateMachine.m_StateConstantArray.count)
        return nullptr;
    const auto& transitions = stateMachine.m_StateConstantArray[source]->m_TransitionConstantArray;
    return index < transitions.count ? transitions[index].Get() : nullptr;
}

// The inverse of GetPassListKind: for source 4 the next state's list is pass 1 and the current
// state's is pass 2 in both. Change the two together, along with GetInterruptionPassCount.
int32_t GetInterruptionPass(int32_t interruptionSource, uint32_t sourceKind)
{
    if (sourceKind == kAnyStateTransitions)
        return 0;
    switch (interruptionSource)
    {
    case 1:
        return sourceKind == kCurrentStateTransitions ? 1 : -1;
    case 2:
        return sourceKind == kNextStateTransitions ? 1 : -1;
    case 3:
        return sourceKind == kCurrentStateTransitions ? 1 : 2;
    case 4:
        return sourceKind == kNextStateTransitions ? 1 : 2;
    default:
        return -1;
    }
}

uint32_t GetInterruptionPassCount(int32_t interruptionSource)
{
    // Any-state transitions take one pass, and each state list the source admits adds one more;
    // other sources allow no interruption at all.
    switch (interruptionSource)
    {
    case 1:
    case 2:
        return 2;
    case 3:
    case 4:
        return 3;
    default:
        return 0;
    }
}

uint32_t GetPassListKind(uint32_t pass, int32_t interruptionSource)
{
    if (pass == 0)
        return kAnyStateTransitions;
    switch (interruptionSource)
    {
    case 2:
        return kNextStateTransitions;
    case 3:
        return pass == 1 ? kCurrentStateTransitions : kNextStateTransitions;
    case 4:
        return pass == 1 ? kNextStateTransitions : kCurrentStateTransitions;
    default:
        return kCurrentStateTransitions; // also without an active transition
    }
}

// A kind other than current or next selects the any-state list. When the state index is out of
// range, 0 is returned and the out pointer is left unwritten.
uint32_t GetTransitionCount(uint32_t kind, const StateMachineConstant& stateMachine, const StateMachineState& memory,
    const OffsetPtr<TransitionConstant>** transitions)
{
    const BlobArray<OffsetPtr<TransitionConstant>>* list = &stateMachine.m_AnyStateTransitionConstantArray;
    if (kind == kCurrentStateTransitions || kind == kNextStateTransitions)
    {
        const uint32_t state = kind == kCurrentStateTransitions ? memory.m_CurrentStateIndex : memory.m_NextStateIndex;
        if (state >= stateMachine.m_StateConstantArray.count)
            return 0;
        list = &stateMachine.m_StateConstantArray[state]->m_TransitionConstantArray;
    }
    if (transitions != nullptr)
        *transitions = list->begin();
    return list->count;
}
