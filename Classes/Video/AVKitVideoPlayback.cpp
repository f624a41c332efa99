#include "Classes/Video/AVKitVideoPlayback.h"

#include "Classes/RadirAppController.h"
#include "Classes/Video/CancelOnTouchView.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/AppKit/UI/ViewPresentation.h"
#include "Platform/Media/LoadableBundle.h"
#include "Runtime/Platform/iOS/HostApi.h"

namespace
{
AVKitVideoPlayback* s_CurrentAVKit = nullptr;
bool s_ClassFound = false;
constexpr int kGestureStateEnded = 3;

ViewController* TopMost()
{
    RadirAppController* app = GetAppController();
    return app != nullptr ? app->TopMostController() : nullptr;
}

ViewController* PresenterOf(const ViewController* controller)
{
    for (const ViewPresentation& presentation : GetViewPresentations())
        if (presentation.presented.get() == controller)
            return presentation.presenter;
    return nullptr;
}
} // namespace

AVKitVideoPlayback* AVKitVideoPlayback::Current()
{
    return s_CurrentAVKit;
}

void AVKitVideoPlayback::SetCurrent(AVKitVideoPlayback* playback)
{
    s_CurrentAVKit = playback;
}

void FinishMovieAVKit()
{
    if (AVKitVideoPlayback* playback = AVKitVideoPlayback::Current())
        playback->Finish();
}

void AVKitVideoPlayback::InitClass()
{
    if (s_ClassFound)
        return;
    LoadBundle(kAVKitBundlePath);
    s_ClassFound = LookUpBundleClass(kAVPlayerViewControllerClass);
    if (!s_ClassFound)
    {
        UnloadBundle(kAVKitBundlePath);
        return;
    }
    // The controller turns as the game's root view controller allows.
    PlayerViewController::ReplaceSupportedInterfaceOrientations(
        []
        {
            const ViewController* root = GetRootViewController();
            return root != nullptr ? root->SupportedInterfaceOrientations() : kInterfaceOrientationMaskAll;
        });
}

bool AVKitVideoPlayback::IsSupported()
{
    InitClass();
    return s_ClassFound;
}

void AVKitVideoPlayback::ResetClassForTests()
{
    s_ClassFound = false;
    PlayerViewController::ReplaceSupportedInterfaceOrientations(nullptr);
}

AVKitVideoPlayback::AVKitVideoPlayback(
    const std::string& url, uint32_t bgColor, bool showControls, std::string videoGravity, bool cancelOnTouch)
    : m_BgColor(bgColor)
    , m_VideoGravity(std::move(videoGravity))
    , m_ShowControls(showControls)
    , m_CancelOnTouch(cancelOnTouch)
{
    HostApiSetPaused(true);
    RunLoop::Main().PerformOnNextPass(
        [this, alive = m_Alive, url]
        {
            if (*alive)
                ActuallyStartTheMovie(url);
        });
}

AVKitVideoPlayback::~AVKitVideoPlayback()
{
    *m_Alive = false;
    Finish();
}

void AVKitVideoPlayback::ActuallyStartTheMovie(const std::string& url)
{
    InitClass();
    if (!s_ClassFound)
    {
        // Without the class nothing can be shown: leaving the engine paused would strand it.
        Finish();
        return;
    }
    m_VideoViewController = std::make_shared<PlayerViewController>();
    m_VideoViewController->SetShowsPlaybackControls(m_ShowControls);
    m_VideoViewController->SetBackgroundColor(m_BgColor);
    m_VideoViewController->SetVideoGravity(m_VideoGravity);
    m_VideoViewController->SetTransitioningDelegate(this);
    if (m_CancelOnTouch)
    {
        m_CancelOnTouchView = std::make_unique<CancelOnTouchView>([] { FinishMovieAVKit(); });
        m_VideoViewController->GetView()->AddSubview(m_CancelOnTouchView.get());
    }
    m_VideoPlayer = std::make_unique<VideoPlayer>();
    m_VideoPlayer->SetDelegate(this);
    m_VideoPlayer->LoadVideo(url);
}

void AVKitVideoPlayback::OnPlayerReady()
{
    if (m_VideoViewController == nullptr || m_VideoPlayer == nullptr)
        return;
    m_VideoViewController->SetPlayer(m_VideoPlayer->GetPlayer());
    RadirAppController* app = GetAppController();
    const View* root = app != nullptr ? app->RootView() : nullptr;
    if (root != nullptr
        && VideoPlayer::CheckScalingModeAspectFill(
            m_VideoPlayer->GetVideoSize(), VideoSize {root->Bounds().width, root->Bounds().height})
        && m_VideoViewController->VideoGravity() == kVideoGravityResizeAspect)
        m_VideoViewController->SetVideoGravity(kVideoGravityResizeAspectFill);
    m_VideoPlayer->PlayVideoPlayer();
    ViewController* top = TopMost();
    if (top != nullptr && top != m_VideoViewController.get() && !m_VideoViewController->IsBeingPresented())
        PresentViewController(top, m_VideoViewController, false);
}

void AVKitVideoPlayback::OnPlayerDidFinishPlayingVideo()
{
    Finish();
}

void AVKitVideoPlayback::OnPlayerError(const MediaError* /*error*/)
{
    Finish();
}

void AVKitVideoPlayback::HandleTap(int state)
{
    if (m_CancelOnTouch && state == kGestureStateEnded)
        Finish();
}

void* AVKitVideoPlayback::AnimationControllerForDismissedController(ViewController* dismissed)
{
    if (dismissed != nullptr && dismissed == m_VideoViewController.get())
        Finish();
    return nullptr;
}

void AVKitVideoPlayback::Finish()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_VideoViewController != nullptr && TopMost() == m_VideoViewController.get()
        && !m_VideoViewController->IsBeingDismissed())
        DismissPresentedViewController(PresenterOf(m_VideoViewController.get()), false);
    if (m_CancelOnTouchView != nullptr)
        m_CancelOnTouchView->RemoveFromSuperview();
    // Finish may run inside the video player's own callbacks (end, error): each of them calls
    // the delegate as its last step, so the player may go here.
    if (m_VideoPlayer != nullptr)
        m_VideoPlayer->UnloadPlayer();
    m_CancelOnTouchView.reset();
    m_VideoPlayer.reset();
    if (m_VideoViewController != nullptr)
    {
        m_VideoViewController->SetTransitioningDelegate(nullptr);
        m_VideoViewController->SetPlayer(nullptr);
    }
    m_VideoViewController.reset();
    if (s_CurrentAVKit == this)
        s_CurrentAVKit = nullptr;
    if (HostApiIsPaused())
        HostApiSetPaused(false);
}
