/*
 * These tests check the wheel raycast support that comes with a physics scene. The first follows
 * the buffers, the batch query that writes into them and the tire friction table through creation,
 * release and re-creation of the scene. The second queues rays through that batch query and reads
 * the answers from the shared result buffer, changing the ground's filter words between rounds to
 * see which shapes the wheel filter skips.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/PxVehicle.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsVehicles.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/Tests/TestCollider.h"

#include <cstdint>

TEST_F(Physics3DTest, SceneCreationPreparesOneWheelBlockItsBatchQueryAndTheTireTable)
{
    const WheelQueryBuffers* buffers = GetWheelQueryBuffers();
    ASSERT_NE(buffers, nullptr);
    const auto* block = reinterpret_cast<const uint8_t*>(buffers);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(buffers->capacity, 128u);
    EXPECT_EQ(buffers->reserved, 0u);
    EXPECT_NE(buffers->preFilter, nullptr);
    EXPECT_EQ(buffers->postFilter, nullptr);
    // Results, then hits, inside the one block.
    const auto* results = reinterpret_cast<const uint8_t*>(buffers->results);
    const auto* hits = reinterpret_cast<const uint8_t*>(buffers->hits);
    EXPECT_GE(results, block + sizeof(WheelQueryBuffers));
    EXPECT_GE(hits, results + 128 * sizeof(physx::PxRaycastQueryResult));
    // The hits may start at most 15 bytes after the 128 results, which leaves room for rounding up
    // to a multiple of 16 and no more.
    EXPECT_LT(hits, results + 128 * sizeof(physx::PxRaycastQueryResult) + 16);

    physx::PxBatchQuery* batch = GetWheelBatchQuery();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(&batch->getScene(), GetPhysicsScene());
    const physx::PxBatchQueryDesc& desc = batch->getDesc();
    // The batch query must write into the very arrays the block names, because wheel code reads
    // the answers through the block and not through the query.
    EXPECT_EQ(desc.userRaycastResultBuffer, buffers->results);
    EXPECT_EQ(desc.userRaycastTouchBuffer, buffers->hits);
    EXPECT_EQ(desc.raycastTouchBufferSize, 128u);
    EXPECT_EQ(desc.preFilterShader, buffers->preFilter);
    EXPECT_EQ(desc.postFilterShader, nullptr);
    EXPECT_EQ(desc.filterShaderData, nullptr);

    const physx::PxVehicleDrivableSurfaceToTireFrictionPairs* friction = GetTireFrictionPairs();
    ASSERT_NE(friction, nullptr);
    EXPECT_EQ(friction->getNbTireTypes(), 1u);
    EXPECT_EQ(friction->getNbSurfaceTypes(), 1u);
    EXPECT_EQ(friction->getDrivableMaterial(0), nullptr);

    // A re-created scene brings its own; without vehicles the update keeps them.
    ReleasePhysicsScene();
    // Releasing the scene must take all three along: the batch query refers to its scene, and a
    // stale pointer would outlive it.
    EXPECT_EQ(GetWheelQueryBuffers(), nullptr);
    EXPECT_EQ(GetWheelBatchQuery(), nullptr);
    EXPECT_EQ(GetTireFrictionPairs(), nullptr);
    CreatePhysicsScene(false);
    // The event callback is set per scene, so the new scene needs the manager again.
    GetPhysicsScene()->setSimulationEventCallback(&Manager());
    ASSERT_NE(GetWheelBatchQuery(), nullptr);
    EXPECT_EQ(&GetWheelBatchQuery()->getScene(), GetPhysicsScene());
    const WheelQueryBuffers* fresh = GetWheelQueryBuffers();
    // Compares the address before and after an update with no vehicles, which must neither free
    // nor replace the block.
    VehicleWheelUpdate(0.02f);
    EXPECT_EQ(GetWheelQueryBuffers(), fresh);
}

TEST_F(Physics3DTest, WheelBatchRaysGoThroughTheWheelFilter)
{
    Radir::GameObject& wheelObject = MakeGameObject("wheel");
    Radir::GameObject& groundObject = MakeGameObject("ground", Vector3f(0.0f, -2.0f, 0.0f));
    AddBody(wheelObject).m_UseGravity = 0;
    AddBody(groundObject).m_UseGravity = 0;
    TestCollider& wheel = AddCollider(wheelObject);
    TestCollider& ground = AddCollider(groundObject);
    // The box's top is at y = -2 + 0.5 = -1.5, so the ray from y = 3 meets it after 4.5 of its 10
    // units.
    ground.m_Shape->setGeometry(physx::PxGeometryHolder::box(physx::PxVec3(5.0f, 0.5f, 5.0f)));
    physx::PxQueryFilterData query;
    query.data = wheel.m_Shape->getQueryFilterData();
    // The upper half of word2 carries the vehicle number, here 1. The other words stay those of
    // the wheel's own shape.
    query.data.word2 = 1u << 16;
    // Off the ray: a wheel of vehicle 1 skips only shapes of vehicle 1.
    wheel.m_Shape->setLocalPose(physx::PxTransform(physx::PxVec3(50.0f, 0.0f, 0.0f), physx::PxQuat()));

    physx::PxBatchQuery& batch = *GetWheelBatchQuery();
    const physx::PxRaycastQueryResult* results = GetWheelQueryBuffers()->results;
    struct Case
    {
        uint32_t groundVehicle;
        bool hit;
    };
    // Ground with vehicle number 0 or 2 blocks the ray of vehicle 1; ground with number 1 counts
    // as part of the same vehicle and is skipped.
    for (const Case& c : {Case {0, true}, Case {1, false}, Case {2, true}})
    {
        // Reads the words back and changes only word2, so the layer and the collider address stay
        // intact for the filter.
        physx::PxFilterData data = ground.m_Shape->getQueryFilterData();
        data.word2 = c.groundVehicle << 16;
        ground.m_Shape->setQueryFilterData(data);
        batch.raycast(physx::PxVec3(0.0f, 3.0f, 0.0f), physx::PxVec3(0.0f, -1.0f, 0.0f), 10.0f, query);
        batch.execute();
        // One ray is queued per round, so its answer is in entry 0, which each execute overwrites.
        // The block's shape is looked at only when a hit is expected.
        EXPECT_EQ(results[0].hasBlock, c.hit) << c.groundVehicle;
        if (c.hit)
        {
            EXPECT_EQ(results[0].block.shape, ground.m_Shape);
        }
    }
    // Execute must empty the queue, or rays from earlier rounds would run again and shift the
    // entries.
    EXPECT_EQ(batch.getNbQueued(), 0u);
}
