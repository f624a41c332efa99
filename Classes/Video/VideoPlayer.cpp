/*
 * Loads a movie and plays it through a shared player, with an optional asset reader that supplies
 * frames as textures. LoadVideo returns early; its completion moves to the main queue, where
 * PrepareAsset builds the item and, once, the player. Two observers then report the item's status
 * and the player's current item, and only when both have arrived is the delegate told that playing
 * may begin. For textures, PrepareReader opens a second stream of the same asset, and
 * CurFrameTexture advances it to match the player's clock. UnloadPlayer takes everything down and
 * clears the flags for another load.
 */
#include "Classes/Video/VideoPlayer.h"

#include "Classes/Video/VideoPlayerView.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/Media/AssetReader.h"
#include "Platform/Media/AssetReaderTrackOutput.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/SampleBuffer.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int kItemStatusContext = 1;
constexpr int kCurrentItemContext = 2;
bool s_AudioRouteChanged = false;

bool IsFileURLText(const std::string& url)
{
    return url.rfind("file://", 0) == 0;
}
} // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer()
{
    *m_Alive = false;
    UnloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    return IsFileURLText(url);
}

bool VideoPlayer::CheckScalingModeAspectFill(VideoSize videoSize, VideoSize screenSize)
{
    // k is the video's aspect divided by the screen's, and both scaled sides must round up to the
    // originals. For 1920x1080 on 1334x750, k is about 0.9995, giving 1919.04 and 1079.46, which
    // round up to 1920 and 1080: a match. On 1136x640, k is about 1.0016 and 1920 grows past 1923:
    // no match. A video of 0x0 gives NaN, which equals nothing, so the answer is false.
    const double k = (videoSize.width / videoSize.height) / (screenSize.width / screenSize.height);
    return std::ceil(float(videoSize.width * k)) == float(videoSize.width)
        && std::ceil(float(videoSize.height * k)) == float(videoSize.height);
}

bool VideoPlayer::AudioRouteWasChanged()
{
    return s_AudioRouteChanged;
}

void VideoPlayer::ResetAudioRouteChangedForTests()
{
    s_AudioRouteChanged = false;
}

// True means only that loading has begun; later failures reach the delegate through PrepareAsset
// or the status observer.
bool VideoPlayer::LoadVideo(const std::string& url)
{
    const std::shared_ptr<MediaAsset> asset = MediaAsset::CreateWithURL(url);
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    asset->LoadValuesAsynchronously(keys,
        [this, alive = m_Alive, asset, keys]
        {
            // The flag is checked inside the main-queue block, not before queuing it, because the
            // player may be destroyed while the block waits.
            DispatchToMainQueue(
                [this, alive, asset, keys]
                {
                    if (*alive)
                        PrepareAsset(asset, keys);
                });
        });
    return true;
}

