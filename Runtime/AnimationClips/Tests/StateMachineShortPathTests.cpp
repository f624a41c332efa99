// A current state of one clip outside transitions takes a short path through the state machine
// update; frame by frame, through a transition's start, its blend, its end and the reconnection
// after it, every record the update writes must match the general path bit for bit.
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Tests/StateMachineTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

namespace
{
class StateMachineShortPathTest : public AnimationClipTest
{
protected:
    void TearDown() override
    {
        UseSingleClipShortPath(true);
        AnimationClipTest::TearDown();
    }

    AnimationClip& ClipOfLength(float seconds)
    {
        AnimationClip& clip = NewClip();
        ClipMuscleConstant* muscle = CreateDefaultMuscleClip(clip.GetMuscleClipAllocator());
        muscle->m_StopTime = seconds;
        muscle->m_LoopTime = true;
        clip.SetMuscleClip(muscle, 1);
        return clip;
    }
};

void Bits(std::vector<uint32_t>& trace, float value)
{
    trace.push_back(std::bit_cast<uint32_t>(value));
}

void TraceClip(std::vector<uint32_t>& trace, const AnimationClipPlayable& clip)
{
    trace.push_back(clip.GetClip() != nullptr ? uint32_t(clip.GetClip()->GetInstanceID()) : 0u);
    for (float value : {clip.m_Time, clip.m_PreviousTime, clip.m_TimeScale, clip.m_CycleOffset,
             clip.m_StateInfo.normalizedTime, clip.m_StateInfo.length, clip.m_StateInfo.speed,
             clip.m_StateInfo.speedMultiplier})
        Bits(trace, value);
    for (uint32_t value : {uint32_t(clip.m_Mirror), uint32_t(clip.m_WriteDefaultValues), clip.m_EventFlags,
             uint32_t(clip.m_StateMachineState != nullptr), clip.m_StateInfo.nameID, clip.m_StateInfo.pathID,
             clip.m_StateInfo.fullPathID, clip.m_StateInfo.tagID, uint32_t(clip.m_StateInfo.loop)})
        trace.push_back(value);
}

// Everything one update writes: the machine's memory and output, the weights of the motion set's
// ports and of the state mixers on them, and what the clip playables were stamped with.
std::vector<uint32_t> Trace(const MachineRun& run)
{
    std::vector<uint32_t> trace;
    const StateMachineState& memory = *run.memory;
    for (uint32_t value : {memory.m_CurrentStateIndex, memory.m_NextStateIndex, memory.m_ExitStateIndex,
             uint32_t(memory.m_TransitionIndex), uint32_t(memory.m_TransitionSourceStateIndex),
             memory.m_TransitionType, uint32_t(memory.m_InInterruptedTransition), uint32_t(memory.m_InTransition),
             uint32_t(memory.m_InDynamicTransition), uint32_t(memory.m_ActiveGotoState),
             uint32_t(memory.m_FixedTransition), uint32_t(memory.m_ReconnectPending)})
        trace.push_back(value);
    for (float value : {memory.m_CurrentStatePreviousTime, memory.m_NextStatePreviousTime,
             memory.m_CurrentStateDuration, memory.m_NextStateDuration, memory.m_ExitStateDuration,
             memory.m_CurrentStateSpeedModifier, memory.m_NextStateSpeedModifier, memory.m_ExitStateSpeedModifier,
             memory.m_TransitionStartTime, memory.m_TransitionTime, memory.m_TransitionDuration,
             memory.m_TransitionOffset, memory.m_MotionSetAutoWeightArray.Get()[0]})
        Bits(trace, value);
    const StateMachineOutput& output = *run.output;
    for (uint32_t value : {output.m_ExitCode, output.m_EnterCode, uint32_t(output.m_IKOnFeet),
             uint32_t(output.m_Interrupted)})
        trace.push_back(value);
    const AnimationMixerPlayable& motionSet = *run.motionSets[0];
    trace.push_back(uint32_t(motionSet.GetInputCount()));
    for (int port = 0; port < motionSet.GetInputCount(); ++port)
    {
        Bits(trace, motionSet.GetInputWeight(port));
        const AnimationPlayable* mixer = motionSet.GetAnimationInput(port);
        trace.push_back(mixer != nullptr ? uint32_t(mixer->GetInputCount()) : ~0u);
        for (int input = 0; mixer != nullptr && input < mixer->GetInputCount(); ++input)
        {
            Bits(trace, mixer->GetInputWeight(input));
            auto* leaf = const_cast<AnimationPlayable*>(mixer->GetAnimationInput(input));
            // An interrupted blend holds a pose playable over the mixers it froze.
            if (AnimationClipPlayable* clip = leaf != nullptr ? leaf->AsClipPlayable() : nullptr)
                TraceClip(trace, *clip);
            else
                trace.push_back(leaf != nullptr ? uint32_t(leaf->GetInputCount()) : ~0u);
        }
    }
    return trace;
}

// An animation set of two clips, by clip ids 0 and 1.
struct TwoClipSet
{
    AnimationSetClip clips[2] {};
    AnimationSet set {};

