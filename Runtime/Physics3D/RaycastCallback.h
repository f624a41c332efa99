#pragma once

#include "Platform/PhysicsKit/PxSceneQuery.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Player/Modules/RaycastHit.h"

// Collects every touch of an all-hits ray cast into a result vector, batch by batch.
class RaycastCallback : public physx::PxRaycastCallback
{
public:
    RaycastCallback(physx::PxRaycastHit* buffer, uint32_t capacity, dynamic_array<RaycastHit>& results)
        : physx::PxRaycastCallback(buffer, capacity)
        , m_Results(results)
    {
    }

    bool processTouches(const physx::PxRaycastHit* buffer, uint32_t count) override
    {
        return ProcessTouches(buffer, count);
    }
    // Converts and appends the batch; always goes on.
    bool ProcessTouches(const physx::PxRaycastHit* buffer, uint32_t count);

private:
    dynamic_array<RaycastHit>& m_Results;
};
