#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Physics3D/CastFilter.h"

#include <cstdint>

namespace physx
{
class PxRigidActor;
class PxShape;
} // namespace physx

// A shape the particle batch may meet.
struct QueryCandidate
{
    physx::PxRigidActor* actor = nullptr;
    physx::PxShape* shape = nullptr;
    int32_t index = -1;
};

// An overlap pre-filter that only collects: shapes the cast rules accept go to the heightfield
// list or, any other geometry, into the caller's array, each while it holds fewer than the
// maximum. It answers "no hit" for every shape, so the kit reports nothing.
class CollectBroadphaseTerrain : public CastFilter
{
public:
    CollectBroadphaseTerrain(
        int32_t layerMask, QueryTriggerInteraction interaction, QueryCandidate* output, int32_t maxCandidates);

    physx::PxQueryHitType preFilter(const physx::PxFilterData& queryData, const physx::PxShape* shape,
        const physx::PxRigidActor* actor, uint32_t& hitFlags) override;

    dynamic_array<QueryCandidate> m_Heightfields = dynamic_array<QueryCandidate>(kMemTempAlloc);
    // A view over the caller's array; it never grows past the maximum, so it never reallocates.
    dynamic_array<QueryCandidate> m_Others = dynamic_array<QueryCandidate>(kMemTempAlloc);
    size_t m_Max;
};
