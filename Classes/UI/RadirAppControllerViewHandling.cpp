/*
 * Builds the window, the game view and the root view controllers, and swaps controllers when the
 * requested orientation changes. Startup runs CreateWindowAndView, then CreateUI, which puts up
 * the splash screen, then ShowGameUI, which replaces it with the game. One root view is handed
 * from controller to controller. The controllers are made on demand and kept in five slots: 0 for
 * autorotation, 1-4 for the locked orientations. m_CurOrientation holds the current code, with 0
 * meaning none has been set yet.
 */
#include "Classes/DisplayManager.h"
#include "Classes/HostState.h"
#include "Classes/RadirAppController.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/RadirDefaultViewController.h"
#include "Classes/UI/RadirOrientationLockedViewController.h"
#include "Classes/UI/RadirView.h"
#include "Classes/UI/RadirViewControllerBase.h"
#include "Classes/UI/SplashScreenController.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Platform/AppKit/UI/BundleInfo.h"
#include "Platform/AppKit/UI/Window.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiViews.h"

ViewController* GetRootViewController()
{
    const RadirAppController* controller = GetAppController();
    return controller != nullptr ? controller->RootViewController() : nullptr;
}

RadirView* GetAppRadirView()
{
    const RadirAppController* controller = GetAppController();
    return controller != nullptr ? controller->GetRadirView() : nullptr;
}

int GetAppContentOrientation()
{
    // 0 stands for no view, either because there is no application controller or because it has
    // not made one.
    const RadirView* view = GetAppRadirView();
    return view != nullptr ? view->ContentOrientation() : 0;
}

void RadirAppController::CreateWindowAndView()
{
    const PlatformScreen screen = PlatformMainScreen();
    m_Window = std::make_unique<Window>(Rect {0.0, 0.0, screen.width, screen.height});
    m_RadirView = CreateRadirView();
    // The display receives plain pointers; this controller keeps ownership of the window and the
    // view, so both must exist by now.
    DisplayManager::Instance().MainDisplay()->CreateWithWindowAndView(m_Window.get(), m_RadirView.get());
}

std::unique_ptr<RadirView> RadirAppController::CreateRadirView()
{
    return RadirView::InitFromMainScreen();
}

ViewController* RadirAppController::CreateAutorotatingRadirViewController()
{
    // The caller takes ownership; CreateRootViewController stores the result in slot 0.
    return new RadirDefaultViewController();
}

ViewController* RadirAppController::CreateRadirViewControllerForOrientation(int orientation)
{
    // The landscape names cross over because the host's code 3, landscape left, is the platform's
    // landscape right, and code 4 is the reverse.
    switch (orientation)
    {
    case 1:
        return new RadirPortraitOnlyViewController();
    case 2:
        return new RadirPortraitUpsideDownOnlyViewController();
    case 3:
        return new RadirLandscapeRightOnlyViewController();
    case 4:
        return new RadirLandscapeLeftOnlyViewController();
    default:
        ReportHostAssertion("bad UIInterfaceOrientation provided");
        return nullptr;
    }
}

ViewController* RadirAppController::CreateRootViewControllerForOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4)
    {
        // Outside the table the controller would be read past its five slots.
        ReportHostAssertion("Bad UIInterfaceOrientation provided");
        return nullptr;
    }
    // A controller is made on the first request for its orientation and reused after that; the
    // slot owns it and callers get a plain pointer. The cast is unchecked, so whatever the factory
    // returns must derive from RadirViewControllerBase.
    if (m_ViewControllerForOrientation[orientation] == nullptr)
        m_ViewControllerForOrientation[orientation].reset(
            static_cast<RadirViewControllerBase*>(CreateRadirViewControllerForOrientation(orientation)));
    return m_ViewControllerForOrientation[orientation].get();
}

