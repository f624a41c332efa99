/*
 * Checks the particle store, which keeps one array per property and one row per particle, with
 * some arrays left empty until switched on. Most tests append rows built from small numbers,
 * perform one operation and verify that every active array still agrees on the row. The last two
 * work through a particle system, which limits how many rows may be added and moves pending
 * particles into the live store.
 */
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleTemplate.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Nearly every property is derived from x so that a row can be recognized in any array: x = 3
// gives position.x 3, rotation.z 3, size 30 and seed 103. Keep x between 0 and 255, because it is
// also converted to an unsigned color byte.
ParticleTemplate Particle(float x, float remaining = 2.0f, float start = 2.0f)
{
    ParticleTemplate particle;
    particle.position = Vector3f(x, 0.0f, 0.0f);
    particle.velocity = Vector3f(0.0f, x, 0.0f);
    particle.rotation = Vector3f(1.0f, 2.0f, x);
    particle.rotationalSpeed = Vector3f(4.0f, 5.0f, 6.0f);
    particle.axisOfRotation = Vector3f(0.0f, 0.0f, 1.0f);
    particle.size = x * 10.0f;
    particle.color = ColorRGBA32(uint8_t(x), 0, 0, 255);
    particle.randomSeed = uint32_t(x) + 100;
    particle.lifetime = remaining;
    particle.startLifetime = start;
    return particle;
}

void AppendParticles(ParticleStore& store, std::vector<float> xs, const Vector3f& emitterVelocity = Vector3f())
{
    std::vector<ParticleTemplate> templates;
    for (float x : xs)
        templates.push_back(Particle(x));
    store.Append(templates.data(), templates.size(), emitterVelocity);
}
} // namespace

TEST(ParticleStoreTests, AppendFillsRowsAndReservesWholeBlocksOf64)
{
    ParticleStore store;
    const ParticleTemplate halfway = Particle(3.0f, 1.0f, 4.0f);
    store.Append(&halfway, 1, Vector3f());
    ASSERT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.position.capacity(), 64u);
    // One second left of four means that three quarters of the life is over; the inverse lifetime
    // is 1 / 4.
    EXPECT_EQ(store.agePercent[0], 75.0f);
    EXPECT_EQ(store.inverseStartLifetime[0], 0.25f);
    EXPECT_EQ(store.rotationZ[0], 3.0f);
    EXPECT_EQ(store.size[0], 30.0f);
    EXPECT_EQ(store.randomSeed[0], 103u);
    EXPECT_TRUE(store.rotationX.empty()) << "an inactive array stays empty";

    const ParticleTemplate fresh = Particle(1.0f);
    store.Append(&fresh, 1, Vector3f());
    EXPECT_EQ(store.agePercent[1], 0.0f);

    // Added to the two existing rows, 63 more make 65, one past the first block, so the capacity
    // has to grow to 128.
    std::vector<float> many(63, 5.0f);
    AppendParticles(store, many);
    EXPECT_EQ(store.Count(), 65u);
    EXPECT_EQ(store.position.capacity(), 128u);
    EXPECT_EQ(store.color.capacity(), 128u);
}

