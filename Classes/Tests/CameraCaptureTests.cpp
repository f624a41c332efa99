#include "Classes/RadirAppController.h"
#include "Classes/Tests/VideoTestSupport.h"
#include "Classes/Video/CameraCapture.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/Media/CaptureAuthorization.h"
#include "Platform/Media/CaptureDevice.h"
#include "Platform/Media/CaptureSession.h"
#include "Platform/Media/CaptureVideoDataOutput.h"
#include "Platform/Media/TextureCache.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"
#include "Runtime/Platform/iOS/CameraFrameRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Returns what the work wrote to standard error. GoogleTest allows one such capture at a time, so
// the work must not start another.
std::string StderrOf(const std::function<void()>& work)
{
    testing::internal::CaptureStderr();
    work();
    return testing::internal::GetCapturedStderr();
}

TEST(CameraCapture, ThePresetIsTheNearestWidthTheSessionTakesTiesToTheSmaller)
{
    struct Case
    {
        int width;
        std::vector<std::string> supported; // empty: all
        const char* expected;
    };
    // The distance is between widths: 800 is 160 from 640 and 480 from 1280, while 960 is 320 from
    // both and goes to the smaller. 2000 would be nearest to 1920, but that list lacks it, so 1280
    // is left.
    const Case cases[] = {
        {800, {}, kCaptureSessionPreset640x480},
        {960, {}, kCaptureSessionPreset640x480},
        {100, {}, kCaptureSessionPreset352x288},
        {5000, {}, kCaptureSessionPreset1920x1080},
        {2000, {kCaptureSessionPreset352x288, kCaptureSessionPreset640x480, kCaptureSessionPreset1280x720},
            kCaptureSessionPreset1280x720},
        {300, {kCaptureSessionPreset1280x720}, kCaptureSessionPreset1280x720},
    };
    for (const Case& c : cases)
    {
        CaptureDevice device("camera");
        device.SetSupportedPresets(c.supported);
        CameraCaptureController controller;
        ASSERT_TRUE(controller.InitCapture(&device, c.width, 480, 30.0f));
        EXPECT_EQ(controller.GetCaptureSession()->SessionPreset(), c.expected) << c.width;
        EXPECT_EQ(controller.PickPresetFromWidth(c.width, 0), c.expected) << c.width;
    }
}

TEST(CameraCapture, WithoutATakablePresetTheHighOneIsUsedAndNoted)
{
    CaptureDevice device("camera");
    // The list must hold something, since an empty one means every preset is supported.
    device.SetSupportedPresets({"NoneOfTheFour"});
    CameraCaptureController controller;
    // ASSERT_TRUE returns from the lambda only, so the checks below run even when the setup fails.
    const std::string log = StderrOf([&] { ASSERT_TRUE(controller.InitCapture(&device, 640, 480, 30.0f)); });
    EXPECT_NE(log.find("Cannot pick capture preset"), std::string::npos) << log;
    EXPECT_EQ(controller.GetCaptureSession()->SessionPreset(), std::string(kCaptureSessionPresetHigh));
}

TEST(CameraCapture, TheFirstNearestFrameRateRangeSetsTheDevicesFrameDurations)
{
    struct Case
    {
        float rate;
        std::vector<FrameRateRange> ranges;
        int expected;
    };
    // A rate within a range fits it, as 24 does 2 to 30. Outside, the gap decides: 45 is 15 above
    // the first range but 5 below the second, and 1 is 1 below both.
    const Case cases[] = {
        {60.0f, {MakeFrameRateRange(2, 30), MakeFrameRateRange(2, 60)}, 1},
        {24.0f, {MakeFrameRateRange(2, 30), MakeFrameRateRange(30, 60)}, 0},
        {1.0f, {MakeFrameRateRange(2, 30), MakeFrameRateRange(2, 60)}, 0}, // equal distances: the first
        {45.0f, {MakeFrameRateRange(2, 30), MakeFrameRateRange(50, 60)}, 1},
    };
    for (const Case& c : cases)
    {
        CaptureDevice device("camera");
        device.SetActiveFormat(CaptureDeviceFormat {c.ranges});
        CameraCaptureController controller;
        ASSERT_TRUE(controller.InitCapture(&device, 640, 480, c.rate));
        // Compares addresses, not values: the picked range must be the element in the device's own
        // active format, not a copy of it.
        EXPECT_EQ(
            controller.PickFrameRateRange(c.rate), &device.ActiveFormat()->videoSupportedFrameRateRanges[c.expected])
            << c.rate;
        const FrameRateRange& range = c.ranges[c.expected];
        EXPECT_EQ(CompareMediaTime(device.ActiveVideoMinFrameDuration(), range.minFrameDuration), 0) << c.rate;
        EXPECT_EQ(CompareMediaTime(device.ActiveVideoMaxFrameDuration(), range.maxFrameDuration), 0) << c.rate;
        // The rate is set in one place: once the device has taken the range, the output's own
        // minimum stays unset.
        EXPECT_FALSE(IsMediaTimeValid(controller.GetCaptureOutput()->MinFrameDuration()));
        // The lock needed for changing the device must be given back by the end of the setup.
        EXPECT_FALSE(device.IsLocked());
        EXPECT_TRUE(controller.GetCaptureOutput()->AlwaysDiscardsLateVideoFrames());
    }
}

