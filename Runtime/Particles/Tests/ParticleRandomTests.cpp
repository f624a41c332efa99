/*
 * Checks that a particle's random values depend on a 32-bit seed alone, and that generators get
 * the right state when they are built and when a system loads. The load test relies on one global
 * counter of automatic seeds, so it measures relative to a value read first. Systems are loaded in
 * a chosen order, and the order in which their generators draw from the counter is what the
 * expectations pin down.
 */
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"

#include <gtest/gtest.h>

TEST(ParticleRandomTests, PerParticleValuesComeFromTheSeedPlusTheSaltWrapped)
{
    const uint32_t particleSeed = 0xFFFFFFF0u;
    // A negative salt, added modulo 2^32.
    const int32_t salt = -13913692;
    // Unsigned addition wraps: 4294967280 plus the salt gives 4281053588.
    const uint32_t seed = particleSeed + uint32_t(salt);
    EXPECT_EQ(Random01FromSeed(seed), XorShiftRandom::Seeded(seed).NextFloat());
    EXPECT_EQ(RandomByteFromSeed(seed), (XorShiftRandom::Seeded(seed).Next() >> 15) & 0xFFu);
    EXPECT_NE(Random01FromSeed(particleSeed + 1793934638u), Random01FromSeed(seed));
}

TEST(ParticleRandomTests, SystemsWithoutASeedTakeTheNextAutomaticSeedPerGenerator)
{
    ParticleSystem& first = NewParticleSystem();
    ParticleSystem& second = NewParticleSystem();
    ParticleSystem& seeded = NewParticleSystem();
    seeded.GetParameters().randomSeed = 77;

    const uint32_t before = NextAutoRandomSeed();
    // The after-load step seeds the initial, emission, shape and collision generators in turn.
    for (ParticleSystem* system : {&first, &seeded, &second})
        system->OnAfterLoad(kAwakeFromFileLoad);
    // Two unseeded systems with four generators each use before + 1 to before + 8, so this call
    // returns the ninth.
    EXPECT_EQ(NextAutoRandomSeed(), before + 9);

    const auto expectSeeded = [](const XorShiftRandom& random, uint32_t seed)
    {
        const XorShiftRandom expected = XorShiftRandom::Seeded(seed);
        EXPECT_EQ(random.x, expected.x);
        EXPECT_EQ(random.w, expected.w);
    };
    expectSeeded(first.GetInitialModule().random, before + 1);
    expectSeeded(first.GetEmissionModule().random, before + 2);
    expectSeeded(first.GetShapeModule().random, before + 3);
    expectSeeded(first.GetCollisionModule().random, before + 4);
    // A fixed seed goes unchanged to the generators and takes nothing from the counter, so the
    // system loaded after this one continues at before + 5.
    expectSeeded(seeded.GetInitialModule().random, 77);
    expectSeeded(seeded.GetCollisionModule().random, 77);
    expectSeeded(second.GetInitialModule().random, before + 5);
    expectSeeded(second.GetCollisionModule().random, before + 8);

    for (ParticleSystem* system : {&first, &second, &seeded})
        DestroyObjectNow(system);
}

TEST(ParticleRandomTests, GeneratorsStartInTheSeedZeroState)
{
    const InitialModule initial;
    const CollisionModule collision;
    for (const XorShiftRandom* random : {&initial.random, &collision.random})
    {
        // Each word is the previous one times 1812433253 plus 1, modulo 2^32, starting from 0.
        EXPECT_EQ(random->x, 0u);
        EXPECT_EQ(random->y, 1u);
        EXPECT_EQ(random->z, 1812433254u);
        EXPECT_EQ(random->w, 1900727103u);
    }
}
