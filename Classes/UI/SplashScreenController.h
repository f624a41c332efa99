#pragma once

#include "Classes/UI/RadirViewControllerBase.h"
#include "Classes/UI/SplashScreen.h"

#include <memory>

// The root view controller while the splash shows: it limits rotation to what the launch
// pictures support and keeps the picture in place through rotations. It owns the splash.
class SplashScreenController : public RadirViewControllerBase
{
public:
    // Makes the splash for the window and shows it as the window's root.
    void Create(Window* window, const SplashDevice& device);
    int SupportedInterfaceOrientations() const override;
    bool ShouldAutorotate() const override { return true; }

    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int orientation) override;
    void ViewWillTransitionToSize(double width, double height, TransitionCoordinator& coordinator) override;

    SplashScreen* Splash() const { return m_Splash.get(); }
    const SplashFlags& Flags() const { return m_Flags; }
    static SplashScreenController* Instance();

private:
    // The fixed turn of a picture that does not follow the orientation.
    void OrientFixedSplash();

    SplashFlags m_Flags;
    std::unique_ptr<SplashScreen> m_Splash;
};

// A new controller (replacing the one before) with its splash in the window.
void ShowSplashScreen(Window* window);
// The splash leaves the window; both it and its controller are freed.
void HideSplashScreen();
