#pragma once

#include "Platform/AppKit/UI/View.h"

#include <cstdint>
#include <memory>
#include <string>

extern const char* const kMoviePlayerPlaybackDidFinishNotification;
extern const char* const kMoviePlayerDidExitFullscreenNotification;
extern const char* const kMoviePlayerSourceTypeAvailableNotification;
extern const char* const kMoviePlayerMediaTypesAvailableNotification;
extern const char* const kMoviePlayerNaturalSizeAvailableNotification;

// Source types, scaling modes and control styles as the platform numbers them.
inline constexpr int kMovieSourceTypeFile = 1;
inline constexpr int kMovieScalingModeAspectFit = 1;
inline constexpr int kMovieControlStyleNone = 0;

enum MoviePlaybackState
{
    kMoviePlaybackStopped = 0,
    kMoviePlaybackPlaying = 1,
    kMoviePlaybackPaused = 2,
};

// The system's full-screen movie player: a view, a background colour, control and scaling
// settings, and what it learnt of the movie (source type, media types, natural size), which tests
// set before posting the matching notification with the controller as object. Main thread only.
class MoviePlayerController
{
public:
    // Null for a URL that is neither "file://" nor "http(s)://".
    static std::unique_ptr<MoviePlayerController> CreateWithContentURL(const std::string& url);

    View* GetView() { return &m_View; }
    View* GetBackgroundView() { return &m_BackgroundView; }
    void SetBackgroundColor(uint32_t rgba) { m_BackgroundColor = rgba; }
    uint32_t BackgroundColor() const { return m_BackgroundColor; }
    void PrepareToPlay() { m_Prepared = true; }
    bool IsPreparedToPlay() const { return m_Prepared; }
    void SetControlStyle(int style) { m_ControlStyle = style; }
    int ControlStyle() const { return m_ControlStyle; }
    void SetScalingMode(int mode) { m_ScalingMode = mode; }
    int ScalingMode() const { return m_ScalingMode; }

    int MovieSourceType() const { return m_SourceType; }
    void SetMovieSourceType(int type) { m_SourceType = type; }
    int MovieMediaTypes() const { return m_MediaTypes; }
    void SetMovieMediaTypes(int types) { m_MediaTypes = types; }
    double NaturalWidth() const { return m_NaturalWidth; }
    double NaturalHeight() const { return m_NaturalHeight; }
    void SetNaturalSize(double width, double height);

    void Play() { m_State = kMoviePlaybackPlaying; }
    void Pause() { m_State = kMoviePlaybackPaused; }
    void Stop() { m_State = kMoviePlaybackStopped; }
    MoviePlaybackState PlaybackState() const { return m_State; }

    // Tests: the controller posts one of its notifications.
    void Post(const char* name);

    explicit MoviePlayerController(std::string url);

private:
    std::string m_URL;
    View m_View;
    View m_BackgroundView;
    uint32_t m_BackgroundColor = 0;
    int m_ControlStyle = 0;
    int m_ScalingMode = 0;
    int m_SourceType = 0;
    int m_MediaTypes = 0;
    double m_NaturalWidth = 0.0;
    double m_NaturalHeight = 0.0;
    MoviePlaybackState m_State = kMoviePlaybackStopped;
    bool m_Prepared = false;
};
