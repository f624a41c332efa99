#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/Tests/ParticleSimulationTest.h"
#include "Runtime/Particles/Tests/ParticleTestWorld3D.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct Row
{
    Vector3f position;
    Vector3f velocity;
};

// World-space particles of size 0.1 (collision radius 0.05), one second of life, 1 % old, placed
// by hand; the collision module is driven directly, one sub-step at a time.
class CollisionModuleTests : public ParticleSimulationTest
{
protected:
    void SetUp() override
    {
        ParticleSimulationTest::SetUp();
        m_System->GetParameters().moveWithTransform = false;
        InitialModule& initial = m_System->GetInitialModule();
        initial.startLifetime = MinMaxCurve(1.0f);
        initial.startSpeed = MinMaxCurve(0.0f);
        initial.startSize = MinMaxCurve(0.1f);
        m_System->GetEmissionModule().rate = MinMaxCurve(0.0f);
    }
    void TearDown() override
    {
        SetIRaycast(nullptr);
        ParticleSimulationTest::TearDown();
    }

    ParticleStore& Place(std::initializer_list<Row> rows)
    {
        ParticleStore& store = m_System->GetParticles();
        store.Resize(0);
        m_System->EmitFromModules(int(rows.size()));
        size_t i = 0;
        for (const Row& row : rows)
        {
            store.position[i] = row.position;
            store.velocity[i] = row.velocity;
            store.agePercent[i] = 1.0f;
            ++i;
        }
        return store;
    }

    CollisionModule& Collision(int type)
    {
        CollisionModule& collision = m_System->GetCollisionModule();
        collision.enabled = true;
        collision.type = type;
        return collision;
    }

    // A plane through `position` whose normal is the transform's up axis turned by `rotation`.
    void AddPlane(int slot, const Vector3f& position, const Quaternionf& rotation)
    {
        Radir::GameObject& object = NewParticleGameObject("Plane");
        m_GameObjects.push_back(&object);
        object.GetTransform()->SetLocalPosition(position);
        object.GetTransform()->SetLocalRotation(rotation);
        m_System->GetCollisionModule().planes[slot].SetInstanceID(object.GetTransform()->GetInstanceID());
    }

    void Collide(float dt, int64_t budget = 0)
    {
        ParticleSystemRunState& state = m_System->GetRunState();
        CollisionModule& collision = m_System->GetCollisionModule();
        collision.BuildPlanes(state);
        state.collisionRayBudget = budget;
        collision.Update(m_System->GetParameters(), state, m_System->GetParticles(), 0, dt);
        CollisionModule::FreePlanes(state);
    }
};

const Quaternionf kIdentity(0.0f, 0.0f, 0.0f, 1.0f);
// Up turned to +x: a wall at x = 0 facing +x.
const Quaternionf kFacingX(0.0f, 0.0f, -std::sqrt(0.5f), std::sqrt(0.5f));

void ExpectNear(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The version 1 layout, which stored the three responses as plain floats.
struct CollisionModuleVersion1
{
    bool enabled = true;
    float dampen = 0.25f;
    float bounce = 0.5f;
    float energyLossOnCollision = 0.125f;
    static const char* GetTypeString() { return "CollisionModule"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
    }
};
} // namespace

TEST_F(CollisionModuleTests, StoredValuesAreClampedAndVersion1FloatsBecomeConstants)
{
    CollisionModule written;
    written.m_Bounce.scalar = 3.0f;
    written.m_Dampen.scalar = -1.0f;
    written.m_EnergyLossOnCollision.scalar = 1.5f;
    written.radiusScale = 0.0f;
    CollisionModule read;
    ReadThroughTree(read, written);
    read.CheckConsistency();
    EXPECT_EQ(read.m_Bounce.scalar, 2.0f);
    EXPECT_EQ(read.m_Dampen.scalar, 0.0f);
    EXPECT_EQ(read.m_EnergyLossOnCollision.scalar, 1.0f);
    EXPECT_EQ(read.radiusScale, 0.01f);

    CollisionModuleVersion1 old;
    CollisionModule upgraded;
    upgraded.m_Bounce.minMaxState = kMinMaxCurveTwoConstants;
    ReadThroughTree(upgraded, old);
    EXPECT_EQ(upgraded.m_Bounce.minMaxState, kMinMaxCurveConstant);
    EXPECT_EQ(upgraded.m_Bounce.scalar, 0.5f);
    EXPECT_EQ(upgraded.m_Dampen.scalar, 0.25f);
    EXPECT_EQ(upgraded.m_EnergyLossOnCollision.scalar, 0.125f);
    EXPECT_TRUE(upgraded.m_Bounce.isOptimized);
}

