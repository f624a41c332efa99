/*
 * Tests the logic of the ScreenManager base class without a graphics device. A subclass notes what
 * the base class asks of the platform and answers its questions with fixed values. Requests are
 * stored first and reach SetResolutionNow when ApplyPendingRequest runs.
 */
#include "Runtime/Texturing/Tests/RenderTargetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Records what the base class asks of the platform.
class RecordingScreenManager : public FixedScreenManager
{
public:
    void SetCursorLock(bool locked) override { lockCalls.push_back(locked); }
    void SetCursorVisible(bool visible) override { visibleCalls.push_back(visible); }
    int GetCursorLockState() const override { return lockState; }
    std::vector<bool> lockCalls;
    std::vector<bool> visibleCalls;
    int lockState = 0;
    int lastWidth = 0, lastHeight = 0, lastRefresh = 0;
    bool lastFullscreen = false;
    bool SetResolutionNow(int width, int height, bool fullscreen, int refreshRate) override
    {
        lastWidth = width;
        lastHeight = height;
        lastFullscreen = fullscreen;
        lastRefresh = refreshRate;
        // Passing the call on updates the stored size, which later requests use to fill in a value
        // of -1.
        return FixedScreenManager::SetResolutionNow(width, height, fullscreen, refreshRate);
    }
};
} // namespace

TEST(ScreenManagerTest, PendingRequestsFillInTheCurrentValues)
{
    RecordingScreenManager screen;
    EXPECT_FALSE(screen.ApplyPendingRequest());
    EXPECT_EQ(screen.resolutionsSet, 0);

    screen.RequestResolution(800, -1, 1, -1);
    EXPECT_TRUE(screen.ApplyPendingRequest());
    EXPECT_EQ(screen.lastWidth, 800);
    // The height was given as -1, so the current 360 is used.
    EXPECT_EQ(screen.lastHeight, 360);
    EXPECT_TRUE(screen.lastFullscreen);
    // Applying puts the request back to -1, the mark for nothing asked, so the next call has
    // nothing to do.
    EXPECT_EQ(screen.GetRequestedWidth(), -1);
    EXPECT_FALSE(screen.ApplyPendingRequest()); // applied once

    screen.RequestResolution(-1, -1, 5, -1); // anything but 1 is windowed
    EXPECT_TRUE(screen.ApplyPendingRequest());
    EXPECT_FALSE(screen.lastFullscreen);
}

TEST(ScreenManagerTest, OrientationSettingsAndCursorFlags)
{
    RecordingScreenManager screen;
    screen.ApplyPlayerOrientationSettings(true, false, true, false);
    EXPECT_EQ(screen.GetAllowedOrientations(), ScreenManager::kAllowPortrait | ScreenManager::kAllowLandscapeRight);
    // The values are not simply setting + 1: setting 2 gives 4 and setting 3 gives 3. The last
    // entry repeats 3 because setting 4 runs right after it, so the order of the loop matters.
    const int expected[5] = {1, 2, 4, 3, 3}; // 4 (automatic rotation) leaves the request alone
    for (int setting = 0; setting < 5; ++setting)
    {
        screen.ApplyDefaultOrientation(setting);
        EXPECT_EQ(screen.GetRequestedOrientation(), expected[setting]) << setting;
    }

    screen.SetAllowCursorLock(false);
    ASSERT_EQ(screen.lockCalls.size(), 1u);
    EXPECT_FALSE(screen.lockCalls[0]);
    // Must be set before the next call, which asks for the lock state to decide whether to show
    // the cursor.
    screen.lockState = 1;
    screen.SetCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
    ASSERT_EQ(screen.visibleCalls.size(), 1u);
    EXPECT_FALSE(screen.visibleCalls[0]); // hidden while locked
    screen.OnPlayerQuit();
    EXPECT_FALSE(screen.GetCursorInsideWindow());
    // Quitting shows the cursor even though the lock state still reads 1.
    EXPECT_TRUE(screen.visibleCalls.back());
}
