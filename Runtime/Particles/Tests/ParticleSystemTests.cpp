/*
 * Checks a particle system as an object: its registration and defaults, reset, the modules and
 * particle store it shares with render jobs, the optional particle arrays, and deactivation.
 * Systems made directly are destroyed by the test that made them, while the one added to a game
 * object goes with its hierarchy. The tests work on the native object without stepping a
 * simulation.
 */
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ColorBySpeedModule.h"
#include "Runtime/Particles/Modules/ColorModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/SizeBySpeedModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/ParticleTemplate.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Flips the flags instead of setting them. On a new system the initial, shape and emission modules
// therefore go off and the other fourteen go on, so a reset has to change the flag of each module
// in the list to restore the defaults.
void EnableEveryModule(ParticleSystem& system)
{
    for (ParticleSystemModule* module : std::initializer_list<ParticleSystemModule*> {&system.GetInitialModule(),
             &system.GetShapeModule(), &system.GetEmissionModule(), &system.GetSizeModule(), &system.GetRotationModule(),
             &system.GetColorModule(), &system.GetUVModule(), &system.GetVelocityModule(),
             &system.GetInheritVelocityModule(), &system.GetForceModule(), &system.GetExternalForcesModule(),
             &system.GetClampVelocityModule(), &system.GetSizeBySpeedModule(), &system.GetRotationBySpeedModule(),
             &system.GetColorBySpeedModule(), &system.GetCollisionModule(), &system.GetSubModule()})
        module->enabled = !module->enabled;
}
} // namespace

TEST(ParticleSystemTests, IsRegisteredAsAComponentAndCreatedByClassID)
{
    EXPECT_TRUE(Object::IsDerivedFromClassID(ParticleSystem::kClassID, Radir::Component::kClassID));
    EXPECT_STREQ(Object::ClassNameOf(ParticleSystem::kClassID), "ParticleSystem");
    ParticleSystem& system = NewParticleSystem();
    // Compared with the plain number, so that changing the class ID constant itself makes the test
    // fail.
    EXPECT_EQ(system.QueryClassID(), 198);
    // -1 means that the system is not in the playing list.
    EXPECT_EQ(system.m_PlayingIndex, -1);
    EXPECT_EQ(system.m_UpdateDeltaTime, 1.0f);
    // One reference is the system's own; a render share adds another.
    EXPECT_EQ(system.GetParticles().referenceCount.load(), 1);
    // Only the initial, shape and emission modules start enabled.
    EXPECT_TRUE(system.GetInitialModule().enabled);
    EXPECT_TRUE(system.GetShapeModule().enabled);
    EXPECT_TRUE(system.GetEmissionModule().enabled);
    EXPECT_FALSE(system.GetColorModule().enabled);
    EXPECT_FALSE(system.GetSubModule().enabled);
    DestroyObjectNow(&system);
}

TEST(ParticleSystemTests, ResetAfterAddRestoresEveryRecordAndKeepsTheRenderer)
{
    Radir::GameObject& gameObject = NewParticleGameObject("Effect");
    CoreString error;
    // Adding through the component path, unlike NewParticleSystem, also brings the renderer that
    // the reset must leave in place.
    auto* system = static_cast<ParticleSystem*>(AddComponent(gameObject, ParticleSystem::kClassID, nullptr, &error));
    ASSERT_NE(system, nullptr) << error.c_str();
    EnableEveryModule(*system);
    // The values from here to the rotation scalar differ from the defaults expected after the
    // reset, for example 9 against 5 for the length and 3 against 1000 for the particle limit, so
    // a record that the reset skipped would show.
    system->GetParameters().lengthInSec = 9.0f;
    system->GetInitialModule().maxNumParticles = 3;
    system->GetShapeModule().radius = 7.0f;
    system->GetCollisionModule().quality = 2;
    system->GetRotationModule().x.scalar = 4.0f;
    // A generator with a known seed makes its state recognisable after the reset; comparing one
    // word of it is enough to tell it from a freshly seeded one.
    const XorShiftRandom shapeRandom = XorShiftRandom::Seeded(99);
    system->GetShapeModule().random = shapeRandom;

    // Capturing starts just before the reset, so messages from adding the component are not
    // counted.
    TransferLogCapture log;
    system->ResetAfterAdd();
    // The renderer added with the system stays the only one; nothing is logged.
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_NE(gameObject.GetComponentExactClass(ParticleSystem::kRendererClassID), nullptr);
    EXPECT_EQ(system->GetParameters().lengthInSec, 5.0f);
    EXPECT_EQ(system->GetInitialModule().maxNumParticles, 1000);
    EXPECT_EQ(system->GetShapeModule().radius, 1.0f);
    EXPECT_EQ(system->GetCollisionModule().quality, 0);
    EXPECT_EQ(system->GetRotationModule().x.scalar, 1.0f);
    EXPECT_TRUE(system->GetInitialModule().enabled);
    EXPECT_TRUE(system->GetShapeModule().enabled);
    EXPECT_TRUE(system->GetEmissionModule().enabled);
    EXPECT_FALSE(system->GetSizeModule().enabled);
    EXPECT_FALSE(system->GetCollisionModule().enabled);
    EXPECT_FALSE(system->GetSubModule().enabled);
    EXPECT_EQ(system->GetShapeModule().random.w, shapeRandom.w) << "the shape keeps its own generator";
    DestroyGameObjectHierarchy(gameObject);
}

