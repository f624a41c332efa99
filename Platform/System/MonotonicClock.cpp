#include "Platform/System/MonotonicClock.h"

#include <time.h>

namespace
{
// The timebase of the tick counter: nanoseconds = ticks * numerator / denominator.
constexpr uint64_t kTimebaseNumerator = 1;
constexpr uint64_t kTimebaseDenominator = 1;
constexpr double kSecondsPerTick = 1e-9 * double(kTimebaseNumerator) / double(kTimebaseDenominator);
} // namespace

uint64_t GetMonotonicTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}

double GetMonotonicSeconds()
{
    const uint64_t now = GetMonotonicTicks();
    // The first caller's reading becomes the origin; a thread that read the counter just before
    // the origin was fixed answers 0 rather than wrapping around.
    static const uint64_t origin = now;
    return now > origin ? double(now - origin) * kSecondsPerTick : 0.0;
}

uint64_t MachTicksToNanoseconds(uint64_t ticks)
{
    if (kTimebaseDenominator == 0)
        return 0;
    return ticks * kTimebaseNumerator / kTimebaseDenominator;
}
