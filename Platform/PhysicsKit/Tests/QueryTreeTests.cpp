/*
 * Tests the scene's ray casts and the tree behind them against plain searches over the same
 * shapes. The fixture gives each shape an actor of its own and keeps both lists in the order of
 * joining, which the order checks rely on. One test changes a body in several ways between casts,
 * so a stale tree would show. The last uses the tree alone, with boxes in place of shapes.
 */
#include "Platform/PhysicsKit/PxQueryTree.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/Tests/PhysicsKitFixture.h"

#include <cmath>
#include <limits>
#include <random>

using namespace physx;
using physx_test::PhysicsKit;

namespace
{
// Answers every shape as a touch (or as a block with `blocks`), so a cast reports all it meets.
struct TouchEverything : PxQueryFilterCallback
{
    PxQueryHitType preFilter(const PxFilterData&, const PxShape*, const PxRigidActor*, uint32_t&) override
    {
        return blocks ? kPxQueryHitBlock : kPxQueryHitTouch;
    }
    PxQueryHitType postFilter(const PxFilterData&, const PxRaycastHit&) override
    {
        return blocks ? kPxQueryHitBlock : kPxQueryHitTouch;
    }
    bool blocks = false;
};

// The buffer has room for two hits, so a cast that meets more must hand them over in several
// calls. Each call appends, which keeps the order across calls.
struct KeptTouches : PxRaycastCallback
{
    KeptTouches()
        : PxRaycastCallback(buffer, 2)
    {
    }
    bool processTouches(const PxRaycastHit* hits, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
            shapes.push_back(hits[i].shape);
        // True asks the cast to go on; stopping here would lose the later touches.
        return true;
    }
    PxRaycastHit buffer[2];
    std::vector<const PxShape*> shapes;
};

// The local offset is turned by the actor's rotation before its position is added, and the
// rotations multiply in the same order. The shape must be attached, as its actor is read without a
// check.
PxTransform WorldPose(const PxShape& shape)
{
    const PxTransform actor = shape.getActor()->getGlobalPose();
    const PxTransform local = shape.getLocalPose();
    return {actor.p + actor.q.rotate(local.p), actor.q * local.q};
}

class QueryTree : public PhysicsKit
{
protected:
    PxShape& AddShape(const PxGeometryHolder& geometry, const PxTransform& pose, bool dynamic = false)
    {
        // The two calls return unrelated pointer types, so one branch is cast to the common base
        // to give the conditional a single type.
        PxRigidActor* actor = dynamic ? static_cast<PxRigidActor*>(physics->createRigidDynamic(pose))
                                      : physics->createRigidStatic(pose);
        PxShape* shape = physics->createShape();
        shape->setGeometry(geometry);
        actor->attachShape(*shape);
        scene->addActor(*actor);
        actors.push_back(actor);
        shapes.push_back(shape);
        return *shape;
    }
    void TearDown() override
    {
        for (PxShape* shape : shapes)
            physics->releaseShape(shape);
        for (PxRigidActor* actor : actors)
            actor->release();
        PhysicsKit::TearDown();
    }
    // The nearest blocking shape along the ray, or null.
    const PxShape* Nearest(const PxVec3& origin, const PxVec3& direction, float distance = 1000.0f)
    {
        // With no touch buffer the cast can only report a blocking hit. Its return value must then
        // agree with hasBlock, which is checked on each use.
        PxRaycastCallback hits(nullptr, 0);
        const bool hit = scene->raycast(origin, direction, distance, hits, 0, PxQueryFilterData(), nullptr);
        EXPECT_EQ(hit, hits.hasBlock);
        return hits.hasBlock ? hits.block.shape : nullptr;
    }

    std::vector<PxRigidActor*> actors;
    std::vector<PxShape*> shapes;
};
} // namespace

