/*
 * Shows the launch picture as the window's root view and keeps it correctly turned until it is
 * hidden. ShowSplashScreen makes the one process-wide controller, and Create builds the splash,
 * attaches it to the window and orients it. Rotation then follows one of two courses: devices with
 * a picture per orientation get a new picture, others have their single picture put back at its
 * fixed orientation. HideSplashScreen undoes the attachment before it destroys the controller.
 */
#include "Classes/UI/SplashScreenController.h"

#include "Classes/HostState.h"
#include "Classes/UI/OrientationSupport.h"
#include "Platform/AppKit/UI/Window.h"

namespace
{
std::unique_ptr<SplashScreenController> gSplashScreenController;

int SplashInterfaceOrientation(const ViewController& controller)
{
    const int orientation = controller.InterfaceOrientation();
    // Codes above 4 count as portrait, so 5 becomes 1; 0 is passed on as it is.
    return orientation > 4 ? 1 : orientation;
}
} // namespace

void SplashScreenController::Create(Window* window, const SplashDevice& device)
{
    m_Flags = ComputeSplashFlags(device);
    m_Splash = std::make_unique<SplashScreen>(Rect {0.0, 0.0, device.width, device.height}, device, m_Flags);
    if (m_Flags.orientationSpecificSplash)
    {
        // Only a splash that turns with the device needs to resize with its window; a fixed one
        // keeps the frame it was given.
        m_Splash->SetAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
        m_Splash->SetAutoresizesSubviews(true);
    }
    SetView(m_Splash.get());
    SetWantsFullScreenLayout(true);
    if (window != nullptr)
    {
        // A null window is allowed: the splash is then built and oriented without being attached.
        window->AddSubview(m_Splash.get());
        window->SetRootViewController(this);
        window->BringSubviewToFront(m_Splash.get());
    }
    // The picture is chosen before the view is turned, and after the controller has become the
    // window's root.
    m_Splash->UpdateOrientation(SplashInterfaceOrientation(*this));
    if (m_Flags.orientationSpecificSplash)
        OrientView(*this, *m_Splash, SplashInterfaceOrientation(*this));
    else
        OrientFixedSplash();
}

void SplashScreenController::OrientFixedSplash()
{
    // A fixed splash is laid out as landscape right, code 3, only for a landscape-only xib. A
    // fixed launch image uses code 1 even on a landscape-only device.
    OrientView(*this, *m_Splash, m_Flags.landscapeOnlyXib ? 3 : 1);
}

int SplashScreenController::SupportedInterfaceOrientations() const
{
    // Each flag contributes 1 << code, so portrait with landscape right gives 2 | 8 = 10. The
    // flags are those narrowed for the splash, so a fixed portrait picture also keeps the
    // controller out of landscape.
    return (m_Flags.portraitSupported ? 2 : 0) | (m_Flags.portraitUpsideDownSupported ? 4 : 0)
        | (m_Flags.landscapeRightSupported ? 8 : 0) | (m_Flags.landscapeLeftSupported ? 16 : 0);
}

// The handlers act on the path the system version uses, then leave the rest to the platform.
void SplashScreenController::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    // The new picture is set before the turn, while the fixed splash is put back only after it, in
    // the did-rotate handler.
    if (!GetHostState().iOS8OrNewer && m_Flags.orientationSpecificSplash && m_Splash != nullptr)
        m_Splash->UpdateOrientation(orientation > 4 ? 1 : orientation);
    ViewController::WillRotateToInterfaceOrientation(orientation, duration);
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int orientation)
{
    if (!GetHostState().iOS8OrNewer && !m_Flags.orientationSpecificSplash && m_Splash != nullptr)
        OrientFixedSplash();
    ViewController::DidRotateFromInterfaceOrientation(orientation);
}

void SplashScreenController::ViewWillTransitionToSize(double width, double height, TransitionCoordinator& coordinator)
{
    if (GetHostState().iOS8OrNewer && m_Splash != nullptr)
    {
        // The transition gives a rotation, so the target is found by applying it to the current
        // orientation, read before the platform's handler runs.
        const int target = OrientationAfterTransform(ClampOrientation(InterfaceOrientation()), coordinator.TargetTransform());
        if (m_Flags.orientationSpecificSplash)
            m_Splash->UpdateOrientation(target);
        else
            coordinator.AnimateAlongsideTransition(
                [this]
                {
                    // Tested again because this runs when the coordinator calls it, not at the
                    // point where it is registered.
                    if (m_Splash != nullptr)
                        OrientFixedSplash();
                });
    }
    ViewController::ViewWillTransitionToSize(width, height, coordinator);
}

SplashScreenController* SplashScreenController::Instance()
{
    return gSplashScreenController.get();
}

void ShowSplashScreen(Window* window)
{
    // Stored before Create runs, so Instance already answers while the splash is being set up.
    gSplashScreenController = std::make_unique<SplashScreenController>();
    gSplashScreenController->Create(window, CurrentSplashDevice());
}

void HideSplashScreen()
{
    // Hiding twice, or without having shown a splash, does nothing.
    if (gSplashScreenController == nullptr)
        return;
    if (SplashScreen* splash = gSplashScreenController->Splash())
    {
        // The window is found through the superview, so this must come before RemoveFromSuperview.
        // It also has to drop its root pointer before the controller is destroyed below.
        if (auto* window = dynamic_cast<Window*>(splash->Superview()))
            window->ForgetRootViewController(gSplashScreenController.get());
        splash->RemoveFromSuperview();
        splash->FreeSubviews();
    }
    gSplashScreenController.reset();
}
