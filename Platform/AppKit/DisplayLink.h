#pragma once

#include <cstdint>
#include <functional>

class RunLoop;

// A timer that calls its target on the main thread at every `frameInterval`-th refresh of the
// screen, once it is added to a run loop. A paused link does not fire; ticks it misses are
// dropped, never queued. Main thread only.
class DisplayLink
{
public:
    explicit DisplayLink(std::function<void()> target);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // Values below 1 count as 1.
    void SetFrameInterval(int interval);
    int GetFrameInterval() const { return m_FrameInterval; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    void AddToRunLoop(RunLoop& loop);
    void Invalidate();

    // Run-loop time of the last fire; 0 before the first.
    double GetTimestamp() const { return m_Timestamp; }

    // For the run loop.
    bool IsDueAt(uint64_t refresh) const { return !m_Paused && refresh >= m_NextRefresh; }
    void Fire(uint64_t refresh, double now);

private:
    std::function<void()> m_Target;
    RunLoop* m_Loop = nullptr;
    uint64_t m_NextRefresh = 0;
    double m_Timestamp = 0.0;
    int m_FrameInterval = 1;
    bool m_Paused = false;
};
