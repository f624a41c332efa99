/*
 * Calls the native bindings as scripts would reach them, looked up by their full script name, and
 * checks their results, exceptions and log entries. Most tests create an unbound wrapper, let the
 * binding store a native pointer in its m_Ptr, and then work through that pointer. The random
 * generator and the culling group release are state shared by the process, so the tests that
 * change them put them back before they end. LogEntries objects are scoped tightly around the call
 * whose messages are under test.
 */
#include "Runtime/CoreServices/Jobs/BackgroundJobQueue.h"
#include "Runtime/CoreServices/Jobs/GlobalRandom.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Curves/Gradient.h"
#include "Runtime/Mono/EngineClassBindingCalls.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/EngineCallbacks/CullingGroup.h"
#include "ScriptApi/Math/Keyframe.h"
#include "ScriptApi/Rendering/Gradient.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <climits>
#include <cmath>
#include <thread>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace EngineQueryBindingCases
{
using BindingTests::LogEntries;
using ScriptApiTests::CatchManaged;
using Obj = managed::Object*;

class EngineQueryBindings : public BindingTests::BindingTest
{
};

// Overwrites the generator shared by the whole process, so a caller has to save the state first
// and restore it afterwards.
void SeedGlobalRandom(uint32_t x, uint32_t y, uint32_t z, uint32_t w)
{
    GlobalRandomState& state = GetGlobalRandom();
    state.x = x;
    state.y = y;
    state.z = z;
    state.w = w;
}

TEST_F(EngineQueryBindings, RandomDrawsFollowXorshift128AndTheirRanges)
{
    // The function type is written out by hand here and has to agree with the binding's real
    // signature.
    auto rangeInt = Native<int32_t (*)(int32_t, int32_t)>("RadirEngine.Random::RandomRangeInt");
    auto rangeFloat = Native<float (*)(float, float)>("RadirEngine.Random::Range");
    const GlobalRandomState saved = GetGlobalRandom();

    // The published generator's first output from its reference seed.
    SeedGlobalRandom(123456789u, 362436069u, 521288629u, 88675123u);
    // The range is 0xFFFFFFFF wide and the draw is smaller, so the remainder leaves it unchanged.
    // The sum is unsigned because it wraps: 2147483648 + 3701687786 becomes 1554204138 modulo
    // 2^32.
    EXPECT_EQ(rangeInt(INT_MIN, INT_MAX), int32_t(uint32_t(INT_MIN) + 3701687786u % 0xFFFFFFFFu));

    for (int i = 0; i < 2000; ++i)
    {
        const int32_t up = rangeInt(0, 10);
        EXPECT_TRUE(up >= 0 && up < 10) << up;
        // With the bounds swapped the first argument is still the inclusive one: 10 can be drawn,
        // 0 can't.
        const int32_t down = rangeInt(10, 0);
        EXPECT_TRUE(down > 0 && down <= 10) << down;
    }
    // With x = 0 the next word is w ^ (w >> 19): 0 gives the unit 0, 0x7FFFF0 the unit 1.
    SeedGlobalRandom(0, 0, 0, 0);
    // The unit weighs the lower bound, so unit 0 gives the upper bound 1 and unit 1 gives the
    // lower bound 0.
    EXPECT_EQ(rangeFloat(0.0f, 1.0f), 1.0f);
    // 0x7FFFF0 >> 19 is 0xF, and the XOR fills the four low bits to 0x7FFFFF: the low 23 bits are
    // all set, which is the largest unit.
    SeedGlobalRandom(0, 0, 0, 0x7FFFF0u);
    EXPECT_EQ(rangeFloat(0.0f, 1.0f), 0.0f);
    SeedGlobalRandom(1, 2, 3, 4);
    EXPECT_EQ(rangeInt(5, 5), 5);
    EXPECT_EQ(GetGlobalRandom().w, 4u) << "equal bounds draw nothing";
    GetGlobalRandom() = saved;
}

TEST_F(EngineQueryBindings, GradientEvaluatesInEightBitFixedPoint)
{
    auto init = Native<void (*)(Obj)>("RadirEngine.Gradient::Init");
    auto evaluate = Native<void (*)(Obj, float, ColorRGBAf*)>("RadirEngine.Gradient::INTERNAL_CALL_Evaluate");
    auto cleanup = Native<void (*)(Obj)>("RadirEngine.Gradient::Cleanup");
    auto* wrapper = ScriptApiTests::Unbound<RadirEngine::Gradient>();
    init(wrapper);
    // Init has stored the native gradient in the wrapper; the keys are written there directly,
    // bypassing the script setters.
    auto& gradient = *static_cast<Gradient*>(wrapper->m_Ptr);
    gradient.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    gradient.m_Keys[1] = ColorRGBA32(255, 255, 255, 255);

    ColorRGBAf color;
    evaluate(wrapper, 0.5f, &color);
    // Halfway between 0 and 255 is 127.5, and the fixed-point blend drops the fraction. The result
    // is therefore 127 / 255 and not 0.5.
    EXPECT_EQ(color.r, 127.0f / 255.0f);
    EXPECT_EQ(color.g, 127.0f / 255.0f);
    EXPECT_EQ(color.b, 127.0f / 255.0f);
    ColorRGBAf clamped;
    // A time past the end is clamped to the last key, which is white.
    evaluate(wrapper, 2.0f, &clamped);
    EXPECT_EQ(clamped.r, 1.0f);

    cleanup(wrapper);
    // Cleanup leaves the wrapper without a native object, so a later call raises instead of
    // reading freed memory.
    const auto raised = CatchManaged([&] { evaluate(wrapper, 0.5f, &color); });
    EXPECT_EQ(raised.message, "GetRef");
}

TEST_F(EngineQueryBindings, CurveKeysDropNonFiniteOnesAndSortByTime)
{
    auto init = Native<void (*)(Obj, managed::Array*)>("RadirEngine.AnimationCurve::Init");
    auto evaluate = Native<float (*)(Obj, float)>("RadirEngine.AnimationCurve::Evaluate");
    auto cleanup = Native<void (*)(Obj)>("RadirEngine.AnimationCurve::Cleanup");
    auto* keys = managed::ArrayOf<RadirEngine::Keyframe>::New(3);
    // Time comes first, then value. The keys are out of order on purpose: sorted, they read value
    // 1 at time 0 and value 0 at time 1, and the key with a NaN time is gone.
    keys->Data()[0] = {1.0f, 0.0f, 0.0f, 0.0f};
    keys->Data()[1] = {0.0f, 1.0f, 0.0f, 0.0f};
    keys->Data()[2] = {std::nanf(""), 2.0f, 0.0f, 0.0f};
    auto* wrapper = ScriptApiTests::Unbound<RadirEngine::AnimationCurve>();
    init(wrapper, keys);

    const auto& curve = *static_cast<AnimationCurve*>(wrapper->m_Ptr);
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(curve.GetKey(0).time, 0.0f);
    EXPECT_EQ(curve.GetKey(1).time, 1.0f);
    // Confirms that the value moved along with its time during the sort.
    EXPECT_EQ(evaluate(wrapper, 0.0f), 1.0f);
    cleanup(wrapper);
}

int s_CullingGroupReleases = 0;
void CountCullingGroupRelease(void*)
{
    ++s_CullingGroupReleases;
}

TEST_F(EngineQueryBindings, CullingGroupIsReleasedOnceAndAnUndisposedGroupIsReported)
{
    auto dispose = Native<void (*)(Obj)>("RadirEngine.CullingGroup::Dispose");
    auto finalizerFailure = Native<void (*)(Obj)>("RadirEngine.CullingGroup::FinalizerFailure");
    // The counter replaces the real release, so the address of a local int can serve as the native
    // group: it is counted and not freed.
    SetCullingGroupRelease(&CountCullingGroupRelease);
    s_CullingGroupReleases = 0;
    int group = 0;
    auto* wrapper = ScriptApiTests::Unbound<RadirEngine::CullingGroup>();
    wrapper->m_Ptr = &group;
    dispose(wrapper);
    // The first call has cleared m_Ptr, so the second finds nothing to release and the count stays
    // at 1.
    dispose(wrapper);
    EXPECT_EQ(s_CullingGroupReleases, 1);
    EXPECT_EQ(wrapper->m_Ptr, nullptr);

    // Makes the wrapper look undisposed again. Called on this thread, the failure path releases at
    // once, which brings the count to 2.
    wrapper->m_Ptr = &group;
    {
        LogEntries log;
        finalizerFailure(wrapper);
        EXPECT_TRUE(log.Contains("Culling group was not disposed. You have to call Dispose explicitly from the main "
                                 "thread. This will likely result in a crash."));
    }
    EXPECT_EQ(s_CullingGroupReleases, 2);
    // Takes the counter out again, so that later tests don't call into it.
    SetCullingGroupRelease(nullptr);
}

// The finalizer thread must not free what the main thread may still use: the release waits
// for the main thread's jobs.
TEST_F(EngineQueryBindings, AnUndisposedGroupsFinalizerQueuesItsReleaseToTheMainThread)
{
    SetCullingGroupRelease(&CountCullingGroupRelease);
    s_CullingGroupReleases = 0;
    int group = 0;
    auto* wrapper = ScriptApiTests::Unbound<RadirEngine::CullingGroup>();
    wrapper->m_Ptr = &group;
    {
        LogEntries log;
        std::thread finalizer([wrapper] { wrapper->Finalize(); });
        // After the join the finalizer has finished, so a count of 0 means that the release was
        // put off and not merely that it hasn't happened yet.
        finalizer.join();
        EXPECT_TRUE(log.Contains("Culling group was not disposed. You have to call Dispose explicitly from the main "
                                 "thread. This will likely result in a crash."));
    }
    // The pointer is cleared before the release has run, so a second finalizer or Dispose can't
    // queue it again.
    EXPECT_EQ(wrapper->m_Ptr, nullptr);
    EXPECT_EQ(s_CullingGroupReleases, 0);
    GetBackgroundJobQueue().ExecuteMainThreadJobs();
    EXPECT_EQ(s_CullingGroupReleases, 1);
    // A disposed group's finalizer has nothing to report.
    {
        LogEntries log;
        wrapper->Finalize();
        EXPECT_TRUE(LogEntries::Entries().empty());
    }
    SetCullingGroupRelease(nullptr);
}

TEST_F(EngineQueryBindings, NegativePriorityIsReportedBeforeTheHandleCheck)
{
    auto setPriority = Native<void (*)(Obj, int32_t)>("RadirEngine.AsyncOperation::set_priority");
    LogEntries log;
    // One call breaks both rules. The log entry appears although the null handle raises, which
    // shows that the priority is checked first.
    const auto raised = CatchManaged([&] { setPriority(nullptr, -3); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "GetRef");
    EXPECT_TRUE(log.Contains("Priority can't be set to negative value"));
}

struct LogTypeCase
{
    int32_t logType;
    int mode;
};

TEST_F(EngineQueryBindings, ScriptLogTypesMapToLogModesAndUnknownOnesToAsserts)
{
    auto internalLog = Native<void (*)(int32_t, managed::String*, Obj)>("RadirEngine.DebugLogHandler::Internal_Log");
    // Types 1 and 5 share a mode, and -1, which is outside the list, gets that same mode.
    const LogTypeCase cases[] = {
        {0, 0x4100},
        {1, 0x204000},
        {2, 0x4200},
        {3, 0x4400},
        {4, 0x24000},
        {5, 0x204000},
        {-1, 0x204000},
    };
    for (const LogTypeCase& c : cases)
    {
        LogEntries log;
        internalLog(c.logType, managed::String::NewFromUTF8("message"), nullptr);
        // Must be fatal, because the next lines read entry 0.
        ASSERT_EQ(LogEntries::Entries().size(), 1u) << c.logType;
        EXPECT_EQ(LogEntries::Entries()[0].mode, c.mode) << c.logType;
        EXPECT_EQ(LogEntries::Entries()[0].message, "message");
    }
}

class InputBindings : public BindingTests::InputBindingTest
{
};

TEST_F(InputBindings, KeyCodesAndMouseButtonsOutsideTheirRangesRaise)
{
    auto keyDown = Native<bool (*)(int32_t)>("RadirEngine.Input::GetKeyDownInt");
    auto mouseButton = Native<bool (*)(int32_t)>("RadirEngine.Input::GetMouseButton");
    // 569 is the highest key code accepted, and 570 below is the first one refused.
    m_Input->SetKeyState(569, true);
    // Mouse buttons are stored among the keys: key 323 is button 0, which is why GetMouseButton(0)
    // reports true below.
    m_Input->SetKeyState(323, true);
    // Code 0 lies within the range and simply isn't down, so it answers false and doesn't raise.
    EXPECT_FALSE(keyDown(0));
    EXPECT_TRUE(keyDown(569));
    EXPECT_TRUE(mouseButton(0));
    for (int32_t key : {570, -1})
    {
        const auto raised = CatchManaged([&] { keyDown(key); });
        EXPECT_EQ(raised.className, "System.ArgumentException") << key;
        EXPECT_EQ(raised.message, "Invalid KeyCode enum.") << key;
    }
    for (int32_t button : {7, -1})
    {
        const auto raised = CatchManaged([&] { mouseButton(button); });
        EXPECT_EQ(raised.message, "Invalid mouse button index.") << button;
    }
    auto byName = Native<bool (*)(managed::String*)>("RadirEngine.Input::GetKeyDownString");
    // An unknown name raises as well, and the message quotes it, so a script author can spot a
    // typing error.
    const auto unknown = CatchManaged([&] { byName(managed::String::NewFromUTF8("no such key")); });
    EXPECT_EQ(unknown.message, "Input Key named: no such key is unknown");
    EXPECT_FALSE(Native<bool (*)()>("RadirEngine.Input::get_mousePresent")());
}
} // namespace EngineQueryBindingCases
