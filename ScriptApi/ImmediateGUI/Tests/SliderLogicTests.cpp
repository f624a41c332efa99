/*
 * Drives SliderLogic with synthetic mouse events and a hand-set clock, then checks the returned
 * value, the hot control, the event type and the cached SliderState. Slider builds a slider on a
 * fixed track and RunAt sets the current event just before running it. Where a gesture spans
 * several events, the test passes the returned value into the next slider, since a new slider is
 * built for each event. What links those events is the hot control and the state stored under kId.
 */
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "ScriptApi/ImmediateGUI/ControlStateCache.h"
#include "ScriptApi/ImmediateGUI/Controls/GUI.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/ImmediateGUI/SliderLogic.h"
#include "ScriptApi/ImmediateGUI/SliderState.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestSupport.h"
#include "ScriptApi/ImmediateGUI/WallClock.h"
#include "ScriptApi/Math/Mathf.h"

#include <cmath>

using RadirEngine::ControlStateCache;
using RadirEngine::Event;
using RadirEngine::GUIUtility;
using RadirEngine::SliderLogic;
using RadirEngine::SliderState;
using RadirEngine::WallClock;

namespace
{
constexpr int32_t kId = 4100;
// At namespace scope because WallClock::Source is a plain function pointer, so the lambda that
// reads it cannot capture a fixture member.
double g_Now = 1000.0;

class Sliders : public ImmediateGUITest
{
protected:
    void SetUp() override
    {
        ImmediateGUITest::SetUp();
        WallClock::SetSource([] { return g_Now; });
        // The paging test moves the clock forward, so each test starts it again from the same
        // instant.
        g_Now = 1000.0;
        GUIUtility::SetHotControl(0);
        m_Track = ScriptStyle::NewStyle();
        m_Thumb = ScriptStyle::NewStyle();
    }
    void TearDown() override
    {
        GUIUtility::SetHotControl(0);
        WallClock::SetSource(nullptr);
        ImmediateGUITest::TearDown();
    }

    // A horizontal track 100 x 20 at (0, 0).
    SliderLogic Slider(float value, float size, float start, float end, float thumbWidth = 0.0f)
    {
        // Every slider in a test shares this one thumb style, so a later call also changes the
        // width seen by sliders built earlier.
        m_Thumb->set_fixedWidth(thumbWidth);
        return SliderLogic {{0.0f, 0.0f, 100.0f, 20.0f}, value, size, start, end, m_Track, m_Thumb, true, kId};
    }
    float RunAt(SliderLogic slider, int type, float x, float y = 10.0f)
    {
        // The event is set before Run, so CurrentType afterwards tells whether Run used it: kUsed
        // if so, otherwise the type passed in.
        SetCurrentEvent(type, x, y);
        return slider.Run();
    }
    static SliderState* State() { return ControlStateCache::GetOrCreate<SliderState>(kId); }
    static int CurrentType() { return Event::GetCurrent()->get_rawType(); }

    ScriptStyle* m_Track = nullptr;
    ScriptStyle* m_Thumb = nullptr;
};
} // namespace

TEST_F(Sliders, ASmallThumbIsGrabbedWithinTwelvePointsAroundIt)
{
    // 0.9 points per value: value 50 puts the 10-point thumb at 45..55, grabbable at 44..56.
    EXPECT_EQ(RunAt(Slider(50.0f, 0.0f, 0.0f, 100.0f, 10.0f), Event::kMouseDown, 55.5f), 50.0f);
    EXPECT_EQ(GUIUtility::GetHotControl(), kId);
    EXPECT_EQ(CurrentType(), Event::kUsed);
    EXPECT_TRUE(State()->dragging);
    EXPECT_EQ(State()->dragOriginValue, 50.0f);
    // A grab leaves the value alone and records the mouse position, not the thumb's edge, as the
    // origin for later drags.
    EXPECT_EQ(State()->dragOrigin, 55.5f);

    // Just outside the widened rectangle: a jump, not a grab.
    GUIUtility::SetHotControl(0);
    const float jumped = RunAt(Slider(50.0f, 0.0f, 0.0f, 100.0f, 10.0f), Event::kMouseDown, 56.5f);
    // A jump centres the thumb on the mouse: half the thumb, 5 points, comes off first, so 51.5 /
    // 0.9 gives about 57.2.
    EXPECT_NEAR(jumped, (56.5f - 5.0f) / 0.9f, 1e-3f);
}

TEST_F(Sliders, WithoutASizeTheThumbJumpsToTheMouseAndDrags)
{
    const float jumped = RunAt(Slider(0.0f, 0.0f, 0.0f, 100.0f, 10.0f), Event::kMouseDown, 60.0f);
    EXPECT_NEAR(jumped, (60.0f - 5.0f) / 0.9f, 1e-3f);
    EXPECT_TRUE(State()->dragging);
    const float dragged = RunAt(Slider(jumped, 0.0f, 0.0f, 100.0f, 10.0f), Event::kMouseDrag, 69.0f);
    // The mouse moved 9 points, from 60 to 69, which is 10 values at 0.9 points each: about 61.1
    // becomes 71.1.
    EXPECT_NEAR(dragged, jumped + 9.0f / 0.9f, 1e-3f);
    EXPECT_EQ(CurrentType(), Event::kUsed);
    EXPECT_EQ(RunAt(Slider(dragged, 0.0f, 0.0f, 100.0f, 10.0f), Event::kMouseDrag, 500.0f), 100.0f);

    // Another control's drag does nothing here.
    GUIUtility::SetHotControl(kId + 1);
    EXPECT_EQ(RunAt(Slider(30.0f, 0.0f, 0.0f, 100.0f, 10.0f), Event::kMouseDrag, 10.0f), 30.0f);
}

