#include "Runtime/AnimationClips/Legacy/AnimationState.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"

#include <cmath>
#include <limits>

namespace
{
using Events = std::vector<std::string>;

// A state of a clip spanning 0..1 (one float curve) whose events note their times on a script.
class LegacyAnimationStates : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        m_Receiver = &AddScript(NewGameObject("Animated"), "EventReceiver");
        m_Clip = &NewClip("Walk");
        FloatCurve curve;
        curve.attribute = "m_Speed";
        curve.curve.AddKey(KeyframeTpl<float>(0.0f, 0.0f));
        curve.curve.AddKey(KeyframeTpl<float>(1.0f, 1.0f));
        m_Clip->m_FloatCurves.push_back(curve);
    }

    void AddEvent(float time)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = "OnFloat";
        event.floatParameter = time;
        m_Clip->m_Events.push_back(event);
    }

    // Initialised at global time 0, enabled with weight 1, at play time `time`.
    void Start(int32_t wrapMode, float time)
    {
        m_Clip->OnAfterLoad(kAwakeNewObject); // takes the range of the curves and events
        m_State.Init("Walk", m_Clip, wrapMode, false, 0.0);
        m_State.SetFlag(AnimationState::kEnabled, true);
        m_State.weight = 1.0f;
        m_State.SetTime(time);
    }

    Events Advance(double globalTime)
    {
        m_State.UpdateTime(*m_Receiver, globalTime);
        return TakeEvents();
    }

    static std::string At(float time) { return "EventReceiver.OnFloat:" + std::to_string(time); }

    MonoBehaviour* m_Receiver = nullptr;
    AnimationClip* m_Clip = nullptr;
    AnimationState m_State;
};

