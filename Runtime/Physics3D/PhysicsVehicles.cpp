/*
 * Simulates wheeled vehicles on top of the kit's vehicle support, with one file-wide set holding
 * the vehicles and what their suspension rays need. PrepareVehicleSet must run first for a scene,
 * because it creates the ray buffers, the batch query and the friction table. VehicleWheelUpdate
 * then marks the wheel shapes of changed vehicles, enlarges the buffers if the wheels outgrew
 * them, casts the suspension rays and advances the vehicles. ReleaseVehicleSet undoes the
 * preparation, and FreeVehicleLists also gives back the lists' memory.
 */
#include "Runtime/Physics3D/PhysicsVehicles.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/PxVehicle.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Containers/dynamic_bitset.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"

#include <new>

namespace
{
constexpr uint32_t kReservedVehicles = 256;
constexpr uint32_t kInitialWheels = 128;
constexpr uint32_t kWheelGrowth = 32;

// A vehicle's position in `vehicles` is its index in `changed` and `changedBits` too, and the
// number marked on its wheel shapes derives from it. `buffers` and `batch` belong together: the
// batch query writes into the buffers' block.
struct VehicleSet
{
    dynamic_array<physx::PxVehicleWheels*> vehicles = dynamic_array<physx::PxVehicleWheels*>(kMemPhysics);
    dynamic_array<physx::PxVehicleWheelQueryResult> results
        = dynamic_array<physx::PxVehicleWheelQueryResult>(kMemPhysics);
    dynamic_array<uint32_t> changed = dynamic_array<uint32_t>(kMemPhysics);
    dynamic_bitset changedBits = dynamic_bitset(kMemDefault);
    uint32_t wheelCount = 0;
    WheelQueryBuffers* buffers = nullptr;
    physx::PxBatchQuery* batch = nullptr;
    physx::PxVehicleDrivableSurfaceToTireFrictionPairs* friction = nullptr;
};

VehicleSet gVehicles;

// The batch query goes before the block, since it was created with pointers into it. Both pointers
// end up null, so a second call finds no batch to release.
void FreeWheelQueries()
{
    if (gVehicles.batch != nullptr)
        gVehicles.batch->release();
    gVehicles.batch = nullptr;
    RADIR_FREE(kMemPhysics, gVehicles.buffers);
    gVehicles.buffers = nullptr;
}

// Overwrites both pointers, so FreeWheelQueries must have run before. If the block cannot be
// allocated the batch stays null, and VehicleWheelUpdate then stops before casting.
void CreateWheelQueries(physx::PxScene& scene, uint32_t wheelCount)
{
    gVehicles.buffers = AllocateWheelQueryBuffers(wheelCount);
    if (gVehicles.buffers != nullptr)
        gVehicles.batch = CreateWheelBatchQuery(scene, *gVehicles.buffers);
}

physx::PxQueryHitType WheelPreFilterShader(const physx::PxFilterData& query, const physx::PxFilterData& shape)
{
    return physx::PxQueryHitType(WheelRaycastPreFilter(query, shape));
}

// The vehicle's number (index + 1) goes into the high half of its wheel shapes' query word 2, so
// that its own suspension rays skip them.
void MarkWheelShapes(physx::PxVehicleWheels& vehicle, uint32_t index)
{
    const physx::PxRigidDynamic& actor = *vehicle.getRigidDynamicActor();
    physx::PxShape* shapes[8];
    // The actor's first getNbWheels() shapes are taken to be its wheels, read eight at a time.
    // With 10 wheels the second page starts at 8 and only two of its shapes are marked, even if
    // the actor has more.
    for (uint32_t start = 0; start < vehicle.getNbWheels(); start += 8)
    {
        const uint32_t count = actor.getShapes(shapes, 8, start);
        for (uint32_t i = 0; i < count && start + i < vehicle.getNbWheels(); ++i)
        {
            physx::PxFilterData data = shapes[i]->getQueryFilterData();
            // Index 4 gives 5 << 16, or 0x50000, and the low 16 bits stay as they were. Adding one
            // gives the vehicle at index 0 a non-zero mark as well.
            data.word2 = ((index + 1) << 16) | (data.word2 & 0xFFFFu);
            shapes[i]->setQueryFilterData(data);
        }
    }
}
} // namespace

// Header, results and hits share one allocation, so freeing the header pointer frees all three.
// Returns null when the allocation fails.
WheelQueryBuffers* AllocateWheelQueryBuffers(uint32_t wheelCount)
{
    // Adding 15 and clearing the low four bits rounds up to a multiple of 16, so a size of 40
    // becomes 48. This keeps the array that follows aligned.
    const size_t header = (sizeof(WheelQueryBuffers) + 15) & ~size_t(15);
    const size_t results = (sizeof(physx::PxRaycastQueryResult) * wheelCount + 15) & ~size_t(15);
    const size_t hits = sizeof(physx::PxRaycastHit) * wheelCount;
    auto* block = static_cast<uint8_t*>(RADIR_MALLOC_ALIGNED(kMemPhysics, header + results + hits, 16));
    if (block == nullptr)
        return nullptr;
    auto* buffers = new (block) WheelQueryBuffers {};
    buffers->results = new (block + header) physx::PxRaycastQueryResult[wheelCount];
    buffers->hits = new (block + header + results) physx::PxRaycastHit[wheelCount];
    buffers->preFilter = &WheelPreFilterShader;
    buffers->postFilter = nullptr;
    buffers->reserved = 0;
    buffers->capacity = wheelCount;
    return buffers;
}

