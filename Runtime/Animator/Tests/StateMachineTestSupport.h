/*
 * Builds small state machines in blob memory and runs them step by step. MachineBuilder fills the
 * constant data, then MachineRun creates the values, memory, output and workspace for it and
 * drives UpdateStateMachine through Step. States and motions have to be in place before a
 * MachineRun is made, because its workspace is created for the largest leaf count found then. The
 * run refers to the builder's data without copying it, so the builder must outlive it, and later
 * edits to a transition are seen by the run.
 */
#pragma once

#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"
#include "Runtime/Animator/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animator/Playables/StateMachineEvaluation.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// Parameters of the state machine tests: float 101, int 102, bool 103, triggers 104 and 105.
inline constexpr uint32_t kFloatParam = 101;
inline constexpr uint32_t kIntParam = 102;
inline constexpr uint32_t kBoolParam = 103;
inline constexpr uint32_t kTriggerParam = 104;
inline constexpr uint32_t kOtherTriggerParam = 105;

// A state machine built in code: states named 1001, 1002 ... (name, path and full path ids
// alike), each playing one leaf of clip 0 in motion set 0 unless told otherwise.
struct MachineBuilder
{
    // Declared first because the initialisers of `machine` and `parameters` allocate from it.
    animrt::memory::ChainedAllocator blobs;
    StateMachineConstant* machine = blob::NewRecord<StateMachineConstant>(blobs);
    // The last number is the slot within the array of the value's type. Triggers share the bool
    // array, so the bool is slot 0 and the triggers 104 and 105 are slots 1 and 2.
    ValueArrayConstant* parameters = MakeValueConstant(blobs,
        {ValueConstant {kFloatParam, 0, kFloatType, 0}, ValueConstant {kIntParam, 0, kIntType, 0},
            ValueConstant {kBoolParam, 0, kBoolType, 0}, ValueConstant {kTriggerParam, 0, kTriggerType, 1},
            ValueConstant {kOtherTriggerParam, 0, kTriggerType, 2}});

    // The default motion covers one motion set. A machine with more sets needs a call to Motion
    // per state with an entry for each set.
    explicit MachineBuilder(uint32_t stateCount, uint32_t motionSets = 1)
    {
        machine->m_MotionSetCount = motionSets;
        FillRecords(machine->m_StateConstantArray, blobs, stateCount);
        for (uint32_t i = 0; i < stateCount; ++i)
        {
            StateConstant& state = State(i);
            state.m_NameID = state.m_PathID = state.m_FullPathID = StateID(i);
            Motion(i, {0});
        }
    }
    static uint32_t StateID(uint32_t index) { return 1001 + index; }
    StateConstant& State(uint32_t index) { return *machine->m_StateConstantArray[index]; }

    // Per motion set the clip of its one leaf, or -1 for no motion in that set.
    void Motion(uint32_t stateIndex, std::initializer_list<int32_t> clips)
    {
        StateConstant& state = State(stateIndex);
        const uint32_t count = uint32_t(clips.size());
        int32_t* indices = blob::NewElements<int32_t>(blobs, count);
        OffsetPtr<BlendTreeConstant>* trees = blob::NewElements<OffsetPtr<BlendTreeConstant>>(blobs, count);
        uint32_t i = 0;
        for (int32_t clip : clips)
        {
            // Clips {0, -1, 3} give the indices {0, -1, 2}: the index names the tree slot and not
            // the clip, and slot 1 gets no tree.
            indices[i] = clip < 0 ? -1 : int32_t(i);
            if (clip >= 0)
            {
                BlendTreeConstant* tree = blob::NewRecord<BlendTreeConstant>(blobs);
                OffsetPtr<BlendTreeNodeConstant>* nodes = blob::NewElements<OffsetPtr<BlendTreeNodeConstant>>(blobs, 1);
                AddLeaf(nodes[0], blobs, uint32_t(clip), 1.0f);
                tree->m_NodeArray.Set(nodes, 1);
                trees[i].Set(tree);
            }
            ++i;
        }
        // A repeated call replaces both arrays of the state, which is how a test overrides the
        // motion set up by the constructor.
        state.m_BlendTreeConstantIndexArray.Set(indices, count);
        state.m_BlendTreeConstantArray.Set(trees, count);
    }

