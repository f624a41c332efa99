/*
 * Checks which launch picture or xib view a splash screen shows for a device, and which
 * orientations that choice leaves. The plain tests put a hand-made SplashDevice through
 * ComputeSplashFlags, then compare the flags or the picture name derived from them. The fixture
 * tests drive the same choice through a SplashScreenController in a Window, with a temporary
 * folder set as the main bundle, so each test controls what can be found by creating files there.
 */
#include "Classes/Tests/HostViewFixture.h"
#include "Classes/UI/SplashScreenController.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
const std::vector<std::string> kPortraitOnly = {"UIInterfaceOrientationPortrait"};
const std::vector<std::string> kBothLandscapes = {"UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"};
const std::vector<std::string> kAllOrientations = {"UIInterfaceOrientationPortrait",
    "UIInterfaceOrientationPortraitUpsideDown", "UIInterfaceOrientationLandscapeRight",
    "UIInterfaceOrientationLandscapeLeft"};

// The system flags are cumulative: system 7 sets only iOS7OrNewer, system 9 sets both, system 6
// neither. An empty storyboard name stands for a device without a launch storyboard.
SplashDevice Device(bool pad, double width, double height, double scale, int system,
    const std::vector<std::string>& orientations, const char* storyboard = "")
{
    SplashDevice device;
    device.isPad = pad;
    device.width = width;
    device.height = height;
    device.scale = scale;
    device.iOS7OrNewer = system >= 7;
    device.iOS8OrNewer = system >= 8;
    device.supportedOrientations = orientations;
    device.launchStoryboardName = storyboard;
    return device;
}

TEST(SplashScreen, LaunchImageNameByDeviceScaleSystemAndOrientation)
{
    struct Case
    {
        SplashDevice device;
        // A UIInterfaceOrientation value: 1 is portrait, 2 upside down, 3 landscape right. It does
        // not decide alone: the last 736-point case passes 1 yet expects Landscape, its device
        // being wider than high and landscape-only.
        int orientation;
        const char* expected;
    } cases[] = {
        // A 667-point phone zoomed to scale 3 still takes the 2x picture.
        {Device(false, 375, 667, 3, 9, kPortraitOnly), 1, "LaunchImage-800-667h@2x"},
        {Device(false, 320, 568, 2, 7, kPortraitOnly), 1, "LaunchImage-700-568h@2x"},
        {Device(false, 320, 480, 1, 6, kPortraitOnly), 1, "LaunchImage"},
        {Device(false, 320, 480, 2, 6, kPortraitOnly), 1, "LaunchImage@2x"},
        {Device(true, 768, 1024, 2, 8, kBothLandscapes), 3, "LaunchImage-700-Landscape@2x~ipad"},
        {Device(true, 768, 1024, 1, 6, kAllOrientations), 2, "LaunchImage-Portrait~ipad"},
        // 736 points is orientation-specific even on a phone.
        {Device(false, 414, 736, 3, 9, kAllOrientations), 1, "LaunchImage-800-Portrait-736h@3x"},
        {Device(false, 736, 414, 3, 9, kBothLandscapes), 1, "LaunchImage-800-Landscape-736h@3x"},
        // The storyboard needs system 8, so system 7 uses the images.
        {Device(false, 320, 568, 2, 7, kPortraitOnly, "LaunchScreen-iPhone"), 1, "LaunchImage-700-568h@2x"},
    };
    for (const Case& entry : cases)
    {
        const SplashFlags flags = ComputeSplashFlags(entry.device);
        EXPECT_EQ(LaunchImageResourceName(entry.device, flags, entry.orientation), entry.expected);
    }
}

TEST(SplashScreen, FlagsNarrowTheOrientationsOfAFixedPicture)
{
    SplashFlags flags = ComputeSplashFlags(Device(false, 320, 568, 2, 7, kPortraitOnly, "LaunchScreen-iPhone"));
    EXPECT_FALSE(flags.useLaunchXib);

    // Landscape-only with the xib on a phone: landscape right alone remains.
    flags = ComputeSplashFlags(Device(false, 375, 667, 2, 9, kBothLandscapes, "LaunchScreen-iPhone"));
    EXPECT_TRUE(flags.useLaunchXib);
    EXPECT_TRUE(flags.landscapeOnlyXib);
    EXPECT_TRUE(flags.landscapeRightSupported);
    EXPECT_FALSE(flags.landscapeLeftSupported);

    // Any portrait drops both landscapes; a pad keeps all.
    flags = ComputeSplashFlags(Device(false, 375, 667, 2, 9, kAllOrientations));
    EXPECT_TRUE(flags.portraitSupported && flags.portraitUpsideDownSupported);
    EXPECT_FALSE(flags.landscapeRightSupported || flags.landscapeLeftSupported);
    // System 9 and a storyboard name are not enough for the xib: the pad still takes a picture per
    // orientation, so no orientation has to be dropped.
    flags = ComputeSplashFlags(Device(true, 768, 1024, 2, 9, kAllOrientations, "LaunchScreen-iPhone"));
    EXPECT_TRUE(flags.orientationSpecificSplash);
    EXPECT_FALSE(flags.useLaunchXib);
    EXPECT_TRUE(flags.landscapeRightSupported && flags.landscapeLeftSupported);

    // The 667 is passed as the width here and still gives ~667h, so the name follows the longer
    // side, whichever field holds it.
    EXPECT_EQ(CatalogLaunchImageName(Device(false, 667, 375, 2, 9, kPortraitOnly)), "LaunchImage~667h");
    EXPECT_EQ(CatalogLaunchImageName(Device(true, 768, 1024, 2, 9, kPortraitOnly)), "LaunchImage~iPad");
    EXPECT_EQ(CatalogLaunchImageName(Device(false, 320, 480, 2, 9, kPortraitOnly)), "LaunchImage");
}

