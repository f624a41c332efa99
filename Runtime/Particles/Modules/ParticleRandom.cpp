/*
 * Steps one shared counter and returns its new value.
 */
#include "Runtime/Particles/Modules/ParticleRandom.h"

namespace
{
uint32_t s_AutoRandomSeed = 4919;
} // namespace

uint32_t NextAutoRandomSeed()
{
    return ++s_AutoRandomSeed;
}
