#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/ParticleUpdateJobs.h"
#include "Runtime/Particles/Tests/ParticleSimulationTest.h"

#include <gtest/gtest.h>

namespace
{
class ParticleSubEmitterTests : public ParticleSimulationTest
{
protected:
    void TearDown() override
    {
        SyncParticleJobs();
        ParticleSimulationTest::TearDown();
    }
    // A parent that emits nothing by rate, with the sub module on.
    ParticleSystem& Parent()
    {
        ParticleSystem& parent = *m_System;
        parent.GetEmissionModule().rate = MinMaxCurve(0.0f);
        parent.GetSubModule().enabled = true;
        return parent;
    }
    // A sub-system that emits only a burst of n at time 0.
    ParticleSystem& BurstChild(const char* name, uint16_t n)
    {
        ParticleSystem& child = NewSystem(name);
        EmissionModule& emission = child.GetEmissionModule();
        emission.rate = MinMaxCurve(0.0f);
        emission.m_BurstCount = 1;
        emission.burstTimes[0] = 0.0f;
        emission.burstMinCounts[0] = emission.burstMaxCounts[0] = n;
        return child;
    }
};

void Refer(PPtr<ParticleSystemReference>& reference, ParticleSystem& system)
{
    reference.SetInstanceID(system.GetInstanceID());
}
} // namespace

TEST_F(ParticleSubEmitterTests, OnlyTheSecondDeathReferenceMakesItTheFirstEntry)
{
    ParticleSystem& parent = Parent();
    ParticleSystem& child = NewSystem("Child");
    Refer(parent.GetSubModule().subEmitterDeath1, child);
    ParticleSystem* out[2] = {};
    EXPECT_EQ(parent.GetSubModule().CollectDeath(out), 1);
    EXPECT_EQ(out[0], &child);
    EXPECT_EQ(parent.GetSubModule().Count(kSubEmitterDeath), 1);
    EXPECT_EQ(parent.GetSubModule().Count(kSubEmitterBirth), 0);
    EXPECT_EQ(parent.GetSubModule().Count(3), 0);
    ParticleSystem* all[6] = {};
    EXPECT_EQ(parent.GetSubModule().CollectAll(all), 1);

    // Its deaths are recorded under index 0 of the death list, which names it.
    EmissionModule& emission = child.GetEmissionModule();
    emission.rate = MinMaxCurve(0.0f);
    emission.m_BurstCount = 1;
    emission.burstTimes[0] = 0.0f;
    emission.burstMinCounts[0] = emission.burstMaxCounts[0] = 1;
    parent.GetInitialModule().startLifetime = MinMaxCurve(0.05f);
    parent.EmitFromModules(1);
    Frame(0.1f);
    EXPECT_EQ(child.GetParticles().Count(), 1u);
}

TEST_F(ParticleSubEmitterTests, EveryDyingParticleFiresItsDeathBurstAtTheSyncPoint)
{
    ParticleSystem& parent = Parent();
    parent.GetInitialModule().startLifetime = MinMaxCurve(0.15f);
    ParticleSystem& child = BurstChild("Death", 10);
    Refer(parent.GetSubModule().subEmitterDeath, child);
    parent.EmitFromModules(3);

    Frame(0.1f);
    EXPECT_EQ(child.GetParticles().Count(), 0u);
    EXPECT_TRUE(child.GetRunState().drivenAsSubEmitter);
    EXPECT_TRUE(child.GetRunState().stopEmitting) << "a sub-system never emits on its own";
    Frame(0.1f);
    EXPECT_EQ(parent.GetParticles().Count(), 0u);
    EXPECT_EQ(child.GetParticles().Count(), 30u) << "a burst of 10 for each of the three deaths";
    EXPECT_TRUE(child.GetRunState().playing) << "its store was empty: it joins the playing list";
    EXPECT_GE(child.m_PlayingIndex, 0);

    // A rate alone emits rate * 1e-4 per death: the fresh carry never reaches one particle.
    ParticleSystem& rated = NewSystem("Rated");
    rated.GetEmissionModule().rate = MinMaxCurve(100.0f);
    Refer(parent.GetSubModule().subEmitterDeath, rated);
    parent.EmitFromModules(3);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(rated.GetParticles().Count(), 0u);
}

