#pragma once

#include "Platform/PhysicsKit/PxBatchQuery.h"
#include "Platform/PhysicsKit/PxMath.h"

#include <cstdint>
#include <vector>

namespace physx
{
class PxMaterial;
class PxRigidDynamic;

// A wheeled vehicle on a dynamic actor: the stand-in keeps only the actor and the wheel count
// (its first shapes are the wheels) and has no drive model.
class PxVehicleWheels
{
public:
    PxVehicleWheels(PxRigidDynamic& actor, uint32_t wheelCount)
        : m_Actor(actor)
        , m_WheelCount(wheelCount)
    {
    }
    PxRigidDynamic* getRigidDynamicActor() const { return &m_Actor; }
    uint32_t getNbWheels() const { return m_WheelCount; }
    void release();

private:
    PxRigidDynamic& m_Actor;
    uint32_t m_WheelCount;
};

struct PxVehicleDrivableSurfaceType
{
    uint32_t mType = 0;
};

// The friction of each tire type on each surface type (1 by default).
class PxVehicleDrivableSurfaceToTireFrictionPairs
{
public:
    static PxVehicleDrivableSurfaceToTireFrictionPairs* allocate(uint32_t maxTireTypes, uint32_t maxSurfaceTypes);
    void setup(uint32_t tireTypes, uint32_t surfaceTypes, const PxMaterial** drivableMaterials,
        const PxVehicleDrivableSurfaceType* surfaceTypeOfMaterial);
    uint32_t getNbTireTypes() const { return m_TireTypes; }
    uint32_t getNbSurfaceTypes() const { return m_SurfaceTypes; }
    const PxMaterial* getDrivableMaterial(uint32_t surface) const { return m_Materials[surface]; }
    void release();

private:
    uint32_t m_MaxTireTypes = 0, m_MaxSurfaceTypes = 0, m_TireTypes = 0, m_SurfaceTypes = 0;
    std::vector<const PxMaterial*> m_Materials;
    std::vector<PxVehicleDrivableSurfaceType> m_Types;
};

// Each vehicle's wheel results of one update.
struct PxVehicleWheelQueryResult
{
    PxRaycastQueryResult* wheelResults = nullptr;
    uint32_t nbWheels = 0;
};

// Queues one suspension ray per wheel (a unit straight down from the actor) and executes the
// batch; each vehicle's record then points at its wheels' results in the batch's buffer. Wheels
// past the buffer's room get none.
void PxVehicleSuspensionRaycasts(PxBatchQuery& batch, uint32_t vehicleCount, PxVehicleWheels* const* vehicles,
    PxVehicleWheelQueryResult* perVehicle);
// The stand-in has no drive model: an update only checks its arguments.
void PxVehicleUpdates(float dt, const PxVec3& gravity, const PxVehicleDrivableSurfaceToTireFrictionPairs& friction,
    uint32_t vehicleCount, PxVehicleWheels* const* vehicles, PxVehicleWheelQueryResult* results);
} // namespace physx
