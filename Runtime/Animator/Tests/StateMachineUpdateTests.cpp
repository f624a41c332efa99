/*
 * Runs whole state machines through UpdateStateMachine and checks the memory, output and playable
 * graph after each step. A test sets up transitions or motions on a MachineBuilder, makes a
 * MachineRun, then alternates between changing parameters and calling Step with chosen times. Most
 * states have no clip length and last 1 second at speed 1, so step times can be read directly as
 * normalised times. Port 0 of a motion set's mixer carries the current side and port 1 the next,
 * except in the frame that completes a transition, when the move to port 0 is still pending.
 */
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/AnimationPosePlayable.h"
#include "Runtime/Animator/Playables/StateMachineEvaluation.h"
#include "Runtime/Animator/Tests/StateMachineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// State 0 goes to state 1 when the bool is set.
MachineBuilder& OnBool(MachineBuilder& builder, float duration, bool fixed = false)
{
    // Starts state 0's list afresh, so transitions added to it earlier are dropped. A fixed
    // duration is in seconds, any other is a fraction of the source state's length. The builder is
    // returned so that calls can be chained.
    auto& list = builder.State(0).m_TransitionConstantArray;
    builder.Transitions(list, 1);
    TransitionConstant& transition = builder.Transition(list, 0, 1, {If(kBoolParam)});
    transition.m_TransitionDuration = duration;
    transition.m_HasFixedDuration = fixed;
    return builder;
}
} // namespace

TEST(StateMachineUpdate, TheFirstUpdateConnectsTheDefaultStateAndAdvancesIt)
{
    MachineBuilder builder(2);
    // A default other than 0 tells the default state apart from merely the first one.
    builder.machine->m_DefaultState = 1;
    MachineRun run(builder);
    run.Step(0.25f);
    const StateMachineState& memory = *run.memory;
    EXPECT_EQ(memory.m_CurrentStateIndex, 1u);
    EXPECT_FLOAT_EQ(memory.m_CurrentStatePreviousTime, 0.25f); // no clip: a length of 1 second
    EXPECT_FLOAT_EQ(memory.m_CurrentStateDuration, 1.0f);
    EXPECT_EQ(memory.m_MotionSetAutoWeightArray.Get()[0], 1.0f);
    AnimationPlayable* current = run.Port(0);
    ASSERT_NE(current, nullptr);
    // The port holds the state's own mixer, and the clip playable of its single leaf hangs below
    // that.
    ASSERT_EQ(current->GetInputCount(), 1);
    EXPECT_NE(dynamic_cast<AnimationClipPlayable*>(current->GetAnimationInput(0)), nullptr);
    EXPECT_EQ(current->GetInputWeight(0), 1.0f);
    EXPECT_EQ(run.Port(1), nullptr);
    EXPECT_EQ(run.output->m_EnterCode, uint32_t(kStateNotificationStarted));
    run.Step(0.5f);
    // The same playable as before: a later update advances the connected state, 0.25 + 0.5 = 0.75,
    // without building it again.
    EXPECT_EQ(run.Port(0), current);
    EXPECT_FLOAT_EQ(memory.m_CurrentStatePreviousTime, 0.75f);
}

