/*
 * Implements the core's ray cast interface on top of the physics module. The yes-or-no ray and the
 * particle batch query the kit's scene directly with local filters and temporary arrays, while the
 * casts that return RaycastHit records go through PhysicsManager. Without a scene or manager, the
 * casts report no hit. One instance is published at a time, and creation and destruction have to
 * be paired.
 */
#include "Runtime/Physics3D/PhysXRaycast.h"

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Physics3D/CastFilter.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/ParticleWorldCollision.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Player/Geometry/ParticleSegment.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/ParticleCollisionQuery.h"

namespace
{
// The instance made here, remembered apart from the published pointer, which other code can
// replace.
PhysXRaycast* gPublished = nullptr;
} // namespace

void CreatePhysXRaycast()
{
    gPublished = new PhysXRaycast;
    SetIRaycast(gPublished);
}

void DestroyPhysXRaycast()
{
    if (gPublished == nullptr)
        return;
    // Withdraws the interface only if it is still this one, so a replacement stays published. It
    // happens before the delete, so that the core isn't left with a dangling pointer.
    if (GetIRaycast() == gPublished)
        SetIRaycast(nullptr);
    delete gPublished;
    gPublished = nullptr;
}

// Workers call this concurrently: it uses no shared buffer.
bool PhysXRaycast::Raycast(const Vector3f& origin, const Vector3f& direction, float length, uint32_t layerMask) const
{
    const physx::PxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    CastFilter filter(physx::kPxQueryHitBlock, int32_t(layerMask), QueryTriggerInteraction::kUseGlobal);
    // With no buffer for touching hits, only a blocking hit can make the cast succeed, which is
    // enough for a yes or no.
    physx::PxRaycastCallback single(nullptr, 0);
    physx::PxQueryFilterData data;
    // Adds to the default flags instead of replacing them, so the default choice of actors stays.
    // The filter is consulted before and after the exact shape test.
    data.flags |= physx::kPxQueryPreFilter | physx::kPxQueryPostFilter;
    return scene->raycast(ToPxVec3(origin), ToPxVec3(direction), length, single, physx::kPxHitDistance, data, &filter);
}

int32_t PhysXRaycast::ParticleWorldCollision(const ParticleCollisionQuery* queries, int32_t queryCount,
    ParticleWorldHit* hits, uint32_t layerMask, bool collidesWithDynamic, int32_t maxShapes, int32_t triggerInteraction,
    bool interiorCollisions) const
{
    const physx::PxScene* scene = GetPhysicsScene();
    if (scene == nullptr || maxShapes < 1 || queryCount < 1)
        return 0;
    dynamic_array<ParticleSegment> segments(kMemTempAlloc);
    segments.resize_initialized(size_t(queryCount), ParticleSegment {});
    for (int32_t i = 0; i < queryCount; ++i)
        segments[i] = ParticleSegment {queries[i].index, queries[i].from, queries[i].to, 0};
    // One box around all segments lets a single overlap serve the whole batch. If they span x from
    // 0 to 10, the grown box has its centre at 5 and a half extent of 5.00001. Segments far apart
    // make it large, and shapes between them then use up places within `maxShapes`.
    const MinMaxAABB batch = CalculateSegmentListBounds(segments);
    const Vector3f grow(1e-5f, 1e-5f, 1e-5f);
    const Vector3f lower = batch.m_Min - grow;
    const Vector3f upper = batch.m_Max + grow;
    dynamic_array<QueryCandidate> candidates(kMemTempAlloc);
    candidates.resize_initialized(size_t(maxShapes));
    dynamic_array<AABB> bounds(kMemTempAlloc);
    bounds.resize_initialized(size_t(maxShapes));
    const int32_t count
        = GatherParticleCandidates(*scene, (lower + upper) * 0.5f, (upper - lower) * 0.5f, int32_t(layerMask),
            collidesWithDynamic, QueryTriggerInteraction(triggerInteraction), maxShapes, candidates.data());
    if (count == 0)
        return 0;
    // Computed once per candidate, since every segment tests against them.
    for (int32_t i = 0; i < count; ++i)
        bounds[i] = ComputeCandidateBounds(candidates[i]);
    int32_t written = 0;
    for (const ParticleSegment& segment : segments)
    {
        // A miss leaves `written` alone, so the next segment reuses the slot. Each segment yields
        // at most one hit, so `hits` needs room for `queryCount` records. They come out packed and
        // in query order, and `queryIndex` tells which particle each belongs to: if only the
        // second of three queries hits, its record is hits[0].
        if (SegmentBoundsIntersectAnyAABB(segment, bounds.data(), uint32_t(count))
            && RaycastCandidates(segment, candidates.data(), bounds.data(), count, interiorCollisions, hits[written]))
            ++written;
    }
    return written;
}

bool PhysXRaycast::Raycast(
    const Ray& ray, int32_t layerMask, QueryTriggerInteraction interaction, RaycastHit& hit, float maxDistance)
{
    PhysicsManager* manager = GetPhysicsManager();
    return manager != nullptr && manager->Raycast(ray, hit, layerMask, interaction, maxDistance);
}

void PhysXRaycast::RaycastAll(const Ray& ray, int32_t layerMask, QueryTriggerInteraction interaction,
    dynamic_array<RaycastHit>& hits, float maxDistance)
{
    PhysicsManager* manager = GetPhysicsManager();
    if (manager == nullptr)
        return;
    // The manager returns a reference to its list, so the records are copied out. They are
    // appended, and whatever the caller already had in `hits` is kept.
    const dynamic_array<RaycastHit>& found = manager->RaycastAll(ray, layerMask, interaction, maxDistance);
    hits.reserve(hits.size() + found.size());
    for (const RaycastHit& one : found)
        hits.push_back(one);
}

Radir::GameObject* PhysXRaycast::GetHitGameObject(const RaycastHit& hit) const
{
    if (hit.collider == nullptr)
        return nullptr;
    // A collider attached to a body reports the body's game object, so a hit on a child shape
    // names the object that carries the Rigidbody.
    if (Rigidbody* body = hit.collider->GetAttachedRigidbody())
        return body->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}
