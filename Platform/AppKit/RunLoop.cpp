/*
 * Drives queued work and display links from a refresh counter that serves as the clock in
 * fast-forward mode and as the pacing target in real time. Run repeats RunPass, which runs the
 * queued work, advances the counter, calls the refresh observer and then fires the due links. Stop
 * is noticed between callbacks, not during one.
 */
#include "Platform/AppKit/RunLoop.h"

#include "Platform/AppKit/DisplayLink.h"
#include "Platform/System/MonotonicClock.h"

#include <algorithm>
#include <chrono>
#include <thread>

RunLoop& RunLoop::Main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::SetClockMode(ClockMode mode)
{
    // Backdates the origin so the clock carries on from the current refresh: at refresh 120 it
    // lies 2 seconds in the past, and Now reads about 2.0.
    m_RealTimeStart.store(GetMonotonicSeconds() - double(Refresh()) / kRefreshRate, std::memory_order_relaxed);
    m_ClockMode.store(mode, std::memory_order_release);
}

uint64_t RunLoop::Refresh() const
{
    return m_Refresh.load(std::memory_order_relaxed);
}

double RunLoop::Now() const
{
    if (m_ClockMode.load(std::memory_order_acquire) == ClockMode::kRealTime)
        return GetMonotonicSeconds() - m_RealTimeStart.load(std::memory_order_relaxed);
    return double(Refresh()) / kRefreshRate;
}

void RunLoop::PerformOnNextPass(std::function<void()> work)
{
    m_Work.push_back(std::move(work));
}

void RunLoop::AddDisplayLink(DisplayLink* link)
{
    // A link added twice is held once, so it fires at most once per refresh.
    if (std::find(m_Links.begin(), m_Links.end(), link) == m_Links.end())
        m_Links.push_back(link);
}

void RunLoop::RemoveDisplayLink(DisplayLink* link)
{
    m_Links.erase(std::remove(m_Links.begin(), m_Links.end(), link), m_Links.end());
}

void RunLoop::SetTickObserver(std::function<void(uint64_t ticks)> observer)
{
    m_TickObserver = std::move(observer);
}

void RunLoop::SetRefreshObserver(std::function<void(double now)> observer)
{
    m_RefreshObserver = std::move(observer);
}

void RunLoop::AcceptInput()
{
    if (m_RefreshObserver)
        m_RefreshObserver(Now());
}

bool RunLoop::HasRunningLink() const
{
    return std::any_of(m_Links.begin(), m_Links.end(), [](const DisplayLink* link) { return !link->IsPaused(); });
}

void RunLoop::AdvanceToNextRefresh()
{
    const uint64_t next = Refresh() + 1;
    if (GetClockMode() != ClockMode::kRealTime)
    {
        m_Refresh.store(next, std::memory_order_relaxed);
        return;
    }
    // Refreshes that passed while a frame ran are dropped, as the screen would.
    const double start = m_RealTimeStart.load(std::memory_order_relaxed);
    // With refresh 10 done and 0.25 s elapsed, this is max(11, 15 + 1) = 16. The max keeps the
    // count rising by at least one.
    const uint64_t refresh = std::max(next, uint64_t((GetMonotonicSeconds() - start) * kRefreshRate) + 1);
    m_Refresh.store(refresh, std::memory_order_relaxed);
    const double due = start + double(refresh) / kRefreshRate;
    const double wait = due - GetMonotonicSeconds();
    if (wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

bool RunLoop::RunPass()
{
    if (m_Stopped)
        return false;
    // Work queued while this pass runs waits for the next one.
    std::vector<std::function<void()>> work;
    work.swap(m_Work);
    for (std::function<void()>& item : work)
    {
        item();
        if (m_Stopped)
            return false;
    }
    // Without a running link the clock stands still and no observer is called; the loop goes on
    // only if the work just run queued more.
    if (!HasRunningLink())
        return !m_Work.empty();

    AdvanceToNextRefresh();
    if (m_RefreshObserver)
        m_RefreshObserver(Now());
    // A link's target may add or remove links: fire from a copy, skipping removed ones.
    const std::vector<DisplayLink*> links = m_Links;
    for (DisplayLink* link : links)
    {
        if (m_Stopped)
            return false;
        // The search compares pointers only and must come first: a link removed by an earlier
        // callback may already be destroyed, so it can't be asked whether it is due.
        if (std::find(m_Links.begin(), m_Links.end(), link) == m_Links.end() || !link->IsDueAt(Refresh()))
            continue;
        link->Fire(Refresh(), Now());
        ++m_Ticks;
        if (m_TickObserver)
            m_TickObserver(m_Ticks);
    }
    return !m_Stopped;
}

void RunLoop::Run()
{
    while (RunPass())
    {
    }
}

// The clock mode stays as set; moving the origin to the present makes real time start again from 0
// too.
void RunLoop::Reset()
{
    m_Work.clear();
    m_Links.clear();
    m_TickObserver = nullptr;
    m_RefreshObserver = nullptr;
    m_Refresh.store(0, std::memory_order_relaxed);
    m_Ticks = 0;
    m_Stopped = false;
    m_RealTimeStart.store(GetMonotonicSeconds(), std::memory_order_relaxed);
}
