#pragma once

#include "Runtime/CoreServices/Math/XorShiftRandom.h"

#include <cstdint>

// The engine's shared xorshift128 state, seeded once at program start.
using GlobalRandomState = XorShiftRandom;

// Threads: the state is stepped in place without a lock; the main thread owns it.
GlobalRandomState& GetGlobalRandom();

// The state the engine starts from, given the seconds since 1970 (truncated to 32 bits): each
// word after the first is the previous one * 1812433253 + 1, modulo 2^32.
GlobalRandomState SeedGlobalRandom(uint32_t seconds);
