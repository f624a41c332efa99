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
