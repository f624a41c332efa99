// The parameter, layer and state queries of AnimatorControllerPlayable and its GotoState request.
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Evaluation/StateMachineTransitions.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"
#include "Runtime/Animator/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
void WarnWithController(const char* message, const RuntimeAnimatorController* controller)
{
    // Without a controller the entry is logged for instance 0.
    WriteLogEntry(message, 0, __FILE_NAME__, __LINE__, kLogModeScriptWarning,
        controller != nullptr ? controller->GetInstanceID() : 0);
}

// Declared without a general body: a type other than the three below compiles but fails to link.
template<class T> BlobArray<T>& StoreOfType(ValueArray& values);
template<> BlobArray<float>& StoreOfType<float>(ValueArray& values)
{
    return values.m_FloatValues;
}
template<> BlobArray<int32_t>& StoreOfType<int32_t>(ValueArray& values)
{
    return values.m_IntValues;
}
template<> BlobArray<bool>& StoreOfType<bool>(ValueArray& values)
{
    return values.m_BoolValues;
}
} // namespace

// Looks the parameter up by ID and returns 0 when access may go on. The index refers to the
// controller's list of value constants, not to a typed store. With kParameterDrivenByCurve the
// index is set as well, so the status has to be tested, not the index.
uint32_t AnimatorControllerPlayable::FindParameter(uint32_t id, bool setter, int32_t& index) const
{
    index = -1;
    if (m_Memory.controllerState == nullptr || m_Memory.controllerConstant == nullptr)
        return kParameterNoControllerMemory;
    index = FindValueIndex(m_Memory.controllerConstant->m_Values.Get(), id);
    if (index < 0)
        return kParameterNotFound;
    // Only writes are refused for a curve-driven parameter. With a curve table of {-1, 4},
    // parameter 0 can be set, while parameter 1 can be read but not set. If the controller, its
    // bindings or the table is missing, the parameter counts as not driven.
    if (setter && m_Controller != nullptr)
    {
        const AnimationSetBindings* bindings = m_Controller->GetAnimationSetBindings();
        const AnimationSet* set = bindings != nullptr ? bindings->animationSet : nullptr;
        if (set != nullptr && set->parameterCurveIndex != nullptr && uint32_t(index) < set->parameterCount
            && set->parameterCurveIndex[index] != -1)
            return kParameterDrivenByCurve;
    }
    return 0;
}

// The slot of the parameter when its type is one of the types; status as the access order gives it.
template<class T>
uint32_t AnimatorControllerPlayable::AccessParameter(
    uint32_t id, bool setter, std::initializer_list<uint32_t> types, T*& slot)
{
    // Stays null on every failure path; the getters and setters rely on that instead of decoding
    // the status.
    slot = nullptr;
    int32_t index = -1;
    if (const uint32_t status = FindParameter(id, setter, index); status != 0)
        return status;
    // Two indices are in play: the position in the constant list, and m_Index within the store of
    // the parameter's type. The third parameter, at index 2, may be the first bool and then lives
    // in m_BoolValues[0].
    const ValueConstant& parameter = m_Memory.controllerConstant->m_Values->m_ValueArray[uint32_t(index)];
    if (std::find(types.begin(), types.end(), parameter.m_Type) == types.end())
        return kParameterTypeMismatch;
    BlobArray<T>& store = StoreOfType<T>(*m_Memory.controllerState->m_Values);
    // An index outside the store is reported as a type mismatch too; it has no status of its own.
    if (parameter.m_Index >= store.count)
        return kParameterTypeMismatch;
    // Points into the live controller state, so a setter's write takes effect at once. Use it
    // straight away and do not keep it.
    slot = &store[parameter.m_Index];
    // The 0 from FindParameter only means "go on"; callers see this value on success.
    return kParameterDone;
}

uint32_t AnimatorControllerPlayable::GetFloat(uint32_t id, float& value)
{
    float* slot = nullptr;
    const uint32_t status = AccessParameter(id, false, {kFloatType}, slot);
    // The result is written on failure too, so the caller never reads an uninitialised value.
    value = slot != nullptr ? *slot : 0.0f;
    return status;
}

uint32_t AnimatorControllerPlayable::SetFloat(uint32_t id, float value)
{
    float* slot = nullptr;
    const uint32_t status = AccessParameter(id, true, {kFloatType}, slot);
    // A refused write leaves the stored value as it was.
    if (slot != nullptr)
        *slot = value;
    return status;
}

uint32_t AnimatorControllerPlayable::GetInteger(uint32_t id, int32_t& value)
{
    int32_t* slot = nullptr;
    const uint32_t status = AccessParameter(id, false, {kIntType}, slot);
    value = slot != nullptr ? *slot : 0;
    return status;
}

uint32_t AnimatorControllerPlayable::SetInteger(uint32_t id, int32_t value)
{
    int32_t* slot = nullptr;
    const uint32_t status = AccessParameter(id, true, {kIntType}, slot);
    if (slot != nullptr)
        *slot = value;
    return status;
}

