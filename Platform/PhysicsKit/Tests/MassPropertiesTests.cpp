/*
 * Compares the mass, centre and inertia that setMassAndUpdateInertia gives a body with textbook
 * formulas worked out in the expected values. The bodies never join a scene, so no step changes
 * them. The fixture keeps the shapes until teardown, while each test releases its own bodies.
 */
#include "Platform/PhysicsKit/PxRigidBodyExt.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/Tests/PhysicsKitFixture.h"

#include <cmath>
#include <vector>

using namespace physx;
using physx_test::PhysicsKit;

namespace
{
class MassProperties : public PhysicsKit
{
protected:
    // Returns the shape so that a test can change its flags after attaching it. Mass is not
    // updated here: a test must call setMassAndUpdateInertia once its shapes are in place.
    PxShape& Add(PxRigidDynamic& body, const PxGeometryHolder& geometry, const PxTransform& local = PxTransform())
    {
        PxShape* shape = physics->createShape();
        shape->setGeometry(geometry);
        shape->setLocalPose(local);
        body.attachShape(*shape);
        m_Shapes.push_back(shape);
        return *shape;
    }
    void TearDown() override
    {
        // The shapes must go before the base teardown, which releases the SDK that made them and
        // then counts live allocations.
        for (PxShape* shape : m_Shapes)
            physics->releaseShape(shape);
        PhysicsKit::TearDown();
    }
    static void ExpectNear(const PxVec3& actual, const PxVec3& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
    std::vector<PxShape*> m_Shapes;
};
} // namespace

TEST_F(MassProperties, SolidsGetTheirClosedFormTensorsAboutTheCommonCentre)
{
    PxRigidDynamic& box = *physics->createRigidDynamic(PxTransform());
    Add(box, PxGeometryHolder::box({1.0f, 2.0f, 3.0f}));
    ASSERT_TRUE(PxRigidBodyExt::setMassAndUpdateInertia(box, 2.0f));
    EXPECT_EQ(box.getMass(), 2.0f);
    // A box with half extents a, b, c has a moment of m / 3 * (b * b + c * c) about x. Here that
    // is 2 / 3 * (4 + 9) for x, 2 / 3 * (1 + 9) for y and 2 / 3 * (1 + 4) for z.
    ExpectNear(box.getMassSpaceInertiaTensor(), PxVec3(2.0f * 13.0f / 3.0f, 2.0f * 10.0f / 3.0f, 2.0f * 5.0f / 3.0f));

    // A quarter turn about z swaps the box's x and y moments.
    PxRigidDynamic& turned = *physics->createRigidDynamic(PxTransform());
    Add(turned, PxGeometryHolder::box({1.0f, 2.0f, 3.0f}),
        PxTransform({}, PxQuat(0.0f, 0.0f, 0.70710677f, 0.70710677f)));
    PxRigidBodyExt::setMassAndUpdateInertia(turned, 2.0f);
    ExpectNear(
        turned.getMassSpaceInertiaTensor(), PxVec3(2.0f * 10.0f / 3.0f, 2.0f * 13.0f / 3.0f, 2.0f * 5.0f / 3.0f));

    // Two equal spheres apart: the centre between them, the parallel-axis terms across.
    PxRigidDynamic& pair = *physics->createRigidDynamic(PxTransform());
    Add(pair, PxGeometryHolder::sphere(1.0f), PxTransform({-1.0f, 0.0f, 0.0f}, {}));
    Add(pair, PxGeometryHolder::sphere(1.0f), PxTransform({3.0f, 0.0f, 0.0f}, {}));
    PxRigidBodyExt::setMassAndUpdateInertia(pair, 2.0f);
    ExpectNear(pair.getCMassLocalPose().p, PxVec3(1.0f, 0.0f, 0.0f));
    // Each sphere weighs 1 and has a moment of 0.4, together 0.8. Both lie 2 from the common
    // centre along x, which adds 1 * 4 twice to y and z and nothing to x.
    ExpectNear(pair.getMassSpaceInertiaTensor(), PxVec3(0.8f, 0.8f + 8.0f, 0.8f + 8.0f));
    const PxVec3 given(0.0f, 1.0f, 0.0f);
    PxRigidBodyExt::setMassAndUpdateInertia(pair, 2.0f, &given);
    ExpectNear(pair.getCMassLocalPose().p, given);
    // Seen from the given centre the spheres lie at (-1, -1) and (3, -1) in x and y. The squared y
    // offsets add 1 + 1 = 2 about x, the squared x offsets 1 + 9 = 10 about y, and their sum 12
    // about z.
    ExpectNear(pair.getMassSpaceInertiaTensor(), PxVec3(0.8f + 2.0f, 0.8f + 10.0f, 0.8f + 12.0f));

    // A capsule without a straight part is a sphere.
    PxRigidDynamic& capsule = *physics->createRigidDynamic(PxTransform());
    Add(capsule, PxGeometryHolder::capsule(0.5f, 0.0f));
    PxRigidBodyExt::setMassAndUpdateInertia(capsule, 4.0f);
    // A solid sphere gives 0.4 * 4 * 0.5 * 0.5 = 0.4 about each axis.
    ExpectNear(capsule.getMassSpaceInertiaTensor(), PxVec3(0.4f, 0.4f, 0.4f));
    for (PxRigidDynamic* body : {&box, &turned, &pair, &capsule})
        body->release();
}

TEST_F(MassProperties, TriggersNeverCountAndShapesThatDoNotSimulateOnlyWhenAsked)
{
    PxRigidDynamic& body = *physics->createRigidDynamic(PxTransform());
    Add(body, PxGeometryHolder::sphere(1.0f)).setFlags(PxShape::kTriggerShape | PxShape::kSceneQueryShape);
    // Even with the last argument, which admits shapes that do not simulate, a lone trigger leaves
    // nothing to weigh. The call fails and the body keeps its initial mass of 1.
    EXPECT_FALSE(PxRigidBodyExt::setMassAndUpdateInertia(body, 5.0f, nullptr, true));
    EXPECT_EQ(body.getMass(), 1.0f) << "nothing changed";
    Add(body, PxGeometryHolder::sphere(1.0f), PxTransform({2.0f, 0.0f, 0.0f}, {})).setFlags(PxShape::kSceneQueryShape);
    EXPECT_FALSE(PxRigidBodyExt::setMassAndUpdateInertia(body, 5.0f));
    ASSERT_TRUE(PxRigidBodyExt::setMassAndUpdateInertia(body, 5.0f, nullptr, true));
    // The trigger at the origin is still attached. Had it counted, two equal spheres would put the
    // centre at x 1 and not 2.
    ExpectNear(body.getCMassLocalPose().p, PxVec3(2.0f, 0.0f, 0.0f));
    body.release();
}
