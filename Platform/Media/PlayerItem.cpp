/*
 * Holds an asset's playback status and runs the observers on each SetStatus call, even when the
 * status stays the same.
 */
#include "Platform/Media/PlayerItem.h"

const char* const kPlayerItemDidPlayToEndTimeNotification = "PlayerItemDidPlayToEndTimeNotification";

PlayerItem::PlayerItem(std::shared_ptr<MediaAsset> asset)
    : m_Asset(std::move(asset))
{
}

MediaTime PlayerItem::Duration() const
{
    // An item that is not ready has no valid duration, even if its asset has already loaded one.
    return m_Status == kPlayerItemStatusReadyToPlay && m_Asset != nullptr ? m_Asset->Duration() : MediaTimeInvalid();
}

int PlayerItem::AddStatusObserver(std::function<void()> observer, bool initial)
{
    const int token = m_NextToken++;
    m_Observers.emplace_back(token, observer);
    if (initial)
        observer();
    return token;
}

void PlayerItem::RemoveStatusObserver(int token)
{
    std::erase_if(m_Observers, [token](const auto& entry) { return entry.first == token; });
}

void PlayerItem::SetStatus(PlayerItemStatus status, MediaError error)
{
    // Stored first, so that observers read the new status and error; leaving the error out clears
    // the previous one.
    m_Status = status;
    m_Error = std::move(error);
    // A copy: an observer may remove itself.
    const auto observers = m_Observers;
    for (const auto& entry : observers)
        entry.second();
}
