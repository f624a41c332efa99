/*
 * Tests animation curves, animators, state records, events and state-machine behaviours through
 * the same calls scripts use. The AnimationScript fixture registers the native functions once, and
 * its tests then read what those natives wrote into the s_ variables. SetUp clears most of these
 * recorders between tests; a test that uses s_StateCount or s_RaisingCurve has to set it itself.
 * The remaining tests work on the objects directly, without that fixture.
 */
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Animation/Animation.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Animation/AnimationEvent.h"
#include "ScriptApi/Animation/AnimationNameKey.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Animation/AnimatorControllerPlayable.h"
#include "ScriptApi/Animation/AnimatorTransitionInfo.h"
#include "ScriptApi/Animation/HumanBone.h"
#include "ScriptApi/Assets/ScriptableObject.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// Script code's view of animation. The animator and animation natives are not in this program:
// recording natives stand in under their exact names. The curve natives are the engine's, with
// thin probes in front of two of them.
// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace AnimationScriptCases
{
using namespace RadirEngine;
using ScriptApiTests::CatchManaged;
using ScriptApiTests::Unbound;

managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// Formats a call as text, so that a test can compare name, arguments and order in one go. The
// separator starts empty and becomes ", " after the first value: Describe("Animator::Play", 5, 1,
// 0.5f) gives "Animator::Play(5, 1, 0.5)".
template<class... Values> std::string Describe(const char* member, Values... values)
{
    std::ostringstream text;
    text << member << "(";
    const char* separator = "";
    ((text << separator << values, separator = ", "), ...);
    text << ")";
    return text.str();
}

std::vector<std::string> s_Calls;
int s_HashCalls = 0;
int32_t s_StateCount = 0;
// The enumerator's index at each reading of the state count, which shows whether the count was
// read before or after the step.
std::vector<int32_t> s_CountReadAtIndex;
// While this is null, AnimationGetStateCount records no index.
AnimationStateEnumerator* s_Watched = nullptr;
std::atomic<bool> s_InitGotNull {false};
// Names the single curve whose cleanup is to raise, so that other curves cleaned up meanwhile are
// not affected.
std::atomic<managed::Object*> s_RaisingCurve {nullptr};

void AnimatorPlay(Animator*, int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    s_Calls.push_back(Describe("Animator::Play", stateNameHash, layer, normalizedTime));
}
void AnimatorSetTriggerString(Animator*, managed::String* name)
{
    s_Calls.push_back(Describe("Animator::SetTriggerString", name->ToUTF8()));
}
void AnimatorSetFloatID(Animator*, int32_t id, float value)
{
    s_Calls.push_back(Describe("Animator::SetFloatID", id, value));
}
// Hashes by length, so that two names of one length collide on purpose.
int32_t AnimatorStringToHash(managed::String* name)
{
    // Counted before the null test, so a call with a null name counts too.
    ++s_HashCalls;
    return name != nullptr ? name->GetLength() * 7 : 0;
}
int32_t AnimationGetStateCount(Animation*)
{
    if (s_Watched != nullptr)
        s_CountReadAtIndex.push_back(s_Watched->m_CurrentIndex);
    return s_StateCount;
}
AnimationState* AnimationGetStateAtIndex(Animation*, int32_t index)
{
    auto* state = Unbound<AnimationState>();
    // The pointer is only a recognisable number, 0x1000 for index 0 and 0x1001 for index 1; it
    // must not be dereferenced.
    state->m_Ptr = reinterpret_cast<void*>(uintptr_t(0x1000 + index));
    return state;
}

// Notes whether the keys were null, then forwards to the engine's function. The name resolved here
// has no parameter list, while the probe is registered with one; resolving the full name would
// find the probe again and recurse without end.
void CurveInitProbe(managed::Object* curve, managed::Array* keys)
{
    s_InitGotNull = keys == nullptr;
    reinterpret_cast<void (*)(managed::Object*, managed::Array*)>(
        managed::InternalCalls::Resolve("RadirEngine.AnimationCurve::Init"))(curve, keys);
}
void CurveCleanupProbe(managed::Object* curve)
{
    // Raises before the engine's cleanup is reached, so the native curve still exists and a later
    // Finalize can free it.
    if (s_RaisingCurve.load() == curve)
        managed::RaiseInvalidOperation("cleanup refused");
    reinterpret_cast<void (*)(managed::Object*)>(managed::InternalCalls::Resolve("RadirEngine.AnimationCurve::Cleanup"))(
        curve);
}

// Before the first curve exists: the probes take the full names, which resolve first.
void RegisterAnimationNatives()
{
    // A static initialised by a lambda runs its body once, so repeated calls add nothing further.
    static const bool registered = []
    {
        using managed::InternalCalls::Add;
        // The key has to match the full managed signature, parameter types included, for the call
        // from the script class to arrive at the recorder.
        Add("RadirEngine.Animator::Play(System.Int32,System.Int32,System.Single)", (void*)&AnimatorPlay);
        Add("RadirEngine.Animator::SetTriggerString(System.String)", (void*)&AnimatorSetTriggerString);
        Add("RadirEngine.Animator::SetFloatID(System.Int32,System.Single)", (void*)&AnimatorSetFloatID);
        Add("RadirEngine.Animator::StringToHash(System.String)", (void*)&AnimatorStringToHash);
        Add("RadirEngine.Animation::GetStateCount()", (void*)&AnimationGetStateCount);
        Add("RadirEngine.Animation::GetStateAtIndex(System.Int32)", (void*)&AnimationGetStateAtIndex);
        Add("RadirEngine.AnimationCurve::Init(RadirEngine.Keyframe[])", (void*)&CurveInitProbe);
        Add("RadirEngine.AnimationCurve::Cleanup()", (void*)&CurveCleanupProbe);
        return true;
    }();
    (void)registered;
}

class AnimationScript : public testing::Test
{
protected:
    // Runs once before the first test of the suite, ahead of any curve these tests create.
    static void SetUpTestSuite() { RegisterAnimationNatives(); }
    void SetUp() override
    {
        s_Calls.clear();
        s_HashCalls = 0;
        s_CountReadAtIndex.clear();
        s_Watched = nullptr;
    }
};

TEST_F(AnimationScript, AnEaseCurveRunsFromItsStartToItsEndThroughTheEngineCurve)
{
    // Runs from value 0 at time 0 to value 1 at time 1. The ends are compared exactly and the
    // middle with a float tolerance.
    AnimationCurve* curve = AnimationCurve::MakeEaseCurve(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(s_InitGotNull);
    ASSERT_NE(curve->m_Ptr, nullptr);
    EXPECT_EQ(curve->Evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve->Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 0.5f) << "flat keys ease symmetrically";
    curve->Finalize();
    // A null pointer is the sign that Finalize has freed the native curve.
    EXPECT_EQ(curve->m_Ptr, nullptr);

    // NewObject only allocates here; the explicit Construct below is what creates the native
    // curve. Init receives null keys in this case and still has to deliver a native curve.
    auto* empty = static_cast<AnimationCurve*>(managed::NewObject(managed::ClassOf<AnimationCurve>()));
    empty->Construct();
    EXPECT_TRUE(s_InitGotNull) << "the parameterless constructor passes null keys";
    EXPECT_NE(empty->m_Ptr, nullptr);
    empty->Finalize();
}

// Walks one curve through three finalizations: the first raises and leaves the native pointer set,
// the second frees it, and the third finds nothing to do.
TEST_F(AnimationScript, TheCurveFinalizerFinishesAndRaisesAgainWhenTheCleanUpRaised)
{
    AnimationCurve* curve = AnimationCurve::MakeEaseCurve(0.0f, 2.0f, 1.0f, 3.0f);
    s_RaisingCurve = curve;
    const auto raised = CatchManaged([&] { curve->Finalize(); });
    // Must be reset before the next Finalize, which would otherwise raise again. SetUp does not
    // clear it either.
    s_RaisingCurve = nullptr;
    EXPECT_EQ(raised.className, "System.InvalidOperationException");
    EXPECT_EQ(raised.message, "cleanup refused");
    EXPECT_NE(curve->m_Ptr, nullptr);
    curve->Finalize();
    EXPECT_EQ(curve->m_Ptr, nullptr);
    curve->Finalize(); // a freed curve cleans up nothing
}

// Checks that each call arrives with its arguments in order, and that the trigger goes by name
// while the float goes by id. The last part needs Rebind to remain unregistered: adding a native
// for it would remove the exception expected below.
TEST_F(AnimationScript, AnimatorMembersReachTheirInternalCallsInTheManagedOrder)
{
    Animator* animator = Unbound<Animator>();
    animator->Play(5, 1, 0.5f);
    animator->SetTrigger(Text("Jump"));
    animator->SetFloat(9, 2.5f);
    EXPECT_EQ(s_Calls, (std::vector<std::string> {"Animator::Play(5, 1, 0.5)", "Animator::SetTriggerString(Jump)",
                           "Animator::SetFloatID(9, 2.5)"}));
    // Natives not there yet raise the missing-method exception, named in its message.
    const auto missing = CatchManaged([&] { animator->Rebind(); });
    EXPECT_EQ(missing.className, "System.MissingMethodException");
    EXPECT_EQ(missing.message, "RadirEngine.Animator::Rebind()");
}

TEST_F(AnimationScript, TransitionIsNameHashesASecondTimeOnlyAfterAMiss)
{
    // "Run" hashes to 21 with the recording native.
    struct Case
    {
        int32_t nameHash;
        int32_t fullPathHash;
        bool result;
        int hashCalls;
    };
    // A match on the name hash ends the search after one hash. With the hash only in the full
    // path, the first comparison misses and the name is hashed again, giving 2; when neither field
    // matches, the count is 2 as well.
    const Case cases[] = {{21, 0, true, 1}, {0, 21, true, 2}, {0, 0, false, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hashCalls);
        AnimatorTransitionInfo info {};
        info.m_Name = c.nameHash;
        info.m_FullPath = c.fullPathHash;
        // SetUp clears the counter once per test, so each case has to start it from 0 itself.
        s_HashCalls = 0;
        EXPECT_EQ(info.IsName(Text("Run")), c.result);
        EXPECT_EQ(s_HashCalls, c.hashCalls);
    }
    AnimatorTransitionInfo flags {};
    // With just the exit flag set, entry must stay false, which shows that the two getters test
    // different bits.
    flags.m_TransitionType = AnimatorTransitionInfo::kExitFlag;
    EXPECT_FALSE(flags.get_entry());
    EXPECT_TRUE(flags.get_exit());
}

// Puts the hash of "Run", 3 x 7 = 21, into one field at a time. The first three fields make IsName
// true, while the tag in the fourth answers only to IsTag.
TEST_F(AnimationScript, StateInfoIsNameTriesFullPathShortNameAndPathWithOneHash)
{
    for (int field = 0; field < 4; ++field)
    {
        AnimatorStateInfo info {};
        int32_t* slots[] = {&info.m_FullPath, &info.m_Name, &info.m_Path, &info.m_Tag};
        *slots[field] = 21;
        s_HashCalls = 0;
        EXPECT_EQ(info.IsName(Text("Run")), field < 3) << field;
        // Checked before IsTag runs, so that only the hashing done by IsName is counted. One hash
        // serves all three comparisons, even when none of them matches.
        EXPECT_EQ(s_HashCalls, 1);
        EXPECT_EQ(info.IsTag(Text("Run")), field == 3) << field;
    }
}

TEST(AnimationNameKeys, TheHashWrapsAndANullNameRaises)
{
    auto* key = Unbound<AnimationNameKey>();
    key->m_Name = Text("a"); // string hash 97
    key->m_Id = INT32_MAX;
    // 97 x 33 = 3201, and 3201 + 2147483647 = 2147486848; taking off 2^32 leaves the expected
    // negative number.
    EXPECT_EQ(key->GetHashCode(), -2147480448); // 97 x 33 + INT32_MAX, wrapped
    key->m_Name = nullptr;
    EXPECT_EQ(CatchManaged([&] { key->GetHashCode(); }).className, "System.NullReferenceException");
}

TEST(AnimationStates, EqualityComparesNativePointersAndTreatsAZeroPointerAsNull)
{
    // Makes a new object on each call, so states that compare equal here are different objects
    // with the same native pointer.
    auto state = [](uintptr_t pointer)
    {
        auto* created = Unbound<AnimationState>();
        created->m_Ptr = reinterpret_cast<void*>(pointer);
        return created;
    };
    AnimationState* zero = state(0);
    AnimationState* first = state(0x10);
    AnimationState* same = state(0x10);
    AnimationState* other = state(0x20);
    struct Case
    {
        AnimationState* x;
        AnimationState* y;
        bool equal;
    };
    // Covers null against null, null against a zero pointer from both sides, and two separate
    // objects with equal or different pointers. The last pair shows that two zero pointers are
    // equal to each other.
    const Case cases[] = {{nullptr, nullptr, true}, {nullptr, zero, true}, {zero, nullptr, true},
        {nullptr, first, false}, {first, same, true}, {first, other, false}, {zero, state(0), true}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(TrackedReference::op_Equality(c.x, c.y), c.equal);
        EXPECT_EQ(TrackedReference::op_Inequality(c.x, c.y), !c.equal);
    }
    EXPECT_TRUE(first->Equals(same));
    EXPECT_FALSE(first->Equals(Text("not a state")));
    EXPECT_TRUE(zero->Equals(Text("not a state"))) << "a non-reference compares as null";
    // The pointer needs more than 32 bits; the hash keeps the low 32, so 0x1234567890 becomes
    // 0x34567890.
    AnimationState* wide = state(uintptr_t(0x1234567890ull));
    EXPECT_EQ(wide->GetHashCode(), int32_t(0x34567890));
}

TEST_F(AnimationScript, TheStateEnumeratorReadsTheCountBeforeItAdvances)
{
    Animation* animation = Unbound<Animation>();
    AnimationStateEnumerator* states = animation->GetEnumerator();
    // Set after GetEnumerator, so that only readings made by the steps below are recorded.
    s_Watched = states;
    s_StateCount = 0;
    EXPECT_FALSE(states->MoveNext());
    // With no states, the count is read while the index is still -1, that is, before the first
    // step.
    EXPECT_EQ(s_CountReadAtIndex, std::vector<int32_t> {-1});

    // Brings the index back to -1, as the first entry recorded for the second walk confirms.
    states->Reset();
    s_CountReadAtIndex.clear();
    s_StateCount = 2;
    ASSERT_TRUE(states->MoveNext());
    EXPECT_EQ(states->get_Current()->m_Ptr, reinterpret_cast<void*>(0x1000));
    // The index is 0 at this point, and with the count down to 1 there is no index 1 to move to.
    // The count must therefore be read anew at each step and not remembered from the start.
    s_StateCount = 1; // a state went away during the walk: the next step ends it
    EXPECT_FALSE(states->MoveNext());
    EXPECT_EQ(s_CountReadAtIndex, (std::vector<int32_t> {-1, 0}));

    // An enumerator that did not come from an animation raises in both members instead of
    // reporting an empty walk.
    auto* orphan = Unbound<AnimationStateEnumerator>();
    EXPECT_EQ(CatchManaged([&] { orphan->MoveNext(); }).className, "System.NullReferenceException");
    EXPECT_EQ(CatchManaged([&] { orphan->get_Current(); }).className, "System.NullReferenceException");
}

// Builds on the fixture of the binding tests for its log checks; it neither registers the
// recording natives nor clears their recorders.
class AnimationEvents : public BindingTests::BindingTest
{
};

TEST_F(AnimationEvents, ANewEventIsUnfiredAndItsStateAccessorsLogOnce)
{
    BindingTests::LogEntries entries;
    auto* event = managed::New<AnimationEvent>();
    EXPECT_FALSE(event->get_firedByAnimationComponent());
    EXPECT_FALSE(event->get_firedByAnimator());
    EXPECT_EQ(event->get_functionName()->GetLength(), 0);
    EXPECT_EQ(event->get_animationState(), nullptr);
    // A size of 1 also proves that the getters called before get_animationState logged nothing.
    ASSERT_EQ(BindingTests::LogEntries::Entries().size(), 1u);
    EXPECT_EQ(BindingTests::LogEntries::Entries()[0].message, AnimationEvent::kNoAnimationStateMessage);
    // Each of these two calls adds one entry of its own, which brings the total from 1 to 3.
    event->get_animatorStateInfo();
    event->get_animatorClipInfo();
    ASSERT_EQ(BindingTests::LogEntries::Entries().size(), 3u);
    EXPECT_EQ(BindingTests::LogEntries::Entries()[1].message,
        "AnimationEvent was not fired by an Animator: it has no animator state info.");
    EXPECT_EQ(BindingTests::LogEntries::Entries()[2].message,
        "AnimationEvent was not fired by an Animator: it has no animator clip info.");
    // The check above compares the log with the constant itself; this one pins the constant's
    // wording.
    EXPECT_EQ(std::string(AnimationEvent::kNoAnimationStateMessage),
        "AnimationEvent was not fired by an Animation component: it has no animation state.");

    // Fired by the animator, its records come back silently; the state still logs.
    event->m_Source = AnimationEvent::kFiredByAnimator;
    event->m_AnimatorStateInfo.m_FullPath = 77;
    event->m_AnimatorClipInfo.m_Weight = 0.25f;
    // Drops the three earlier entries, so that the emptiness check below covers only the two
    // getters that follow.
    BindingTests::LogEntries::Entries().clear();
    EXPECT_EQ(event->get_animatorStateInfo().m_FullPath, 77);
    EXPECT_EQ(event->get_animatorClipInfo().m_Weight, 0.25f);
    EXPECT_TRUE(BindingTests::LogEntries::Entries().empty());

    // Written through the old accessor and read through the new one: both work on the same text.
    event->set_stringData(Text("alias"));
    EXPECT_EQ(event->get_stringParameter()->ToUTF8(), "alias");
    EXPECT_STREQ(AnimationEvent::kStringDataObsolete, "Use stringParameter instead");
}

// Guards the sizes and offsets that native code and scripts have to agree on. A field added to one
// of these records changes its size and fails here.
TEST(AnimationRecords, LayoutsAreTheNativeOnes)
{
    EXPECT_EQ(managed::ClassOf<AnimatorStateInfo>()->GetValueSize(), 36);
    EXPECT_EQ(managed::ClassOf<AnimatorTransitionInfo>()->GetValueSize(), 24);
    EXPECT_EQ(managed::ClassOf<AnimatorClipInfo>()->GetValueSize(), 8);
    // The records sit inline in the event, one after the other.
    managed::Class* event = managed::ClassOf<AnimationEvent>();
    // The distance of 36 equals the size of AnimatorStateInfo, so the clip info follows it without
    // a gap.
    EXPECT_EQ(event->FindField("m_AnimatorClipInfo")->GetOffset() - event->FindField("m_AnimatorStateInfo")->GetOffset(),
        36);
}

TEST(HumanBones, NamesCrossAsByteStringsAndTheLimitFieldByField)
{
    // Value-initialised, so humanName stays null unless it is set; the native copy must then hold
    // a null pointer too and not an empty string.
    HumanBone bone {};
    bone.set_boneName(Text("mixamo:Hips"));
    bone.limit.m_Min = Vector3 {-1.0f, -2.0f, -3.0f};
    bone.limit.m_Center = Vector3 {0.5f, 0.0f, 0.0f};
    bone.limit.m_AxisLength = 0.75f;
    bone.limit.m_UseDefaultValues = 1;
    // Converts the bone as it is at this moment, so the fields have to be set before this line.
    HumanBone::NativeScope native(bone);
    EXPECT_STREQ(native.Get()->boneName, "mixamo:Hips");
    EXPECT_EQ(native.Get()->humanName, nullptr);
    EXPECT_EQ(native.Get()->limit.m_Min.z, -3.0f);
    EXPECT_EQ(native.Get()->limit.m_Center.x, 0.5f);
    EXPECT_EQ(native.Get()->limit.m_AxisLength, 0.75f);
    EXPECT_EQ(native.Get()->limit.m_UseDefaultValues, 1);
}

// A script's state-machine behaviour that overrides one callback of each form.
struct EnterCounter : StateMachineBehaviour
{
    int32_t entered;
    int32_t enteredWithPlayable;

    // Adding the layer to a field of the record shows that both arguments arrived intact. The
    // overload below counts separately, so a call sent to the wrong form would show up in the
    // totals.
    void OnStateEnter(Animator*, AnimatorStateInfo info, int32_t layer) { entered += info.m_FullPath + layer; }
    void OnStateEnter(Animator*, AnimatorStateInfo, int32_t, AnimatorControllerPlayable*) { ++enteredWithPlayable; }
};
RADIR_MANAGED_TYPE(EnterCounter);

RADIR_MANAGED_CLASS(EnterCounter, StateMachineBehaviour, "", "EnterCounter")
{
    RADIR_FIELD(entered);
    RADIR_FIELD(enteredWithPlayable);
    // Both overloads share one name, so the cast is needed to choose which of them is registered.
    // Override ties the method to the base callback with the same parameters, which lets a virtual
    // call on the base reach it.
    RADIR_METHOD_AS("OnStateEnter",
        static_cast<void (EnterCounter::*)(Animator*, AnimatorStateInfo, int32_t)>(&EnterCounter::OnStateEnter))
        .Override();
    RADIR_METHOD_AS("OnStateEnter",
        static_cast<void (EnterCounter::*)(Animator*, AnimatorStateInfo, int32_t, AnimatorControllerPlayable*)>(
            &EnterCounter::OnStateEnter))
        .Override();
}

TEST(StateMachineBehaviours, TheFourteenCallbacksAreVirtualAndDoNothingUnlessOverridden)
{
    using State = void (StateMachineBehaviour::*)(Animator*, AnimatorStateInfo, int32_t);
    using PlayableState
        = void (StateMachineBehaviour::*)(Animator*, AnimatorStateInfo, int32_t, AnimatorControllerPlayable*);
    managed::Class* base = managed::ClassOf<StateMachineBehaviour>();
    int callbacks = 0;
    for (const managed::Method* method : base->GetMethods())
    {
        // Compares the first 7 characters, so callbacks with and without the playable parameter
        // are both counted.
        if (std::strncmp(method->GetName(), "OnState", 7) == 0)
        {
            ++callbacks;
            EXPECT_TRUE(method->IsVirtual()) << method->GetName();
        }
    }
    EXPECT_EQ(callbacks, 14);

    // The expected totals rely on both counters starting at 0.
    auto* behaviour = Unbound<EnterCounter>();
    AnimatorStateInfo info {};
    info.m_FullPath = 40;
    // The method is named on the base class, and the cast picks the overload; the virtual call has
    // to find EnterCounter's version, which adds 40 + 2 = 42.
    managed::CallVirtual<static_cast<State>(&StateMachineBehaviour::OnStateEnter)>(behaviour, nullptr, info, 2);
    managed::CallVirtual<static_cast<PlayableState>(&StateMachineBehaviour::OnStateEnter)>(
        behaviour, nullptr, info, 2, nullptr);
    // EnterCounter does not override this callback, so the base version runs and both counters
    // keep their values.
    managed::CallVirtual<static_cast<State>(&StateMachineBehaviour::OnStateExit)>(behaviour, nullptr, info, 2);
    EXPECT_EQ(behaviour->entered, 42);
    EXPECT_EQ(behaviour->enteredWithPlayable, 1);
}
} // namespace AnimationScriptCases
