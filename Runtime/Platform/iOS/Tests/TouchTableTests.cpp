/*
 * Feeds touch events into the touch table and checks what a frame then reports. Events arrive
 * between frames through ProcessTouchEvent; ProcessInputFrame then settles what GetTouchCount and
 * GetTouch return. An ended or cancelled touch keeps its slot until a frame has reported it, and
 * ids are slot numbers. The fixture sets the screen size first, since view points are scaled to
 * pixels, and captures the console so that logged errors can be counted.
 */
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/Tests/ConsoleCapture.h"
#include "Runtime/Platform/iOS/TouchTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::string& gTouchLog = CapturedConsole();

size_t CountInLog(const std::string& part)
{
    size_t count = 0;
    for (size_t at = gTouchLog.find(part); at != std::string::npos; at = gTouchLog.find(part, at + 1))
        ++count;
    return count;
}

// A 100 x 200 point view on a 200 x 400 pixel screen.
class TouchTableTests : public testing::Test
{
protected:
    void SetUp() override
    {
        ScreenManagerIPhone::ResetState();
        // Twice the view in both directions, so one point is two pixels.
        HostApiUpdateScreenSize(200, 400, 1);
        ResetInput();
        gTouchLog.clear();
        SetConsoleHandler(&CaptureConsole);
    }
    void TearDown() override
    {
        SetConsoleHandler(nullptr);
        ShutdownInput();
        ScreenManagerIPhone::ResetState();
    }

    PlatformTouchRef NewTouch(float x, float y, double time)
    {
        PlatformTouchRef touch = std::make_shared<PlatformTouch>();
        touch->view = &m_View;
        touch->phase = kTouchPhaseBegan;
        touch->x = touch->previousX = x;
        touch->y = touch->previousY = y;
        touch->timestamp = time;
        return touch;
    }

    void Event(
        const PlatformTouchRef& touch, int phase, float x, float y, double time, std::vector<PlatformTouchRef> all)
    {
        // The old position must be saved before x and y are overwritten, or the movement would
        // read as zero.
        touch->previousX = touch->x;
        touch->previousY = touch->y;
        touch->phase = phase;
        touch->x = x;
        touch->y = y;
        touch->timestamp = time;
        // The second list must name the touches still on the screen; a tracked one left out is
        // treated as vanished and cancelled.
        ProcessTouchEvent({touch}, all);
    }

    std::vector<TouchData> Frame()
    {
        ProcessInputFrame();
        std::vector<TouchData> touches(static_cast<size_t>(GetTouchCount()));
        for (int i = 0; i < GetTouchCount(); ++i)
            GetTouch(i, touches[size_t(i)]);
        return touches;
    }

    PlatformView m_View {100.0f, 200.0f};
};

TEST_F(TouchTableTests, TapBetweenTwoFramesIsBeganThenEndedWithZeroDelta)
{
    PlatformTouchRef tap = NewTouch(25, 50, 1.0);
    ProcessTouchEvent({tap}, {tap});
    Event(tap, kTouchPhaseMoved, 50, 100, 1.02, {tap});
    Event(tap, kTouchPhaseEnded, 50, 100, 1.05, {tap});

    // The tap is already over, yet the first frame reports its begin, with the latest position: x
    // is 50 * 2 = 100. The end is held back for the next frame, so both phases are seen.
    std::vector<TouchData> frame = Frame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].phase, kTouchPhaseBegan);
    EXPECT_EQ(frame[0].id, 0);
    // y' = H (1 - y / h): the screen's origin is bottom-left.
    EXPECT_FLOAT_EQ(frame[0].screenPosition.x, 100.0f);
    // 400 * (1 - 100 / 200) = 200.
    EXPECT_FLOAT_EQ(frame[0].screenPosition.y, 200.0f);
    EXPECT_FLOAT_EQ(frame[0].viewPosition.y, 100.0f);
    // 1.05 - 1.00: the time runs to the last event although the phase is still began.
    EXPECT_NEAR(frame[0].timeDelta, 0.05f, 1e-4f);
    EXPECT_EQ(frame[0].force, 1.0f);

    frame = Frame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].phase, kTouchPhaseEnded);
    EXPECT_EQ(frame[0].screenDelta.x, 0.0f);
    EXPECT_EQ(frame[0].screenDelta.y, 0.0f);

    EXPECT_TRUE(Frame().empty()) << "the slot is free after its end was reported";
    EXPECT_TRUE(gTouchLog.empty()) << gTouchLog;
}

