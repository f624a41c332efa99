/*
 * Checks how a particle system spends its time and what that does to its particles. The plain
 * tests call the sub-step, backlog and start-delay functions directly with numbers. The fixture
 * tests configure modules, mark the system as playing where an update needs it, run updates of a
 * chosen length and read back the particle store and run state. Several of them copy the initial
 * module's random generator first and replay its draws, so they depend on the exact number and
 * order of draws per particle.
 */
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/MeshRendering/WindZone.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/EmissionBatch.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/ParticleColor32.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/Tests/ParticleSimulationTest.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"
#include "Runtime/Player/Tests/GravityOnlyPhysics.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class ParticleStepTests : public ParticleSimulationTest
{
protected:
    // Sets just the run-state flags; nothing here puts the system on the playing list, so each
    // test advances it through its own Update calls.
    void StartPlaying(ParticleSystem& system)
    {
        system.GetRunState().playing = true;
        system.GetRunState().firstUpdate = true;
    }
};

// The 3D physics slot filled for one scope.
struct PhysicsInstalled
{
    // The member is built before the constructor body and destroyed after the destructor body, so
    // the global slot never refers to a dead object. The destructor stores null and does not bring
    // back an earlier instance.
    GravityOnlyPhysics physics;
    PhysicsInstalled() { SetIPhysics(&physics); }
    ~PhysicsInstalled() { SetIPhysics(nullptr); }
};

// Builds a curve that picks a value between two constants. Each bound is a flat curve with equal
// keys at 0 and 1, so a random fraction of 0.25 between 1 and 2 should give 1.25. BuildOptimized
// has to follow the key assignment because it works from those keys.
MinMaxCurve TwoConstants(float low, float high)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurveTwoConstants;
    const Keyframe lowKeys[2] = {Keyframe(0.0f, low), Keyframe(1.0f, low)};
    const Keyframe highKeys[2] = {Keyframe(0.0f, high), Keyframe(1.0f, high)};
    curve.minCurve.Assign(lowKeys, lowKeys + 2);
    curve.maxCurve.Assign(highKeys, highKeys + 2);
    curve.isOptimized = curve.BuildOptimized();
    return curve;
}
} // namespace

TEST(ParticleSubstepTests, SubstepsAreEqualAndAtMostThirtyMilliseconds)
{
    struct Case
    {
        float e, step;
    };
    // An update of 0.1 s needs four parts to stay within 0.03, hence 0.025 each; 0.031 is just
    // over the limit and is halved to 0.0155. Zero time yields a zero step.
    for (const Case& c : {Case {0.1f, 0.025f}, Case {0.03f, 0.03f}, Case {0.031f, 0.0155f}, Case {0.0f, 0.0f}})
        EXPECT_FLOAT_EQ(ChooseSubstep(false, 0.02f, c.e), c.step) << c.e;
    EXPECT_EQ(ChooseSubstep(true, 0.02f, 0.1f), 0.02f) << "a simulation done at once takes the fixed step";
}

TEST(ParticleSubstepTests, ABacklogTakesOneSecondThenFifthSecondSteps)
{
    float pending = 12.0f;
    float h = 0.03f;
    std::vector<float> steps;
    // Stops once the remainder is shorter than the last step. From 12 s, two steps of 1 s leave
    // 10, about 25 steps of 0.2 s leave 5, and the rest goes in steps of 0.03.
    while (pending >= h)
    {
        h = AdaptSubstep(pending, 0.03f, 5.0f);
        steps.push_back(h);
        pending -= h;
    }
    // Two one-second and 25 fifth-second steps make 27. The assertion also guards the indexing
    // below.
    ASSERT_GE(steps.size(), 27u);
    EXPECT_EQ(steps[0], 1.0f);
    EXPECT_EQ(steps[1], 1.0f);
    EXPECT_EQ(steps[2], 0.2f) << "10 s left is not above 10";
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 1.0f), 2);
    const auto fifths = std::count(steps.begin(), steps.end(), 0.2f);
    EXPECT_GE(fifths, 24);
    EXPECT_LE(fifths, 26) << "float rounding may leave a hair above 5 s";
    EXPECT_EQ(steps.back(), 0.03f);
    // A short cycle caps the coarse steps.
    EXPECT_EQ(AdaptSubstep(12.0f, 0.03f, 0.5f), 0.5f);
    // With 7 s pending the backlog step would be 0.2, but the update's own step of 0.5 is already
    // larger.
    EXPECT_EQ(AdaptSubstep(7.0f, 0.5f, 5.0f), 0.5f) << "a larger step of the update stays";
}

