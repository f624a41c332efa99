#pragma once

#include "Platform/PhysicsKit/PxBatchQuery.h"

#include <cstdint>

namespace physx
{
class PxVehicleDrivableSurfaceToTireFrictionPairs;
class PxVehicleWheels;
} // namespace physx

// The block the wheels' suspension rays share: this header, then `capacity` results and as many
// hits, 16-byte aligned, under the Physics label.
struct WheelQueryBuffers
{
    physx::PxRaycastQueryResult* results;
    physx::PxRaycastHit* hits;
    physx::PxBatchQueryPreFilterShader preFilter;
    physx::PxBatchQueryPostFilterShader postFilter;
    uint32_t reserved;
    uint32_t capacity;
};

// The main scene's wheel-vehicle support: the vehicle lists, the changed-vehicle bits, the query
// buffers with their batch query and the tire-friction table. Scene creation prepares it, scene
// release empties it; nothing registers a vehicle, so only the buffers and the table are ever used.
//
// Threads: main thread, outside any step.
WheelQueryBuffers* AllocateWheelQueryBuffers(uint32_t wheelCount);
physx::PxBatchQuery* CreateWheelBatchQuery(physx::PxScene& scene, const WheelQueryBuffers& buffers);

// Steps 8-10 of scene creation, on the new main scene.
void PrepareVehicleSet(physx::PxScene& scene);
// Frees the buffers, the batch query and the table and releases every vehicle; list storage stays.
void ReleaseVehicleSet();
// Frees the lists' storage too, at shut-down.
void FreeVehicleLists();

const WheelQueryBuffers* GetWheelQueryBuffers();
physx::PxBatchQuery* GetWheelBatchQuery();
const physx::PxVehicleDrivableSurfaceToTireFrictionPairs* GetTireFrictionPairs();
