/*
 * Tests the decisions behind state machine transitions one function at a time, without stepping a
 * machine. They run from single conditions and exit times, through selectors that lead on to a
 * real state, to starting a transition and ordering the lists that may interrupt one. Most tests
 * build a machine, set parameter values on a MachineRun and call the function with the run's own
 * memory and workspace. Trigger consumption is read from the run's flags, where slot 1 is trigger
 * 104 and slot 2 is trigger 105.
 */
#include "Runtime/AnimationCore/Evaluation/StateMachineTransitions.h"
#include "Runtime/Animator/Tests/StateMachineTestSupport.h"

#include <gtest/gtest.h>

TEST(StateMachineTransitions, ConditionsCompareByTheParameterType)
{
    // The single state is there just so that a run can be built; the conditions read the
    // parameters and values.
    MachineBuilder builder(1);
    MachineRun run(builder);
    run.Float() = 0.5f;
    run.Int() = 3;
    run.Bool(0) = true;
    struct Case
    {
        uint32_t mode;
        uint32_t parameter;
        float threshold;
        bool holds;
    };
    // The rows fix the meaning of the modes: 1 is set, 2 is not set, 3 is greater, 4 is less, 6 is
    // equal and 7 is not equal. A mode that does not suit the parameter's type fails, so mode 3 on
    // a bool is false even against a threshold of -1. An unknown parameter or mode fails too.
    const Case cases[] = {
        {6, kIntParam, 3.0f, true}, // an int equals as a float
        {3, kIntParam, 2.5f, true},
        {7, kIntParam, 3.0f, false},
        {4, kIntParam, 2.5f, false},
        {3, kFloatParam, 0.25f, true},
        {4, kFloatParam, 0.25f, false},
        {6, kFloatParam, 0.5f, false}, // floats are never compared for equality
        {7, kFloatParam, 0.5f, false},
        {1, kBoolParam, 0.0f, true},
        {2, kBoolParam, 0.0f, false},
        {3, kBoolParam, -1.0f, false},
        {2, kTriggerParam, 0.0f, true},
        {1, kTriggerParam, 0.0f, false},
        {1, 999, 0.0f, false}, // unknown parameter
        {5, kIntParam, 0.0f, false}, // modes outside the table
        {0, kBoolParam, 0.0f, false},
        {8, kIntParam, 0.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            CheckCondition(ConditionConstant {c.mode, c.parameter, c.threshold, 0.0f}, run.parameters, *run.values),
            c.holds)
            << "mode " << c.mode << " parameter " << c.parameter << " threshold " << c.threshold;
}

TEST(StateMachineTransitions, ExitTimesFireOnTheirCrossing)
{
    MachineBuilder builder(1);
    TransitionConstant& transition = *builder.Transitions(builder.State(0).m_TransitionConstantArray, 1);
    transition.m_HasExitTime = true;
    MachineRun run(builder);
    struct Case
    {
        float exitTime;
        float previous;
        float current;
        bool fires;
        // How far the current time lies past the crossing, or 0 when nothing fires.
        float overshoot;
    };
    // An exit time below 1 comes round in every loop, so 0.75 is also met at 1.75 and 2.75. One
    // beyond the first loop is met once: 3.4 -> 3.6 passes 3.5, but an exit time of 2.5 does not
    // fire there.
    const Case cases[] = {
        {0.75f, 1.6f, 2.1f, true, 0.35f}, // the loop wrapped: 0.6 -> 1.1 against 0.75
        {0.75f, 0.5f, 0.8f, true, 0.05f},
        {0.75f, 0.8f, 0.9f, false, 0.0f},
        {0.75f, 2.8f, 3.7f, false, 0.0f}, // wrapped past 2.75 and short of 3.75
        {2.5f, 2.4f, 2.6f, true, 0.1f}, // beyond the first loop: only the absolute crossing counts
        {2.5f, 3.4f, 3.6f, false, 0.0f},
        {2.5f, 1.4f, 1.6f, false, 0.0f},
    };
    ConditionContext context {&run.parameters, false};
    for (const Case& c : cases)
    {
        // The run shares the builder's data, so changing the transition in place is enough and no
        // new run is needed per case.
        transition.m_ExitTime = c.exitTime;
        TransitionCheckResult result {};
        CheckTransition(transition, TransitionTimes {run.values, c.current, c.previous}, result, context);
        EXPECT_EQ(result.m_Ok, c.fires) << c.exitTime << " " << c.previous << " -> " << c.current;
        EXPECT_NEAR(result.m_ExitOvershoot, c.overshoot, 1e-5f)
            << c.exitTime << " " << c.previous << " -> " << c.current;
    }

    // The crossing alone passes without conditions; a failing condition stops it; neither exit
    // time nor conditions never passes.
    transition.m_ExitTime = 0.5f;
    const TransitionTimes crossing {run.values, 0.6f, 0.4f};
    // One result is reused for the four checks below, so each check has to write m_Ok afresh: it
    // goes true, false, true, false.
    TransitionCheckResult result {};
    CheckTransition(transition, crossing, result, context);
    EXPECT_TRUE(result.m_Ok);
    // From here the exit time and the bool must both hold, and the bool is still false.
    builder.Conditions(transition.m_ConditionConstantArray, {If(kBoolParam)});
    CheckTransition(transition, crossing, result, context);
    EXPECT_FALSE(result.m_Ok);
    run.Bool(0) = true;
    CheckTransition(transition, crossing, result, context);
    EXPECT_TRUE(result.m_Ok);
    // With nothing left to wait for, the transition must fail; if it passed, it would fire on each
    // update.
    transition.m_HasExitTime = false;
    transition.m_ConditionConstantArray.Set(nullptr, 0);
    CheckTransition(transition, crossing, result, context);
    EXPECT_FALSE(result.m_Ok);
}

TEST(StateMachineTransitions, SelectorsLeadToTheirFirstHoldingWayAndElseToStateZero)
{
    MachineBuilder builder(3);
    SelectorStateConstant* selectors = &builder.Selectors(2);
    SelectorStateConstant& entry = *selectors;
    entry.m_IsEntry = true;
    entry.m_FullPathID = 77;
    SelectorStateConstant& exit = *builder.machine->m_SelectorStateConstantArray[1];
    exit.m_FullPathID = 88;
    // Entry leads to state 1 on trigger 104, or else to the second selector on the bool. The
    // second selector leads to state 2 on trigger 105.
    builder.SelectorWays(entry, {{1, {If(kTriggerParam)}}, {kSelectorStateIndexBase + 1, {If(kBoolParam)}}});
    builder.SelectorWays(exit, {{2, {If(kOtherTriggerParam)}}});
    MachineRun run(builder);
    // Resets the type and flags before each walk so that its marks can be read alone. Parameter
    // values and recorded messages carry over between walks.
    auto resolve = [&](uint32_t destination)
    {
        run.memory->m_TransitionType = 1;
        std::fill(run.triggerFlags.begin(), run.triggerFlags.end(), 0);
        return ResolveDestination(
            *builder.machine, run.parameters, *run.values, destination, run.input, *run.memory, *run.workspace);
    };

    // A plain state index comes back unchanged, while the all-ones value leads to state 0.
    EXPECT_EQ(resolve(2), 2u);
    EXPECT_EQ(resolve(0xFFFFFFFFu), 0u);
    // Every way fails: the first state.
    EXPECT_EQ(resolve(kSelectorStateIndexBase), 0u);
    // The walk starts from type 1 and passing the entry selector adds 2, even though none of its
    // ways held.
    EXPECT_EQ(run.memory->m_TransitionType, 3u);
    // Through both selectors; each trigger on the path is consumed.
    run.Bool(0) = true;
    run.Bool(2) = true;
    // The failed walk above has already sent a message, which must not count here.
    run.link.messages.clear();
    EXPECT_EQ(resolve(kSelectorStateIndexBase), 2u);
    // 1 from the start, 2 for the entry selector and 4 for the other one make 7.
    EXPECT_EQ(run.memory->m_TransitionType, 7u);
    // Only the trigger in slot 2 is flagged; the bool in slot 0 also opened a way but is not a
    // trigger.
    EXPECT_EQ(run.triggerFlags, (std::vector<uint8_t> {0, 0, 1}));
    EXPECT_EQ(run.link.messages,
        (std::vector<std::pair<uint32_t, uint32_t>> {{77, kStateMachineEnterMessage}, {88, kStateMachineExitMessage}}));
    // Both ways of the entry selector hold now and the first wins. The second selector is not
    // visited, so trigger 105 keeps its flag at 0 although it is set.
    run.Bool(1) = true;
    EXPECT_EQ(resolve(kSelectorStateIndexBase), 1u);
    EXPECT_EQ(run.triggerFlags, (std::vector<uint8_t> {0, 1, 0}));
    // A behaviour that takes the graph away ends the walk at state 0.
    run.link.invalidAfter = int(run.link.messages.size()) + 1;
    // Trigger 104 is still set and would lead to state 1, but the entry selector's message ends
    // the graph first.
    EXPECT_EQ(resolve(kSelectorStateIndexBase), 0u);
}

// Damaged data whose selectors lead into each other: the walk gives up after as many hops as
// there are selectors instead of spinning in the evaluation job.
TEST(StateMachineTransitions, ACyclicSelectorChainEndsAtStateZero)
{
    MachineBuilder builder(2);
    SelectorStateConstant& first = builder.Selectors(2);
    // A way without conditions always holds, so the two selectors pass the walk back and forth.
    builder.SelectorWays(first, {{kSelectorStateIndexBase + 1, {}}});
    builder.SelectorWays(*builder.machine->m_SelectorStateConstantArray[1], {{kSelectorStateIndexBase, {}}});
    MachineRun run(builder);
    run.link.invalidAfter = 1000; // without a cap the walk ends only here
    EXPECT_EQ(ResolveDestination(*builder.machine, run.parameters, *run.values, kSelectorStateIndexBase, run.input,
                  *run.memory, *run.workspace),
        0u);
    // One message per selector passed: two hops, then the cap of two ends the walk.
    EXPECT_EQ(run.link.messages.size(), 2u);
}

TEST(StateMachineTransitions, TheStartedTransitionConsumesItsTriggersAndFillsMemory)
{
    MachineBuilder builder(3);
    auto& list = builder.State(0).m_TransitionConstantArray;
    builder.Transitions(list, 3);
    builder.Transition(list, 0, 1, {If(kOtherTriggerParam), If(kBoolParam)}); // fails on the bool
    TransitionConstant& taken = builder.Transition(list, 1, 2, {If(kTriggerParam)});
    taken.m_TransitionDuration = 0.25f;
    taken.m_TransitionOffset = 0.1f;
    taken.m_HasFixedDuration = true;
    // This one would hold as well, since trigger 105 is set, but the transition before it in the
    // list is taken first.
    builder.Transition(list, 2, 1, {If(kOtherTriggerParam)});
    MachineRun run(builder);
    run.Bool(1) = true;
    run.Bool(2) = true;
    // A length other than 1 second shows that the stored duration stays 0.25 and is not scaled by
    // the state's length.
    run.memory->m_CurrentStateDuration = 2.0f;
    TransitionCheckResult result {};
    ConditionContext context {&run.parameters, false};
    ASSERT_TRUE(StartTransitionFrom(list.begin(), list.count, TransitionTimes {run.values, 0.4f, 0.3f}, result, context,
        *builder.machine, run.input, *run.output, *run.memory, *run.workspace, 0));

    EXPECT_EQ(run.triggerFlags, (std::vector<uint8_t> {0, 1, 0})); // the unused trigger stays
    const StateMachineState& memory = *run.memory;
    EXPECT_TRUE(memory.m_InTransition);
    EXPECT_FALSE(memory.m_InInterruptedTransition);
    EXPECT_EQ(memory.m_NextStateIndex, 2u);
    EXPECT_EQ(memory.m_TransitionIndex, 1);
    EXPECT_EQ(memory.m_TransitionSourceStateIndex, 0);
    EXPECT_EQ(memory.m_TransitionDuration, 0.25f);
    // The start time is the source state's current time, 0.4, not the previous time of 0.3.
    EXPECT_EQ(memory.m_TransitionStartTime, 0.4f);
    EXPECT_TRUE(memory.m_ActiveGotoState);
    EXPECT_TRUE(memory.m_FixedTransition);
    // A started transition goes on through the same request a jump uses. The target is already in
    // m_NextStateIndex, so the id stays 0 and the request carries the transition's offset as its
    // time.
    EXPECT_EQ(run.request.m_StateID, 0u);
    EXPECT_EQ(run.request.m_NormalizedTime, 0.1f);
    EXPECT_EQ(run.output->m_EnterCode, uint32_t(kStateNotificationEntered));
}

// With m_CanTransitionToSelf off, state 0 may not restart itself while it simply plays. During a
// transition the same record is accepted. The refusal also clears m_Ok, though the condition held.
TEST(StateMachineTransitions, ASelfTransitionStartsOnlyInsideATransition)
{
    MachineBuilder builder(2);
    auto& list = builder.State(0).m_TransitionConstantArray;
    builder.Transitions(list, 1);
    builder.Transition(list, 0, 0, {If(kBoolParam)}).m_CanTransitionToSelf = false;
    MachineRun run(builder);
    run.Bool(0) = true;
    for (const bool inTransition : {false, true})
    {
        run.memory->m_InTransition = inTransition;
        TransitionCheckResult result {};
        ConditionContext context {&run.parameters, false};
        EXPECT_EQ(StartTransitionFrom(list.begin(), 1, TransitionTimes {run.values, 0.1f, 0.0f}, result, context,
                      *builder.machine, run.input, *run.output, *run.memory, *run.workspace, 0),
            inTransition);
        EXPECT_EQ(result.m_Ok, inTransition);
    }
}

TEST(StateMachineTransitions, StatesAreFoundByFullPathPathOrName)
{
    MachineBuilder builder(3);
    // Id 50 is now the full path of state 1 and the name of state 2, and state 1 is the one
    // returned. Id 60 is found through the path id alone.
    builder.State(1).m_FullPathID = 50;
    builder.State(2).m_PathID = 60;
    builder.State(2).m_NameID = 50;
    EXPECT_EQ(FindStateIndex(*builder.machine, 50), 1);
    EXPECT_EQ(FindStateIndex(*builder.machine, 60), 2);
    EXPECT_EQ(FindStateIndex(*builder.machine, 1001), 0);
    EXPECT_EQ(FindStateIndex(*builder.machine, 7), -1);
}

TEST(StateMachineTransitions, InterruptionPassesByTheirSource)
{
    struct Case
    {
        int32_t source;
        uint32_t passes;
        // The list looked at in each pass: 0 for any-state, 1 for the current state and 2 for the
        // next state.
        uint32_t lists[3];
        // The pass in which that list is looked at, or -1 when this source leaves it out.
        int32_t passOfCurrent;
        int32_t passOfNext;
    };
    // Source 1 adds the current state's list and source 2 the next state's. Sources 3 and 4 use
    // both, in opposite orders, and a source outside the range acts like 0. For source 3 the
    // passes are any-state, current, next.
    const Case cases[] = {
        {0, 0, {0, 1, 1}, -1, -1},
        {1, 2, {0, 1, 1}, 1, -1},
        {2, 2, {0, 2, 2}, -1, 1},
        {3, 3, {0, 1, 2}, 1, 2},
        {4, 3, {0, 2, 1}, 2, 1},
        {5, 0, {0, 1, 1}, -1, -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetInterruptionPassCount(c.source), c.passes) << "source " << c.source;
        // Asks for three passes whatever the pass count, so the answers beyond the count are fixed
        // too: source 0 has no passes yet still gives {0, 1, 1}.
        for (uint32_t pass = 0; pass < 3; ++pass)
            EXPECT_EQ(GetPassListKind(pass, c.source), c.lists[pass]) << "source " << c.source << " pass " << pass;
        EXPECT_EQ(GetInterruptionPass(c.source, kAnyStateTransitions), 0) << "source " << c.source;
        EXPECT_EQ(GetInterruptionPass(c.source, kCurrentStateTransitions), c.passOfCurrent) << "source " << c.source;
        EXPECT_EQ(GetInterruptionPass(c.source, kNextStateTransitions), c.passOfNext) << "source " << c.source;
    }
}
