/*
 * Answers the time by shifting the system clock to the 2001 reference date, unless a fixed time is
 * held in the one atomic both functions share.
 */
#include "Platform/AppKit/PlatformDate.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace
{
// NaN while the wall clock answers.
std::atomic<double> gFixedNow {NAN};
} // namespace

double PlatformDateNow()
{
    const double fixed = gFixedNow.load();
    if (!std::isnan(fixed))
        return fixed;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // A Unix time of 978307260 comes out as 60.
    return std::chrono::duration<double>(sinceEpoch).count() - kUnixSecondsAtReferenceDate;
}

void SetPlatformDateNowForTesting(std::optional<double> seconds)
{
    gFixedNow.store(seconds.has_value() ? *seconds : NAN);
}
