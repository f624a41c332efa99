#pragma once

#include "Classes/Video/CMVideoSampling.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AssetReader;
class AssetReaderTrackOutput;
class Player;
class PlayerItem;
class SampleBuffer;
class VideoPlayerView;

struct VideoSize
{
    double width = 0.0, height = 0.0;
};

// Hears what a video player does; all on the main thread.
class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void OnPlayerReady() = 0;
    virtual void OnPlayerDidFinishPlayingVideo() = 0;
    // Null when the failure has only a text.
    virtual void OnPlayerError(const MediaError* error) = 0;
};

// A movie player that plays to a view, to a texture (frames read in step with the player's
// clock and made textures through a texture cache) or bare. Only a ready player plays, pauses,
// resumes, reads frames or changes volume; the others are refused silently. Main thread only.
class VideoPlayer
{
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    static bool CanPlayToTexture(const std::string& url);
    // Whether the video's aspect equals the screen's within single-precision rounding up.
    static bool CheckScalingModeAspectFill(VideoSize videoSize, VideoSize screenSize);

    bool LoadVideo(const std::string& url);
    bool PlayToView(VideoPlayerView* view);
    bool PlayToTexture();
    bool PlayVideoPlayer();
    bool IsPlaying() const;
    void Pause();
    void Resume();
    void Rewind();
    // In whole seconds: the time is made with a timescale of 1.
    void SeekTo(float seconds);
    void SeekToTimestamp(MediaTime time);
    // The texture of the frame for the player's time; 0 when there is none.
    uintptr_t CurFrameTexture();
    bool SetAudioVolume(float volume);
    void UnloadPlayer();

    bool ReadyToPlay() const { return _playerReady; }
    VideoSize GetVideoSize() const { return _videoSize; }
    MediaTime Duration() const { return _duration; }
    double DurationSeconds() const;

    void ReportError(const MediaError* error, const char* category);
    void ReportErrorWithString(const char* text, const char* category);
    void CleanupCVTextureCache();
    void CleanupAssetReader();
    void CleanupPlayer();

    VideoPlayerDelegate* Delegate() const { return m_Delegate; }
    void SetDelegate(VideoPlayerDelegate* delegate) { m_Delegate = delegate; }
    Player* GetPlayer() const { return _player.get(); }

    // The system's messages to the player.
    void PrepareAsset(const std::shared_ptr<MediaAsset>& asset, const std::vector<std::string>& keys);
    // Contexts: 1 the item's status, 2 the player's current item.
    void ObserveValueForKeyPath(const char* keyPath, int context, const void* newValue);
    void PlayerItemDidReachEnd();
    void AudioRouteChanged();
    bool PrepareReader();

    // Whether any player heard of an audio route change; never cleared.
    static bool AudioRouteWasChanged();
    static void ResetAudioRouteChangedForTests();

private:
    bool PlayWithPrepareBlock(const std::function<bool()>& prepare);
    void BecomeReadyWhenBoth();
    void DropItem();

    VideoPlayerDelegate* m_Delegate = nullptr;
    std::shared_ptr<PlayerItem> _playerItem;
    std::unique_ptr<Player> _player;
    std::shared_ptr<AssetReader> _reader;
    std::shared_ptr<AssetReaderTrackOutput> _videoOut;
    SampleBuffer* _cmSampleBuffer = nullptr;
    CMVideoSampling _videoSampling {};
    MediaTime _duration = MediaTimeZero();
    MediaTime _curTime = MediaTimeZero();
    MediaTime _curFrameTimestamp = MediaTimeZero();
    MediaTime _lastFrameTimestamp = MediaTimeZero();
    VideoSize _videoSize;
    bool _playerReady = false;
    bool _assetReady = false;
    bool _itemReady = false;

    int m_StatusToken = 0;
    int m_CurrentItemToken = 0;
    int m_EndObserver = 0;
    int m_RouteObserver = 0;
    // Load completions queued for the main thread check it: the player may be gone by then.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
