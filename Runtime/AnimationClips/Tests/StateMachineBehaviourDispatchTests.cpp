/*
 * Checks how state messages from an animator controller reach the script behaviours attached to
 * its states. The fixture makes behaviours and registers them in a controller under a state id and
 * layer; a playable then clones them, and its dispatcher sends messages to the clones.
 * CreateStateMachineBehavioursFor has to run before a message is sent, since the dispatcher works
 * on the playable's own list. Calls are observed through a log shared by the test scripts, which
 * each teardown empties.
 */
#include "Runtime/AnimationClips/Tests/ControllerPlayableTestSupport.h"
#include "Runtime/AnimationClips/Tests/StateMachineBehaviourTestScripts.h"
#include "Runtime/Animator/Controller/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"

namespace
{
// Builds behaviours and controllers for the tests and resets the state shared by the test scripts,
// so that no test sees another's log or hook.
class BehaviourDispatchTest : public ControllerPlayableTest
{
protected:
    void TearDown() override
    {
        // The hook can hold references to locals of the test body, which are gone by now. It is
        // dropped before the base teardown, so that nothing torn down there can still run it.
        ControllerTests::OnExitHook() = nullptr;
        ControllerTests::BehaviourLog().clear();
        ControllerPlayableTest::TearDown();
    }

    // Makes a behaviour of the named test class. The tag is stored only for EnterNoter, whose log
    // lines carry it to tell several instances apart; for other classes it is ignored.
    MonoBehaviour& Behaviour(const char* className, int32_t tag = 0)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(
            Object::CreateByClassID(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(behaviour->GetInstanceID());
        ScriptingClassPtr klass = ScriptingClassFromName("", "ControllerTests", className);
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns one.
        EXPECT_NE(klass, nullptr) << className;
        // Through a script asset, as loaded behaviours are: clones bind by it.
        MonoScript* script = FindMonoScriptByClass(klass);
        // Takes the script already registered for the class if there is one, and makes one only
        // otherwise, so repeated calls for a class share it.
        behaviour->SetScript(PPtr<MonoScript>(script != nullptr ? script : CreateMonoScriptForClass(klass)));
        if (auto* noter = static_cast<ControllerTests::EnterNoter*>(behaviour->GetInstance());
            noter != nullptr && std::string(className) == "EnterNoter")
            noter->tag = tag;
        return *behaviour;
    }

    // One state of a one-layer controller with the behaviours attached to it, in order.
    AnimatorController& ControllerWith(std::initializer_list<MonoBehaviour*> behaviours, uint32_t stateID = 1001)
    {
        AnimatorController& controller = Controller({&Machine(2)}, {LayerSetup {0}});
        Attach(controller, behaviours, stateID);
        return controller;
    }
    // Fills three tables: the behaviours, the indices into them, and a range of indices per state
    // and layer. Two behaviours on state 1001 of a new controller give indices 0 and 1 and the
    // range {0, 2}; one more under id 555 would get {2, 1}. A behaviour named twice gets two
    // entries. Attaching again to the same id replaces its range, so earlier behaviours there are
    // no longer reached.
    void Attach(AnimatorController& controller, std::initializer_list<MonoBehaviour*> behaviours, uint32_t stateID)
    {
        StateMachineBehaviourVectorDescription& description = controller.m_StateMachineBehaviourVectorDescription;
        const uint32_t start = uint32_t(description.m_StateMachineBehaviourIndices.size());
        for (MonoBehaviour* behaviour : behaviours)
        {
            description.m_StateMachineBehaviourIndices.push_back(uint32_t(controller.m_StateMachineBehaviours.size()));
            controller.m_StateMachineBehaviours.push_back(PPtr<MonoBehaviour>(behaviour));
        }
        // Always layer 0, which is why a message for layer 1 finds nobody.
        description.m_StateMachineBehaviourRanges[StateKey {stateID, 0}]
            = StateRange {start, uint32_t(behaviours.size())};
    }

    // Only the full path id is set, because together with the layer it forms the key for the
    // lookup; the rest is zero.
    static AnimatorStateInfoRecord StateInfo(uint32_t fullPathID)
    {
        AnimatorStateInfoRecord info {};
        info.fullPathID = fullPathID;
        return info;
    }
    static std::vector<std::string>& Log() { return ControllerTests::BehaviourLog(); }
};
} // namespace

// Two playables on one controller must not share script state, so each gets its own copies. A
// shared behaviour is the exception: both lists name the original object.
TEST_F(BehaviourDispatchTest, EachAnimatorClonesItsBehavioursExceptSharedOnes)
{
    MonoBehaviour& own = Behaviour("EnterNoter", 3);
    MonoBehaviour& shared = Behaviour("SharedNoter");
    AnimatorController& controller = ControllerWith({&own, &shared});
    AnimatorControllerPlayable& first = PlayableOn(&controller);
    AnimatorControllerPlayable& second = PlayableOn(&controller);
    first.CreateStateMachineBehavioursFor(nullptr);
    second.CreateStateMachineBehavioursFor(nullptr);

    const dynamic_array<PPtr<MonoBehaviour>>& a = *first.GetStateMachineBehaviours();
    const dynamic_array<PPtr<MonoBehaviour>>& b = *second.GetStateMachineBehaviours();
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NE(a[0].GetInstanceID(), own.GetInstanceID());
    EXPECT_NE(a[0].GetInstanceID(), b[0].GetInstanceID());
    EXPECT_EQ(a[1].GetInstanceID(), shared.GetInstanceID());
    EXPECT_EQ(b[1].GetInstanceID(), shared.GetInstanceID());
    MonoBehaviour* clone = a[0];
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetHideFlags(), 61);
    EXPECT_EQ(clone->GetClass(), own.GetClass());

