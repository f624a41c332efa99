#pragma once

#include "Runtime/AnimationCore/Constants/ValueArray.h"
#include "Runtime/AnimationCore/Memory/Allocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Blobs/OffsetPtr.h"

#include <cstddef>
#include <cstdint>

struct ControllerConstant;
struct StateMachineConstant;

// What one state machine of a running controller is doing. Plain members and self-relative
// pointers only, so the record travels inside a ControllerState blob.
struct StateMachineState
{
    uint32_t m_MotionSetCount;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex;
    uint32_t m_NextStateIndex;
    uint32_t m_ExitStateIndex;
    int32_t m_TransitionIndex; // -1 none (or a jump requested by GotoState)
    int32_t m_TransitionSourceStateIndex; // -1 any state
    uint32_t m_TransitionType;
    float m_CurrentStatePreviousTime;
    float m_NextStatePreviousTime;
    float m_CurrentStateDuration;
    float m_NextStateDuration;
    float m_ExitStateDuration;
    float m_CurrentStateSpeedModifier;
    float m_NextStateSpeedModifier;
    float m_ExitStateSpeedModifier;
    float m_TransitionStartTime;
    float m_TransitionTime;
    float m_TransitionDuration;
    float m_TransitionOffset;
    bool m_InInterruptedTransition;
    bool m_InTransition;
    bool m_InDynamicTransition;
    bool m_ActiveGotoState;
    bool m_FixedTransition;
    // Not part of what is recorded: the finished transition's next state still plays on port 1
    // of the state mixers until the next update moves it to port 0.
    bool m_ReconnectPending;
};
static_assert(offsetof(StateMachineState, m_MotionSetAutoWeightArray) == 8);
static_assert(offsetof(StateMachineState, m_InInterruptedTransition) == 16 + 18 * 4);

// The part of a running controller worth keeping: state machines, layer weights and parameter
// values. Written as one relocatable blob to record, restore and compact it.
struct ControllerState
{
    uint32_t m_StateMachineCount;
    OffsetPtr<OffsetPtr<StateMachineState>> m_StateMachineMemory;
    uint32_t m_LayerCount;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
    uint32_t m_FirstEval; // 0 new, 1 after the first update with time, 2 after the first evaluation
    bool m_InPlayback;
};

// One layer's GotoState request; a starting transition fills it for its destination too.
struct GotoStateRequest
{
    uint32_t m_StateID; // 0: the state being entered
    float m_NormalizedTime;
    float m_TransitionDuration;
    float m_TransitionTime; // initial progress
    float m_TimeOffset; // seconds, consumed by the destination's first evaluation
    bool m_FixedDuration;
};

// The per-update input of a controller: the Animator's speed and one request per layer.
struct ControllerFrameInput
{
    float m_Speed;
    uint64_t m_Reserved[2];
    GotoStateRequest* m_GotoStateRequests;
};

// Scratch space of one controller update. The state machine evaluation's own scratch and output
// records take the slots of the two pointer arrays.
struct ControllerScratch
{
    void** m_StateMachineScratch;
    void** m_StateMachineOutput;
    uint8_t* m_TriggerValues; // one byte per bool or trigger parameter, null when none
    uint32_t m_StateMachineCount;
    float* m_MotionSetBuffer; // motion-set weights, as long as the largest motion set count
    uint8_t m_FeetIK;
};

// A new state machine at its default state, outside any transition.
StateMachineState* CreateStateMachineState(const StateMachineConstant& constant, animrt::memory::Allocator& allocator);
void DestroyStateMachineState(StateMachineState* state, animrt::memory::Allocator& allocator);

ControllerState* CreateControllerState(const ControllerConstant& constant, animrt::memory::Allocator& allocator);
void DestroyControllerState(ControllerState* state, animrt::memory::Allocator& allocator);
ControllerFrameInput* CreateControllerFrameInput(
    const ControllerConstant& constant, animrt::memory::Allocator& allocator);
void DestroyControllerFrameInput(ControllerFrameInput* input, animrt::memory::Allocator& allocator);
ControllerScratch* CreateControllerScratch(const ControllerConstant& constant, animrt::memory::Allocator& allocator);
void DestroyControllerScratch(ControllerScratch* scratch, animrt::memory::Allocator& allocator);

// The state as one block: each record in its in-memory layout, every pointer's target appended at
// its alignment behind what is written, every pointer relative to itself. Copied to a block of
// 16-byte alignment it is a valid ControllerState in place.
void WriteControllerStateBlob(const ControllerState& state, dynamic_array<uint8_t>& blob);