    // Creates `count` blank records in the list and returns the first. It must come before
    // Transition, which fills a record that already exists, and a second call on the same list
    // starts it afresh.
    TransitionConstant* Transitions(BlobArray<OffsetPtr<TransitionConstant>>& list, uint32_t count)
    {
        return FillRecords(list, blobs, count);
    }
    // A transition to the destination with conditions; no exit time, duration 0.
    TransitionConstant& Transition(BlobArray<OffsetPtr<TransitionConstant>>& list, uint32_t index, uint32_t destination,
        std::initializer_list<ConditionConstant> conditions)
    {
        TransitionConstant& transition = *list[index];
        transition.m_DestinationState = destination;
        transition.m_TransitionDuration = 0.0f;
        // Set to true here so that a test of self transitions has to switch it off explicitly.
        transition.m_CanTransitionToSelf = true;
        Conditions(transition.m_ConditionConstantArray, conditions);
        return transition;
    }
    // Replaces the whole list. An empty set of conditions is valid: a selector's way then holds at
    // once, while a transition is left to its exit time.
    void Conditions(BlobArray<OffsetPtr<ConditionConstant>>& list, std::initializer_list<ConditionConstant> conditions)
    {
        FillRecords(list, blobs, uint32_t(conditions.size()));
        uint32_t i = 0;
        for (const ConditionConstant& condition : conditions)
            *list[i++] = condition;
    }
    // Selector i is reached as destination kSelectorStateIndexBase + i. The first one is returned,
    // the others are taken from the machine's array.
    SelectorStateConstant& Selectors(uint32_t count)
    {
        return *FillRecords(machine->m_SelectorStateConstantArray, blobs, count);
    }
    // A way out of a selector.
    void SelectorWays(SelectorStateConstant& selector,
        std::initializer_list<std::pair<uint32_t, std::initializer_list<ConditionConstant>>> ways)
    {
        FillRecords(selector.m_TransitionConstantArray, blobs, uint32_t(ways.size()));
        uint32_t i = 0;
        for (const auto& [destination, conditions] : ways)
        {
            // The destination may be a state index or, to chain selectors, kSelectorStateIndexBase
            // plus a selector's index. The order of the ways matters, as the first that holds is
            // taken.
            SelectorTransitionConstant& way = *selector.m_TransitionConstantArray[i++];
            way.m_Destination = destination;
            Conditions(way.m_ConditionConstantArray, conditions);
        }
    }
};

// Mode 1 holds while a bool or trigger is set, and the two float values play no part in it.
inline ConditionConstant If(uint32_t parameter)
{
    return ConditionConstant {1, parameter, 0.0f, 0.0f};
}

// Notes the behaviour messages; can turn invalid after a number of them.
class RecordingBehaviourLink final : public StateMachineBehaviourLink
{
public:
    bool valid = true;
    bool behaviours = true;
    // Counts from the start of `messages`, not from when it is set; -1 means no limit. To stop at
    // the next message, use the current size plus 1.
    int invalidAfter = -1;
    std::vector<std::pair<uint32_t, uint32_t>> messages; // {path hash, message id}

    bool IsGraphValid() const override { return valid; }
    bool HasBehaviours() const override { return behaviours; }
    void SendStateMachineMessage(uint32_t pathHash, int32_t, uint32_t messageId) override
    {
        // Recorded before the limit is checked, so the message that ends the graph is itself in
        // the list.
        messages.emplace_back(pathHash, messageId);
        if (invalidAfter >= 0 && int(messages.size()) >= invalidAfter)
            valid = false;
    }
};

