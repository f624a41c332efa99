/*
 * Finds the nearest world hit for particle segments in two stages. A scene overlap first gathers
 * candidate shapes through a filter, with heightfields kept apart and merged in afterwards. Each
 * segment is then cast against single candidate geometries, using bounds computed beforehand to
 * skip those out of reach. The candidate and bounds arrays run in parallel: element i of both must
 * describe the same shape.
 */
#include "Runtime/Physics3D/ParticleWorldCollision.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/CoreServices/Math/Geometry/Intersection.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Player/Geometry/ParticleSegment.h"
#include "Runtime/Player/Modules/ParticleCollisionQuery.h"

#include <cmath>

namespace
{
constexpr float kBoundsGrowth = 1e-5f;
constexpr float kShortestSegment = 1e-6f;

physx::PxTransform WorldPose(const QueryCandidate& candidate)
{
    const physx::PxTransform actor = candidate.actor->getGlobalPose();
    const physx::PxTransform local = candidate.shape->getLocalPose();
    // The shape's offset is given in the actor's space, so it is rotated before it is added. For
    // an actor at (10, 0, 0) turned 90 degrees about z, a local offset of (1, 0, 0) ends up at
    // (10, 1, 0).
    return physx::PxTransform(actor.p + actor.q.rotate(local.p), actor.q * local.q);
}
} // namespace

void CollectQueryCandidates(const physx::PxScene& scene, const Vector3f& centre, const Vector3f& half,
    bool includeDynamic, CollectBroadphaseTerrain& filter)
{
    physx::PxQueryFilterData data;
    data.flags = includeDynamic ? 7u : 5u;
    // The callback has no room for touching hits; the results are what `filter` gathers during the
    // overlap.
    physx::PxOverlapCallback nothing(nullptr, 0);
    scene.overlap(physx::PxGeometryHolder::box(ToPxVec3(half)), physx::PxTransform(ToPxVec3(centre), physx::PxQuat()),
        nothing, data, &filter);
}

int32_t GatherParticleCandidates(const physx::PxScene& scene, const Vector3f& centre, const Vector3f& half,
    int32_t layerMask, bool includeDynamic, QueryTriggerInteraction interaction, int32_t maxCandidates,
    QueryCandidate* candidates)
{
    CollectBroadphaseTerrain filter(layerMask, interaction, candidates, maxCandidates);
    CollectQueryCandidates(scene, centre, half, includeDynamic, filter);
    const size_t max = filter.m_Max;
    const size_t others = filter.m_Others.size();
    const size_t heightfields = filter.m_Heightfields.size();
    // With max 8, 7 others and 3 heightfields, the total of 10 is too many: start becomes 5, slots
    // 5 to 7 take the heightfields and the last two others are lost. With 2 others and 3
    // heightfields, start is 2 and 5 candidates are returned.
    const size_t start = others + heightfields <= max ? others : max - heightfields;
    for (size_t i = 0; i < heightfields; ++i)
        candidates[start + i] = filter.m_Heightfields[heightfields - 1 - i];
    return int32_t(others + heightfields < max ? others + heightfields : max);
}

AABB ComputeCandidateBounds(const QueryCandidate& candidate)
{
    physx::PxVec3 centre;
    physx::PxVec3 half;
    physx::PxGeometryQuery::getWorldBounds(candidate.shape->getGeometry(), WorldPose(candidate), centre, half);
    return AABB(ToVector3f(centre), ToVector3f(half) + Vector3f(kBoundsGrowth, kBoundsGrowth, kBoundsGrowth));
}

bool RaycastCandidates(const ParticleSegment& segment, const QueryCandidate* candidates, const AABB* bounds,
    int32_t count, bool acceptHitsAtStart, ParticleWorldHit& hit)
{
    const Vector3f move = segment.end - segment.start;
    const float length = Magnitude(move);
    // Guards the division below; written as a negation, it also turns away a NaN length.
    if (!(length > kShortestSegment))
        return false;
    const Vector3f direction = move / length;
    const Vector3f halfMove = direction * (length * 0.5f);
    // Half extents must not be negative, hence the absolute values. A move from the origin to (-4,
    // 0, 2) gives centre (-2, 0, 1) and half extents (2, 0, 1) plus the growth, which keeps the
    // flat y axis from having no thickness.
    const AABB box(segment.start + halfMove,
        Vector3f(std::fabs(halfMove.x), std::fabs(halfMove.y), std::fabs(halfMove.z))
            + Vector3f(kBoundsGrowth, kBoundsGrowth, kBoundsGrowth));
    // The comparison is strict, so a hit at distance 0, where the segment starts on or in a shape,
    // passes against -1 but fails against 0.
    const float minimum = acceptHitsAtStart ? -1.0f : 0.0f;
    bool found = false;
    float nearest = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        if (!IntersectAABBAABB(box, bounds[i]))
            continue;
        const QueryCandidate& candidate = candidates[i];
        physx::PxRaycastHit kitHit;
        if (!physx::PxGeometryQuery::raycast(ToPxVec3(segment.start), ToPxVec3(direction),
                candidate.shape->getGeometry(), WorldPose(candidate), length, kitHit)
            || !(kitHit.distance > minimum))
            continue;
        const Vector3f point = ToVector3f(kitHit.position);
        const float distance = SqrMagnitude(point - segment.start);
        // On equal distances the earlier candidate stays.
        if (found && !(distance < nearest))
            continue;
        const Collider* collider = static_cast<const Collider*>(candidate.shape->userData);
        // Checked before `nearest` changes, so a skipped collider can't hide a valid one behind
        // it. `hit` is written only past this point and stays untouched when the function returns
        // false.
        if (collider == nullptr || (collider->FirstQuery() && collider->SecondQuery()))
            continue;
        found = true;
        nearest = distance;
        hit.queryIndex = segment.particleIndex;
        hit.point = point;
        hit.normal = ToVector3f(kitHit.normal);
        hit.colliderId = int32_t(collider->GetInstanceID());
        const Rigidbody* body = collider->GetAttachedRigidbody();
        hit.otherId = body != nullptr ? int32_t(body->GetInstanceID()) : hit.colliderId;
    }
    return found;
}
