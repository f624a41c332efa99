/*
 * Decides for each candidate shape of a scene query whether it counts, and with which hit type.
 * The trigger setting is resolved once, in the constructor, so a filter keeps its answer even if
 * the physics settings change later. PreFilter goes through the rejections first and tests the
 * layer last, while PostFilter looks at nothing but the distance of a hit.
 */
#include "Runtime/Physics3D/CastFilter.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/Physics3D/CollisionFilter.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/Rigidbody.h"

CastFilter::CastFilter(physx::PxQueryHitType hitType, int32_t layerMask, QueryTriggerInteraction interaction)
    : m_HitType(hitType)
    , m_LayerMask(layerMask)
    , m_HitTriggers(HitsTriggers(interaction))
{
}

bool CastFilter::HitsTriggers(QueryTriggerInteraction interaction)
{
    if (interaction == QueryTriggerInteraction::kUseGlobal)
    {
        const PhysicsManager* manager = GetPhysicsManager();
        // Without a physics manager the global setting counts as ignoring triggers.
        return manager != nullptr && manager->m_QueriesHitTriggers != 0;
    }
    return interaction == QueryTriggerInteraction::kCollide;
}

physx::PxQueryHitType CastFilter::PreFilter(
    const physx::PxFilterData& queryData, const physx::PxShape* shape, const physx::PxRigidActor* actor) const
{
    if (actor != nullptr && actor == m_IgnoredActor)
        return physx::kPxQueryHitNone;
    if ((shape->getFlags() & physx::PxShape::kTriggerShape) != 0 && !m_HitTriggers)
        return physx::kPxQueryHitNone;
    if (actor != nullptr && actor->userData != nullptr && actor->getType() == physx::PxActorType::kRigidDynamic
        && static_cast<const Rigidbody*>(actor->userData)->m_DetectCollisions == 0)
        return physx::kPxQueryHitNone;
    const physx::PxFilterData data = shape->getQueryFilterData();
    // A side whose words 1 and 3 are both zero names no collider, so the ignored-pair lookup is
    // skipped for it.
    const bool bothNameColliders = (queryData.word1 | queryData.word3) != 0 && (data.word1 | data.word3) != 0;
    if (bothNameColliders && IsCollisionPairIgnored(queryData, data))
        return physx::kPxQueryHitNone;
    // The modulo keeps the shift below 32, beyond which it would be undefined: a low byte of 37
    // tests bit 5.
    const uint32_t layer = (data.word0 & 0xFFu) % 32u;
    return (uint32_t(m_LayerMask) & (1u << layer)) != 0 ? m_HitType : physx::kPxQueryHitNone;
}

physx::PxQueryHitType CastFilter::PostFilter(const physx::PxRaycastHit& hit) const
{
    return hit.distance > 0.0f ? m_HitType : physx::kPxQueryHitNone;
}
