#pragma once

#include "Runtime/AnimationCore/Constants/StateMachineConstant.h"
#include "Runtime/AnimationCore/Evaluation/StateMachineRecords.h"

// Whether a transition of a state machine starts this frame: conditions over the controller's
// parameters, exit times, self-transitions, entry and exit selectors on the way to the real
// destination, and the triggers the chosen path consumes.

struct TransitionTimes
{
    const ValueArray* m_Values;
    float m_Current; // normalised time of the source state after this frame's advance
    float m_Previous; // before it
};

struct TransitionCheckResult
{
    bool m_Ok;
    float m_ExitOvershoot; // normalised time past the exit time; 0 without exit time
};

struct ConditionContext
{
    const ValueArrayConstant* m_Parameters;
    bool m_InTransition;
};

// Where the transitions of an interruption pass come from.
enum TransitionListKind : uint32_t
{
    kAnyStateTransitions = 0,
    kCurrentStateTransitions = 1,
    kNextStateTransitions = 2,
};

bool CheckCondition(const ConditionConstant& condition, const ValueArrayConstant& parameters, const ValueArray& values);
void CheckTransition(const TransitionConstant& transition, const TransitionTimes& times, TransitionCheckResult& result,
    const ConditionContext& context);
bool AllConditionsHold(
    const SelectorTransitionConstant& transition, const ValueArrayConstant& parameters, const ValueArray& values);
void ConsumeTriggers(const OffsetPtr<ConditionConstant>* conditions, uint32_t count,
    const ValueArrayConstant& parameters, StateMachineWorkspace& workspace);
// Follows selectors to a state index; a selector whose ways out all fail leads to state 0, and so
// does a chain of more selector hops than the machine has selectors (a cycle in the data).
uint32_t ResolveDestination(const StateMachineConstant& stateMachine, const ValueArrayConstant& parameters,
    const ValueArray& values, uint32_t destination, const StateMachineInput& input, StateMachineState& memory,
    StateMachineWorkspace& workspace);
bool StartTransitionFrom(const OffsetPtr<TransitionConstant>* transitions, uint32_t count, const TransitionTimes& times,
    TransitionCheckResult& result, ConditionContext& context, const StateMachineConstant& stateMachine,
    const StateMachineInput& input, StateMachineOutput& output, StateMachineState& memory,
    StateMachineWorkspace& workspace, int32_t sourceState);
// The first state whose full path, path or name id is id; -1 when none.
int32_t FindStateIndex(const StateMachineConstant& stateMachine, uint32_t id);
const TransitionConstant* GetActiveTransition(
    const StateMachineConstant& stateMachine, const StateMachineState& memory);
// The pass that holds the active transition for its source kind (0 any state, 1 the current
// state, 2 another); -1 when none does.
int32_t GetInterruptionPass(int32_t interruptionSource, uint32_t sourceKind);
// How many interruption passes a transition of this source allows.
uint32_t GetInterruptionPassCount(int32_t interruptionSource);
// The list a pass tests: its kind and (through the out arguments) its transitions.
uint32_t GetTransitionCount(uint32_t kind, const StateMachineConstant& stateMachine, const StateMachineState& memory,
    const OffsetPtr<TransitionConstant>** transitions = nullptr);
// Which list pass k tests while a transition of the source is active (-1: none is active).
uint32_t GetPassListKind(uint32_t pass, int32_t interruptionSource);
