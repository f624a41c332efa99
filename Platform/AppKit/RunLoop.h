#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class DisplayLink;

// The main thread's run loop: work queued for its next pass, and display links fired at the
// screen's 60 Hz refresh. Its clock runs in real time (a pass sleeps until the next refresh) or
// fast-forwarded (the clock jumps to the next refresh at once), so that tests and CI run frames
// as fast as they compute. Main thread only, but for Now, which the audio mixer thread also calls
// (the mix keeps up with the clock).
class RunLoop
{
public:
    enum class ClockMode
    {
        kRealTime,
        kFastForward,
    };
    static constexpr int kRefreshRate = 60;

    static RunLoop& Main();

    void SetClockMode(ClockMode mode);
    ClockMode GetClockMode() const { return m_ClockMode.load(std::memory_order_relaxed); }
    // Seconds on the run loop's clock since it was made or reset.
    double Now() const;

    // Runs the work on the next pass, after the current callback returned.
    void PerformOnNextPass(std::function<void()> work);

    void AddDisplayLink(DisplayLink* link);
    void RemoveDisplayLink(DisplayLink* link);
    // Called after every display-link fire with the number of fires so far.
    void SetTickObserver(std::function<void(uint64_t ticks)> observer);
    // Called at every refresh, before the links due at it fire, with the clock's time: input
    // that arrived since the last refresh is dispatched here.
    void SetRefreshObserver(std::function<void(double now)> observer);
    uint64_t GetTickCount() const { return m_Ticks; }
    // Dispatches now the input that arrived since the last refresh (through the refresh
    // observer, at the clock's time), instead of at the next refresh.
    void AcceptInput();

    // One pass: the work queued before it, then the next refresh with the links due at it.
    // False when there is nothing left to do (no work, no running link) or the loop was stopped.
    bool RunPass();
    // Passes until Stop or until nothing is left.
    void Run();
    void Stop() { m_Stopped = true; }
    bool IsStopped() const { return m_Stopped; }

    // Back to a fresh loop: no work, no links, clock and counts at 0 (tests).
    void Reset();

private:
    bool HasRunningLink() const;
    uint64_t Refresh() const;
    void AdvanceToNextRefresh();

    // The clock's state is atomic for Now off the main thread. The main thread alone writes it;
    // the mode is stored after the origin (release) so that a reader of the new mode sees its
    // origin; the refresh count publishes nothing else.
    std::atomic<ClockMode> m_ClockMode {ClockMode::kFastForward};
    std::vector<std::function<void()>> m_Work;
    std::vector<DisplayLink*> m_Links;
    std::function<void(uint64_t)> m_TickObserver;
    std::function<void(double)> m_RefreshObserver;
    std::atomic<uint64_t> m_Refresh {0};
    std::atomic<double> m_RealTimeStart {0.0};
    uint64_t m_Ticks = 0;
    bool m_Stopped = false;
};
