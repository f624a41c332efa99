#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace physx;

namespace
{
struct CountingAllocator : PxAllocatorCallback
{
    void* allocate(size_t size, const char*, const char*, int) override
    {
        ++live;
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void deallocate(void* pointer) override
    {
        if (pointer != nullptr)
            --live;
        std::free(pointer);
    }
    int live = 0;
};

struct KeptErrors : PxErrorCallback
{
    void reportError(int code, const char*, const char*, int) override { codes.push_back(code); }
    std::vector<int> codes;
};

// Runs every task at once on the caller's thread, counting them.
struct InlineDispatcher : PxCpuDispatcher
{
    void submitTask(PxBaseTask& task) override
    {
        ++submitted;
        task.run();
        task.release();
    }
    uint32_t getWorkerCount() const override { return 0; }
    int submitted = 0;
};

struct DoneTask : PxLightCpuTask
{
    void run() override { done = true; }
    const char* getName() const override { return "done"; }
    bool done = false;
};

uint16_t PassAll(
    PxFilterObjectAttributes, PxFilterData, PxFilterObjectAttributes, PxFilterData, uint16_t&, const void*, uint32_t)
{
    return 0;
}

class PhysicsKit : public testing::Test
{
protected:
    void SetUp() override
    {
        foundation = PxCreateFoundation(kPxKitVersion, allocator, errors);
        ASSERT_NE(foundation, nullptr);
        physics = PxCreateBasePhysics(kPxKitVersion, *foundation, PxTolerancesScale(), false, nullptr);
        ASSERT_NE(physics, nullptr);
        PxSceneDesc desc;
        desc.gravity = PxVec3(0.0f, -10.0f, 0.0f);
        desc.cpuDispatcher = &dispatcher;
        desc.filterShader = &PassAll;
        scene = physics->createScene(desc);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override
    {
        scene->release();
        physics->release();
        foundation->release();
        EXPECT_EQ(allocator.live, 0) << "every kit object goes back to the allocator";
    }
    void Step(float dt)
    {
        DoneTask done;
        done.setContinuation(*scene->getTaskManager(), nullptr);
        scene->simulate(dt, &done);
        done.removeReference();
        EXPECT_TRUE(done.done);
        scene->fetchResults(true);
    }

    CountingAllocator allocator;
    KeptErrors errors;
    InlineDispatcher dispatcher;
    PxFoundation* foundation = nullptr;
    PxPhysics* physics = nullptr;
    PxScene* scene = nullptr;
};
} // namespace

TEST_F(PhysicsKit, ErrorMaskDropsReportsOutsideIt)
{
    foundation->setErrorLevel(-131);
    for (int code : {1, 2, 4, 8, 128})
        foundation->reportError(code, "m", "f", 1);
    EXPECT_EQ(errors.codes, (std::vector<int> {1, 4, 8}));
    EXPECT_EQ(PxCreateFoundation(kPxKitVersion, allocator, errors), nullptr) << "one foundation only";
}

TEST_F(PhysicsKit, StepRunsOneTaskPerChunkThenTheCompletionTask)
{
    std::vector<PxRigidDynamic*> bodies;
    for (uint32_t i = 0; i < PxScene::kActorsPerTask + 1; ++i)
    {
        bodies.push_back(physics->createRigidDynamic(PxTransform()));
        scene->addActor(*bodies.back());
    }
    Step(0.5f);
    EXPECT_EQ(dispatcher.submitted, 3) << "two chunks and the completion task";
    EXPECT_FLOAT_EQ(bodies.back()->getLinearVelocity().y, -5.0f);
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
    body.setKinematicTarget(target);
    PxTransform read;
    EXPECT_FALSE(body.getKinematicTarget(read)) << "a target needs a scene";
    scene->addActor(body);
    body.setKinematicTarget(target);
    ASSERT_TRUE(body.getKinematicTarget(read));
    Step(0.1f);
    EXPECT_EQ(body.getGlobalPose().p, target.p);
    EXPECT_FALSE(body.getKinematicTarget(read));
    body.release();
}