// Against every shape tried one by one: the tree may only skip shapes the ray cannot meet.
TEST_F(QueryTree, CastsFindWhatTryingEveryShapeFinds)
{
    // The fixed seed makes a failing ray number repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-20.0f, 20.0f);
    std::uniform_real_distribution<float> size(0.1f, 2.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 300; ++i)
    {
        const PxQuat rotation = PxQuat(unit(random), unit(random), unit(random), unit(random)).getNormalized();
        // The index picks the geometry in turn: sphere, box, capsule. The random rotation gives
        // boxes and capsules world bounds that differ from their local extents.
        const PxGeometryHolder geometry = i % 3 == 0 ? PxGeometryHolder::sphere(size(random))
            : i % 3 == 1                             ? PxGeometryHolder::box({size(random), size(random), size(random)})
                                                     : PxGeometryHolder::capsule(size(random), size(random));
        PxShape& shape
            = AddShape(geometry, PxTransform({position(random), position(random), position(random)}, rotation));
        // The local pose changes after the shape has joined the scene, so the tree must take its
        // bounds from the new pose and not from the one at joining.
        if (i % 5 == 0)
            shape.setLocalPose(PxTransform({unit(random), unit(random), unit(random)}, PxQuat()));
    }
    int hits = 0;
    for (int i = 0; i < 3000; ++i)
    {
        PxVec3 origin(position(random), position(random), position(random));
        PxVec3 direction(unit(random), unit(random), unit(random));
        if (i % 4 == 0)
            direction = PxVec3(0.0f, 0.0f, i % 8 == 0 ? 1.0f : -1.0f); // axis rays: zero components
        direction = direction * (1.0f / std::sqrt(direction.magnitudeSquared()));
        // Half the rays are short, which tests that shapes out of reach are left out. The others
        // use the largest float, so any end point computed from it must not spoil the search.
        const float reach = i % 2 == 0 ? 15.0f : std::numeric_limits<float>::max();
        float best = reach;
        const PxShape* expected = nullptr;
        for (const PxShape* shape : shapes)
        {
            PxRaycastHit hit;
            // As the scene does: a hit shortens the ray, and a later shape at the same distance wins.
            if (PxGeometryQuery::raycast(origin, direction, shape->getGeometry(), WorldPose(*shape), best, hit))
            {
                best = hit.distance;
                expected = shape;
            }
        }
        hits += expected != nullptr ? 1 : 0;
        // Comparing the shape itself, and not just the distance, also tests that ties are settled
        // as in the plain loop.
        ASSERT_EQ(Nearest(origin, direction, reach), expected) << "ray " << i;
    }
    EXPECT_GT(hits, 600) << "the scene is dense enough to test something";
}

TEST_F(QueryTree, CastsSeeEveryChangeSinceTheLastQuery)
{
    const PxVec3 down(0.0f, -1.0f, 0.0f);
    PxShape& ball = AddShape(PxGeometryHolder::sphere(0.5f), PxTransform({0.0f, 0.0f, 0.0f}, PxQuat()), true);
    PxRigidDynamic& body = static_cast<PxRigidDynamic&>(*ball.getActor());
    EXPECT_EQ(Nearest({0.0f, 5.0f, 0.0f}, down), &ball);

    body.setGlobalPose(PxTransform({10.0f, 0.0f, 0.0f}, PxQuat()));
    EXPECT_EQ(Nearest({0.0f, 5.0f, 0.0f}, down), nullptr) << "moved away by its pose";
    EXPECT_EQ(Nearest({10.0f, 5.0f, 0.0f}, down), &ball);

    // Gravity adds -10 in the one-second step, so the body moves at -30 and ends at y -30. The
    // first ray below starts at 5 and reaches only to -5; the second starts at -20 and meets the
    // ball.
    body.setLinearVelocity(PxVec3(0.0f, -20.0f, 0.0f));
    Step(1.0f);
    EXPECT_EQ(Nearest({10.0f, 5.0f, 0.0f}, down, 10.0f), nullptr) << "moved away by the step";
    EXPECT_EQ(Nearest({10.0f, -20.0f, 0.0f}, down, 100.0f), &ball);

    ball.setLocalPose(PxTransform({0.0f, 0.0f, 40.0f}, PxQuat()));
    // The body has not turned, so this is (10, -30, 40).
    const PxVec3 moved = WorldPose(ball).p;
    EXPECT_EQ(Nearest(moved + PxVec3(0.0f, 5.0f, 0.0f), down), &ball) << "moved by its local pose";

    // A ray 25 to the side misses the old sphere of radius 0.5 and meets the box only if its
    // bounds were refreshed to the new half width of 30.
    ball.setGeometry(PxGeometryHolder::box({30.0f, 0.5f, 0.5f}));
    EXPECT_EQ(Nearest(moved + PxVec3(25.0f, 5.0f, 0.0f), down), &ball) << "grown";

    body.detachShape(ball);
    EXPECT_EQ(Nearest(moved + PxVec3(0.0f, 5.0f, 0.0f), down), nullptr) << "detached";
    // The shape is attached again before the actor leaves the scene, so the next miss is due to
    // the removal alone.
    body.attachShape(ball);
    scene->removeActor(body);
    EXPECT_EQ(Nearest(moved + PxVec3(0.0f, 5.0f, 0.0f), down), nullptr) << "left the scene";
    scene->addActor(body);
    EXPECT_EQ(Nearest(moved + PxVec3(0.0f, 5.0f, 0.0f), down), &ball);
}