// A particle 0.02 above the floor y = 0 (radius 0.05) moving (1, -2, 0): it met the floor at
// P = (-0.015, 0.05, 0) and is reflected about it.
TEST_F(CollisionModuleTests, PlaneResponsesMirrorDampenAndFlatten)
{
    struct Case
    {
        float bounce, dampen, minKillSpeed;
        Vector3f position, velocity;
        bool dies;
    } cases[] = {
        {1.0f, 0.0f, 0.0f, {0.0f, 0.08f, 0.0f}, {1.0f, 2.0f, 0.0f}, false}, // a mirror keeps the speed
        {0.0f, 0.0f, 0.0f, {0.0f, 0.05f, 0.0f}, {1.0f, 0.0f, 0.0f}, false}, // the normal part is gone
        {1.0f, 0.5f, 0.0f, {-0.0075f, 0.065f, 0.0f}, {0.5f, 1.0f, 0.0f}, false},
        {1.0f, 1.0f, 0.1f, {}, {}, true}, // stopped dead, below the kill speed
    };
    AddPlane(0, Vector3f(), kIdentity);
    for (const Case& c : cases)
    {
        CollisionModule& collision = Collision(CollisionModule::kPlanes);
        collision.m_Bounce = MinMaxCurve(c.bounce);
        collision.m_Dampen = MinMaxCurve(c.dampen);
        collision.minKillSpeed = c.minKillSpeed;
        ParticleStore& store = Place({{{0.0f, 0.02f, 0.0f}, {1.0f, -2.0f, 0.0f}}});
        // Three draws per collision, constant curves too.
        XorShiftRandom expected = collision.random;
        for (int draw = 0; draw < 3; ++draw)
            expected.Next();
        Collide(0.02f);
        EXPECT_EQ(collision.random.Next(), expected.Next());
        ASSERT_EQ(store.Count(), c.dies ? 0u : 1u) << "bounce " << c.bounce << " dampen " << c.dampen;
        if (c.dies)
            continue;
        ExpectNear(store.position[0], c.position, "position");
        ExpectNear(store.velocity[0], c.velocity, "velocity");
    }
}

// A local-space system 10 units up: the world floor y = 9 is its plane y = -1, and the event of a
// world hit is carried back to world space.
TEST_F(CollisionModuleTests, LocalSpaceSystemsCollideInTheEmittersSpace)
{
    m_System->GetParameters().moveWithTransform = true;
    ParticleSystemRunState& state = m_System->GetRunState();
    state.localToWorld.SetTranslate(Vector3f(0.0f, 10.0f, 0.0f));
    state.worldToLocal.SetTranslate(Vector3f(0.0f, -10.0f, 0.0f));
    AddPlane(0, Vector3f(0.0f, 9.0f, 0.0f), kIdentity);
    CollisionModule& collision = Collision(CollisionModule::kPlanes);
    ParticleStore& store = Place({{{0.0f, -0.98f, 0.0f}, {0.0f, -2.0f, 0.0f}}});
    collision.BuildPlanes(state);
    collision.TransformPlanesToLocal(m_System->GetParameters(), state);
    ASSERT_EQ(state.collisionPlanes.size(), 1u);
    EXPECT_NEAR(state.collisionPlanes[0].d, 1.0f, 1e-5f);
    collision.Update(m_System->GetParameters(), state, store, 0, 0.02f);
    CollisionModule::FreePlanes(state);
    ExpectNear(store.velocity[0], Vector3f(0.0f, 2.0f, 0.0f), "planes");

    ParticleTestWorld3D world;
    world.AddPlane(Plane(0.0f, 1.0f, 0.0f, -9.0f), {3, 4});
    SetIRaycast(&world);
    collision.type = CollisionModule::kWorld;
    collision.collisionMessages = true;
    Place({{{0.0f, -1.02f, 0.0f}, {0.0f, -2.0f, 0.0f}}});
    store.collisionEvents.Init();
    collision.Update(m_System->GetParameters(), state, store, 0, 0.1f);
    ExpectNear(store.velocity[0], Vector3f(0.0f, 2.0f, 0.0f), "world");
    ASSERT_EQ(store.collisionEvents.Current().size(), 1u);
    EXPECT_NEAR(store.collisionEvents.Current()[0].intersection.y, 9.05f, 1e-4f);
}

