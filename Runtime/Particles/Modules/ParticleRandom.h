#pragma once

#include "Runtime/CoreServices/Math/XorShiftRandom.h"

#include <cstdint>

// A particle's fixed random choice for one module: the first NextFloat of a generator seeded with
// the particle's seed plus the module's salt (added modulo 2^32), so the choice lasts the
// particle's life and differs between modules.
inline float Random01FromSeed(uint32_t seed)
{
    return XorShiftRandom::Seeded(seed).NextFloat();
}

// The colour modules' form: bits 15..22 of the first output.
inline uint32_t RandomByteFromSeed(uint32_t seed)
{
    return XorShiftRandom::Seeded(seed).NextByte();
}

// The seed of a module generator whose system's "randomSeed" is 0: a process-wide counter that
// starts at 4919 and is incremented before use (4920, 4921, ...). Main thread only; no lock.
uint32_t NextAutoRandomSeed();

// The system's "randomSeed", or the next automatic seed when it is 0.
inline uint32_t SystemOrAutoRandomSeed(uint32_t randomSeed)
{
    return randomSeed != 0 ? randomSeed : NextAutoRandomSeed();
}