TEST_F(ParticleSubEmitterTests, AnUpdateOnTheMainThreadSpawnsIntoTheStagingStore)
{
    ParticleSystem& parent = Parent();
    parent.GetInitialModule().startLifetime = MinMaxCurve(0.05f);
    parent.GetParameters().moveWithTransform = false;
    parent.GetGameObject().GetTransform()->SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    ParticleSystem& child = BurstChild("Death", 2);
    child.GetParameters().moveWithTransform = false;
    Refer(parent.GetSubModule().subEmitterDeath, child);
    parent.EmitFromModules(1);
    Update(parent, 0.1f);
    EXPECT_EQ(child.GetPendingParticles().Count(), 2u);
    EXPECT_EQ(child.GetParticles().Count(), 0u);
    // World positions: the parent particle died where the emitter put it.
    EXPECT_NEAR(child.GetPendingParticles().position[0].x, 5.0f, 0.5f);
    child.MergePendingParticles();
    EXPECT_EQ(child.GetParticles().Count(), 2u);
}

TEST_F(ParticleSubEmitterTests, BirthSubEmittersWaitForTheirStartDelayOnEachParticle)
{
    ParticleSystem& parent = Parent();
    ParticleSystem& child = NewSystem("Trail");
    child.GetEmissionModule().rate = MinMaxCurve(100.0f);
    child.GetParameters().startDelay = MinMaxCurve(0.5f);
    Refer(parent.GetSubModule().subEmitterBirth, child);
    parent.EmitFromModules(2);
    for (int frame = 0; frame < 4; ++frame)
        Frame(0.1f);
    EXPECT_EQ(child.GetParticles().Count(), 0u) << "the parents are younger than the delay";
    EXPECT_EQ(parent.GetParticles().extraChannelCount, 1);
    for (int frame = 0; frame < 3; ++frame)
        Frame(0.1f);
    EXPECT_GT(child.GetParticles().Count(), 0u);
}

namespace
{
// A start size that grows with the cycle, 1 at its start and 2 at its end, and stays 2 after it
// (the keyed form, which clamps past its last key).
MinMaxCurve CycleRamp()
{
    Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 2.0f)};
    keys[0].inSlope = keys[0].outSlope = keys[1].inSlope = keys[1].outSlope = 1.0f;
    MinMaxCurve curve(1.0f);
    curve.minMaxState = kMinMaxCurveCurve;
    curve.maxCurve.Assign(keys, keys + 2);
    curve.maxCurve.SetPostInfinity(kInternalWrapModeClamp);
    curve.isOptimized = false;
    return curve;
}

SubEmitterBirth OneParticleBirth(float time, float timeLeft)
{
    SubEmitterBirth birth;
    birth.kind = kSubEmitterDeath;
    birth.count = 1;
    birth.step = 1e-4f;
    birth.time = time;
    birth.timeLeft = timeLeft;
    return birth;
}
} // namespace

// What the parent simulated after the event is caught up in whole fixed steps (0.02 here); a
// remainder below one step, and a birth from the last sub-step, get none.
TEST_F(ParticleSubEmitterTests, BirthsArePresimulatedInWholeFixedStepsOfTheirTimeLeft)
{
    struct Case
    {
        float timeLeft;
        float age;
    } cases[] = {{0.0f, 0.0f}, {0.019f, 0.0f}, {0.05f, 0.04f}, {0.1f, 0.1f}};
    for (const Case& c : cases)
    {
        ParticleSystem& child = NewSystem("Child");
        child.GetInitialModule().startLifetime = MinMaxCurve(10.0f);
        child.GetInitialModule().startSpeed = MinMaxCurve(0.0f);
        child.SpawnBirth(OneParticleBirth(0.0f, c.timeLeft), false);
        ASSERT_EQ(child.GetParticles().Count(), 1u);
        const float age = child.GetParticles().agePercent[0] * 0.01f / child.GetParticles().inverseStartLifetime[0];
        EXPECT_NEAR(age, c.age, 1e-4f) << "time left " << c.timeLeft;
    }
}