TEST(ParticleSubstepTests, TheStartDelayEatsPendingTimeFirst)
{
    struct Case
    {
        float delay, t, delayAfter, tAfter;
    };
    // The three cases are a delay longer than the update, one that ends inside it and none at all.
    // In the second, 0.5 of the 0.75 s goes to the delay and 0.25 s is left to simulate.
    for (const Case& c :
        {Case {2.0f, 0.5f, 1.5f, 0.0f}, Case {0.5f, 0.75f, 0.0f, 0.25f}, Case {0.0f, 0.5f, 0.0f, 0.5f}})
    {
        float delay = c.delay;
        float t = c.t;
        ConsumeStartDelay(delay, t);
        EXPECT_FLOAT_EQ(delay, c.delayAfter);
        EXPECT_FLOAT_EQ(t, c.tAfter);
    }
}

TEST_F(ParticleStepTests, AnUpdateAdvancesTheCycleInSubsteps)
{
    ParticleSystem& system = *m_System;
    // Emission is off so that the cycle clock is the only thing that changes.
    system.GetEmissionModule().enabled = false;
    StartPlaying(system);
    Update(system, 0.1f);
    EXPECT_NEAR(system.GetRunState().time, 0.1f, 1e-6f);
    EXPECT_LT(system.GetRunState().pendingTime, 0.025f - 1e-6f) << "all four sub-steps ran";

    // Speed 0 does nothing at all, the bounds included.
    system.GetParameters().speed = 0.0f;
    // The bounds get a marker value that an update would recompute, so finding it unchanged shows
    // that the update did no work.
    system.GetRunState().boundsMin = Vector3f(7.0f, 7.0f, 7.0f);
    Update(system, 0.1f);
    EXPECT_NEAR(system.GetRunState().time, 0.1f, 1e-6f);
    EXPECT_EQ(system.GetRunState().boundsMin.x, 7.0f);
}

TEST_F(ParticleStepTests, ABacklogIsSteppedThroughAndTheCycleWraps)
{
    ParticleSystem& system = *m_System;
    system.GetEmissionModule().enabled = false;
    StartPlaying(system);
    Update(system, 12.0f);
    const ParticleSystemRunState& state = system.GetRunState();
    // The 12 s cover two whole cycles of 5 s and leave 2 s in the third.
    EXPECT_EQ(state.loopCount, 2);
    // Time that did not fill a whole sub-step stays pending, so only the sum of both values is
    // predictable.
    EXPECT_NEAR(state.time + state.pendingTime, 2.0f, 1e-3f);
    EXPECT_LT(state.pendingTime, 0.03f);
}

TEST_F(ParticleStepTests, AStartDelayHoldsEmissionBack)
{
    ParticleSystem& system = *m_System;
    system.GetParameters().startDelay.scalar = 2.0f;
    // The scalar was edited directly, so the curve's optimized form has to be rebuilt to match it.
    system.GetParameters().startDelay.isOptimized = system.GetParameters().startDelay.BuildOptimized();
    system.GetEmissionModule().rate = MinMaxCurve(10.0f);
    StartPlaying(system);
    // Four updates of 0.5 s use up the delay of 2 s exactly, which makes the fifth the first one
    // with time left for emission.
    for (int update = 1; update <= 4; ++update)
    {
        Update(system, 0.5f);
        EXPECT_EQ(system.GetParticles().Count(), 0u) << "update " << update;
    }
    Update(system, 0.5f);
    EXPECT_GE(system.GetParticles().Count(), 4u) << "half a second at 10 per second, less rounding";
}

