/*
 * Calls the engine functions behind the script-side Playable class as scripts would, through
 * function pointers looked up by name, and checks results, exceptions and the effect on the native
 * nodes. Each test makes script wrappers, most of them bound to a node, and passes the wrappers,
 * not the nodes, to the calls. The pointer type given to Call must match the bound function
 * exactly, because nothing checks it at the call. Null is an error for calls that need a node, but
 * is accepted by connecting, disconnecting and releasing.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Runtime/AnimationClips/Tests/DirectorTestSupport.h"
#include "Runtime/Mono/ScriptingAPI.h"

namespace
{
using DirectorTests::PlainNode;
using DirectorTests::RecordingNode;
using ScriptPlayableList = managed::List<RadirEngine::Playable*>;

using InstanceCall = void (*)(ScriptingObjectPtr);
using IndexCall = ScriptingObjectPtr (*)(ScriptingObjectPtr, int32_t);
using ArrayCall = ScriptingArrayPtr (*)(ScriptingObjectPtr);
using CountCall = int32_t (*)(ScriptingObjectPtr);
using ListCall = void (*)(ScriptingObjectPtr, ScriptingObjectPtr);

// Adds two ways to copy script-side collections into a vector, so that an array and a list can be
// compared with the same expected wrappers, null entries included.
class PlayableBindingCallsTest : public PlayableTest
{
protected:
    static std::vector<ScriptingObjectPtr> Elements(ScriptingArrayPtr array)
    {
        std::vector<ScriptingObjectPtr> elements;
        for (uint32_t i = 0; i < ScriptingArrayGetLength(array); ++i)
            elements.push_back(static_cast<ScriptingObjectPtr>(ScriptingArrayGetRef(array, i)));
        return elements;
    }
    // Goes by the list's size and not by the length of its items array, which may have spare slots
    // behind the last element.
    static std::vector<ScriptingObjectPtr> Elements(ScriptPlayableList* list)
    {
        std::vector<ScriptingObjectPtr> elements;
        for (int32_t i = 0; i < list->size; ++i)
            elements.push_back(list->items->Data()[i]);
        return elements;
    }
};

// Covers a wrapper that never got a node and a null wrapper: both must raise the same exception
// with the same text. A binding that skips the check would use a null node instead of raising.
TEST_F(PlayableBindingCallsTest, AnUnboundPlayableRaisesGetRefOnEveryInstanceCall)
{
    const std::string getRef = "System.NullReferenceException: GetRef";
    ScriptingObjectPtr unbound = ScriptingObjectNew(managed::ClassOf<PlainNode>());
    // A real list, so that the two list calls get past their own null check and reach the handle
    // check.
    ScriptPlayableList* list = ScriptPlayableList::New();
    for (ScriptingObjectPtr wrapper : {unbound, ScriptingObjectPtr(nullptr)})
    {
        EXPECT_EQ(Raised([&] { Call<intptr_t (*)(ScriptingObjectPtr)>("GetUniqueIDInternal")(wrapper); }), getRef);
        EXPECT_EQ(Raised([&] { Call<bool (*)(ScriptingObjectPtr, int32_t, float)>("SetInputWeightInternal")(wrapper, 0, 1.0f); }), getRef);
        EXPECT_EQ(Raised([&] { Call<float (*)(ScriptingObjectPtr, int32_t)>("GetInputWeightInternal")(wrapper, 0); }), getRef);
        EXPECT_EQ(Raised([&] { Call<double (*)(ScriptingObjectPtr)>("get_time")(wrapper); }), getRef);
        EXPECT_EQ(Raised([&] { Call<void (*)(ScriptingObjectPtr, double)>("set_time")(wrapper, 1.0); }), getRef);
        EXPECT_EQ(Raised([&] { Call<CountCall>("get_state")(wrapper); }), getRef);
        EXPECT_EQ(Raised([&] { Call<void (*)(ScriptingObjectPtr, int32_t)>("set_state")(wrapper, 0); }), getRef);
        EXPECT_EQ(Raised([&] { Call<IndexCall>("GetInput")(wrapper, 0); }), getRef);
        EXPECT_EQ(Raised([&] { Call<ArrayCall>("GetInputs")(wrapper); }), getRef);
        EXPECT_EQ(Raised([&] { Call<CountCall>("get_inputCount")(wrapper); }), getRef);
        EXPECT_EQ(Raised([&] { Call<CountCall>("get_outputCount")(wrapper); }), getRef);
        EXPECT_EQ(Raised([&] { Call<InstanceCall>("ClearInputs")(wrapper); }), getRef);
        EXPECT_EQ(Raised([&] { Call<IndexCall>("GetOutput")(wrapper, 0); }), getRef);
        EXPECT_EQ(Raised([&] { Call<ArrayCall>("GetOutputs")(wrapper); }), getRef);
        EXPECT_EQ(Raised([&] { Call<ListCall>("GetInputsInternal")(wrapper, list); }), getRef);
        EXPECT_EQ(Raised([&] { Call<ListCall>("GetOutputsInternal")(wrapper, list); }), getRef);
    }
}

// Both arguments are wrong here, the wrapper unbound and the list null, so the message shows which
// check comes first. Swapping the two checks would change the exception a script sees.
TEST_F(PlayableBindingCallsTest, ANullResultsListIsRefusedBeforeTheHandleCheck)
{
    ScriptingObjectPtr unbound = ScriptingObjectNew(managed::ClassOf<PlainNode>());
    for (const char* call : {"GetInputsInternal", "GetOutputsInternal"})
    {
        EXPECT_EQ(Raised([&] { Call<ListCall>(call)(unbound, nullptr); }),
            "System.ArgumentException: The results list cannot be null")
            << call;
    }
}

// This is the only test that draws ids, so its program's counter starts here.
TEST_F(PlayableBindingCallsTest, UniqueIdsCountUpFromOne)
{
    auto generate = Call<int32_t (*)()>("GenerateUniqueId");
    const int32_t first = generate();
    EXPECT_EQ(generate(), first + 1);
    EXPECT_EQ(generate(), first + 2);
    // The absolute value is checked only when this test runs alone in its process; in a longer run
    // the two steps from the first id are all that is required.
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 1)
    {
        EXPECT_EQ(first, 1);
    }
}

// Release works in two steps. The wrapper loses its node immediately, so scripts can no longer
// reach it, while the node stays in the manager's live list until a stage runs.
TEST_F(PlayableBindingCallsTest, ReleasingClearsTheHandleAtOnceAndDestroysTheNodeAtTheNextStage)
{
    ScriptingObjectPtr wrapper = MakeWrapper(managed::ClassOf<PlainNode>(), 1);
    Playable* node = NodeOf(wrapper);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Call<intptr_t (*)(ScriptingObjectPtr)>("GetUniqueIDInternal")(wrapper), reinterpret_cast<intptr_t>(node));
    // The live list is known to hold exactly this node before the release, so an empty list at the
    // end can only come from the release.
    GetDirectorManager().RunStage(3);
    ASSERT_EQ(GetDirectorManager().GetLivePlayables().size(), 1u);

    auto release = Call<InstanceCall>("ReleaseEnginePlayable");
    release(wrapper);
    EXPECT_EQ(NodeOf(wrapper), nullptr);
    // A second release finds no handle, and a null wrapper has none; neither may raise or release
    // anything again.
    release(wrapper);
    release(nullptr);
    EXPECT_EQ(GetDirectorManager().GetLivePlayables().size(), 1u) << "destroyed at the next stage run";
    GetDirectorManager().RunStage(3);
    EXPECT_TRUE(GetDirectorManager().GetLivePlayables().empty());
}

TEST_F(PlayableBindingCallsTest, PortsReadAsScriptPlayablesWithNullForEmptyPorts)
{
    ScriptingObjectPtr mixer = MakeWrapper(managed::ClassOf<PlainNode>(), 1);
    ScriptingObjectPtr first = MakeWrapper(managed::ClassOf<PlainNode>(), 2);
    ScriptingObjectPtr second = MakeWrapper(managed::ClassOf<PlainNode>(), 3);
    auto connect = Call<bool (*)(ScriptingObjectPtr, ScriptingObjectPtr, int32_t, int32_t)>("ConnectInternal");
    ASSERT_TRUE(connect(first, mixer, -1, -1));
    ASSERT_TRUE(connect(second, mixer, -1, -1));
    // A null source still adds an input port, which gives the mixer three ports with the last one
    // empty.
    ASSERT_TRUE(connect(nullptr, mixer, -1, -1)) << "an empty third port";
    EXPECT_FALSE(connect(first, second, -1, -1)) << "first already feeds the mixer";

    auto getInput = Call<IndexCall>("GetInput");
    EXPECT_EQ(getInput(mixer, 0), first);
    // An empty port and an index out of range both read as null. A caller that has to tell them
    // apart needs get_inputCount, which counts the empty port.
    EXPECT_EQ(getInput(mixer, 2), nullptr);
    EXPECT_EQ(getInput(mixer, -1), nullptr);
    EXPECT_EQ(getInput(mixer, 3), nullptr);
    EXPECT_EQ(Call<IndexCall>("GetOutput")(first, 0), mixer);
    EXPECT_EQ(Call<CountCall>("get_inputCount")(mixer), 3);
    EXPECT_EQ(Call<CountCall>("get_outputCount")(mixer), 1);

    const std::vector<ScriptingObjectPtr> inputs {first, second, nullptr};
    ScriptingArrayPtr array = Call<ArrayCall>("GetInputs")(mixer);
    // The array's element type is the Playable base class, not the PlainNode class of the wrappers
    // in it, so scripts can rely on one array type whatever the nodes are.
    EXPECT_EQ(ScriptingObjectGetClass(reinterpret_cast<ScriptingObjectPtr>(array)),
        ScriptingArrayClassGet(managed::ClassOf<RadirEngine::Playable>(), 1));
    EXPECT_EQ(Elements(array), inputs);
    EXPECT_EQ(Elements(Call<ArrayCall>("GetOutputs")(second)), std::vector<ScriptingObjectPtr> {mixer});

    ScriptPlayableList* list = ScriptPlayableList::New();
    const int32_t version = list->version;
    Call<ListCall>("GetInputsInternal")(mixer, list);
    EXPECT_EQ(Elements(list), inputs);
    // The native side writes straight into the list, so it has to change the version itself;
    // script enumerators compare it to notice that the list changed under them.
    EXPECT_NE(list->version, version);
    // Filling the same list again must replace its contents: three entries become one. The mixer
    // feeds nothing, yet its single output port exists and gives one null entry.
    Call<ListCall>("GetOutputsInternal")(mixer, list);
    EXPECT_EQ(Elements(list), std::vector<ScriptingObjectPtr> {nullptr}) << "the unbound output reads empty";

    // Disconnecting port 1 empties it on the mixer and also frees the output of the node that fed
    // it. The same call on a null wrapper is ignored.
    Call<void (*)(ScriptingObjectPtr, int32_t)>("DisconnectInternal")(mixer, 1);
    Call<void (*)(ScriptingObjectPtr, int32_t)>("DisconnectInternal")(nullptr, 1);
    EXPECT_EQ(getInput(mixer, 1), nullptr);
    EXPECT_EQ(Call<IndexCall>("GetOutput")(second, 0), nullptr);

    // Clearing removes the ports themselves, so the count drops from 3 to 0, whereas a disconnect
    // only empties a port. The output port is not affected.
    Call<InstanceCall>("ClearInputs")(mixer);
    EXPECT_EQ(Call<CountCall>("get_inputCount")(mixer), 0);
    EXPECT_EQ(Call<CountCall>("get_outputCount")(mixer), 1);
}

// The mixer is a plain node and its input a recording one, so the log shows what the mixer passes
// on to the nodes feeding it.
TEST_F(PlayableBindingCallsTest, WeightsTimeAndStateGoThroughTheNode)
{
    ScriptingObjectPtr mixer = MakeWrapper(managed::ClassOf<PlainNode>(), 1);
    ScriptingObjectPtr input = MakeWrapper(managed::ClassOf<RecordingNode>(), 2);
    ASSERT_TRUE(Call<bool (*)(ScriptingObjectPtr, ScriptingObjectPtr, int32_t, int32_t)>("ConnectInternal")(
        input, mixer, -1, -1));
    auto setWeight = Call<bool (*)(ScriptingObjectPtr, int32_t, float)>("SetInputWeightInternal");
    auto getWeight = Call<float (*)(ScriptingObjectPtr, int32_t)>("GetInputWeightInternal");
    EXPECT_TRUE(setWeight(mixer, 0, 0.25f));
    // The return value does not tell whether the weight was taken: -1 is dropped, 0.25 stays and
    // the call still gives true.
    EXPECT_TRUE(setWeight(mixer, 0, -1.0f)) << "refused silently, still true";
    EXPECT_EQ(getWeight(mixer, 0), 0.25f);
    // Since negative weights are not stored, -1 from the getter can only mean that the port does
    // not exist.
    EXPECT_EQ(getWeight(mixer, -1), -1.0f);
    EXPECT_EQ(getWeight(mixer, 1), -1.0f);

    Call<void (*)(ScriptingObjectPtr, double)>("set_time")(mixer, 1.5);
    EXPECT_EQ(Call<double (*)(ScriptingObjectPtr)>("get_time")(mixer), 0.0) << "a plain node keeps no time";
    Call<void (*)(ScriptingObjectPtr, int32_t)>("set_state")(mixer, kPlayStatePaused);
    EXPECT_EQ(Call<CountCall>("get_state")(mixer), kPlayStatePaused);
    EXPECT_EQ(Call<CountCall>("get_state")(input), kPlayStatePaused);
    // Only node 2 records. It got both the time and the state although both were set on the mixer,
    // and the time went through even though the mixer itself still reads 0.
    EXPECT_EQ(Calls(), (std::vector<std::string> {"2:OnSetTime:1.500000", "2:OnSetPlayState:0"}));
}
} // namespace