    TwoClipSet(AnimationClip* first, AnimationClip* second)
    {
        clips[0].clip = first;
        clips[1].clip = second;
        set.clipCount = 2;
        set.clips = clips;
    }
    TwoClipSet(const TwoClipSet&) = delete;
    TwoClipSet& operator=(const TwoClipSet&) = delete;
};

// State 1 plays clip 1; state 0's list of `listSize` starts with a transition to it on the bool.
TransitionConstant& FirstToSecondOnTheBool(MachineBuilder& builder, uint32_t listSize)
{
    builder.Motion(1, {1});
    auto& list = builder.State(0).m_TransitionConstantArray;
    builder.Transitions(list, listSize);
    return builder.Transition(list, 0, 1, {If(kBoolParam)});
}

// One frame of the same machine on the short path and on the general one.
void StepOnBothPaths(MachineRun& shortRun, MachineRun& generalRun, float delta)
{
    UseSingleClipShortPath(true);
    shortRun.Step(delta);
    UseSingleClipShortPath(false);
    generalRun.Step(delta);
}

void RebuildWorkspaceWithoutLeaves(MachineRun& run)
{
    StateMachineWorkspace* workspace = CreateStateMachineWorkspace(run.machine, 0, run.allocator);
    workspace->m_Parameters = run.workspace->m_Parameters;
    workspace->m_TriggerResetFlags = run.workspace->m_TriggerResetFlags;
    DestroyStateMachineWorkspace(run.workspace, run.allocator);
    run.workspace = workspace;
}
} // namespace

