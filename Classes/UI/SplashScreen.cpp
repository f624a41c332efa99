/*
 * Works out which launch picture suits a device and shows it in a child view that fills the
 * splash. A SplashDevice snapshot is reduced to SplashFlags, and both then decide the xib, catalog
 * or resource name. UpdateOrientation tries the sources in order: the launch xib, the asset
 * catalog, then a png built from version, orientation, size and scale. The naming functions depend
 * only on their arguments, so they can be tried with any device description.
 */
#include "Classes/UI/SplashScreen.h"

#include "Classes/HostState.h"
#include "Classes/UI/SplashScreenController.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/BundleInfo.h"

#include <algorithm>

namespace
{
bool SplashSupports(const SplashDevice& device, const char* orientation)
{
    const std::vector<std::string>& list = device.supportedOrientations;
    return std::find(list.begin(), list.end(), orientation) != list.end();
}

bool ScreenSideIs(const SplashDevice& device, double points)
{
    // Either side may match, so the answer is the same whichever way the screen is turned. The
    // comparison is exact and expects whole point sizes.
    return device.width == points || device.height == points;
}

const char* SplashScaleSuffix(double scale, double cap)
{
    // The cap keeps the name within the scales a family uses: scale 3 gives "@3x" with cap 3 but
    // "@2x" with cap 2. A scale between 1 and 2, such as 1.5, also gives "@2x".
    const double capped = std::min(scale, cap);
    if (capped <= 1.0)
        return "";
    return capped > 2.0 ? "@3x" : "@2x";
}
} // namespace

SplashDevice CurrentSplashDevice()
{
    const PlatformScreen screen = PlatformMainScreen();
    const HostState& state = GetHostState();
    // isPad is not assigned here and keeps its default of false.
    SplashDevice device;
    device.width = screen.width;
    device.height = screen.height;
    device.scale = screen.scale;
    device.iOS7OrNewer = state.iOS7OrNewer;
    device.iOS8OrNewer = state.iOS8OrNewer;
    device.launchStoryboardName = GetBundleInfoString("UILaunchStoryboardName").value_or(std::string());
    device.supportedOrientations = GetBundleInfoArray("UISupportedInterfaceOrientations");
    return device;
}

const char* LaunchXibName(const SplashDevice& device)
{
    return device.isPad ? "LaunchScreen-iPad" : "LaunchScreen-iPhone";
}

SplashFlags ComputeSplashFlags(const SplashDevice& device)
{
    SplashFlags flags;
    flags.portraitSupported = SplashSupports(device, "UIInterfaceOrientationPortrait");
    flags.portraitUpsideDownSupported = SplashSupports(device, "UIInterfaceOrientationPortraitUpsideDown");
    flags.landscapeRightSupported = SplashSupports(device, "UIInterfaceOrientationLandscapeRight");
    flags.landscapeLeftSupported = SplashSupports(device, "UIInterfaceOrientationLandscapeLeft");
    // Pads and screens with a 736-point side have separate portrait and landscape pictures; other
    // devices keep one picture however they are held.
    flags.orientationSpecificSplash = device.isPad || ScreenSideIs(device, 736.0);
    // The storyboard name must equal the one for this device family: "LaunchScreen-iPhone" on a
    // pad leaves the xib unused.
    flags.useLaunchXib = !device.launchStoryboardName.empty() && device.iOS8OrNewer
        && device.launchStoryboardName == LaunchXibName(device);
    // Rests on the portrait flags alone, which the narrowing below leaves unchanged.
    flags.landscapeOnlyXib = flags.useLaunchXib && !flags.portraitSupported && !flags.portraitUpsideDownSupported;
    // On a 667-point phone, portrait plus both landscape sides comes out as portrait only. With
    // both landscape sides alone, the xib keeps just the right one, while an image keeps both.
    if (!flags.orientationSpecificSplash)
    {
        // One fixed picture: portrait wins, and with the xib one landscape side.
        if (flags.portraitSupported || flags.portraitUpsideDownSupported)
            flags.landscapeRightSupported = flags.landscapeLeftSupported = false;
        if (flags.landscapeRightSupported && flags.useLaunchXib)
            flags.landscapeLeftSupported = false;
    }
    return flags;
}

