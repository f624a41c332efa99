/*
 * Casts rays against the main physics scene and turns the kit's hits into engine hits. Both
 * queries build a filter for the hit type they want and go through RaycastWithCallback, which adds
 * the scene and the flags. The closest query reads one blocking hit from a callback that has no
 * touch storage. The all-hits query lets the kit fill m_RaycastHits in batches, which
 * RaycastCallback converts and appends to m_Results.
 */
#include "Runtime/Physics3D/PhysicsQueryBuffers.h"

#include "Platform/PhysicsKit/PxCollisionMesh.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/Physics3D/CastFilter.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/RaycastCallback.h"

#include <cmath>
#include <limits>

namespace
{
constexpr uint32_t kHitFlags = physx::kPxHitPosition | physx::kPxHitNormal | physx::kPxHitDistance | physx::kPxHitUV;

physx::PxQueryFilterData QueryFilterData()
{
    physx::PxQueryFilterData data;
    data.flags = physx::kPxQueryStatic | physx::kPxQueryDynamic | physx::kPxQueryPreFilter | physx::kPxQueryPostFilter;
    return data;
}

// Only positive infinity is replaced; a finite distance such as 50 passes through unchanged.
float FiniteDistance(float maxDistance)
{
    return maxDistance == std::numeric_limits<float>::infinity() ? std::numeric_limits<float>::max() : maxDistance;
}
} // namespace

bool RaycastCallback::ProcessTouches(const physx::PxRaycastHit* buffer, uint32_t count)
{
    // Room for the whole batch is made up front, so the loop's push_back calls do not reallocate:
    // 128 results plus a batch of 40 need 168.
    m_Results.reserve(m_Results.size() + count);
    for (uint32_t i = 0; i < count; ++i)
    {
        RaycastHit hit;
        PhysicsQueryBuffers::ConvertRaycastHit(buffer[i], hit);
        // ConvertRaycastHit does not touch the texture coordinate, so it is copied here, as
        // RaycastClosest does for its own hit.
        hit.textureCoord = Vector2f(buffer[i].u, buffer[i].v);
        m_Results.push_back(hit);
    }
    return true;
}

PhysicsQueryBuffers::PhysicsQueryBuffers()
{
    m_SweepHits.resize_initialized(kHitCapacity, physx::PxRaycastHit());
    m_RaycastHits.resize_initialized(kHitCapacity, physx::PxRaycastHit());
    m_OverlapHits.resize_initialized(kHitCapacity, physx::PxRaycastHit());
    m_Pointers.reserve(kHitCapacity);
    m_Results.reserve(kHitCapacity);
}

void PhysicsQueryBuffers::ConvertRaycastHit(const physx::PxRaycastHit& from, RaycastHit& to)
{
    to.point = ToVector3f(from.position);
    to.normal = ToVector3f(from.normal);
    to.distance = from.distance;
    to.collider = from.shape != nullptr ? static_cast<Collider*>(from.shape->userData) : nullptr;
    // The kit's face is its cooked triangle; scripts want the source mesh's.
    to.faceIndex = -1;
    if (from.shape != nullptr && from.shape->getGeometry().type == physx::PxGeometryType::kTriangleMesh
        && from.shape->getGeometry().mesh != nullptr)
        to.faceIndex = int32_t(from.shape->getGeometry().mesh->getTrianglesRemap()[from.faceIndex]);
}

bool PhysicsQueryBuffers::RaycastWithCallback(
    const Ray& ray, CastFilter& filter, physx::PxRaycastCallback& callback, float maxDistance)
{
    physx::PxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    return scene->raycast(ToPxVec3(ray.origin), ToPxVec3(ray.direction), FiniteDistance(maxDistance), callback,
        kHitFlags, QueryFilterData(), &filter);
}

bool PhysicsQueryBuffers::RaycastClosest(
    const Ray& ray, RaycastHit& hit, int32_t layerMask, QueryTriggerInteraction interaction, float maxDistance)
{
    CastFilter filter(physx::kPxQueryHitBlock, layerMask, interaction);
    // Without a touch buffer the kit can only report through the callback's block, which is all
    // the closest hit needs.
    physx::PxRaycastCallback single(nullptr, 0);
    // The returned flag is not needed, as the next test reads the outcome from the callback
    // itself.
    RaycastWithCallback(ray, filter, single, maxDistance);
    if (!single.hasBlock || single.block.shape == nullptr)
        return false;
    ConvertRaycastHit(single.block, hit);
    hit.textureCoord = Vector2f(single.block.u, single.block.v);
    return true;
}

const dynamic_array<RaycastHit>& PhysicsQueryBuffers::RaycastAll(
    const Ray& ray, int32_t layerMask, QueryTriggerInteraction interaction, float maxDistance)
{
    // Cleared before the cast, so that a miss or an absent scene returns an empty list and not the
    // previous caller's hits.
    m_Results.clear();
    CastFilter filter(physx::kPxQueryHitTouch, layerMask, interaction);
    RaycastCallback callback(m_RaycastHits.data(), kHitCapacity, m_Results);
    RaycastWithCallback(ray, filter, callback, maxDistance);
    return m_Results;
}
