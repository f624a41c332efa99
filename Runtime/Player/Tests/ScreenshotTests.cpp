/*
 * Drives the screenshot queue through fake services, so the tests need neither a GPU nor a disk. A
 * test queues a request, captures it, joins the writer thread and then inspects what the fakes
 * recorded in the file-level s_ variables. The fake readback encodes position and tile into each
 * pixel, which lets a test trace a written pixel back to its source. The fixture swaps in the fake
 * services, loop callbacks and GUI hook before a test and puts the saved loop and hooks back
 * afterwards.
 */
#include "Runtime/Player/Screenshots.h"

#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct WrittenScreenshot
{
    std::string path;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Written by the writer thread; read after WaitForScreenshotWriter joined it.
std::vector<WrittenScreenshot> s_Written;
// FakeWrite reads this flag when the writer calls it, so a test sets it before capturing and
// leaves it alone until the writer is joined.
bool s_WriteSucceeds = true;
bool s_ReadbackSucceeds = true;
std::vector<std::pair<int, int>> s_Readbacks; // width, height
int s_Column = 0;
int s_Row = 0;
std::vector<std::string> s_SuperSizeSteps;
// Stands in for the graphics device's state: the loop services' getter and setter both work on
// this flag, so a test can see whether a capture put it back.
bool s_SRGBWrite = true;
std::vector<bool> s_SRGBAtGUI;
float s_ScreenWidth = 320.0f;
float s_ScreenHeight = 480.0f;

// Red names the column, green the row, blue the tile: (j, i) gives 16 j + i + 1.
bool FakeReadback(int, int, int width, int height, uint8_t* pixels, int rowBytes)
{
    // Recorded before the failure check, so a readback that is made to fail still counts as
    // attempted.
    s_Readbacks.emplace_back(width, height);
    if (!s_ReadbackSucceeds)
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = pixels + size_t(y) * size_t(rowBytes) + size_t(x) * 4;
            // Coordinates wrap at 256: x = 261 also gives red 5. Tests that check a pixel
            // therefore use small coordinates.
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(16 * s_Column + s_Row + 1);
            // An alpha of neither 0 nor 255 shows whether alpha passes through unchanged or is
            // overwritten.
            p[3] = 7;
        }
    return true;
}

bool FakeWrite(const uint8_t* pixels, int width, int height, PngFrameEncoder&, const char* path)
{
    // Copies the pixels, since the buffer belongs to the caller and may not outlive this call. The
    // size assumes tightly packed rows of width * 4 bytes.
    s_Written.push_back(
        {path, width, height, std::vector<uint8_t>(pixels, pixels + size_t(width) * size_t(height) * 4)});
    return s_WriteSucceeds;
}

class ScreenshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before anything is replaced; TearDown restores from these copies.
        m_SavedLoop = GetPlayerLoopServices();
        m_SavedHooks = GetPlayerLoopHooks();
        s_Written.clear();
        s_Readbacks.clear();
        s_SuperSizeSteps.clear();
        s_SRGBAtGUI.clear();
        s_WriteSucceeds = s_ReadbackSucceeds = true;
        s_Column = s_Row = 0;
        s_SRGBWrite = true;
        ScreenshotServices services;
        services.readbackRGBA32 = &FakeReadback;
        services.writeRGBA32AsPNG = &FakeWrite;
        services.beginSuperSize = [](int factor) { s_SuperSizeSteps.push_back("begin " + std::to_string(factor)); };
        services.jitterCameras = [](int column, int row, int) {
            s_Column = column;
            s_Row = row;
        };
        services.endSuperSize = [] { s_SuperSizeSteps.push_back("end"); };
        SetScreenshotServices(services);
        // Starts from the saved services so that callbacks other than the four replaced here keep
        // working.
        PlayerLoopServices loop = m_SavedLoop;
        loop.screenWidth = [] { return s_ScreenWidth; };
        loop.screenHeight = [] { return s_ScreenHeight; };
        loop.getSRGBWrite = [] { return s_SRGBWrite; };
        loop.setSRGBWrite = [](bool on) { s_SRGBWrite = on; };
        SetPlayerLoopServices(loop);
        // Notes the sRGB state at the moment the GUI is drawn, which a check after the capture
        // could not see.
        GetPlayerLoopHooks().GUIRenderDisplay = [](int) { s_SRGBAtGUI.push_back(s_SRGBWrite); };
        SetScreenshotFolder("/screens");
    }

    void TearDown() override
    {
        // Joined first: the writer may still be using the fakes and s_Written, which must not
        // change under it.
        WaitForScreenshotWriter();
        SetScreenshotServices(ScreenshotServices {});
        SetPlayerLoopServices(m_SavedLoop);
        GetPlayerLoopHooks() = m_SavedHooks;
        SetScreenshotFolder("");
    }

    PlayerLoopServices m_SavedLoop;
    PlayerLoopHooks m_SavedHooks;
};
} // namespace

TEST_F(ScreenshotTest, RequestsJoinTheFolderAndClampTheFactor)
{
    // Pairs of requested and kept factor: negative values become 0 and values above 16 become 16,
    // while 0 to 16 pass unchanged.
    const std::pair<int, int> factors[] = {{-3, 0}, {0, 0}, {5, 5}, {16, 16}, {17, 16}};
    for (const auto& [asked, kept] : factors)
    {
        QueueScreenshot("shot.png", asked);
        EXPECT_EQ(GetPendingScreenshotSuperSize(), kept) << asked;
    }
    EXPECT_EQ(GetPendingScreenshotPath(), "/screens/shot.png");
    SetScreenshotFolder("");
    QueueScreenshot("shot.png", 0);
    EXPECT_EQ(GetPendingScreenshotPath(), GetDocumentsPath() + "/shot.png");
    // Consumes the pending request, which would otherwise carry over into the next test.
    CaptureScreenshotIfRequested();
    EXPECT_FALSE(IsScreenshotRequested());
}

