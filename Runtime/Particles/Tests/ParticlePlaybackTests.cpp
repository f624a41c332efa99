/*
 * Drives one particle system at a time through play, clear, script emits, prewarm, load and shape
 * emission, then reads back its run state, its place on the manager's playing list and the rows of
 * its particle store. Settings go into the modules first, because Play and the emit calls read
 * them to make particles. References to the run state and store are taken once and read again
 * after later calls. The shape tests add meshes and renderers, resolve them into cached triangles,
 * and bracket placement between PrepareUpdate and FinishUpdate.
 */
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/MeshRenderer.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/ParticleEmitParams.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/Tests/ParticleSimulationTest.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"
#include "Runtime/Player/Tests/GravityOnlyPhysics.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using ParticlePlaybackTests = ParticleSimulationTest;

// True needs two records to agree: the system's own index must be non-negative and the manager's
// list must hold its pointer. A false result says only that at least one of them is gone.
bool IsListed(const ParticleSystem& system)
{
    const auto& list = GetParticleSystemManager()->playingSystems;
    return system.m_PlayingIndex >= 0 && std::find(list.begin(), list.end(), &system) != list.end();
}

// CountMessages is given this text, so it has to stay in step with what the system reports when it
// refuses a prewarm.
const char* const kPrecisionMessage
    = "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.";
} // namespace

TEST_F(ParticlePlaybackTests, PlayRestartsTheCycleAndKeepsTheParticles)
{
    ParticleSystem& system = *m_System;
    system.GetEmissionModule().rate = MinMaxCurve(100.0f);
    system.Play(true);
    ASSERT_TRUE(IsListed(system));
    // Five steps of 0.1 make about half a second, enough at 100 per second to have live particles.
    // The later check uses 0.4 as a lower bound, so it does not depend on the exact float sum.
    for (int i = 0; i < 5; ++i)
        Update(system, 0.1f);
    const size_t alive = system.GetParticles().Count();
    ASSERT_GT(alive, 0u);
    ParticleSystemRunState& state = system.GetRunState();
    EXPECT_GT(state.time, 0.4f);

    // The second Play comes with no stop or clear in between. It resets the clock and the loop
    // count but leaves the particle rows alone, so the count must match the one taken just before.
    system.Play(true);
    EXPECT_EQ(state.time, 0.0f);
    EXPECT_EQ(state.loopCount, 0);
    EXPECT_TRUE(state.needsRestart) << "stays set, so every Play restarts";
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(system.GetParticles().Count(), alive);
}

TEST_F(ParticlePlaybackTests, ClearAndDeactivateTakeAStoppingSystemOffTheList)
{
    ParticleSystem& system = *m_System;
    // The system has not been played here. The emit itself has to start it and list it, while
    // stopEmitting keeps the modules from adding more than the 4 particles asked for.
    system.EmitFromModules(4);
    ParticleSystemRunState& state = system.GetRunState();
    EXPECT_TRUE(state.playing);
    EXPECT_TRUE(state.stopEmitting) << "a script emit on a stopped system plays it as stopping";
    EXPECT_TRUE(IsListed(system));
    EXPECT_EQ(system.GetParticles().Count(), 4u);

    // The second argument asks for the playing flag to stay set. With no particles left and
    // emission stopping, the system still leaves the list, so playing and listed are separate
    // states.
    system.Clear(false, true);
    EXPECT_EQ(system.GetParticles().Count(), 0u);
    EXPECT_TRUE(state.playing) << "kept playing on request";
    EXPECT_FALSE(IsListed(system));

    // Puts the system back on the list with emission running, so that both checks after Deactivate
    // see a real change.
    system.Play(true);
    ASSERT_TRUE(IsListed(system));
    system.Deactivate(Radir::kNormalDeactivate);
    EXPECT_FALSE(IsListed(system));
    EXPECT_TRUE(state.stopEmitting);
}

// Zero and a negative count both have to return before the emit starts the system. Otherwise an
// empty system would be left playing and listed.
TEST_F(ParticlePlaybackTests, AnEmitOfNothingDoesNothing)
{
    ParticleSystem& system = *m_System;
    system.EmitFromModules(0);
    system.EmitFromModules(-5);
    EXPECT_FALSE(system.GetRunState().playing);
    EXPECT_FALSE(IsListed(system));
    EXPECT_EQ(system.GetParticles().Count(), 0u);
}

