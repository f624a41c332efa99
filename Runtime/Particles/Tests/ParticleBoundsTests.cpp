/*
 * Checks the box a particle system computes for itself, from its particles or from its settings
 * alone, and the decisions tied to it: culling, catching up and whether the system may be
 * simulated in closed form. The tests write settings, particle rows and run state directly, call
 * one stage such as ComputeBounds or PrepareUpdate, and read the result from the run state. The
 * run state is held by reference, so it shows the last computation; after a change the stage has
 * to be called again before the next expectation.
 */
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/Tests/ParticleSimulationTest.h"
#include "Runtime/Player/Tests/GravityOnlyPhysics.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

namespace
{
using ParticleBoundsTests = ParticleSimulationTest;

} // namespace

// The margin is 0.71 per unit of size, just over half the diagonal of a unit square (0.7071), so a
// billboard turned to any angle stays inside. It is taken from the start size and the size module;
// the rows' own sizes are not set here.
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
    // Start size 1 times the size curve's 2 gives a margin of 1.42, added outside the lowest and
    // highest coordinate on each axis, whichever particle holds it.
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
    // A zero step brings the moved emitter into the run state without advancing the simulation.
    system.PrepareUpdate(0.0f);
    Vector3f center, extent;
    system.GetWorldBounds(center, extent);
    // The local box runs from -1.71 to 4.71 in x: centre 1.5, half width 3.21. Moving the emitter
    // by 10 shifts the centre and leaves the extent as it was.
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
    // Sent by hand once both links exist, so the walk up from the grandchild passes the child and
    // reaches the root. The root's value is expected in the child too, although only the
    // grandchild is notified here.
    grandchild.OnTransformChanged(kParentChanged);
    EXPECT_FALSE(child.GetParameters().playOnAwake);
    EXPECT_FALSE(grandchild.GetParameters().playOnAwake);

    root.GetParameters().playOnAwake = true;
    // The second flag says that the parent change happened higher up. The root's new value must
    // then stay where it is.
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
    // Start size 0 removes the margin, which allows exact comparisons below.
    initial.startSize = MinMaxCurve(0.0f);
    system.GetParticles().Resize(1);
    // A decoy: a box built from the particles would reach x = 100.
    system.GetParticles().position[0] = Vector3f(100.0f, 0.0f, 0.0f);
    system.ComputeBounds(system.GetParticles());
    const ParticleSystemRunState& state = system.GetRunState();
    EXPECT_EQ(state.boundsMin, Vector3f(0.0f, 0.0f, 0.0f)) << "not from the particles";
    EXPECT_EQ(state.boundsMax, Vector3f(0.0f, 0.0f, 6.0f)) << "lifetime times speed along z";

    // A box shape travelling along +z.
    system.GetShapeModule().enabled = true;
    system.GetShapeModule().type = ShapeModule::kBox;
    system.ComputeBounds(system.GetParticles());
    // The box shape lets particles start up to 0.5 from the centre on each axis. That widens the
    // box on every side, and the travel of 2 * 3 = 6 along z then ends at 6.5.
    EXPECT_EQ(state.boundsMin, Vector3f(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(state.boundsMax, Vector3f(0.5f, 0.5f, 6.5f));
}

TEST_F(ParticleBoundsTests, VelocityAndForceModulesWidenTheAnalyticBox)
{
    ParticleSystem& system = *m_System;
    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime = MinMaxCurve(3.0f);
    initial.startSpeed = MinMaxCurve(0.0f);
    initial.startSize = MinMaxCurve(0.0f);
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    velocity.x = MinMaxCurve(-1.0f);
    velocity.y = MinMaxCurve(0.0f);
    velocity.z = MinMaxCurve(0.0f);
    ForceModule& force = system.GetForceModule();
    force.enabled = true;
    force.x = MinMaxCurve(0.0f);
    force.y = MinMaxCurve(2.0f);
    force.z = MinMaxCurve(0.0f);
    // Eligibility is kept as a flag in the run state. Modules edited directly do not refresh it,
    // so the test computes it again before relying on the analytic box.
    system.GetRunState().proceduralAllowed = system.ComputeProceduralEligibility();
    ASSERT_TRUE(system.CanSimulateProcedurally());
    system.ComputeBounds(system.GetParticles());
    const ParticleSystemRunState& state = system.GetRunState();
    // Velocity -1 for 3 s; the key-frame form's last segment reaches on to 1.01.
    EXPECT_NEAR(state.boundsMin.x, -3.03f, 1e-4f);
    // The particles start at the origin and the box keeps that point, so the sides the modules do
    // not push toward stay at 0.
    EXPECT_EQ(state.boundsMax.x, 0.0f);
    EXPECT_EQ(state.boundsMin.y, 0.0f);
    EXPECT_NEAR(state.boundsMax.y, 9.0f, 1e-4f) << "force 2 for 3 s: 2 * 9 / 2";
}

// A stretched billboard trails behind its particle by a length that depends on its velocity.
// Settings alone do not bound that, so this render mode turns the procedural path off and the box
// is built from the rows.
TEST_F(ParticleBoundsTests, StretchedBillboardsAreBoundedByTheirParticlesAndTails)
{
    ParticleSystem& system = *m_System;
    ParticleSystemRenderer* renderer = system.FindRenderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(system.CanSimulateProcedurally());
    ParticleRenderParameters& parameters = renderer->GetParameters();
    parameters.m_RenderMode = ParticleRenderParameters::kStretchedBillboard;
    parameters.m_VelocityScale = 0.5f;
    parameters.m_LengthScale = 2.0f;
    // Only the renderer's parameters have changed since the assertion above. The answer follows
    // the render mode at once, with no new eligibility computation.
    EXPECT_FALSE(system.CanSimulateProcedurally());
    system.GetInitialModule().startSize = MinMaxCurve(0.0f);
    ParticleStore& store = system.GetParticles();
    store.Resize(2);
    store.position[0] = Vector3f(1.0f, 0.0f, 0.0f);
    store.velocity[0] = Vector3f(0.0f, 0.0f, 4.0f);
    store.size[0] = 1.0f;
    store.position[1] = Vector3f(-1.0f, 0.0f, 0.0f); // at rest: no tail
    system.ComputeBounds(store);
    const ParticleSystemRunState& state = system.GetRunState();
    // Back by 4 * 0.5 and by the length scale times the size, slightly more than 2.
    EXPECT_NEAR(state.boundsMin.z, -4.0f, 0.01f);
    // The strict bound pins the slight excess: the box may be a little too long but must not cut
    // the tail.
    EXPECT_LT(state.boundsMin.z, -4.0f);
    // The tail lies opposite to the velocity, so nothing is added ahead of the particle at z = 0.
    EXPECT_EQ(state.boundsMax.z, 0.0f);
    EXPECT_EQ(state.boundsMin.x, -1.0f);
}

// While culled, a system is not stepped. On being seen again it either makes up the missed time
// or, if its run would have ended meanwhile, is emptied and marked for a restart.
TEST_F(ParticleBoundsTests, ACulledSystemCatchesUpOrIsClearedWhenSeenAgain)
{
    struct Case
    {
        const char* name;
        bool looping;
        float length;
        float time;
        // Seconds between the moment of culling and now.
        double culledFor;
        bool cleared;
        // Compared only when the system is not cleared.
        float timeAfter;
    };
    const Case cases[] = {
        {"looping: the elapsed time modulo the cycle", true, 5.0f, 0.0f, 12.5, false, 2.5f},
        {"not looping, still running", false, 5.0f, 1.0f, 2.0, false, 3.0f},
        // 1 + 5 > 2 + 3 (duration and start lifetime): the run would be over.
        {"not looping, over", false, 2.0f, 1.0f, 5.0, true, 0.0f},
    };
    // 12.5 s in a loop of 5 s leaves 2.5. A single run at 1 s that missed 2 s stands at 3, still
    // short of its end at 5 + 3. The last run would stand at 6, past 2 + 3 = 5, and so is cleared.
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem(c.name);
        system.GetParameters().looping = c.looping;
        system.GetParameters().lengthInSec = c.length;
        system.GetInitialModule().startLifetime = MinMaxCurve(3.0f);
        // With emission off, the row placed below is the only particle, and the count tells
        // whether the store was cleared.
        system.GetEmissionModule().enabled = false;
        ParticleSystemRunState& state = system.GetRunState();
        state.playing = true;
        // The state of a system already in the middle of its run. A pending restart or first
        // update would reset the time under test.
        state.needsRestart = false;
        state.firstUpdate = false;
        state.time = c.time;
        system.GetParticles().Resize(1);
        // A lifetime of 100 s outlasts every absence in the table, so the particle cannot die of
        // age during the catch-up and be mistaken for a clear.
        system.GetParticles().inverseStartLifetime[0] = 1.0f / 100.0f;
        state.culled = true;
        // Measured on the time manager's clock, so the elapsed time comes out as culledFor without
        // any waiting.
        state.culledTime = m_Time->GetCurTime() - c.culledFor;
        system.RendererBecameVisible();
        EXPECT_FALSE(state.culled) << c.name;
        EXPECT_EQ(system.GetParticles().Count() == 0, c.cleared) << c.name;
        if (c.cleared)
        {
            EXPECT_TRUE(state.needsRestart) << c.name;
        }
        else
        {
            EXPECT_NEAR(state.time, c.timeAfter, 1e-3f) << c.name;
            EXPECT_TRUE(state.playing) << c.name;
        }
    }

    // A renderer outside the renderer scene never suspends its system.
    ParticleSystem& system = NewSystem("Unregistered");
    ASSERT_NE(system.FindRenderer(), nullptr);
    ASSERT_FALSE(system.FindRenderer()->IsInScene());
    // Playing is set so that the system is not left unculled merely because it was idle.
    system.GetRunState().playing = true;
    system.RendererBecameInvisible();
    EXPECT_FALSE(system.GetRunState().culled);
}

