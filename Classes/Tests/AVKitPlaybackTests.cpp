/*
 * Takes AVKitVideoPlayback through its life: the support check, presentation, and finishing by the
 * movie's end, an error, a dismissal or a tap. The fixture registers the framework and writes a
 * small movie, Start makes a playback the current one, and Pump lets queued work happen. Most
 * checks pair the video controller, gone once playback has finished, with the engine's pause,
 * which lasts as long as the playback.
 */
#include "Classes/Tests/MovieTestSupport.h"
#include "Classes/Video/AVKitVideoPlayback.h"
#include "Classes/Video/CancelOnTouchView.h"
#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/AppKit/UI/ViewPresentation.h"
#include "Platform/Media/FrameFile.h"
#include "Platform/Media/LoadableBundle.h"
#include "Platform/Media/Player.h"
#include "Runtime/Platform/iOS/HostApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
// The framework registered with the controller class; a 1280 x 720 movie of 3 frames (0.1 s).
class AVKitPlaybackTest : public MovieHostTest
{
protected:
    void SetUp() override
    {
        MovieHostTest::SetUp();
        // The class state and the registered bundles outlive a single test, so each one starts
        // from a reset and its own registration.
        AVKitVideoPlayback::ResetClassForTests();
        RegisterLoadableBundle(kAVKitBundlePath, {kAVPlayerViewControllerClass});
        // The process id keeps test processes running side by side out of each other's folder.
        m_Folder = std::filesystem::temp_directory_path() / ("radir-avkit-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        const std::string path = (m_Folder / "movie.rvf").string();
        const std::vector<uint8_t> frame(size_t(1280) * 720 * 4, 0x80);
        ASSERT_TRUE(
            FrameFile::Write(path, FrameFileHeader {1280, 720, 3, 600, 1, 60}, {0, 20, 40}, {frame, frame, frame}));
        m_URL = "file://" + path;
    }

    // The playback goes first, while the queues and the host still exist, and the current pointer
    // is cleared since it does not own its object. Background work and its main-queue results are
    // then run out before the folder and the base fixture go.
    void TearDown() override
    {
        m_Playback.reset();
        AVKitVideoPlayback::SetCurrent(nullptr);
        AVKitVideoPlayback::ResetClassForTests();
        ResetLoadableBundlesForTests();
        ResetViewPresentationsForTesting();
        WaitForBackgroundQueue();
        RunMainQueue();
        std::filesystem::remove_all(m_Folder);
        MovieHostTest::TearDown();
    }

    // Reads m_URL at the time of the call, so a test can change it first. The fixture owns the
    // result: another Start destroys the earlier playback, and pointers from the first call must
    // not be used after it.
    AVKitVideoPlayback* Start(bool cancelOnTouch = true, const char* gravity = kVideoGravityResizeAspect)
    {
        m_Playback = std::make_unique<AVKitVideoPlayback>(m_URL, 0xFF000000u, false, gravity, cancelOnTouch);
        AVKitVideoPlayback::SetCurrent(m_Playback.get());
        RunLoop::Main().RunPass();
        return m_Playback.get();
    }

    // Background work can queue main-thread work that starts more background work, so one round
    // may not be enough; three let such a chain settle.
    void Pump()
    {
        for (int i = 0; i < 3; ++i)
        {
            WaitForBackgroundQueue();
            RunMainQueue();
        }
    }

    // Compares by identity, so another controller on screen does not count.
    bool Presented(const ViewController* controller) const
    {
        for (const ViewPresentation& presentation : GetViewPresentations())
            if (presentation.presented.get() == controller)
                return true;
        return false;
    }

    std::unique_ptr<AVKitVideoPlayback> m_Playback;
    std::filesystem::path m_Folder;
    std::string m_URL;
};

TEST_F(AVKitPlaybackTest, SupportedOnlyWhenTheFrameworkLoadsAndGivesTheControllerClass)
{
    ResetLoadableBundlesForTests();
    EXPECT_FALSE(AVKitVideoPlayback::IsSupported());
    // Here the framework is registered but lacks the controller class, the second way to be
    // unsupported.
    RegisterLoadableBundle(kAVKitBundlePath, {"SomethingElse"});
    EXPECT_FALSE(AVKitVideoPlayback::IsSupported());
    EXPECT_FALSE(IsBundleLoaded(kAVKitBundlePath)); // unloaded again
    RegisterLoadableBundle(kAVKitBundlePath, {kAVPlayerViewControllerClass});
    EXPECT_TRUE(AVKitVideoPlayback::IsSupported());
    // The controller turns as the root view controller does.
    PlayerViewController controller;
    EXPECT_EQ(controller.SupportedInterfaceOrientations(), GetRootViewController()->SupportedInterfaceOrientations());
}

TEST_F(AVKitPlaybackTest, TheControllerIsPresentedOnceThePlayerIsReadyAndGoesAtTheEnd)
{
    AVKitVideoPlayback* playback = Start();
    // The engine is paused from the start, not only once the movie shows.
    EXPECT_TRUE(HostApiIsPaused());
    PlayerViewController* controller = playback->VideoViewController();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->ShowsPlaybackControls());
    EXPECT_EQ(controller->TransitioningDelegate(), playback);
    ASSERT_NE(playback->GetCancelOnTouchView(), nullptr);
    EXPECT_EQ(playback->GetCancelOnTouchView()->Superview(), controller->GetView());
    EXPECT_FALSE(Presented(controller)); // nothing shown before the player is ready