TEST_F(ParticlePlaybackTests, PrewarmSimulatesTheLargestLifetime)
{
    ParticleSystem& system = *m_System;
    system.GetParameters().prewarm = true;
    system.GetParameters().lengthInSec = 1.0f;
    system.GetInitialModule().startLifetime = MinMaxCurve(5.0f);
    system.GetEmissionModule().rate = MinMaxCurve(10.0f);
    float span = 0.0f;
    // The span is written through the second argument and is used only when the call returns true.
    // A lifetime of 5 outlasts the cycle of 1, so 5 seconds must be simulated to fill the system
    // as if it had long been running.
    ASSERT_TRUE(system.ComputePrewarmSpan(0.0f, span));
    EXPECT_FLOAT_EQ(span, 5.0f);

    system.Play(true);
    const ParticleSystemRunState& state = system.GetRunState();
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(state.time, 0.0f) << "the cycle starts from 0 after the prewarm";
    EXPECT_TRUE(IsListed(system));
    const ParticleStore& store = system.GetParticles();
    // The tolerance of 2 covers particles that fall right at either end of the window, just born
    // or about to die.
    EXPECT_NEAR(double(store.Count()), 50.0, 2.0) << "five seconds of particles at 10 per second";
    const float oldest = *std::max_element(store.agePercent.begin(), store.agePercent.end());
    // Ages are percentages of the lifetime, so 95 of 5 seconds is 4.75 seconds. A prewarm of just
    // the 1-second cycle would stop near 20.
    EXPECT_GT(oldest, 95.0f);
}

// Floats near 1e9 are 64 apart, so adding a step of a fraction of a second gives back the same
// number and a stepping loop would never advance. Play has to notice this, report it one time and
// leave the store empty.
TEST_F(ParticlePlaybackTests, APrewarmThatFloatsCannotStepIsRefusedOnce)
{
    ParticleSystem& system = *m_System;
    system.GetParameters().prewarm = true;
    // Larger than validation allows, as a script could set it.
    system.GetParameters().lengthInSec = 1e9f;
    system.GetEmissionModule().rate = MinMaxCurve(10.0f);
    system.Play(true);
    EXPECT_EQ(CountMessages(kPrecisionMessage), 1);
    EXPECT_EQ(system.GetParticles().Count(), 0u);

    // A lifetime so long that adding the cycle no longer changes the window start.
    Messages().clear();
    system.GetParameters().lengthInSec = 1.0f;
    system.GetInitialModule().startLifetime = MinMaxCurve(1e9f);
    // Makes the second Play go through the restart, and so the prewarm, again. The messages were
    // cleared above, so the count of 1 belongs to this Play alone.
    system.GetRunState().needsRestart = true;
    system.Play(true);
    EXPECT_EQ(CountMessages(kPrecisionMessage), 1);
    EXPECT_EQ(system.GetParticles().Count(), 0u);
}

TEST_F(ParticlePlaybackTests, SubEmitterLifetimesCountEachSystemOnce)
{
    ParticleSystem& a = *m_System;
    ParticleSystem& b = NewSystem("B");
    ParticleSystem& c = NewSystem("C");
    a.GetInitialModule().startLifetime = MinMaxCurve(1.0f);
    b.GetInitialModule().startLifetime = MinMaxCurve(2.0f);
    c.GetInitialModule().startLifetime = MinMaxCurve(4.0f);
    // A -> B -> A and B -> C: the cycle must end, and C counts after B.
    a.GetSubModule().enabled = true;
    b.GetSubModule().enabled = true;
    a.GetSubModule().subEmitterBirth = PPtr<ParticleSystemReference>(b.GetInstanceID());
    b.GetSubModule().subEmitterDeath = PPtr<ParticleSystemReference>(a.GetInstanceID());
    b.GetSubModule().subEmitterDeath1 = PPtr<ParticleSystemReference>(c.GetInstanceID());
    // The argument is the time already reached, and the result adds the longest chain of
    // sub-emitters to it. From A that is 1 + 2 for B + 4 for C = 7. From B, starting at 0, the
    // branch to A gives 1 and the branch to C gives 4, so the answer is 4 and not their sum. The
    // link back to A adds nothing the first time.
    EXPECT_FLOAT_EQ(a.MaxSubEmitterLifetime(1.0f), 7.0f);
    EXPECT_FLOAT_EQ(b.MaxSubEmitterLifetime(0.0f), 4.0f);
}

