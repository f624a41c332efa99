/*
 * Exercises the playable that runs an animator controller: stepping its state machines, mixing
 * layers, answering parameter calls, jumping to states, playing back recorded memory, laying out
 * its records and collecting animation events. A test builds machines, then a controller over
 * them, then a playable on that controller. UpdateStateMachines or PrepareFrame then advances the
 * controller's memory, and the tests read the outcome from it through StateOf and MachineOf or
 * from the playable's own queries. Tests that evaluate must also bind the tree and call
 * PrepareEvaluation before Evaluate.
 */
#include "Runtime/AnimationClips/Clip/AnimationEvent.h"
#include "Runtime/AnimationClips/Tests/ControllerPlayableTestSupport.h"
#include "Runtime/AnimationCore/Evaluation/StateMachineRecords.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animator/Tests/PlayableTestSupport.h"
#include "Runtime/CoreServices/Memory/Prefetch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace
{
// A second state reached from the first when the trigger is set; duration 0.
MachineBuilder& TriggeredMachine(MachineBuilder& machine, uint32_t trigger = kTriggerParam)
{
    // The transition list belongs to state 0 and must be sized by Transitions before its entry 0
    // can be filled.
    auto& list = machine.State(0).m_TransitionConstantArray;
    machine.Transitions(list, 1);
    // Entry 0 leads to state 1, with the trigger as its only condition.
    machine.Transition(list, 0, 1, {If(trigger)});
    return machine;
}
} // namespace

TEST_F(ControllerPlayableTest, LayersSharingAMachineGetTheirMixersAndWeights)
{
    struct Case
    {
        const char* name;
        int32_t syncedMotion; // clip of the state in motion set 1, -1 none
        float syncedWeight;
    };
    const Case cases[] = {{"synced motion", 0, 0.25f}, {"no synced motion", -1, 0.0f}};
    for (const Case& c : cases)
    {
        MachineBuilder& machine = Machine(1, 2);
        // State 0 plays clip 0 in motion set 0 and the case's clip in motion set 1, where -1
        // leaves the state without motion.
        machine.Motion(0, {0, c.syncedMotion});
        // Both layers name machine 0, but layer 1 reads motion set 1. The last 1 in its setup
        // makes it additive, as the descriptor check below shows.
        AnimatorController& controller
            = Controller({&machine}, {LayerSetup {0, 0, 0.5f}, LayerSetup {0, 1, 0.25f, true, 1}});
        AnimatorControllerPlayable& playable = PlayableOn(&controller);
        playable.UpdateStateMachines(0.1f);

        // Two layers on one machine make a single table entry, with one mixer for each motion set;
        // each mixer then feeds its own input of the layer mixer.
        ASSERT_EQ(playable.GetStateMachineCount(), 1u) << c.name;
        const AnimatorControllerPlayable::StateMixerEntry& entry = playable.GetStateMixerTable()[0];
        ASSERT_EQ(entry.count, 2u) << c.name;
        AnimationLayerMixerPlayable* layers = playable.GetLayerMixer();
        ASSERT_NE(layers, nullptr);
        ASSERT_EQ(layers->GetInputCount(), 2) << c.name;
        EXPECT_EQ(layers->GetAnimationInput(0), entry.mixers[0]) << c.name;
        EXPECT_EQ(layers->GetAnimationInput(1), entry.mixers[1]) << c.name;
        EXPECT_EQ(entry.mixers[1]->GetInputCount(), 2) << c.name;
        EXPECT_EQ(layers->GetInputWeight(0), 1.0f) << c.name; // layer 0 always counts whole
        // The layer asks for 0.25 in both cases, but when its motion set holds no clip for the
        // state the weight drops to 0, so an empty layer does not blend in.
        EXPECT_EQ(layers->GetInputWeight(1), c.syncedWeight) << c.name;
        EXPECT_EQ(layers->GetLayerDescriptor(1)->additive, 1) << c.name;
        EXPECT_EQ(layers->GetLayerDescriptor(0)->additive, 0) << c.name;
    }
}

TEST_F(ControllerPlayableTest, OnlyTheTriggersOfTheTakenTransitionAreConsumed)
{
    // Only kTriggerParam is a condition of the transition. The other trigger is set as well, to
    // show that it survives the step.
    MachineBuilder& machine = TriggeredMachine(Machine(2));
    AnimatorController& controller = Controller({&machine}, {LayerSetup {0}});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    EXPECT_EQ(playable.SetTrigger(kTriggerParam), uint32_t(kParameterDone));
    EXPECT_EQ(playable.SetTrigger(kOtherTriggerParam), uint32_t(kParameterDone));
    playable.UpdateStateMachines(0.1f);
    // With duration 0 the transition begins and ends within the one update, so state 1 is already
    // current.
    EXPECT_EQ(MachineOf(playable).m_CurrentStateIndex, 1u);
    // Starts as the opposite of the expected answer, so the getter has to store a value for the
    // check to pass; the same holds for the second read, which finds false.
    bool value = true;
    EXPECT_EQ(playable.GetBool(kTriggerParam, value), uint32_t(kParameterDone));
    EXPECT_FALSE(value);
    EXPECT_EQ(playable.GetBool(kOtherTriggerParam, value), uint32_t(kParameterDone));
    EXPECT_TRUE(value);
}

