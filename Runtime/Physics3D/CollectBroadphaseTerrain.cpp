/*
 * Fills two candidate lists from one overlap query, so the lists are the result and the query's
 * own answer carries nothing.
 */
#include "Runtime/Physics3D/CollectBroadphaseTerrain.h"

#include "Platform/PhysicsKit/PxShape.h"

// A negative maximum counts as 0, and then nothing is collected.
CollectBroadphaseTerrain::CollectBroadphaseTerrain(
    int32_t layerMask, QueryTriggerInteraction interaction, QueryCandidate* output, int32_t maxCandidates)
    : CastFilter(physx::kPxQueryHitTouch, layerMask, interaction)
    , m_Max(size_t(maxCandidates > 0 ? maxCandidates : 0))
{
    m_Heightfields.reserve(m_Max);
    m_Others.assign_external(output, output + m_Max);
    // Drops the size to zero so that the first push_back writes output[0].
    m_Others.clear();
}

physx::PxQueryHitType CollectBroadphaseTerrain::preFilter(const physx::PxFilterData& queryData,
    const physx::PxShape* shape, const physx::PxRigidActor* actor, uint32_t& /*hitFlags*/)
{
    if (PreFilter(queryData, shape, actor) == physx::kPxQueryHitNone)
        return physx::kPxQueryHitNone;
    const QueryCandidate candidate {const_cast<physx::PxRigidActor*>(actor), const_cast<physx::PxShape*>(shape), -1};
    dynamic_array<QueryCandidate>& list
        = shape->getGeometry().type == physx::PxGeometryType::kHeightField ? m_Heightfields : m_Others;
    // The limit holds for each list separately: a maximum of 4 can keep 8 candidates, and later
    // ones are dropped silently.
    if (list.size() < m_Max)
        list.push_back(candidate);
    return physx::kPxQueryHitNone;
}
