/*
 * Takes a movie playback from creation through its start on the run loop to its finish, checking
 * along the way that the engine stays paused exactly as long as the movie is up. Player and system
 * events are simulated by posting notifications, and touches by calling the cancel view directly.
 * Start does the common part: create the playback, make it current and run one run loop pass,
 * since the player does not exist before that pass. Tests that loop over cases destroy each
 * playback before starting the next.
 */
#include "Classes/PluginBase/RadirViewControllerListener.h"
#include "Classes/Tests/MovieTestSupport.h"
#include "Classes/Video/CancelOnTouchView.h"
#include "Classes/Video/MPVideoPlayback.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/MoviePlayerController.h"
#include "Runtime/Platform/iOS/HostApi.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr const char* kMovieURL = "file:///movies/intro.rvf";

class MoviePlaybackTest : public MovieHostTest
{
protected:
    void TearDown() override
    {
        // Goes first, while the window and root view still exist, because finishing takes the
        // movie's views out of the root view.
        m_Playback.reset();
        MPVideoPlayback::SetCurrent(nullptr);
        MovieHostTest::TearDown();
    }

    MPVideoPlayback* Start(const char* url = kMovieURL, bool cancelOnTouch = true, int scaling = 1)
    {
        // The new playback is constructed, and pauses the engine, before the assignment destroys
        // an old one. Finishing the old one would then resume the engine under the new movie, so
        // callers reset m_Playback before starting again.
        m_Playback = std::make_unique<MPVideoPlayback>(url, 0xFF000000u, 2, scaling, cancelOnTouch);
        MPVideoPlayback::SetCurrent(m_Playback.get());
        // The player is created in this pass. The returned playback is not null, but its
        // MoviePlayer() is if the URL was refused.
        RunLoop::Main().RunPass();
        return m_Playback.get();
    }

    View* Root() const { return m_Controller->RootView(); }

    std::unique_ptr<MPVideoPlayback> m_Playback;
};

TEST_F(MoviePlaybackTest, TheEngineIsPausedFromCreationToFinishAndASecondFinishReleasesNothing)
{
    // Built without Start, to see the state between creation and the first pass: the engine is
    // already paused although there is no player yet.
    m_Playback = std::make_unique<MPVideoPlayback>(kMovieURL, 0xFF102030u, 2, 1, true);
    EXPECT_TRUE(HostApiIsPaused());
    EXPECT_EQ(m_Playback->MoviePlayer(), nullptr); // starts at the next pass
    RunLoop::Main().RunPass();
    MoviePlayerController* player = m_Playback->MoviePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(HostApiIsPaused());
    EXPECT_EQ(player->BackgroundColor(), 0xFF102030u);
    EXPECT_TRUE(player->IsPreparedToPlay());
    EXPECT_EQ(player->ControlStyle(), 2);
    EXPECT_EQ(player->ScalingMode(), 1);
    CancelOnTouchView* cancel = m_Playback->GetCancelOnTouchView();
    ASSERT_NE(cancel, nullptr);
    // The views nest as root, cancel view, movie view, so touches on the movie area can reach the
    // cancel view.
    EXPECT_EQ(cancel->Superview(), Root());
    EXPECT_EQ(player->GetView()->Superview(), cancel);
    EXPECT_EQ(CountListenerSubscriptions(m_Playback.get(), kRadirViewDidLayoutSubviews), 1);

    m_Playback->Finish();
    EXPECT_FALSE(HostApiIsPaused());
    EXPECT_EQ(m_Playback->MoviePlayer(), nullptr);
    EXPECT_EQ(m_Playback->GetCancelOnTouchView(), nullptr);
    // Only the address in cancel is compared, since the playback has already let go of that view.
    // The empty check comes first because back() needs at least one element.
    EXPECT_TRUE(Root()->Subviews().empty() || Root()->Subviews().back() != static_cast<View*>(cancel));
    EXPECT_EQ(MPVideoPlayback::Current(), nullptr);
    EXPECT_EQ(CountListenerSubscriptions(m_Playback.get(), nullptr), 0);

    // Again, as from an end notification and then the destructor: only the resume is left.
    HostApiSetPaused(true);
    // Pausing by hand makes the resume visible: a repeated Finish still clears the pause, even
    // though there is no player left to release.
    m_Playback->Finish();
    EXPECT_FALSE(HostApiIsPaused());
    m_Playback->Finish();
    EXPECT_FALSE(HostApiIsPaused());
}

TEST_F(MoviePlaybackTest, WithoutCancelOnTouchTheMovieViewSitsInTheRootView)
{
    MPVideoPlayback* playback = Start(kMovieURL, false);
    EXPECT_EQ(playback->GetCancelOnTouchView(), nullptr);
    EXPECT_EQ(playback->MoviePlayer()->GetView()->Superview(), Root());
    EXPECT_EQ(playback->MoviePlayer()->GetView()->Frame(), Root()->Frame());
}

