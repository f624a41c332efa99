#pragma once

#include "Platform/Media/MediaAsset.h"

#include <functional>
#include <memory>
#include <vector>

extern const char* const kPlayerItemDidPlayToEndTimeNotification;

struct AudioMixInputParameters
{
    int32_t trackID;
    float volume; // from time zero
};

enum PlayerItemStatus
{
    kPlayerItemStatusUnknown = 0,
    kPlayerItemStatusReadyToPlay = 1,
    kPlayerItemStatusFailed = 2,
};

// What a player plays: an asset with a status that turns ready (or failed) once a player has
// taken the item, on the main queue, as the system reports it later. Status observers are
// called on the main thread. Made shared (std::make_shared).
class PlayerItem
{
public:
    explicit PlayerItem(std::shared_ptr<MediaAsset> asset);

    const std::shared_ptr<MediaAsset>& Asset() const { return m_Asset; }
    PlayerItemStatus Status() const { return m_Status; }
    const MediaError& Error() const { return m_Error; }
    MediaTime Duration() const;

    // With `initial`, the observer runs at once with the current status. Answers a token.
    int AddStatusObserver(std::function<void()> observer, bool initial);
    void RemoveStatusObserver(int token);
    void SetStatus(PlayerItemStatus status, MediaError error = {});

    void SetAudioMix(std::vector<AudioMixInputParameters> mix) { m_AudioMix = std::move(mix); }
    const std::vector<AudioMixInputParameters>& AudioMix() const { return m_AudioMix; }

private:
    std::shared_ptr<MediaAsset> m_Asset;
    PlayerItemStatus m_Status = kPlayerItemStatusUnknown;
    MediaError m_Error;
    std::vector<std::pair<int, std::function<void()>>> m_Observers;
    std::vector<AudioMixInputParameters> m_AudioMix;
    int m_NextToken = 1;
};