TEST_F(ParticlePlaybackTests, ScriptTemplatesTakeWhatTheScriptLeftFromTheModule)
{
    ParticleSystem& system = *m_System;
    InitialModule& initial = system.GetInitialModule();
    ParticleEmitParams params;
    // The flags, not the values, decide what is taken from the template. A field whose flag is off
    // is filled from the modules, which may cost a random draw.
    params.positionSet = params.velocitySet = params.axisOfRotationSet = params.rotationSet = true;
    params.rotationalSpeedSet = params.sizeSet = params.colorSet = params.randomSeedSet = true;
    params.startLifetimeSet = true;
    params.particle.position = Vector3f(1.0f, 2.0f, 3.0f);
    params.particle.startLifetime = 0.0f;
    params.particle.lifetime = 10.0f;
    params.particle.size = 2.5f;
    // A copy of the generator, so that later draws from the module cannot change it. Comparing one
    // state word before and after is how the test notices a draw.
    const XorShiftRandom before = initial.random;
    system.EmitTemplates(params, 3);
    EXPECT_EQ(initial.random.w, before.w) << "every field given: no draws";
    ParticleStore& store = system.GetParticles();
    ASSERT_EQ(store.Count(), 3u);
    EXPECT_EQ(store.position[0].y, 2.0f);
    // A given lifetime of 0 is raised to the floor drawn lifetimes get.
    EXPECT_EQ(store.inverseStartLifetime[0], 1e5f);
    EXPECT_EQ(system.GetRunState().largestScriptedSize, 2.5f);

    // Only the colour left to the module: one draw per template.
    params.colorSet = false;
    // This copy is advanced by hand, one Next for each of the two templates. Equal state words
    // then show that the module drew exactly as often, which keeps seeded effects repeatable.
    XorShiftRandom expected = initial.random;
    system.EmitTemplates(params, 2);
    expected.Next();
    expected.Next();
    EXPECT_EQ(initial.random.w, expected.w);
}

TEST_F(ParticlePlaybackTests, ScriptEmitsStopAtTheParticleLimit)
{
    ParticleSystem& system = *m_System;
    system.GetInitialModule().maxNumParticles = 20;
    // With 15 alive and a limit of 20, only 5 of the next 18 fit. The store is then full, so the
    // last emit adds none. Script templates and module emits share the same limit.
    system.EmitFromModules(15);
    ParticleEmitParams params;
    system.EmitTemplates(params, 18);
    EXPECT_EQ(system.GetParticles().Count(), 20u);
    system.EmitFromModules(5);
    EXPECT_EQ(system.GetParticles().Count(), 20u);
}

// The same system is loaded twice in a row, so the awake mode is what separates the two results. A
// default load must not start playback by itself.
TEST_F(ParticlePlaybackTests, AfterLoadWithModeZeroNeitherPlaysNorLists)
{
    ParticleSystem& system = *m_System;
    system.OnAfterLoad(kAwakeDefault);
    EXPECT_FALSE(system.GetRunState().playing);
    EXPECT_FALSE(IsListed(system));
    system.OnAfterLoad(kAwakeNewObject);
    EXPECT_TRUE(system.GetRunState().playing) << "plays on awake in a playing world";
    EXPECT_TRUE(IsListed(system));
}

