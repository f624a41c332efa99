#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/Tests/ParticleSimulationTest.h"

#include <gtest/gtest.h>

namespace
{
using ParticleBoundsTests = ParticleSimulationTest;
} // namespace

TEST_F(ParticleBoundsTests, TheBoxSpansTheParticlesGrownByTheSizeMargin)
{
    ParticleSystem& system = *m_System;
    // Not procedural: bounded by its particles.
    system.GetRunState().proceduralDisabled = true;
    system.ComputeBounds(system.GetParticles());
    const ParticleSystemRunState& state = system.GetRunState();
    EXPECT_FLOAT_EQ(state.boundsMin.x, -0.71f) << "no particles: a zero box with the margin of start size 1";
    EXPECT_FLOAT_EQ(state.boundsMax.z, 0.71f);

    ParticleStore& store = system.GetParticles();
    store.Resize(2);
    store.position[0] = Vector3f(-1.0f, 2.0f, 3.0f);
    store.position[1] = Vector3f(4.0f, -5.0f, 6.0f);
    system.GetSizeModule().enabled = true;
    system.GetSizeModule().curve = MinMaxCurve(2.0f);
    system.ComputeBounds(store);
    EXPECT_FLOAT_EQ(state.boundsMin.x, -1.0f - 1.42f);
    EXPECT_FLOAT_EQ(state.boundsMin.y, -5.0f - 1.42f);
    EXPECT_FLOAT_EQ(state.boundsMax.z, 6.0f + 1.42f);
    // A disabled module takes no part.
    system.GetSizeModule().enabled = false;
    system.ComputeBounds(store);
    EXPECT_FLOAT_EQ(state.boundsMax.x, 4.71f);

    // In local space the box follows the emitter into the world.
    system.GetGameObject().GetTransform()->SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    system.PrepareUpdate(0.0f);
    Vector3f center, extent;
    system.GetWorldBounds(center, extent);
    EXPECT_FLOAT_EQ(center.x, 11.5f);
    EXPECT_FLOAT_EQ(extent.x, 3.21f);
}

TEST_F(ParticleBoundsTests, AReparentedSystemTakesTheChainsPlayOnAwake)
{
    ParticleSystem& root = *m_System;
    ParticleSystem& child = NewSystem("Child");
    ParticleSystem& grandchild = NewSystem("Grandchild");
    root.GetParameters().playOnAwake = false;
    Transform& rootTransform = *root.GetGameObject().GetTransform();
    Transform& childTransform = *child.GetGameObject().GetTransform();
    childTransform.SetParent(&rootTransform);
    grandchild.GetGameObject().GetTransform()->SetParent(&childTransform);
    grandchild.OnTransformChanged(kParentChanged);
    EXPECT_FALSE(child.GetParameters().playOnAwake);
    EXPECT_FALSE(grandchild.GetParameters().playOnAwake);

    root.GetParameters().playOnAwake = true;
    grandchild.OnTransformChanged(kParentChanged | kChangedThroughAncestor);
    EXPECT_FALSE(child.GetParameters().playOnAwake) << "only a system's own re-parenting takes the chain's value";
}

TEST_F(ParticleBoundsTests, AProceduralSystemIsBoundedByItsSettings)
{
    ParticleSystem& system = *m_System;
    ASSERT_TRUE(system.CanSimulateProcedurally());
    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime = MinMaxCurve(2.0f);
    initial.startSpeed = MinMaxCurve(3.0f);
    initial.startSize = MinMaxCurve(0.0f);
    system.GetParticles().Resize(1);
    system.GetParticles().position[0] = Vector3f(100.0f, 0.0f, 0.0f);
    system.ComputeBounds(system.GetParticles());
    const ParticleSystemRunState& state = system.GetRunState();
    EXPECT_EQ(state.boundsMin, Vector3f(0.0f, 0.0f, 0.0f)) << "not from the particles";
    EXPECT_EQ(state.boundsMax, Vector3f(0.0f, 0.0f, 6.0f)) << "lifetime times speed along z";

    // A box shape travelling along +z.
    system.GetShapeModule().enabled = true;
    system.GetShapeModule().type = ShapeModule::kBox;
    system.ComputeBounds(system.GetParticles());
    EXPECT_EQ(state.boundsMin, Vector3f(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(state.boundsMax, Vector3f(0.5f, 0.5f, 6.5f));
}