TEST(LegacyWrapTime, ModesPlaceTimesInsideTheClipRange)
{
    struct Case
    {
        AnimationClip::Range range;
        int32_t mode;
        float time, expected;
    };
    const Case cases[] = {
        {{0.0f, 1.0f}, kWrapOnce, 1.5f, 1.0f},
        {{0.0f, 1.0f}, kWrapClampForever, -0.5f, 0.0f},
        {{0.0f, 1.0f}, kWrapDefault, 1.5f, 1.5f},
        {{0.0f, 1.0f}, kWrapLoop, 2.25f, 0.25f},
        {{0.0f, 1.0f}, kWrapLoop, -0.25f, 0.75f},
        {{0.0f, 1.0f}, kWrapPingPong, 1.25f, 0.75f},
        {{0.0f, 1.0f}, kWrapPingPong, 2.25f, 0.25f},
        {{1.0f, 3.0f}, kWrapLoop, 0.5f, 2.5f},
        {{0.0f, 1.0f}, kWrapLoop, 0.5f, 0.5f},
        // An empty range wraps to its start instead of dividing by its length.
        {{0.5f, 0.5f}, kWrapLoop, 2.0f, 0.5f},
        {{0.5f, 0.5f}, kWrapPingPong, 2.0f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WrapTime(c.range, c.mode, c.time), c.expected) << c.mode << " at " << c.time;
}

TEST_F(LegacyAnimationStates, ALoopCrossingItsEndFiresToTheEndThenFromTheStartEachOnce)
{
    AddEvent(0.2f);
    AddEvent(0.9f);
    AddEvent(1.0f);
    Start(kWrapLoop, 0.8f);
    EXPECT_EQ(Advance(0.5), (Events {At(0.9f), At(1.0f), At(0.2f)}));
    EXPECT_NEAR(m_State.wrappedTime, 0.3f, 1e-5f);
    EXPECT_NEAR(m_State.time, 1.3, 1e-5);
    EXPECT_EQ(Advance(1.0), Events {});
    EXPECT_EQ(Advance(1.2), (Events {At(0.9f), At(1.0f)}));
}

TEST_F(LegacyAnimationStates, APingPongEventAtTheClipEndFiresOnceAtTheTurn)
{
    AddEvent(0.5f);
    AddEvent(1.0f);
    Start(kWrapPingPong, 0.8f);
    EXPECT_EQ(Advance(0.4), Events {At(1.0f)});
    EXPECT_NEAR(m_State.wrappedTime, 0.8f, 1e-5f);
    EXPECT_EQ(Advance(0.8), Events {At(0.5f)});
    EXPECT_NEAR(m_State.wrappedTime, 0.4f, 1e-5f);
}

TEST_F(LegacyAnimationStates, AZeroLengthLoopStaysAtItsStart)
{
    AnimationClip& still = NewClip("Still");
    FloatCurve curve;
    curve.curve.AddKey(KeyframeTpl<float>(0.25f, 1.0f));
    still.m_FloatCurves.push_back(curve);
    still.OnAfterLoad(kAwakeNewObject);
    for (int32_t mode : {kWrapLoop, kWrapPingPong})
    {
        m_State.Init("Still", &still, mode, false, 0.0);
        m_State.UpdateTime(*m_Receiver, 0.7);
        EXPECT_FLOAT_EQ(m_State.wrappedTime, 0.25f) << mode;
    }
}

TEST_F(LegacyAnimationStates, FadesToTheCurrentWeightEndOnTheNextStep)
{
    Start(kWrapLoop, 0.0f);
    m_State.SetupFade(false, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(m_State.fadeSpeed, 100000.0f);
    Advance(0.01);
    EXPECT_FALSE(m_State.HasFlag(AnimationState::kFading));
    EXPECT_FLOAT_EQ(m_State.weight, 1.0f);

    // A faster running fade towards the same weight keeps its speed.
    m_State.SetupFade(false, 0.0f, 0.1f);
    m_State.SetupFade(false, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(m_State.fadeSpeed, -10.0f);
}

TEST_F(LegacyAnimationStates, AOnceStateStopsPastTheClipAndKeepsItsStopTimeForTheLastSample)
{
    Start(kWrapOnce, 0.9f);
    EXPECT_FALSE(m_State.UpdateTime(*m_Receiver, 0.05));
    EXPECT_TRUE(m_State.UpdateTime(*m_Receiver, 0.3));
    EXPECT_FALSE(m_State.IsEnabled());
    EXPECT_FLOAT_EQ(m_State.weight, 0.0f);
    EXPECT_FLOAT_EQ(m_State.savedWrappedTime, 1.0f);
    EXPECT_EQ(m_State.time, 0.0);

    m_State.BeginSampleAtStop();
    EXPECT_FLOAT_EQ(m_State.wrappedTime, 1.0f);
    EXPECT_FLOAT_EQ(m_State.weight, 0.0001001f);
    EXPECT_TRUE(m_State.IsEnabled());
    m_State.EndSampleAtStop();
    EXPECT_FLOAT_EQ(m_State.wrappedTime, 0.0f);
    EXPECT_FALSE(m_State.IsEnabled());
}

TEST_F(LegacyAnimationStates, AnUnknownWrapModeIsReportedAndTheTimeRunsOn)
{
    Start(3, 0.5f);
    Advance(0.75);
    EXPECT_TRUE(Logged("Unknown wrapMode"));
    EXPECT_FLOAT_EQ(m_State.wrappedTime, 1.25f);
}

TEST_F(LegacyAnimationStates, AReloadedClipRebindsItsStatesAndADestroyedOneLeavesThem)
{
    AddEvent(0.5f);
    Start(kWrapLoop, 0.0f);
    m_State.dirtyFlags = 0;
    AnimationState::OnClipChanged(m_Clip, m_Clip->GetAnimationStateUsers());
    EXPECT_EQ(m_State.dirtyFlags, AnimationState::kRebindCurves);
    EXPECT_TRUE(m_State.HasFlag(AnimationState::kHasEvents));
    AnimationState::OnClipChanged(nullptr, m_Clip->GetAnimationStateUsers());
    EXPECT_EQ(m_State.GetClip(), nullptr);
    EXPECT_FALSE(m_State.HasFlag(AnimationState::kHasEvents));
    EXPECT_TRUE(m_Clip->GetAnimationStateUsers().empty());
}
} // namespace
