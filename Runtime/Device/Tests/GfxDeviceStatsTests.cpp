/*
 * Checks the frame statistics kept by a graphics device: the screen memory estimate, saving and
 * restoring counters, and frame timing. The tests write through the reference from GetFrameStats,
 * so direct edits and the device's Add calls land in the same object that SaveStats, RestoreStats
 * and ResetFrameStats work on.
 */
#include "Runtime/Device/GfxDeviceStats.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(GfxDeviceStats, ScreenBytes)
{
    GfxDeviceStats stats;
    EXPECT_EQ(stats.screenBytes, 49152);
    EXPECT_EQ(stats.screenWidth, 64);
    // Negative arguments keep the stored value. The third and fifth sizes are multiplied by the
    // sample count and the fourth is not: 100 * 10 * (3 + 4 * (2 + 1)) gives 15000 bytes, and 6000
    // with one sample.
    stats.SetScreenParams(1024, 768, -1, -1, -1, 4);
    EXPECT_EQ(stats.screenBytes, 1024 * 768 * (4 + 4 * (4 + 4)));
    stats.SetScreenParams(100, 10, 2, 3, 1, -1);
    EXPECT_EQ(stats.screenSamples, 4) << "a negative sample count keeps the stored one";
    EXPECT_EQ(stats.screenBytes, 100 * 10 * (3 + 4 * (2 + 1)));
    stats.SetScreenParams(100, 10, 2, 3, 1, 0);
    EXPECT_EQ(stats.screenBytes, 100 * 10 * (3 + 1 * (2 + 1))) << "at least one sample";
}

TEST(GfxDeviceStats, RestoreUndoesTheDrawsSinceSave)
{
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    GfxDeviceStats& stats = device.GetFrameStats();
    device.AddSetPassCall();
    device.AddStaticBatchStats(10, 30, 2);
    stats.batches = 3;
    stats.drawCalls = 4;
    device.SaveStats();

    device.AddSetPassCall();
    device.AddDynamicBatchStats(6, 12, 3);
    device.AddStaticBatchStats(1, 3, 1);
    stats.batches += 5;
    stats.vertices += 100;
    stats.renderTextureBytes = 4096;
    device.RestoreStats();

    EXPECT_EQ(stats.setPassCalls, 1);
    EXPECT_EQ(stats.batches, 3);
    EXPECT_EQ(stats.drawCalls, 4);
    EXPECT_EQ(stats.vertices, 0);
    // Slot 0 counts the calls, slot 1 sums the third argument, and slots 2 and 3 sum the first
    // two.
    const int32_t staticBatch[4] = {1, 2, 10, 30};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(stats.staticBatchStats[i], staticBatch[i]) << i;
        EXPECT_EQ(stats.dynamicBatchStats[i], 0) << i;
    }
    EXPECT_EQ(stats.renderTextureBytes, 4096) << "render texture memory is no per-frame counter";

    device.ResetFrameStats();
    EXPECT_EQ(stats.setPassCalls, 0);
    EXPECT_EQ(stats.staticBatchStats[0], 0);
    EXPECT_EQ(stats.screenBytes, 49152);
    EXPECT_EQ(stats.renderTextureBytes, 4096);
}

TEST(GfxDeviceStats, EndingTwiceAddsTheTimeTwice)
{
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    device.BeginFrameStats();
    EXPECT_TRUE(device.GetFrameStats().timing);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    device.EndFrameStats();
    const float once = device.GetFrameStats().frameTime;
    EXPECT_FALSE(device.GetFrameStats().timing);
    EXPECT_GT(once, 0.0f);
    // The second end measures from the same begin, so it adds at least the first interval again.
    device.EndFrameStats();
    EXPECT_GE(device.GetFrameStats().frameTime, 2 * once) << "the start time is not cleared";
}
