#pragma once

#include <cstdint>

// The host's monotonic tick counter. On this platform a tick is one nanosecond.
uint64_t GetMonotonicTicks();

// Seconds since the first call (which answers exactly 0). Never fails, never goes backwards.
double GetMonotonicSeconds();

// Converts a difference of GetMonotonicTicks readings to nanoseconds.
uint64_t MachTicksToNanoseconds(uint64_t ticks);