TEST(CameraCapture, WithoutARangeTheOutputsMinimumFrameDurationIsOneOverTheRate)
{
    CaptureDevice device("camera");
    device.SetActiveFormat(CaptureDeviceFormat {});
    CameraCaptureController controller;
    const std::string log = StderrOf([&] { ASSERT_TRUE(controller.InitCapture(&device, 640, 480, 24.5f)); });
    EXPECT_NE(log.find("Cannot pick frame rate range"), std::string::npos) << log;
    const MediaTime duration = controller.GetCaptureOutput()->MinFrameDuration();
    EXPECT_EQ(duration.value, 1);
    // The timescale is a whole number, so 24.5 frames a second becomes 1/24 s.
    EXPECT_EQ(duration.timescale, 24);
    EXPECT_FALSE(IsMediaTimeValid(device.ActiveVideoMinFrameDuration()));

    // A device that cannot be locked keeps its rate; so does one without an active format query.
    CaptureDevice locked("locked");
    locked.SetLockable(false);
    locked.SetActiveFormat(CaptureDeviceFormat {{MakeFrameRateRange(2, 30)}});
    CameraCaptureController second;
    ASSERT_TRUE(second.InitCapture(&locked, 640, 480, 30.0f));
    EXPECT_FALSE(IsMediaTimeValid(locked.ActiveVideoMinFrameDuration()));
    // The output's duration stands in for a missing range only. Here a range exists and the lock
    // fails, so neither side gets a rate, yet the setup still succeeds.
    EXPECT_FALSE(IsMediaTimeValid(second.GetCaptureOutput()->MinFrameDuration()));
    locked.SetRespondsToActiveFormat(false);
    EXPECT_EQ(second.PickFrameRateRange(30.0f), nullptr);
}

TEST(CameraCapture, DeniedAccessOrAMissingInputAnswersFalse)
{
    CaptureDevice device("camera");
    CameraCaptureController controller;
    SetCaptureAuthorization(kCaptureMediaVideo, kCaptureAuthorizationDenied);
    // The answers for argument 1 follow the video setting: 0 undetermined, 1 authorized, 2 denied.
    // Argument 7 gets 2 even while video is authorized.
    EXPECT_EQ(GetCaptureAuthorizationStatus(1), 2);
    EXPECT_FALSE(controller.InitCapture(&device, 640, 480, 30.0f));
    SetCaptureAuthorization(kCaptureMediaVideo, kCaptureAuthorizationRestricted);
    EXPECT_FALSE(controller.InitCapture(&device, 640, 480, 30.0f));
    SetCaptureAuthorization(kCaptureMediaVideo, kCaptureAuthorizationNotDetermined);
    EXPECT_EQ(GetCaptureAuthorizationStatus(1), 0);
    // An undetermined status does not block the setup, and the two refusals before it leave the
    // controller usable.
    EXPECT_TRUE(controller.InitCapture(&device, 640, 480, 30.0f));
    // Needed before the busy device below: under a denial its setup would fail for the wrong
    // reason.
    SetCaptureAuthorization(kCaptureMediaVideo, kCaptureAuthorizationAuthorized);
    EXPECT_EQ(GetCaptureAuthorizationStatus(1), 1);
    EXPECT_EQ(GetCaptureAuthorizationStatus(7), 2);
    // InitCapture only prepares the session; running it is left to Start.
    EXPECT_EQ(controller.GetCaptureSession()->IsRunning(), false);

    CaptureDevice busy("busy");
    busy.SetAvailable(false);
    CameraCaptureController refused;
    EXPECT_FALSE(refused.InitCapture(&busy, 640, 480, 30.0f));
    // A refused input leaves nothing half set up: neither session nor device is kept.
    EXPECT_EQ(refused.GetCaptureSession(), nullptr);
    EXPECT_EQ(refused.GetCaptureDevice(), nullptr);
}