    // A movie of the screen's aspect fills it.
    m_Controller->RootView()->SetBounds(Rect {0, 0, 1920, 1080});
    Pump();
    ASSERT_TRUE(playback->GetVideoPlayer()->ReadyToPlay());
    EXPECT_EQ(controller->GetPlayer(), playback->GetVideoPlayer()->GetPlayer());
    // Start asked for kVideoGravityResizeAspect. 1280 x 720 and 1920 x 1080 are both 16:9, so fill
    // takes its place; the bounds had to be set before the pump that makes the player ready.
    EXPECT_EQ(controller->VideoGravity(), kVideoGravityResizeAspectFill);
    EXPECT_TRUE(playback->GetVideoPlayer()->IsPlaying());
    EXPECT_TRUE(Presented(controller));
    EXPECT_TRUE(HostApiIsPaused());

    // One second is well past the 0.1 s movie. No pump follows, so the playback has to finish
    // within this call.
    playback->GetVideoPlayer()->GetPlayer()->Advance(1.0);
    EXPECT_EQ(playback->VideoViewController(), nullptr);
    EXPECT_FALSE(Presented(controller));
    EXPECT_FALSE(HostApiIsPaused());
    EXPECT_EQ(AVKitVideoPlayback::Current(), nullptr);
    // The fixture still owns the playback although it is no longer the current one, so a second
    // call is valid.
    playback->Finish(); // again: nothing left
    EXPECT_FALSE(HostApiIsPaused());
}

TEST_F(AVKitPlaybackTest, APlayerErrorOrAUserDismissalFinishes)
{
    m_URL = "file://" + (m_Folder / "missing.rvf").string();
    AVKitVideoPlayback* playback = Start();
    // Capturing keeps whatever the failed load prints out of the test's output; the text itself is
    // not checked.
    testing::internal::CaptureStdout();
    Pump();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(playback->VideoViewController(), nullptr);
    EXPECT_FALSE(HostApiIsPaused());

    m_URL = "file://" + (m_Folder / "movie.rvf").string();
    // The first playback is destroyed here, so the pointer has to be taken again.
    playback = Start();
    Pump();
    PlayerViewController* controller = playback->VideoViewController();
    ASSERT_TRUE(Presented(controller));
    // The playback drops its controller during this call, so the local pointer is not used
    // afterwards.
    controller->DismissByUser();
    EXPECT_EQ(playback->VideoViewController(), nullptr);
    EXPECT_FALSE(HostApiIsPaused());
}

TEST_F(AVKitPlaybackTest, OnlyAnEndedTapFinishesAndOnlyWithCancelOnTouch)
{
    AVKitVideoPlayback* playback = Start(false);
    Pump();
    EXPECT_EQ(playback->GetCancelOnTouchView(), nullptr);
    // State 3 is an ended tap, which would finish a playback that has cancel-on-touch; this one
    // has no touch view and carries on.
    playback->HandleTap(3);
    EXPECT_NE(playback->VideoViewController(), nullptr);

    playback = Start(true);
    Pump();
    // State 1 is a tap that has only begun. Neither it nor cancelled touches may end the movie;
    // the ended tap further down does.
    playback->HandleTap(1);
    EXPECT_NE(playback->VideoViewController(), nullptr);
    playback->GetCancelOnTouchView()->TouchesCancelled();
    EXPECT_NE(playback->VideoViewController(), nullptr);
    playback->HandleTap(3);
    EXPECT_EQ(playback->VideoViewController(), nullptr);
    EXPECT_FALSE(HostApiIsPaused());
}

TEST_F(AVKitPlaybackTest, WithoutTheFrameworkThePlaybackFinishesAtOnce)
{
    // Undoes the registration made in SetUp. There is no Pump after Start, so the playback must
    // give up and release the pause without waiting for a player.
    ResetLoadableBundlesForTests();
    AVKitVideoPlayback* playback = Start();
    EXPECT_EQ(playback->VideoViewController(), nullptr);
    EXPECT_FALSE(HostApiIsPaused());
}
} // namespace
