#pragma once

#include "Platform/PhysicsKit/PxSceneQuery.h"
#include "Runtime/Player/Modules/RaycastHit.h"

#include <cstdint>

// The scene queries' shape filter: layers, triggers, bodies that detect no collisions and
// collider pairs that ignore each other. Accepted shapes get the filter's hit type; the post
// filter drops hits at distance 0 (a ray that starts inside a shape does not hit it).
class CastFilter : public physx::PxQueryFilterCallback
{
public:
    CastFilter(physx::PxQueryHitType hitType, int32_t layerMask, QueryTriggerInteraction interaction);

    physx::PxQueryHitType preFilter(const physx::PxFilterData& queryData, const physx::PxShape* shape,
        const physx::PxRigidActor* actor, uint32_t& /*hitFlags*/) override
    {
        return PreFilter(queryData, shape, actor);
    }
    physx::PxQueryHitType postFilter(const physx::PxFilterData&, const physx::PxRaycastHit& hit) override
    {
        return PostFilter(hit);
    }

    physx::PxQueryHitType PreFilter(
        const physx::PxFilterData& queryData, const physx::PxShape* shape, const physx::PxRigidActor* actor) const;
    physx::PxQueryHitType PostFilter(const physx::PxRaycastHit& hit) const;

    // 0 follows the physics settings; 2 hits triggers; any other value ignores them.
    static bool HitsTriggers(QueryTriggerInteraction interaction);

    physx::PxQueryHitType m_HitType;
    const physx::PxRigidActor* m_IgnoredActor = nullptr;
    int32_t m_LayerMask;
    bool m_HitTriggers;
};
