/*
 * Runs script behaviours through real player-loop frames and checks when coroutines step, which
 * invokes repeat and how script time behaves. Test scripts append entries such as "update@12" to a
 * shared static log, and the tests read order and frame from it. The fixture clears that shared
 * state, then creates the frame driver, and drops the driver before the base tear-down. Two
 * further tests need no frames: one calls members by name on an unbound host, the other checks the
 * memory layout that the scheduler relies on.
 */
#include "ScriptApi/Core/MonoBehaviour.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptApi/Core/SetupCoroutine.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Tests/SwitchBehaviour.h"

#include "Runtime/Player/Tests/PlayerFrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
managed::String* ManagedText(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// Real player-loop frames with the engine's own natives bound.
class BehaviourFrames : public BindingTests::BindingTest
{
protected:
    // The log, the start hook and the tick counter are static and survive from one test to the
    // next, so they are reset here. The frame driver comes last because it needs what the base
    // set-up prepares.
    void SetUp() override
    {
        BindingTest::SetUp();
        ScriptApiTests::BehaviourLog().clear();
        ScriptApiTests::CoroutineHost::s_StartInUpdate = nullptr;
        ScriptApiTests::CoroutineHost::s_Ticks = 0;
        m_Frames.emplace();
    }

    void TearDown() override
    {
        // The driver has to go while the environment of the base fixture still exists.
        m_Frames.reset();
        BindingTest::TearDown();
    }

    // Adds the script by class name, as the engine would, and returns the managed instance that
    // belongs to the native behaviour. The component belongs to the new game object, so the
    // reference is valid only as long as that object is.
    ScriptApiTests::CoroutineHost& AddHost(const char* name)
    {
        Radir::GameObject& gameObject = m_Frames->NewObject(name);
        CoreString error;
        ScriptingClassPtr klass = ScriptingClassFromName("", "", "CoroutineHost");
        EXPECT_NE(klass, nullptr);
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
        EXPECT_NE(behaviour, nullptr) << error.c_str();
        return *static_cast<ScriptApiTests::CoroutineHost*>(behaviour->GetInstance());
    }

    void Frame() { m_Frames->Frame(); }

    // Swapping hands over the entries and leaves the shared log empty, so the next call returns
    // only what was logged in between.
    static std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(ScriptApiTests::BehaviourLog());
        return log;
    }

    // Builds the suffix that log entries carry: at frame count 12, offset 0 gives "@12" and offset
    // 1 gives "@13". It reads the current count, so call it before running another frame if the
    // earlier frame is meant.
    static std::string FrameTag(int offset)
    {
        return "@" + std::to_string(RadirEngine::Time::get_frameCount() + offset);
    }

    // Made after the binding test's set-up, gone before its tear-down.
    std::optional<PlayerFrameDriver> m_Frames;
};

using Log = std::vector<std::string>;

// Goes from the script object to its native half, for state that a test changes on the engine
// side.
MonoBehaviour& NativeOf(RadirEngine::MonoBehaviour& wrapper)
{
    return *static_cast<MonoBehaviour*>(ScriptingObjectGetCachedPtr(&wrapper));
}

struct YieldCase
{
    const char* name;
    // A function instead of a ready object, so that each case makes its instruction when the
    // routine is started.
    managed::Object* (*make)();
    // The frame of the second step, counted from the frame whose Update started the routine.
    int resumeFrame;
    // The entry the second step follows.
    const char* after;
};

