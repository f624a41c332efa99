#pragma once

#include "Runtime/AnimationCore/Constants/StateMachineConstant.h"
#include "Runtime/AnimationCore/Evaluation/StateMachineRecords.h"

class AnimationMixerPlayable;

// One frame of a state machine: the current state's time advances, transitions start (or a
// requested jump), a running transition cross-fades the current state on port 0 of every motion
// set's state mixer into the next state on port 1, and at its end the next state becomes current.
// Each state plays per motion set as a mixer of clip playables, one per blend-tree leaf, that the
// update creates, connects, weighs, stamps with the state's time and releases.
//
// Threads: the controller's update, on the main thread (behaviour messages may be sent).

void UpdateStateMachine(const StateMachineConstant& stateMachine, const StateMachineInput& input,
    StateMachineOutput& output, StateMachineState& memory, StateMachineWorkspace& workspace);

// A current state of one clip outside any transition takes a short path through the update, with
// the general path's results; off only where a comparison of the two wants the general path.
void UseSingleClipShortPath(bool enabled);

// Advances the current (or next) state and stamps its clip playables; returns nothing but keeps
// the state's time, duration and speed modifier in memory. codeSlot is the output's enter code.
void EvaluateState(const ValueArrayConstant& parameters, const StateConstant& state, const StateMachineInput& input,
    StateMachineState& memory, uint32_t& codeSlot, const StateMachineOutput& output,
    MotionSetBlendRecords& blendRecords, bool current, bool applyOffset);
// Weighs the state's leaves on its mixers; the state's length in seconds (0 without motion).
float EvaluateStateMotions(const StateConstant& state, const StateMachineOutput& output,
    MotionSetBlendRecords& blendRecords, const ValueArrayConstant& parameters, const StateMachineInput& input,
    bool current);
void SendStateNotification(
    uint32_t code, const StateMachineState& memory, const StateMachineOutput& output, bool current);
AnimationMixerPlayable* CreateStatePlayables(const StateConstant& state, uint32_t motionSet,
    const StateMachineInput& input, animrt::memory::Allocator& allocator);
void ConnectStatePlayables(const StateMachineConstant& stateMachine, const StateMachineInput& input,
    const StateMachineOutput& output, const StateMachineState& memory, bool current);
void PromoteNextStatePlayables(
    const StateMachineOutput& output, StateMachineState& memory, animrt::memory::Allocator& allocator);
uint32_t CountWeightedInputs(
    const StateMachineOutput& output, const StateMachineState& memory, uint32_t motionSet, bool current);
// The controller stops its frame when a behaviour callback took the graph away.
bool IsEvaluationAborted(const StateMachineInput& input);
