/*
 * Plays an item on a clock driven by Advance and tells observers when the current item changes.
 * Taking an item rewinds the clock and queues a main-queue block that settles the item's status;
 * until the item is ready its duration is invalid, so the end cannot be reached. Queued blocks can
 * outlive the player, so those that use it check the shared alive flag first.
 */
#include "Platform/Media/Player.h"

#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/Media/PlayerItem.h"

#include <algorithm>
#include <cmath>

namespace
{
bool s_DeferCurrentItem = false;
constexpr int32_t kClockTimescale = 600;
} // namespace

Player::Player(std::shared_ptr<PlayerItem> item)
    : m_Item(std::move(item))
{
    TakeItem();
}

Player::~Player()
{
    *m_Alive = false;
}

void Player::SetDeferCurrentItemNotifications(bool defer)
{
    s_DeferCurrentItem = defer;
}

void Player::TakeItem()
{
    m_Time = MediaTimeZero();
    m_EndPosted = false;
    if (m_Item == nullptr)
        return;
    std::weak_ptr<PlayerItem> weakItem = m_Item;
    DispatchToMainQueue(
        [weakItem]
        {
            const std::shared_ptr<PlayerItem> item = weakItem.lock();
            // An item settled by an earlier take keeps its status, and one that nobody holds any
            // more is skipped.
            if (item == nullptr || item->Status() != kPlayerItemStatusUnknown)
                return;
            // Playability is read when the block runs, so an asset not loaded by then fails the
            // item.
            if (item->Asset() != nullptr && item->Asset()->IsPlayable())
                item->SetStatus(kPlayerItemStatusReadyToPlay);
            else
                item->SetStatus(
                    kPlayerItemStatusFailed, MediaError {"Cannot Open", "This media format is not supported."});
        });
}

void Player::ReplaceCurrentItemWithPlayerItem(std::shared_ptr<PlayerItem> item)
{
    m_Item = std::move(item);
    // Comes before the notification, so that the status block is queued ahead of deferred news.
    TakeItem();
    NotifyCurrentItem();
}

int Player::AddCurrentItemObserver(std::function<void(PlayerItem*)> observer, bool initial)
{
    const int token = m_NextToken++;
    m_Observers.emplace_back(token, observer);
    if (!initial)
        return token;
    if (!s_DeferCurrentItem)
        observer(m_Item.get());
    else
        DispatchToMainQueue(
            [this, alive = m_Alive, token]
            {
                if (!*alive)
                    return;
                // Looking the token up again skips an observer removed while the block waited.
                for (const auto& entry : m_Observers)
                    if (entry.first == token)
                        entry.second(m_Item.get());
            });
    return token;
}

void Player::RemoveCurrentItemObserver(int token)
{
    std::erase_if(m_Observers, [token](const auto& entry) { return entry.first == token; });
}

void Player::NotifyCurrentItem()
{
    const auto notify = [this]
    {
        // A copy lets observers add or remove entries during the round; one removed midway is
        // still called.
        const auto observers = m_Observers;
        for (const auto& entry : observers)
            entry.second(m_Item.get());
    };
    if (!s_DeferCurrentItem)
        notify();
    else
        DispatchToMainQueue(
            [alive = m_Alive, notify]
            {
                if (*alive)
                    notify();
            });
}

void Player::SeekToTime(MediaTime time)
{
    if (!IsMediaTimeValid(time))
        return;
    m_Time = time;
    m_EndPosted = false;
}

void Player::Advance(double seconds)
{
    if (m_Rate == 0.0f || m_Item == nullptr)
        return;
    const double now = MediaTimeSeconds(m_Time) + seconds * double(m_Rate);
    // From zero, 0.5 seconds at rate 1 gives 300 / 600. A negative rate runs the clock back no
    // further than 0.
    m_Time = MakeMediaTime(int64_t(std::llround(std::max(now, 0.0) * kClockTimescale)), kClockTimescale);
    const MediaTime duration = m_Item->Duration();
    if (IsMediaTimeValid(duration) && !m_EndPosted && CompareMediaTime(m_Time, duration) >= 0)
    {
        // The time is pulled back to the exact duration and the player stopped before the
        // notification goes out. The flag keeps the end from being posted again until a seek or a
        // new item clears it.
        m_Time = duration;
        m_Rate = 0.0f;
        m_EndPosted = true;
        PostNotification(kPlayerItemDidPlayToEndTimeNotification, m_Item.get(), {});
    }
}
