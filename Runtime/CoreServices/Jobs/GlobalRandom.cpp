#include "Runtime/CoreServices/Jobs/GlobalRandom.h"

#include <ctime>

namespace
{
uint32_t NextSeedWord(uint32_t word)
{
    return word * 1812433253u + 1u;
}

// Seeds the state during static initialisation, before main; an earlier user in another unit's
// initialisation seeds it first, and this then finds it seeded.
[[maybe_unused]] const GlobalRandomState& s_SeededAtStart = GetGlobalRandom();
} // namespace

GlobalRandomState SeedGlobalRandom(uint32_t seconds)
{
    GlobalRandomState state;
    state.x = seconds;
    state.y = NextSeedWord(state.x);
    state.z = NextSeedWord(state.y);
    state.w = NextSeedWord(state.z);
    return state;
}

GlobalRandomState& GetGlobalRandom()
{
    static GlobalRandomState state = SeedGlobalRandom(static_cast<uint32_t>(time(nullptr)));
    return state;
}