// Each collision takes a quarter of the start lifetime; the fourth uses up the rest and the
// particle dies in that update. Planes never record events.
TEST_F(CollisionModuleTests, LifetimeLossKillsOnTheFourthHitAndPlanesRecordNoEvents)
{
    AddPlane(0, Vector3f(), kIdentity);
    CollisionModule& collision = Collision(CollisionModule::kPlanes);
    collision.m_EnergyLossOnCollision = MinMaxCurve(0.25f);
    collision.collisionMessages = true;
    ParticleStore& store = Place({{{0.0f, 0.02f, 0.0f}, {0.0f, -2.0f, 0.0f}}});
    for (int hit = 1; hit <= 4; ++hit)
    {
        ASSERT_EQ(store.Count(), 1u);
        store.position[0] = Vector3f(0.0f, 0.02f, 0.0f);
        store.velocity[0] = Vector3f(0.0f, -2.0f, 0.0f);
        Collide(0.02f);
        if (hit < 4)
        {
            EXPECT_NEAR(store.agePercent[0], 1.0f + 25.0f * float(hit), 1e-3f);
        }
    }
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_TRUE(store.collisionEvents.Current().empty());
}

// Row 0 dies at its floor; the last row, which hit the wall, moves into row 0 with its own plane.
TEST_F(CollisionModuleTests, AKilledRowsPlaceIsTakenByTheLastRowWithItsResult)
{
    AddPlane(0, Vector3f(), kIdentity);
    AddPlane(1, Vector3f(), kFacingX);
    Collision(CollisionModule::kPlanes).minKillSpeed = 1.0f;
    ParticleStore& store = Place({
        {{5.0f, 0.02f, 0.0f}, {0.0f, -0.5f, 0.0f}},
        {{0.02f, 5.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}},
    });
    Collide(0.02f);
    ASSERT_EQ(store.Count(), 1u);
    ExpectNear(store.velocity[0], Vector3f(5.0f, 0.0f, 0.0f), "the wall's reflection");
}

// The same fall onto a sphere, a box and a plane of the 3D world: the sweep from (0, 0.18, 0) to
// (0, -0.02, 0) touches each at y = 0.05; the particle is reflected about that point and one event
// names the collider and its body.
TEST_F(CollisionModuleTests, WorldParticlesBounceOffSpheresBoxesAndPlanes)
{
    struct Case
    {
        const char* shape;
        int32_t collider, other;
    } cases[] = {{"sphere", 11, 12}, {"box", 21, 21}, {"plane", 31, 32}};
    for (const Case& c : cases)
    {
        ParticleTestWorld3D world;
        const ParticleTestWorld3D::Ids ids {c.collider, c.other};
        if (std::string(c.shape) == "sphere")
            world.AddSphere(Vector3f(0.0f, -1.0f, 0.0f), 1.0f, ids);
        else if (std::string(c.shape) == "box")
            world.AddBox(Vector3f(-1.0f, -1.0f, -1.0f), Vector3f(1.0f, 0.0f, 1.0f), ids);
        else
            world.AddPlane(Plane(0.0f, 1.0f, 0.0f, 0.0f), ids);
        SetIRaycast(&world);
        CollisionModule& collision = Collision(CollisionModule::kWorld);
        collision.collisionMessages = true;
        ParticleStore& store = Place({{{0.0f, -0.02f, 0.0f}, {0.0f, -2.0f, 0.0f}}});
        store.collisionEvents.Init();
        Collide(0.1f);
        ASSERT_EQ(store.Count(), 1u) << c.shape;
        ExpectNear(store.position[0], Vector3f(0.0f, 0.12f, 0.0f), c.shape);
        ExpectNear(store.velocity[0], Vector3f(0.0f, 2.0f, 0.0f), c.shape);
        ASSERT_EQ(store.collisionEvents.Current().size(), 1u) << c.shape;
        const ParticleCollisionEvent& event = store.collisionEvents.Current()[0];
        EXPECT_EQ(event.colliderId, c.collider);
        EXPECT_EQ(event.otherId, c.other);
        ExpectNear(event.velocity, Vector3f(0.0f, -2.0f, 0.0f), "the velocity before the bounce");
        EXPECT_NEAR(event.intersection.y, 0.05f, 1e-4f) << c.shape;
    }

    // Without the 3D physics module nothing collides, silently.
    SetIRaycast(nullptr);
    ParticleStore& store = Place({{{0.0f, -0.02f, 0.0f}, {0.0f, -2.0f, 0.0f}}});
    Collide(0.1f);
    ExpectNear(store.velocity[0], Vector3f(0.0f, -2.0f, 0.0f), "no world");
    EXPECT_EQ(CountMessages(""), 0);
}

