/*
 * Checks how a view follows device orientation, from the pure angle arithmetic up to layout,
 * surface rebuilds and touch delivery. The tests feed transforms, bounds and touches in by hand,
 * then read the results back from the view, the host state, the screen manager and the touch
 * table. Much of that state lives outside the view, so the order of the steps matters: a layout
 * records the size, a rebuild acts on it, and an input frame must run before touches can be read.
 */
#include "Classes/HostState.h"
#include "Classes/Tests/HostViewFixture.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/RadirView.h"
#include "Platform/AppKit/UI/ViewController.h"
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/ApplicationPause.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
AffineTransform RotationByDegrees(double degrees)
{
    return AffineTransformMakeRotation(degrees * std::numbers::pi / 180.0);
}

TEST(OrientationSupport, OrientationAfterTransformFollowsTheRotationTable)
{
    struct Case
    {
        int current;
        double degrees;
        int expected;
    } cases[] = {
        {1, 0, 1}, {3, 0, 3}, {1, 180, 2}, {2, -180, 1}, {3, 180, 4}, {4, 180, 3}, {1, 90, 3}, {2, 90, 4}, {3, 90, 2},
        {4, 90, 1}, {1, -90, 4}, {2, -90, 3}, {3, -90, 1}, {4, -90, 2}, {1, 89.7, 3}, // rounded to whole degrees first
    };
    // Positive quarter turns run through the cycle 1, 3, 2, 4 and back to 1, and negative ones run
    // it backwards. Half turns pair 1 with 2 and 3 with 4, whichever sign the angle has. 89.7
    // counts as 90, so 1 becomes 3.
    for (const Case& entry : cases)
        EXPECT_EQ(OrientationAfterTransform(entry.current, RotationByDegrees(entry.degrees)), entry.expected)
            << entry.current << " turned by " << entry.degrees;
}

TEST_F(HostViewFixture, RotationFromNoOrientationPrintsUnhandledAndOtherAnglesKeepTheOrientation)
{
    // 90 degrees is a valid angle, but 0 has no row to turn from, so 0 comes back and only a
    // console line tells of it.
    EXPECT_EQ(OrientationAfterTransform(0, RotationByDegrees(90)), 0);
    EXPECT_EQ(m_Console, "rotation unhandled: 90\n");

    // An angle the table has no row for is a broken transform: reported, never a crash.
    testing::internal::CaptureStderr();
    EXPECT_EQ(OrientationAfterTransform(3, RotationByDegrees(45)), 3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        log.find("rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180"), std::string::npos)
        << log;
}

TEST(OrientationSupport, TransformsBetweenOrientationsAndClamping)
{
    EXPECT_EQ(TransformRotationDegrees(TransformBetweenOrientations(1, 3)), 90);
    // A half turn may come out as 180 or -180, which are the same rotation, so only the size is
    // compared.
    EXPECT_EQ(std::abs(TransformRotationDegrees(TransformBetweenOrientations(3, 4))), 180);
    EXPECT_EQ(TransformRotationDegrees(TransformBetweenOrientations(4, 1)), 90);
    EXPECT_EQ(TransformRotationDegrees(TransformForOrientation(9)), 0);
    EXPECT_EQ(ClampOrientation(7), 1);
    // 0 means no orientation and must survive the clamp, while 7 falls back to 1.
    EXPECT_EQ(ClampOrientation(0), 0);
    ViewController controller;
    controller.SetInterfaceOrientation(5);
    EXPECT_EQ(ViewControllerOrientation(controller), 1);
}

TEST(OrientationSupport, OrientViewSwapsTheBoundsAcrossAQuarterTurn)
{
    SetSystemVersionFlags("9.3");
    ViewController controller;
    View view(Rect {0, 0, 375, 667});
    OrientView(controller, view, 3);
    EXPECT_NEAR(view.Bounds().width, 667, 1e-9);
    EXPECT_NEAR(view.Bounds().height, 375, 1e-9);
    // Going from 3 to 2 is another quarter turn, so 667 by 375 swaps back to 375 by 667.
    OrientView(controller, view, 2);
    EXPECT_NEAR(view.Bounds().width, 375, 1e-9);
    EXPECT_NEAR(view.Bounds().height, 667, 1e-9);
    SetSystemVersionFlags("");
}

// The choice is static, and a later call replaces the earlier one. The GLES2 step between Metal
// and 7 puts a name back, so the last null has to be a new answer and not one left over.
TEST(RadirRenderingView, LayerClassFollowsTheRenderingApi)
{
    EXPECT_EQ(RadirRenderingView::LayerClass(), nullptr);
    RadirRenderingView::InitializeForAPI(apiOpenGLES3);
    EXPECT_STREQ(RadirRenderingView::LayerClass(), "CAEAGLLayer");
    RadirRenderingView::InitializeForAPI(apiMetal); // the framework never loads here
    EXPECT_EQ(RadirRenderingView::LayerClass(), nullptr);
    RadirRenderingView::InitializeForAPI(apiOpenGLES2);
    EXPECT_STREQ(RadirRenderingView::LayerClass(), "CAEAGLLayer");
    RadirRenderingView::InitializeForAPI(7);
    EXPECT_EQ(RadirRenderingView::LayerClass(), nullptr);
}

// Both a view and a layout listener, so that a parent's layout can reach it as a subview.
class CountingLayoutView : public View, public RadirViewLayoutListener
{
public:
    void OnRadirUpdateViewLayout() override { ++layouts; }
    int layouts = 0;
};