// Picks slot 0 when autorotating, otherwise the slot of the requested orientation. The result is
// null when the request is below 1, since the clamp only changes values above 4.
ViewController* RadirAppController::CreateRootViewController()
{
    ViewController* controller = nullptr;
    if (HostApiIsAutorotating())
    {
        if (m_ViewControllerForOrientation[0] == nullptr)
            m_ViewControllerForOrientation[0].reset(
                static_cast<RadirViewControllerBase*>(CreateAutorotatingRadirViewController()));
        controller = m_ViewControllerForOrientation[0].get();
    }
    else
        controller = CreateRootViewControllerForOrientation(ClampOrientation(HostApiGetRequestedOrientation()));
    // Applies while no orientation has been recorded: the view then takes the controller's own
    // orientation as its starting point. Later calls leave the current orientation alone.
    if (m_CurOrientation == 0 && controller != nullptr)
        UpdateAppOrientation(ClampOrientation(ViewControllerOrientation(*controller)));
    return controller;
}

ViewController* RadirAppController::TopMostController() const
{
    ViewController* top = m_Window != nullptr ? m_Window->RootViewController() : nullptr;
    // Follows the chain of presented controllers to its end, so the result is the one on top of
    // the screen, or null without a window or root controller.
    while (top != nullptr && top->PresentedViewController() != nullptr)
        top = top->PresentedViewController();
    return top;
}

void RadirAppController::WillStartWithViewController(ViewController* controller)
{
    m_RadirView->SetContentScaleFactor(PlatformMainScreen().scale);
    m_RadirView->SetAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    // From here on m_RootView is set, and the transitions pass this same view along. The
    // controller must not be null.
    m_RootView = m_RadirView.get();
    controller->SetView(m_RootView);
    controller->SetWantsFullScreenLayout(true);
}

void RadirAppController::WillTransitionToViewController(ViewController* toController, ViewController* fromController)
{
    // The old controller gives up the view before the new one takes it, so the two never hold it
    // together. The order also keeps the view in place when both are the same controller.
    if (fromController != nullptr)
        fromController->SetView(nullptr);
    toController->SetView(m_RootView);
}

void RadirAppController::TransitionToViewController(ViewController* controller)
{
    if (controller == nullptr)
        return;
    // m_RootController still names the outgoing controller here, so it must not be updated until
    // after this call.
    WillTransitionToViewController(controller, m_RootController);
    m_RootController = controller;
    m_Window->SetRootViewController(controller);
    m_RootView->LayoutSubviews();
}

void RadirAppController::InterfaceWillChangeOrientationTo(int orientation)
{
    // The old value is read before it is overwritten, because the view needs both ends of the
    // turn.
    const int previous = int(m_CurOrientation);
    m_CurOrientation = orientation;
    if (m_RadirView != nullptr)
        m_RadirView->WillRotateToOrientation(orientation, previous);
}

void RadirAppController::InterfaceDidChangeOrientationFrom(int /*orientation*/)
{
    if (m_RadirView != nullptr)
        m_RadirView->DidRotate();
}

void RadirAppController::UpdateAppOrientation(int orientation)
{
    m_CurOrientation = orientation;
    if (m_RadirView == nullptr)
        return;
    // No rotation is under way, so both halves of the notification are sent back to back, with 0
    // as the previous orientation.
    m_RadirView->WillRotateToOrientation(orientation, 0);
    m_RadirView->DidRotate();
}

std::unique_ptr<View> RadirAppController::CreateSnapshotView()
{
    // Gives null before system 8 or while there is no root view, so callers must expect no
    // snapshot.
    if (!GetHostState().iOS8OrNewer || m_RootView == nullptr)
        return nullptr;
    return m_RootView->SnapshotViewAfterScreenUpdates(true);
}