TEST_F(ParticlePlaybackTests, AScriptPositionIsKeptExactlyAndTheRestComesFromTheModules)
{
    ParticleSystem& system = *m_System;
    // The sphere is switched on so that any offset or turn it gave to the first five particles
    // would show. A script position has to bypass the shape for direction as well as for place.
    system.GetShapeModule().enabled = true;
    system.GetShapeModule().type = ShapeModule::kSphere;
    system.GetInitialModule().startSpeed = MinMaxCurve(4.0f);
    system.GetInitialModule().startSize = MinMaxCurve(0.5f);
    ParticleEmitParams params;
    params.positionSet = true;
    params.particle.position = Vector3f(1.0f, 2.0f, 3.0f);
    system.EmitTemplates(params, 5);
    const ParticleStore& store = system.GetParticles();
    ASSERT_EQ(store.Count(), 5u);
    for (size_t i = 0; i < store.Count(); ++i)
    {
        EXPECT_EQ(store.position[i], Vector3f(1.0f, 2.0f, 3.0f)) << "no shape offset";
        EXPECT_EQ(store.velocity[i], Vector3f(0.0f, 0.0f, 4.0f)) << "the emitter's +z at the start speed";
        EXPECT_EQ(store.size[i], 0.5f);
    }

    // Without a position the enabled shape places and turns them.
    params.positionSet = false;
    system.EmitTemplates(params, 5);
    // Rows 0 to 4 hold the first emit and rows 5 to 9 the second, so row 7 was placed by the
    // sphere. Its direction is not known in advance, so only the speed is compared.
    EXPECT_NE(store.position[7], Vector3f());
    EXPECT_NEAR(Magnitude(store.velocity[7]), 4.0f, 1e-4f);
}

TEST_F(ParticlePlaybackTests, WithoutAScriptAxisTheShapeGivesOne)
{
    ParticleSystem& system = *m_System;
    system.GetShapeModule().enabled = true;
    system.GetShapeModule().type = ShapeModule::kCircle;
    // The axis is an optional column of the store, enabled before the emit so that the new rows
    // have somewhere to keep it.
    system.GetParticles().EnableAxisOfRotation();
    ParticleEmitParams params;
    // The value is filled in but its flag stays off, so it must be ignored until axisOfRotationSet
    // is turned on further down.
    params.particle.axisOfRotation = Vector3f(1.0f, 0.0f, 0.0f);
    system.EmitTemplates(params, 1);
    const ParticleStore& store = system.GetParticles();
    // The circle's direction lies in the xy plane; the axis is its turn about z.
    EXPECT_EQ(store.axisOfRotation[0].z, 0.0f);
    EXPECT_NEAR(Magnitude(store.axisOfRotation[0]), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(store.axisOfRotation[0], store.velocity[0]), 0.0f, 1e-4f);

    params.axisOfRotationSet = true;
    system.EmitTemplates(params, 1);
    EXPECT_EQ(store.axisOfRotation[1], Vector3f(1.0f, 0.0f, 0.0f));
}

TEST_F(ParticlePlaybackTests, AProceduralPrewarmRebuildsTheParticlesInClosedForm)
{
    GravityOnlyPhysics physics;
    // The interface is installed globally and points at a local object, so it has to be reset
    // before this test returns.
    SetIPhysics(&physics);
    ParticleSystem& system = *m_System;
    system.GetParameters().prewarm = true;
    system.GetParameters().lengthInSec = 1.0f;
    system.GetInitialModule().startLifetime = MinMaxCurve(3.0f);
    system.GetInitialModule().startSpeed = MinMaxCurve(2.0f);
    system.GetInitialModule().gravityModifier = 1.0f;
    system.GetEmissionModule().rate = MinMaxCurve(20.0f);
    system.Play(true);
    const ParticleSystemRunState& state = system.GetRunState();
    ASSERT_FALSE(state.emissionBatches.empty()) << "the prewarm recorded batches instead of stepping rows";
    const ParticleStore& store = system.GetParticles();
    EXPECT_NEAR(double(store.Count()), 60.0, 2.0);
    for (size_t i = 0; i < store.Count(); ++i)
    {
        // Age a from the unbent speed along z; under gravity y follows g a^2 / 2 exactly.
        const float a = store.position[i].z / 2.0f;
        EXPECT_EQ(store.velocity[i].z, 2.0f);
        EXPECT_NEAR(store.velocity[i].y, -9.81f * a, 1e-3f);
        EXPECT_NEAR(store.position[i].y, -0.5f * 9.81f * a * a, 1e-3f);
    }

    // The particle limit holds for the recorded batches too.
    ParticleSystem& limited = NewSystem("Limited");
    limited.GetParameters().prewarm = true;
    limited.GetInitialModule().startLifetime = MinMaxCurve(5.0f);
    limited.GetInitialModule().maxNumParticles = 100;
    // Five seconds at 1000 per second would ask for 5000 particles, far above the limit of 100.
    limited.GetEmissionModule().rate = MinMaxCurve(1000.0f);
    limited.Play(true);
    int recorded = 0;
    // The counts are summed because the limit applies to the batches together. Each one could be
    // under 100 while their total was not.
    for (const EmissionBatch& batch : limited.GetRunState().emissionBatches)
        recorded += batch.count;
    EXPECT_LE(recorded, 100);
    EXPECT_LE(limited.GetParticles().Count(), 100u);
    SetIPhysics(nullptr);
}