TEST(StateMachineUpdate, AZeroDurationTransitionCompletesInItsFirstFrame)
{
    MachineBuilder builder(2);
    TransitionConstant& transition = *OnBool(builder, 0.0f).State(0).m_TransitionConstantArray[0];
    transition.m_HasExitTime = true;
    transition.m_ExitTime = 0.5f;
    // Drops the bool condition that OnBool added, so the exit time alone decides.
    builder.State(0).m_TransitionConstantArray[0]->m_ConditionConstantArray.Set(nullptr, 0);
    MachineRun run(builder);
    run.Step(0.25f);
    EXPECT_FALSE(run.memory->m_InTransition);
    AnimationPlayable* first = run.Port(0);
    // State 0 goes from 0.25 to 0.625, past the exit time by 0.125. State 1 is also 1 second long,
    // so it begins at that same 0.125.
    run.Step(0.375f); // crosses 0.5 by 0.125
    const StateMachineState& memory = *run.memory;
    EXPECT_FALSE(memory.m_InTransition);
    EXPECT_EQ(memory.m_CurrentStateIndex, 1u);
    EXPECT_EQ(memory.m_ExitStateIndex, 0u);
    EXPECT_EQ(run.output->m_ExitCode, uint32_t(kStateNotificationLeft));
    EXPECT_FLOAT_EQ(memory.m_CurrentStatePreviousTime, 0.125f); // the overshoot carries over
    EXPECT_TRUE(memory.m_ReconnectPending);
    // The memory already names state 1 as current, but the old state keeps port 0 for this frame
    // and the new one stays on port 1. Code that reads the ports has to heed m_ReconnectPending.
    EXPECT_EQ(run.Port(0), first);
    AnimationPlayable* next = run.Port(1);
    ASSERT_NE(next, nullptr);
    // The clips hear that one state was left and the other entered.
    auto flagsOf = [](AnimationPlayable* mixer)
    { return static_cast<AnimationClipPlayable*>(mixer->GetAnimationInput(0))->m_EventFlags; };
    EXPECT_EQ(flagsOf(first), uint32_t(kStateNotificationLeft));
    EXPECT_EQ(flagsOf(next), uint32_t(kStateNotificationEntered));
    // The next update moves the new current state to port 0.
    run.Step(0.125f);
    EXPECT_EQ(run.Port(0), next);
    EXPECT_EQ(run.Port(1), nullptr);
    EXPECT_FALSE(memory.m_ReconnectPending);
    // Moving to port 0 does not cost or repeat any time: 0.125 + 0.125 = 0.25.
    EXPECT_FLOAT_EQ(memory.m_CurrentStatePreviousTime, 0.25f);
}

TEST(StateMachineUpdate, TransitionsCrossFadeByTheirUnit)
{
    struct Case
    {
        const char* name;
        float stateSpeed;
        bool fixed;
        float progressAfterQuarterSecond;
    };
    // Progress is the step divided by the duration in seconds. Normalised at speed 1 that is 0.25
    // / (0.5 * 1) = 0.5. At speed 2 the state lasts 0.5 seconds, so the fade needs 0.25 and is
    // complete. A fixed duration ignores the state's speed.
    const Case cases[] = {
        {"normalised, speed 1", 1.0f, false, 0.5f}, // duration 0.5 of a 1-second state
        {"fixed, speed 1", 1.0f, true, 0.5f}, // 0.5 seconds
        {"normalised, speed 2", 2.0f, false, 1.0f}, // the state lasts 0.5 seconds
        {"fixed, speed 0", 0.0f, true, 0.5f},
        {"normalised, speed 0", 0.0f, false, 0.0f}, // an infinite unit: no progress
    };
    for (const Case& c : cases)
    {
        MachineBuilder builder(2);
        OnBool(builder, 0.5f, c.fixed);
        builder.State(0).m_Speed = c.stateSpeed;
        MachineRun run(builder);
        // Connects state 0 before the bool is set, so the transition starts in a known step.
        run.Step(0.1f);
        if (c.stateSpeed == 0.0f)
        {
            // At speed 0 the length is infinite, and the state's time has to stay at exactly 0.
            EXPECT_TRUE(std::isinf(run.memory->m_CurrentStateDuration)) << c.name;
            EXPECT_EQ(run.memory->m_CurrentStatePreviousTime, 0.0f) << c.name;
        }
        run.Bool(0) = true;
        run.Step(0.1f); // starts: no progress in the starting frame
        ASSERT_TRUE(run.memory->m_InTransition) << c.name;
        EXPECT_EQ(run.memory->m_TransitionTime, 0.0f) << c.name;
        run.Step(0.25f);
        // A completed transition has left the transition state, so its progress is counted as 1.
        const float progress = run.memory->m_InTransition ? run.memory->m_TransitionTime : 1.0f;
        EXPECT_NEAR(progress, c.progressAfterQuarterSecond, 1e-5f) << c.name;
        if (run.memory->m_InTransition)
        {
            // The two ports share a total weight of 1, with the incoming state on port 1.
            EXPECT_NEAR(run.motionSets[0]->GetInputWeight(1), progress, 1e-5f) << c.name;
            EXPECT_NEAR(run.motionSets[0]->GetInputWeight(0), 1.0f - progress, 1e-5f) << c.name;
        }
    }
}