void RadirAppController::CreateUI()
{
    if (m_RadirView == nullptr)
        HostAssertionFailure("_radirView should be inited at this point");
    if (m_Window == nullptr)
        HostAssertionFailure("_window should be inited at this point");
    m_RootController = CreateRootViewController();
    if (m_RootController != nullptr)
    {
        WillStartWithViewController(m_RootController);
        // The system lays the view out once its controller holds it: the engine learns the
        // screen's size in the orientation just set.
        m_RootView->LayoutSubviews();
    }
    if (m_RootView == nullptr)
        HostAssertionFailure("_rootView  should be inited at this point");
    if (m_RootController == nullptr)
        HostAssertionFailure("_rootController should be inited at this point");
    m_Window->MakeKeyAndVisible();
    // View animations stay off from here until the end of ShowGameUI, so the change from splash
    // screen to game is not animated.
    SetViewAnimationsEnabled(false);
    ShowSplashScreen(m_Window.get());
    const std::optional<std::string> style = GetBundleInfoString("Radir_LoadingActivityIndicatorStyle");
    const SplashScreenController* splash = SplashScreenController::Instance();
    // The splash screen has to be up first because the indicator goes into its view. Without a
    // style entry in the bundle, -1 is passed.
    ShowActivityIndicator(splash != nullptr ? splash->GetView() : nullptr, style ? BundleInfoTextAsInt(*style) : -1);
}

void RadirAppController::ShowGameUI()
{
    // The indicator goes before the splash screen whose view it was given.
    HideActivityIndicator();
    HideSplashScreen();
    m_RadirView->RecreateGLESSurface();
    m_Window->AddSubview(m_RootView);
    m_Window->SetRootViewController(m_RootController);
    m_Window->BringSubviewToFront(m_RootView);

    HostState& state = GetHostState();
    // OrientInterface reads engineReady to decide whether there is rendering to finish before a
    // turn.
    state.engineReady = true;
    state.presentSuppressed = true;
    // The window lays the view out for the controller's orientation: a game locked to landscape
    // turns the surface here, and the first frame draws into the turned one.
    m_RadirView->RecreateGLESSurfaceIfNeeded();
    if (!IsPaused())
        RunHostFrame();
    // The flag covers the surface check and the first frame; it is cleared first so that Repaint
    // runs without it. When the player is paused the frame is skipped, but the repaint still
    // happens.
    state.presentSuppressed = false;
    Repaint();
    SetViewAnimationsEnabled(true);
}

void RadirAppController::OrientInterface(int orientation)
{
    // 0: the player settings asked for nothing yet.
    if (orientation < 1 || orientation > 4)
        return;
    ViewController* autorotating = m_ViewControllerForOrientation[0].get();
    // Matching orientation alone is not enough to stop here. If the autorotating controller is in
    // place at orientation 3 and 3 is requested, it must still be replaced by the one locked to 3.
    if (orientation == m_CurOrientation && m_RootController != autorotating)
        return;
    // Outstanding rendering is finished before the view changes its orientation.
    if (GetHostState().engineReady)
        HostApiFinishRendering();
    KeyboardDelegate::StartReorientation();
    BeginAnimationTransaction();
    // Saved now because the next call overwrites m_CurOrientation. The will and did calls must
    // enclose the controller change, and the keyboard input is off the screen for the whole of it.
    const int previous = int(m_CurOrientation);
    InterfaceWillChangeOrientationTo(orientation);
    TransitionToViewController(CreateRootViewControllerForOrientation(orientation));
    InterfaceDidChangeOrientationFrom(previous);
    SetStatusBarOrientation(orientation);
    CommitAnimationTransaction();
    KeyboardDelegate::FinishReorientation();
}

void RadirAppController::CheckOrientationRequest()
{
    if (HostApiIsAutorotating())
    {
        // Slot 0 may still be empty; CreateRootViewController then fills it. Once its controller
        // is the root, further calls do nothing.
        if (m_RootController != m_ViewControllerForOrientation[0].get())
        {
            TransitionToViewController(CreateRootViewController());
            // The device may already be held another way, so a rotation is requested at once
            // instead of waiting for it to move.
            AttemptRotationToDeviceOrientation();
        }
        return;
    }
    OrientRadir(ClampOrientation(HostApiGetRequestedOrientation()));
}
