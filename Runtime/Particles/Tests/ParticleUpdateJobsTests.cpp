#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/ParticleUpdateJobs.h"
#include "Runtime/Particles/Tests/ParticleSimulationTest.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IParticleSystem.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Frames through the two player-loop hooks, with the clock stepped by a capture frame rate.
class ParticleUpdateJobsTests : public ParticleSimulationTest
{
protected:
    void TearDown() override
    {
        SyncParticleJobs();
        ParticleSimulationTest::TearDown();
    }
    static ParticleSystemManager& Manager() { return *GetParticleSystemManager(); }
    static bool IsListed(const ParticleSystem& system) { return system.m_PlayingIndex >= 0; }

    ParticleSystem& Emitting(const char* name, float rate)
    {
        ParticleSystem& system = NewSystem(name);
        system.GetEmissionModule().rate = MinMaxCurve(rate);
        system.Play(true);
        return system;
    }
};

ParticleSystem& WorldCollider(ParticleSystem& system, int quality, size_t particles)
{
    CollisionModule& collision = system.GetCollisionModule();
    collision.enabled = true;
    collision.type = 1;
    collision.quality = quality;
    system.GetParticles().Resize(particles);
    AddPlayingParticleSystem(system);
    return system;
}
} // namespace

TEST_F(ParticleUpdateJobsTests, TheClassFillsItsHooksAndCallbacks)
{
    EXPECT_EQ(GetPlayerLoopHooks().ParticlesUpdate, &StartParticleUpdateJobs);
    EXPECT_EQ(GetPlayerLoopHooks().ParticlesComplete, &CompleteParticleUpdate);
    EXPECT_EQ(GetGlobalCallbacks().rendererNodesCulled[8].GetCount(), 1u) << "list 27 + renderer type 8";

    // The after-level-load reset runs one whole update.
    ParticleSystem& system = Emitting("Loaded", 100.0f);
    StepClock(0.1f);
    GetGlobalCallbacks().beforeLevelLoadStateReset.Invoke();
    EXPECT_FALSE(Manager().jobsPending);
    EXPECT_GT(system.GetParticles().Count(), 0u);
}

TEST_F(ParticleUpdateJobsTests, SystemsUpdateBetweenTheTwoHooksAndThePublishedSyncFinishesThem)
{
    ParticleSystem& system = Emitting("Fountain", 100.0f);
    CreateParticlesModule();
    ASSERT_NE(GetIParticleSystem(), nullptr);

    StepClock(0.1f);
    GetPlayerLoopHooks().ParticlesUpdate();
    EXPECT_TRUE(Manager().jobsPending);
    EXPECT_EQ(system.m_UpdateDeltaTime, m_Time->GetDeltaTime());
    GetIParticleSystem()->SyncJobs();
    EXPECT_FALSE(Manager().jobsPending);
    EXPECT_GT(system.GetParticles().Count(), 0u);
    EXPECT_NEAR(system.GetRunState().time, 0.1f, 1e-4f);

    DestroyParticlesModule();
    EXPECT_EQ(GetIParticleSystem(), nullptr);
}

TEST_F(ParticleUpdateJobsTests, AFrameOfDeltaZeroSchedulesAndFinishesNothing)
{
    ParticleSystem& system = Emitting("Paused", 100.0f);
    Frame(0.0f);
    EXPECT_FALSE(Manager().jobsPending);
    EXPECT_EQ(system.GetParticles().Count(), 0u);
    EXPECT_EQ(system.GetRunState().time, 0.0f);

    // Jobs scheduled before a pause are waited for, but their finish waits for a frame with time.
    StepClock(0.1f);
    GetPlayerLoopHooks().ParticlesUpdate();
    StepClock(0.0f);
    SyncParticleJobs();
    EXPECT_TRUE(Manager().jobsPending);
    StepClock(0.1f);
    SyncParticleJobs();
    EXPECT_FALSE(Manager().jobsPending);
}

TEST_F(ParticleUpdateJobsTests, ADeactivatedSystemLeavesAndTheOneMovedIntoItsSlotIsStillPrepared)
{
    ParticleSystem& first = Emitting("First", 10.0f);
    first.GetGameObject().Deactivate(Radir::kNormalDeactivate);
    // Listed again behind the deactivation's back, as if it had gone inactive since the last frame.
    AddPlayingParticleSystem(first);
    Emitting("Second", 10.0f);
    ParticleSystem& last = Emitting("Last", 10.0f);
    ASSERT_EQ(Manager().playingSystems[0], &first);
    last.GetGameObject().GetTransform()->SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));

    StepClock(0.1f);
    GetPlayerLoopHooks().ParticlesUpdate();
    EXPECT_FALSE(IsListed(first));
    EXPECT_EQ(Manager().playingSystems.size(), 2u);
    EXPECT_EQ(Manager().playingSystems[0], &last);
    EXPECT_EQ(last.GetRunState().localToWorld.GetPosition(), Vector3f(3.0f, 0.0f, 0.0f)) << "prepared this frame";
    GetPlayerLoopHooks().ParticlesComplete();
}