TEST(ParticleStoreTests, EmitterVelocityIsWrittenOnlyToTheNewRows)
{
    ParticleStore store;
    AppendParticles(store, {1.0f, 2.0f});
    store.EnableEmitterVelocity();
    // A marker in an old row would be lost if the append refilled the whole array. Row 1 keeps the
    // zero it got when the array was switched on.
    store.emitterVelocity[0] = Vector3f(9.0f, 9.0f, 9.0f);
    AppendParticles(store, {3.0f, 4.0f, 5.0f}, Vector3f(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(store.emitterVelocity.size(), 5u);
    EXPECT_EQ(store.emitterVelocity[0], Vector3f(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(store.emitterVelocity[1], Vector3f(0.0f, 0.0f, 0.0f));
    for (size_t row = 2; row < 5; ++row)
        EXPECT_EQ(store.emitterVelocity[row], Vector3f(1.0f, 2.0f, 3.0f)) << row;
}

TEST(ParticleStoreTests, KillMovesTheLastRowIntoTheHole)
{
    ParticleStore store;
    AppendParticles(store, {10.0f, 20.0f, 30.0f});
    store.Enable3DRotation();
    store.SetExtraChannelCount(1);
    // The optional arrays get markers in the last row to show that they move together with the
    // basic ones.
    store.rotationX[2] = 7.0f;
    store.extraChannels[0][2] = 0.5f;
    size_t count = store.Count();
    // Kill lowers the caller's count and leaves the arrays at their length until Resize. Row 0 now
    // holds the former row 2, so a loop that kills must look at the same index again.
    store.Kill(0, count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(store.position[0].x, 30.0f);
    EXPECT_EQ(store.randomSeed[0], 130u);
    EXPECT_EQ(store.rotationX[0], 7.0f);
    EXPECT_EQ(store.extraChannels[0][0], 0.5f);
    EXPECT_EQ(store.position[1].x, 20.0f);

    // The last row only shortens the count.
    store.Kill(1, count);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(store.position[0].x, 30.0f);
    store.Resize(count);
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.rotationX.size(), 1u);
}

TEST(ParticleStoreTests, SwitchingArraysOnFillsOneRowPerParticle)
{
    ParticleStore store;
    AppendParticles(store, {1.0f, 2.0f});
    store.EnableRotationalSpeed();
    EXPECT_EQ(store.rotationalSpeedZ.size(), 2u);
    EXPECT_TRUE(store.rotationalSpeedX.empty());
    store.rotationalSpeedZ[1] = 3.0f;
    // Rotational speed is already on, so this call must also add its x and y arrays, zero-filled
    // for the two existing rows.
    store.Enable3DRotation();
    ASSERT_EQ(store.rotationalSpeedX.size(), 2u);
    ASSERT_EQ(store.rotationalSpeedY.size(), 2u);
    EXPECT_EQ(store.rotationalSpeedX[1], 0.0f);
    EXPECT_EQ(store.rotationX[0], 0.0f);
    EXPECT_EQ(store.rotationalSpeedZ[1], 3.0f) << "switching on again keeps what is there";
    store.EnableAxisOfRotation();
    // Existing rows get the y axis as a default and not a zero vector, which could not serve as an
    // axis.
    EXPECT_EQ(store.axisOfRotation[1], Vector3f(0.0f, 1.0f, 0.0f));

    // Appending now fills the switched-on arrays from the templates.
    AppendParticles(store, {3.0f});
    EXPECT_EQ(store.rotationX[2], 1.0f);
    EXPECT_EQ(store.rotationalSpeedY[2], 5.0f);
    EXPECT_EQ(store.axisOfRotation[2], Vector3f(0.0f, 0.0f, 1.0f));

    // Lowering the channel count keeps the second array's memory but stops maintaining it.
    store.SetExtraChannelCount(2);
    store.SetExtraChannelCount(1);
    EXPECT_EQ(store.extraChannelCount, 1);
    EXPECT_EQ(store.extraChannels[1].size(), 3u);
    // Channel 0 grows to four rows while the inactive channel 1 stays at three, so channels at or
    // above extraChannelCount must not be indexed by particle row.
    AppendParticles(store, {4.0f});
    EXPECT_EQ(store.extraChannels[0].size(), 4u);
    EXPECT_EQ(store.extraChannels[1].size(), 3u);
}

TEST(ParticleStoreTests, SwapRowsExchangesEveryActiveArray)
{
    ParticleStore store;
    AppendParticles(store, {1.0f, 2.0f});
    store.EnableAxisOfRotation();
    store.axisOfRotation[0] = Vector3f(1.0f, 0.0f, 0.0f);
    store.SwapRows(0, 1);
    EXPECT_EQ(store.position[0].x, 2.0f);
    // Row 1 now has the size of the particle built from x = 1, which is 10.
    EXPECT_EQ(store.size[1], 10.0f);
    EXPECT_EQ(store.axisOfRotation[1], Vector3f(1.0f, 0.0f, 0.0f));
}

TEST(ParticleStoreTests, ReserveForNewParticlesKeepsToTheMaximum)
{
    ParticleSystem& system = NewParticleSystem();
    ParticleStore store;
    AppendParticles(store, {1.0f, 2.0f, 3.0f});

    // The cases share one store and build on each other, so their order matters: the count runs 3,
    // 8, 10, 4, 2, 0. With a maximum of 10 and 8 rows present, only two of the five requested rows
    // fit. The value returned is the first new row, equal to the count when nothing was added.
    const struct
    {
        int32_t maximum;
        size_t asked;
        size_t first;
        size_t count;
    } cases[] = {
        {1000, 5, 3, 8},
        {10, 5, 8, 10},
        {4, 5, 4, 4},
        {2, 1, 2, 2}, // below the count: cut, nothing new
        {0, 3, 0, 0},
    };
    for (const auto& c : cases)
    {
        system.GetInitialModule().maxNumParticles = c.maximum;
        EXPECT_EQ(system.ReserveForNewParticles(store, c.asked), c.first) << c.maximum;
        EXPECT_EQ(store.Count(), c.count) << c.maximum;
        EXPECT_EQ(store.position.capacity() % 64, 0u);
    }
    // There is no fixture here to clean up, so the test destroys its own system.
    DestroyObjectNow(&system);
}

TEST(ParticleStoreTests, PendingParticlesMergeIntoTheLiveStore)
{
    ParticleSystem& system = NewParticleSystem();
    AppendParticles(system.GetParticles(), {1.0f, 2.0f});
    AppendParticles(system.GetPendingParticles(), {3.0f, 4.0f, 5.0f});
    system.MergePendingParticles();
    ParticleStore& live = system.GetParticles();
    ASSERT_EQ(live.Count(), 5u);
    // Pending rows go behind the live ones in their order: row 2 is the first of them, and row 4,
    // built from x = 5, has size 50.
    EXPECT_EQ(live.position[2].x, 3.0f);
    EXPECT_EQ(live.size[4], 50.0f);
    // The pending store must end up empty, or the next merge would add the same particles again.
    EXPECT_EQ(system.GetPendingParticles().Count(), 0u);
    DestroyObjectNow(&system);
}