class CameraFrameTest : public VideoGlesTest
{
};

TEST_F(CameraFrameTest, AFrameOnTheMainQueueReachesTheEnginesRecordAsA2DTexture)
{
    CaptureDevice device("camera");
    CameraCaptureController controller;
    ASSERT_TRUE(controller.InitCapture(&device, 640, 480, 30.0f));
    CameraFrameRecord record {4242, 0, 0};
    // Starts at a value other than the expected 2, so the later check shows that the frame changed
    // it.
    GetOrCreateTextureRecordGLES(record.textureID).targetIndex = 3;
    // The controller gets the record's address, so the record must outlive any queued frame that
    // can still reach it.
    controller.SetUserData(&record);

    SampleBuffer* frame = MakeVideoTestFrame(32, 16, 9);
    controller.GetCaptureSession()->DeliverFrame(frame); // not running: dropped
    controller.Start();
    controller.GetCaptureSession()->DeliverFrame(frame);
    // The test drops its reference before the main queue runs; whatever is still needed of the
    // frame must be held by the receiving side.
    frame->Release();
    EXPECT_EQ(record.newFrame, 0); // not before the main queue runs
    RunMainQueue();
    EXPECT_EQ(record.newFrame, 1);
    ASSERT_NE(record.nativeTexture, 0u);
    EXPECT_EQ(controller.Width(), 32u);
    EXPECT_EQ(controller.Height(), 16u);
    const TextureRecordGLES* registered = FindTextureRecordGLES(record.textureID);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->name, GLuint(record.nativeTexture));
    EXPECT_EQ(registered->targetIndex, 2u);
    EXPECT_EQ(ReadVideoTestTexture(uint32_t(record.nativeTexture), 32, 16), ExpectedVideoTestPixels(32, 16, 9));

    controller.Pause();
    // Cleared by hand, so that a 1 afterwards could only come from a new frame.
    record.newFrame = 0;
    // This frame is delivered twice, while paused and after the restart, so it is released only
    // after the second delivery.
    frame = MakeVideoTestFrame(32, 16, 1);
    controller.GetCaptureSession()->DeliverFrame(frame);
    RunMainQueue();
    EXPECT_EQ(record.newFrame, 0);

    // A frame queued before the stop finds nothing to call.
    controller.Start();
    controller.GetCaptureSession()->DeliverFrame(frame);
    frame->Release();
    controller.Stop();
    RunMainQueue();
    EXPECT_EQ(record.newFrame, 0);
    EXPECT_EQ(controller.GetCaptureSession(), nullptr);
    // The texture record was registered by this test and not by the controller, so Stop does not
    // stand in for removing it.
    UnregisterNativeTextureGLES(record.textureID);
}

TEST_F(CameraFrameTest, SettingUpAgainKeepsOneTextureCache)
{
    // Other caches may be alive already, so only the difference from this count matters.
    const int caches = TextureCache::LiveCount();
    CaptureDevice device("camera");
    CameraCaptureController controller;
    ASSERT_TRUE(controller.InitCapture(&device, 640, 480, 30.0f));
    // No Stop comes between the two setups: the second must reuse or replace the first one's
    // cache, not add another.
    ASSERT_TRUE(controller.InitCapture(&device, 1280, 720, 30.0f));
    EXPECT_EQ(TextureCache::LiveCount(), caches + 1);
    controller.Stop();
    EXPECT_EQ(TextureCache::LiveCount(), caches);
    // Stop is not final: the same controller can be set up again.
    ASSERT_TRUE(controller.InitCapture(&device, 640, 480, 30.0f));
    EXPECT_EQ(controller.GetCaptureSession()->SessionPreset(), std::string(kCaptureSessionPreset640x480));
}

TEST_F(CameraFrameTest, WithoutAnEngineRecordFramesAreDropped)
{
    CaptureDevice device("camera");
    CameraCaptureController controller;
    ASSERT_TRUE(controller.InitCapture(&device, 640, 480, 30.0f));
    controller.Start();
    SampleBuffer* frame = MakeVideoTestFrame(8, 8, 0);
    controller.GetCaptureSession()->DeliverFrame(frame);
    frame->Release();
    RunMainQueue(); // would pass null to ReceiveCameraFrame and crash
    // The size is still taken from the frame, so only the hand-over to the record is skipped.
    EXPECT_EQ(controller.Width(), 8u);
}
} // namespace
