/*
 * Checks the error mask, the split of a step into tasks, the integrator and kinematic targets on
 * single bodies. The fixture's gravity of 10 and inline dispatcher make the velocities, positions
 * and task counts exact enough to state by hand.
 */
#include "Platform/PhysicsKit/Tests/PhysicsKitFixture.h"

using namespace physx;
using physx_test::PhysicsKit;

TEST_F(PhysicsKit, ErrorMaskDropsReportsOutsideIt)
{
    // In two's complement -131 is the inverse of 130 = 128 + 2, so the mask has all bits set but
    // those two and drops codes 2 and 128.
    foundation->setErrorLevel(-131);
    for (int code : {1, 2, 4, 8, 128})
        foundation->reportError(code, "m", "f", 1);
    EXPECT_EQ(errors.codes, (std::vector<int> {1, 4, 8}));
    EXPECT_EQ(PxCreateFoundation(kPxKitVersion, allocator, errors), nullptr) << "one foundation only";
}

TEST_F(PhysicsKit, StepRunsOneTaskPerChunkThenTheCompletionTask)
{
    std::vector<PxRigidDynamic*> bodies;
    // One actor more than a chunk holds forces a second chunk, and the last body is alone in it.
    // Its motion below shows that this chunk ran too.
    for (uint32_t i = 0; i < PxScene::kActorsPerTask + 1; ++i)
    {
        bodies.push_back(physics->createRigidDynamic(PxTransform()));
        scene->addActor(*bodies.back());
    }
    Step(0.5f);
    EXPECT_EQ(dispatcher.submitted, 3) << "two chunks and the completion task";
    EXPECT_FLOAT_EQ(bodies.back()->getLinearVelocity().y, -5.0f);
    // The velocity is updated first and the new one moves the body: -5 * 0.5 = -2.5. Using the old
    // velocity would give 0.
    EXPECT_FLOAT_EQ(bodies.back()->getGlobalPose().p.y, -2.5f);

    dispatcher.submitted = 0;
    for (PxRigidDynamic* body : bodies)
        body->release();
    Step(0.5f);
    EXPECT_EQ(dispatcher.submitted, 1) << "an empty scene still completes its step";
}

TEST_F(PhysicsKit, IntegratorAppliesDampingGravityFlagForcesAndSleep)
{
    PxRigidDynamic& body = *physics->createRigidDynamic(PxTransform());
    scene->addActor(body);
    body.setActorFlag(PxRigidDynamic::kActorDisableGravity, true);
    body.setLinearDamping(1.0f);
    body.setMass(2.0f);
    body.addForce(PxVec3(4.0f, 0.0f, 0.0f), PxForceMode::eFORCE);
    Step(1.0f);
    EXPECT_FLOAT_EQ(body.getLinearVelocity().x, 1.0f) << "(0 + 4/2 * 1) / (1 + 1)";
    EXPECT_FLOAT_EQ(body.getLinearVelocity().y, 0.0f);

    body.setLinearVelocity(PxVec3());
    // Two steps of 0.2 s use up the wake counter, and the third leaves room for rounding. The body
    // can only come to rest because the earlier force acted for a single step.
    for (int i = 0; i < 3 && !body.isSleeping(); ++i)
        Step(0.2f);
    EXPECT_TRUE(body.isSleeping()) << "at rest for the wake counter's 0.4 s";
    const PxTransform kept = body.getGlobalPose();
    Step(0.2f);
    EXPECT_EQ(body.getGlobalPose().p, kept.p);
    body.wakeUp();
    EXPECT_FALSE(body.isSleeping());

    PxRigidStatic& ground = *physics->createRigidStatic(PxTransform());
    scene->addActor(ground);
    EXPECT_EQ(scene->getNbActors(1), 1u);
    EXPECT_EQ(scene->getNbActors(2), 1u);
    ground.release();
    body.release();
}

TEST_F(PhysicsKit, KinematicBodyMovesOnlyToItsTarget)
{
    PxRigidDynamic& body = *physics->createRigidDynamic(PxTransform());
    body.setRigidBodyFlag(PxRigidDynamic::kRigidBodyKinematic, true);
    PxTransform target(PxVec3(1.0f, 2.0f, 3.0f), PxQuat());
    // Set outside a scene, the target is dropped and not kept for later, so it has to be set again
    // after addActor.
    body.setKinematicTarget(target);
    PxTransform read;
    EXPECT_FALSE(body.getKinematicTarget(read)) << "a target needs a scene";
    scene->addActor(body);
    body.setKinematicTarget(target);
    ASSERT_TRUE(body.getKinematicTarget(read));
    Step(0.1f);
    EXPECT_EQ(body.getGlobalPose().p, target.p);
    // The step uses up the target: once the body has arrived there is none left to read.
    EXPECT_FALSE(body.getKinematicTarget(read));
    body.release();
}
