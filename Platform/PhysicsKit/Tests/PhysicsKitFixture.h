/*
 * Gives each test a fresh kit whose allocations, error codes and task submissions can be counted.
 * Setup builds the foundation, then the SDK, then the scene, and teardown releases them in reverse
 * before it checks the allocation count. Tasks run inside the call that submits them, so Step
 * finishes a whole simulation step before it returns.
 */
#pragma once

#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// The kit's own test fixture: a foundation, SDK and scene on an inline dispatcher, and a check
// that every kit object went back to the allocator.
namespace physx_test
{
using namespace physx;
struct CountingAllocator : PxAllocatorCallback
{
    void* allocate(size_t size, const char*, const char*, int) override
    {
        ++live;
        // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 20
        // becomes 32 and 16 stays 16.
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void deallocate(void* pointer) override
    {
        // Freeing null is allowed but matches no allocation, so it must not lower the count.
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
        // The release follows the run because it is what lets a task waiting on this one go ahead.
        // The task is not touched afterwards.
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

inline uint16_t PassAll(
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
    // A derived fixture has to release its own kit objects before calling this.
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
        // This sets up the task with a reference held by the caller, so it cannot run before
        // removeReference below. It may live on the stack because the inline dispatcher has run it
        // by then.
        done.setContinuation(*scene->getTaskManager(), nullptr);
        scene->simulate(dt, &done);
        done.removeReference();
        EXPECT_TRUE(done.done);
        scene->fetchResults(true);
    }

    // The kit is handed references to these three, so they are members that outlive the release
    // calls in teardown.
    CountingAllocator allocator;
    KeptErrors errors;
    InlineDispatcher dispatcher;
    PxFoundation* foundation = nullptr;
    PxPhysics* physics = nullptr;
    PxScene* scene = nullptr;
};
} // namespace physx_test
