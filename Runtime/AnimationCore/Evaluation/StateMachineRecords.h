#pragma once

#include "Runtime/AnimationCore/Evaluation/BlendTreeEvaluation.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"

#include <cstdint>

class AnimationMixerPlayable;
class AnimationPlayable;
struct AnimationSet;
struct BlendTreeNodeConstant;
struct StateMachineConstant;

// The per-frame records of one state machine besides its StateMachineState: what the controller
// hands in, what the update hands back, and the scratch it works in. The controller creates one
// output and one workspace per state machine with its records and reuses them every frame.

// A jump to a state: the layer's GotoState request, or the record a starting transition fills
// for its destination (state id 0 = the state being entered).
using TransitionRequest = GotoStateRequest;

// Notification codes of the output and of clip playables.
enum StateNotificationCode : uint32_t
{
    kStateNotificationEntered = 25, // bit 0: starts the clip's events at its very start
    kStateNotificationLeft = 26, // bit 1: the event range ends where the transition did
    kStateNotificationStarted = 28,
    kStateNotificationNone = 128,
};

// The behaviour message ids the state machine itself sends.
enum : uint32_t
{
    kStateMachineEnterMessage = 32,
    kStateMachineExitMessage = 64,
};

// How the state machine reaches the controller's behaviours. Behaviour callbacks may release
// the controller, so the update asks IsGraphValid after every message and stops when it fails.
class StateMachineBehaviourLink
{
public:
    virtual bool IsGraphValid() const = 0;
    virtual bool HasBehaviours() const = 0;
    virtual void SendStateMachineMessage(uint32_t stateMachinePathHash, int32_t layerIndex, uint32_t messageId) = 0;

protected:
    ~StateMachineBehaviourLink() = default;
};

// An override controller's replacement of one clip, by instance ids.
struct AnimationClipOverridePair
{
    int32_t m_OriginalClip;
    int32_t m_OverrideClip;
};

struct StateMachineInput
{
    float m_DeltaTime;
    const AnimationClipOverridePair* m_ClipOverrides;
    uint32_t m_ClipOverrideCount;
    const AnimationSet* m_Clips; // the controller's clips by a leaf's clip id; null for none
    BlendTreeClipList m_ClipConstants; // the same clips' muscle constants
    float m_Speed;
    ValueArray* m_Values;
    const float* m_MotionSetWeights;
    TransitionRequest* m_Request;
    int32_t m_FirstEval;
    StateMachineBehaviourLink* m_BehaviourLink; // null: no transition is tested
    int32_t m_LayerIndex;
    animrt::memory::Allocator* m_Allocator; // for state playables
};

struct StateMachineOutput
{
    bool m_IKOnFeet;
    uint32_t m_ExitCode;
    uint32_t m_EnterCode;
    // Per motion set the layer's two-port state mixer (current state on 0, next on 1); null for a
    // motion set without layer.
    AnimationMixerPlayable** m_MotionSetPlayables;
    uint32_t m_MotionSetPlayableCount;
    bool m_Interrupted;
};

// Per motion set the blend-tree records of the state being evaluated.
struct MotionSetBlendRecords
{
    uint32_t m_Count;
    BlendTreeInput** m_Inputs;
    BlendTreeOutput** m_Outputs;
    BlendTreeWorkspace** m_Workspaces;
};

struct StateMachineWorkspace
{
    MotionSetBlendRecords* m_BlendRecords;
    const ValueArrayConstant* m_Parameters; // set by the controller before each update
    // One byte per bool value: set for a trigger the update consumed; set by the controller.
    uint8_t* m_TriggerResetFlags;
    // Motion set 0's records have room for a node and a leaf. Fixed once they are built, so that a
    // frame of one clip need not read them to learn it.
    bool m_FirstMotionSetHoldsALeaf;
    // What the single-clip path last found: the state mixer on port 0 of motion set 0 (its one
    // input the clip playable) and the current state's clip node. It holds while that state is
    // current and no node's ports changed anywhere since (the graph's connection count, which
    // every connection and disconnection moves); a null mixer holds nothing. Looking them up
    // again walks six dependent loads through the constants and three nodes' port records.
    uint32_t m_SingleClipEpoch;
    uint32_t m_SingleClipStateIndex;
    AnimationPlayable* m_SingleClipMixer;
    const BlendTreeNodeConstant* m_SingleClipNode;
};

StateMachineOutput* CreateStateMachineOutput(animrt::memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, animrt::memory::Allocator& allocator);
MotionSetBlendRecords* CreateMotionSetBlendRecords(
    uint32_t motionSetCount, uint32_t nodeCount, uint32_t leafCapacity, animrt::memory::Allocator& allocator);
void DestroyMotionSetBlendRecords(MotionSetBlendRecords* records, animrt::memory::Allocator& allocator);
// Sized for the largest blend tree any state plays in any motion set.
StateMachineWorkspace* CreateStateMachineWorkspace(
    const StateMachineConstant& stateMachine, uint32_t leafCapacity, animrt::memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, animrt::memory::Allocator& allocator);
// The most clip leaves of any blend tree of the state machine.
uint32_t GetLargestLeafCount(const StateMachineConstant& stateMachine);