TEST_F(ParticleStepTests, ParticlesAgeMoveAndDie)
{
    ParticleSystem& system = *m_System;
    system.GetInitialModule().startLifetime = MinMaxCurve(1.0f);
    system.GetInitialModule().startSpeed = MinMaxCurve(2.0f);
    system.GetEmissionModule().enabled = false;
    StartPlaying(system);
    system.EmitFromModules(3);
    ASSERT_EQ(system.GetParticles().Count(), 3u);
    EXPECT_TRUE(system.GetRunState().stopEmitting);
    for (int i = 0; i < 10; ++i)
        Update(system, 0.05f);
    ParticleStore& store = system.GetParticles();
    ASSERT_EQ(store.Count(), 3u);
    // Ten updates of 0.05 s make 0.5 s, half of the one-second lifetime; at speed 2 that is a
    // distance of 1.
    EXPECT_NEAR(store.agePercent[0], 50.0f, 1e-3f);
    EXPECT_NEAR(store.position[0].z, 1.0f, 1e-4f) << "moved along the emitter's forward axis at start speed";
    // Eleven more updates bring the age to 1.05 s. Ten would end right at the lifetime, where
    // rounding could decide whether the particle is still alive.
    for (int i = 0; i < 11; ++i)
        Update(system, 0.05f);
    EXPECT_EQ(store.Count(), 0u);
}

TEST_F(ParticleStepTests, AParticleOlderThanItsLifetimeAtBirthDiesUnseen)
{
    ParticleSystem& system = *m_System;
    system.GetInitialModule().startLifetime = MinMaxCurve(0.01f);
    ParticleSystemRunState& state = system.GetRunState();
    // Born a quarter, a half and three quarters of the 0.03 s step ago: only the first lives.
    state.emissionAccumulator[0] = 0.25f;
    state.emissionAccumulator[1] = 1.0f;
    system.SpawnParticles(system.GetParticles(), 3, 3, 0.0f, 0.03f, 0.0f);
    ASSERT_EQ(system.GetParticles().Count(), 1u);
    // The survivor is 0.25 * 0.03 = 0.0075 s old, which is 75% of its 0.01 s lifetime. The others,
    // at 0.015 and 0.0225 s, are already past it.
    EXPECT_NEAR(system.GetParticles().agePercent[0], 75.0f, 1e-3f);
    // Burst particles (past the rate count) are born at the step's end.
    system.SpawnParticles(system.GetParticles(), 0, 2, 0.0f, 0.03f, 0.0f);
    // With a rate count of 0 both new particles count as burst particles and start at age 0, so
    // neither is dropped and the count goes from 1 to 3.
    EXPECT_EQ(system.GetParticles().Count(), 3u);
}

TEST_F(ParticleStepTests, ANonLoopingSystemStopsEmittingAtTheEndOfItsCycle)
{
    ParticleSystem& system = *m_System;
    system.GetParameters().looping = false;
    system.GetParameters().lengthInSec = 1.0f;
    // The lifetime outlasts the 1.55 s simulated here, so no particle dies and the count reflects
    // emission alone.
    system.GetInitialModule().startLifetime = MinMaxCurve(5.0f);
    system.GetEmissionModule().rate = MinMaxCurve(10.0f);
    StartPlaying(system);
    for (int i = 0; i < 30; ++i)
        Update(system, 0.05f);
    const ParticleSystemRunState& state = system.GetRunState();
    // The exact comparison requires the time to be set to the cycle's length; a sum of sub-steps
    // could miss it by rounding.
    EXPECT_EQ(state.time, 1.0f);
    EXPECT_TRUE(state.stopEmitting);
    EXPECT_TRUE(state.needsRestart);
    const size_t alive = system.GetParticles().Count();
    // Ten per second over a one-second cycle gives 10, with one particle of tolerance for rounding
    // in the emission carry.
    EXPECT_NEAR(double(alive), 10.0, 1.0);
    Update(system, 0.05f);
    EXPECT_EQ(system.GetParticles().Count(), alive) << "the live particles go on";
}