    // A created list is kept.
    first.CreateStateMachineBehavioursFor(nullptr);
    EXPECT_EQ((*first.GetStateMachineBehaviours())[0].GetInstanceID(), a[0].GetInstanceID());

    EXPECT_TRUE(first.GetDispatcher().SendStateMessage(StateInfo(1001), 0, kOnStateEnter));
    // The 3 was set on the original and is logged by the clone, so cloning carries field values
    // over. Calls follow the order of attachment.
    EXPECT_EQ(Log(), (std::vector<std::string> {"EnterNoter.OnStateEnter:3/1001/0", "SharedNoter.OnStateEnter:1001"}));

    // Copied first, because destroying empties the list that holds it. Afterwards the clone's id
    // leads nowhere, while the shared object, which the playable does not own, must still exist.
    const InstanceID cloneID = a[0].GetInstanceID();
    first.DestroyStateMachineBehaviours();
    EXPECT_TRUE(first.GetStateMachineBehaviours()->empty());
    EXPECT_EQ(Object::IDToPointer(cloneID), nullptr);
    EXPECT_NE(Object::IDToPointer(shared.GetInstanceID()), nullptr);
}

TEST_F(BehaviourDispatchTest, TheFourParameterFormAlsoReceivesThePlayable)
{
    MonoBehaviour& withPlayable = Behaviour("PlayableEnterNoter");
    MonoBehaviour& plain = Behaviour("EnterNoter", 5);
    // Puts the three-parameter form between two of the four-parameter form, so the argument list
    // has to be right for each behaviour, whatever the previous one took.
    AnimatorController& controller = ControllerWith({&withPlayable, &plain, &withPlayable});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    playable.CreateStateMachineBehavioursFor(nullptr);
    EXPECT_TRUE(playable.GetDispatcher().SendStateMessage(StateInfo(1001), 0, kOnStateEnter));
    // The playable of an Animator's graph has no wrapper of its own here: the argument is null.
    EXPECT_EQ(Log(),
        (std::vector<std::string> {"PlayableEnterNoter.OnStateEnter:1001/0/null", "EnterNoter.OnStateEnter:5/1001/0",
            "PlayableEnterNoter.OnStateEnter:1001/0/null"}));
}

