#include "Runtime/Physics3D/PhysXRaycast.h"

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Physics3D/CastFilter.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Player/ModuleInterfaces.h"

namespace
{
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
    physx::PxRaycastCallback single(nullptr, 0);
    physx::PxQueryFilterData data;
    data.flags |= physx::kPxQueryPreFilter | physx::kPxQueryPostFilter;
    return scene->raycast(ToPxVec3(origin), ToPxVec3(direction), length, single, physx::kPxHitDistance, data, &filter);
}

int32_t PhysXRaycast::ParticleWorldCollision(
    const ParticleCollisionQuery*, int32_t, ParticleCollisionHit*, uint32_t, bool, int32_t, int32_t, bool) const
{
    return 0;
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
    const dynamic_array<RaycastHit>& found = manager->RaycastAll(ray, layerMask, interaction, maxDistance);
    hits.reserve(hits.size() + found.size());
    for (const RaycastHit& one : found)
        hits.push_back(one);
}

Radir::GameObject* PhysXRaycast::GetHitGameObject(const RaycastHit& hit) const
{
    if (hit.collider == nullptr)
        return nullptr;
    if (Rigidbody* body = hit.collider->GetAttachedRigidbody())
        return body->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}