TEST_F(ParticlePlaybackTests, TheShapeFollowsItsMeshThroughTheMeshMessages)
{
    ParticleSystem& system = *m_System;
    Mesh& mesh = *static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    mesh.SetVertices(positions, 3);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    ShapeModule& shape = system.GetShapeModule();
    shape.type = ShapeModule::kMesh;
    shape.m_Mesh = &mesh;
    // Loading in the default mode resolves m_Mesh into cachedMesh and builds the triangles without
    // starting playback. The right triangle has legs of 2 and 2, so its area is 2.
    system.OnAfterLoad(kAwakeDefault);
    ASSERT_EQ(shape.cachedMesh, &mesh);
    EXPECT_FLOAT_EQ(shape.totalTriangleArea, 2.0f);

    // "OnDidModifyMesh" rebuilds the triangles.
    const Vector3f wider[3] = {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}};
    mesh.SetVertices(wider, 3);
    // The new positions are in the mesh before it is marked dirty, so the rebuild reads them. One
    // leg grows from 2 to 4, which doubles the area to 4.
    mesh.SetChannelsDirty(1u, false);
    EXPECT_FLOAT_EQ(shape.totalTriangleArea, 4.0f);

    // "OnDidModifyMeshDelete" drops the cached mesh until the next resolve.
    shape.m_Mesh = PPtr<Mesh>();
    DestroyObjectNow(&mesh);
    EXPECT_EQ(shape.cachedMesh, nullptr);
    shape.PrepareEmission(Matrix4x4f::identity);
    EXPECT_EQ(shape.sharedMeshData, nullptr) << "a missing mesh places nothing";
    shape.FinishEmission();
}