// High quality queries every row whatever the budget. Medium queries a window of `budget` rows
// and caches their planes by cell and direction; with budget 0 it makes no query and the cached
// plane acts, except on a particle moving away from it.
TEST_F(CollisionModuleTests, QualityDecidesWhichRowsAreQueriedAndWhichUseTheCache)
{
    // A slope through the origin, facing up and +x.
    ParticleTestWorld3D world;
    world.AddPlane(Plane(0.8f, 0.6f, 0.0f, 0.0f), {5, 6});
    SetIRaycast(&world);
    CollisionModule& collision = Collision(CollisionModule::kWorld);

    Place({
        {{3.0f, 3.0f, 0.0f}, {0.0f, -2.0f, 0.0f}},
        {{4.0f, 3.0f, 0.0f}, {0.0f, -2.0f, 0.0f}},
        {{5.0f, 3.0f, 0.0f}, {0.0f, -2.0f, 0.0f}},
    });
    Collide(0.1f, 0);
    EXPECT_EQ(world.QueriesSeen(), 3) << "high quality";

    collision.quality = 1;
    m_System->GetRunState().collisionRayCursor = 0;
    // Starts at (0.5, 0.4, 0); its cached sweep of four voxels (2 units) crosses the slope.
    Place({{{0.5f, 0.2f, 0.1f}, {0.0f, -2.0f, 0.0f}}});
    Collide(0.1f, 1);
    EXPECT_EQ(world.QueriesSeen(), 4);
    EXPECT_EQ(collision.GetCache().GetSize(), 1u);
    EXPECT_EQ(m_System->GetRunState().collisionRayBudget, 0);

    // Both start at (0.5, 0.1, 0.1), in the same cell and mostly downward; the first crosses the
    // slope in this step, the second moves away from it.
    ParticleStore& store = Place({
        {{0.5f, -0.7f, 0.1f}, {0.0f, -8.0f, 0.0f}},
        {{1.2f, -0.7f, 0.1f}, {7.0f, -8.0f, 0.0f}},
    });
    Collide(0.1f, 0);
    EXPECT_EQ(world.QueriesSeen(), 4) << "no query with budget 0";
    ExpectNear(store.velocity[0], Vector3f(7.68f, -2.24f, 0.0f), "reflected by the cached plane");
    ExpectNear(store.velocity[1], Vector3f(7.0f, -8.0f, 0.0f), "leaving the cached plane");
}

// Collision sub-emitters fire once per collision, where the particle is, in world space.
TEST_F(CollisionModuleTests, EachCollisionFiresTheCollisionSubEmitters)
{
    AddPlane(0, Vector3f(), kIdentity);
    Collision(CollisionModule::kPlanes);
    ParticleSystem& child = NewSystem("Sparks");
    EmissionModule& emission = child.GetEmissionModule();
    emission.rate = MinMaxCurve(0.0f);
    emission.m_BurstCount = 1;
    emission.burstTimes[0] = 0.0f;
    emission.burstMinCounts[0] = emission.burstMaxCounts[0] = 3;
    child.GetParameters().moveWithTransform = false;
    m_System->GetSubModule().enabled = true;
    m_System->GetSubModule().subEmitterCollision1.SetInstanceID(child.GetInstanceID());
    ParticleStore& store = Place({
        {{0.0f, 0.02f, 0.0f}, {0.0f, -2.0f, 0.0f}},
        {{2.0f, 0.02f, 0.0f}, {0.0f, -2.0f, 0.0f}},
    });
    m_System->PrepareUpdate(0.02f);
    CollisionModule& collision = m_System->GetCollisionModule();
    collision.Update(m_System->GetParameters(), m_System->GetRunState(), store, 0, 0.02f);
    m_System->FinishUpdate();
    // On the main thread the births go straight into the staging store.
    ASSERT_EQ(child.GetPendingParticles().Count(), 6u);
    EXPECT_NEAR(child.GetPendingParticles().position[3].x, 2.0f, 0.1f);
}