// Rows simulated procedurally are placed from their age in closed form. A step-by-step sum would
// drift from the parabola by an amount that depends on the step, so a short and a long step are
// both held to the same formula.
TEST_F(ParticleBoundsTests, ProceduralRowsFollowTheKinematicPathWhateverTheSubstep)
{
    GravityOnlyPhysics physics;
    SetIPhysics(&physics);
    for (float dt : {0.5f, 2.0f})
    {
        ParticleSystem& system = NewSystem("Procedural");
        system.GetInitialModule().gravityModifier = 1.0f;
        system.GetInitialModule().startLifetime = MinMaxCurve(10.0f);
        system.GetInitialModule().startSpeed = MinMaxCurve(2.0f);
        system.GetEmissionModule().enabled = true;
        system.GetEmissionModule().rate = MinMaxCurve(10.0f);
        ASSERT_TRUE(system.CanSimulateProcedurally());
        system.GetRunState().playing = true;
        system.GetRunState().firstUpdate = true;
        system.PrepareUpdate(dt);
        // PrepareUpdate comes first: it readies the run state that Step and the gravity lookup
        // below read.
        system.Step(system.GetParticles(), false, true, 0, dt);
        const ParticleStore& store = system.GetParticles();
        ASSERT_GT(store.Count(), 0u) << dt;
        const Vector3f g = system.GetInitialModule().GetGravity(system.GetParameters(), system.GetRunState());
        for (size_t i = 0; i < store.Count(); ++i)
        {
            // Age in seconds: percent to fraction, then times the lifetime. At 5 percent of 10 s
            // this is 5 * 0.01 / 0.1 = 0.5.
            const float a = store.agePercent[i] * 0.01f / store.inverseStartLifetime[i];
            const Vector3f v = store.velocity[i] - g * a; // the start velocity
            // Each row is checked against its own age and start velocity, so the test need not
            // know when it was emitted.
            const Vector3f expected = v * a + g * (0.5f * a * a);
            EXPECT_NEAR(store.position[i].y, expected.y, 1e-4f) << dt << " " << i;
            EXPECT_NEAR(store.position[i].z, expected.z, 1e-4f) << dt << " " << i;
            // Taking gravity times age off the velocity must leave the start speed of 2, which
            // shows that gravity was applied exactly once over the whole age.
            EXPECT_NEAR(Magnitude(v), 2.0f, 1e-4f) << dt << " " << i;
        }
    }
    // The physics object lives on this stack frame, so the global pointer is cleared before it
    // goes away.
    SetIPhysics(nullptr);
}

