/*
 * Checks the share sheet a screenshot call presents, the link texts it accepts, and the recording
 * entries. The sharing tests call the C entry, look at the sheet over the fixture's root
 * controller and then finish it themselves, which dismisses it. Pauses are read from the fixture's
 * host hook. The recording test needs no fixture.
 */
#include "NativeKits/NativeKitEntries.h"
#include "NativeKits/QVReplayKitManager.h"
#include "NativeKits/QVSimpleSharing.h"
#include "NativeKits/Tests/KitTestFixture.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/ShareSheet.h"
#include "Runtime/Player/Screenshots.h"

#include <cstring>

using KitTests::KitFixture;

namespace
{
// Every pixel's red byte is its row from the bottom.
bool ReadRows(int, int, int width, int height, uint8_t* pixels, int rowBytes)
{
    // The row number in the red byte reveals whether the image was flipped. The alpha written here
    // is 0, so an alpha of 255 in the shared picture must come from the sharing code.
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            std::memcpy(pixels + row * rowBytes + x * 4, std::array<uint8_t, 4> {uint8_t(row), 0, 0, 0}.data(), 4);
    return true;
}
} // namespace

TEST_F(KitFixture, TheShareSheetOffersLinkPictureAndMessageAndResumesWhenCancelled)
{
    // The services are global, so they are put back right after the call and before the first
    // assertion that could leave the test early.
    const ScreenshotServices saved = GetScreenshotServices();
    ScreenshotServices services = saved;
    services.readbackRGBA32 = &ReadRows;
    SetScreenshotServices(services);
    QVSimpleSharingShareScreenshot("Look at this", "https://example.org/level?id=3");
    SetScreenshotServices(saved);

    ShareSheet* sheet = ShareSheet::Presented();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(ShareSheet::PresentedOver(), &root);
    EXPECT_EQ(root.PresentedViewController(), sheet);
    EXPECT_TRUE(ShareSheet::PresentedAnimated());
    EXPECT_EQ(sheet->Subject(), "Look at this");
    ASSERT_EQ(sheet->Items().size(), 3u);
    EXPECT_EQ(sheet->Items()[0].kind, ShareItem::Kind::kURL);
    EXPECT_EQ(sheet->Items()[0].text, "https://example.org/level?id=3");
    const ShareImage& image = sheet->Items()[1].image;
    const float scale = PlatformMainScreen().scale;
    // The fixture's engine view is 4 by 2 points, and the picture is in pixels: at a scale of 2 it
    // would be 8 by 4.
    EXPECT_EQ(image.width, int(4 * scale));
    ASSERT_EQ(image.height, int(2 * scale));
    // Readback starts at the bottom and the picture at the top, so the first pixel carries the
    // highest row: 3 for a height of 4.
    EXPECT_EQ(image.rgba[0], uint8_t(image.height - 1)); // top row first
    EXPECT_EQ(image.rgba[3], 255);
    EXPECT_EQ(sheet->Items()[2].text, "Look at this");
    EXPECT_EQ(pauses, std::vector<bool>({true}));

    // False stands for a cancelled sheet; the game has to resume then too.
    ShareSheet::Finish(false);
    EXPECT_EQ(ShareSheet::Presented(), nullptr);
    EXPECT_EQ(root.PresentedViewController(), nullptr);
    EXPECT_EQ(pauses, std::vector<bool>({true, false}));
}

TEST_F(KitFixture, AnInvalidShareUrlLeavesTheLinkOutAndANullMessageIsEmpty)
{
    // In order: blanks, no text, a percent sign without two hex digits, a quote in the host, and
    // null.
    for (const char* url :
        {"not a url", "", "https://example.org/%zz", "https://exa\"mple.org", static_cast<const char*>(nullptr)})
    {
        SCOPED_TRACE(url != nullptr ? url : "null");
        QVSimpleSharingShareScreenshot(nullptr, url);
        ShareSheet* sheet = ShareSheet::Presented();
        ASSERT_NE(sheet, nullptr);
        // Without the link the picture moves up to the first place and the message to the second.
        ASSERT_EQ(sheet->Items().size(), 2u);
        EXPECT_EQ(sheet->Items()[0].kind, ShareItem::Kind::kImage);
        EXPECT_EQ(sheet->Items()[1].text, "");
        ShareSheet::Finish(true);
    }
    // Neither slashes nor a scheme are required, and a complete percent escape is accepted.
    EXPECT_TRUE(QVSimpleSharing::IsURLText("mailto:someone@example.org"));
    EXPECT_TRUE(QVSimpleSharing::IsURLText("relative/path%20x"));
}

TEST(RecordingKit, EntriesReturnAtOnceLogTheirLineAndNeverRecord)
{
    const struct
    {
        void (*entry)();
        const char* line;
    } cases[] = {
        {&QVReplayKitStartRecordingWithMicrophone, "RKStartRecordingWithMicrophone\n"},
        {&QVReplayKitStartRecording, "RKStartRecording\n"},
        {&QVReplayKitStopRecordingAndPresentPreview, "RKStopRecordingAndPresentPreviewController\n"},
        {&QVReplayKitStopRecordingAndDiscard, "RKStopRecordingAndDiscardIt\n"},
    };
    for (const auto& c : cases)
    {
        // Capturing anew for each entry ties each line to its own call.
        testing::internal::CaptureStderr();
        c.entry();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        // This holds after the two start entries as well.
        EXPECT_FALSE(QVReplayKitManager::sharedInstance().recording());
    }
}
