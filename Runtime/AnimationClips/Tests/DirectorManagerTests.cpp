/*
 * Drives the director manager stage by stage and checks how bindings are registered, advanced,
 * walked and freed. Play on a test player binds a root node, and the manager then reaches the
 * graph through its stages. RunStage runs one stage without moving time, while Frame runs a whole
 * frame and raises the update id. Recording nodes append entries of the form id:callback:value to
 * one shared log, so tests clear it after the setup to count just the calls of the step under
 * test.
 */
#include "Runtime/AnimationClips/Director/PlayableGraphWalk.h"
#include "Runtime/AnimationClips/Tests/DirectorTestSupport.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/ScriptingBindings.h"

#include <algorithm>

namespace
{
using DirectorTests::PlainNode;
using DirectorTests::PrepareOnlyNode;
using DirectorTests::RecordingNode;
using DirectorTests::ScriptCallLog;
using DirectorTests::ThrowingNode;

// Picks the log entries of one callback and keeps their order. The colons on both sides force a
// whole name: \"Frame\" does not match \"1:PrepareFrame:0\".
std::vector<std::string> CallsOf(const std::string& callback)
{
    std::vector<std::string> calls;
    for (const std::string& entry : ScriptCallLog::Entries())
    {
        if (entry.find(":" + callback + ":") != std::string::npos)
            calls.push_back(entry);
    }
    return calls;
}

TEST_F(DirectorTest, APlainPlayerProcessesItsGraphOncePerFrameInStageTwo)
{
    Playable* root = MakeNode<RecordingNode>(1);
    Playable* input = MakeNode<RecordingNode>(2);
    ASSERT_TRUE(Playable::Connect(input, root, -1, -1));
    TestDirectorPlayer& player = MakePlayer();
    ScriptingObjectPtr playerData = MakeWrapper(managed::ClassOf<PlainNode>(), 9);

    player.Play(root, playerData);
    EXPECT_EQ(Calls(), (std::vector<std::string> {"1:PrepareFrame:0", "2:PrepareFrame:0"}))
        << "the bind walks the graph once with update id 0";

    Calls().clear();
    // Every stage but 2, the process stage, so a process call in the log here would come from a
    // wrong stage.
    for (int stage : {0, 1, 3, 4, 5, 6})
        Manager().RunStage(stage);
    EXPECT_TRUE(CallsOf("ProcessFrame").empty());
    Manager().RunStage(kDirectorStageProcessFrame);
    // The update id is still 0 because running a stage by hand does not advance the binding; the
    // frames below count it from 1 to 3.
    EXPECT_EQ(CallsOf("ProcessFrame"), (std::vector<std::string> {"1:ProcessFrame:0", "2:ProcessFrame:0"}));
    EXPECT_EQ(ScriptCallLog::LastPlayerData(), playerData);

    Calls().clear();
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(CallsOf("ProcessFrame"),
        (std::vector<std::string> {"1:ProcessFrame:1", "2:ProcessFrame:1", "1:ProcessFrame:2", "2:ProcessFrame:2",
            "1:ProcessFrame:3", "2:ProcessFrame:3"}));
    // Two nodes over three frames make 6; the two calls from the bind were cleared with the log.
    EXPECT_EQ(CallsOf("PrepareFrame").size(), 6u);
}

TEST_F(DirectorTest, TheTimeModesStepByScaledOrUnscaledTimeAndCountStepsAtDeltaZero)
{
    struct Case
    {
        DirectorTimeMode mode;
        float timeScale;
        bool unscaled;
    };
    // With the scale at 0 in the last case the expected time stays 0, yet the update id must still
    // reach 3. That separates counting steps from adding time.
    for (const Case& test : {Case {kDirectorTimeModeGameTime, 0.5f, false}, Case {kDirectorTimeModeDefault, 0.5f, false},
             Case {kDirectorTimeModeUnscaledGameTime, 0.5f, true}, Case {kDirectorTimeModeGameTime, 0.0f, false}})
    {
        TestDirectorPlayer& player = MakePlayer();
        player.timeMode = test.mode;
        player.Play(MakeNode(), nullptr);
        time.SetTimeScale(test.timeScale);
        double expected = 0.0;
        for (int frame = 1; frame <= 3; ++frame)
        {
            Frame();
            // Read after the frame, so it is the delta that frame used. The sum is built up
            // independently of the binding and compared within a small tolerance.
            expected += test.unscaled ? time.GetUnscaledDeltaTime() : double(time.GetDeltaTime());
            const PlayableFrameInfo& info = player.GetBinding()->GetFrameInfo();
            EXPECT_EQ(info.updateId, uint32_t(frame)) << "mode " << test.mode << ", scale " << test.timeScale;
            EXPECT_NEAR(info.time, expected, 1e-6) << "mode " << test.mode << ", scale " << test.timeScale;
            // The scale is reported as it is set even in the unscaled mode, where it has no effect
            // on the time.
            EXPECT_EQ(info.timeScale, test.timeScale);
        }
        EXPECT_EQ(player.GetTime(), player.GetBinding()->GetFrameInfo().time);
        player.Stop();
        // The last case leaves the scale at 0, which would stop scaled time for whatever runs
        // next.
        time.SetTimeScale(1.0f);
    }
}

TEST_F(DirectorTest, AStageZeroBindingAdvancesAndPreparesOncePerFixedStep)
{
    TestDirectorPlayer& player = MakePlayer();
    player.stage = kDirectorStageFixedPrepare;
    player.Play(MakeNode<PrepareOnlyNode>(4), nullptr);
    ASSERT_EQ(Manager().GetFixedTimeBindings().size(), 1u);
    Calls().clear();

    const double fixedBefore = time.GetFixedTime();
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    // The number of fixed steps is derived from the fixed time that passed. Adding 0.5 before the
    // cast rounds to the nearest step: a quotient of 7.9999 gives 8, where plain truncation would
    // give 7.
    const int steps = int((time.GetFixedTime() - fixedBefore) / double(time.GetFixedDeltaTime()) + 0.5);
    // More steps than frames are needed for the test to mean something: with equal numbers, a
    // binding advanced once per frame would pass too.
    ASSERT_GT(steps, 5) << "frames of 1/30 s over steps of 0.02 s";
    const PlayableFrameInfo& info = player.GetBinding()->GetFrameInfo();
    EXPECT_EQ(info.updateId, uint32_t(steps));
    EXPECT_NEAR(info.time, steps * double(time.GetFixedDeltaTime()), 1e-6);
    EXPECT_EQ(int(Calls().size()), steps) << "stage 0 runs in every fixed step";
}

TEST_F(DirectorTest, OnGraphChangedFollowsTheShapeOfTheReachedGraphNotItsWeights)
{
    Playable* root = MakeNode(1);
    Playable* input = MakeNode(2);
    ASSERT_TRUE(Playable::Connect(input, root, -1, -1));
    TestDirectorPlayer& player = MakePlayer();
    player.Play(root, nullptr);
    Frame();
    EXPECT_EQ(player.graphChanges, 0) << "nothing changed since the bind";

    // Hung two levels below the root, so the change is found by following the graph and not by
    // looking at the root's ports alone.
    ASSERT_TRUE(Playable::Connect(MakeNode(3), input, -1, -1));
    Frame();
    EXPECT_EQ(player.graphChanges, 1);
    EXPECT_NE(player.GetBinding()->GetFrameInfo().flags & PlayableFrameInfo::kGraphChanged, 0u);
    Frame();
    EXPECT_EQ(player.graphChanges, 1);
    // The changed flag lasts for one frame; the next unchanged walk leaves no flag set.
    EXPECT_EQ(player.GetBinding()->GetFrameInfo().flags, 0u);

    input->SetInputWeight(0, 0.5f);
    Frame();
    input->SetInputWeight(0, 0.7f);
    Frame();
    EXPECT_EQ(player.graphChanges, 1) << "weights are not part of the shape";

    // A playing input of weight 0 is still entered by the prepare walk, so what hangs below it
    // counts; the process walk does not enter it.
    root->SetInputWeight(0, 0.0f);
    // A recording node, so that a visit would show in the log. Its connection is the one change of
    // shape here, as setting the root's weight to 0 does not count as one.
    Playable* hidden = MakeNode<RecordingNode>(4);
    ASSERT_TRUE(Playable::Connect(hidden, input, -1, -1));
    Calls().clear();
    Frame();
    EXPECT_EQ(player.graphChanges, 2);
    EXPECT_TRUE(Calls().empty()) << "weight 0 reaches no visit";
}

TEST_F(DirectorTest, ABindingRegisteredInsideAStageJoinsAtTheNextStageRun)
{
    TestDirectorPlayer& first = MakePlayer();
    TestDirectorPlayer& second = MakePlayer();
    Playable* secondRoot = MakeNode<RecordingNode>(2);
    first.Play(MakeNode<RecordingNode>(1), nullptr);
    bool played = false;
    ScriptCallLog::ProcessHook() = [&] {
        // The second player's node runs the same hook once it is processed; without this flag it
        // would call Play again from inside the stage.
        if (played)
            return;
        played = true;
        second.Play(secondRoot, nullptr);
        EXPECT_EQ(Manager().GetFrameTimeBindings().size(), 1u) << "queued while the stage runs";
    };
    Manager().RunStage(kDirectorStageProcessFrame);
    ASSERT_TRUE(played);
    // The end of the stage does not take in the queue, so the new binding is still missing here.
    EXPECT_EQ(Manager().GetFrameTimeBindings().size(), 1u);
    Calls().clear();

    // Neither player has a callback in stage 5, so this run registers the waiting binding without
    // processing any node.
    Manager().RunStage(5);
    EXPECT_EQ(Manager().GetFrameTimeBindings().size(), 2u) << "registered by the next run of any stage";
    EXPECT_TRUE(CallsOf("ProcessFrame").empty());
    Manager().RunStage(kDirectorStageProcessFrame);
    EXPECT_EQ(CallsOf("ProcessFrame"), (std::vector<std::string> {"1:ProcessFrame:0", "2:ProcessFrame:0"}));
}

// Kept outside the test because a stage callback is a plain function pointer and cannot capture
// locals. The test that reads it clears it first.
std::vector<size_t> gGroupCallSizes;
// Receives all entries of its group in one call, so each push stands for one group call and its
// value for the number of entries.
void CountingStageCallback(dynamic_array<DirectorStageEntry>& entries)
{
    gGroupCallSizes.push_back(entries.size());
}

TEST_F(DirectorTest, StageCallbacksOfOneFunctionAndStageShareOneGroup)
{
    gGroupCallSizes.clear();
    TestDirectorPlayer& first = MakePlayer();
    TestDirectorPlayer& second = MakePlayer();
    for (TestDirectorPlayer* player : {&first, &second})
    {
        player->extraCallbacks = {{&CountingStageCallback, 5}};
        player->Play(MakeNode(), nullptr);
    }
    // Two players each add the same function to stage 5: one group with two entries, hence one
    // call that sees a size of 2, not two calls that see 1.
    EXPECT_EQ(Manager().GetCallbackGroupCount(5), 1);
    EXPECT_EQ(Manager().GetCallbackGroupEntries(5, 0).size(), 2u);
    EXPECT_EQ(Manager().GetCallbackGroupCount(kDirectorStageProcessFrame), 1);
    EXPECT_EQ(Manager().GetCallbackGroupEntries(kDirectorStageProcessFrame, 0).size(), 2u);
    Manager().RunStage(5);
    EXPECT_EQ(gGroupCallSizes, std::vector<size_t> {2});

    first.Stop();
    Manager().RunStage(5);
    EXPECT_EQ(gGroupCallSizes, (std::vector<size_t> {2, 1})) << "a released binding's entries leave at the next run";
}

TEST_F(DirectorTest, StagesOutsideTheSevenAreIgnored)
{
    TestDirectorPlayer& player = MakePlayer();
    // The count itself is the first value past the last stage, and -1 below covers the other end.
    // An invalid stage on the player falls back to the process stage, while extra callbacks with
    // an invalid stage are dropped.
    player.stage = kDirectorStageCount;
    player.extraCallbacks = {{&CountingStageCallback, kDirectorStageCount}, {&CountingStageCallback, -1}};
    player.Play(MakeNode(), nullptr);
    EXPECT_EQ(player.GetBinding()->GetStage(), kDirectorStageProcessFrame);
    // Groups outlive their entries, so the entries are counted.
    for (int stage = 0; stage < kDirectorStageCount; ++stage)
    {
        // Summed over all stages, so a callback that was clamped into a valid stage instead of
        // dropped would show up. The one entry expected is the player's own in the process stage.
        size_t entries = 0;
        for (int group = 0; group < Manager().GetCallbackGroupCount(stage); ++group)
            entries += Manager().GetCallbackGroupEntries(stage, group).size();
        EXPECT_EQ(entries, stage == kDirectorStageProcessFrame ? 1u : 0u) << stage;
    }
}

TEST_F(DirectorTest, PlayingANullRootLogsAndLeavesAnEmptyRegisteredBinding)
{
    TestDirectorPlayer& player = MakePlayer();
    player.Play(nullptr, nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string> {"The playable you are trying to bind is null."});
    ASSERT_NE(player.GetBinding(), nullptr);
    EXPECT_TRUE(player.GetBinding()->IsRegistered());
    EXPECT_TRUE(player.GetBinding()->GetPlayers().empty());
    EXPECT_EQ(player.GetTime(), 0.0);
    Frame();
    // A binding without roots still has its clock advanced by the frame.
    EXPECT_GT(player.GetTime(), 0.0);

    // Made by hand with no player to hold it, so the test has to release it itself. Here the root
    // is valid and the player null, and Bind must keep no root.
    DirectorBinding* binding = DirectorBinding::Create();
    binding->Bind(MakeNode(), nullptr, -1, nullptr);
    EXPECT_TRUE(Logged("The player you are trying to bind is null."));
    EXPECT_TRUE(binding->GetRoots().empty());
    binding->Release();
}

TEST_F(DirectorTest, ASecondPlayReleasesTheFirstBinding)
{
    TestDirectorPlayer& player = MakePlayer();
    // Compared as a difference, so bindings that already exist do not matter.
    const int liveBefore = DirectorBinding::GetLiveCount();
    player.Play(MakeNode<RecordingNode>(1), nullptr);
    player.Play(MakeNode<RecordingNode>(2), nullptr);
    // Outside a stage run, Play registers at once, so both bindings are listed until a run removes
    // the released one.
    EXPECT_EQ(Manager().GetFrameTimeBindings().size(), 2u) << "the first leaves at the next stage run";
    Calls().clear();
    Manager().RunStage(kDirectorStageProcessFrame);
    EXPECT_EQ(Manager().GetFrameTimeBindings().size(), 1u);
    EXPECT_EQ(DirectorBinding::GetLiveCount(), liveBefore + 1) << "the first is freed";
    // The released binding is dropped before the stage makes its calls, so node 1 is not processed
    // one last time.
    EXPECT_EQ(CallsOf("ProcessFrame"), std::vector<std::string> {"2:ProcessFrame:0"});
}

TEST_F(DirectorTest, ASceneLoadReleasesEveryScriptMadeNodeAndTheCallbackCache)
{
    ScriptingObjectPtr wrappers[] = {MakeWrapper(managed::ClassOf<RecordingNode>(), 1),
        MakeWrapper(managed::ClassOf<PrepareOnlyNode>(), 2), MakeWrapper(managed::ClassOf<PlainNode>(), 3)};
    Manager().RunStage(kDirectorStageProcessFrame);
    EXPECT_EQ(Manager().GetLivePlayables().size(), 3u);
    // Three classes but two cache entries, since PlainNode has no script callbacks to store.
    EXPECT_EQ(Manager().GetScriptCallbacksCount(), 2);

    GetGlobalCallbacks().earlierScenesUnloadedForSingleLoad.Invoke();
    // No stage runs between the event and these checks: the nodes, the live list and the cache
    // must all be emptied by the event itself.
    for (ScriptingObjectPtr wrapper : wrappers)
        EXPECT_EQ(NodeOf(wrapper), nullptr);
    EXPECT_TRUE(Manager().GetLivePlayables().empty());
    EXPECT_EQ(Manager().GetScriptCallbacksCount(), 0);
}

TEST_F(DirectorTest, ScriptCallbacksAreFoundOncePerClassAndInherited)
{
    Playable* recording = MakeNode<RecordingNode>();
    Playable* derived = MakeNode<DirectorTests::DerivedRecordingNode>();
    Playable* again = MakeNode<RecordingNode>();
    Playable* plain = MakeNode<PlainNode>();
    // Indices follow the order in which classes are first seen, starting at 1, and -1 marks a
    // class without callbacks. Creating the derived node first would swap the two indices.
    EXPECT_EQ(recording->GetCallbackIndex(), 1);
    EXPECT_EQ(again->GetCallbackIndex(), 1);
    // The derived class gets an entry of its own although its callbacks are inherited, so four
    // nodes of three classes fill two entries.
    EXPECT_EQ(derived->GetCallbackIndex(), 2);
    EXPECT_EQ(plain->GetCallbackIndex(), -1);
    // Having no script callbacks is what lets a node be walked on a worker thread.
    EXPECT_TRUE(plain->IsThreadSafe());
    EXPECT_FALSE(derived->IsThreadSafe());
    EXPECT_EQ(Manager().GetScriptCallbacksCount(), 2);
}

TEST_F(DirectorTest, SetTimeAndPlayStateStopBeforeTheInputsWhenTheClassLacksTheMethod)
{
    // The two parents differ in why they lack the methods. PrepareOnlyNode has script callbacks
    // but not these two, which ends the call at that node; PlainNode has none at all, so the call
    // passes on to its inputs.
    Playable* prepareOnly = MakeNode<PrepareOnlyNode>(1);
    Playable* plain = MakeNode<PlainNode>(2);
    Playable* underPrepareOnly = MakeNode<RecordingNode>(3);
    Playable* underPlain = MakeNode<RecordingNode>(4);
    ASSERT_TRUE(Playable::Connect(underPrepareOnly, prepareOnly, -1, -1));
    ASSERT_TRUE(Playable::Connect(underPlain, plain, -1, -1));

    prepareOnly->SetTime(2.0);
    plain->SetTime(2.0);
    prepareOnly->SetPlayState(kPlayStatePaused);
    plain->SetPlayState(kPlayStatePaused);
    // Just node 4, below the plain node, is reached; node 3 hears neither call and keeps playing.
    EXPECT_EQ(Calls(), (std::vector<std::string> {"4:OnSetTime:2.000000", "4:OnSetPlayState:0"}));
    EXPECT_EQ(prepareOnly->GetPlayState(), kPlayStatePaused) << "the state is stored before the early end";
    EXPECT_EQ(underPrepareOnly->GetPlayState(), kPlayStatePlaying);
    EXPECT_EQ(underPlain->GetPlayState(), kPlayStatePaused);
}

TEST_F(DirectorTest, AScriptExceptionIsLoggedAndTheWalkGoesOn)
{
    Playable* root = MakeNode<ThrowingNode>(1);
    // The child is visited after the throwing root, so its entry in the log proves that the
    // exception did not end the walk.
    ASSERT_TRUE(Playable::Connect(MakeNode<RecordingNode>(2), root, -1, -1));
    TestDirectorPlayer& player = MakePlayer();
    player.Play(root, nullptr);
    Manager().RunStage(kDirectorStageProcessFrame);
    EXPECT_EQ(CallsOf("ProcessFrame"), (std::vector<std::string> {"1:ProcessFrame:0", "2:ProcessFrame:0"}));
    EXPECT_TRUE(Logged("node failed"));
}

// Fault mended: a released node stays in the ports of its neighbours and in the bindings that
// play it; the next walk would read freed memory.
TEST_F(DirectorTest, AReleasedNodeIsCutOutOfItsGraphAndItsBindings)
{
    // The released node sits in the middle, so it has to be cut from a neighbour on each side: the
    // root's input port and the leaf's output port.
    Playable* root = MakeNode<RecordingNode>(1);
    Playable* middle = MakeNode<RecordingNode>(2);
    Playable* leaf = MakeNode<RecordingNode>(3);
    ASSERT_TRUE(Playable::Connect(middle, root, -1, -1));
    ASSERT_TRUE(Playable::Connect(leaf, middle, -1, -1));
    TestDirectorPlayer& player = MakePlayer();
    player.Play(root, nullptr);

    ScriptingObjectPtr middleWrapper = WrapperOf(middle);
    Call<void (*)(ScriptingObjectPtr)>("ReleaseEnginePlayable")(middleWrapper);
    EXPECT_EQ(NodeOf(middleWrapper), nullptr) << "the wrapper lets go at once";
    Calls().clear();
    Manager().RunStage(kDirectorStageProcessFrame);
    EXPECT_EQ(root->GetInputPort(0).node, nullptr);
    EXPECT_EQ(leaf->GetOutputPort(0).node, nullptr);
    // The leaf is alive but no longer reachable, as its one path to the root ran through the
    // released node.
    EXPECT_EQ(CallsOf("ProcessFrame"), std::vector<std::string> {"1:ProcessFrame:0"});

    Call<void (*)(ScriptingObjectPtr)>("ReleaseEnginePlayable")(WrapperOf(root));
    Calls().clear();
    Frame();
    EXPECT_TRUE(Calls().empty()) << "a released root is walked no more";
}

TEST_F(DirectorTest, AReleasedNodeLeavesEvenAnInputWhoseOutputConnectionFailed)
{
    Playable* source = MakeNode(1);
    Playable* consumer = MakeNode(2);
    Playable* refused = MakeNode(3);
    ASSERT_TRUE(Playable::Connect(source, consumer, -1, -1));
    // The source's output is already taken by the consumer, so this call fails but still leaves
    // the source in the input port of the refused node.
    ASSERT_FALSE(Playable::Connect(source, refused, -1, -1));
    ASSERT_EQ(refused->GetInputPort(0).node, source) << "the input side stays";
    Manager().RunStage(kDirectorStageProcessFrame);

    Call<void (*)(ScriptingObjectPtr)>("ReleaseEnginePlayable")(WrapperOf(source));
    Manager().RunStage(kDirectorStageProcessFrame);
    EXPECT_EQ(consumer->GetInputPort(0).node, nullptr);
    // Following the source's output ports finds the consumer alone; this holder has to be found
    // another way, or its port would keep a pointer to a freed node.
    EXPECT_EQ(refused->GetInputPort(0).node, nullptr) << "its output never named this holder";
}

// Fault mended: a graph bound as thread-safe that later gains a script node must not be walked
// on a worker thread, where its script callbacks would run.
TEST_F(DirectorTest, AWorkerGraphThatGainsAScriptNodeMovesToTheMainThread)
{
    // A plain node has no script callbacks, so the graph starts among the worker entries.
    Playable* root = MakeNode<PlainNode>(1);
    TestDirectorPlayer& player = MakePlayer();
    player.Play(root, nullptr);
    ASSERT_EQ(Manager().GetWorkerEntries(kDirectorStageProcessFrame).size(), 1u);
    ASSERT_EQ(Manager().GetMainEntries(kDirectorStageProcessFrame).size(), 0u);

    ASSERT_TRUE(Playable::Connect(MakeNode<RecordingNode>(2), root, -1, -1));
    // One run has to notice the new node and move the entry before anything is called; the process
    // stage is where the graph would otherwise go to a worker.
    Manager().RunStage(kDirectorStageProcessFrame);
    EXPECT_EQ(Manager().GetWorkerEntries(kDirectorStageProcessFrame).size(), 0u);
    EXPECT_EQ(Manager().GetMainEntries(kDirectorStageProcessFrame).size(), 1u);
    EXPECT_EQ(CallsOf("PrepareFrame"), std::vector<std::string> {"2:PrepareFrame:0"});
    // The log keeps the thread of the last prepare call, which must be the one running this test.
    EXPECT_EQ(ScriptCallLog::LastPrepareThread(), std::this_thread::get_id());
    EXPECT_EQ(player.graphChanges, 1);
}

TEST_F(DirectorTest, AManualTimeBindingIsNeitherListedNorAdvanced)
{
    TestDirectorPlayer& player = MakePlayer();
    player.timeMode = kDirectorTimeModeManual;
    player.Play(MakeNode(), nullptr);
    // Being registered and being listed for time are separate: a manual binding belongs to the
    // manager, but a frame leaves its update id at 0.
    EXPECT_TRUE(player.GetBinding()->IsRegistered());
    EXPECT_TRUE(Manager().GetFrameTimeBindings().empty());
    Frame();
    EXPECT_EQ(player.GetBinding()->GetFrameInfo().updateId, 0u);
    player.Stop();
}

// Fault mended: a binding released before it was ever registered went on no queue and was never
// freed.
TEST_F(DirectorTest, ABindingReleasedBeforeRegistrationIsFreed)
{
    Playable* root = MakeNode();
    TestDirectorPlayer& player = MakePlayer();
    ScriptingObjectPtr playerData = MakeWrapper(managed::ClassOf<PlainNode>(), 1);
    Manager().RunStage(kDirectorStageProcessFrame);
    // Counted after a stage run, so bindings released earlier are already freed and cannot hide a
    // leak of the one made below.
    const int before = DirectorBinding::GetLiveCount();

    DirectorBinding* binding = DirectorBinding::Create();
    binding->SetTimeMode(kDirectorTimeModeManual);
    // Bound directly and not through Play, so the binding is still unregistered when it is
    // released.
    binding->Bind(root, &player, -1, playerData);
    binding->Release();
    Manager().RunStage(kDirectorStageProcessFrame);
    EXPECT_EQ(DirectorBinding::GetLiveCount(), before);
}

// Fault mended: ticks divided in integers held the time at whole seconds.
TEST_F(DirectorTest, TickTimeIsTheTickCountOverTheRateInFloatingPoint)
{
    DirectorBinding* binding = DirectorBinding::Create();
    binding->GetFrameInfo().tickRate = 60;
    binding->AdvanceTime(0.5f);
    // 0.5 s at 60 ticks per second is 30 ticks, and 30 / 60 gives back 0.5 s.
    EXPECT_EQ(binding->GetFrameInfo().tickCount, 30u);
    EXPECT_DOUBLE_EQ(binding->GetFrameInfo().time, 0.5);
    binding->AdvanceTime(0.26f);
    // 0.26 s is 15.6 ticks, of which 15 whole ones count: 30 becomes 45, and the time is 45 / 60 =
    // 0.75 s, not 0.76 s. The last tick count holds the value from before this step.
    EXPECT_EQ(binding->GetFrameInfo().tickCount, 45u);
    EXPECT_DOUBLE_EQ(binding->GetFrameInfo().time, 0.75);
    EXPECT_EQ(binding->GetFrameInfo().lastTickCount, 30u);
    binding->Release();
}

TEST_F(DirectorTest, ADestroyedPlayerLeavesTheListsAtOnce)
{
    TestDirectorPlayer& player = MakePlayer();
    player.Play(MakeNode(), nullptr);
    // No stage runs after this call. Unlike a stopped binding, which leaves at the next run, this
    // one must be gone at once, since its player is going away.
    Manager().OnPlayerCleanup(&player);
    EXPECT_TRUE(Manager().GetFrameTimeBindings().empty());
    EXPECT_TRUE(Manager().GetWorkerEntries(kDirectorStageProcessFrame).empty());
}

TEST_F(DirectorTest, TheWalkHashMixesNodeAndPortPosition)
{
    // Nodes on the stack, walked directly without manager, player or binding, so the hash depends
    // on nothing but their addresses and ports.
    Playable root, a, b;
    ASSERT_TRUE(Playable::Connect(&a, &root, -1, -1));
    ASSERT_TRUE(Playable::Connect(&b, &root, -1, -1));
    PlayableFrameInfo frame;
    PlayableGraphVisitor visitor;
    visitor.visit = &PrepareFrameVisit;
    visitor.followPlaying = 1;
    WalkPlayableGraph(visitor, frame, &root, nullptr, nullptr, 0, nullptr, 1.0f);
    // Each connected input adds its node and port by exclusive or; the root adds nothing.
    EXPECT_EQ(visitor.hash, PlayablePortHash(&a, 0) ^ PlayablePortHash(&b, 1));
    // Swapping the two inputs must change the hash. Without the port mixed in, a ^ b and b ^ a
    // would be equal and the swap would go unnoticed.
    EXPECT_NE(PlayablePortHash(&a, 0) ^ PlayablePortHash(&b, 1), PlayablePortHash(&b, 0) ^ PlayablePortHash(&a, 1));
    // The rotation is the port plus one, so port 63 comes to a full turn and leaves the plain
    // product. It has to be reduced to 0 first, as shifting a 64-bit value by 64 is undefined.
    EXPECT_EQ(PlayablePortHash(&a, 63), uint64_t(reinterpret_cast<uintptr_t>(&a)) * 0x106689d45497fdb5ull)
        << "port 63 rotates by 64 mod 64";
}
} // namespace