TEST_F(MoviePlaybackTest, WhatThePlayerLearnsDecidesWhetherItFinishes)
{
    // A source type or media types of 0 ends playback, and a value other than 0 lets it go on. The
    // last two notifications end it even with values that let the others continue.
    const struct
    {
        const char* notification;
        int sourceType;
        int mediaTypes;
        bool finishes;
    } cases[] = {
        {kMoviePlayerSourceTypeAvailableNotification, 0, 1, true},
        {kMoviePlayerSourceTypeAvailableNotification, 1, 1, false},
        {kMoviePlayerMediaTypesAvailableNotification, 1, 0, true},
        {kMoviePlayerMediaTypesAvailableNotification, 1, 3, false},
        {kMoviePlayerPlaybackDidFinishNotification, 1, 1, true},
        {kMoviePlayerDidExitFullscreenNotification, 1, 1, true},
    };
    for (const auto& c : cases)
    {
        MPVideoPlayback* playback = Start();
        MoviePlayerController* player = playback->MoviePlayer();
        ASSERT_NE(player, nullptr);
        // Set before posting, because the notification carries no values and the playback has to
        // read them from the player.
        player->SetMovieSourceType(c.sourceType);
        player->SetMovieMediaTypes(c.mediaTypes);
        // Another player's news is not this one's.
        PostNotification(c.notification, nullptr, {});
        EXPECT_NE(playback->MoviePlayer(), nullptr);
        player->Post(c.notification);
        EXPECT_EQ(playback->MoviePlayer() == nullptr, c.finishes) << c.notification << " " << c.sourceType;
        EXPECT_EQ(HostApiIsPaused(), !c.finishes) << c.notification;
        // Destroyed here rather than by the next Start, so that its resume cannot cancel the next
        // movie's pause.
        m_Playback.reset();
    }
}

TEST_F(MoviePlaybackTest, OnlyAnEndedTouchOnTheCancelViewFinishes)
{
    MPVideoPlayback* playback = Start();
    CancelOnTouchView* cancel = playback->GetCancelOnTouchView();
    cancel->TouchesBegan();
    cancel->TouchesMoved();
    cancel->TouchesCancelled();
    EXPECT_NE(playback->MoviePlayer(), nullptr);
    cancel->TouchesBegan();
    cancel->TouchesEnded();
    EXPECT_EQ(playback->MoviePlayer(), nullptr);
    EXPECT_FALSE(HostApiIsPaused());
}

TEST_F(MoviePlaybackTest, AURLThePlayerCannotTakeFinishesAtOnceAndResumesTheEngine)
{
    // Unlike kMovieURL, this has no scheme. The refusal shows only after the run loop pass, and
    // has to undo the pause made at creation.
    MPVideoPlayback* playback = Start("intro.rvf");
    EXPECT_EQ(playback->MoviePlayer(), nullptr);
    EXPECT_FALSE(HostApiIsPaused());
    EXPECT_EQ(CountListenerSubscriptions(playback, nullptr), 0);
}

TEST_F(MoviePlaybackTest, AnEqualAspectTurnsAspectFitIntoAspectFill)
{
    // 1280 / 720 and 1920 / 1080 are both 1.78, so mode 1 becomes 2. 640 / 480 is 1.33 against
    // 1.78 for 1136 / 640, so mode 1 stays. Mode 0 is left alone even when the aspects are equal.
    const struct
    {
        double movieWidth, movieHeight, screenWidth, screenHeight;
        int scaling;
        int expected;
    } cases[] = {
        {1280, 720, 1920, 1080, 1, 2},
        {640, 480, 1136, 640, 1, 1},
        {1280, 720, 1920, 1080, 0, 0},
    };
    for (const auto& c : cases)
    {
        Root()->SetBounds(Rect {0, 0, c.screenWidth, c.screenHeight});
        MPVideoPlayback* playback = Start(kMovieURL, true, c.scaling);
        // The size is given after the start, as the scaling mode is reconsidered only when the
        // natural size notification arrives.
        playback->MoviePlayer()->SetNaturalSize(c.movieWidth, c.movieHeight);
        playback->MoviePlayer()->Post(kMoviePlayerNaturalSizeAvailableNotification);
        EXPECT_EQ(playback->MoviePlayer()->ScalingMode(), c.expected) << c.movieWidth << " " << c.scaling;
        m_Playback.reset();
    }
}

TEST_F(MoviePlaybackTest, PlaybackGoesOnAfterARouteChangeAndFollowsTheLayout)
{
    MPVideoPlayback* playback = Start();
    MoviePlayerController* player = playback->MoviePlayer();
    player->Pause();
    // Posted without a sender and still acted on, unlike the player's own notifications, which
    // count only when they come from this player.
    PostNotification(kAudioSessionRouteChangeNotification, nullptr, {});
    EXPECT_EQ(player->PlaybackState(), kMoviePlaybackPlaying);

    Root()->SetBounds(Rect {0, 0, 500, 300});
    PostNotification(kRadirViewDidLayoutSubviews, nullptr, {});
    EXPECT_EQ(player->GetView()->Frame(), (Rect {0, 0, 500, 300}));
    // The layout notification resized the movie view; the cancel view around it takes the root's
    // bounds through its own layout callback.
    playback->GetCancelOnTouchView()->OnRadirUpdateViewLayout();
    EXPECT_EQ(playback->GetCancelOnTouchView()->Frame(), (Rect {0, 0, 500, 300}));
}
} // namespace