TEST_F(ParticlePlaybackTests, AMeshRendererShapeEmitsFromTheRenderersTransform)
{
    ParticleSystem& system = *m_System;
    Radir::GameObject& holder = NewParticleGameObject("Statue");
    m_GameObjects.push_back(&holder);
    holder.GetTransform()->SetLocalPosition(Vector3f(7.0f, 0.0f, 0.0f));
    CoreString error;
    auto* renderer = static_cast<MeshRenderer*>(AddComponent(holder, MeshRenderer::kClassID, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    ShapeModule& shape = system.GetShapeModule();
    shape.enabled = true;
    shape.type = ShapeModule::kMeshRenderer;
    shape.m_MeshRenderer = renderer;
    // PrepareUpdate picks the emitter matrix for the step, here that of the renderer's object. It
    // is called again after the shape is disabled because the choice is made there.
    system.PrepareUpdate(0.1f);
    EXPECT_EQ(system.GetRunState().localToWorld.GetPosition(), Vector3f(7.0f, 0.0f, 0.0f));
    system.FinishUpdate();

    shape.enabled = false;
    system.PrepareUpdate(0.1f);
    EXPECT_EQ(system.GetRunState().localToWorld.GetPosition(), Vector3f()) << "a disabled shape: the system's own";
    system.FinishUpdate();
}

// A quad on two bones whose top edge the second bone lifts by 3 along z: particles start on the
// posed quad (z = 3 y in the world), not on the flat bind pose, and leave from the root bone.
TEST_F(ParticlePlaybackTests, ASkinnedMeshRendererShapeEmitsFromThePosedMesh)
{
    Mesh& mesh = *static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.SetVertices(positions, 4);
    const uint32_t quad[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(mesh.SetTriangles(quad, 6, 0));
    BoneInfluence skin[4];
    for (int v = 0; v < 4; ++v)
    {
        // Each vertex follows a single bone at full weight: the two at y = 0 follow the hip and
        // the two at y = 1 the chest.
        skin[v].weight[0] = 1.0f;
        skin[v].boneIndex[0] = v < 2 ? 0 : 1;
    }
    mesh.SetSkin(skin, 4);
    // Identity bind poses let the bone transforms act directly on the stored positions. Vertex (0,
    // 1, 0) on the chest lands at (5, 1, 3), and (0, 0, 0) on the hip at (5, 0, 0).
    const Matrix4x4f poses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    mesh.SetBindPoses(poses, 2);

    Radir::GameObject& holder = NewParticleGameObject("Body");
    Radir::GameObject& hip = NewParticleGameObject("Hip");
    Radir::GameObject& chest = NewParticleGameObject("Chest");
    for (Radir::GameObject* object : {&holder, &hip, &chest})
        m_GameObjects.push_back(object);
    hip.GetTransform()->SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    chest.GetTransform()->SetLocalPosition(Vector3f(5.0f, 0.0f, 3.0f));
    CoreString error;
    auto* renderer
        = static_cast<SkinnedMeshRenderer*>(AddComponent(holder, SkinnedMeshRenderer::kClassID, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    renderer->SetMesh(&mesh);
    renderer->SetQuality(1);
    dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
    bones.push_back(PPtr<Transform>(hip.GetTransform()));
    bones.push_back(PPtr<Transform>(chest.GetTransform()));
    renderer->SetBones(bones);
    // The root bone is the chest and not the holder, so the emitter sits at (5, 0, 3) and placed
    // positions are relative to it. The hip corner at (5, 0, 0) is stored as (0, 0, -3).
    renderer->SetRootBone(chest.GetTransform());

    ParticleSystem& system = *m_System;
    ShapeModule& shape = system.GetShapeModule();
    shape.enabled = true;
    shape.type = ShapeModule::kSkinnedMeshRenderer;
    shape.m_SkinnedMeshRenderer = renderer;
    shape.ResolveMesh();
    ASSERT_EQ(shape.cachedMesh, &mesh);
    for (int mode : {ShapeModule::kVertex, ShapeModule::kTriangle})
    {
        SCOPED_TRACE(mode);
        shape.placementMode = mode;
        system.PrepareUpdate(0.1f);
        const Matrix4x4f emitter = system.GetRunState().localToWorld;
        EXPECT_EQ(emitter.GetPosition(), Vector3f(5.0f, 0.0f, 3.0f)) << "the root bone";
        // The skin data exists only between PrepareUpdate and FinishUpdate, so Place has to run
        // inside that pair.
        ASSERT_NE(shape.skinInfo, nullptr);
        ParticleStore store;
        store.Resize(64);
        for (size_t i = 0; i < store.Count(); ++i)
            store.velocity[i] = Vector3f(1.0f, 0.0f, 0.0f);
        shape.Place(emitter, Vector3f(1.0f, 1.0f, 1.0f), store, 0, true);
        system.FinishUpdate();
        EXPECT_EQ(shape.skinInfo, nullptr);
        bool low = false, high = false;
        for (size_t i = 0; i < store.Count(); ++i)
        {
            // Adding the position is enough to reach the world because the chest has neither
            // rotation nor scale.
            const Vector3f world = emitter.GetPosition() + store.position[i];
            // Both edges are straight and z rises from 0 to 3 as y goes from 0 to 1, so a point
            // halfway up has z = 1.5. The flat bind pose would fail this for points off the lower
            // edge.
            EXPECT_NEAR(world.z, 3.0f * world.y, 1e-4f) << i;
            EXPECT_NEAR(world.x, 5.5f, 0.5f + 1e-4f) << i;
            low = low || world.y < 0.5f;
            high = high || world.y > 0.5f;
            if (mode == ShapeModule::kVertex)
            {
                EXPECT_TRUE(world.y == 0.0f || std::fabs(world.y - 1.0f) < 1e-5f) << "a corner";
            }
        }
        // Points from both halves must turn up, or the slope check could pass on the unlifted edge
        // alone.
        EXPECT_TRUE(low && high);
    }

    // Without bind poses the renderer cannot skin: the flat mesh is read as it is stored.
    mesh.SetBindPoses(nullptr, 0);
    system.PrepareUpdate(0.1f);
    EXPECT_EQ(shape.skinInfo, nullptr);
    ParticleStore store;
    store.Resize(8);
    shape.Place(system.GetRunState().localToWorld, Vector3f(1.0f, 1.0f, 1.0f), store, 0, true);
    system.FinishUpdate();
    for (size_t i = 0; i < store.Count(); ++i)
        EXPECT_EQ(store.position[i].z, 0.0f) << i;

    // The shape and the renderer let go of the mesh first, and the resolve refreshes the shape's
    // cached state, before the mesh is destroyed.
    shape.m_SkinnedMeshRenderer = PPtr<SkinnedMeshRenderer>();
    renderer->SetMesh(nullptr);
    shape.ResolveMesh();
    DestroyObjectNow(&mesh);
}

// A renderer's submesh colours its triangles with its material's "_Color", else "_TintColor",
// else white; triangles sort by area, largest first.
TEST_F(ParticlePlaybackTests, MeshColoursTakeTheColourElseTheTintColour)
{
    Mesh& mesh = *static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[5] = {{0, 0, 0}, {3, 0, 0}, {0, 2, 0}, {2, 0, 0}, {1, 0, 0}};
    mesh.SetVertices(positions, 5);
    mesh.SetSubMeshCount(3);
    // These are vertex indices, one triangle per submesh. Their bases of 3, 2 and 1 with a height
    // of 2 give falling areas, so sorting by area keeps submesh order and triangles[i] belongs to
    // submesh i.
    const uint32_t areas[3][3] = {{0, 1, 2}, {0, 3, 2}, {0, 4, 2}}; // areas 3, 2 and 1
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(mesh.SetTriangles(areas[i], 3, i));
    int32_t colorID = FastPropertyName::kInvalid, tintID = FastPropertyName::kInvalid;
    FastPropertyName::Init(colorID, "_Color");
    FastPropertyName::Init(tintID, "_TintColor");
    const auto newMaterial = []
    {
        return static_cast<Radir::Material*>(
            Object::CreateByClassID(Radir::Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    };
    Radir::Material* tinted = newMaterial();
    tinted->SetColor(tintID, ColorRGBAf(1, 0, 0, 1));
    Radir::Material* both = newMaterial();
    both->SetColor(tintID, ColorRGBAf(0, 0, 1, 1));
    both->SetColor(colorID, ColorRGBAf(0, 1, 0, 1));
    // The fallback is tested only if this material really lacks "_Color"; a default value for it
    // would hide the tint.
    ASSERT_FALSE(tinted->HasProperty(colorID));

    Radir::GameObject& holder = NewParticleGameObject("Statue");
    m_GameObjects.push_back(&holder);
    CoreString error;
    auto* renderer = static_cast<MeshRenderer*>(AddComponent(holder, MeshRenderer::kClassID, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    renderer->SetSharedMeshID(mesh.GetInstanceID());
    // Three slots are made but only two are filled, which leaves the third submesh without a
    // material.
    renderer->SetMaterialCount(3);
    renderer->SetMaterialInstanceID(tinted->GetInstanceID(), 0);
    renderer->SetMaterialInstanceID(both->GetInstanceID(), 1);
    ShapeModule& shape = m_System->GetShapeModule();
    shape.type = ShapeModule::kMeshRenderer;
    shape.m_MeshRenderer = renderer;
    shape.m_UseMeshColors = true;
    shape.ResolveMesh();
    ASSERT_EQ(shape.triangles.size(), 3u);
    // The packed colour has red in the lowest byte and alpha in the highest, so opaque red reads
    // 0xFF0000FF and opaque green 0xFF00FF00.
    EXPECT_EQ(shape.triangles[0].color, 0xFF0000FFu) << "the tint colour: red";
    EXPECT_EQ(shape.triangles[1].color, 0xFF00FF00u) << "the colour wins over the tint: green";
    EXPECT_EQ(shape.triangles[2].color, 0xFFFFFFFFu) << "no material: white";

    // Triangle colours are fixed when the mesh is resolved, so the switch is followed by another
    // resolve. The largest triangle then turns white although its material is still red.
    shape.m_UseMeshColors = false;
    shape.ResolveMesh();
    EXPECT_EQ(shape.triangles[0].color, 0xFFFFFFFFu);

    renderer->SetSharedMeshID(0);
    shape.ResolveMesh();
    DestroyObjectNow(&mesh);
    DestroyObjectNow(tinted);
    DestroyObjectNow(both);
}
