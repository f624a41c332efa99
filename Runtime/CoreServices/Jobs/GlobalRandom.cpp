#include "Runtime/CoreServices/Jobs/GlobalRandom.h"

#include <ctime>

namespace
{
// Seeds the state during static initialisation, before main; an earlier user in another unit's
// initialisation seeds it first, and this then finds it seeded.
[[maybe_unused]] const GlobalRandomState& s_SeededAtStart = GetGlobalRandom();
} // namespace

GlobalRandomState SeedGlobalRandom(uint32_t seconds)
{
    return XorShiftRandom::Seeded(seconds);
}

GlobalRandomState& GetGlobalRandom()
{
    static GlobalRandomState state = SeedGlobalRandom(static_cast<uint32_t>(time(nullptr)));
    return state;
}