TEST_F(TouchTableTests, PhasesMergeWithinAnInterval)
{
    PlatformTouchRef finger = NewTouch(10, 10, 1.0);
    ProcessTouchEvent({finger}, {finger});
    Frame();
    // No event: stationary with zero movement.
    EXPECT_EQ(Frame()[0].phase, kTouchPhaseStationary);
    // Moves then ends within one interval: reported once, ended, with the whole movement.
    Event(finger, kTouchPhaseMoved, 20, 10, 1.1, {finger});
    Event(finger, kTouchPhaseEnded, 30, 10, 1.2, {finger});
    std::vector<TouchData> frame = Frame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].phase, kTouchPhaseEnded);
    // From 10 to 30 is 20 points, doubled to 40 pixels; both steps count although the ended phase
    // replaces the moved one.
    EXPECT_FLOAT_EQ(frame[0].screenDelta.x, 40.0f);

    // A touch object that ends and begins again before the next frame gets a second slot.
    PlatformTouchRef again = NewTouch(10, 10, 2.0);
    ProcessTouchEvent({again}, {again});
    Frame();
    Event(again, kTouchPhaseEnded, 10, 10, 2.1, {again});
    // Slot 0 still holds the unreported end, so this begin cannot reuse it and takes slot 1.
    Event(again, kTouchPhaseBegan, 10, 10, 2.2, {again});
    frame = Frame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].phase, kTouchPhaseEnded);
    EXPECT_EQ(frame[1].phase, kTouchPhaseBegan);
    EXPECT_EQ(frame[1].id, 1);
}

TEST_F(TouchTableTests, The129thTouchIsRefusedAndFreedIdsAreReusedLowestFirst)
{
    std::vector<PlatformTouchRef> fingers;
    // The touches all exist before the first event, so each event can list them and none is taken
    // for vanished.
    for (int i = 0; i < 129; ++i)
        fingers.push_back(NewTouch(1, 1, 1.0));
    for (int i = 0; i < 129; ++i)
        ProcessTouchEvent({fingers[size_t(i)]}, fingers);
    EXPECT_EQ(CountInLog("Out of free touches!"), 1u) << gTouchLog;
    EXPECT_EQ(Frame().size(), 128u);

    // 5 ends before 3, so getting 3 back shows that the lowest number decides, not the order of
    // release. The Frame call that follows is needed: it reports the ends, after which the slots
    // are free.
    Event(fingers[5], kTouchPhaseEnded, 1, 1, 1.1, fingers);
    Event(fingers[3], kTouchPhaseEnded, 1, 1, 1.1, fingers);
    Frame();
    PlatformTouchRef late = NewTouch(1, 1, 1.2);
    fingers.push_back(late);
    ProcessTouchEvent({late}, fingers);
    const std::vector<TouchData> frame = Frame();
    EXPECT_EQ(frame[3].id, 3) << "the lowest free slot";
    EXPECT_EQ(frame[3].phase, kTouchPhaseBegan);
}

TEST_F(TouchTableTests, VanishedTouchIsCancelledOnceWithAStaleTouchError)
{
    PlatformTouchRef vanished = NewTouch(1, 1, 1.0);
    PlatformTouchRef other = NewTouch(2, 2, 1.0);
    ProcessTouchEvent({vanished}, {vanished});
    Frame();
    // The next event no longer lists the first touch among all touches.
    ProcessTouchEvent({other}, {other});
    EXPECT_EQ(CountInLog("Stale touch detected!"), 1u) << gTouchLog;
    std::vector<TouchData> frame = Frame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].phase, kTouchPhaseCancelled);
    frame = Frame();
    ASSERT_EQ(frame.size(), 1u) << "cancelled once, then freed";
    // The survivor keeps id 1 although it is now the first entry: an index into the frame is not
    // an id.
    EXPECT_EQ(frame[0].id, 1);
    EXPECT_EQ(CountInLog("Stale touch detected!"), 1u);
}

TEST_F(TouchTableTests, IgnoredViewsAndOutOfRangeQueries)
{
    PlatformView toolbar {10.0f, 10.0f};
    SetViewTouchProcessing(&toolbar, 0);
    PlatformTouchRef ignored = NewTouch(1, 1, 1.0);
    ignored->view = &toolbar;
    ProcessTouchEvent({ignored}, {ignored});
    EXPECT_TRUE(Frame().empty());
    // The setting belongs to a local view and is dropped while that view still exists.
    DropViewTouchProcessing(&toolbar);
    TouchData touch;
    EXPECT_FALSE(GetTouch(0, touch));
    EXPECT_FALSE(IsMousePresent());
}
} // namespace
