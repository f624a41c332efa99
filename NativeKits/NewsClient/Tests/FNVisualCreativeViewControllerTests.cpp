/*
 * Checks how a visual creative's content is scaled to fit its card. Each case sets the screen
 * scale and orientation first, then asks the controller for a frame in the same portrait
 * container, and images and videos must get the same answer.
 */
#include "NativeKits/NewsClient/FNVisualCreativeViewController.h"
#include "NativeKits/NewsClient/Tests/NewsClientFixture.h"

namespace
{
class FNVisualCreativeFit : public NewsClientFixture
{
protected:
    void TearDown() override
    {
        // Screen and orientation are platform-wide and would otherwise carry over into later
        // tests.
        SetPlatformMainScreen({375.0f, 667.0f, 2.0f});
        SetStatusBarOrientation(1);
        NewsClientFixture::TearDown();
    }
};

TEST_F(FNVisualCreativeFit, ContentShrinksToTheCardAndIsNeverEnlarged)
{
    FNVisualCreativeViewController controller;
    // The 10 is kept free on all four sides: 375 - 20 leaves 355 wide, 667 - 80 - 20 leaves 567
    // high. Turned to landscape, the height left is 375 - 100 = 275, and 275 * 1.5 gives the width
    // 412.5.
    controller._visualLeadingSpaceConstraint.constant = 10;
    controller._headerHeightConstraint.constant = 40;
    controller._footerHeightConstraint.constant = 40;
    View container;
    container.SetFrame({0, 0, 375, 667});
    const struct
    {
        const char* what;
        float scale;
        int orientation;
        double pixelWidth, pixelHeight;
        float width, height;
    } cases[] = {
        {"wide image at 2x: the width decides", 2.0f, 1, 1200, 800, 355.0f, 236.66667f},
        {"small image: points, not enlarged", 2.0f, 1, 300, 200, 150.0f, 100.0f},
        {"scale 1 or below counts as 1", 0.5f, 1, 300, 200, 300.0f, 200.0f},
        {"tall video: the height decides", 1.0f, 2, 400, 1200, 189.0f, 567.0f},
        {"landscape with a portrait frame: turned first", 2.0f, 3, 1200, 800, 412.5f, 275.0f},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        SetPlatformMainScreen({375.0f, 667.0f, entry.scale});
        SetStatusBarOrientation(entry.orientation);
        const Rect fitted = controller.getFrameSizeForImage(entry.pixelWidth, entry.pixelHeight, container);
        EXPECT_FLOAT_EQ(float(fitted.width), entry.width);
        EXPECT_FLOAT_EQ(float(fitted.height), entry.height);
        EXPECT_EQ(controller.getFrameSizeForVideoSize(entry.pixelWidth, entry.pixelHeight, container), fitted);
    }
}
} // namespace
