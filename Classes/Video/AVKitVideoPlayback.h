#pragma once

#include "Classes/Video/VideoPlayer.h"
#include "Platform/Media/PlayerViewController.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CancelOnTouchView;

// A movie over the whole game through the run-time loaded player view controller, fed by a
// VideoPlayer; the engine paused from creation to Finish. The controller is made at the run
// loop's next pass and presented once the player is ready. Main thread only.
class AVKitVideoPlayback : public VideoPlayerDelegate, public ViewControllerTransitioningDelegate
{
public:
    // initAndPlay: pauses the engine, keeps the settings, schedules the start.
    AVKitVideoPlayback(
        const std::string& url, uint32_t bgColor, bool showControls, std::string videoGravity, bool cancelOnTouch);
    ~AVKitVideoPlayback() override;
    AVKitVideoPlayback(const AVKitVideoPlayback&) = delete;
    AVKitVideoPlayback& operator=(const AVKitVideoPlayback&) = delete;

    // Loads the framework and finds the controller class, once per process while not found.
    static void InitClass();
    static bool IsSupported();
    static void ResetClassForTests();

    void ActuallyStartTheMovie(const std::string& url);
    // Dismisses, releases and resumes the engine when it is paused; safe to run again.
    void Finish();
    // Gesture states: 3 is ended.
    void HandleTap(int state);

    void OnPlayerReady() override;
    void OnPlayerDidFinishPlayingVideo() override;
    void OnPlayerError(const MediaError* error) override;
    void* AnimationControllerForDismissedController(ViewController* dismissed) override;

    PlayerViewController* VideoViewController() const { return m_VideoViewController.get(); }
    VideoPlayer* GetVideoPlayer() const { return m_VideoPlayer.get(); }
    CancelOnTouchView* GetCancelOnTouchView() const { return m_CancelOnTouchView.get(); }

    static AVKitVideoPlayback* Current();
    static void SetCurrent(AVKitVideoPlayback* playback);

private:
    std::shared_ptr<PlayerViewController> m_VideoViewController;
    std::unique_ptr<VideoPlayer> m_VideoPlayer;
    std::unique_ptr<CancelOnTouchView> m_CancelOnTouchView;
    uint32_t m_BgColor;
    std::string m_VideoGravity;
    bool m_ShowControls;
    bool m_CancelOnTouch;
    // Finish runs whole under it (recursive: the dismissal inside a finish calls back).
    std::recursive_mutex m_Lock;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

void FinishMovieAVKit();

inline constexpr const char* kAVKitBundlePath = "/System/Library/Frameworks/AVKit.framework";
inline constexpr const char* kAVPlayerViewControllerClass = "AVPlayerViewController";
