/*
 * Drives the Animator's calls from native code and from scripts, and checks the codes they return,
 * the messages they log and the values they leave in the controller. The fixture puts an Animator
 * on a game object, gives it a small controller with named parameters and reaches it through its
 * managed wrapper. Native parameter calls return a code, and the script calls turn some codes into
 * messages, which TakeMessages collects. A test that sets its own root playable destroys the game
 * object first and then the playable, and clears m_Root so that TearDown does not destroy the
 * object again.
 */
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/AnimationClips/Tests/ControllerPlayableTestSupport.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/AnimationMixerPlayable.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Animation/Animator.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace
{
using ScriptAnimator = RadirEngine::Animator;

managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// Scripts call an Animator on a game object; its controllers name their parameters as a
// controller asset does, by the CRC-32 of the name.
class AnimatorBindingCallsTest : public ControllerPlayableTest
{
protected:
    void SetUp() override
    {
        ControllerPlayableTest::SetUp();
        m_Root = &NewGameObject("root");
    }

    // The whole object with its Animator: a game object destroyed alone leaves the Animator
    // registered with the director for the next test.
    void TearDown() override
    {
        if (m_Root != nullptr)
            DestroyObjectWithChecks(m_Root, true);
        m_Root = nullptr;
        ControllerPlayableTest::TearDown();
    }

    // Parameters get their IDs from the same hash the Animator offers to scripts, so a name used
    // in a script call finds the parameter made here.
    static uint32_t Id(const char* name) { return uint32_t(::Animator::StringToHash(name)); }

    // "Speed" float, "Grounded" bool, "Jump" trigger and "Blend", a float an animation curve drives.
    AnimatorController& NamedController(uint32_t layers = 1, bool withJump = true)
    {
        MachineBuilder& machine = Machine(2);
        // The last field is the index among values of one storage: the floats Speed and Blend take
        // 0 and 1. Jump takes 1 after Grounded's 0, so a trigger is numbered on from the bools.
        const ValueConstant speed {Id("Speed"), 0, kFloatType, 0};
        const ValueConstant grounded {Id("Grounded"), 0, kBoolType, 0};
        const ValueConstant blend {Id("Blend"), 0, kFloatType, 1};
        // Jump comes last, so leaving it out changes no other parameter's position or index.
        machine.parameters = withJump
            ? MakeValueConstant(machine.blobs, {speed, grounded, blend, ValueConstant {Id("Jump"), 0, kTriggerType, 1}})
            : MakeValueConstant(machine.blobs, {speed, grounded, blend});
        AnimatorController& controller = layers == 1 ? Controller({&machine}, {LayerSetup {0}})
                                                     : Controller({&machine}, {LayerSetup {0}, LayerSetup {0}});
        // Entry 2 is Blend, the third parameter in both lists. The 0 marks it as driven by float
        // value 0, where -1 would mean that no curve drives it; a script's SetFloat on it is then
        // refused.
        controller.GetAnimationSetBindings()->animationSet->parameterCurveIndex[2] = 0;
        return controller;
    }

    ::Animator& AddAnimator(RuntimeAnimatorController* controller)
    {
        // A null controller is allowed and leaves the Animator without a root playable until a
        // test passes one to SyncRootPlayable.
        CoreString error;
        auto* animator = static_cast<::Animator*>(AddComponent(*m_Root, ::Animator::kClassID, nullptr, &error));
        EXPECT_NE(animator, nullptr) << error.c_str();
        animator->SetRuntimeAnimatorController(controller);
        animator->Rebind();
        return *animator;
    }

    static ScriptAnimator* Script(::Animator& animator)
    {
        return reinterpret_cast<ScriptAnimator*>(GetManagedWrapper(&animator));
    }

    // Looks up the native function registered for a script member, so that a test can call it with
    // a null object. Function must match the native signature, as the cast checks nothing.
    template<class Function> static Function Native(const char* member)
    {
        const std::string name = std::string("RadirEngine.Animator::") + member;
        void* function = managed::InternalCalls::Resolve(name.c_str());
        EXPECT_NE(function, nullptr) << name;
        return reinterpret_cast<Function>(function);
    }

    // The messages logged since the last call.
    std::vector<std::string> TakeMessages()
    {
        // m_Taken is the number of messages already handed out: with 3 taken and 5 logged, this
        // returns the last 2. Calling it and dropping the result skips whatever the setup logged.
        std::vector<std::string> taken(Messages().begin() + long(m_Taken), Messages().end());
        m_Taken = Messages().size();
        return taken;
    }

    static float FloatValue(AnimatorControllerPlayable& playable, const char* name)
    {
        // The start value is one that no test sets, so a failed read cannot pass for a stored
        // value.
        float value = -1.0f;
        playable.GetFloat(Id(name), value);
        return value;
    }

    Radir::GameObject* m_Root = nullptr;
    size_t m_Taken = 0;
};

using Strings = std::vector<std::string>;

// The expected numbers are signed because scripts see the hash as an int32. The CRC of "Speed" is
// 3471299058, and less 2^32 that is -823668238.
TEST_F(AnimatorBindingCallsTest, StringToHashIsTheZipCrcOfTheUtf8Bytes)
{
    struct Case
    {
        const char* name;
        int32_t hash; // zlib.crc32 of the UTF-8 bytes, as int32
    };
    const Case cases[] = {
        {"", 0},
        {"Jump", 125937960},
        {"Speed", -823668238},
        {"Spr\xc3\xbcnge", -1204438503},
        {"Base Layer.Run", -827840423},
    };
    for (const Case& test : cases)
    {
        // strlen counts bytes, not letters, so the two-byte letter in the fourth name goes into
        // the CRC as both its bytes.
        const uLong zip = crc32(0, reinterpret_cast<const Bytef*>(test.name), uInt(std::strlen(test.name)));
        EXPECT_EQ(int32_t(uint32_t(zip)), test.hash) << test.name;
        EXPECT_EQ(ScriptAnimator::StringToHash(Text(test.name)), test.hash) << test.name;
        EXPECT_EQ(::Animator::StringToHash(test.name), test.hash) << test.name;
    }
    // A null name gives 0 and raises nothing, in the script call as in the native one.
    EXPECT_EQ(ScriptAnimator::StringToHash(nullptr), 0);
    EXPECT_EQ(::Animator::StringToHash(nullptr), 0);
}

// Calls by ID name the parameter as 'Hash' and the signed number, calls by string give the string
// itself. Each check compares the whole list of new messages, so an extra one fails the test too.
TEST_F(AnimatorBindingCallsTest, ParameterCallsReportOnlyTypeMissingAndCurveCodes)
{
    ::Animator& animator = AddAnimator(&NamedController());
    ASSERT_NE(animator.GetOwnControllerPlayable(), nullptr);
    AnimatorControllerPlayable& playable = *animator.GetOwnControllerPlayable();
    ScriptAnimator* script = Script(animator);
    ASSERT_NE(script, nullptr);
    const int32_t speed = int32_t(Id("Speed"));
    TakeMessages();

    // The native call must stay silent: the one message expected below belongs to the script call
    // after it.
    EXPECT_EQ(animator.SetTrigger(speed), uint32_t(kParameterTypeMismatch));
    script->SetTrigger(speed);
    EXPECT_EQ(TakeMessages(), Strings {"Parameter type 'Hash " + std::to_string(speed) + "' does not match."});

    script->SetFloat(12345, 1.0f);
    EXPECT_EQ(TakeMessages(), Strings {"Parameter 'Hash 12345' does not exist."});
    script->SetFloat(Text("Missing"), 1.0f);
    EXPECT_EQ(TakeMessages(), Strings {"Parameter 'Missing' does not exist."});
    // Blend exists and is a float, so the curve entry set in NamedController is the only reason
    // for refusal.
    script->SetFloat(Text("Blend"), 1.0f);
    EXPECT_EQ(TakeMessages(), Strings {"Parameter 'Blend' is controlled by a curve."});
    script->SetBool(Text("Speed"), true);
    EXPECT_EQ(TakeMessages(), Strings {"Parameter type 'Speed' does not match."});
    script->ResetTrigger(Text("Nothing"));
    EXPECT_EQ(TakeMessages(), Strings {"Parameter 'Nothing' does not exist."});
    EXPECT_FALSE(script->GetBool(777));
    EXPECT_EQ(TakeMessages(), Strings {"Parameter 'Hash 777' does not exist."});

    // Calls that succeed say nothing and change the controller's values.
    script->SetFloat(Text("Speed"), 2.5f);
    // Both forms reach the same parameter, so the later 3.5 replaces the 2.5.
    script->SetFloat(int32_t(Id("Speed")), 3.5f);
    EXPECT_EQ(FloatValue(playable, "Speed"), 3.5f);
    script->SetBool(Text("Jump"), true); // a trigger is a bool to SetBool
    EXPECT_TRUE(script->GetBool(int32_t(Id("Jump"))));
    script->ResetTrigger(Text("Jump"));
    EXPECT_FALSE(script->GetBool(int32_t(Id("Jump"))));
    script->SetTrigger(Text("Jump"));
    EXPECT_TRUE(script->GetBool(int32_t(Id("Jump"))));
    script->SetBool(int32_t(Id("Grounded")), true);
    EXPECT_TRUE(script->GetBool(int32_t(Id("Grounded"))));
    EXPECT_EQ(TakeMessages(), Strings {});
}

// Setters go to both controllers and combine the codes with OR, while GetBool and the trigger
// calls take the answer of the first controller alone.
TEST_F(AnimatorBindingCallsTest, SettersOrTheCodesOfEveryControllerPlayableAndTriggersAskTheFirst)
{
    AnimatorControllerPlayable& withJump = PlayableOn(&NamedController());
    AnimatorControllerPlayable& withoutJump = PlayableOn(&NamedController(1, false));
    AnimationMixerPlayable* mixer = AnimationMixerPlayable::Construct(m_Allocator);
    // Being connected first makes the controller without Jump the one that is asked.
    ASSERT_TRUE(ConnectAnimationPlayables(&withoutJump, mixer, 0, -1));
    ASSERT_TRUE(ConnectAnimationPlayables(&withJump, mixer, 0, -1));
    ::Animator& animator = AddAnimator(nullptr);
    animator.SyncRootPlayable(mixer);
    TakeMessages();

    // Missing in one (4), set in the other (1): 5, which no message stands for.
    EXPECT_EQ(animator.SetBool(int32_t(Id("Jump")), true), 5u);
    ASSERT_EQ(animator.GetControllerPlayables().size(), 2u);
    Script(animator)->SetBool(Text("Jump"), false);
    EXPECT_EQ(TakeMessages(), Strings {});
    // Starting from true shows that GetBool writes false even when it does not find the parameter.
    bool value = true;
    EXPECT_EQ(animator.GetBool(int32_t(Id("Jump")), value), uint32_t(kParameterNotFound));
    EXPECT_FALSE(value);
    // The second controller has Jump, yet the call reports it missing because the first does not.
    Script(animator)->SetTrigger(Text("Jump"));
    EXPECT_EQ(TakeMessages(), Strings {"Parameter 'Jump' does not exist."});
    // Both controllers know Speed, so the codes combine as 1 | 1 = 1, which is still the plain
    // done code.
    EXPECT_EQ(animator.SetFloat(int32_t(Id("Speed")), 4.0f), uint32_t(kParameterDone));
    EXPECT_EQ(FloatValue(withJump, "Speed"), 4.0f);
    EXPECT_EQ(FloatValue(withoutJump, "Speed"), 4.0f);

    // The Animator has the mixer as its root, so it goes before the graph is taken apart.
    DestroyObjectWithChecks(m_Root, true);
    m_Root = nullptr;
    DisconnectAnimationInput(*mixer, 1);
    DisconnectAnimationInput(*mixer, 0);
    mixer->DestroySelf(m_Allocator);
}

// Neither 0 nor 64 has a message, so scripts hear nothing in both cases: with no root playable at
// all, and with a root that holds no controller.
TEST_F(AnimatorBindingCallsTest, WithoutControllerPlayablesCallsAnswerZeroOrSixtyFourSilently)
{
    ::Animator& animator = AddAnimator(nullptr);
    ASSERT_EQ(animator.GetRootPlayable(), nullptr);
    bool value = true;
    const uint32_t noRoot[] = {animator.SetFloat(1, 1.0f), animator.SetBool(1, true), animator.GetBool(1, value),
        animator.SetTrigger(1), animator.ResetTrigger(1)};
    for (uint32_t code : noRoot)
        EXPECT_EQ(code, 64u);
    EXPECT_FALSE(value);

    // A graph of clips only: the setters find nothing to set (0), the rest nothing to ask (64).
    AnimationClipPlayable* clip = AnimationClipPlayable::Construct(m_Allocator);
    animator.SyncRootPlayable(clip);
    const uint32_t clipsOnly[] = {animator.SetFloat(1, 1.0f), animator.SetBool(1, true), animator.GetBool(1, value),
        animator.SetTrigger(1), animator.ResetTrigger(1)};
    // An OR over no controllers stays 0 for the two setters. The other three calls need a first
    // controller and report its absence.
    const uint32_t expected[] = {0, 0, 64, 64, 64};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(clipsOnly[i], expected[i]) << i;

    TakeMessages();
    ScriptAnimator* script = Script(animator);
    script->SetFloat(Text("Speed"), 1.0f);
    script->SetBool(3, true);
    EXPECT_FALSE(script->GetBool(3));
    script->SetTrigger(Text("Jump"));
    script->ResetTrigger(Text("Jump"));
    // The calls that go to a layer or a state must also do nothing, quietly, when the graph has no
    // controller playable.
    script->SetLayerWeight(0, 0.5f);
    script->Play(5, 0, 0.0f);
    EXPECT_EQ(script->get_runtimeAnimatorController(), nullptr);
    EXPECT_EQ(TakeMessages(), Strings {});

    // The clip playable is still the Animator's root here, so the Animator is destroyed before it.
    DestroyObjectWithChecks(m_Root, true);
    m_Root = nullptr;
    clip->DestroySelf(m_Allocator);
}

// State 5, layer 1 and time 0.5 are all different, so swapped arguments would show. Two layers are
// needed to see that the request lands in layer 1 and leaves layer 0 alone.
TEST_F(AnimatorBindingCallsTest, ScriptPlayPassesTheLayerFirstToTheAnimator)
{
    AnimatorController& controller = NamedController(2);
    ::Animator& animator = AddAnimator(&controller);
    ASSERT_NE(animator.GetOwnControllerPlayable(), nullptr);
    const AnimatorControllerPlayable::Memory& memory = animator.GetOwnControllerPlayable()->GetControllerMemory();
    ASSERT_NE(memory.controllerInput, nullptr);

    Script(animator)->Play(5, 1, 0.5f);
    const GotoStateRequest& request = memory.controllerInput->m_GotoStateRequests[1];
    EXPECT_EQ(request.m_StateID, 5u);
    EXPECT_EQ(request.m_NormalizedTime, 0.5f);
    EXPECT_NE(memory.controllerInput->m_GotoStateRequests[0].m_StateID, 5u);

    Script(animator)->SetLayerWeight(1, 0.25f);
    EXPECT_EQ(memory.controllerState->m_LayerWeights.Get()[1], 0.25f);
    // The getter has to return the existing wrapper of this very controller.
    EXPECT_EQ(GetManagedWrapper(&controller),
        reinterpret_cast<ScriptingObjectPtr>(Script(animator)->get_runtimeAnimatorController()));
}

// The first SetTrigger works on the playable without Jump. If Rebind kept the collected list, the
// second SetTrigger would still ask that playable and answer not found. A size of 1 shows that the
// new playable replaced the old one and did not join it.
TEST_F(AnimatorBindingCallsTest, ParametersAreCollectedAgainAfterRebind)
{
    ::Animator& animator = AddAnimator(&NamedController(1, false));
    EXPECT_EQ(animator.SetTrigger(int32_t(Id("Jump"))), uint32_t(kParameterNotFound));
    animator.SetRuntimeAnimatorController(&NamedController());
    Script(animator)->Rebind();
    EXPECT_EQ(animator.SetTrigger(int32_t(Id("Jump"))), uint32_t(kParameterDone));
    EXPECT_EQ(animator.GetControllerPlayables().size(), 1u);
}

// The managed wrapper outlives its native object, so script can still be called after the root is
// destroyed, while the animator reference must not be used. The last two calls go straight to the
// native functions with a null object.
TEST_F(AnimatorBindingCallsTest, NullOrDestroyedAnimatorsRaiseTheNullReferenceException)
{
    ::Animator& animator = AddAnimator(&NamedController());
    ScriptAnimator* script = Script(animator);
    DestroyObjectWithChecks(m_Root, true);
    m_Root = nullptr;
    TakeMessages();
    const std::vector<std::function<void()>> calls = {
        [&] { script->SetFloat(Text("Speed"), 1.0f); },
        [&] { script->SetFloat(1, 1.0f); },
        [&] { script->SetBool(Text("Grounded"), true); },
        [&] { script->SetBool(1, true); },
        [&] { script->GetBool(1); },
        [&] { script->SetTrigger(Text("Jump")); },
        [&] { script->SetTrigger(1); },
        [&] { script->ResetTrigger(Text("Jump")); },
        [&] { script->SetLayerWeight(0, 1.0f); },
        [&] { script->Play(1, 0, 0.0f); },
        [&] { script->get_runtimeAnimatorController(); },
        [&] { script->Update(0.1f); },
        [&] { script->Rebind(); },
        [&] { Native<void (*)(ScriptingObjectPtr, int32_t)>("SetTriggerID")(nullptr, 1); },
        [&] { Native<void (*)(ScriptingObjectPtr)>("Rebind")(nullptr); },
    };
    // rfind from position 0 can match only at the start, so a result of 0 means that the raised
    // text begins with the exception's name. The index tells which call failed.
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(Raised(calls[i]).rfind("System.NullReferenceException", 0), 0u) << i;
    EXPECT_EQ(TakeMessages(), Strings {});
}
} // namespace
