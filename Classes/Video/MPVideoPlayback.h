#pragma once

#include "Classes/PluginBase/RadirViewControllerListener.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CancelOnTouchView;
class MoviePlayerController;

// A movie over the whole game through the system's movie player, the engine paused from creation
// to Finish. The movie starts at the run loop's next pass. Main thread only.
class MPVideoPlayback : public RadirViewControllerListener
{
public:
    // initAndPlay: pauses the engine, keeps the settings, hears the main view's layout and
    // schedules the start.
    MPVideoPlayback(const std::string& url, uint32_t bgColor, int controlMode, int scalingMode, bool cancelOnTouch);
    ~MPVideoPlayback();
    MPVideoPlayback(const MPVideoPlayback&) = delete;
    MPVideoPlayback& operator=(const MPVideoPlayback&) = delete;

    void ActuallyStartTheMovie(const std::string& url);
    // Releases what is left and resumes the engine when it is paused; safe to run again.
    void Finish();

    void MoviePlayBackDidFinish();
    void MoviePlayBackSourceTypeAvailable();
    void MoviePlayBackMediaTypesAvailable();
    void MoviePlayBackNaturalSizeAvailable();
    void AudioRouteChanged();
    void ViewDidLayoutSubviews();

    MoviePlayerController* MoviePlayer() const { return m_MoviePlayer.get(); }
    CancelOnTouchView* GetCancelOnTouchView() const { return m_CancelOnTouchView.get(); }
    int ScalingMode() const { return m_ScalingMode; }

    // The playback the cancel view's block finishes; kept by whoever made it.
    static MPVideoPlayback* Current();
    static void SetCurrent(MPVideoPlayback* playback);

private:
    void StopObserving();

    std::unique_ptr<MoviePlayerController> m_MoviePlayer;
    std::unique_ptr<CancelOnTouchView> m_CancelOnTouchView;
    uint32_t m_BgColor;
    int m_ControlMode;
    int m_ScalingMode;
    bool m_CancelOnTouch;
    int m_Observers[6] = {};
    // Finish runs whole under it: a finish from a notification and one from a touch never
    // interleave (recursive: a finish may come from inside a handler).
    std::recursive_mutex m_Lock;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// Finishes the current playback of its kind when there is one.
void FinishMovieMP();
