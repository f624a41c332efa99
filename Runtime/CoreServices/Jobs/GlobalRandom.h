#pragma once

#include <cstdint>

// The engine's shared xorshift128 state: four 32-bit words, seeded once at program start.
struct GlobalRandomState
{
    uint32_t x;
    uint32_t y;
    uint32_t z;
    uint32_t w;
};
static_assert(sizeof(GlobalRandomState) == 16, "the random state is four 32-bit words");

// Threads: the state is stepped in place without a lock; the main thread owns it.
GlobalRandomState& GetGlobalRandom();

// The state the engine starts from, given the seconds since 1970 (truncated to 32 bits): each
// word after the first is the previous one * 1812433253 + 1, modulo 2^32.
GlobalRandomState SeedGlobalRandom(uint32_t seconds);