TEST_F(HostViewFixture, UnchangedLayoutRebuildsNothingButReportsItsSize)
{
    RadirView view(Rect {0, 0, 375, 667}, 2.0);
    view.WillRotateToOrientation(1, 0);
    CountingLayoutView child;
    view.AddSubview(&child);
    // Cleared so that the 750 below (375 points at scale 2) can only come from this layout.
    ScreenManagerIPhone::State().screenWidth = 0;

    view.LayoutSubviews();
    EXPECT_FALSE(view.NeedsSurfaceRebuild());
    EXPECT_EQ(ScreenManagerIPhone::State().screenWidth, 750);
    EXPECT_EQ(ScreenManagerIPhone::State().screenHeight, 1334);
    EXPECT_EQ(child.layouts, 1);
    m_Controller->SelectRenderingAPI();
    GetHostState().graphicsInited = true;
    // Builds a first surface to count from; without graphicsInited the call would build nothing.
    view.RecreateGLESSurface();
    const int rebuilds = view.SurfaceRebuildCount();
    view.LayoutSubviews();
    view.RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(view.SurfaceRebuildCount(), rebuilds);
    EXPECT_EQ(child.layouts, 2);

    // New bounds mark the view; the rotation's end rebuilds the surface.
    view.SetBounds(Rect {0, 0, 667, 375});
    view.LayoutSubviews();
    EXPECT_TRUE(view.NeedsSurfaceRebuild());
    // The new width, 667 * 2, is reported at layout already, while the surface waits for
    // DidRotate.
    EXPECT_EQ(ScreenManagerIPhone::State().screenWidth, 1334);
    view.DidRotate();
    EXPECT_EQ(view.SurfaceRebuildCount(), rebuilds + 1);
    EXPECT_FALSE(view.NeedsSurfaceRebuild());
    ASSERT_NE(view.BuiltSurface(), nullptr);
    EXPECT_EQ(view.BuiltSurface()->renderWidth, 1334);
    EXPECT_EQ(view.BuiltSurface()->renderHeight, 750);
}

TEST_F(HostViewFixture, SurfaceRebuildRunsOneUnpresentedFrameOnlyWhileRunning)
{
    RadirView view(Rect {0, 0, 375, 667}, 2.0);
    // Before graphics the rebuild only clears the mark.
    view.SetBounds(Rect {0, 0, 667, 375});
    view.LayoutSubviews();
    view.RecreateGLESSurface();
    EXPECT_EQ(view.SurfaceRebuildCount(), 0);
    EXPECT_FALSE(view.NeedsSurfaceRebuild());

    m_Controller->SelectRenderingAPI();
    GetHostState().graphicsInited = true;
    GetHostState().engineReady = true;
    // The mark is already clear here, yet a direct call still builds; only the IfNeeded variant
    // looks at the mark.
    view.RecreateGLESSurface();
    EXPECT_EQ(FramesRun(), 1);
    EXPECT_TRUE(LastFrameSuppressed());
    // Suppression covers just the rebuild's own frame and must be lifted afterwards.
    EXPECT_FALSE(GetHostState().presentSuppressed);

    SetPauseStateWithoutNotification(kPlayerPaused);
    // While paused the surface is still rebuilt (the count goes from 1 to 2), but no frame is run.
    view.RecreateGLESSurface();
    EXPECT_EQ(view.SurfaceRebuildCount(), 2);
    EXPECT_EQ(FramesRun(), 1);
    // The pause state outlives the view, so it is put back for whatever runs next.
    SetPauseStateWithoutNotification(kPlayerRunning);
}

TEST_F(HostViewFixture, WillRotateTakesTheTargetFromNoOrientationAndTurnsOtherwise)
{
    RadirView view(Rect {0, 0, 375, 667}, 2.0);
    view.WillRotateToOrientation(7, 0);
    EXPECT_EQ(view.ContentOrientation(), 1);
    view.WillRotateToOrientation(3, 1);
    EXPECT_EQ(view.ContentOrientation(), 3);
    view.WillRotateToOrientation(4, 3);
    EXPECT_EQ(view.ContentOrientation(), 4);
    // The content stands at 4, but a start of 0 means there is nothing to turn from, so 2 is taken
    // as it is.
    view.WillRotateToOrientation(2, 0);
    EXPECT_EQ(view.ContentOrientation(), 2);
}

PlatformTouchRef NewViewTouch(PlatformView* view, float x, float y)
{
    PlatformTouchRef touch = std::make_shared<PlatformTouch>();
    touch->view = view;
    touch->phase = kTouchPhaseBegan;
    // Previous and current positions match, so a new touch carries no movement.
    touch->x = touch->previousX = x;
    touch->y = touch->previousY = y;
    return touch;
}

TEST_F(HostViewFixture, SeveralFingersInOneCallbackReachTheTouchTableWithTheWholeSet)
{
    RadirView view(Rect {0, 0, 375, 667}, 2.0);
    view.WillRotateToOrientation(1, 0);
    view.LayoutSubviews();
    SetMainTouchView(view.TouchSurface());
    EXPECT_TRUE(view.IsMultipleTouchEnabled());

    const PlatformTouchRef first = NewViewTouch(view.TouchSurface(), 10, 10);
    view.TouchesBegan({first}, {first});
    const PlatformTouchRef second = NewViewTouch(view.TouchSurface(), 20, 20);
    const PlatformTouchRef third = NewViewTouch(view.TouchSurface(), 30, 30);
    // The first finger is only in the event's set: it must not be taken for a stale touch.
    view.TouchesBegan({second, third}, {first, second, third});
    // Both callbacks come before this one input frame, so all three fingers are still in the began
    // phase when read.
    ProcessInputFrame();
    ASSERT_EQ(GetTouchCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        TouchData touch {};
        ASSERT_TRUE(GetTouch(i, touch));
        EXPECT_EQ(touch.phase, kTouchPhaseBegan) << i;
    }
    EXPECT_EQ(m_Console.find("Stale touch detected!"), std::string::npos) << m_Console;
}
} // namespace