uint32_t AnimatorControllerPlayable::GetBool(uint32_t id, bool& value)
{
    bool* slot = nullptr;
    // Triggers live in the bool store, so they can be read as bools.
    const uint32_t status = AccessParameter(id, false, {kBoolType, kTriggerType}, slot);
    value = slot != nullptr && *slot;
    return status;
}

uint32_t AnimatorControllerPlayable::SetBool(uint32_t id, bool value)
{
    bool* slot = nullptr;
    // Accepting both types means SetBool works on a trigger, and SetTrigger or ResetTrigger on a
    // plain bool parameter.
    const uint32_t status = AccessParameter(id, true, {kBoolType, kTriggerType}, slot);
    if (slot != nullptr)
        *slot = value;
    return status;
}

uint32_t AnimatorControllerPlayable::ResetTrigger(uint32_t id)
{
    return SetBool(id, false);
}

uint32_t AnimatorControllerPlayable::SetTrigger(uint32_t id)
{
    return SetBool(id, true);
}

bool AnimatorControllerPlayable::ValidateLayerIndex(int32_t layer) const
{
    // Missing controller memory fails without a log entry; only a bad index warns.
    if (m_Memory.controllerState == nullptr || m_Memory.controllerConstant == nullptr)
        return false;
    if (layer >= 0 && uint32_t(layer) < m_Memory.controllerConstant->m_LayerArray.count)
        return true;
    // The longest text, with -2147483648, takes 34 bytes including the terminator.
    char message[64];
    std::snprintf(message, sizeof(message), "Invalid Layer Index '%d'", layer);
    WarnWithController(message, m_Controller);
    return false;
}

int32_t AnimatorControllerPlayable::GetLayerCount() const
{
    if (m_Memory.controllerState == nullptr || m_Memory.controllerConstant == nullptr)
        return 0;
    return int32_t(m_Memory.controllerConstant->m_LayerArray.count);
}

bool AnimatorControllerPlayable::SetLayerWeight(int32_t layer, float weight)
{
    if (!ValidateLayerIndex(layer))
        return false;
    // Stored as given, without clamping to 0..1.
    m_Memory.controllerState->m_LayerWeights.Get()[layer] = weight;
    return true;
}

// Goes from layer to state machine to that machine's memory, so layers with the same machine index
// share one record. Neither index is checked here: callers must have validated the layer and know
// that it has a machine.
StateMachineState& AnimatorControllerPlayable::GetStateMachineMemory(int32_t layer) const
{
    const uint32_t machine = m_Memory.controllerConstant->m_LayerArray[uint32_t(layer)]->m_StateMachineIndex;
    return *m_Memory.controllerState->m_StateMachineMemory.Get()[machine];
}

bool AnimatorControllerPlayable::IsInTransition(int32_t layer) const
{
    return GetStateMachineMemory(layer).m_InTransition;
}

// Combines the state's fixed data with the timing of the role it currently plays in the machine.
// It expects a valid layer with a valid machine; only the state index is checked, and on false the
// record is untouched.
bool AnimatorControllerPlayable::GetStateInfo(int32_t layer, int32_t stateIndex, AnimatorStateInfoRecord& record) const
{
    const ControllerConstant& constant = *m_Memory.controllerConstant;
    const StateMachineConstant& machine
        = *constant.m_StateMachineArray[constant.m_LayerArray[uint32_t(layer)]->m_StateMachineIndex];
    if (stateIndex < 0 || uint32_t(stateIndex) >= machine.m_StateConstantArray.count)
        return false;
    const StateMachineState& memory = GetStateMachineMemory(layer);
    const StateConstant& state = *machine.m_StateConstantArray[uint32_t(stateIndex)];
    record.nameID = state.m_NameID;
    record.pathID = state.m_PathID;
    record.fullPathID = state.m_FullPathID;
    record.speed = state.m_Speed;
    record.tagID = state.m_TagID;
    record.loop = state.m_Loop ? 1 : 0;
    // The first matching role wins: an index that is both current and next gets the current
    // state's timing.
    if (uint32_t(stateIndex) == memory.m_CurrentStateIndex)
    {
        record.normalizedTime = memory.m_CurrentStatePreviousTime;
        record.length = memory.m_CurrentStateDuration;
        record.speedMultiplier = memory.m_CurrentStateSpeedModifier;
    }
    else if (uint32_t(stateIndex) == memory.m_NextStateIndex)
    {
        record.normalizedTime = memory.m_NextStatePreviousTime;
        record.length = memory.m_NextStateDuration;
        record.speedMultiplier = memory.m_NextStateSpeedModifier;
    }
    else
    {
        // An index that is neither current nor next ends up here: its time is fixed at 1, the end
        // of the state, and its length and speed come from the exit slot.
        record.normalizedTime = 1.0f;
        record.length = memory.m_ExitStateDuration;
        record.speedMultiplier = memory.m_ExitStateSpeedModifier;
    }
    return true;
}