TEST_F(QueryTree, TouchesComeInTheOrderShapesJoinedAndNaNRaysMeetNothing)
{
    // Joined far to near, spread so that the tree splits them apart.
    for (int i = 0; i < 20; ++i)
        AddShape(PxGeometryHolder::box({0.4f, 0.4f, 0.4f}), PxTransform({float(19 - i) * 3.0f, 0.0f, 0.0f}, PxQuat()));
    TouchEverything filter;
    PxQueryFilterData data;
    // The filter object is consulted only when these flags ask for it; TouchEverything then turns
    // each shape into a touch, so that none ends the ray.
    data.flags |= kPxQueryPreFilter | kPxQueryPostFilter;
    KeptTouches touches;
    ASSERT_TRUE(scene->raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1000.0f, touches, 0, data, &filter));
    // The first box joined stands at x 57 and the last at x 0, so the ray meets them in the
    // reverse of this order. Results sorted by distance or by position in the tree would fail.
    EXPECT_EQ(touches.shapes, std::vector<const PxShape*>(shapes.begin(), shapes.end()));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // As blocks, hits would make the cast return true, so false means that nothing was met.
    filter.blocks = true;
    // Without the NaN each of these rays runs along the row of boxes. Comparisons with NaN are
    // false, so a bounds test that rejects only on a true comparison would let such a ray through.
    for (const auto& [origin, direction] : {std::pair {PxVec3(nan, 0.0f, 0.0f), PxVec3(1.0f, 0.0f, 0.0f)},
             std::pair {PxVec3(-5.0f, 0.0f, 0.0f), PxVec3(nan, 0.0f, 0.0f)},
             std::pair {PxVec3(-5.0f, 0.0f, 0.0f), PxVec3(1.0f, nan, 0.0f)}})
    {
        KeptTouches none;
        EXPECT_FALSE(scene->raycast(origin, direction, 1000.0f, none, 0, data, &filter));
    }
}

TEST(PxQueryTreeOverlap, FindsEveryLeafTheBoxOverlapsInLeafOrder)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> position(-50.0f, 50.0f);
    std::uniform_real_distribution<float> size(0.1f, 3.0f);
    PxQueryTree tree;
    std::vector<std::pair<PxVec3, PxVec3>> boxes;
    for (int i = 0; i < 500; ++i)
    {
        const PxVec3 lower(position(random), position(random), position(random));
        const PxVec3 upper = lower + PxVec3(size(random), size(random), size(random));
        boxes.emplace_back(lower, upper);
        tree.addLeaf(*reinterpret_cast<PxRigidActor*>(&boxes), *reinterpret_cast<PxShape*>(&boxes), lower, upper);
    }
    // The tree is built once, after the last leaf is added and before the first search.
    tree.build();
    for (int i = 0; i < 200; ++i)
    {
        const PxVec3 lower(position(random), position(random), position(random));
        // The factor applies to the random size alone, so the search boxes are 0.4 to 12 wide and
        // can take in several leaves.
        const PxVec3 upper = lower + PxVec3(size(random), size(random), size(random)) * 4.0f;
        std::vector<uint32_t> expected;
        for (uint32_t j = 0; j < boxes.size(); ++j)
        {
            // The comparisons include equality, so boxes that only touch count as overlapping.
            // Walking j upwards lists the expected leaves in the order they were added, and the
            // vector comparison below tests that order as well.
            const auto& [bl, bu] = boxes[j];
            if (bl.x <= upper.x && bu.x >= lower.x && bl.y <= upper.y && bu.y >= lower.y && bl.z <= upper.z
                && bu.z >= lower.z)
                expected.push_back(j);
        }
        std::vector<uint32_t> found;
        tree.overlap(lower, upper, found);
        EXPECT_EQ(found, expected) << "box " << i;
    }
}
