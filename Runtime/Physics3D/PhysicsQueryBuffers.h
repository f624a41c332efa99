#pragma once

#include "Platform/PhysicsKit/PxSceneQuery.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Player/Modules/RaycastHit.h"

#include <cstdint>

class CastFilter;
struct Ray;

// The manager's ray casts over its kit scene, with the hit buffers allocated once: a cast grows
// only the all-hits result vector. An infinite distance casts as far as the largest float.
//
// Threads: main thread only, between steps; the buffers are shared by every caller, so a cast may
// not start from inside another's hit callback.
class PhysicsQueryBuffers
{
public:
    static constexpr uint32_t kHitCapacity = 128;

    PhysicsQueryBuffers();

    // The nearest hit; a miss leaves `hit` as it was.
    bool RaycastClosest(
        const Ray& ray, RaycastHit& hit, int32_t layerMask, QueryTriggerInteraction interaction, float maxDistance);
    // Every hit in the kit's order, unsorted and unbounded; valid until the next call.
    const dynamic_array<RaycastHit>& RaycastAll(
        const Ray& ray, int32_t layerMask, QueryTriggerInteraction interaction, float maxDistance);

    // Point, normal, distance and collider of a kit hit; the face is the source mesh's triangle on
    // triangle meshes, else -1. The texture coordinate is the caller's.
    static void ConvertRaycastHit(const physx::PxRaycastHit& from, RaycastHit& to);

private:
    // The scene's ray cast with the queries' hit and query flags; false without a scene.
    static bool RaycastWithCallback(
        const Ray& ray, CastFilter& filter, physx::PxRaycastCallback& callback, float maxDistance);

    // Kept for the sweeps and overlaps that share these buffers.
    dynamic_array<physx::PxRaycastHit> m_SweepHits = dynamic_array<physx::PxRaycastHit>(kMemPhysics);
    dynamic_array<physx::PxRaycastHit> m_RaycastHits = dynamic_array<physx::PxRaycastHit>(kMemPhysics);
    dynamic_array<physx::PxRaycastHit> m_OverlapHits = dynamic_array<physx::PxRaycastHit>(kMemPhysics);
    dynamic_array<void*> m_Pointers = dynamic_array<void*>(kMemPhysics);
    dynamic_array<RaycastHit> m_Results = dynamic_array<RaycastHit>(kMemPhysics);
};
