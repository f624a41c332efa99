#include "Platform/AppKit/ScheduledTimer.h"

#include <algorithm>

namespace
{
std::vector<std::shared_ptr<ScheduledTimer>>& Recorded()
{
    static std::vector<std::shared_ptr<ScheduledTimer>> timers;
    return timers;
}
} // namespace

ScheduledTimer::ScheduledTimer(double intervalSeconds, bool repeats, std::function<void()> action)
    : m_Interval(intervalSeconds)
    , m_Repeats(repeats)
    , m_Action(std::move(action))
{
}

std::shared_ptr<ScheduledTimer> ScheduledTimer::Schedule(
    double intervalSeconds, bool repeats, std::function<void()> action)
{
    auto timer = std::make_shared<ScheduledTimer>(intervalSeconds, repeats, std::move(action));
    Recorded().push_back(timer);
    return timer;
}

std::vector<std::shared_ptr<ScheduledTimer>> ScheduledTimer::Scheduled()
{
    return Recorded();
}

int ScheduledTimer::FireAll()
{
    // A copy: actions schedule and invalidate timers while the tick walks.
    const std::vector<std::shared_ptr<ScheduledTimer>> due = Recorded();
    int fired = 0;
    for (const std::shared_ptr<ScheduledTimer>& timer : due)
    {
        if (!timer->IsValid())
            continue;
        timer->Fire();
        ++fired;
    }
    return fired;
}

void ScheduledTimer::InvalidateAll()
{
    for (const std::shared_ptr<ScheduledTimer>& timer : Scheduled())
        timer->Invalidate();
}

void ScheduledTimer::Fire()
{
    if (!m_Valid)
        return;
    ++m_FireCount;
    // Kept alive through the action, which may drop the owner's last reference.
    const std::function<void()> action = m_Action;
    if (!m_Repeats)
        Invalidate();
    if (action)
        action();
}

void ScheduledTimer::Invalidate()
{
    if (!m_Valid)
        return;
    m_Valid = false;
    std::vector<std::shared_ptr<ScheduledTimer>>& timers = Recorded();
    // The recorder's reference may be the last: keep this alive until the erase is done.
    const auto found
        = std::find_if(timers.begin(), timers.end(), [this](const auto& held) { return held.get() == this; });
    if (found == timers.end())
        return;
    const std::shared_ptr<ScheduledTimer> keep = *found;
    timers.erase(found);
    m_Action = nullptr;
}