TEST_F(StateMachineShortPathTest, TheShortPathWritesWhatTheGeneralPathWrites)
{
    struct Case
    {
        const char* name;
        int32_t firstEval;
        bool parameters; // speed, mirror and cycle offset from parameters
        bool fixedTransition;
        bool noLeafRoom; // the blend-tree records were built with room for no leaf
        bool noFirstClip; // the first state's clip playable plays no clip: its flags stay clear
    };
    const Case cases[] = {
        {"plain", 2, false, false, false, false},
        {"first evaluation, state parameters", 1, true, false, false, false},
        {"fixed-duration transition", 2, false, true, false, false},
        {"records without room for a leaf", 2, false, false, true, false},
        {"a clip playable without clip", 2, false, false, false, true},
    };
    AnimationClip& walk = ClipOfLength(1.5f);
    AnimationClip& run = ClipOfLength(0.75f);
    for (const Case& c : cases)
    {
        // State 0 (clip 0) goes to state 1 (clip 1) when the bool is set, over 0.4 of a unit.
        MachineBuilder builder(2);
        TransitionConstant& transition = FirstToSecondOnTheBool(builder, 1);
        transition.m_TransitionDuration = 0.4f;
        transition.m_HasFixedDuration = c.fixedTransition;
        StateConstant& first = builder.State(0);
        first.m_Speed = 1.25f;
        first.m_CycleOffset = 0.125f;
        first.m_IKOnFeet = true;
        first.m_TagID = 77;
        first.m_Loop = true;
        first.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_Duration = 0.8f;
        builder.State(1).m_WriteDefaultValues = true;
        if (c.parameters)
        {
            first.m_SpeedParamID = kFloatParam;
            first.m_MirrorParamID = kBoolParam;
            first.m_CycleOffsetParamID = kFloatParam;
        }

        TwoClipSet clips(c.noFirstClip ? nullptr : &walk, &run);
        MachineRun shortRun(builder);
        MachineRun generalRun(builder);
        for (MachineRun* machine : {&shortRun, &generalRun})
        {
            machine->input.m_Clips = &clips.set;
            machine->clipConstants = {c.noFirstClip ? nullptr : walk.GetMuscleClipConstant(), run.GetMuscleClipConstant()};
            machine->Float() = 0.625f;
            if (c.noLeafRoom)
                RebuildWorkspaceWithoutLeaves(*machine);
        }

        const float deltas[] = {0.1f, 0.05f, 0.2f, 0.1f, 0.15f, 0.3f, 0.4f, 0.2f, 0.1f, 0.05f};
        for (uint32_t frame = 0; frame < std::size(deltas); ++frame)
        {
            const bool start = frame == 3; // the frame the transition starts
            // The controller's first evaluation is over after frame 0.
            for (MachineRun* machine : {&shortRun, &generalRun})
            {
                machine->Bool() = start;
                machine->input.m_FirstEval = frame == 0 ? c.firstEval : 2;
            }
            StepOnBothPaths(shortRun, generalRun, deltas[frame]);
            EXPECT_EQ(Trace(shortRun), Trace(generalRun)) << c.name << ", frame " << frame;
        }
        // The run went through the transition to its end and back to one clip.
        EXPECT_EQ(shortRun.memory->m_CurrentStateIndex, 1u) << c.name;
        EXPECT_FALSE(shortRun.memory->m_InTransition) << c.name;
        EXPECT_FALSE(shortRun.memory->m_ReconnectPending) << c.name;
    }
}

// A transition interrupted by another of its source's list ends in a state that the short path
// then plays: through the start, the interruption, its frozen blend and the end, both paths write
// the same records.
TEST_F(StateMachineShortPathTest, AnInterruptedTransitionEndsOnTheShortPathAsOnTheGeneral)
{
    struct Case
    {
        const char* name;
        int32_t interruptionSource; // of the first transition
        uint32_t interruptedAt; // the frame the second transition's trigger is set
    };
    const Case cases[] = {
        {"interrupted early", 1, 2},
        {"interrupted late", 1, 4},
        {"not interruptible", 0, 2},
    };
    AnimationClip& walk = ClipOfLength(1.5f);
    AnimationClip& run = ClipOfLength(0.75f);
    for (const Case& c : cases)
    {
        // State 0 goes to state 1 on the bool, or to state 2 on the trigger; state 2 plays clip 0.
        MachineBuilder builder(3);
        TransitionConstant& toRun = FirstToSecondOnTheBool(builder, 2);
        toRun.m_TransitionDuration = 0.5f;
        toRun.m_InterruptionSource = c.interruptionSource;
        toRun.m_OrderedInterruption = false; // the later transition may interrupt it
        builder.Transition(builder.State(0).m_TransitionConstantArray, 1, 2, {If(kTriggerParam)}).m_TransitionDuration
            = 0.3f;

        TwoClipSet clips(&walk, &run);
        MachineRun shortRun(builder);
        MachineRun generalRun(builder);
        for (MachineRun* machine : {&shortRun, &generalRun})
        {
            machine->input.m_Clips = &clips.set;
            machine->clipConstants = {walk.GetMuscleClipConstant(), run.GetMuscleClipConstant()};
        }

        const float deltas[] = {0.1f, 0.1f, 0.05f, 0.2f, 0.1f, 0.15f, 0.3f, 0.4f, 0.2f, 0.1f, 0.05f, 0.1f};
        for (uint32_t frame = 0; frame < std::size(deltas); ++frame)
        {
            for (MachineRun* machine : {&shortRun, &generalRun})
            {
                machine->Bool(0) = frame == 1;
                machine->Bool(1) = frame == c.interruptedAt;
            }
            StepOnBothPaths(shortRun, generalRun, deltas[frame]);
            EXPECT_EQ(Trace(shortRun), Trace(generalRun)) << c.name << ", frame " << frame;
        }
        // An interruptible run ended in state 2, the other in state 1; both on one clip again.
        EXPECT_EQ(shortRun.memory->m_CurrentStateIndex, c.interruptionSource != 0 ? 2u : 1u) << c.name;
        EXPECT_FALSE(shortRun.memory->m_InTransition) << c.name;
        EXPECT_FALSE(shortRun.memory->m_ReconnectPending) << c.name;
    }
}