TEST(StateMachineUpdate, AJumpRequestStartsADynamicTransitionOnlyToAKnownState)
{
    MachineBuilder builder(3);
    MachineRun run(builder);
    run.Step(0.25f);
    // Marks a request as waiting. Id 999 belongs to no state, so the update must leave the request
    // in place and play on.
    run.memory->m_ActiveGotoState = true;
    run.request = TransitionRequest {999, 0.0f, 0.0f, 0.0f, 0.0f, false};
    run.Step(0.25f);
    EXPECT_TRUE(run.memory->m_ActiveGotoState); // stays pending
    EXPECT_FALSE(run.memory->m_InTransition);
    EXPECT_EQ(run.memory->m_CurrentStateIndex, 0u);
    EXPECT_EQ(run.Port(1), nullptr);

    // Asks for state 2 from normalised time 0.25, with a blend of 0.5 seconds; the last value
    // makes the duration fixed.
    run.request = TransitionRequest {MachineBuilder::StateID(2), 0.25f, 0.5f, 0.0f, 0.0f, true};
    run.Step(0.25f);
    const StateMachineState& memory = *run.memory;
    EXPECT_FALSE(memory.m_ActiveGotoState);
    EXPECT_TRUE(memory.m_InTransition);
    EXPECT_TRUE(memory.m_InDynamicTransition);
    EXPECT_EQ(memory.m_NextStateIndex, 2u);
    // A jump has no transition record behind it, hence -1.
    EXPECT_EQ(memory.m_TransitionIndex, -1);
    // State 0 went on playing through the failed request, so three steps of 0.25 have passed.
    EXPECT_FLOAT_EQ(memory.m_TransitionStartTime, 0.75f);
    EXPECT_FLOAT_EQ(memory.m_NextStatePreviousTime, 0.25f); // where the request placed it
    // Unlike a transition started by conditions, a jump already advances its blend in the starting
    // frame, while the target state itself waits at the requested time.
    EXPECT_FLOAT_EQ(memory.m_TransitionTime, 0.5f); // fixed: 0.25 s of 0.5 s
    EXPECT_NE(run.Port(1), nullptr);
    // The second quarter second completes the blend: 0.5 + 0.5 = 1.
    run.Step(0.25f);
    EXPECT_EQ(memory.m_CurrentStateIndex, 2u);
    EXPECT_FALSE(memory.m_InDynamicTransition);
}

TEST(StateMachineUpdate, OrderedInterruptionOffersOnlyEarlierTransitions)
{
    for (const bool ordered : {true, false})
    {
        MachineBuilder builder(3);
        auto& list = builder.State(0).m_TransitionConstantArray;
        builder.Transitions(list, 2);
        // Lasts 1 second, so the second step of 0.1 still falls inside it.
        TransitionConstant& first = builder.Transition(list, 0, 1, {If(kBoolParam)});
        first.m_TransitionDuration = 1.0f;
        // Source 1 lets the current state's own list interrupt.
        first.m_InterruptionSource = 1;
        first.m_OrderedInterruption = ordered;
        builder.Transition(list, 1, 2, {If(kTriggerParam)}).m_TransitionDuration = 1.0f;
        MachineRun run(builder);
        run.Bool(0) = true;
        run.Step(0.1f);
        ASSERT_EQ(run.memory->m_TransitionIndex, 0);
        // With the bool off, the running transition cannot be chosen again and just the later one
        // is on offer.
        run.Bool(0) = false;
        run.Bool(1) = true; // the later transition's trigger
        run.Step(0.1f);
        // The running transition is at index 0. In order, just the transitions before it may
        // interrupt, and there are none; without order, index 1 may, and state 2 becomes the next
        // state.
        EXPECT_EQ(run.output->m_Interrupted, !ordered) << "ordered " << ordered;
        EXPECT_EQ(run.memory->m_NextStateIndex, ordered ? 1u : 2u) << "ordered " << ordered;
        EXPECT_EQ(run.memory->m_InInterruptedTransition, !ordered) << "ordered " << ordered;
        if (!ordered)
        {
            // The interrupted blend is frozen into a capturing pose on the current side.
            auto* pose = dynamic_cast<AnimationPosePlayable*>(run.Port(0));
            ASSERT_NE(pose, nullptr);
            EXPECT_TRUE(pose->GetCaptureRequested());
            // The interrupting transition consumed trigger 104, which has slot 1.
            EXPECT_EQ(run.triggerFlags[1], 1);
        }
    }
}