TEST_F(ParticleStepTests, NewParticlesTakeTheirStartValuesInAFixedDrawOrder)
{
    ParticleSystem& system = *m_System;
    InitialModule& initial = system.GetInitialModule();
    // The ranges make each draw readable in the result: size and rotation equal their fraction,
    // and the lifetime is 1 plus its fraction.
    initial.startSize = TwoConstants(0.0f, 1.0f);
    initial.startLifetime = TwoConstants(1.0f, 2.0f);
    initial.startRotation = TwoConstants(0.0f, 1.0f);
    initial.startSpeed = TwoConstants(0.0f, 10.0f);
    initial.startColor.minMaxState = kMinMaxGradientTwoColors;
    initial.startColor.minColor = ColorRGBA32(0, 0, 0, 0);
    initial.startColor.maxColor = ColorRGBA32(255, 255, 255, 255);
    // This is a copy taken before the emission, so it can replay the same sequence that the module
    // is about to consume.
    XorShiftRandom expected = initial.random;
    system.EmitFromModules(1);

    // These calls must keep the order in which the module draws: color, size, lifetime, rotation,
    // then the particle's seed. Swapping two of them would compare values with the wrong draws.
    const uint32_t colorByte = expected.NextByte();
    const float size = expected.NextFloat();
    const float lifetime = expected.NextFloat();
    const float rotation = expected.NextFloat();
    const uint32_t seed = expected.Next();
    const ParticleStore& store = system.GetParticles();
    ASSERT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.randomSeed[0], seed);
    EXPECT_EQ(PackColor32(store.color[0]), LerpColor32(0u, 0xFFFFFFFFu, colorByte));
    EXPECT_FLOAT_EQ(store.size[0], size);
    EXPECT_FLOAT_EQ(store.inverseStartLifetime[0], 1.0f / (1.0f + lifetime));
    EXPECT_FLOAT_EQ(store.rotationZ[0], rotation) << "sign +1 with randomizeRotationDirection 0";
    // The start speed comes from the particle's own seed and not from the generator, so it adds no
    // sixth draw. The range of 0 to 10 makes it ten times the fraction.
    EXPECT_FLOAT_EQ(store.velocity[0].z, 10.0f * Random01FromSeed(seed - 1767223837u));
    // Comparing one word of the generator's state is enough to notice a missing or an extra draw,
    // since each draw replaces it.
    EXPECT_EQ(initial.random.w, expected.w) << "five draws, no more";
}

TEST_F(ParticleStepTests, GravityIsScaledAndExpressedInTheSimulationSpace)
{
    PhysicsInstalled physics;
    ParticleSystem& system = *m_System;
    system.GetInitialModule().gravityModifier = 0.5f;
    system.GetParameters().moveWithTransform = false;
    system.EmitFromModules(1);
    ParticleStore& store = system.GetParticles();
    // Clears the start speed so that the velocity afterwards is the effect of gravity alone.
    store.velocity[0] = Vector3f();
    system.GetInitialModule().Update(system.GetParameters(), system.GetRunState(), store, 0, 1, 0.02f, false);
    // Half of -9.81 applied for 0.02 s gives -0.0981.
    EXPECT_FLOAT_EQ(store.velocity[0].y, -0.0981f);
    EXPECT_EQ(store.velocity[0].x, 0.0f);

    // In local space under an emitter turned +90 degrees about z, world down is local -x.
    system.GetParameters().moveWithTransform = true;
    system.GetInitialModule().gravityModifier = 1.0f;
    system.GetGameObject().GetTransform()->SetLocalRotation(
        AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), 1.5707964f));
    // A zero-length preparation brings the emitter's new rotation into the run state, which
    // GetGravity reads, without advancing time.
    system.PrepareUpdate(0.0f);
    const Vector3f gravity = system.GetInitialModule().GetGravity(system.GetParameters(), system.GetRunState());
    // Turning local (-1, 0, 0) by +90 degrees about z gives (0, -1, 0), so a pull along local -x
    // is a pull downwards in the world.
    EXPECT_NEAR(gravity.x, -9.81f, 1e-4f);
    EXPECT_NEAR(gravity.y, 0.0f, 1e-4f);

    system.GetInitialModule().gravityModifier = 0.0f;
    EXPECT_EQ(SqrMagnitude(system.GetInitialModule().GetGravity(system.GetParameters(), system.GetRunState())), 0.0f);
}

