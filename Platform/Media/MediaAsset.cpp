/*
 * Turns a URL into an asset whose tracks, duration and playability are filled in once by Load on
 * the background queue. Callers start that with LoadValuesAsynchronously and read the status and
 * values from its completion on. A file asset takes its values from the frame file's header, and
 * OpenFrames opens the file again for reading.
 */
#include "Platform/Media/MediaAsset.h"

#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/Media/FrameFile.h"

#include <filesystem>

namespace
{
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}
} // namespace

std::shared_ptr<MediaAsset> MediaAsset::CreateWithURL(const std::string& url)
{
    if (!(StartsWith(url, "file://") && url.size() > 7) && !StartsWith(url, "http://") && !StartsWith(url, "https://"))
        return nullptr;
    return std::make_shared<MediaAsset>(url);
}

MediaAsset::MediaAsset(std::string url)
    : m_URL(std::move(url))
{
}

bool MediaAsset::IsFileURL() const
{
    return StartsWith(m_URL, "file://");
}

std::string MediaAsset::FilePath() const
{
    return IsFileURL() ? m_URL.substr(7) : std::string();
}

void MediaAsset::LoadValuesAsynchronously(std::vector<std::string> /*keys*/, std::function<void()> completion)
{
    // The captured shared pointer keeps the asset alive until the completion has run.
    DispatchToBackgroundQueue(
        [asset = shared_from_this(), completion = std::move(completion)]
        {
            asset->Load();
            completion();
        });
}

void MediaAsset::Load()
{
    if (m_Loaded)
        return;
    if (!IsFileURL())
    {
        m_Tracks.push_back(AssetTrack {1, true, 0.0, 0.0, {}});
        m_Playable = true;
    }
    else if (!std::filesystem::exists(FilePath()))
        m_Failed = true;
    else if (std::unique_ptr<FrameFile> frames = FrameFile::Open(FilePath()))
    {
        const FrameFileHeader& header = frames->Header();
        m_Tracks.push_back(AssetTrack {1, true, double(header.width), double(header.height), {}});
        // Audio ids follow the video track's 1 and stop after 64 tracks: a header claiming 100
        // gives ids 2 to 65.
        for (uint32_t i = 0; i < header.audioTrackCount && i < 64; ++i)
            m_Tracks.push_back(AssetTrack {int32_t(2 + i), false, 0.0, 0.0, {}});
        m_Duration = frames->Duration();
        m_Playable = true;
    }
    // Set last, so a thread that sees it true also sees the values written above. An existing file
    // that FrameFile refuses ends here too: loaded, but without tracks and not playable.
    m_Loaded = true;
}

MediaKeyStatus MediaAsset::StatusOfValueForKey(const std::string& /*key*/, MediaError* error) const
{
    if (!m_Loaded)
        return kMediaKeyStatusUnknown;
    if (!m_Failed)
        return kMediaKeyStatusLoaded;
    if (error != nullptr)
        *error = MediaError {"The file couldn't be opened.", "The file doesn't exist."};
    return kMediaKeyStatusFailed;
}

const AssetTrack* MediaAsset::FirstTrack(bool video) const
{
    for (const AssetTrack& track : m_Tracks)
        if (track.video == video)
            return &track;
    return nullptr;
}

std::unique_ptr<FrameFile> MediaAsset::OpenFrames() const
{
    return IsFileURL() ? FrameFile::Open(FilePath()) : nullptr;
}

void MediaAsset::SetPreferredTransformForTesting(int32_t trackID, const AffineTransform& transform)
{
    for (AssetTrack& track : m_Tracks)
    {
        if (track.trackID == trackID)
            track.preferredTransform = transform;
    }
}
