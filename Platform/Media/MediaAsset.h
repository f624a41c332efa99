#pragma once

#include "Platform/AppKit/UI/AffineTransform.h"
#include "Platform/Media/MediaTime.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FrameFile;

struct MediaError
{
    std::string localizedDescription;
    std::string localizedFailureReason;
};

struct AssetTrack
{
    int32_t trackID;
    bool video;
    double naturalWidth;
    double naturalHeight;
    AffineTransform preferredTransform; // the turn the track is shown with
};

enum MediaKeyStatus
{
    kMediaKeyStatusUnknown = 0,
    kMediaKeyStatusLoading = 1,
    kMediaKeyStatusLoaded = 2,
    kMediaKeyStatusFailed = 3,
};

// A movie at a URL. A "file://" URL names a frame file (FrameFile); an "http://" or "https://"
// URL is a remote stream with one video track of unknown size and no frames to read. The values
// "tracks" and "playable" load on the background queue. Made shared (std::make_shared).
class MediaAsset : public std::enable_shared_from_this<MediaAsset>
{
public:
    // Null for any other URL.
    static std::shared_ptr<MediaAsset> CreateWithURL(const std::string& url);
    explicit MediaAsset(std::string url);

    const std::string& URL() const { return m_URL; }
    bool IsFileURL() const;
    std::string FilePath() const;

    // Loads the values on the background queue and calls the completion there.
    void LoadValuesAsynchronously(std::vector<std::string> keys, std::function<void()> completion);
    // After the completion: loaded, or failed with the error (a file that cannot be opened).
    MediaKeyStatus StatusOfValueForKey(const std::string& key, MediaError* error) const;
    // A remote stream, or a frame file that opens whole; false before loading.
    bool IsPlayable() const { return m_Playable; }
    const std::vector<AssetTrack>& Tracks() const { return m_Tracks; }
    const AssetTrack* FirstTrack(bool video) const;
    MediaTime Duration() const { return m_Duration; }
    // Tests: the track of that id, once loaded, is shown turned.
    void SetPreferredTransformForTesting(int32_t trackID, const AffineTransform& transform);
    // The frames of a file asset, opened anew; null for a remote one or a damaged file.
    std::unique_ptr<FrameFile> OpenFrames() const;

private:
    void Load();

    std::string m_URL;
    std::atomic<bool> m_Loaded {false};
    bool m_Failed = false;
    bool m_Playable = false;
    std::vector<AssetTrack> m_Tracks;
    MediaTime m_Duration = MediaTimeInvalid();
};