// A handler that destroys the system while its events are being sent: the events are sent from
// a copy, and nothing more goes to the destroyed system.
TEST_F(CollisionModuleTests, HandlersMayDestroyTheSystemWhileItsEventsAreSent)
{
    Radir::GameObject& rock = NewParticleGameObject("Rock");
    Radir::GameObject& tree = NewParticleGameObject("Tree");
    m_GameObjects.push_back(&rock);
    m_GameObjects.push_back(&tree);
    const int32_t rockId = rock.GetTransform()->GetInstanceID();
    const int32_t treeId = tree.GetTransform()->GetInstanceID();
    Radir::GameObject& firstHit = rockId < treeId ? rock : tree;
    Radir::GameObject& doomed = NewParticleGameObject("Doomed");
    CoreString error;
    auto& system = *static_cast<ParticleSystem*>(AddComponent(doomed, ParticleSystem::kClassID, nullptr, &error));
    system.GetCollisionModule().enabled = true;
    system.GetCollisionModule().collisionMessages = true;
    ParticleCollisionEvents& events = system.GetParticles().collisionEvents;
    // A vanished id first: it sends nothing, and its next event tries again.
    const int32_t vanished = std::min(rockId, treeId) - 1000;
    for (int i = 0; i < 64; ++i)
    {
        ParticleCollisionEvent event;
        event.otherId = i < 2 ? vanished : i % 2 ? rockId : treeId;
        events.Add(event);
    }
    events.Sort();
    HeardParticleCollisions().clear();
    Object* const doomedTransform = doomed.GetTransform();
    // The first object the system hits destroys it, as a script's handler may.
    ParticleCollisionHandler() = [&](Object* receiver)
    {
        if (receiver == firstHit.GetTransform())
            DestroyObjectWithChecks(&doomed, true);
    };
    system.DispatchCollisionEvents();
    ParticleCollisionHandler() = nullptr;
    ASSERT_EQ(HeardParticleCollisions().size(), 2u) << "one exchange, then the system is gone";
    EXPECT_EQ(HeardParticleCollisions()[0].first, doomedTransform);
    EXPECT_EQ(HeardParticleCollisions()[1].first, firstHit.GetTransform());
}

namespace
{
// The 2D physics module published, with its settings, for particles meeting 2D colliders.
class ParticleCollision2DTests : public CollisionModuleTests
{
protected:
    void SetUp() override
    {
        CollisionModuleTests::SetUp();
        m_Settings = static_cast<Physics2DSettings*>(
            Object::CreateByClassID(Physics2DSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        SetGameManager(kPhysics2DSettingsSlot, m_Settings);
        m_Settings->OnAfterLoad(kAwakeDefault);
        CreatePhysics2DManager();
    }
    void TearDown() override
    {
        CollisionModuleTests::TearDown();
        DestroyPhysics2DManager();
        ResetEmptyPhysics2DWorld();
        SetGameManager(kPhysics2DSettingsSlot, nullptr);
        DestroyObjectNow(m_Settings);
    }

    Physics2DSettings* m_Settings = nullptr;
};
} // namespace

// A particle falling onto a unit box collider whose top is y = 0, through a whole frame: the
// collision job queries the 2D world, the particle bounces, and at the frame's end the system's
// and the box's game objects each hear "OnParticleCollision" with the other.
TEST_F(ParticleCollision2DTests, AParticleBouncesOffABoxColliderAndBothObjectsHear)
{
    Radir::GameObject& ground = NewParticleGameObject("Ground");
    m_GameObjects.push_back(&ground);
    ground.GetTransform()->SetLocalPosition(Vector3f(0.0f, -0.5f, 0.0f));
    CoreString error;
    ASSERT_NE(AddComponent(ground, BoxCollider2D::kClassID, nullptr, &error), nullptr) << error.c_str();
    CollisionModule& collision = Collision(CollisionModule::kWorld);
    collision.collisionMode = CollisionModule::kPhysics2D;
    collision.collisionMessages = true;
    ParticleStore& store = Place({{{0.0f, 0.3f, 0.0f}, {0.0f, -10.0f, 0.0f}}});
    HeardParticleCollisions().clear();
    Frame(0.05f);
    ASSERT_EQ(store.Count(), 1u);
    EXPECT_NEAR(store.velocity[0].y, 10.0f, 1e-3f);
    EXPECT_GT(store.position[0].y, 0.0f);
    Radir::GameObject& own = m_System->GetGameObject();
    const std::vector<std::pair<Object*, Object*>> expected = {
        {own.GetTransform(), &ground},
        {ground.GetTransform(), &own},
    };
    EXPECT_EQ(HeardParticleCollisions(), expected);
}