// The only test that asks for gravity without a physics module: the warning is once per process.
TEST_F(ParticleStepTests, WithoutPhysicsTheDefaultGravityIsUsedAndTheWarningLoggedOnce)
{
    // Two systems ask in turn, so a single message shows that the warning is not kept per system.
    // A test that asked for gravity without PhysicsInstalled earlier in the same process would use
    // the warning up and make this count 0.
    ParticleSystem& other = NewSystem("Other");
    for (ParticleSystem* system : {m_System, &other})
    {
        system->GetInitialModule().gravityModifier = 1.0f;
        system->GetParameters().moveWithTransform = false;
        const Vector3f gravity = system->GetInitialModule().GetGravity(system->GetParameters(), system->GetRunState());
        EXPECT_EQ(gravity.y, -9.81f);
    }
    EXPECT_EQ(CountMessages("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a "
                            "default value for gravity. Disable stripping in Player Settings to fix this."),
        1);
}

TEST(InitialModuleTests, StoredStartLifetimesAreClamped)
{
    struct Case
    {
        float stored, checked;
    };
    // The first two cases fall outside the allowed range and move to its ends, 0.05 and 100000;
    // the third lies inside and must stay as it is.
    for (const Case& c : {Case {0.0f, 0.05f}, Case {1e9f, 100000.0f}, Case {3.0f, 3.0f}})
    {
        InitialModule module;
        module.startLifetime.scalar = c.stored;
        module.CheckConsistency();
        EXPECT_EQ(module.startLifetime.scalar, c.checked) << c.stored;
    }
}

TEST_F(ParticleStepTests, ABatchSkipsParticlesPastTheirLifetimeButStillDrawsForThem)
{
    ParticleSystem& system = *m_System;
    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime = MinMaxCurve(0.8f);
    EmissionBatch batch;
    batch.birthTime = 1.0f;
    // Rate particle i is 0.5 + 0.2 * i seconds old. Against a lifetime of 0.8 s the first two
    // live, at 62.5% and 87.5%, and the next two are skipped. The fifth lies past the rate count
    // and takes the base age.
    batch.age = 0.5f;
    batch.spacing = 0.2f;
    batch.count = 5;
    batch.rateCount = 4;
    XorShiftRandom expected = initial.random;
    initial.StartBatch(system.GetParameters(), system.GetRunState(), system.GetParticles(), batch);
    // Rate particles aged 0.5, 0.7, 0.9 and 1.1; the burst particle 0.5.
    const ParticleStore& store = system.GetParticles();
    ASSERT_EQ(store.Count(), 3u);
    EXPECT_FLOAT_EQ(store.agePercent[0], 62.5f);
    EXPECT_NEAR(store.agePercent[1], 87.5f, 1e-4f);
    EXPECT_FLOAT_EQ(store.agePercent[2], 62.5f);
    // The terms follow the particles in order: two kept, two skipped, and the kept burst particle,
    // 23 draws in all. Skipped particles must still draw, or later particles would get different
    // values.
    for (int draw = 0; draw < 5 + 5 + 4 + 4 + 5; ++draw)
        expected.Next();
    EXPECT_EQ(initial.random.w, expected.w) << "four draws for each skipped particle";
    EXPECT_EQ(store.position.capacity() % 64, 0u);
}

