/*
 * Drives the app controller through orientation requests, size transitions and window set-up, then
 * checks the root controller, the view, the status bar and the posted notifications. A test
 * usually makes its orientation request first and then calls CreateWindowAndUI, which builds the
 * root controller from that request; a later request is applied by CheckOrientationRequest. The
 * request, the enabled mask, the system version, the bundle info and the posted notifications live
 * outside the controller, so tests set or clear them before they measure. Orientations 1 to 4 are
 * UIKit's interface orientations, and 5 asks for autorotation.
 */
#include "Classes/HostState.h"
#include "Classes/Tests/HostViewFixture.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/RadirDefaultViewController.h"
#include "Classes/UI/RadirOrientationLockedViewController.h"
#include "Classes/UI/RadirView.h"
#include "Classes/UI/RadirViewControllerBase.h"
#include "Classes/UI/SplashScreenController.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Platform/AppKit/UI/BundleInfo.h"
#include "Platform/AppKit/UI/Window.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"

#include <gtest/gtest.h>

namespace
{
using ViewControllerTests = HostViewFixture;

TEST_F(ViewControllerTests, RequestForLandscapeLeftWhileAutorotatingLocksTheInterface)
{
    // Starting with autorotation puts the default controller at the root, so the request for 3
    // below has to replace it.
    ScreenManagerIPhone::RequestHostOrientation(5);
    CreateWindowAndUI();
    EXPECT_NE(dynamic_cast<RadirDefaultViewController*>(m_Controller->RootViewController()), nullptr);
    EXPECT_EQ(m_Controller->InterfaceOrientation(), 1);

    // The screen manager calls 3 landscape left, while UIKit's interface orientation 3 is
    // landscape right, hence the class expected below.
    ScreenManagerIPhone::RequestHostOrientation(3);
    m_Controller->CheckOrientationRequest();
    EXPECT_NE(dynamic_cast<RadirLandscapeRightOnlyViewController*>(m_Controller->RootViewController()), nullptr);
    // The window and the app controller each hold a root controller; if just one changed, the
    // window would go on showing the old one.
    EXPECT_EQ(m_Controller->GetWindow()->RootViewController(), m_Controller->RootViewController());
    EXPECT_EQ(GetStatusBarOrientation(), 3);
    EXPECT_EQ(m_Controller->InterfaceOrientation(), 3);
    EXPECT_EQ(m_Controller->GetRadirView()->ContentOrientation(), 3);
    // The portrait screen is 375 x 667 points, so a width of 667 shows that the bounds turned
    // along with the orientation value.
    EXPECT_EQ(m_Controller->GetRadirView()->Bounds().width, 667);
    EXPECT_EQ(ScreenManagerIPhone::GetCurrentOrientation(), 3);
    // Every animation transaction opened for the switch has been committed again.
    EXPECT_EQ(AnimationTransactionDepth(), 0);

    // The same fixed orientation again changes nothing.
    ClearPosted();
    // A deliberately wrong value used as a probe: a second switch would write 3 back, so finding 1
    // afterwards shows that nothing was applied.
    SetStatusBarOrientation(1);
    ViewController* locked = m_Controller->RootViewController();
    m_Controller->CheckOrientationRequest();
    EXPECT_EQ(m_Controller->RootViewController(), locked);
    EXPECT_EQ(GetStatusBarOrientation(), 1);
    EXPECT_EQ(PostedCount("kRadirViewWillAppear"), 0);
}

TEST_F(ViewControllerTests, AutorotationRequestSwitchesBackToTheDefaultControllerOnce)
{
    ScreenManagerIPhone::RequestHostOrientation(1);
    CreateWindowAndUI();
    EXPECT_NE(dynamic_cast<RadirPortraitOnlyViewController*>(m_Controller->RootViewController()), nullptr);
    ScreenManagerIPhone::RequestHostOrientation(5);
    m_Controller->CheckOrientationRequest();
    EXPECT_NE(dynamic_cast<RadirDefaultViewController*>(m_Controller->RootViewController()), nullptr);
    // The change to autorotation asks the system for one rotation attempt. The second check finds
    // the default controller already in place and must not ask again.
    EXPECT_EQ(RotationAttemptCount(), 1);
    m_Controller->CheckOrientationRequest();
    EXPECT_EQ(RotationAttemptCount(), 1);

    // The current orientation requested while autorotating still locks it.
    const int current = m_Controller->InterfaceOrientation();
    // The interface already stands this way, so comparing orientations is not enough to skip the
    // request: the root still autorotates and has to be replaced by a locked one.
    ScreenManagerIPhone::RequestHostOrientation(current);
    m_Controller->CheckOrientationRequest();
    EXPECT_NE(dynamic_cast<RadirOrientationLockedViewController*>(m_Controller->RootViewController()), nullptr);
}

TEST_F(ViewControllerTests, DefaultControllerSupportsTheEnabledOrientations)
{
    ScreenManagerIPhone::RequestHostOrientation(5);
    // The screen manager's bit orientation - 1: portrait and landscape left (3).
    ScreenManagerIPhone::SetEnabledOrientationMask(1 | 4);
    RadirDefaultViewController controller;
    // UIKit's mask has bit orientation, one place higher than the screen manager's: 1 | 4 enables
    // orientations 1 and 3, which gives (1 << 1) | (1 << 3), that is 2 | 8.
    EXPECT_EQ(controller.SupportedInterfaceOrientations(), 2 | 8);
    // Indexed by orientation, each entry being 1 << orientation; slot 0 is not used because the
    // loop starts at 1.
    const int locked[] = {0, 2, 4, 8, 16};
    for (int orientation = 1; orientation <= 4; ++orientation)
        EXPECT_EQ(RadirOrientationLockedViewController(orientation).SupportedInterfaceOrientations(), locked[orientation]);
}

TEST_F(ViewControllerTests, SizeTransitionTurnsTheViewOnlyToSupportedOrientationsAndPostsNothing)
{
    ScreenManagerIPhone::RequestHostOrientation(5);
    CreateWindowAndUI();
    ViewController* root = m_Controller->RootViewController();
    ClearPosted();

    // The size 667 x 375 fits both landscape orientations; the direction comes from the
    // coordinator's transform, here the turn from 1 to 3.
    TransitionCoordinator turn(TransformBetweenOrientations(1, 3));
    root->ViewWillTransitionToSize(667, 375, turn);
    EXPECT_EQ(m_Controller->InterfaceOrientation(), 3);
    EXPECT_EQ(m_Controller->GetRadirView()->ContentOrientation(), 3);
    turn.Complete();
    // A turn that left animations switched off would also disable every later one.
    EXPECT_TRUE(AreViewAnimationsEnabled());
    // On this path neither notification is posted; the pair belongs to the rotation callbacks that
    // the 7.1 test below drives.
    EXPECT_EQ(PostedCount("kRadirInterfaceWillChangeOrientation"), 0);
    EXPECT_EQ(PostedCount("kRadirInterfaceDidChangeOrientation"), 0);

    // Upside down is not enabled: the turn is ignored entirely.
    ScreenManagerIPhone::SetEnabledOrientationMask(1 | 4 | 8);
    // Puts the root back at 1, where the next transform starts. The mask above enables 1, 3 and 4
    // but not 2, so the app controller has to stay at 3 from the first turn.
    root->SetInterfaceOrientation(1);
    TransitionCoordinator refused(TransformBetweenOrientations(1, 2));
    root->ViewWillTransitionToSize(375, 667, refused);
    refused.Complete();
    EXPECT_EQ(m_Controller->InterfaceOrientation(), 3);
}

TEST_F(ViewControllerTests, RotationBeforeSystem8PostsTheOrientationNotifications)
{
    SetSystemVersionFlags("7.1");
    ScreenManagerIPhone::RequestHostOrientation(5);
    CreateWindowAndUI();
    ViewController* root = m_Controller->RootViewController();
    ClearPosted();
    // The target orientation is taken over already in this first callback, before the view's
    // bounds change.
    root->WillRotateToInterfaceOrientation(4, 0.3);
    EXPECT_EQ(m_Controller->InterfaceOrientation(), 4);
    // The bounds change belongs between the two callbacks, so the second one meets a view that is
    // already 667 x 375.
    m_Controller->GetRadirView()->SetBounds(Rect {0, 0, 667, 375}); // the system turns the view
    root->DidRotateFromInterfaceOrientation(1);
    EXPECT_EQ(PostedCount("kRadirInterfaceWillChangeOrientation"), 1);
    EXPECT_EQ(PostedCount("kRadirInterfaceDidChangeOrientation"), 1);
    EXPECT_EQ(m_Controller->GetRadirView()->ContentOrientation(), 4);

    // Size transitions are the platform's own before system 8.
    TransitionCoordinator turn(TransformBetweenOrientations(4, 1));
    root->ViewWillTransitionToSize(375, 667, turn);
    turn.Complete();
    // The transform asked for a turn from 4 to 1, so an orientation still at 4 shows that the
    // transition had no effect.
    EXPECT_EQ(m_Controller->InterfaceOrientation(), 4);
}

TEST_F(ViewControllerTests, StatusBarFollowsTheInformationList)
{
    // An absent hidden key means hidden, and an absent style gives 0. "NO" and "false" both read
    // as not hidden, and both black styles give 1.
    struct Case
    {
        const char* hidden; // null: key absent
        const char* style;
        bool expectHidden;
        int expectStyle;
    } cases[] = {
        {nullptr, nullptr, true, 0},
        {"NO", "UIStatusBarStyleBlackOpaque", false, 1},
        {"YES", "UIStatusBarStyleBlackTranslucent", true, 1},
        {"false", "UIStatusBarStyleLightContent", false, 0},
    };
    for (const Case& entry : cases)
    {
        ClearBundleInfo();
        // The values are cached outside the controller, so without this reset each later case
        // would see those of the first.
        ResetStatusBarCache();
        if (entry.hidden != nullptr)
            SetBundleInfoString("UIStatusBarHidden", entry.hidden);
        if (entry.style != nullptr)
            SetBundleInfoString("UIStatusBarStyle", entry.style);
        RadirPortraitOnlyViewController controller;
        EXPECT_EQ(controller.PrefersStatusBarHidden(), entry.expectHidden) << (entry.hidden ? entry.hidden : "absent");
        EXPECT_EQ(controller.PreferredStatusBarStyle(), entry.expectStyle) << (entry.style ? entry.style : "absent");
        // Read once: later changes to the list do not reach the status bar.
        SetBundleInfoString("UIStatusBarHidden", entry.expectHidden ? "NO" : "YES");
        // The list now says the opposite: the first case has just written "NO", yet the bar must
        // still count as hidden.
        EXPECT_EQ(controller.PrefersStatusBarHidden(), entry.expectHidden);
    }
}

TEST_F(ViewControllerTests, LoadingIndicatorOnlyForAStyleAndCentredInTheSplash)
{
    // An absent key and "-1" both mean no indicator; "0" is already a real style, so a test for
    // non-zero would be wrong.
    struct Case
    {
        const char* style;
        bool shown;
    } cases[] = {{nullptr, false}, {"-1", false}, {"0", true}, {"2", true}};
    for (const Case& entry : cases)
    {
        ClearBundleInfo();
        if (entry.style != nullptr)
            SetBundleInfoString("Radir_LoadingActivityIndicatorStyle", entry.style);
        // The old controller is destroyed before the new one is built; assigning directly would
        // construct the new one while the old one still existed.
        m_Controller.reset();
        m_Controller = std::make_unique<RadirAppController>();
        ScreenManagerIPhone::RequestHostOrientation(1);
        CreateWindowAndUI();
        ActivityIndicator* indicator = GetActivityIndicator();
        // An assertion, so a wrong result ends the whole test and the remaining cases do not run.
        ASSERT_EQ(indicator != nullptr, entry.shown) << (entry.style ? entry.style : "absent");
        if (indicator != nullptr)
        {
            EXPECT_EQ(indicator->Superview(), SplashScreenController::Instance()->GetView());
            EXPECT_TRUE(indicator->IsAnimating());
            // The frame's origin plus half its size must be the middle of the 375 x 667 portrait
            // screen: 187.5 across and 333.5 down.
            EXPECT_DOUBLE_EQ(indicator->Frame().x + indicator->Frame().width / 2, 375.0 / 2);
            EXPECT_DOUBLE_EQ(indicator->Frame().y + indicator->Frame().height / 2, 667.0 / 2);
        }
    }
}

TEST_F(ViewControllerTests, SplashCoversTheWindowUntilTheGameUiAndAppearanceIsPosted)
{
    ScreenManagerIPhone::RequestHostOrientation(1);
    CreateWindowAndUI();
    Window* window = m_Controller->GetWindow();
    EXPECT_TRUE(window->IsKeyAndVisible());
    ASSERT_NE(SplashScreenController::Instance(), nullptr);
    // While the splash stands, the window's root is the splash controller and not the app
    // controller's root.
    EXPECT_EQ(window->RootViewController(), SplashScreenController::Instance());
    EXPECT_FALSE(AreViewAnimationsEnabled());

    // The game's first frames need the engine; what the window shows is checked without them.
    HideSplashScreen();
    // Cleared just before the root changes, so the counts of 1 below belong to this change alone.
    ClearPosted();
    window->SetRootViewController(m_Controller->RootViewController());
    EXPECT_EQ(SplashScreenController::Instance(), nullptr);
    EXPECT_EQ(window->RootViewController(), m_Controller->RootViewController());
    EXPECT_EQ(m_Controller->GetRadirView()->Superview(), window);
    EXPECT_EQ(PostedCount("kRadirViewWillAppear"), 1);
    EXPECT_EQ(PostedCount("kRadirViewDidAppear"), 1);
    EXPECT_EQ(PostedCount("kRadirViewDidLayoutSubviews"), 1);
    EXPECT_EQ(m_Controller->TopMostController(), m_Controller->RootViewController());
    ViewController presented;
    m_Controller->RootViewController()->SetPresentedViewController(&presented);
    EXPECT_EQ(m_Controller->TopMostController(), &presented);
    // The root was given the address of a local that dies at the end of this test, while the
    // fixture's controller lives on, so the link is cut here.
    m_Controller->RootViewController()->SetPresentedViewController(nullptr);
}

TEST_F(ViewControllerTests, SnapshotOnlyFromSystem8)
{
    CreateWindowAndUI();
    // The version is changed after the window is built: the same interface must refuse the
    // snapshot on 7.1 and give it on 8.0, so the check happens at each call.
    SetSystemVersionFlags("7.1");
    EXPECT_EQ(m_Controller->CreateSnapshotView(), nullptr);
    SetSystemVersionFlags("8.0");
    const std::unique_ptr<View> snapshot = m_Controller->CreateSnapshotView();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->Frame(), m_Controller->RootView()->Frame());
}

// 6 lies just past the autorotation value 5, and 0 just below the first orientation.
TEST_F(ViewControllerTests, BadOrientationsGiveNoController)
{
    CreateWindowAndUI();
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_Controller->CreateRadirViewControllerForOrientation(6), nullptr);
    EXPECT_EQ(m_Controller->CreateRootViewControllerForOrientation(0), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    // The two messages differ only in the case of their first letter, so the two searches tell
    // which of the functions logged.
    EXPECT_NE(log.find("bad UIInterfaceOrientation provided"), std::string::npos) << log;
    EXPECT_NE(log.find("Bad UIInterfaceOrientation provided"), std::string::npos) << log;
}
} // namespace