// A culled system gets no regular update, yet its world box has to move with the transform, or
// visibility would be judged at the old place.
TEST_F(ParticleBoundsTests, ACulledSystemsBoundsFollowItsMovedEmitter)
{
    ParticleSystem& system = *m_System;
    system.GetInitialModule().startSize = MinMaxCurve(0.0f);
    system.GetInitialModule().startSpeed = MinMaxCurve(0.0f);
    // Records the emitter at the origin before the system is culled, giving the last expectation a
    // known old position.
    system.PrepareUpdate(0.0f);
    system.GetRunState().culled = true;
    system.GetGameObject().GetTransform()->SetLocalPosition(Vector3f(0.0f, 7.0f, 0.0f));
    system.OnTransformChanged(kPositionChanged);
    const AABB& bounds = system.FindRenderer()->GetWorldParticleAABB();
    EXPECT_FLOAT_EQ(bounds.m_Center.y, 7.0f) << "the renderer sees the moved box";
    EXPECT_EQ(system.GetRunState().localToWorld.GetPosition().y, 0.0f) << "the run state keeps its emitter";
}

TEST_F(ParticleBoundsTests, ProceduralEligibilityByModuleSettings)
{
    // Ten keys make nine segments, one of the lengths the closed form does not take.
    AnimationCurve tenKeys;
    for (int i = 0; i < 10; ++i)
    {
        const Keyframe key(float(i) / 9.0f, float(i));
        tenKeys.AddKey(key);
    }
    struct Case
    {
        const char* name;
        // A plain function pointer: the lambdas in the table capture nothing, so the long curve is
        // handed in as an argument.
        void (*configure)(ParticleSystem&, const AnimationCurve&);
        bool eligible;
    };
    const Case cases[] = {
        {"defaults", [](ParticleSystem&, const AnimationCurve&) {}, true},
        {"world space", [](ParticleSystem& s, const AnimationCurve&) { s.GetParameters().moveWithTransform = false; },
            false},
        {"emission by distance", [](ParticleSystem& s, const AnimationCurve&) { s.GetEmissionModule().m_Type = 1; },
            false},
        {"clamp velocity", [](ParticleSystem& s, const AnimationCurve&) { s.GetClampVelocityModule().enabled = true; },
            false},
        {"external forces",
            [](ParticleSystem& s, const AnimationCurve&) { s.GetExternalForcesModule().enabled = true; }, false},
        {"rotation by speed",
            [](ParticleSystem& s, const AnimationCurve&) { s.GetRotationBySpeedModule().enabled = true; }, false},
        {"constant velocity and force",
            [](ParticleSystem& s, const AnimationCurve&)
            {
                s.GetVelocityModule().enabled = true;
                s.GetForceModule().enabled = true;
            },
            true},
        {"force randomized per frame",
            [](ParticleSystem& s, const AnimationCurve&)
            {
                s.GetForceModule().enabled = true;
                s.GetForceModule().randomizePerFrame = true;
            },
            false},
        {"a velocity curve of nine segments",
            [](ParticleSystem& s, const AnimationCurve& keys)
            {
                s.GetVelocityModule().enabled = true;
                s.GetVelocityModule().y.maxCurve = keys;
            },
            false},
        {"a rotation x curve too long, without separate axes",
            [](ParticleSystem& s, const AnimationCurve& keys)
            {
                // Without separate axes the module's x curve is not used, so its length does not
                // count. The next case differs only in the separateAxes flag and becomes
                // ineligible.
                s.GetRotationModule().enabled = true;
                s.GetRotationModule().x.maxCurve = keys;
            },
            true},
        {"the same with separate axes",
            [](ParticleSystem& s, const AnimationCurve& keys)
            {
                s.GetRotationModule().enabled = true;
                s.GetRotationModule().separateAxes = true;
                s.GetRotationModule().x.maxCurve = keys;
            },
            false},
    };
    for (const Case& c : cases)
    {
        // A fresh system per case keeps one case's settings out of the next.
        ParticleSystem& system = NewSystem(c.name);
        c.configure(system, tenKeys);
        EXPECT_EQ(system.ComputeProceduralEligibility(), c.eligible) << c.name;
    }
}