void VideoPlayer::PrepareAsset(const std::shared_ptr<MediaAsset>& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        MediaError error;
        // Only an outright failure stops here; for other statuses IsPlayable decides below.
        if (asset->StatusOfValueForKey(key, &error) == kMediaKeyStatusFailed)
        {
            ReportError(&error, "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        ReportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    // Must run while _playerItem still points to the old item, whose status observer can be
    // removed only through that item.
    DropItem();
    _playerItem = std::make_shared<PlayerItem>(asset);
    m_StatusToken = _playerItem->AddStatusObserver(
        [this] { ObserveValueForKeyPath("status", kItemStatusContext, _playerItem.get()); }, true);
    const PlayerItem* item = _playerItem.get();
    m_EndObserver = AddNotificationObserver(kPlayerItemDidPlayToEndTimeNotification,
        [this, item](const Notification& notification)
        {
            if (notification.object == item)
                PlayerItemDidReachEnd();
        });
    // Later loads reuse the player, so its current-item and audio-route observers are added once,
    // together with it.
    if (_player == nullptr)
    {
        _player = std::make_unique<Player>(_playerItem);
        m_CurrentItemToken = _player->AddCurrentItemObserver(
            [this](PlayerItem* current) { ObserveValueForKeyPath("currentItem", kCurrentItemContext, current); }, true);
        _player->SetAllowsExternalPlayback(false);
        SetAudioSessionActive(true);
        m_RouteObserver = AddNotificationObserver(
            kAudioSessionRouteChangeNotification, [this](const Notification&) { AudioRouteChanged(); });
    }
    // A reused player has to take the new item; one that already holds it is just sent back to the
    // start.
    if (_player->CurrentItem() != _playerItem.get())
        _player->ReplaceCurrentItemWithPlayerItem(_playerItem);
    else
        _player->SeekToTime(MediaTimeZero());
}

void VideoPlayer::ObserveValueForKeyPath(const char* /*keyPath*/, int context, const void* newValue)
{
    if (context == kCurrentItemContext)
    {
        if (newValue != nullptr)
        {
            _itemReady = true;
            BecomeReadyWhenBoth();
        }
        return;
    }
    if (context != kItemStatusContext || _playerItem == nullptr)
        return;
    if (_playerItem->Status() == kPlayerItemStatusReadyToPlay)
    {
        if (const AssetTrack* track = _playerItem->Asset()->FirstTrack(true))
            _videoSize = VideoSize {track->naturalWidth, track->naturalHeight};
        _duration = _playerItem->Duration();
        _assetReady = true;
        BecomeReadyWhenBoth();
    }
    else if (_playerItem->Status() == kPlayerItemStatusFailed)
        ReportError(&_playerItem->Error(), "prepareAsset");
}

void VideoPlayer::BecomeReadyWhenBoth()
{
    // The two observers may fire in either order, so each calls here and the later one completes
    // the pair. The last test keeps repeated status changes from announcing readiness again.
    if (!_itemReady || !_assetReady || _playerReady)
        return;
    // Set before the delegate is told, so that it can start playback from inside OnPlayerReady.
    _playerReady = true;
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerReady();
}

bool VideoPlayer::PlayWithPrepareBlock(const std::function<bool()>& prepare)
{
    // The preparation runs only on a ready player, and if it fails playback doesn't start; an
    // empty one counts as success.
    if (!_playerReady || (prepare && !prepare()))
        return false;
    _curFrameTimestamp = MediaTimeZero();
    _lastFrameTimestamp = MediaTimeZero();
    _player->Play();
    return true;
}

bool VideoPlayer::PlayToView(VideoPlayerView* view)
{
    return PlayWithPrepareBlock(
        [this, view]
        {
            view->SetPlayer(_player.get());
            return true;
        });
}

bool VideoPlayer::PlayToTexture()
{
    return PlayWithPrepareBlock([this] { return PrepareReader(); });
}

bool VideoPlayer::PlayVideoPlayer()
{
    return PlayWithPrepareBlock(nullptr);
}

bool VideoPlayer::IsPlaying() const
{
    return _playerReady && _player->Rate() != 0.0f;
}

void VideoPlayer::Pause()
{
    if (_playerReady && _player->Rate() != 0.0f)
        _player->Pause();
}

void VideoPlayer::Resume()
{
    if (_playerReady && _player->Rate() == 0.0f)
        _player->Play();
}

void VideoPlayer::Rewind()
{
    SeekToTimestamp(MediaTimeZero());
}

void VideoPlayer::SeekTo(float seconds)
{
    // The cast drops the fraction: 7.9 seeks to 7 seconds.
    SeekToTimestamp(MakeMediaTime(int64_t(seconds), 1));
}

void VideoPlayer::SeekToTimestamp(MediaTime time)
{
    if (_player != nullptr)
        _player->SeekToTime(time);
    // Both frame times follow the seek, even without a player. After a seek to 10, a request at
    // 10.02 reads on until a frame is later than 10.02.
    _curFrameTimestamp = time;
    _lastFrameTimestamp = time;
}

bool VideoPlayer::PrepareReader()
{
    if (!_playerReady)
        return false;
    // An asset reader can't be restarted once it has run, so each start to texture builds a new
    // one.
    CleanupAssetReader();
    const std::shared_ptr<MediaAsset>& asset = _playerItem->Asset();
    if (!asset->IsFileURL())
    {
        ReportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    MediaError error;
    _reader = AssetReader::Create(asset, &error);
    if (_reader == nullptr)
        ReportError(&error, "prepareReader");
    const AssetTrack* track = asset->FirstTrack(true);
    _videoOut = std::make_shared<AssetReaderTrackOutput>(track, PixelBuffer::kPixelFormat32BGRA);
    // Without copying, the sample data may be shared with the decoder and has to be treated as
    // read-only.
    _videoOut->SetAlwaysCopiesSampleData(false);
    // No reader takes no output, as a message to nothing answers no.
    if (_reader == nullptr || !_reader->CanAddOutput(_videoOut.get()))
    {
        ReportErrorWithString("canAddOutput returned false", "prepareReader");
        return false;
    }
    // The range and the output have to be in place before StartReading; neither can be changed
    // afterwards.
    _reader->SetTimeRange(MediaTimeZero(), _duration);
    _reader->AddOutput(_videoOut);
    if (!_reader->StartReading())
    {
        ReportError(&_reader->Error(), "prepareReader");
        return false;
    }
    CleanupCVTextureCache();
    InitVideoSampling(&_videoSampling);
    return true;
}

uintptr_t VideoPlayer::CurFrameTexture()
{
    if (_reader == nullptr)
        return 0;
    const uintptr_t provisional = CurrentVideoSamplingTexture(&_videoSampling);
    const MediaTime now = _player != nullptr ? _player->CurrentTime() : MediaTimeZero();
    // Never cleared: after any route change a stopped player restarts at the next request.
    if (s_AudioRouteChanged && _player != nullptr && _player->Rate() == 0.0f)
        _player->SetRate(1.0f);
    // With the clock unmoved or the reader no longer reading, the texture already held is the
    // answer.
    if (CompareMediaTime(now, _curTime) == 0 || _reader->Status() != kAssetReaderStatusReading)
        return provisional;

    // At 30 frames a second and a clock of 0.10, the loop discards the frames at 0, 0.033, 0.067
    // and 0.100 and keeps the one at 0.133. A request at 0.12 then reads nothing, as 0.133 is
    // still ahead, and gets the same texture back.
    _curTime = now;
    // Leaves in hand the first frame after the player's time; the ones before it are dropped.
    while (_reader->Status() == kAssetReaderStatusReading && CompareMediaTime(_curFrameTimestamp, _curTime) <= 0)
    {
        if (_cmSampleBuffer != nullptr)
            _cmSampleBuffer->Release();
        // The copy belongs to this object, so the previous buffer is released before the pointer
        // is overwritten. Null means that no further sample came, and the textures are let go too.
        _cmSampleBuffer = _videoOut->CopyNextSampleBuffer();
        if (_cmSampleBuffer == nullptr)
        {
            CleanupCVTextureCache();
            return 0;
        }
        _curFrameTimestamp = _cmSampleBuffer->PresentationTime();
    }
    // A frame no newer than the last one sampled needs no second upload.
    if (CompareMediaTime(_lastFrameTimestamp, _curFrameTimestamp) >= 0)
        return provisional;
    _lastFrameTimestamp = _curFrameTimestamp;
    size_t width = 0;
    size_t height = 0;
    const uintptr_t texture = SampleVideoFrame(&_videoSampling, _cmSampleBuffer, &width, &height);
    _videoSize = VideoSize {double(width), double(height)};
    return texture;
}

bool VideoPlayer::SetAudioVolume(float volume)
{
    if (!_playerReady)
        return false;
    // One entry is made for each track that isn't video. The mix is set on the item, so an item
    // loaded later needs its own call.
    std::vector<AudioMixInputParameters> mix;
    for (const AssetTrack& track : _playerItem->Asset()->Tracks())
        if (!track.video)
            mix.push_back(AudioMixInputParameters {track.trackID, volume});
    _playerItem->SetAudioMix(std::move(mix));
    return true;
}

void VideoPlayer::CleanupCVTextureCache()
{
    if (_cmSampleBuffer != nullptr)
        _cmSampleBuffer->Release();
    _cmSampleBuffer = nullptr;
    ReleaseVideoSampling(&_videoSampling);
}

void VideoPlayer::CleanupAssetReader()
{
    if (_reader != nullptr)
        _reader->CancelReading();
    _reader.reset();
    _videoOut.reset();
}

// Detaches the observers but leaves _playerItem set: PrepareAsset overwrites it next, and
// CleanupPlayer resets it.
void VideoPlayer::DropItem()
{
    if (_playerItem != nullptr)
        _playerItem->RemoveStatusObserver(m_StatusToken);
    if (m_EndObserver != 0)
        RemoveNotificationObserver(m_EndObserver);
    m_StatusToken = 0;
    m_EndObserver = 0;
}

void VideoPlayer::CleanupPlayer()
{
    if (_player != nullptr)
    {
        RemoveNotificationObserver(m_RouteObserver);
        m_RouteObserver = 0;
        _player->RemoveCurrentItemObserver(m_CurrentItemToken);
        m_CurrentItemToken = 0;
        _player->Pause();
        _player.reset();
    }
    DropItem();
    _playerItem.reset();
}

void VideoPlayer::UnloadPlayer()
{
    // Frame and texture go first, then the reader they came from, then the player. Clearing the
    // three flags below lets the next load announce readiness again.
    CleanupCVTextureCache();
    CleanupAssetReader();
    CleanupPlayer();
    _videoSize = VideoSize {};
    _duration = MediaTimeZero();
    _curTime = MediaTimeZero();
    _curFrameTimestamp = MediaTimeZero();
    _lastFrameTimestamp = MediaTimeZero();
    _playerReady = false;
    _assetReady = false;
    _itemReady = false;
}

double VideoPlayer::DurationSeconds() const
{
    return IsMediaTimeValid(_duration) ? MediaTimeSeconds(_duration) : 0.0;
}

void VideoPlayer::ReportError(const MediaError* error, const char* category)
{
    // The error is read without a test, so it must not be null; failures with only a text go
    // through ReportErrorWithString.
    std::printf("[%s]Error: %s\n", category, error->localizedDescription.c_str());
    std::printf("%s\n", error->localizedFailureReason.c_str());
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerError(error);
}

void VideoPlayer::ReportErrorWithString(const char* text, const char* category)
{
    std::printf("[%s]Error: %s\n", category, text);
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerError(nullptr);
}

void VideoPlayer::PlayerItemDidReachEnd()
{
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerDidFinishPlayingVideo();
}

void VideoPlayer::AudioRouteChanged()
{
    s_AudioRouteChanged = true;
}