class SplashBundleTests : public HostViewFixture
{
protected:
    void SetUp() override
    {
        HostViewFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-splash-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer, and
        // the path is valid only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Bundle = pattern;
        std::filesystem::create_directories(m_Bundle + "/Assets");
        m_PreviousBundle = GetMainBundlePath();
        SetMainBundlePath(m_Bundle);
    }
    // Undoes SetUp in reverse: the main bundle path is restored before its folder is deleted, and
    // the base fixture goes last.
    void TearDown() override
    {
        SetMainBundlePath(m_PreviousBundle);
        std::filesystem::remove_all(m_Bundle);
        HostViewFixture::TearDown();
    }
    // Creates an empty file, which is enough because the tests compare names and views, not
    // picture contents. A subfolder in the name must already exist, as Assets does from SetUp.
    void Touch(const std::string& file)
    {
        FILE* out = std::fopen((m_Bundle + "/" + file).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fclose(out);
    }

    std::string m_Bundle;
    std::string m_PreviousBundle;
};

TEST_F(SplashBundleTests, CatalogImageFirstThenTheBundleFileElseNone)
{
    Window window(Rect {0, 0, 375, 667});
    SplashScreenController controller;
    const SplashDevice device = Device(false, 375, 667, 3, 9, kPortraitOnly);
    controller.Create(&window, device);
    SplashScreen* splash = controller.Splash();
    ASSERT_NE(splash->LaunchImageView(), nullptr);
    EXPECT_EQ(splash->LaunchImageView()->Image(), ""); // nothing found: the window shows through
    EXPECT_EQ(window.RootViewController(), &controller);
    // A mask with one bit per orientation value: portrait is 1, so 1 << 1 = 2.
    EXPECT_EQ(controller.SupportedInterfaceOrientations(), 2);

    Touch("LaunchImage-800-667h@2x.png");
    // The file appeared after Create, so it is this call that repeats the search and picks it up.
    splash->UpdateOrientation(1);
    EXPECT_EQ(splash->LaunchImageView()->Image(), m_Bundle + "/LaunchImage-800-667h@2x.png");
    // The bundle file stays in place, so the next result proves precedence. A catalog hit is
    // reported as the bare name, without folder or extension.
    Touch("Assets/LaunchImage~667h.png");
    splash->UpdateOrientation(1);
    EXPECT_EQ(splash->LaunchImageView()->Image(), "LaunchImage~667h");
    // Still one subview after three searches: the image view is reused, not stacked.
    EXPECT_EQ(splash->Subviews().size(), 1u);
    // The controller is declared after the window and so destroyed first; the window must drop its
    // pointer while both exist.
    window.ForgetRootViewController(&controller);
}

TEST_F(SplashBundleTests, LaunchXibIsLoadedOnceAndTurnedToLandscapeRight)
{
    // Has to exist before Create, which already loads the xib view.
    Touch("LaunchScreen-iPhone.nib");
    Window window(Rect {0, 0, 375, 667});
    SplashScreenController controller;
    controller.Create(&window, Device(false, 375, 667, 2, 9, kBothLandscapes, "LaunchScreen-iPhone"));
    SplashScreen* splash = controller.Splash();
    const View* xib = splash->XibView();
    ASSERT_NE(xib, nullptr);
    EXPECT_EQ(splash->LaunchImageView(), nullptr);
    splash->UpdateOrientation(3);
    // The same pointer as before the turn shows that the view was kept, not loaded again.
    EXPECT_EQ(splash->XibView(), xib);
    // Landscape right is 3, so its mask is 1 << 3 = 8; landscape left is gone although the device
    // lists it.
    EXPECT_EQ(controller.SupportedInterfaceOrientations(), 8);
    EXPECT_NEAR(splash->Bounds().width, 667, 1e-9);
    EXPECT_NEAR(splash->Bounds().height, 375, 1e-9);
    window.ForgetRootViewController(&controller);
}
} // namespace