TEST_F(ScreenshotTest, FactorOneIsOneReadbackAtScreenSize)
{
    // Factors 0 and 1 both mean a plain capture, so they must give identical results.
    for (int factor : {0, 1})
    {
        s_Written.clear();
        s_Readbacks.clear();
        QueueScreenshot("one.png", factor);
        EXPECT_TRUE(IsScreenshotRequested());
        CaptureScreenshotIfRequested();
        EXPECT_FALSE(IsScreenshotRequested());
        // The capture hands its pixels to another thread, so s_Written may be read only after this
        // join.
        WaitForScreenshotWriter();
        EXPECT_EQ(s_Readbacks, (std::vector<std::pair<int, int>> {{320, 480}})) << factor;
        ASSERT_EQ(s_Written.size(), 1u);
        EXPECT_EQ(s_Written[0].width, 320);
        EXPECT_EQ(s_Written[0].height, 480);
        // Pixel (5, 9) as read back: red 5, green 9.
        const uint8_t* p = &s_Written[0].rgba[(9 * 320 + 5) * 4];
        // Blue is 1 because no tile was ever selected: 16 * 0 + 0 + 1.
        EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t> {5, 9, 1, 7}));
    }
    EXPECT_TRUE(s_SuperSizeSteps.empty());
}

TEST_F(ScreenshotTest, TheLastRequestOfAFrameWinsWhateverItsExtension)
{
    QueueScreenshot("first.png", 0);
    QueueScreenshot("second.jpg", 0);
    CaptureScreenshotIfRequested();
    // The second capture finds nothing pending; if the first had left the request in place, two
    // images would be written.
    CaptureScreenshotIfRequested();
    WaitForScreenshotWriter();
    ASSERT_EQ(s_Written.size(), 1u);
    EXPECT_EQ(s_Written[0].path, "/screens/second.jpg");
}

TEST_F(ScreenshotTest, SuperSizeInterleavesTilesAndRestoresState)
{
    QueueScreenshot("big.png", 2);
    CaptureScreenshotIfRequested();
    WaitForScreenshotWriter();
    ASSERT_EQ(s_Written.size(), 1u);
    const WrittenScreenshot& big = s_Written[0];
    EXPECT_EQ(big.width, 640);
    EXPECT_EQ(big.height, 960);
    // A factor of n takes n * n readbacks, one for each tile: 2 * 2 = 4.
    EXPECT_EQ(s_Readbacks.size(), 4u);
    const auto pixel = [&](int x, int y) {
        const uint8_t* p = &big.rgba[(size_t(y) * 640 + size_t(x)) * 4];
        return std::vector<uint8_t> {p[0], p[1], p[2]};
    };
    // Big pixel (c n + j, r n + i) is tile (j, i)'s pixel (c, r).
    EXPECT_EQ(pixel(1, 0), (std::vector<uint8_t> {0, 0, 16 * 1 + 0 + 1}));
    EXPECT_EQ(pixel(0, 1), (std::vector<uint8_t> {0, 0, 16 * 0 + 1 + 1}));
    // With n = 2, x = 7 is 3 * 2 + 1 and y = 5 is 2 * 2 + 1, so this is pixel (3, 2) of tile (1,
    // 1), whose blue is 18.
    EXPECT_EQ(pixel(7, 5), (std::vector<uint8_t> {3, 2, 16 * 1 + 1 + 1}));
    EXPECT_EQ(s_SuperSizeSteps, (std::vector<std::string> {"begin 2", "end"}));
    // The GUI is drawn once per tile, each time with sRGB writes off; the flag must be on again
    // once the capture is over.
    EXPECT_EQ(s_SRGBAtGUI, (std::vector<bool> {false, false, false, false}));
    EXPECT_TRUE(s_SRGBWrite);
}

TEST_F(ScreenshotTest, FailuresAreLoggedAndNothingIsPending)
{
    SettingsLogCapture log;
    s_ReadbackSucceeds = false;
    QueueScreenshot("lost.png", 0);
    CaptureScreenshotIfRequested();
    WaitForScreenshotWriter();
    // A failed readback stops the capture before the writer, so no image of stale pixels is
    // stored.
    EXPECT_TRUE(s_Written.empty());
    EXPECT_FALSE(IsScreenshotRequested());

    s_ReadbackSucceeds = true;
    s_WriteSucceeds = false;
    QueueScreenshot("unwritten.png", 0);
    CaptureScreenshotIfRequested();
    // Joins before the services are swapped below, and before the log is counted.
    WaitForScreenshotWriter();

    // Services without any callbacks: a super-sized request must then fail with a message instead
    // of calling through an empty entry.
    ScreenshotServices none;
    SetScreenshotServices(none);
    QueueScreenshot("nothing.png", 3);
    CaptureScreenshotIfRequested();

    const std::vector<std::string>& messages = SettingsLogCapture::Messages();
    // One from the failed readback of lost.png and one from nothing.png; unwritten.png fails
    // later, in the writer, and has its own message.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Failed to capture screen shot"), 2);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Failed to store screen shot"), 1);
}
