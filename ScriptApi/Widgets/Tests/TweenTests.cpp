/*
 * Runs colour and float tween records, either directly through Apply or through a TweenDriver over
 * simulated player frames, and checks which values reach the listeners. Those listeners are
 * methods of a TweenHost component that write to the shared widget log, and the same component is
 * the host the driver runs its tweens on. Frame takes the frame's length in seconds, so expected
 * values follow from that length divided by the tween's duration.
 */
#include "ScriptApi/Widgets/Tweens/ColourTweenRecord.h"
#include "ScriptApi/Widgets/Tweens/TweenDriver.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using RadirEngine::Color;
using RadirEngine::UI::ColourTweenMode;
using RadirEngine::UI::ColourTweenRecord;
using RadirEngine::UI::FloatTweenRecord;
using RadirEngine::UI::TweenDriver;
using WidgetsTests::TweenHost;
using Log = std::vector<std::string>;

class Tweens : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        WidgetsTests::WidgetLog().clear();
        // Held in an optional so that it is built after the base SetUp and, in TearDown, destroyed
        // before the base TearDown.
        m_Frames.emplace();
        Radir::GameObject& gameObject = m_Frames->NewObject("host");
        CoreString error;
        auto* behaviour = static_cast<MonoBehaviour*>(
            AddComponent(gameObject, MonoBehaviour::kClassID, ScriptingClassFromName("", "", "TweenHost"), &error));
        // A fatal failure here keeps the test body from running, so tests can use m_Host without
        // checking it.
        ASSERT_NE(behaviour, nullptr) << error.c_str();
        m_Host = static_cast<TweenHost*>(behaviour->GetInstance());
        m_GameObject = &gameObject;
    }
    void TearDown() override
    {
        m_Frames.reset();
        BindingTest::TearDown();
    }

    // The lookup asks for an instance method with one parameter, so A has to be the single type
    // which that method takes.
    template<class... A> RadirEngine::Events::EventAction<A...>* Listener(const char* name)
    {
        return RadirEngine::Events::EventAction<A...>::Create(
            m_Host, m_Host->GetClass()->FindMethod(name, 1, managed::kSearchInstanceOnly));
    }
    // Going from 0 to 1 makes the applied value equal to the share of the duration that has
    // passed.
    FloatTweenRecord Fade(float duration, bool unscaled)
    {
        FloatTweenRecord record {};
        record.startValue = 0.0f;
        record.targetValue = 1.0f;
        record.duration = duration;
        record.unscaledTime = unscaled;
        record.AddChangeCallback(Listener<float>("OnValue"));
        return record;
    }
    static std::vector<float> TakeValues()
    {
        std::vector<float> values;
        for (const std::string& entry : WidgetsTests::WidgetLog())
            values.push_back(std::stof(entry.substr(entry.find(':') + 1)));
        WidgetsTests::WidgetLog().clear();
        return values;
    }

    std::optional<PlayerFrameDriver> m_Frames;
    TweenHost* m_Host = nullptr;
    Radir::GameObject* m_GameObject = nullptr;
};

TEST_F(Tweens, ColourModesKeepAlphaOrColourAtTheStartValues)
{
    struct ModeCase
    {
        ColourTweenMode mode;
        float t;
        const char* expected;
    };
    // Halfway from (1,0,0,1) to (0,0,1,0) is (0.5,0,0.5,0.5). ColourOnly keeps the start alpha 1,
    // AlphaOnly the start colour 1,0,0. Values of t outside 0 to 1 are clamped: 1.7 gives the
    // target, -1 the start.
    const ModeCase cases[] = {
        {ColourTweenMode::ColourOnly, 0.5f, "colour:0.5,0,0.5,1"},
        {ColourTweenMode::AlphaOnly, 0.5f, "colour:1,0,0,0.5"},
        {ColourTweenMode::All, 0.5f, "colour:0.5,0,0.5,0.5"},
        {ColourTweenMode::All, 1.7f, "colour:0,0,1,0"},
        {ColourTweenMode::All, -1.0f, "colour:1,0,0,1"},
    };
    for (const ModeCase& modeCase : cases)
    {
        ColourTweenRecord record {};
        record.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
        record.targetColor = {0.0f, 0.0f, 1.0f, 0.0f};
        record.mode = modeCase.mode;
        record.Apply(modeCase.t);
        EXPECT_EQ(WidgetsTests::WidgetLog(), Log {}) << "no change event, no call";
        record.AddChangeCallback(Listener<Color>("OnColour"));
        record.Apply(modeCase.t);
        EXPECT_EQ(WidgetsTests::WidgetLog(), Log {modeCase.expected});
        WidgetsTests::WidgetLog().clear();
    }
    ColourTweenRecord twice {};
    twice.AddChangeCallback(Listener<Color>("OnColour"));
    // A second event in place of the first would lose the listener already added.
    RadirEngine::UI::ColourTweenEvent* first = twice.changeEvent;
    twice.AddChangeCallback(Listener<Color>("OnColour"));
    EXPECT_EQ(twice.changeEvent, first) << "one event takes both listeners";
}