TEST_F(ControllerPlayableTest, ParameterCallsAnswerWithTheirStatus)
{
    MachineBuilder& machine = Machine(1);
    AnimatorController& controller = Controller({&machine}, {LayerSetup {0}});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    // A playable on no controller has no controller memory, which its parameter calls report as a
    // status of their own.
    AnimatorControllerPlayable& empty = PlayableOn(nullptr);
    AnimationSet& set = *controller.GetAnimationSetBindings()->animationSet;
    ASSERT_EQ(set.parameterCount, 5u);
    // The index is the parameter's position and the value its curve. The set belongs to the
    // controller, so the change reaches the playable made before it.
    set.parameterCurveIndex[0] = 0; // the float parameter is driven by a curve

    float number = 7.0f;
    int32_t whole = 7;
    bool flag = false;
    struct Case
    {
        const char* call;
        uint32_t status;
    };
    // The calls run while the array is initialised, from top to bottom, so later ones see what
    // earlier ones stored: the int is set to 5, and the refused SetFloat after it must not alter
    // that.
    const Case cases[] = {
        {"SetInteger on the int", playable.SetInteger(kIntParam, 5)},
        {"SetFloat on the int", playable.SetFloat(kIntParam, 2.0f)},
        {"SetTrigger on the bool", playable.SetTrigger(kBoolParam)},
        {"SetInteger of an unknown id", playable.SetInteger(999, 1)},
        {"SetFloat on the curve-driven float", playable.SetFloat(kFloatParam, 1.0f)},
        {"SetInteger on the curve-driven float", playable.SetInteger(kFloatParam, 1)}, // 16 before 2
        {"GetFloat on the curve-driven float", playable.GetFloat(kFloatParam, number)},
        {"SetFloat without controller memory", empty.SetFloat(999, 1.0f)},
        {"ResetTrigger on the trigger", playable.ResetTrigger(kTriggerParam)},
    };
    // 1 is done, 2 a type mismatch, 4 an unknown id, 8 no controller memory and 16 a parameter
    // driven by a curve. The order of the tests shows too: id 999 without memory gives 8 and not
    // 4, and a curve-driven float given an integer gives 16 and not 2. Reading a curve-driven
    // parameter is still allowed.
    const uint32_t expected[] = {1, 2, 1, 4, 16, 16, 1, 8, 1};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].status, expected[i]) << cases[i].call;

    EXPECT_EQ(playable.GetInteger(kIntParam, whole), uint32_t(kParameterDone));
    EXPECT_EQ(whole, 5);
    EXPECT_EQ(playable.GetBool(kBoolParam, flag), uint32_t(kParameterDone));
    // SetTrigger on the bool was accepted above, and it stored true.
    EXPECT_TRUE(flag);
    // Failed getters store 0.
    EXPECT_EQ(playable.GetFloat(kIntParam, number), uint32_t(kParameterTypeMismatch));
    EXPECT_EQ(number, 0.0f);
    // Set away from 0 again, so that the 0 found after the failed call must have been stored by
    // it.
    whole = 7;
    EXPECT_EQ(playable.GetInteger(999, whole), uint32_t(kParameterNotFound));
    EXPECT_EQ(whole, 0);
    number = 7.0f;
    EXPECT_EQ(empty.GetFloat(kFloatParam, number), uint32_t(kParameterNoControllerMemory));
    EXPECT_EQ(number, 0.0f);
}

TEST_F(ControllerPlayableTest, ACurveDrivenParameterTakesTheEvaluatedValue)
{
    MachineBuilder& machine = Machine(1);
    AnimatorController& controller = Controller({&machine}, {LayerSetup {0}});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    // From here on curve 0 owns the float parameter, so each evaluation is expected to overwrite
    // it.
    controller.GetAnimationSetBindings()->animationSet->parameterCurveIndex[0] = 0;
    playable.UpdateStateMachines(0.1f);
    // Written straight into the state, because SetFloat refuses a curve-driven parameter.
    StateOf(playable).m_Values->m_FloatValues[0] = 0.5f; // as a script left it
    PlayableFixture fixture;
    fixture.defaults->m_FloatValues[0] = 0.75f;
    // Binding and preparing come before Evaluate, which works on the bound tree with the fixture's
    // context, input and output.
    BindTree(playable, fixture.context);
    playable.PrepareEvaluation(fixture.context, nullptr);
    PlayableEvaluationOutput* target = fixture.output;
    // Default and output both start at 0.75, so neither can be mistaken for the 0.5 left in the
    // state.
    fixture.output->values->m_FloatValues[0] = 0.75f;
    playable.Evaluate(fixture.context, fixture.input, &target);
    const float evaluated = fixture.output->values->m_FloatValues[0];
    // The exact result does not matter here: it must differ from the old 0.5, and the state must
    // hold that same number afterwards.
    EXPECT_NE(evaluated, 0.5f);
    EXPECT_EQ(StateOf(playable).m_Values->m_FloatValues[0], evaluated);
}