TEST_F(BehaviourDispatchTest, OnlyEnabledBehavioursOfTheKeyWithTheMethodAreCalled)
{
    MonoBehaviour& disabled = Behaviour("EnterNoter", 1);
    MonoBehaviour& exitOnly = Behaviour("ExitNoter");
    MonoBehaviour& enabled = Behaviour("EnterNoter", 2);
    AnimatorController& controller = ControllerWith({&disabled, &exitOnly, &enabled});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    playable.CreateStateMachineBehavioursFor(nullptr);
    // The clone is disabled, not the original, as messages go to the clones. This has to follow
    // the creation of the list.
    MonoBehaviour* disabledClone = (*playable.GetStateMachineBehaviours())[0];
    ASSERT_NE(disabledClone, nullptr);
    disabledClone->SetEnabled(false);
    StateMachineBehaviourDispatcher& dispatcher = playable.GetDispatcher();

    EXPECT_TRUE(dispatcher.SendStateMessage(StateInfo(1001), 0, kOnStateEnter));
    EXPECT_EQ(Log(), (std::vector<std::string> {"EnterNoter.OnStateEnter:2/1001/0"}));
    Log().clear();
    EXPECT_FALSE(dispatcher.SendStateMessage(StateInfo(1002), 0, kOnStateEnter)); // no behaviours
    EXPECT_FALSE(dispatcher.SendStateMessage(StateInfo(1001), 1, kOnStateEnter)); // another layer
    EXPECT_TRUE(Log().empty());
    // The range still counts all three behaviours. The disabled one and the one without the method
    // are passed over while sending, not removed from the table.
    EXPECT_EQ(dispatcher.FindRange(StateKey {1001, 0}).m_Count, 3u);
    EXPECT_EQ(dispatcher.FindRange(StateKey {1001, 1}).m_Count, 0u);

    // An id outside the table warns once per eligible behaviour (spelling kept) and calls nothing.
    EXPECT_FALSE(dispatcher.SendStateMessage(StateInfo(1001), 0, 3));
    EXPECT_TRUE(Log().empty());
    // Two and not three: the disabled clone is skipped before the id is looked at, while the
    // behaviour that only handles exit counts as eligible, since no method is known for this id.
    EXPECT_EQ(LoggedContaining({"Unknow Message ID: 3"}).size(), 2u);
}

// A script may take the controller away while the dispatcher is still walking its behaviours. The
// loop must notice this after the call and stop, because the list and ranges it reads belong to
// the controller that was removed. The result is still true, as one behaviour was called.
TEST_F(BehaviourDispatchTest, ABehaviourThatRemovesTheControllerEndsTheMessage)
{
    MonoBehaviour& remover = Behaviour("ControllerRemover");
    MonoBehaviour& after = Behaviour("ExitNoter");
    AnimatorController& controller = ControllerWith({&remover, &after});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    playable.CreateStateMachineBehavioursFor(nullptr);
    ControllerTests::OnExitHook() = [&] { playable.SetController(nullptr); };
    EXPECT_TRUE(playable.GetDispatcher().SendStateMessage(StateInfo(1001), 0, kOnStateExit));
    EXPECT_EQ(Log(), (std::vector<std::string> {"ControllerRemover.OnStateExit:"}));
    EXPECT_FALSE(playable.HasControllerMemory());
}

// The exception of one script is logged and must not cut off those behind it, nor turn the result
// to false.
TEST_F(BehaviourDispatchTest, AnExceptionIsLoggedAndTheOthersStillRun)
{
    MonoBehaviour& throwing = Behaviour("ThrowingEnter");
    MonoBehaviour& plain = Behaviour("EnterNoter", 4);
    AnimatorController& controller = ControllerWith({&throwing, &plain});
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    playable.CreateStateMachineBehavioursFor(nullptr);
    EXPECT_TRUE(playable.GetDispatcher().SendStateMessage(StateInfo(1001), 0, kOnStateEnter));
    EXPECT_EQ(
        Log(), (std::vector<std::string> {"ThrowingEnter.OnStateEnter:throws", "EnterNoter.OnStateEnter:4/1001/0"}));
    EXPECT_TRUE(Logged("behaviour failed"));
}

TEST_F(BehaviourDispatchTest, PassingAnEntrySelectorMessagesItsBehaviours)
{
    MachineBuilder& machine = Machine(2);
    auto& list = machine.State(0).m_TransitionConstantArray;
    machine.Transitions(list, 1);
    // The trigger leads from state 0 to the first selector, not to a state. The selector's only
    // way has no conditions and goes to state 1, so a single update passes the entry and arrives
    // there.
    machine.Transition(list, 0, kSelectorStateIndexBase, {If(kTriggerParam)});
    SelectorStateConstant& entry = machine.Selectors(1);
    entry.m_IsEntry = true;
    entry.m_FullPathID = 555;
    machine.SelectorWays(entry, {{1, {}}});
    AnimatorController& controller = Controller({&machine}, {LayerSetup {0}});
    // Attached under the selector's path id 555 and not under a state's id, since the message
    // concerns entering the machine as a whole.
    Attach(controller, {&Behaviour("MachineEnterNoter")}, 555);
    AnimatorControllerPlayable& playable = PlayableOn(&controller);
    playable.CreateStateMachineBehavioursFor(nullptr);
    playable.SetTrigger(kTriggerParam);
    playable.UpdateStateMachines(0.1f);
    EXPECT_EQ(Log(), (std::vector<std::string> {"MachineEnterNoter.OnStateMachineEnter:555"}));
    EXPECT_EQ(MachineOf(playable).m_CurrentStateIndex, 1u);
}