TEST_F(Sliders, ATroughPressPagesAndHoldingRepeatsUntilTheThumbCoversTheMouse)
{
    // One value per point; the 10-value thumb starts at 0..10; the mouse is held at 80.
    float value = RunAt(Slider(0.0f, 10.0f, 0.0f, 100.0f), Event::kMouseDown, 80.0f);
    // One page is nine tenths of the size, so a size of 10 moves the value by 9.
    EXPECT_FLOAT_EQ(value, 9.0f);
    EXPECT_FALSE(State()->dragging);
    EXPECT_EQ(RadirEngine::GUI::pageScrollSide, 1);

    // After the press the first repeat waits 250 ms, so 0.249 still gives 9 and 0.251 gives 18.
    // Later repeats need 30 ms: 0.27 is only 19 ms after the last page and changes nothing, while
    // 0.282 is 31 ms after it and pages again.
    const struct
    {
        double after;
        float expected;
    } steps[] = {
        {0.10, 9.0f},
        {0.249, 9.0f},
        {0.251, 18.0f},
        {0.27, 18.0f},
        {0.282, 27.0f},
        {0.313, 36.0f},
        {0.344, 45.0f},
        {0.375, 54.0f},
        {0.406, 63.0f},
        {0.437, 72.0f},
    };
    for (const auto& step : steps)
    {
        g_Now = 1000.0 + step.after;
        value = RunAt(Slider(value, 10.0f, 0.0f, 100.0f), Event::kRepaint, 80.0f);
        EXPECT_FLOAT_EQ(value, step.expected) << step.after;
    }
    EXPECT_EQ(GUIUtility::GetHotControl(), kId);
    // The thumb (72..82) now covers the mouse: paging ends.
    g_Now = 1000.5;
    // 63 ms have passed since the last page, so a repeat is due and only the covered mouse stops
    // it.
    EXPECT_FLOAT_EQ(RunAt(Slider(value, 10.0f, 0.0f, 100.0f), Event::kRepaint, 80.0f), 72.0f);
    EXPECT_EQ(GUIUtility::GetHotControl(), 0);
}

TEST_F(Sliders, ReleaseClearsTheHotControlWhereverTheMouseIs)
{
    RunAt(Slider(50.0f, 0.0f, 0.0f, 100.0f, 10.0f), Event::kMouseDown, 50.0f);
    ASSERT_EQ(GUIUtility::GetHotControl(), kId);
    // The release point lies far outside the track on both axes, yet the slider still lets go
    // because it holds the hot control.
    EXPECT_EQ(RunAt(Slider(50.0f, 0.0f, 0.0f, 100.0f, 10.0f), Event::kMouseUp, 900.0f, 900.0f), 50.0f);
    EXPECT_EQ(GUIUtility::GetHotControl(), 0);
    EXPECT_EQ(CurrentType(), Event::kUsed);
}

TEST_F(Sliders, ValuesClampToTheTrackLessTheSize)
{
    // The upper limit is the larger end less the size, 100 - 10 = 90, whichever way the track
    // runs. On 0..10 with size 20 it is -10, below the lower limit, so the order of the checks
    // shows: -5 is under 0 and gives 0, while 5 is not and drops to -10.
    const struct
    {
        float start, end, size, value, clamped;
    } cases[] = {
        {0, 100, 10, 95, 90}, {0, 100, 10, -5, 0}, {100, 0, 10, 95, 90}, {100, 0, 10, -5, 0},
        {0, 10, 20, -5, 0}, // too large a size: below the minimum, the lower limit
        {0, 10, 20, 5, -10}, // otherwise the upper one
    };
    for (const auto& c : cases)
    {
        SliderLogic slider = Slider(c.value, c.size, c.start, c.end);
        EXPECT_EQ(slider.ClampedValue(), c.clamped) << c.start << " " << c.end << " " << c.size << " " << c.value;
    }
}

TEST_F(Sliders, ADegenerateSliderIgnoresPressesWithoutDividing)
{
    // Start equals end, so the range is zero and a conversion between points and values would have
    // nothing to divide by.
    EXPECT_EQ(RunAt(Slider(5.0f, 0.0f, 5.0f, 5.0f, 10.0f), Event::kMouseDown, 50.0f), 5.0f);
    EXPECT_EQ(GUIUtility::GetHotControl(), 0);
    EXPECT_EQ(CurrentType(), Event::kMouseDown) << "the event is not used";
    EXPECT_EQ(RunAt(Slider(5.0f, 0.0f, 5.0f, 5.0f, 10.0f), Event::kRepaint, 50.0f), 5.0f);
}

TEST_F(Sliders, NoStylesOrOtherEventsLeaveTheValue)
{
    SliderLogic slider = Slider(40.0f, 0.0f, 0.0f, 100.0f, 10.0f);
    // Only this slider's pointer is cleared; m_Thumb itself stays for the slider built below.
    slider.thumbStyle = nullptr;
    SetCurrentEvent(Event::kMouseDown, 40.0f, 10.0f);
    EXPECT_EQ(slider.Run(), 40.0f);
    EXPECT_EQ(RunAt(Slider(40.0f, 0.0f, 0.0f, 100.0f, 10.0f), Event::kKeyDown, 40.0f), 40.0f);
    EXPECT_EQ(GUIUtility::GetHotControl(), 0);
}