TEST_F(ParticleUpdateJobsTests, AStoppedSystemWhoseParticlesDiedLeavesAtCompletion)
{
    ParticleSystem& system = *m_System;
    system.GetInitialModule().startLifetime = MinMaxCurve(0.15f);
    system.EmitFromModules(5);
    ASSERT_TRUE(IsListed(system));
    Frame(0.1f);
    EXPECT_TRUE(IsListed(system)) << "its particles still live";
    EXPECT_TRUE(system.GetRunState().playing);
    Frame(0.1f);
    EXPECT_EQ(system.GetParticles().Count(), 0u);
    EXPECT_FALSE(IsListed(system));
    EXPECT_FALSE(system.GetRunState().playing);
}

TEST_F(ParticleUpdateJobsTests, CollisionSystemsRunInTheirOwnGroupAndAreDoneWhenTheHookReturns)
{
    ParticleSystem& colliding = Emitting("Colliding", 100.0f);
    colliding.GetCollisionModule().enabled = true;
    ParticleSystem& plain = Emitting("Plain", 100.0f);
    StepClock(0.1f);
    GetPlayerLoopHooks().ParticlesUpdate();
    EXPECT_TRUE(Manager().collisionJobs.IsEmpty()) << "waited for at once";
    EXPECT_GT(colliding.GetParticles().Count(), 0u);
    GetPlayerLoopHooks().ParticlesComplete();
    EXPECT_GT(plain.GetParticles().Count(), 0u);
}

TEST_F(ParticleUpdateJobsTests, TheRayBudgetIsSharedEvenlyThenByWhatIsLeft)
{
    ParticleSystem& a = WorldCollider(*m_System, 1, 10);
    ParticleSystem& b = WorldCollider(NewSystem("B"), 1, 50);
    ParticleSystem& c = WorldCollider(NewSystem("C"), 1, 80);
    AssignCollisionRayBudgets(100);
    EXPECT_EQ(a.m_CollisionRayBudget, 10);
    EXPECT_EQ(b.m_CollisionRayBudget, 50);
    EXPECT_EQ(c.m_CollisionRayBudget, 40);

    // High quality takes every particle, outside the shared budget.
    c.GetCollisionModule().quality = 0;
    AssignCollisionRayBudgets(100);
    EXPECT_EQ(c.m_CollisionRayBudget, 80);
    EXPECT_EQ(a.m_CollisionRayBudget + b.m_CollisionRayBudget, 60);
}

TEST_F(ParticleUpdateJobsTests, LowQualityWorldCollisionRunsEveryFifthFrame)
{
    ParticleSystem& system = WorldCollider(*m_System, 2, 30);
    std::vector<int> budgets;
    for (int frame = 0; frame < 10; ++frame)
    {
        AssignCollisionRayBudgets(100);
        budgets.push_back(system.m_CollisionRayBudget);
    }
    EXPECT_EQ(budgets, (std::vector<int> {0, 0, 0, 0, 30, 0, 0, 0, 0, 30}));
}

TEST_F(ParticleUpdateJobsTests, EachCollidedObjectHearsOncePerUpdateBothWays)
{
    ParticleSystem& system = *m_System;
    Radir::GameObject& rock = NewParticleGameObject("Rock");
    Radir::GameObject& tree = NewParticleGameObject("Tree");
    m_GameObjects.push_back(&rock);
    m_GameObjects.push_back(&tree);
    const int32_t rockId = rock.GetTransform()->GetInstanceID();
    const int32_t treeId = tree.GetTransform()->GetInstanceID();
    ParticleCollisionEvents& events = system.GetParticles().collisionEvents;
    for (int32_t id : {treeId, rockId, rockId, treeId, treeId})
    {
        ParticleCollisionEvent event;
        event.otherId = id;
        events.Add(event);
    }
    events.Sort();
    system.GetCollisionModule().enabled = true;
    system.GetCollisionModule().collisionMessages = true;
    HeardParticleCollisions().clear();
    system.DispatchCollisionEvents();
    // Sorted by id: the lower id's object hears first.
    Radir::GameObject& first = rockId < treeId ? rock : tree;
    Radir::GameObject& second = rockId < treeId ? tree : rock;
    Radir::GameObject& own = system.GetGameObject();
    const std::vector<std::pair<Object*, Object*>> expected = {
        {own.GetTransform(), &first},
        {first.GetTransform(), &own},
        {own.GetTransform(), &second},
        {second.GetTransform(), &own},
    };
    EXPECT_EQ(HeardParticleCollisions(), expected);
    EXPECT_TRUE(events.Current().empty()) << "the next update collects afresh";

    // Nothing is sent without collision messages.
    HeardParticleCollisions().clear();
    system.GetCollisionModule().collisionMessages = false;
    ParticleCollisionEvent again;
    again.otherId = rockId;
    events.Add(again);
    system.DispatchCollisionEvents();
    EXPECT_TRUE(HeardParticleCollisions().empty());
}