// Checks both the frame and the place within the frame. The second step must directly follow the
// entry named by the case, so a step in the right frame but the wrong pass still fails.
TEST_F(BehaviourFrames, AYieldedInstructionChoosesTheFrameAndPassOfTheNextStep)
{
    // Zero and negative waits act like null: they resume in the next frame after Update. Only the
    // end-of-frame wait resumes in the starting frame, after the late update.
    const YieldCase cases[] = {
        {"null", [] { return static_cast<managed::Object*>(nullptr); }, 1, "update"},
        {"WaitForSeconds(0)", [] { return static_cast<managed::Object*>(RadirEngine::WaitForSeconds::New(0.0f)); }, 1,
            "update"},
        {"WaitForSeconds(-1)", [] { return static_cast<managed::Object*>(RadirEngine::WaitForSeconds::New(-1.0f)); },
            1, "update"},
        {"WaitForEndOfFrame",
            [] { return static_cast<managed::Object*>(managed::New<RadirEngine::WaitForEndOfFrame>()); }, 0, "late"},
    };
    AddHost("host");
    for (const YieldCase& yieldCase : cases)
    {
        SCOPED_TRACE(yieldCase.name);
        // The start hook is set from a lambda without captures. A static local can be used there
        // without being captured, whereas yieldCase could not.
        static managed::Object* (*s_Make)() = nullptr;
        s_Make = yieldCase.make;
        ScriptApiTests::CoroutineHost::s_StartInUpdate
            = [] { return static_cast<managed::Object*>(ScriptApiTests::RoutineProbe::New(1, 1, s_Make())); };
        Frame();
        // Taken before the next frames run, because the tag follows the current frame count.
        const std::string start = FrameTag(0);
        Frame();
        Frame();
        // With a start of "@7" and a resume frame of 1, the number after the sign is parsed and
        // the expected tag becomes "@8".
        const std::string resume = "@" + std::to_string(std::stoi(start.substr(1)) + yieldCase.resumeFrame);
        const Log log = TakeLog();
        // The first step runs inside StartCoroutine, right after the Update that called it.
        const auto first = std::find(log.begin(), log.end(), "step1:0" + start);
        ASSERT_NE(first, log.end());
        // The next check reads the entry before this one, so the step must not be the first in the
        // log.
        ASSERT_NE(first, log.begin());
        EXPECT_EQ(*(first - 1), "update" + start);
        const auto second = std::find(log.begin(), log.end(), "step1:1" + resume);
        ASSERT_NE(second, log.end()) << testing::PrintToString(log);
        // For the null case started in frame 7 this must be "update@8"; for the end-of-frame case
        // it is "late@7".
        EXPECT_EQ(*(second - 1), yieldCase.after + resume) << testing::PrintToString(log);
    }
}