// Outside a transition a frame tests its lists only when the any-state list or the current
// state's own has a transition: the own list is the state's current that frame, also just after a
// transition ended in it, on the short path and the general one alike.
TEST_F(StateMachineShortPathTest, EachFrameTestsTheListsOfTheStateCurrentThen)
{
    struct Case
    {
        const char* name;
        bool fromFirst; // state 0 -> 1 on the bool, in state 0's list
        bool back; // state 1 -> 0 on the bool, in state 1's list
        bool anyState; // any state -> 1 on the bool
        uint32_t current[4]; // the current state after each frame
    };
    const Case cases[] = {
        {"there and back", true, true, false, {1, 1, 0, 0}},
        {"no way back", true, false, false, {1, 1, 1, 1}},
        {"any state", false, false, true, {1, 1, 1, 1}},
        {"none", false, false, false, {0, 0, 0, 0}},
    };
    const bool bools[] = {true, false, true, false};
    AnimationClip& walk = ClipOfLength(1.5f);
    for (const Case& c : cases)
    {
        for (bool shortPath : {true, false})
        {
            MachineBuilder builder(2);
            if (c.fromFirst)
            {
                auto& list = builder.State(0).m_TransitionConstantArray;
                builder.Transitions(list, 1);
                builder.Transition(list, 0, 1, {If(kBoolParam)});
            }
            if (c.back)
            {
                auto& list = builder.State(1).m_TransitionConstantArray;
                builder.Transitions(list, 1);
                builder.Transition(list, 0, 0, {If(kBoolParam)});
            }
            if (c.anyState)
            {
                auto& list = builder.machine->m_AnyStateTransitionConstantArray;
                builder.Transitions(list, 1);
                builder.Transition(list, 0, 1, {If(kBoolParam)});
            }
            AnimationSetClip clips[1] {};
            clips[0].clip = &walk;
            AnimationSet set {};
            set.clipCount = 1;
            set.clips = clips;
            MachineRun run(builder);
            run.input.m_Clips = &set;
            run.clipConstants = {walk.GetMuscleClipConstant()};
            UseSingleClipShortPath(shortPath);
            for (uint32_t frame = 0; frame < std::size(bools); ++frame)
            {
                run.Bool() = bools[frame];
                run.Step(0.1f);
                EXPECT_EQ(run.memory->m_CurrentStateIndex, c.current[frame])
                    << c.name << (shortPath ? ", short path" : ", general path") << ", frame " << frame;
            }
        }
    }
}

