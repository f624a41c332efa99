/*
 * Runs one system movie from a deferred start to a single teardown. The constructor pauses the
 * engine and queues ActuallyStartTheMovie, which builds the player, subscribes to its
 * notifications and puts its view on the root view. A failed creation, the movie's end, leaving
 * full screen, a source or media type of 0, a touch on the cancel view and the destructor lead to
 * Finish, which undoes the setup and resumes the engine. The static current playback is set from
 * outside and links the cancel view to the movie.
 */
#include "Classes/Video/MPVideoPlayback.h"

#include "Classes/RadirAppController.h"
#include "Classes/Video/CancelOnTouchView.h"
#include "Classes/Video/VideoPlayer.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/MoviePlayerController.h"
#include "Runtime/Platform/iOS/HostApi.h"

namespace
{
MPVideoPlayback* s_CurrentMP = nullptr;
constexpr int kScalingModeAspectFit = 1;
constexpr int kScalingModeAspectFill = 2;

View* RootView()
{
    RadirAppController* app = GetAppController();
    return app != nullptr ? app->RootView() : nullptr;
}
} // namespace

MPVideoPlayback* MPVideoPlayback::Current()
{
    return s_CurrentMP;
}

void MPVideoPlayback::SetCurrent(MPVideoPlayback* playback)
{
    s_CurrentMP = playback;
}

void FinishMovieMP()
{
    if (MPVideoPlayback* playback = MPVideoPlayback::Current())
        playback->Finish();
}

MPVideoPlayback::MPVideoPlayback(
    const std::string& url, uint32_t bgColor, int controlMode, int scalingMode, bool cancelOnTouch)
    : m_BgColor(bgColor)
    , m_ControlMode(controlMode)
    , m_ScalingMode(scalingMode)
    , m_CancelOnTouch(cancelOnTouch)
{
    HostApiSetPaused(true);
    viewDidLayoutSubviews = [this](const Notification&) { ViewDidLayoutSubviews(); };
    RegisterViewControllerListener(this);
    // The start waits for the next pass, and this object may be gone by then; the shared flag
    // outlives it and is checked before any member is touched.
    RunLoop::Main().PerformOnNextPass(
        [this, alive = m_Alive, url]
        {
            if (*alive)
                ActuallyStartTheMovie(url);
        });
}

MPVideoPlayback::~MPVideoPlayback()
{
    *m_Alive = false;
    Finish();
}

void MPVideoPlayback::ActuallyStartTheMovie(const std::string& url)
{
    m_MoviePlayer = MoviePlayerController::CreateWithContentURL(url);
    if (m_MoviePlayer == nullptr)
    {
        // Nothing can be shown: finish now rather than leave the engine paused with no way out.
        Finish();
        return;
    }
    m_MoviePlayer->SetBackgroundColor(m_BgColor);
    m_MoviePlayer->PrepareToPlay();
    m_MoviePlayer->SetControlStyle(m_ControlMode);
    m_MoviePlayer->SetScalingMode(m_ScalingMode);

    // The address serves only for comparison: the movie handlers ignore notifications sent by
    // another player. The route change below has no such filter, since it concerns the audio
    // session.
    const void* player = m_MoviePlayer.get();
    const auto observe = [player](const char* name, std::function<void()> handler)
    {
        return AddNotificationObserver(name,
            [player, handler = std::move(handler)](const Notification& notification)
            {
                if (notification.object == player)
                    handler();
            });
    };
    m_Observers[0] = observe(kMoviePlayerPlaybackDidFinishNotification, [this] { MoviePlayBackDidFinish(); });
    m_Observers[1] = observe(kMoviePlayerDidExitFullscreenNotification, [this] { MoviePlayBackDidFinish(); });
    m_Observers[2]
        = observe(kMoviePlayerSourceTypeAvailableNotification, [this] { MoviePlayBackSourceTypeAvailable(); });
    m_Observers[3]
        = observe(kMoviePlayerMediaTypesAvailableNotification, [this] { MoviePlayBackMediaTypesAvailable(); });
    m_Observers[4]
        = observe(kMoviePlayerNaturalSizeAvailableNotification, [this] { MoviePlayBackNaturalSizeAvailable(); });
    m_Observers[5] = AddNotificationObserver(
        kAudioSessionRouteChangeNotification, [this](const Notification&) { AudioRouteChanged(); });

    View* root = RootView();
    View* movieView = m_MoviePlayer->GetView();
    if (root != nullptr)
        movieView->SetFrame(root->Frame());
    View* outermost = movieView;
    if (m_CancelOnTouch)
    {
        // The block finds its playback through Current instead of holding this, so a touch does
        // nothing when no current playback is set.
        m_CancelOnTouchView = std::make_unique<CancelOnTouchView>([] { FinishMovieMP(); });
        // As a child of the cancel view, the movie leaves the screen with it and is resized by its
        // layout.
        m_CancelOnTouchView->AddSubview(movieView);
        outermost = m_CancelOnTouchView.get();
    }
    if (root != nullptr)
        root->AddSubview(outermost);
}

