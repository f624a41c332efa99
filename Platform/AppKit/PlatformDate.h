#pragma once

#include <optional>

// Dates as the platform counts them: seconds since its reference date, 2001-01-01 00:00:00 UTC.
inline constexpr double kUnixSecondsAtReferenceDate = 978307200.0;

// Now, from the wall clock, unless a test set the time. Thread-safe.
double PlatformDateNow();
// Tests: a fixed now (seconds since the reference date); none goes back to the wall clock.
void SetPlatformDateNowForTesting(std::optional<double> seconds);
