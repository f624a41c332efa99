/*
 * Holds the vehicle code's friction table setup and casts one suspension ray per wheel through a
 * batch query. Objects are created and destroyed through the foundation.
 */
#include "Platform/PhysicsKit/PxVehicle.h"

#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxRigidActor.h"

namespace physx
{
void PxVehicleWheels::release()
{
    PxGetFoundation()->destroy(this);
}

PxVehicleDrivableSurfaceToTireFrictionPairs* PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(
    uint32_t maxTireTypes, uint32_t maxSurfaceTypes)
{
    auto* pairs = PxGetFoundation()->create<PxVehicleDrivableSurfaceToTireFrictionPairs>();
    pairs->m_MaxTireTypes = maxTireTypes;
    pairs->m_MaxSurfaceTypes = maxSurfaceTypes;
    return pairs;
}

void PxVehicleDrivableSurfaceToTireFrictionPairs::setup(uint32_t tireTypes, uint32_t surfaceTypes,
    const PxMaterial** drivableMaterials, const PxVehicleDrivableSurfaceType* surfaceTypeOfMaterial)
{
    // Counts are clamped to the allocated maxima: with room for 4 surface types, a call with 6
    // keeps the first 4. Both arrays must hold at least the clamped number of entries.
    m_TireTypes = tireTypes < m_MaxTireTypes ? tireTypes : m_MaxTireTypes;
    m_SurfaceTypes = surfaceTypes < m_MaxSurfaceTypes ? surfaceTypes : m_MaxSurfaceTypes;
    m_Materials.assign(drivableMaterials, drivableMaterials + m_SurfaceTypes);
    m_Types.assign(surfaceTypeOfMaterial, surfaceTypeOfMaterial + m_SurfaceTypes);
}

void PxVehicleDrivableSurfaceToTireFrictionPairs::release()
{
    PxGetFoundation()->destroy(this);
}

void PxVehicleSuspensionRaycasts(
    PxBatchQuery& batch, uint32_t vehicleCount, PxVehicleWheels* const* vehicles, PxVehicleWheelQueryResult* perVehicle)
{
    const PxBatchQueryDesc& desc = batch.getDesc();
    uint32_t queued = 0;
    for (uint32_t v = 0; v < vehicleCount; ++v)
    {
        // The running count doubles as the index into the result buffer, so the batch must start
        // empty. With room for 6 rays and two four-wheeled vehicles, the first gets results 0 to 3
        // and the second 4 and 5, with nbWheels 2.
        const uint32_t first = queued;
        const PxVec3 origin = vehicles[v]->getRigidDynamicActor()->getGlobalPose().p;
        for (uint32_t w = 0; w < vehicles[v]->getNbWheels() && queued < desc.maxRaycastsPerExecute; ++w, ++queued)
            batch.raycast(origin, PxVec3(0.0f, -1.0f, 0.0f), 1.0f, PxQueryFilterData());
        perVehicle[v].wheelResults = desc.userRaycastResultBuffer + first;
        perVehicle[v].nbWheels = queued - first;
    }
    // The result pointers are handed out above, but should be read only after this.
    batch.execute();
}

void PxVehicleUpdates(float /*dt*/, const PxVec3& /*gravity*/,
    const PxVehicleDrivableSurfaceToTireFrictionPairs& /*friction*/, uint32_t /*vehicleCount*/,
    PxVehicleWheels* const* /*vehicles*/, PxVehicleWheelQueryResult* /*results*/)
{
}
} // namespace physx
