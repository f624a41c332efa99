#include "Platform/PhysicsKit/PxExtensions.h"

#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxPhysics.h"

namespace physx
{
namespace
{
PxStandInModules gModules;
} // namespace

const PxStandInModules& PxGetStandInModules()
{
    return gModules;
}

PxCooking* PxCreateCooking(uint32_t version, PxFoundation& foundation, const PxCookingParams& params)
{
    if (version != kPxKitVersion)
        return nullptr;
    gModules.cooking = true;
    return foundation.create<PxCooking>(params);
}

void PxCooking::release()
{
    gModules.cooking = false;
    PxGetFoundation()->destroy(this);
}

bool PxInitExtensions(PxPhysics& /*physics*/)
{
    if (PxGetStandInFailures().extensions)
        return false;
    gModules.extensions = true;
    return true;
}

void PxCloseExtensions()
{
    gModules.extensions = false;
}

bool PxInitVehicleSDK(PxPhysics& /*physics*/, void* /*serializationRegistry*/)
{
    gModules.vehicles = true;
    return true;
}

void PxCloseVehicleSDK(void* /*serializationRegistry*/)
{
    gModules.vehicles = false;
}
} // namespace physx