TEST_F(ParticleStepTests, TheSceneWindZonesPushTheParticles)
{
    ParticleSystem& system = *m_System;
    system.GetInitialModule().startLifetime = MinMaxCurve(10.0f);
    // With no start speed, any velocity in this test comes from the wind.
    system.GetInitialModule().startSpeed = MinMaxCurve(0.0f);
    system.GetEmissionModule().enabled = false;
    system.GetExternalForcesModule().enabled = true;
    StartPlaying(system);
    system.EmitFromModules(1);
    ParticleStore& store = system.GetParticles();
    ASSERT_EQ(store.Count(), 1u);
    Update(system, 0.02f);
    EXPECT_EQ(store.velocity[0], Vector3f()) << "no zones: nothing";

    Radir::GameObject& zoneObject = NewParticleGameObject("Wind");
    // Registered at once, before an assertion can leave the test, so TearDown removes the zone and
    // later tests do not feel its wind.
    m_GameObjects.push_back(&zoneObject);
    Transform& zoneTransform = *zoneObject.GetTransform();
    zoneTransform.SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    zoneTransform.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    CoreString error;
    auto* zone = static_cast<WindZone*>(AddComponent(zoneObject, WindZone::kClassID, nullptr, &error));
    ASSERT_NE(zone, nullptr) << error.c_str();
    zone->m_MainStrength = 2.0f;
    zone->m_PulseMagnitude = 0.5f;
    zone->m_PulseFrequency = 1.0f;

    // The records: one per zone in the list, with the pulse at the time since the level loaded.
    StepClock(0.5f);
    const float t = float(m_Time->GetTimeSinceSceneLoad());
    ASSERT_GT(t, 0.0f);
    // A separate run state is filled by hand, because an update releases its own records before it
    // returns. The calls go in order: allocate, prepare, then free.
    ParticleSystemRunState records;
    ExternalForcesModule::AllocateWindZones(records);
    ExternalForcesModule::PrepareWindZones(records);
    ASSERT_EQ(records.windZones.size(), 1u);
    const WindZoneRecord& record = records.windZones[0];
    EXPECT_EQ(record.mode, WindZoneRecord::kDirectional);
    EXPECT_EQ(record.radius, zone->m_Radius);
    EXPECT_NEAR(record.position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(record.direction.x, 1.0f, 1e-5f) << "the forward axis";
    EXPECT_EQ(record.strength, ExternalForcesModule::PulsedStrength(2.0f, 0.5f, 1.0f, t));
    // Rules out a record whose pulse was evaluated at time 0.
    EXPECT_NE(record.strength, ExternalForcesModule::PulsedStrength(2.0f, 0.5f, 1.0f, 0.0f));
    ExternalForcesModule::FreeWindZones(records);

    // Through an update: a directional push along +x, and the records gone at its end.
    zone->m_PulseMagnitude = 0.0f;
    Update(system, 0.02f);
    EXPECT_NEAR(store.velocity[0].x, 2.0f * 0.02f, 1e-6f);
    EXPECT_NEAR(store.velocity[0].z, 0.0f, 1e-6f);
    EXPECT_TRUE(system.GetRunState().windZones.empty());

    // A disabled zone leaves the list; a spherical one pulls toward its centre within its radius.
    zone->SetEnabled(false);
    ExternalForcesModule::AllocateWindZones(records);
    EXPECT_TRUE(records.windZones.empty());
    zone->m_Mode = WindZone::kSpherical;
    zone->m_Radius = 10.0f;
    zone->SetEnabled(true);
    // The earlier directional push is still in the velocity, so the spherical zone is measured as
    // a difference.
    const Vector3f before = store.velocity[0];
    Update(system, 0.02f);
    // The pull fades with the square of the distance relative to the radius. At half the radius of
    // 10 it would add 2 * (1 - 0.25) * 0.02 = 0.03 along x.
    const float s = Magnitude(store.position[0] - Vector3f(5.0f, 0.0f, 0.0f)) / 10.0f;
    EXPECT_NEAR(store.velocity[0].x - before.x, 2.0f * (1.0f - s * s) * 0.02f, 1e-5f);
}