void MPVideoPlayback::MoviePlayBackDidFinish()
{
    Finish();
}

void MPVideoPlayback::MoviePlayBackSourceTypeAvailable()
{
    if (m_MoviePlayer != nullptr && m_MoviePlayer->MovieSourceType() == 0)
        Finish();
}

void MPVideoPlayback::MoviePlayBackMediaTypesAvailable()
{
    if (m_MoviePlayer != nullptr && m_MoviePlayer->MovieMediaTypes() == 0)
        Finish();
}

void MPVideoPlayback::MoviePlayBackNaturalSizeAvailable()
{
    const View* root = RootView();
    if (m_MoviePlayer == nullptr || root == nullptr)
        return;
    const VideoSize movie {m_MoviePlayer->NaturalWidth(), m_MoviePlayer->NaturalHeight()};
    const VideoSize screen {root->Bounds().width, root->Bounds().height};
    // Fit becomes fill only when the two shapes match; another mode chosen by the caller stays.
    // The field changes too, so ScalingMode() agrees with the player.
    if (VideoPlayer::CheckScalingModeAspectFill(movie, screen) && m_MoviePlayer->ScalingMode() == kScalingModeAspectFit)
    {
        m_ScalingMode = kScalingModeAspectFill;
        m_MoviePlayer->SetScalingMode(kScalingModeAspectFill);
    }
}

void MPVideoPlayback::AudioRouteChanged()
{
    // iOS pauses playback when an output such as headphones goes away, so the movie is told to
    // play again.
    if (m_MoviePlayer != nullptr)
        m_MoviePlayer->Play();
}

void MPVideoPlayback::ViewDidLayoutSubviews()
{
    const View* root = RootView();
    if (m_MoviePlayer != nullptr && root != nullptr)
        m_MoviePlayer->GetView()->SetFrame(root->Bounds());
}

void MPVideoPlayback::StopObserving()
{
    for (int& token : m_Observers)
    {
        if (token != 0)
            RemoveNotificationObserver(token);
        // Zero marks an empty slot, so a second run doesn't remove the same observer twice.
        token = 0;
    }
}

void MPVideoPlayback::Finish()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Observers go first, so a notification caused by the stop below can't call Finish again.
    if (m_MoviePlayer != nullptr)
        StopObserving();
    if (m_MoviePlayer != nullptr)
    {
        m_MoviePlayer->GetView()->RemoveFromSuperview();
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
    }
    if (m_CancelOnTouchView != nullptr)
        m_CancelOnTouchView->RemoveFromSuperview();
    m_CancelOnTouchView.reset();
    m_MoviePlayer.reset();
    // A newer playback that has taken the slot keeps it.
    if (s_CurrentMP == this)
        s_CurrentMP = nullptr;
    UnregisterViewControllerListener(this);
    if (HostApiIsPaused())
        HostApiSetPaused(false);
}
