#pragma once

#include "NativeKits/NewsClient/FNCreative.h"

#include <atomic>
#include <mutex>

class MoviePlayerController;
class PlayerLayer;
struct URLResponse;

// A creative shown as a video, only ever from a local file: the client's video cache keeps one
// file per video address, its expiry in its name ("<prefix>-<seconds since 2001>.<ext>"). The
// creative is ready once its file is in place.
//
// Threads: the lookup and its request run on the background queue (whose worker is drained before
// the process ends, so no transfer is cut off at exit); they set the file and the flag that the
// main thread reads. m_FileLock guards _fileUrl.
class FNVideoCreative : public FNCreative
{
public:
    static std::shared_ptr<FNVideoCreative> creativeWithDictionary(const nlohmann::json& dictionary);
    void initWithDictionary(const nlohmann::json& dictionary) override;
    bool isReady() const override { return _videoCached.load(); }
    ~FNVideoCreative() override;

    // The base show, then the visual creative screen with a player for the cached file: a
    // player layer from system version 8, a movie player before. Main thread.
    void show() override;
    // The player of the last showing; null before.
    MoviePlayerController* moviePlayer() const { return _moviePlayer.get(); }
    PlayerLayer* videoPlayerLayer() const { return _videoPlayerLayer.get(); }

    // A video larger than this is not cached (the download stops there).
    static constexpr uint64_t kMaxVideoBytes = 32u << 20;

    // "__fnvideo" in the user's caches folder; made (with its parents) owner-only when first asked
    // for. Used only while it is the user's own folder (no link, not writable by others).
    static std::string videoCacheDirectory();
    // The decimal text of a hash of the video address that is the same in every run.
    std::string fileNamePrefix() const;
    // The cached file's name for that expiry (seconds since 2001); none gives "-0".
    std::string fileNameWithExpiry(std::optional<double> expiry) const;
    // Now for a response that is not HTTP; the "Expires" date (none when it does not parse);
    // 60 days ahead without one.
    static std::optional<double> getExpiryDateFromResponse(const URLResponse& response);
    // Renews the expiry of the cached file of that name (relative to the cache folder). Blocks
    // for the request: background queue.
    void updateExpiryDateForVideoWithName(const std::string& name);
    // Streams the video to a new owner-only file beside its place, moved there once whole. Only
    // http(s) addresses are fetched. Blocks for the download: background queue.
    void downloadVideo();

    // Internal: deletes the expired files. Run on the background queue at each effective session
    // start.
    static void tidyVideoCacheDirectory();

    const std::optional<std::string>& url() const { return _url; }
    std::optional<std::string> fileUrl() const;

    // Tests: the next call of videoCacheDirectory() looks up the caches folder again.
    static void ResetVideoCacheDirectoryForTesting();

private:
    friend class FNCreative;
    FNVideoCreative() = default;

    // Finds the video's file in the cache, or downloads it.
    void lookUpCachedVideo();
    void setCachedFile(std::optional<std::string> path, bool cached);
    void preparePlayer();

    std::optional<std::string> _url;
    mutable std::mutex m_FileLock;
    std::optional<std::string> _fileUrl;
    std::atomic<bool> _videoCached {false};
    // Main thread.
    std::unique_ptr<MoviePlayerController> _moviePlayer;
    std::shared_ptr<PlayerLayer> _videoPlayerLayer;
};