// The three refusals differ: null and a foreign component raise exceptions, while an inactive
// object logs an error and returns null.
TEST_F(BehaviourFrames, StartingCoroutinesRejectsNullAndOtherComponentsAndInactiveObjects)
{
    ScriptApiTests::CoroutineHost& host = AddHost("host");
    auto raised = ScriptApiTests::CatchManaged([&] { host.StartCoroutine(static_cast<managed::IEnumerator*>(nullptr)); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "(null)");

    Radir::GameObject* plain = CreateGameObject("plain", "Transform", nullptr);
    Object* other = AddComponent(*plain, ScriptApiTests::SwitchBehaviour::kClassID, nullptr, nullptr);
    // The cast gives a component that is no MonoBehaviour the script type, so that the call
    // compiles and reaches the check at run time.
    auto* otherWrapper = reinterpret_cast<RadirEngine::MonoBehaviour*>(GetManagedWrapper(other));
    // One routine serves all the refusals below; since none of them steps it, it is still at its
    // beginning for the inactive case.
    auto* routine = reinterpret_cast<managed::IEnumerator*>(ScriptApiTests::RoutineProbe::New(2, 1, nullptr));
    raised = ScriptApiTests::CatchManaged([&] { otherWrapper->StartCoroutine(routine); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message, "Coroutines can only be started from a MonoBehaviour");
    raised = ScriptApiTests::CatchManaged([&] { otherWrapper->StopCoroutine(routine); });
    EXPECT_EQ(raised.message, "Coroutines can only be stopped on a MonoBehaviour");
    DestroyObjectWithChecks(plain, true);

    // An inactive game object logs and starts nothing: the routine never steps.
    BindingTests::LogEntries entries;
    NativeOf(host).GetGameObjectPtr()->SetActive(false);
    // Discards what the host has logged so far, including anything from its deactivation, so the
    // final check sees only the start attempt.
    TakeLog();
    EXPECT_EQ(host.StartCoroutine(routine), nullptr);
    EXPECT_TRUE(entries.Contains("Coroutine couldn't be started because the the game object 'host' is inactive!"));
    // A successful start runs the first step inside the call, so an empty log proves that nothing
    // ran.
    EXPECT_EQ(TakeLog(), Log {});
}

TEST_F(BehaviourFrames, StartingByNameWithAndWithoutValueRunsTheSameMethod)
{
    ScriptApiTests::CoroutineHost& host = AddHost("host");
    // Drops entries from adding the host; otherwise they would count towards the first log and
    // break the comparison.
    TakeLog();
    host.StartCoroutine(ManagedText("Routine"));
    // No frame runs between start and read, so the entry comes from the step made inside
    // StartCoroutine. Both starts also share one frame number, which lets the logs be compared
    // whole.
    const Log withoutValue = TakeLog();
    host.StartCoroutine(ManagedText("Routine"), nullptr);
    EXPECT_EQ(TakeLog(), withoutValue);
    ASSERT_EQ(withoutValue.size(), 1u);
    EXPECT_EQ(withoutValue[0], "step7:0" + FrameTag(0));
}

TEST_F(BehaviourFrames, InvokeRepeatingAcceptsZeroOrRatesAboveTheMinimum)
{
    struct RateCase
    {
        float rate;
        bool raises;
        int minimumTicks;
        int maximumTicks;
    };
    // The limit itself is refused, since the rate must be larger than 0.00001. Zero is accepted
    // and means a single call. A rate just above the limit must tick at least twice in two frames;
    // its upper bound is merely too large to be reached.
    const RateCase cases[] = {
        {0.00001f, true, 0, 0},
        {0.0f, false, 1, 1},
        {0.0000101f, false, 2, 1 << 30},
        {-1.0f, true, 0, 0},
    };
    ScriptApiTests::CoroutineHost& host = AddHost("host");
    for (const RateCase& rateCase : cases)
    {
        SCOPED_TRACE(rateCase.rate);
        // The counter is static, so ticks of the previous case would be added to this one.
        ScriptApiTests::CoroutineHost::s_Ticks = 0;
        auto raised = ScriptApiTests::CatchManaged(
            [&] { host.InvokeRepeating(ManagedText("Tick"), 0.0f, rateCase.rate); });
        if (rateCase.raises)
        {
            EXPECT_EQ(raised.className, "RadirEngine.RadirException");
            EXPECT_EQ(raised.message, "Invoke repeat rate has to be larger than 0.00001F)");
            // The rate is checked before anything is scheduled, so a refusal leaves no pending
            // call.
            EXPECT_FALSE(host.IsInvoking());
        }
        Frame();
        Frame();
        // Ends the repeating case, which would otherwise keep ticking into the next one. For a
        // refused rate there is nothing to cancel.
        host.CancelInvoke(ManagedText("Tick"));
        EXPECT_FALSE(host.IsInvoking(ManagedText("Tick")));
        EXPECT_GE(ScriptApiTests::CoroutineHost::s_Ticks, rateCase.minimumTicks);
        EXPECT_LE(ScriptApiTests::CoroutineHost::s_Ticks, rateCase.maximumTicks);
    }
}

TEST_F(BehaviourFrames, TimeScaleOutsideZeroToHundredIsLoggedAndIgnored)
{
    struct ScaleCase
    {
        float value;
        bool accepted;
    };
    // Both ends of the range are accepted. NaN needs its own row because it is neither below 0 nor
    // above 100, so a test for those two conditions alone would let it in.
    const ScaleCase cases[] = {{0.0f, true}, {100.0f, true}, {0.5f, true}, {100.5f, false}, {-1.0f, false},
        {std::nanf(""), false}};
    for (const ScaleCase& scaleCase : cases)
    {
        SCOPED_TRACE(scaleCase.value);
        // 0.25 is not among the cases, so finding it afterwards shows that the setter left the old
        // value. It is set before the capture starts, which keeps the entry count to the tested
        // call.
        RadirEngine::Time::set_timeScale(0.25f);
        BindingTests::LogEntries entries;
        RadirEngine::Time::set_timeScale(scaleCase.value);
        const float expected = scaleCase.accepted ? scaleCase.value : 0.25f;
        EXPECT_EQ(RadirEngine::Time::get_timeScale(), expected);
        EXPECT_EQ(entries.Contains("Time.timeScale is out of range. Needs to be between 0 and 100."),
            !scaleCase.accepted);
        EXPECT_EQ(BindingTests::LogEntries::Entries().size(), scaleCase.accepted ? 0u : 1u);
    }
    // Puts normal speed back, since the loop ends on 0.25.
    RadirEngine::Time::set_timeScale(1.0f);
}

TEST_F(BehaviourFrames, FrameTimeHoldsWithinAFrameWhileRealTimeMoves)
{
    const float before = RadirEngine::Time::get_time();
    const float realBefore = RadirEngine::Time::get_realtimeSinceStartup();
    // Moves the clock by half a second without a frame: the frame time is fixed when a frame
    // begins, while real time reads the clock at once.
    PlayerFrameDriver::AdvanceClock(0.5);
    EXPECT_EQ(RadirEngine::Time::get_time(), before);
    EXPECT_GT(RadirEngine::Time::get_realtimeSinceStartup(), realBefore);
    const int32_t frame = RadirEngine::Time::get_frameCount();
    Frame();
    EXPECT_EQ(RadirEngine::Time::get_frameCount(), frame + 1);
    EXPECT_GT(RadirEngine::Time::get_time(), before);
}

TEST(SetupCoroutine, InvokeMemberPassesNoArgumentForNullAndOneForAValue)
{
    ScriptApiTests::BehaviourLog().clear();
    // This test has no fixture, so the host has no native object behind it and the log is cleared
    // by hand at both ends.
    auto* host = ScriptApiTests::Unbound<ScriptApiTests::CoroutineHost>();
    RadirEngine::SetupCoroutine::InvokeMember(host, ManagedText("Greet"), nullptr);
    RadirEngine::SetupCoroutine::InvokeMember(host, ManagedText("Greet"), ManagedText("you"));
    // The overloads are told apart by what they log: a null value must select the one without
    // parameters, not pass null to the other.
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), (Log {"greet", "greet you"}));

    auto raised = ScriptApiTests::CatchManaged(
        [&] { RadirEngine::SetupCoroutine::InvokeMember(host, ManagedText("Absent"), nullptr); });
    // A missing method and a missing target raise different exceptions, so a caller can tell a
    // wrong name from a null object.
    EXPECT_EQ(raised.className, "System.MissingMethodException");
    raised = ScriptApiTests::CatchManaged(
        [&] { RadirEngine::SetupCoroutine::InvokeMember(nullptr, ManagedText("Greet"), nullptr); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    ScriptApiTests::BehaviourLog().clear();
}
} // namespace

namespace
{
// The scheduler reads the seconds straight after the object header, without the class's layout.
TEST(YieldInstructions, TheSecondsFollowTheObjectHeader)
{
    RadirEngine::WaitForSeconds* wait = RadirEngine::WaitForSeconds::New(2.5f);
    float stored = 0.0f;
    // Reads at a fixed offset of one object header. A field placed before the seconds, or a change
    // of their type, would make the scheduler read the wrong value.
    std::memcpy(&stored, reinterpret_cast<const char*>(wait) + sizeof(managed::Object), sizeof(float));
    EXPECT_EQ(stored, 2.5f);
}
} // namespace