// The short path keeps what it found (the state mixer, its clip playable, the state's clip node)
// from frame to frame; after the graph or the current state changed between two frames it must
// still write what the general path writes.
TEST_F(StateMachineShortPathTest, WhatTheShortPathKeepsFollowsTheGraphAndTheState)
{
    enum class Change
    {
        ClipPlayable, // the state mixer's clip playable replaced by one of another clip
        SecondInput, // a second clip playable connected to the state mixer
        StateMixer, // the motion set's state mixer replaced by a new one
        MotionSet, // the layer's motion set playable swapped for another, built before the first frame
        CurrentState, // another state made current, the graph left as it is
    };
    struct Case
    {
        const char* name;
        Change change;
    };
    const Case cases[] = {
        {"another clip playable", Change::ClipPlayable},
        {"a second input of the state mixer", Change::SecondInput},
        {"another state mixer", Change::StateMixer},
        {"another motion set playable", Change::MotionSet},
        {"another current state", Change::CurrentState},
    };
    AnimationClip& walk = ClipOfLength(1.5f);
    AnimationClip& run = ClipOfLength(0.75f);
    for (const Case& c : cases)
    {
        MachineBuilder builder(2);
        builder.Motion(1, {1});
        StateConstant& second = builder.State(1);
        second.m_Speed = 0.5f;
        second.m_CycleOffset = 0.25f;
        second.m_TagID = 5;
        second.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_Duration = 2.0f;
        TwoClipSet clips(&walk, &run);
        MachineRun shortRun(builder);
        MachineRun generalRun(builder);
        // What a change took out stays alive to the end: a kept pointer to it then shows as a
        // wrong frame rather than as a read of freed memory.
        std::vector<std::pair<AnimationPlayable*, MachineRun*>> removed;
        AnimationMixerPlayable* spares[2] {};
        for (MachineRun* machine : {&shortRun, &generalRun})
        {
            machine->input.m_Clips = &clips.set;
            machine->clipConstants = {walk.GetMuscleClipConstant(), run.GetMuscleClipConstant()};
            AnimationMixerPlayable* spare = AnimationMixerPlayable::Construct(machine->allocator);
            ConnectAnimationPlayables(
                CreateStatePlayables(builder.State(0), 0, machine->input, machine->allocator), spare, 0, -1);
            spare->SetInputConnection(nullptr, -1);
            spares[machine == &shortRun ? 0 : 1] = spare;
        }
        for (uint32_t frame = 0; frame < 5; ++frame)
        {
            for (MachineRun* machine : {&shortRun, &generalRun})
            {
                if (frame != 2)
                    continue;
                AnimationMixerPlayable& motionSet = *machine->motionSets[0];
                AnimationPlayable& mixer = *machine->Port(0);
                if (c.change == Change::ClipPlayable || c.change == Change::SecondInput)
                {
                    const bool replace = c.change == Change::ClipPlayable;
                    if (replace)
                    {
                        removed.emplace_back(mixer.GetAnimationInput(0), machine);
                        DisconnectAnimationInput(mixer, 0);
                    }
                    AnimationClipPlayable* clip = AnimationClipPlayable::Construct(machine->allocator);
                    clip->SetClip(&run);
                    clip->SetPlayState(kPlayStatePaused);
                    ConnectAnimationPlayables(clip, &mixer, 0, replace ? 0 : -1);
                }
                else if (c.change == Change::StateMixer)
                {
                    removed.emplace_back(&mixer, machine);
                    DisconnectAnimationInput(motionSet, 0);
                    ConnectAnimationPlayables(
                        CreateStatePlayables(builder.State(0), 0, machine->input, machine->allocator), &motionSet, 0, 0);
                }
                else if (c.change == Change::MotionSet)
                {
                    removed.emplace_back(&motionSet, machine);
                    machine->motionSets[0] = spares[machine == &shortRun ? 0 : 1];
                    machine->output->m_MotionSetPlayables = machine->motionSets.data();
                }
                else
                    machine->memory->m_CurrentStateIndex = 1;
            }
            StepOnBothPaths(shortRun, generalRun, 0.1f);
            EXPECT_EQ(Trace(shortRun), Trace(generalRun)) << c.name << ", frame " << frame;
        }
        for (MachineRun* machine : {&shortRun, &generalRun})
        {
            AnimationMixerPlayable* spare = spares[machine == &shortRun ? 0 : 1];
            if (machine->motionSets[0] != spare)
                removed.emplace_back(spare, machine);
        }
        for (auto [node, machine] : removed)
            node->DestroyTree(machine->allocator);
    }
}