// The emission time of a birth is reduced into a looping sub-system's cycle; a non-looping one
// receives it raw (here past its cycle, where the size curve has ended).
TEST_F(ParticleSubEmitterTests, ALoopingSubSystemReceivesTimesReducedIntoItsCycle)
{
    struct Case
    {
        bool looping;
        float time;
        float size;
    } cases[] = {{true, 2.5f, 1.25f}, {true, 0.5f, 1.25f}, {false, 0.5f, 1.25f}, {false, 2.5f, 2.0f}};
    for (const Case& c : cases)
    {
        ParticleSystem& child = NewSystem("Child");
        child.GetParameters().looping = c.looping;
        child.GetParameters().lengthInSec = 2.0f;
        child.GetInitialModule().startSize = CycleRamp();
        child.SpawnBirth(OneParticleBirth(c.time, 0.0f), false);
        ASSERT_EQ(child.GetParticles().Count(), 1u);
        EXPECT_NEAR(child.GetParticles().size[0], c.size, 1e-3f) << (c.looping ? "looping " : "once ") << c.time;
    }
}

// 600 deaths in one update with two death sub-emitters make 1200 births: the buffer holds 1024
// and the rest are dropped without a message.
TEST_F(ParticleSubEmitterTests, BirthsBeyondTheBufferOf1024AreDropped)
{
    ParticleSystem& parent = Parent();
    parent.GetInitialModule().startLifetime = MinMaxCurve(0.15f);
    ParticleSystem& first = BurstChild("First", 1);
    ParticleSystem& second = BurstChild("Second", 1);
    first.GetInitialModule().maxNumParticles = second.GetInitialModule().maxNumParticles = 10000;
    Refer(parent.GetSubModule().subEmitterDeath, first);
    Refer(parent.GetSubModule().subEmitterDeath1, second);
    parent.EmitFromModules(600);
    ASSERT_EQ(parent.GetParticles().Count(), 600u);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(parent.GetParticles().Count(), 0u);
    EXPECT_EQ(first.GetParticles().Count() + second.GetParticles().Count(), 1024u);
    EXPECT_EQ(first.GetParticles().Count(), 512u) << "births alternate between the two entries";
    EXPECT_EQ(CountMessages(""), 0);
}

// A local-space parent moved away from the origin: its particles' births carry world positions.
TEST_F(ParticleSubEmitterTests, LocalSpaceBirthsCarryWorldPositions)
{
    ParticleSystem& parent = Parent();
    parent.GetInitialModule().startLifetime = MinMaxCurve(0.05f);
    parent.GetInitialModule().startSpeed = MinMaxCurve(0.0f);
    parent.GetParameters().moveWithTransform = true;
    parent.GetGameObject().GetTransform()->SetLocalPosition(Vector3f(0.0f, 7.0f, 0.0f));
    ParticleSystem& child = BurstChild("Death", 1);
    child.GetParameters().moveWithTransform = false;
    Refer(parent.GetSubModule().subEmitterDeath, child);
    parent.EmitFromModules(1);
    Update(parent, 0.1f);
    ASSERT_EQ(child.GetPendingParticles().Count(), 1u);
    EXPECT_NEAR(child.GetPendingParticles().position[0].y, 7.0f, 1e-3f);
}

// Births are recorded by slot while the update job runs; a script may drop a sub-emitter before the
// sync point, and a recorded slot the module no longer has (or never could) spawns nothing.
TEST_F(ParticleSubEmitterTests, BirthsForASlotTheModuleNoLongerHasAreDropped)
{
    ParticleSystem& parent = Parent();
    ParticleSystem& first = BurstChild("First", 1);
    ParticleSystem& second = BurstChild("Second", 1);
    Refer(parent.GetSubModule().subEmitterDeath, first);
    Refer(parent.GetSubModule().subEmitterDeath1, second);
    auto& births = parent.GetRunState().subEmitterBirths;
    for (const int32_t slot : {0, 1, 2, 5, -1})
    {
        SubEmitterBirth birth;
        birth.kind = kSubEmitterDeath;
        birth.slot = slot;
        birth.count = 3;
        births.push_back(birth);
    }
    parent.GetSubModule().subEmitterDeath1 = PPtr<ParticleSystemReference>();
    parent.ProcessSubEmitterBirths();
    EXPECT_EQ(first.GetParticles().Count(), 3u);
    EXPECT_EQ(second.GetParticles().Count(), 0u);
    EXPECT_TRUE(parent.GetRunState().subEmitterBirths.empty());
}