TEST_F(ControllerPlayableTest, GotoStateValidatesTheLayerAndTheState)
{
    MachineBuilder& first = Machine(2);
    MachineBuilder& synced = Machine(3);
    // An id that no other state has, so finding it would mean the synchronized layer's machine had
    // been searched.
    synced.State(2).m_FullPathID = 4242; // only in the synchronized layer's machine
    // Layer 1 uses motion set 1, which makes it a synchronized layer; GotoState refuses such a
    // layer even for a state its machine has.
    AnimatorController& controller = Controller({&first, &synced}, {LayerSetup {0}, LayerSetup {1, 1}});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);

    EXPECT_FALSE(playable.GotoState(-1, 999, 0.0f, 0.0f, 0.0f));
    // Both messages are expected, in this order: first the state that was not found, then the
    // layer index that was left at -1.
    EXPECT_EQ(LoggedContaining({"Animator.GotoState: State could not be found", "Invalid Layer Index '-1'"}),
        (std::vector<std::string> {"Animator.GotoState: State could not be found", "Invalid Layer Index '-1'"}));
    // Without this the next Logged check would be met by the message of the call before.
    Messages().clear();
    EXPECT_FALSE(playable.GotoState(-1, 4242, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Logged("Animator.GotoState: State could not be found"));
    EXPECT_FALSE(playable.GotoState(1, MachineBuilder::StateID(0), 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Logged("Calling Animator.GotoState on Synchronize layer"));
    EXPECT_FALSE(playable.GotoState(2, MachineBuilder::StateID(0), 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Logged("Invalid Layer Index '2'"));
    // None of the refused calls may leave a request behind, or the next update would carry it out.
    EXPECT_FALSE(MachineOf(playable).m_ActiveGotoState);

    // Layer -1 with id 0 is layer 0; the jump happens at the next update.
    EXPECT_TRUE(playable.GotoState(-1, MachineBuilder::StateID(1), 0.25f, 0.0f, 0.0f));
    EXPECT_TRUE(MachineOf(playable).m_ActiveGotoState);
    // Kept as a reference to the first machine's request, so the checks further down read what
    // later GotoState calls write into it.
    const GotoStateRequest& request = playable.GetControllerMemory().controllerInput->m_GotoStateRequests[0];
    EXPECT_EQ(request.m_StateID, MachineBuilder::StateID(1));
    EXPECT_EQ(request.m_NormalizedTime, 0.25f);
    playable.UpdateStateMachines(0.1f);
    EXPECT_EQ(MachineOf(playable).m_CurrentStateIndex, 1u);
    AnimatorStateInfoRecord info {};
    ASSERT_TRUE(playable.GetLayerStateInfo(0, 0, info));
    EXPECT_EQ(info.fullPathID, MachineBuilder::StateID(1));
    // After the jump slot 0 answers with state 1, the one entered, and slot 2 with state 0, the
    // one left.
    ASSERT_TRUE(playable.GetLayerStateInfo(0, 2, info));
    EXPECT_EQ(info.fullPathID, MachineBuilder::StateID(0));
    EXPECT_FALSE(playable.GetLayerStateInfo(0, 1, info)); // not in a transition

    // Minus infinity keeps an already current state; another state starts at 0.
    const float keep = -std::numeric_limits<float>::infinity();
    EXPECT_TRUE(playable.GotoState(0, MachineBuilder::StateID(1), keep, 0.0f, 0.0f));
    // Going to the state that is already current with this time succeeds without a request, so the
    // state plays on undisturbed.
    EXPECT_FALSE(MachineOf(playable).m_ActiveGotoState);
    EXPECT_TRUE(playable.GotoState(0, MachineBuilder::StateID(0), keep, 0.0f, 0.0f));
    EXPECT_TRUE(MachineOf(playable).m_ActiveGotoState);
    // The infinity itself must not get into the request: for a state that is not current it is
    // replaced by 0.
    EXPECT_EQ(request.m_NormalizedTime, 0.0f);
    EXPECT_TRUE(playable.GotoState(-1, 0, 0.5f, 0.0f, 0.0f));
    // State id 0 is stored as it is, and the new call replaces the request still waiting from the
    // one before.
    EXPECT_EQ(request.m_StateID, 0u);
}

TEST_F(ControllerPlayableTest, LayerQueriesValidateTheIndex)
{
    MachineBuilder& machine = Machine(1);
    AnimatorController& controller = Controller({&machine}, {LayerSetup {0}, LayerSetup {0, 0, 0.5f}});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    AnimatorControllerPlayable& empty = PlayableOn(nullptr);
    // Layers are counted, not machines: both layers here run on machine 0.
    EXPECT_EQ(playable.GetLayerCount(), 2);
    EXPECT_EQ(empty.GetLayerCount(), 0);
    // The playable without memory is asked first, because the check that nothing was logged would
    // fail once the other one has reported its bad index.
    EXPECT_FALSE(empty.ValidateLayerIndex(0));
    EXPECT_FALSE(Logged("Invalid Layer Index")); // no memory: no message
    EXPECT_FALSE(playable.ValidateLayerIndex(-1));
    EXPECT_TRUE(Logged("Invalid Layer Index '-1'"));
    EXPECT_TRUE(playable.SetLayerWeight(1, 0.75f));
    // The new weight goes into the controller state, in place of the 0.5 from the setup.
    EXPECT_EQ(StateOf(playable).m_LayerWeights.Get()[1], 0.75f);
    // Index 2 is one past the last layer.
    EXPECT_FALSE(playable.SetLayerWeight(2, 0.75f));
    EXPECT_FALSE(playable.IsInTransition(0));
}

TEST_F(ControllerPlayableTest, PrepareFrameCountsTheFirstEvaluationAndSkipsPlayback)
{
    MachineBuilder& machine = Machine(1);
    AnimatorController& controller = Controller({&machine}, {LayerSetup {0}});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    PlayableFrameInfo frame {};
    // Time and last time are both 0, so the first evaluation is not counted yet.
    playable.PrepareFrame(frame); // no time passed
    EXPECT_EQ(StateOf(playable).m_FirstEval, 0u);
    frame.time = 0.25;
    playable.PrepareFrame(frame);
    EXPECT_EQ(StateOf(playable).m_FirstEval, 1u);
    // A step of 0.25 moves the state's time by the same 0.25.
    EXPECT_FLOAT_EQ(MachineOf(playable).m_CurrentStatePreviousTime, 0.25f);
    // PrepareFrame takes the counter from 0 to 1, and this call from 1 to 2.
    playable.AdvanceFirstEvaluation();
    EXPECT_EQ(StateOf(playable).m_FirstEval, 2u);

    // Compacted into one block and played back in place; playback stops the stepping.
    EXPECT_EQ(playable.SetFloat(kFloatParam, 0.5f), uint32_t(kParameterDone));
    // The parameter is set to 0.5 just before, to show that values survive the move into the
    // single block. Pointers to the controller state have to be fetched again after this call.
    playable.CompactControllerMemory(m_Allocator);
    const ControllerState* block = playable.GetControllerMemory().controllerState;
    EXPECT_NE(playable.GetControllerMemory().compactedSize, 0u);
    float value = 0.0f;
    EXPECT_EQ(playable.GetFloat(kFloatParam, value), uint32_t(kParameterDone));
    EXPECT_EQ(value, 0.5f);
    // The recording is made from the same controller constant, so its records have the same shape
    // as the playable's.
    ControllerState* recorded = CreateControllerState(*controller.GetControllerConstant(), m_Allocator);
    recorded->m_Values->m_FloatValues[0] = 0.9f;
    recorded->m_StateMachineMemory.Get()[0]->m_CurrentStatePreviousTime = 0.125f;
    playable.RestoreControllerMemory(*recorded, m_Allocator);
    // Destroyed at once: the playable has copied the values into its own block, and every later
    // read must work without the recording.
    DestroyControllerState(recorded, m_Allocator);
    // The block is the one from before the restore, so playback overwrites it and allocates no
    // other state.
    EXPECT_EQ(playable.GetControllerMemory().controllerState, block);
    EXPECT_TRUE(StateOf(playable).m_InPlayback);
    EXPECT_EQ(playable.GetFloat(kFloatParam, value), uint32_t(kParameterDone));
    EXPECT_EQ(value, 0.9f);
    EXPECT_EQ(playable.GetStateMixerTable()[0].mixers[0]->GetAnimationInput(0), nullptr); // state playables released
    frame.time = 1.0;
    playable.PrepareFrame(frame);
    // The frame time went on to 1.0, yet the state stays at the recorded 0.125, because a playable
    // in playback is not stepped.
    EXPECT_EQ(MachineOf(playable).m_CurrentStatePreviousTime, 0.125f);
}

TEST_F(ControllerPlayableTest, TheStepsFollowThePreparedOrderAndADestroyedControllerLeavesItNoLink)
{
    MachineBuilder& machine = Machine(1);
    AnimatorController& controller = Controller({&machine}, {LayerSetup {0}});
    // Three playables share one controller. They are held as pointers because c is destroyed
    // halfway.
    AnimatorControllerPlayable* a = &PlayableOn(&controller);
    AnimatorControllerPlayable* b = &PlayableOn(&controller);
    AnimatorControllerPlayable* c = &PlayableOn(&controller);
    PlayableFrameInfo frame {};
    // Each call is one frame of 0.25. The old time is saved as lastTime before it advances, so
    // every playable in the list sees the same step.
    const auto prepare = [&frame](std::initializer_list<AnimatorControllerPlayable*> order)
    {
        frame.lastTime = frame.time;
        frame.time += 0.25;
        for (AnimatorControllerPlayable* playable : order)
            playable->PrepareFrame(frame);
    };
    prepare({a, b, c});
    // Preparing a playable links the one prepared before it to it, so the links spell out the
    // frame's order.
    EXPECT_EQ(a->GetPreparedAfter(), b);
    EXPECT_EQ(b->GetPreparedAfter(), c);
    prepare({a, c, b}); // a new order replaces the old links
    EXPECT_EQ(a->GetPreparedAfter(), c);
    EXPECT_EQ(c->GetPreparedAfter(), b);

    // c goes between two frames: nothing may reach it through a link, and the next steps step on.
    c->DestroyStateMachineBehaviours();
    ReleaseTree(*c);
    c->SetController(nullptr);
    c->DestroyTree(m_Allocator);
    // The fixture's list must not keep a pointer to the destroyed playable. The find has to
    // succeed, as erase does not accept the end iterator.
    m_Playables.erase(std::find(m_Playables.begin(), m_Playables.end(), c));
    // The last order made c the successor of a, so this link has to be cleared when c goes, before
    // any further frame is prepared.
    EXPECT_EQ(a->GetPreparedAfter(), nullptr);
    prepare({a, b});
    EXPECT_EQ(a->GetPreparedAfter(), b);
    // b was prepared in three frames of 0.25, which gives 0.75: losing c cost it no step.
    EXPECT_FLOAT_EQ(MachineOf(*b).m_CurrentStatePreviousTime, 0.75f);
}

TEST_F(ControllerPlayableTest, AReplacedConstantRebuildsTheRecordsAndTheGraph)
{
    MachineBuilder& machine = Machine(1);
    AnimatorController& controller = Controller({&machine}, {LayerSetup {0}});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    MachineBuilder& other = Machine(2);
    // The new constant differs in machine and layer count, so records and a layer mixer made for
    // the old one would not fit it.
    ControllerConstant* replacement = BuildConstant(controller, {&other}, {LayerSetup {0}, LayerSetup {0, 0, 0.5f}});
    // The playable is not told about the change; it has to notice by itself in its next
    // PrepareFrame that its constant is no longer the controller's.
    controller.SetControllerConstant(replacement, 0);
    PlayableFrameInfo frame {};
    frame.time = 0.1;
    playable.PrepareFrame(frame);
    EXPECT_EQ(playable.GetControllerMemory().controllerConstant, replacement);
    EXPECT_EQ(playable.GetLayerCount(), 2);
    EXPECT_NE(playable.GetLayerMixer(), nullptr);
    EXPECT_EQ(playable.GetLayerMixer()->GetInputCount(), 2);
}

// The clips' muscle constants follow the controller across changes at run time: a few are held in
// the playable, more on the heap, each step from the one before.
TEST_F(ControllerPlayableTest, TheClipConstantsFollowAControllerChangedAtRunTimeHeldOrNot)
{
    struct Case
    {
        uint32_t clips;
        // Whether the list is expected inside the playable object itself.
        bool held;
    };
    // The counts cross the limit in both directions: 4 is still held and 5 goes to the heap. The
    // sequence also grows a heap list from 5 to 12, drops to none and comes back to 2, so every
    // kind of change starts from what the last one left.
    const Case cases[] = {{1, true}, {9, false}, {4, true}, {5, false}, {12, false}, {0, true}, {2, true}};
    AnimatorControllerPlayable& playable = PlayableOn(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clips);
        std::vector<AnimationClip*> clips;
        for (uint32_t i = 0; i < c.clips; ++i)
        {
            AnimationClip& clip = NewClip();
            ClipMuscleConstant* muscle = CreateDefaultMuscleClip(clip.GetMuscleClipAllocator());
            muscle->m_StopTime = 1.0f + float(i);
            clip.SetMuscleClip(muscle, 1);
            clips.push_back(&clip);
        }
        MachineBuilder& machine = Machine(1);
        // Only clip 0 is used as a motion, yet the list must cover all the controller's clips, in
        // their order.
        machine.Motion(0, {0});
        playable.SetController(&Controller({&machine}, {LayerSetup {0}}, clips));
        // The constants are read after a step on the new controller, not directly after
        // SetController.
        playable.UpdateStateMachines(0.1f);

        const std::span<const ClipMuscleConstant* const> constants = playable.GetClipConstants();
        ASSERT_EQ(constants.size(), c.clips);
        for (uint32_t i = 0; i < c.clips; ++i)
            EXPECT_EQ(constants[i], clips[i]->GetMuscleClipConstant()) << i;
        // Comparing the list's address with the bounds of the playable object tells the two places
        // apart: inside means held, outside means heap.
        const auto* begin = reinterpret_cast<const char*>(&playable);
        const auto* held = reinterpret_cast<const char*>(constants.data());
        // An empty list may have any data pointer, so its place says nothing.
        if (c.clips > 0)
        {
            EXPECT_EQ(held >= begin && held < begin + sizeof(AnimatorControllerPlayable), c.held);
        }
    }
}

// Every record a frame's step walks, the state mixer table's lists among them, lies in the one
// block the playable measured for them, from the frame input on, which starts a line.
TEST_F(ControllerPlayableTest, TheRecordsOfAFrameStepLieInOneBlockThoseOfOneClipFirst)
{
    struct Case
    {
        const char* name;
        uint32_t machines;
        uint32_t motionSets;
        std::initializer_list<LayerSetup> layers;
    };
    const Case cases[] = {
        {"one layer", 1, 1, {LayerSetup {0}}},
        {"a synced layer", 1, 2, {LayerSetup {0}, LayerSetup {0, 1, 0.5f, true}}},
        {"two machines", 2, 1, {LayerSetup {0}, LayerSetup {1, 0, 0.5f}}},
    };
    for (const Case& c : cases)
    {
        // Both machines are built in every case, but the second is used only when two are asked
        // for.
        MachineBuilder& first = Machine(2, c.motionSets);
        MachineBuilder& second = Machine(1, c.motionSets);
        AnimatorController& controller = c.machines == 1 ? Controller({&first}, c.layers)
                                                         : Controller({&first, &second}, c.layers);
        AnimatorControllerPlayable& playable = PlayableOn(&controller);
        const animrt::memory::ChainedAllocator& records = playable.GetRecordAllocator();
        // A second block would mean that the measured size was too small for the records.
        ASSERT_EQ(records.CountBlocks(), 1u) << c.name;
        const uint8_t* start = records.GetHead()->dataStart;
        // One past the last usable byte, so a list may end exactly here.
        const uint8_t* end = start + records.GetHead()->usableSize;
        const auto* frameInput = reinterpret_cast<const uint8_t*>(playable.GetControllerMemory().controllerInput);
        EXPECT_GE(frameInput, start) << c.name;
        // The alignment counts because the lead measured below begins at the frame input; starting
        // on a line, it shares none with what lies before.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(frameInput) % kPrefetchLineBytes, 0u) << c.name;
        ASSERT_EQ(playable.GetStateMachineCount(), c.machines) << c.name;
        for (uint32_t k = 0; k < c.machines; ++k)
        {
            // There is one mixer list per machine, with one pointer per motion set, and the last
            // of them must still end within the block.
            const auto* mixers = reinterpret_cast<const uint8_t*>(playable.GetStateMixerTable()[k].mixers);
            EXPECT_GE(mixers, start) << c.name << ", machine " << k;
            EXPECT_LE(mixers + sizeof(AnimationMixerPlayable*) * c.motionSets, end) << c.name << ", machine " << k;
        }
        // A step asks ahead only for the block's lead: every record a step of one clip reads lies
        // in it, and the blend-tree records, which only the general path reads, lie past it.
        const AnimatorControllerPlayable::Memory& memory = playable.GetControllerMemory();
        const auto* lead = reinterpret_cast<const uint8_t*>(memory.controllerInput);
        // The lead is counted from the frame input and not from the start of the block, which may
        // lie before it.
        const uint8_t* leadEnd = lead + playable.GetStepRecordBytes();
        // True only if the whole record lies in the lead: its first byte not before the start, and
        // its end at most at leadEnd.
        const auto inLead = [&](const void* record, size_t size) {
            const auto* at = static_cast<const uint8_t*>(record);
            return at >= lead && at + size <= leadEnd;
        };
        const ControllerScratch& scratch = *memory.controllerScratch;
        EXPECT_TRUE(inLead(memory.controllerInput, sizeof(ControllerFrameInput))) << c.name;
        // Measured for one request only, the first machine's.
        EXPECT_TRUE(inLead(memory.controllerInput->m_GotoStateRequests, sizeof(GotoStateRequest))) << c.name;
        EXPECT_TRUE(inLead(memory.controllerState, sizeof(ControllerState))) << c.name;
        EXPECT_TRUE(inLead(&scratch, sizeof(ControllerScratch))) << c.name;
        EXPECT_TRUE(inLead(scratch.m_MotionSetBuffer, sizeof(float) * c.motionSets)) << c.name;
        // The first machine's records: a second one's workspace follows the first one's
        // blend-tree records, and its step meets it unasked for.
        const StateMachineState& machine = MachineOf(playable, 0);
        EXPECT_TRUE(inLead(&machine, sizeof(StateMachineState))) << c.name;
        EXPECT_TRUE(inLead(machine.m_MotionSetAutoWeightArray.Get(), sizeof(float) * c.motionSets)) << c.name;
        EXPECT_TRUE(inLead(scratch.m_StateMachineOutput[0], sizeof(StateMachineOutput))) << c.name;
        const AnimatorControllerPlayable::StateMixerEntry* table = playable.GetStateMixerTable();
        EXPECT_TRUE(inLead(table, sizeof(*table) * c.machines)) << c.name;
        EXPECT_TRUE(inLead(table[0].mixers, sizeof(AnimationMixerPlayable*) * c.motionSets)) << c.name;
        const auto& workspace = *static_cast<const StateMachineWorkspace*>(scratch.m_StateMachineScratch[0]);
        EXPECT_TRUE(inLead(&workspace, sizeof(StateMachineWorkspace))) << c.name;
        // Only the place where the blend records begin is checked; starting at leadEnd is allowed,
        // since that byte no longer belongs to the lead.
        EXPECT_GE(reinterpret_cast<const uint8_t*>(workspace.m_BlendRecords), leadEnd) << c.name;
    }
}

// Damaged data that skipped the load check: a layer naming a state machine that does not exist
// gets no port and is never used as an index.
TEST_F(ControllerPlayableTest, ALayerWithoutItsStateMachineIsRefusedAndNeverIndexed)
{
    MachineBuilder& machine = Machine(1);
    // Layer 0 names machine 5 where only machine 0 exists; layer 1 is sound.
    AnimatorController& controller = Controller({&machine}, {LayerSetup {5}, LayerSetup {0}});
    // The check reports the bad layer, but the controller is still used below, so the playable has
    // to cope with it on its own.
    EXPECT_FALSE(CheckControllerConstant(*controller.GetControllerConstant(), "Controller"));
    EXPECT_TRUE(Logged("m_StateMachineIndex 5 is out of range"));
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    playable.UpdateStateMachines(0.1f);
    PlayableFixture fixture;
    BindTree(playable, fixture.context);
    // Updating, binding and preparing are all run, as each of them goes through the layers and
    // could use the bad index.
    playable.PrepareEvaluation(fixture.context, nullptr);
    ASSERT_NE(playable.GetLayerMixer(), nullptr);
    // Only layer 1 gets an input, so it sits at input 0: input numbers and layer numbers differ
    // once a layer is refused.
    EXPECT_EQ(playable.GetLayerMixer()->GetInputCount(), 1);
    EXPECT_EQ(playable.GetLayerMixer()->GetInputWeight(0), 1.0f); // layer 1: weight 1, its state has motion
    AnimatorStateInfoRecord info {};
    EXPECT_FALSE(playable.GetLayerStateInfo(0, 0, info));
    // Queries still go by the layer number, so the sound layer answers as 1 although its input is
    // 0.
    EXPECT_TRUE(playable.GetLayerStateInfo(1, 0, info));
}

namespace
{
// Floats are kept as their bit patterns, so 0.0 and -0.0 count as different, and a NaN equals
// another with the same bits, which a plain float comparison would not grant.
void Bits(std::vector<uint32_t>& trace, float value)
{
    trace.push_back(std::bit_cast<uint32_t>(value));
}

// Flattens every range into 15 numbers, in the order the ranges come in, so comparing two traces
// also compares the number and order of the ranges.
std::vector<uint32_t> Trace(const dynamic_array<AnimationClipEventRange>& ranges)
{
    std::vector<uint32_t> trace;
    for (const AnimationClipEventRange& range : ranges)
    {
        trace.push_back(uint32_t(range.clipInstanceID));
        // A range without a clip is written as 0 to keep the entries the same length.
        trace.push_back(range.clip != nullptr ? uint32_t(range.clip->GetInstanceID()) : 0u);
        for (float value : {range.startTime, range.endTime, range.weight, range.speed, range.stateInfo.normalizedTime,
                 range.stateInfo.length, range.stateInfo.speed, range.stateInfo.speedMultiplier})
            Bits(trace, value);
        for (uint32_t value : {range.stateInfo.nameID, range.stateInfo.pathID, range.stateInfo.fullPathID,
                 range.stateInfo.tagID, uint32_t(range.stateInfo.loop)})
            trace.push_back(value);
    }
    return trace;
}
} // namespace

// The controller skips the walk to its clips when none of them has events; every frame, through a
// transition and with events added to clips already playing, the ranges it hands back must be the
// walk's, bit for bit.
TEST_F(ControllerPlayableTest, TheEventsWalkIsSkippedOnlyWhenItWouldFindNothing)
{
    struct Case
    {
        const char* name;
        int layers; // 1, 2 (a second machine) or 3 (a synced second layer)
        float secondWeight;
        int32_t blending; // of the second layer
        int32_t eventClip; // -1 none
        // The event is added after that frame's step and before its collection, so the same frame
        // must already report it.
        uint32_t eventFrame; // the frame before whose collection the event is added
    };
    const Case cases[] = {
        {"no clip has events", 1, 0.0f, 0, -1, 0},
        {"events on the first state's clip from the start", 1, 0.0f, 0, 0, 0},
        {"events added to the entered state's clip while it plays", 1, 0.0f, 0, 1, 6},
        {"events added to a clip not yet playing", 1, 0.0f, 0, 1, 1},
        {"second layer below weight 1", 2, 0.5f, 0, 2, 2},
        {"additive second layer", 2, 0.25f, 1, 2, 4},
        {"second layer at weight 0", 2, 0.0f, 0, 2, 0},
        {"synced layer", 3, 0.75f, 0, 1, 1},
    };
    // The trigger is set before the step of frame 3. At 0.15 a step a transition of 0.4 lasts
    // about three steps, so the frames cover state 0 alone, the blend of both clips and state 1
    // alone.
    constexpr uint32_t kTransitionFrame = 3;
    for (const Case& c : cases)
    {
        AnimationClip* clips[3];
        for (AnimationClip*& clip : clips)
        {
            clip = &NewClip();
            ClipMuscleConstant* muscle = CreateDefaultMuscleClip(clip->GetMuscleClipAllocator());
            muscle->m_StopTime = 1.0f;
            // Ten steps of 0.15 make 1.5 units, more than the clip's length of 1; looping carries
            // the clips past their end.
            muscle->m_LoopTime = true;
            clip->SetMuscleClip(muscle, 1);
        }
        // State 0 plays clip 0, state 1 clip 1, over a transition of 0.4 of a unit.
        MachineBuilder& machine = Machine(2, c.layers == 3 ? 2 : 1);
        auto& list = machine.State(0).m_TransitionConstantArray;
        machine.Transitions(list, 1);
        machine.Transition(list, 0, 1, {If(kTriggerParam)}).m_TransitionDuration = 0.4f;
        // With a synced layer the two motion sets swap the clips: state 0 plays clip 0 in set 0
        // and clip 1 in set 1. An event on clip 1 is therefore met from frame 1 on, through the
        // second layer, before state 1 is entered.
        machine.Motion(0, c.layers == 3 ? std::initializer_list<int32_t> {0, 1} : std::initializer_list<int32_t> {0});
        machine.Motion(1, c.layers == 3 ? std::initializer_list<int32_t> {1, 0} : std::initializer_list<int32_t> {1});
        MachineBuilder& second = Machine(1);
        second.Motion(0, {2});
        // The controller gets all three clips in every case, even where clip 2 is played by no
        // layer.
        AnimatorController& controller = c.layers == 1
            ? Controller({&machine}, {LayerSetup {0}}, {clips[0], clips[1], clips[2]})
            : c.layers == 2 ? Controller({&machine, &second},
                                  {LayerSetup {0}, LayerSetup {1, 0, c.secondWeight, false, c.blending}},
                                  {clips[0], clips[1], clips[2]})
                            : Controller({&machine}, {LayerSetup {0}, LayerSetup {0, 1, c.secondWeight, true}},
                                  {clips[0], clips[1], clips[2]});
        AnimatorControllerPlayable& playable = PlayableOn(&controller);

        bool collected = false;
        for (uint32_t frame = 0; frame < 10; ++frame)
        {
            if (frame == kTransitionFrame)
                playable.SetTrigger(kTriggerParam);
            playable.UpdateStateMachines(0.15f);
            if (c.eventClip >= 0 && frame == c.eventFrame)
            {
                AnimationEvent event;
                event.time = 0.5f;
                event.functionName = "OnEvent";
                // Pushed straight into the list of a clip the controller already holds, so an
                // answer remembered from an earlier frame would miss it.
                clips[c.eventClip]->m_Events.push_back(event);
            }
            dynamic_array<AnimationClipEventRange> skipped(kMemTempAlloc), walked(kMemTempAlloc);
            playable.CollectAnimationEvents(skipped, 1.0f);
            // The qualified name calls the base class's walk and passes over the controller's own
            // version, which gives the reference to compare with.
            playable.AnimationPlayable::CollectAnimationEvents(walked, 1.0f);
            EXPECT_EQ(Trace(skipped), Trace(walked)) << c.name << ", frame " << frame;
            // Two empty lists are equal as well, so the test also records whether the walk found
            // something in at least one frame.
            collected |= !walked.empty();
        }
        // Every case with an event must find it, apart from the second layer at weight 0, whose
        // clip does not count.
        EXPECT_EQ(collected, c.eventClip >= 0 && !(c.layers == 2 && c.secondWeight == 0.0f)) << c.name;
        // Confirms that the transition was really taken, so the frames did include a blend.
        EXPECT_EQ(MachineOf(playable).m_CurrentStateIndex, 1u) << c.name;
    }
}

// A clip a script connects beside the layer mixer comes from no animation set: its events are
// found by the walk.
TEST_F(ControllerPlayableTest, AClipConnectedBesideTheLayerMixerIsWalkedForEvents)
{
    AnimationClip& clip = NewClip();
    ClipMuscleConstant* muscle = CreateDefaultMuscleClip(clip.GetMuscleClipAllocator());
    muscle->m_StopTime = 1.0f;
    clip.SetMuscleClip(muscle, 1);
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "OnEvent";
    clip.m_Events.push_back(event);
    MachineBuilder& machine = Machine(1);
    // The controller is given no clips, so the event can only be found through the clip connected
    // by hand.
    AnimatorController& controller = Controller({&machine}, {LayerSetup {0}});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    AnimationClipPlayable* extra = AnimationClipPlayable::Construct(m_Allocator);
    extra->SetClip(&clip);
    ASSERT_TRUE(ConnectAnimationPlayables(extra, &playable, 0, -1));
    // Input 0 is the layer mixer; the connection made with -1 as the last argument added input 1,
    // which gets full weight here so that its clip counts.
    playable.SetInputWeight(1, 1.0f);
    playable.UpdateStateMachines(0.1f);
    dynamic_array<AnimationClipEventRange> skipped(kMemTempAlloc), walked(kMemTempAlloc);
    playable.CollectAnimationEvents(skipped, 1.0f);
    playable.AnimationPlayable::CollectAnimationEvents(walked, 1.0f);
    // Asserted first, because two empty traces would be equal too. Nothing here steps time as far
    // as the event at 0.5, so the one range stands for a clip that has events, not for an event
    // that was passed.
    ASSERT_EQ(walked.size(), 1u);
    EXPECT_EQ(Trace(skipped), Trace(walked));
}

// The layer mixer keeps its single layer's output only for the states that read it back: one
// that keeps unanimated values inherits them from it, or holds a pose captured from it.
TEST_F(ControllerPlayableTest, TheSingleLayerOutputIsKeptOnlyWhenAStateReadsItBack)
{
    struct Case
    {
        const char* name;
        int layers; // 1, 2 (a second machine) or 3 (a synced second layer)
        bool secondStateWritesDefaults;
        // True only for a single layer whose states all write defaults; either a second layer or
        // one state that keeps values makes the output needed.
        bool unread;
    };
    const Case cases[] = {
        {"every state writes defaults", 1, true, true},
        {"a state keeps unanimated values", 1, false, false},
        {"two layers", 2, true, false},
        {"a synced layer", 3, true, false},
    };
    for (const Case& c : cases)
    {
        MachineBuilder& machine = Machine(2, c.layers == 3 ? 2 : 1);
        // State 0 stays as the builder makes it, so a single state that does not write defaults is
        // enough to keep the output.
        machine.State(1).m_WriteDefaultValues = c.secondStateWritesDefaults;
        MachineBuilder& second = Machine(1);
        // The second machine is built in every case but belongs to the controller only in the
        // two-layer one.
        AnimatorController& controller = c.layers == 1 ? Controller({&machine}, {LayerSetup {0}})
            : c.layers == 2 ? Controller({&machine, &second}, {LayerSetup {0}, LayerSetup {1, 0, 0.5f}})
                            : Controller({&machine}, {LayerSetup {0}, LayerSetup {0, 1, 0.5f, true}});
        AnimatorControllerPlayable& playable = PlayableOn(&controller);
        ASSERT_NE(playable.GetLayerMixer(), nullptr) << c.name;
        // Read without any step before it: the flag is settled when the playable's graph is built,
        // from all the states and not from the one that is current.
        EXPECT_EQ(playable.GetLayerMixer()->GetSingleLayerOutputUnread(), c.unread) << c.name;
    }
}
