#pragma once

#include <functional>
#include <memory>
#include <vector>

// A timer on the main run loop, headless: scheduling records it, and a tick of it is a call of
// Fire (the tests and the host's loop decide when ticks happen). The recorder holds every valid
// timer, as the run loop holds a scheduled one; invalidating lets it go. Main thread only.
class ScheduledTimer
{
public:
    static std::shared_ptr<ScheduledTimer> Schedule(double intervalSeconds, bool repeats, std::function<void()> action);

    // The timers scheduled and still valid, oldest first.
    static std::vector<std::shared_ptr<ScheduledTimer>> Scheduled();
    // One tick of every valid timer, in scheduling order; timers scheduled by a tick wait for
    // the next one. Returns how many fired.
    static int FireAll();
    // Invalidates every timer (tests).
    static void InvalidateAll();

    double GetInterval() const { return m_Interval; }
    bool Repeats() const { return m_Repeats; }
    bool IsValid() const { return m_Valid; }
    int GetFireCount() const { return m_FireCount; }

    // Runs the action unless the timer is invalid; a one-shot timer is invalid afterwards.
    void Fire();
    // Stops the timer for good; calling it again, or from its own action, is harmless.
    void Invalidate();

    ScheduledTimer(double intervalSeconds, bool repeats, std::function<void()> action);

private:
    double m_Interval;
    bool m_Repeats;
    bool m_Valid = true;
    int m_FireCount = 0;
    std::function<void()> m_Action;
};