std::string SplashOrientationSuffix(const SplashFlags& flags, int orientation)
{
    if (!flags.orientationSpecificSplash)
        return std::string();
    const bool portrait = flags.portraitSupported || flags.portraitUpsideDownSupported;
    const bool landscape = flags.landscapeRightSupported || flags.landscapeLeftSupported;
    if ((orientation == 1 || orientation == 2) && portrait)
        return "-Portrait";
    if ((orientation == 3 || orientation == 4) && landscape)
        return "-Landscape";
    // Reached when the orientation is unknown or its family is unsupported: code 1 on a
    // landscape-only device gives "-Landscape", and code 0 with both families gives "-Portrait".
    return portrait ? "-Portrait" : "-Landscape";
}

std::string CatalogLaunchImageName(const SplashDevice& device)
{
    if (device.isPad)
        return "LaunchImage~iPad";
    // Phones are told apart by their long side; a size not listed falls through to the plain name.
    if (ScreenSideIs(device, 568.0))
        return "LaunchImage~568h";
    if (ScreenSideIs(device, 667.0))
        return "LaunchImage~667h";
    if (ScreenSideIs(device, 736.0))
        return "LaunchImage~736h";
    return "LaunchImage";
}

std::string LaunchImageResourceName(const SplashDevice& device, const SplashFlags& flags, int orientation)
{
    std::string version = device.iOS7OrNewer ? "-700" : "";
    const std::string orientationSuffix = SplashOrientationSuffix(flags, orientation);
    // A pad at scale 2 on system 7 in portrait gives "LaunchImage-700-Portrait@2x~ipad". The
    // family suffix comes last, after the scale.
    if (device.isPad)
        return "LaunchImage" + version + orientationSuffix + SplashScaleSuffix(device.scale, 2.0) + "~ipad";
    std::string size;
    std::string scale = SplashScaleSuffix(device.scale, 3.0);
    // The size part goes between orientation and scale: a 568-point screen at 2x on system 7 gives
    // "LaunchImage-700-568h@2x".
    if (ScreenSideIs(device, 568.0))
        size = "-568h";
    else if (ScreenSideIs(device, 667.0))
    {
        // The 667-point pictures are drawn at 2x even where the screen zooms to 3x.
        size = "-667h";
        version = "-800";
        if (device.scale > 2.0)
            scale = "@2x";
    }
    else if (ScreenSideIs(device, 736.0))
    {
        // The version is replaced here, not added to: at 3x in portrait the name is
        // "LaunchImage-800-Portrait-736h@3x".
        size = "-736h";
        version = "-800";
    }
    return "LaunchImage" + version + orientationSuffix + size + scale;
}

SplashScreen::SplashScreen(const Rect& frame, const SplashDevice& device, const SplashFlags& flags)
    : ImageView(frame)
    , m_Device(device)
    , m_Flags(flags)
{
    SetContentScaleFactor(device.scale);
}

void SplashScreen::UpdateOrientation(int orientation)
{
    // Both the flag and a nib in the bundle are needed; if the nib is missing, the image path
    // below takes over.
    if (m_Flags.useLaunchXib && !BundlePathForResource(LaunchXibName(m_Device), "nib").empty())
    {
        // Made once and reused, since the xib's view does not vary with orientation; later calls
        // return without a change.
        if (m_XibView == nullptr)
        {
            m_XibView = std::make_unique<View>(Bounds());
            AddSubview(m_XibView.get());
        }
        return;
    }
    std::string image;
    // The catalog name carries neither orientation nor scale, so it stays the same through a
    // rotation. Only the png name below depends on the orientation passed in.
    if (m_Device.iOS7OrNewer && CatalogHasImage(CatalogLaunchImageName(m_Device)))
        image = CatalogLaunchImageName(m_Device);
    else
        image = BundlePathForResource(LaunchImageResourceName(m_Device, m_Flags, orientation), "png");
    // The child is created on the first call only; later calls just swap its image.
    if (m_ImageView == nullptr)
    {
        m_ImageView = std::make_unique<ImageView>(Bounds());
        AddSubview(m_ImageView.get());
    }
    m_ImageView->SetImage(image);
}

void SplashScreen::LayoutSubviews()
{
    // Children are fitted to the bounds here on each layout, so they follow the splash when it is
    // resized.
    if (m_XibView != nullptr)
        m_XibView->SetFrame(Bounds());
    else if (m_ImageView != nullptr)
        m_ImageView->SetFrame(Bounds());
}

void SplashScreen::FreeSubviews()
{
    // The pointers become null, so LayoutSubviews then has nothing to resize.
    m_ImageView.reset();
    m_XibView.reset();
}

SplashScreen* SplashScreen::Instance()
{
    SplashScreenController* controller = SplashScreenController::Instance();
    // Null before the splash is shown and after it is hidden.
    return controller != nullptr ? controller->Splash() : nullptr;
}
