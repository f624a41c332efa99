#pragma once

#include "Platform/AppKit/UI/ImageView.h"

#include <memory>
#include <string>
#include <vector>

class Window;

// What the launch picture depends on: the device family, the main screen in points and its
// scale, the system version, the launch storyboard and the supported orientations.
struct SplashDevice
{
    bool isPad = false;
    double width = 0.0;
    double height = 0.0;
    double scale = 1.0;
    bool iOS7OrNewer = false;
    bool iOS8OrNewer = false;
    std::string launchStoryboardName; // empty: none
    std::vector<std::string> supportedOrientations; // "UISupportedInterfaceOrientations"
};

// The splash's process-wide flags; the supported orientations as narrowed by the splash.
struct SplashFlags
{
    bool portraitSupported = false;
    bool portraitUpsideDownSupported = false;
    bool landscapeRightSupported = false;
    bool landscapeLeftSupported = false;
    bool orientationSpecificSplash = false;
    bool useLaunchXib = false;
    bool landscapeOnlyXib = false;
};

// The device as this machine's stand-ins report it: a phone.
SplashDevice CurrentSplashDevice();
SplashFlags ComputeSplashFlags(const SplashDevice& device);
// "LaunchScreen-iPad" on a pad, else "LaunchScreen-iPhone".
const char* LaunchXibName(const SplashDevice& device);
// "", "-Portrait" or "-Landscape" for the platform interface orientation.
std::string SplashOrientationSuffix(const SplashFlags& flags, int orientation);
// The asset-catalog name tried first from system 7 on.
std::string CatalogLaunchImageName(const SplashDevice& device);
// The "png" resource name used when the catalog has no image.
std::string LaunchImageResourceName(const SplashDevice& device, const SplashFlags& flags, int orientation);

// The launch picture shown over the window until the first scene is loaded: the launch xib's
// view or a launch image, at most one of them ever made. Main thread only.
class SplashScreen : public ImageView
{
public:
    SplashScreen(const Rect& frame, const SplashDevice& device, const SplashFlags& flags);

    // Chooses the picture for the platform interface orientation.
    void UpdateOrientation(int orientation);
    void LayoutSubviews() override;
    void FreeSubviews();

    const View* XibView() const { return m_XibView.get(); }
    const ImageView* LaunchImageView() const { return m_ImageView.get(); }

    static SplashScreen* Instance();

private:
    SplashDevice m_Device;
    SplashFlags m_Flags;
    std::unique_ptr<ImageView> m_ImageView;
    std::unique_ptr<View> m_XibView;
};