// The value of which selects the role: 0 current, 1 next, 2 exit. Another value gives false.
bool AnimatorControllerPlayable::GetLayerStateInfo(int32_t layer, int32_t which, AnimatorStateInfoRecord& record) const
{
    if (!ValidateLayerIndex(layer))
        return false;
    const ControllerConstant& constant = *m_Memory.controllerConstant;
    // Must come before GetStateMachineMemory, which uses this index unchecked.
    if (constant.m_LayerArray[uint32_t(layer)]->m_StateMachineIndex >= constant.m_StateMachineArray.count)
        return false;
    const StateMachineState& memory = GetStateMachineMemory(layer);
    // Stays -1 when there is nothing to report, for instance when the next state is asked for
    // outside a transition.
    int32_t stateIndex = -1;
    if (which == 0)
        stateIndex = int32_t(memory.m_CurrentStateIndex);
    else if (which == 1)
        stateIndex = memory.m_InTransition ? int32_t(memory.m_NextStateIndex) : -1;
    else if (which == 2)
        stateIndex = int32_t(memory.m_ExitStateIndex);
    // An index of 0xFFFFFFFF has become -1 in the cast and is turned away here, leaving the record
    // untouched.
    return stateIndex >= 0 && GetStateInfo(layer, stateIndex, record);
}

// The lowest matching layer wins. Both outputs are left alone when nothing matches, which
// ValidateGotoState depends on.
bool AnimatorControllerPlayable::FindStateInLayers(uint32_t stateID, int32_t& layer, int32_t& stateIndex) const
{
    const ControllerConstant& constant = *m_Memory.controllerConstant;
    for (uint32_t i = 0; i < constant.m_LayerArray.count; ++i)
    {
        const LayerConstant& candidate = *constant.m_LayerArray[i];
        // Synchronized layers play the states of the layer they follow.
        if (candidate.m_StateMachineMotionSetIndex != 0
            || candidate.m_StateMachineIndex >= constant.m_StateMachineArray.count)
            continue;
        const int32_t found = FindStateIndex(*constant.m_StateMachineArray[candidate.m_StateMachineIndex], stateID);
        if (found >= 0)
        {
            layer = int32_t(i);
            stateIndex = found;
            return true;
        }
    }
    return false;
}

// Resolves layer -1 in place and decides whether the layer can take a request. State ID 0 with
// layer -1 means layer 0; another ID is searched for across the layers.
bool AnimatorControllerPlayable::ValidateGotoState(int32_t& layer, uint32_t& stateID) const
{
    if (m_Memory.controllerState == nullptr || m_Memory.controllerConstant == nullptr)
        return false;
    if (layer == -1)
    {
        int32_t stateIndex = -1;
        if (stateID == 0)
            layer = 0;
        else if (!FindStateInLayers(stateID, layer, stateIndex))
            WarnWithController("Animator.GotoState: State could not be found", m_Controller);
    }
    // After a failed search the layer is still -1, so it is rejected here with a second warning.
    if (!ValidateLayerIndex(layer))
        return false;
    const ControllerConstant& constant = *m_Memory.controllerConstant;
    const LayerConstant& target = *constant.m_LayerArray[uint32_t(layer)];
    // Refused quietly. The range test below would reject this value as well, but with a warning,
    // so the order matters.
    if (target.m_StateMachineIndex == 0xFFFFFFFFu)
        return false;
    if (target.m_StateMachineIndex >= constant.m_StateMachineArray.count)
    {
        WarnWithController("Animator.GotoState: Cannot find statemachine", m_Controller);
        return false;
    }
    // Such a layer plays the states of the layer it follows, so the request has to go to that one.
    if (target.m_StateMachineMotionSetIndex != 0)
    {
        WarnWithController("Calling Animator.GotoState on Synchronize layer", m_Controller);
        return false;
    }
    return true;
}

// Only records a request in the controller's memory; no state changes during the call. Validation
// may replace this function's copy of the layer, so the lines after it use the resolved index.
bool AnimatorControllerPlayable::GotoState(
    int32_t layer, uint32_t stateID, float normalizedTime, float transitionDuration, float transitionTime)
{
    if (!ValidateGotoState(layer, stateID))
        return false;
    // Minus infinity serves as "no time given". With it, asking for the state that is already
    // current records nothing and returns true, whereas an explicit 0 records a request even then.
    if (normalizedTime == -std::numeric_limits<float>::infinity())
    {
        // Zeroed, so if the lookup fails a state ID of 0 matches the empty record and the call
        // returns false; a nonzero ID carries on with the request.
        AnimatorStateInfoRecord current {};
        const bool found = GetLayerStateInfo(layer, 0, current);
        if (stateID == current.fullPathID || stateID == current.pathID || stateID == current.nameID)
            return found;
        // Keeps the infinity out of the stored request.
        normalizedTime = 0.0f;
    }
    // The flag belongs to the state machine and the request to the layer, so both have to be
    // written.
    GetStateMachineMemory(layer).m_ActiveGotoState = true;
    // There is one slot per layer, so a later call overwrites a request still waiting there.
    GotoStateRequest& request = m_Memory.controllerInput->m_GotoStateRequests[layer];
    request.m_StateID = stateID;
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
    return true;
}