// One state machine running over its own parameter values, with one two-port state mixer per
// motion set, the way a controller layer holds it.
struct MachineRun
{
    // Member order matters from here on: the allocator and the two references must be initialised
    // before the pointers below, whose initialisers use them.
    TrackingAllocator allocator;
    const StateMachineConstant& machine;
    const ValueArrayConstant& parameters;
    ValueArray* values = CreateValueArray(parameters, allocator);
    StateMachineState* memory = CreateStateMachineState(machine, allocator);
    StateMachineOutput* output = CreateStateMachineOutput(allocator);
    StateMachineWorkspace* workspace = CreateStateMachineWorkspace(machine, GetLargestLeafCount(machine), allocator);
    std::vector<uint8_t> triggerFlags;
    TransitionRequest request {};
    RecordingBehaviourLink link;
    std::vector<float> motionSetWeights;
    std::vector<AnimationMixerPlayable*> motionSets;
    std::vector<const ClipMuscleConstant*> clipConstants;
    StateMachineInput input {};

    explicit MachineRun(MachineBuilder& builder)
        : machine(*builder.machine)
        , parameters(*builder.parameters)
    {
        // One flag per bool slot, three in all, so a trigger's flag has the same index as its
        // value. A run clears neither the flags nor the trigger values by itself.
        triggerFlags.assign(values->m_BoolValues.count, 0);
        motionSetWeights.assign(machine.m_MotionSetCount, 1.0f);
        for (uint32_t i = 0; i < machine.m_MotionSetCount; ++i)
        {
            AnimationMixerPlayable* mixer = AnimationMixerPlayable::Construct(allocator);
            // Index -1 appends an empty port, so the two calls make port 0 for the current state
            // and port 1 for the next.
            mixer->SetInputConnection(nullptr, -1);
            mixer->SetInputConnection(nullptr, -1);
            motionSets.push_back(mixer);
        }
        // Output and workspace keep raw pointers into these vectors, so `motionSets` and
        // `triggerFlags` must not be resized afterwards.
        output->m_MotionSetPlayables = motionSets.data();
        output->m_MotionSetPlayableCount = uint32_t(motionSets.size());
        workspace->m_Parameters = &parameters;
        workspace->m_TriggerResetFlags = triggerFlags.data();
        input.m_Speed = 1.0f;
        input.m_Values = values;
        input.m_MotionSetWeights = motionSetWeights.data();
        input.m_Request = &request;
        input.m_FirstEval = 2;
        input.m_BehaviourLink = &link;
        input.m_Allocator = &allocator;
    }
    ~MachineRun()
    {
        for (AnimationMixerPlayable* mixer : motionSets)
            mixer->DestroyTree(allocator);
        DestroyStateMachineWorkspace(workspace, allocator);
        DestroyStateMachineOutput(output, allocator);
        DestroyStateMachineState(memory, allocator);
        DestroyValueArray(values, allocator);
    }
    // The clip list and weights are taken anew on each step, since tests assign those vectors
    // after construction and that can move their storage. With no clips listed, a state has a
    // length of 1 second.
    void Step(float deltaTime)
    {
        input.m_DeltaTime = deltaTime;
        input.m_ClipConstants = BlendTreeClipList(clipConstants.data(), clipConstants.size());
        input.m_MotionSetWeights = motionSetWeights.data();
        UpdateStateMachine(machine, input, *output, *memory, *workspace);
    }
    // The playable on a port of motion set 0's state mixer.
    AnimationPlayable* Port(int port, uint32_t motionSet = 0) const
    {
        // Null while nothing is connected to the port.
        return motionSets[motionSet]->GetAnimationInput(port);
    }
    float& Float() { return values->m_FloatValues[0]; }
    int32_t& Int() { return values->m_IntValues[0]; }
    bool& Bool(uint32_t index = 0) { return values->m_BoolValues[index]; }
};