// Follows the store's reference count through its life: 1 for the system alone, 2 once the share
// is taken, 1 again after the system is destroyed, and the last one dropped by the release at the
// end. The share must therefore be released exactly once, and nothing may be read through it
// afterwards.
TEST(ParticleSystemTests, ARenderJobKeepsTheSharedModulesAndTheStoreAfterTheSystemIsGone)
{
    ParticleSystem& system = NewParticleSystem();
    ParticleTemplate particle;
    particle.startLifetime = particle.lifetime = 1.0f;
    particle.size = 2.5f;
    system.GetParticles().Append(&particle, 1, Vector3f());
    // The values set here differ from the defaults, so the later reads show that the share carries
    // this system's modules and not fresh ones.
    system.GetColorModule().enabled = true;
    system.GetUVModule().tilesX = 3;
    system.GetSizeBySpeedModule().range = Vector2f(0.5f, 2.0f);

    const ParticleRenderShare share = system.AcquireRenderShare();
    EXPECT_EQ(share.store->referenceCount.load(), 2);
    DestroyObjectNow(&system);

    // Still alive for the job: the address sanitizer would stop on any of these reads otherwise.
    EXPECT_EQ(share.store->referenceCount.load(), 1);
    EXPECT_EQ(share.store->size[0], 2.5f);
    EXPECT_TRUE(share.colorModule->enabled);
    EXPECT_EQ(share.uvModule->tilesX, 3);
    EXPECT_EQ(share.sizeBySpeedModule->range.x, 0.5f);
    EXPECT_TRUE(share.initialModule->enabled);
    // These modules were never switched on, and the share must still hold them, since a job reads
    // their flags to know that.
    EXPECT_FALSE(share.sizeModule->enabled);
    EXPECT_FALSE(share.rotationModule->enabled);
    EXPECT_FALSE(share.rotationBySpeedModule->enabled);
    EXPECT_FALSE(share.colorBySpeedModule->enabled);
    // The job's release is the last one and frees them; the leak checker holds it to that.
    ReleaseParticleRenderShare(share);
}

TEST(ParticleSystemTests, EnsureParticleArraysSwitchesOnWhatEnabledModulesNeed)
{
    ParticleSystem& system = NewParticleSystem();
    // Both modules are set up to need extra arrays but are still disabled, so the first call must
    // leave the arrays off.
    system.GetRotationModule().separateAxes = true;
    system.GetInheritVelocityModule().m_Curve.minMaxState = kMinMaxCurveCurve;
    system.EnsureParticleArrays();
    EXPECT_FALSE(system.GetParticles().has3DRotation) << "a disabled module asks for nothing";
    EXPECT_FALSE(system.GetParticles().hasRotationalSpeed);
    EXPECT_FALSE(system.GetParticles().hasEmitterVelocity);

    // Only the enabled flags change between the two calls, which pins the difference in the result
    // on them.
    system.GetRotationModule().enabled = true;
    system.GetInheritVelocityModule().enabled = true;
    system.EnsureParticleArrays();
    // The live and the pending particles must carry the same optional arrays, or moving particles
    // from one store to the other would lose or misread data.
    for (ParticleStore* store : {&system.GetParticles(), &system.GetPendingParticles()})
    {
        EXPECT_TRUE(store->has3DRotation);
        EXPECT_TRUE(store->hasRotationalSpeed);
        EXPECT_TRUE(store->hasEmitterVelocity);
    }

    ParticleSystem& current = NewParticleSystem();
    current.GetInheritVelocityModule().enabled = true;
    // The same curve state as above but with mode 1, which uses the emitter's present velocity, so
    // no velocity has to be kept with each particle.
    current.GetInheritVelocityModule().m_Mode = 1;
    current.GetInheritVelocityModule().m_Curve.minMaxState = kMinMaxCurveCurve;
    // The initial module starts enabled, so it has to be switched off to show that its rotation3D
    // is then ignored.
    current.GetInitialModule().enabled = false;
    current.GetInitialModule().rotation3D = true;
    current.EnsureParticleArrays();
    EXPECT_FALSE(current.GetParticles().hasEmitterVelocity) << "the current velocity needs no stored one";
    EXPECT_FALSE(current.GetParticles().has3DRotation);
    DestroyObjectNow(&system);
    DestroyObjectNow(&current);
}

TEST(ParticleSystemTests, DeactivateStopsAndClears)
{
    ParticleSystem& system = NewParticleSystem();
    ParticleTemplate particle;
    particle.startLifetime = particle.lifetime = 1.0f;
    // One particle goes into each store, because deactivating has to empty the pending particles
    // as well as the live ones.
    system.GetParticles().Append(&particle, 1, Vector3f());
    system.GetPendingParticles().Append(&particle, 1, Vector3f());
    // Set away from the expected outcome, as is the culled time below, so the checks prove that
    // Deactivate wrote them.
    system.GetRunState().needsRestart = false;
    system.GetRunState().culledTime = 3.0f;
    system.Deactivate(Radir::kNormalDeactivate);
    EXPECT_TRUE(system.GetRunState().needsRestart);
    EXPECT_TRUE(system.GetRunState().stopEmitting);
    EXPECT_EQ(system.GetRunState().culledTime, 0.0f);
    EXPECT_EQ(system.GetParticles().Count(), 0u);
    EXPECT_EQ(system.GetPendingParticles().Count(), 0u);
    DestroyObjectNow(&system);
}