physx::PxBatchQuery* CreateWheelBatchQuery(physx::PxScene& scene, const WheelQueryBuffers& buffers)
{
    physx::PxBatchQueryDesc desc;
    desc.userRaycastResultBuffer = buffers.results;
    desc.userRaycastTouchBuffer = buffers.hits;
    // One touch hit and one ray per wheel, so a single execution can serve at most `capacity`
    // wheels.
    desc.raycastTouchBufferSize = buffers.capacity;
    desc.maxRaycastsPerExecute = buffers.capacity;
    desc.preFilterShader = buffers.preFilter;
    return scene.createBatchQuery(desc);
}

void PrepareVehicleSet(physx::PxScene& scene)
{
    // A scene made over another gets fresh queries and table rather than leaking the old ones.
    FreeWheelQueries();
    if (gVehicles.friction != nullptr)
        gVehicles.friction->release();
    // Only storage is reserved here; the lists' sizes do not change.
    gVehicles.vehicles.reserve(kReservedVehicles);
    gVehicles.results.reserve(kReservedVehicles);
    gVehicles.changed.reserve(kReservedVehicles);
    // ReleaseVehicleSet shrinks the bits to zero, so they are sized again here for the next scene.
    if (gVehicles.changedBits.size() != kReservedVehicles)
        gVehicles.changedBits.resize(kReservedVehicles);
    gVehicles.wheelCount = 0;
    CreateWheelQueries(scene, kInitialWheels);
    // The smallest table the kit can look up: one tire type by one surface type, with a null
    // material of surface type 0.
    gVehicles.friction = physx::PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(1, 1);
    const physx::PxMaterial* drivable[1] = {nullptr};
    const physx::PxVehicleDrivableSurfaceType types[1] = {{0}};
    gVehicles.friction->setup(1, 1, drivable, types);
}

void ReleaseVehicleSet()
{
    FreeWheelQueries();
    if (gVehicles.friction != nullptr)
        gVehicles.friction->release();
    gVehicles.friction = nullptr;
    // The vehicles are released through the list, so this loop has to come before the list is
    // cleared.
    for (physx::PxVehicleWheels* vehicle : gVehicles.vehicles)
        vehicle->release();
    gVehicles.vehicles.clear();
    gVehicles.results.clear();
    gVehicles.changed.clear();
    gVehicles.changedBits.resize(0);
    gVehicles.wheelCount = 0;
}

void FreeVehicleLists()
{
    gVehicles.vehicles.clear_dealloc();
    gVehicles.results.clear_dealloc();
    gVehicles.changed.clear_dealloc();
}

const WheelQueryBuffers* GetWheelQueryBuffers()
{
    return gVehicles.buffers;
}

physx::PxBatchQuery* GetWheelBatchQuery()
{
    return gVehicles.batch;
}

const physx::PxVehicleDrivableSurfaceToTireFrictionPairs* GetTireFrictionPairs()
{
    return gVehicles.friction;
}

void VehicleWheelUpdate(float dt)
{
    for (uint32_t index : gVehicles.changed)
    {
        // An index can be listed twice. Its bit is cleared when it is first handled, so the second
        // entry is skipped, as is one beyond the bits.
        if (index >= gVehicles.changedBits.size() || !gVehicles.changedBits.test(index))
            continue;
        gVehicles.changedBits.reset(index);
        MarkWheelShapes(*gVehicles.vehicles[index], index);
    }
    gVehicles.changed.clear();
    if (gVehicles.changedBits.size() != 0)
        gVehicles.changedBits.reset_all();

    physx::PxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    // The margin avoids a new allocation for each added wheel: 140 wheels exceed the initial 128
    // and give a capacity of 172.
    if (gVehicles.buffers == nullptr || gVehicles.buffers->capacity < gVehicles.wheelCount)
    {
        FreeWheelQueries();
        CreateWheelQueries(*scene, gVehicles.wheelCount + kWheelGrowth);
    }
    const uint32_t count = uint32_t(gVehicles.vehicles.size());
    if (count == 0 || gVehicles.batch == nullptr)
        return;
    // One result entry per vehicle, since both kit calls below take the same count. The rays come
    // first because the update works from what they hit.
    gVehicles.results.resize_initialized(count, physx::PxVehicleWheelQueryResult());
    physx::PxVehicleSuspensionRaycasts(*gVehicles.batch, count, gVehicles.vehicles.data(), gVehicles.results.data());
    physx::PxVehicleUpdates(
        dt, scene->getGravity(), *gVehicles.friction, count, gVehicles.vehicles.data(), gVehicles.results.data());
}
