/*
 * Checks the particle collision module against scenes of boxes, spheres, static ground and
 * heightfields. A test places colliders through the fixture, builds queries with Segment and
 * passes them to Collide, which calls the module and trims the hits to the number written. The
 * heightfield test calls GatherParticleCandidates itself, because it looks at the order and cap of
 * the candidate list instead of the hits. The last test casts from several threads at one scene
 * whose query tree was marked dirty beforehand.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/Physics3D/ParticleWorldCollision.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/Tests/TestCollider.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IRaycast.h"
#include "Runtime/Player/Modules/ParticleCollisionQuery.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Places colliders in two ways: Moving goes through a Rigidbody and its actor, while Fixed builds
// a static actor by hand. Only the hand-made actors and shapes need releasing here; the game
// objects are left to the base class.
class ParticleWorldCollisionTest : public Physics3DTest
{
protected:
    // The kit objects go before the base class destroys the game objects, because the userData of
    // each static shape points at a collider that dies with its game object. Actors are released
    // ahead of the shapes attached to them.
    void TearDown() override
    {
        for (physx::PxRigidStatic* actor : m_Statics)
            actor->release();
        for (physx::PxShape* shape : m_StaticShapes)
            GetPhysicsSDK()->releaseShape(shape);
        Physics3DTest::TearDown();
    }
    // A body-borne collider of the geometry at the position (gravity off).
    TestCollider& Moving(const char* name, const physx::PxGeometryHolder& geometry, const Vector3f& position)
    {
        // The body is attached before the collider, so that the collider's shape lands on the
        // body's actor.
        Radir::GameObject& gameObject = MakeGameObject(name, position);
        Rigidbody& body = AddBody(gameObject);
        body.m_UseGravity = 0;
        TestCollider& collider = AddCollider(gameObject);
        collider.m_Shape->setGeometry(geometry);
        // No test here runs a fixed step, so the pose is written straight to the actor and stays
        // where it is put.
        body.GetActor()->setGlobalPose(physx::PxTransform(physx::PxVec3(position.x, position.y, position.z), {}));
        return collider;
    }
    // A static kit actor whose shape names a collider without a body.
    TestCollider& Fixed(const char* name, const physx::PxGeometryHolder& geometry, const Vector3f& position)
    {
        TestCollider& collider = AddCollider(MakeGameObject(name, position));
        physx::PxRigidStatic* actor = GetPhysicsSDK()->createRigidStatic(
            physx::PxTransform(physx::PxVec3(position.x, position.y, position.z), {}));
        physx::PxShape* shape = GetPhysicsSDK()->createShape();
        shape->setGeometry(geometry);
        // This pointer leads from a shape found by a query back to its collider. With no Rigidbody
        // on the game object, a hit has only that collider to take both of its ids from.
        shape->userData = &collider;
        actor->attachShape(*shape);
        GetPhysicsScene()->addActor(*actor);
        m_Statics.push_back(actor);
        m_StaticShapes.push_back(shape);
        return collider;
    }
    // By default a call takes in moving and static actors on every layer, has room for 16
    // candidates and ignores starts inside a shape. Each test changes only the argument it is
    // about.
    int32_t Collide(const std::vector<ParticleCollisionQuery>& queries, std::vector<ParticleCollisionHit>& hits,
        bool dynamic = true, int32_t maxShapes = 16, bool interior = false, uint32_t mask = ~0u)
    {
        // The module writes through a bare pointer, so there must be room for one hit per query
        // before the call.
        hits.assign(queries.size(), ParticleCollisionHit {});
        const int32_t written = GetIRaycast()->ParticleWorldCollision(
            queries.data(), int32_t(queries.size()), hits.data(), mask, dynamic, maxShapes, 0, interior);
        // Hits are packed at the front, so cutting the array to the count drops the unused blank
        // entries.
        hits.resize(size_t(written));
        return written;
    }

    std::vector<physx::PxRigidStatic*> m_Statics;
    std::vector<physx::PxShape*> m_StaticShapes;
};

// The index comes back as queryIndex in the hit. It is the caller's own number and need not match
// the position in the array, which is why the first test counts from 7.
ParticleCollisionQuery Segment(uint32_t index, const Vector3f& from, const Vector3f& to)
{
    return {index, from, to, 0.1f};
}
} // namespace

TEST_F(ParticleWorldCollisionTest, EachSegmentHitsTheNearestColliderItCrosses)
{
    TestCollider& near = Moving("near", physx::PxGeometryHolder::box({1.0f, 1.0f, 1.0f}), Vector3f(0.0f, 0.0f, 0.0f));
    Moving("far", physx::PxGeometryHolder::sphere(1.0f), Vector3f(0.0f, 0.0f, -3.0f));
    TestCollider& ground = Fixed("ground", physx::PxGeometryHolder::box({50.0f, 0.5f, 50.0f}), Vector3f(0, -10, 0));
    std::vector<ParticleCollisionHit> hits;
    // The box spans z from -1 to 1 and the sphere z from -4 to -2, so the first segment, coming
    // down from z = 5, enters the box at z = 1. The ground is 0.5 thick either way around y = -10,
    // which puts its top at -9.5. In the last segment 4.0000001f rounds to 4.0f, so its length is
    // zero.
    const std::vector<ParticleCollisionQuery> queries = {
        Segment(7, Vector3f(0.0f, 0.0f, 5.0f), Vector3f(0.0f, 0.0f, -5.0f)), // through both: the near box
        Segment(8, Vector3f(0.0f, 0.5f, -10.0f), Vector3f(0.0f, 0.5f, -1.5f)), // from behind: the sphere first
        Segment(9, Vector3f(20.0f, 0.0f, 0.0f), Vector3f(21.0f, 0.0f, 0.0f)), // misses everything
        Segment(10, Vector3f(5.0f, -5.0f, 0.0f), Vector3f(5.0f, -12.0f, 0.0f)), // lands on the static ground
        Segment(11, Vector3f(0.0f, 0.0f, 4.0f), Vector3f(0.0f, 0.0f, 4.0000001f)), // too short to cast
    };
    // Five queries give three hits in query order. The misses leave no gap, so hits[2] belongs to
    // query 10 and not to the third query.
    ASSERT_EQ(Collide(queries, hits), 3);
    EXPECT_EQ(hits[0].queryIndex, 7u);
    EXPECT_EQ(hits[0].point, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(hits[0].normal, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(hits[0].colliderId, int32_t(near.GetInstanceID()));
    EXPECT_EQ(hits[0].otherId, int32_t(near.GetAttachedRigidbody()->GetInstanceID()));
    EXPECT_EQ(hits[1].queryIndex, 8u);
    // At y = 0.5 the unit sphere is only sqrt(1 - 0.25) = 0.866 deep on either side of its centre,
    // so a segment coming from z = -10 enters at about -3.866.
    EXPECT_NEAR(hits[1].point.z, -3.0f - std::sqrt(0.75f), 1e-5f);
    EXPECT_EQ(hits[2].queryIndex, 10u);
    EXPECT_EQ(hits[2].point, Vector3f(5.0f, -9.5f, 0.0f));
    EXPECT_EQ(hits[2].otherId, int32_t(ground.GetInstanceID())) << "no body: the collider's own id";

    ASSERT_EQ(Collide(queries, hits, false), 1) << "static actors only";
    EXPECT_EQ(hits[0].queryIndex, 10u);
    EXPECT_EQ(Collide(queries, hits, true, 0), 0) << "no room for candidates";
    // ~1u clears bit 0 and leaves every other layer bit set.
    EXPECT_EQ(Collide(queries, hits, true, 16, false, ~1u), 0) << "every collider is on layer 0";
}

TEST_F(ParticleWorldCollisionTest, AStartInsideCountsOnlyForInteriorCollisionsAndSkippedCollidersNever)
{
    TestCollider& box = Moving("box", physx::PxGeometryHolder::box({1.0f, 1.0f, 1.0f}), Vector3f(0.0f, 0.0f, 0.0f));
    const std::vector<ParticleCollisionQuery> inside = {Segment(0, Vector3f(0, 0, 0), Vector3f(0, 0.5f, 0)),
        Segment(1, Vector3f(0, 0, 0), Vector3f(0, 5e-7f, 0))}; // too short to cast, even from inside
    std::vector<ParticleCollisionHit> hits;
    EXPECT_EQ(Collide(inside, hits), 0);
    // With interior collisions on, a segment that starts in the box hits at its own start point.
    // The second query is 5e-7 long and still gives nothing, so the length check holds here too.
    ASSERT_EQ(Collide(inside, hits, true, 16, true), 1);
    EXPECT_EQ(hits[0].queryIndex, 0u);
    EXPECT_EQ(hits[0].point, Vector3f(0.0f, 0.0f, 0.0f));

    const std::vector<ParticleCollisionQuery> through = {Segment(0, Vector3f(0, 5, 0), Vector3f(0, -5, 0))};
    // A collider is passed over only when both answers are true, so the flags are raised one after
    // the other to show that the first is not enough.
    box.firstAnswer = true;
    EXPECT_EQ(Collide(through, hits), 1) << "one answer alone does not skip";
    box.secondAnswer = true;
    EXPECT_EQ(Collide(through, hits), 0);
}

TEST_F(ParticleWorldCollisionTest, CandidatesKeepTheCapAndPutHeightfieldsLastInReverse)
{
    physx::PxGeometryHolder terrain;
    terrain.type = physx::PxGeometryType::kHeightField;
    std::vector<TestCollider*> others;
    for (int i = 0; i < 3; ++i)
        others.push_back(&Fixed("other", physx::PxGeometryHolder::sphere(0.5f), Vector3f(float(i), 0.0f, 0.0f)));
    TestCollider& firstTerrain = Fixed("terrain", terrain, Vector3f(0.0f, 1.0f, 0.0f));
    TestCollider& secondTerrain = Fixed("terrain", terrain, Vector3f(1.0f, 1.0f, 0.0f));
    // Turns candidates into collider addresses through the userData set by Fixed. It reads only
    // the first count entries, because found keeps its 8 elements and may still hold results of
    // the earlier call.
    auto names = [](const std::vector<QueryCandidate>& found, int32_t count)
    {
        std::vector<const void*> colliders;
        for (int32_t i = 0; i < count; ++i)
            colliders.push_back(found[size_t(i)].shape->userData);
        return colliders;
    };
    std::vector<QueryCandidate> found(8);
    const Vector3f centre(1.0f, 0.5f, 0.0f);
    const Vector3f half(3.0f, 3.0f, 3.0f);
    int32_t count = GatherParticleCandidates(
        *GetPhysicsScene(), centre, half, -1, true, QueryTriggerInteraction::kUseGlobal, 8, found.data());
    EXPECT_EQ(names(found, count),
        (std::vector<const void*> {others[0], others[1], others[2], &secondTerrain, &firstTerrain}));
    // Three spheres and two heightfields make five candidates for four places. Both heightfields
    // keep theirs at the end and others[2] falls out.
    count = GatherParticleCandidates(
        *GetPhysicsScene(), centre, half, -1, true, QueryTriggerInteraction::kUseGlobal, 4, found.data());
    EXPECT_EQ(names(found, count), (std::vector<const void*> {others[0], others[1], &secondTerrain, &firstTerrain}))
        << "the heightfields overwrite the last others";
    EXPECT_EQ(found[0].index, -1);
}

// Particle update jobs cast at once; the first cast after a change rebuilds the kit's query tree
// while the others wait for it.
TEST_F(ParticleWorldCollisionTest, WorkersMayCollideTheirBatchesAtOnce)
{
    // The boxes are 0.8 wide and stand 1 apart, which leaves gaps of 0.2. Each vertical segment
    // therefore meets its own box alone, and a full pass gives exactly 20 hits.
    for (int i = 0; i < 20; ++i)
        Moving("box", physx::PxGeometryHolder::box({0.4f, 0.4f, 0.4f}), Vector3f(float(i), 0.0f, 0.0f));
    std::vector<ParticleCollisionQuery> queries;
    for (uint32_t i = 0; i < 20; ++i)
        queries.push_back(Segment(i, Vector3f(float(i), 5.0f, 0.0f), Vector3f(float(i), -5.0f, 0.0f)));
    GetPhysicsScene()->markQueryTreeDirty();
    // Each worker adds only to its own element and keeps its own hits, so the counts need no lock.
    // They are read after the joins.
    std::vector<int32_t> written(3, 0);
    std::vector<std::thread> workers;
    std::atomic<int> ready {0};
    for (size_t w = 0; w < written.size(); ++w)
    {
        // The worker number is captured by value because the loop goes on changing it. The rest is
        // captured by reference and outlives the threads, which are joined before the test ends.
        workers.emplace_back(
            [&, w]
            {
                std::vector<ParticleCollisionHit> hits(queries.size());
                // All start together, so that more than one finds the tree out of date.
                ready.fetch_add(1);
                while (ready.load() < int(written.size()))
                    std::this_thread::yield();
                for (int pass = 0; pass < 50; ++pass)
                    written[w] += GetIRaycast()->ParticleWorldCollision(
                        queries.data(), int32_t(queries.size()), hits.data(), ~0u, true, 64, 0, false);
            });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(written, std::vector<int32_t>(3, 20 * 50));
}