TEST_F(Tweens, ATenthOfASecondAtSixtyFramesRisesBySixthsAndEndsWithOneTwice)
{
    auto* driver = TweenDriver<FloatTweenRecord>::New();
    driver->Bind(m_Host);
    // Gives the clock a frame of 1/60 s before the start, because StartTween takes its first step
    // at once: (1/60) / 0.1 = 1/6.
    m_Frames->Frame(1.0 / 60.0);
    driver->StartTween(Fade(0.1f, false));
    std::vector<float> values = TakeValues();
    ASSERT_EQ(values.size(), 1u) << "the first step runs in the starting frame";
    EXPECT_NEAR(values[0], 1.0f / 6.0f, 1e-3f);
    // More frames than the tween needs, so that values applied after its end would show up too.
    for (int frame = 0; frame < 10; ++frame)
        m_Frames->Frame(1.0 / 60.0);
    const std::vector<float> rest = TakeValues();
    values.insert(values.end(), rest.begin(), rest.end());
    ASSERT_GE(values.size(), 7u);
    ASSERT_LE(values.size(), 8u);
    // Stops before the last pair, whose two values are both 1 and so don't rise.
    for (size_t i = 1; i + 1 < values.size(); ++i)
        EXPECT_NEAR(values[i] - values[i - 1], 1.0f / 6.0f, 1e-3f) << i;
    EXPECT_EQ(values.back(), 1.0f);
    EXPECT_EQ(values[values.size() - 2], 1.0f) << "the step after the end applies 1 once more";
}

TEST_F(Tweens, UnscaledTweensRunWhileTimeStandsStill)
{
    auto* driver = TweenDriver<FloatTweenRecord>::New();
    driver->Bind(m_Host);
    m_Frames->time.SetTimeScale(0.0f);
    m_Frames->Frame(1.0 / 60.0);
    driver->StartTween(Fade(0.1f, false));
    m_Frames->Frame(1.0 / 60.0);
    EXPECT_EQ(TakeValues(), (std::vector<float> {0.0f, 0.0f})) << "scaled time stands still";
    // Starting again replaces the tween that is running. The new one applies 1/6 at once and 2/6
    // in the next frame; had the old one gone on, its 0 would be a third value.
    driver->StartTween(Fade(0.1f, true));
    m_Frames->Frame(1.0 / 60.0);
    const std::vector<float> values = TakeValues();
    ASSERT_EQ(values.size(), 2u) << "the first tween was stopped";
    EXPECT_NEAR(values[1], 2.0f / 6.0f, 1e-3f);
    m_Frames->time.SetTimeScale(1.0f);
}

TEST_F(Tweens, AnInactiveHostAppliesTheEndAtOnceAndNoHostOnlyWarns)
{
    auto* driver = TweenDriver<FloatTweenRecord>::New();
    BindingTests::LogEntries entries;
    // Without a host the driver warns and drops the tween: not even the end value is applied.
    driver->StartTween(Fade(0.1f, false));
    EXPECT_TRUE(entries.Contains("The tween driver has no host to run the tween on."));
    EXPECT_EQ(TakeValues(), std::vector<float> {});
    driver->Bind(m_Host);
    m_GameObject->SetActive(false);
    // An inactive host can't carry the tween over frames, so the target 1 is applied once, with no
    // steps between.
    driver->StartTween(Fade(0.1f, false));
    EXPECT_EQ(TakeValues(), std::vector<float> {1.0f});
    m_GameObject->SetActive(true);
    // This record has no change event, so it starts and steps on an active host without a call to
    // any listener.
    FloatTweenRecord noTarget {};
    noTarget.duration = 0.1f;
    driver->StartTween(noTarget);
    m_Frames->Frame(1.0 / 60.0);
    EXPECT_EQ(TakeValues(), std::vector<float> {});
}
} // namespace
