#pragma once

#include "Platform/Media/MediaTime.h"

#include <functional>
#include <memory>
#include <vector>

class PlayerItem;

// A movie player on a test clock: its time moves only by Advance, at its rate. An item it takes
// becomes ready to play (or fails, when its asset is not playable) on the main queue; reaching
// the item's duration posts the item's did-play-to-end notification and stops. Main thread only.
class Player
{
public:
    explicit Player(std::shared_ptr<PlayerItem> item);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    PlayerItem* CurrentItem() const { return m_Item.get(); }
    void ReplaceCurrentItemWithPlayerItem(std::shared_ptr<PlayerItem> item);
    // With `initial`, the observer runs at once (or, while notifications are deferred, from the
    // main queue) with the current item.
    int AddCurrentItemObserver(std::function<void(PlayerItem*)> observer, bool initial);
    void RemoveCurrentItemObserver(int token);

    void Play() { m_Rate = 1.0f; }
    void Pause() { m_Rate = 0.0f; }
    float Rate() const { return m_Rate; }
    void SetRate(float rate) { m_Rate = rate; }
    MediaTime CurrentTime() const { return m_Time; }
    void SeekToTime(MediaTime time);
    void SetAllowsExternalPlayback(bool allows) { m_AllowsExternalPlayback = allows; }
    bool AllowsExternalPlayback() const { return m_AllowsExternalPlayback; }

    // Tests: the clock moves `seconds` at the rate.
    void Advance(double seconds);
    // Tests: the current item's news goes through the main queue, so that an item's status can
    // arrive first.
    static void SetDeferCurrentItemNotifications(bool defer);

private:
    void TakeItem();
    void NotifyCurrentItem();

    std::shared_ptr<PlayerItem> m_Item;
    std::vector<std::pair<int, std::function<void(PlayerItem*)>>> m_Observers;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    MediaTime m_Time = MediaTimeZero();
    float m_Rate = 0.0f;
    int m_NextToken = 1;
    bool m_AllowsExternalPlayback = true;
    bool m_EndPosted = false;
};