TEST(StateMachineUpdate, AStateWithoutMotionThatKeepsValuesHoldsThePose)
{
    MachineBuilder builder(1);
    // -1 leaves the state without a blend tree in the only motion set.
    builder.Motion(0, {-1});
    for (const bool writeDefaults : {false, true})
    {
        builder.State(0).m_WriteDefaultValues = writeDefaults;
        MachineRun run(builder);
        run.Step(0.1f);
        // The second step would show a pose being appended on each update: the mixer would then
        // have two inputs.
        run.Step(0.1f);
        AnimationPlayable* mixer = run.Port(0);
        ASSERT_NE(mixer, nullptr);
        if (writeDefaults)
        {
            EXPECT_EQ(mixer->GetInputCount(), 0);
            // With default values written, nothing is connected and the motion set's automatic
            // weight falls to 0; the held pose below keeps it at 1.
            EXPECT_EQ(run.memory->m_MotionSetAutoWeightArray.Get()[0], 0.0f);
            continue;
        }
        ASSERT_EQ(mixer->GetInputCount(), 1); // appended once
        auto* pose = dynamic_cast<AnimationPosePlayable*>(mixer->GetAnimationInput(0));
        ASSERT_NE(pose, nullptr);
        EXPECT_TRUE(pose->GetCaptureRequested());
        EXPECT_EQ(run.memory->m_MotionSetAutoWeightArray.Get()[0], 1.0f);
    }
}

TEST(StateMachineUpdate, LaterMotionSetsOverrideTheStateLengthByTheirWeight)
{
    MachineBuilder builder(1, 2);
    // Motion set 0 plays clip 0 and motion set 1 plays clip 1, so the sets have lengths of 2 and 4
    // seconds.
    builder.Motion(0, {0, 1});
    MachineRun run(builder);
    ClipMuscleConstant shortClip;
    shortClip.m_StopTime = 2.0f;
    ClipMuscleConstant longClip;
    longClip.m_StopTime = 4.0f;
    // The list holds pointers to the local clips, and the next Step picks it up.
    run.clipConstants = {&shortClip, &longClip};
    run.motionSetWeights = {1.0f, 0.5f};
    // No time passes, yet the connected state's length is still worked out.
    run.Step(0.0f);
    // Set 1 pulls the length from 2 towards 4 by its weight of 0.5, giving 3 seconds.
    EXPECT_FLOAT_EQ(run.memory->m_CurrentStateDuration, 0.5f * 4.0f + 0.5f * 2.0f);
    ASSERT_NE(run.Port(0, 1), nullptr);
    EXPECT_EQ(run.Port(0, 1)->GetInputCount(), 1);
}

TEST(StateMachineUpdate, TheSpeedParameterScalesTheStateAndIsKept)
{
    MachineBuilder builder(1);
    builder.State(0).m_SpeedParamID = kFloatParam;
    builder.State(0).m_Speed = -2.0f; // the magnitude counts
    MachineRun run(builder);
    run.Float() = 0.5f;
    run.input.m_Speed = 2.0f;
    run.Step(0.25f);
    // Keeps the parameter's value alone, without the state's own speed or the input's.
    EXPECT_FLOAT_EQ(run.memory->m_CurrentStateSpeedModifier, 0.5f);
    // The speeds multiply to 2 * 0.5 * 2 = 2, so the 1-second state lasts 0.5 seconds. The input
    // speed is already in this length and is not applied again to the time: 0.25 / 0.5 = 0.5.
    EXPECT_FLOAT_EQ(run.memory->m_CurrentStateDuration, 0.5f);
    EXPECT_FLOAT_EQ(run.memory->m_CurrentStatePreviousTime, 0.5f);
}

TEST(StateMachineUpdate, WithoutABehaviourLinkNoTransitionIsTested)
{
    MachineBuilder builder(2);
    OnBool(builder, 0.0f);
    MachineRun run(builder);
    // The condition holds from the start and the duration is 0, so a tested transition would
    // already have reached state 1 in this step.
    run.Bool(0) = true;
    run.input.m_BehaviourLink = nullptr;
    run.Step(0.1f);
    EXPECT_FALSE(run.memory->m_InTransition);
    EXPECT_EQ(run.memory->m_CurrentStateIndex, 0u);
}

TEST(StateMachineUpdate, AnyStateTransitionsAreTestedFromAStateWithoutTransitionsOfItsOwn)
{
    // Per case: the any-state list's transition on the bool, else one of state 0's own.
    for (const bool anyState : {true, false})
    {
        // In the any-state case, state 0's own list stays empty, which must not end the search
        // early.
        MachineBuilder builder(2);
        auto& list = anyState ? builder.machine->m_AnyStateTransitionConstantArray
                              : builder.State(0).m_TransitionConstantArray;
        builder.Transitions(list, 1);
        builder.Transition(list, 0, 1, {If(kBoolParam)});
        MachineRun run(builder);
        run.Step(0.1f);
        EXPECT_EQ(run.memory->m_CurrentStateIndex, 0u) << anyState;
        run.Bool(0) = true;
        run.Step(0.1f);
        // The duration is 0, so the transition starts and completes within this one step.
        EXPECT_EQ(run.memory->m_CurrentStateIndex, 1u) << anyState;
        EXPECT_EQ(run.output->m_ExitCode, uint32_t(kStateNotificationLeft)) << anyState;
    }
}

TEST(StateMachineUpdate, AMachineWithoutStatesOnlyClearsItsAutoWeights)
{
    MachineBuilder builder(0, 2);
    MachineRun run(builder);
    // A stale weight in the second set shows that the clearing reaches beyond set 0 and happens
    // although there is no state to evaluate.
    run.memory->m_MotionSetAutoWeightArray.Get()[1] = 1.0f;
    run.Step(0.1f);
    EXPECT_EQ(run.memory->m_MotionSetAutoWeightArray.Get()[1], 0.0f);
    EXPECT_EQ(run.Port(0), nullptr);
}

TEST(StateMachineUpdate, TheNextStateInterruptsOnItsOwnExitTimeMeasuredBackFromItsTime)
{
    MachineBuilder builder(3);
    TransitionConstant& into = *OnBool(builder, 1.0f).State(0).m_TransitionConstantArray[0];
    into.m_InterruptionSource = 2; // the destination's transitions may interrupt
    auto& onward = builder.State(1).m_TransitionConstantArray;
    builder.Transitions(onward, 1);
    // No conditions, so crossing the exit time is enough.
    TransitionConstant& exit = builder.Transition(onward, 0, 2, {});
    exit.m_HasExitTime = true;
    exit.m_ExitTime = 0.5f;
    exit.m_TransitionDuration = 1.0f;
    MachineRun run(builder);
    run.Bool(0) = true;
    run.Step(0.1f);
    // Switched off so that the first transition cannot hold again and be taken for the
    // interruption.
    run.Bool(0) = false;
    ASSERT_TRUE(run.memory->m_InTransition);
    // The next state is at 0, 0.3, then 0.6: its previous time is its time less this frame's step.
    run.Step(0.3f);
    run.Step(0.3f);
    EXPECT_EQ(run.memory->m_NextStateIndex, 1u);
    // State 1 has reached 0.6, but transitions are tested before the time advances: this step
    // looked at 0 -> 0.3, short of 0.5. The following step looks at 0.3 -> 0.6 and crosses it.
    EXPECT_FALSE(run.output->m_Interrupted);
    run.Step(0.3f);
    EXPECT_TRUE(run.output->m_Interrupted);
    EXPECT_EQ(run.memory->m_NextStateIndex, 2u);
    // The transition comes from state 1's list, so that is its source, while state 0 remains the
    // current state.
    EXPECT_EQ(run.memory->m_TransitionSourceStateIndex, 1);
    EXPECT_EQ(run.memory->m_CurrentStateIndex, 0u);
    // The 0.1 by which state 1 passed its exit time is not added to the requested start time.
    EXPECT_NEAR(run.request.m_NormalizedTime, 0.0f, 1e-6f);
}
