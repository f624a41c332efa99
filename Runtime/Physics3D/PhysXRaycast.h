/*
 * Declares a stateless implementation of the core's ray cast interface, so its const queries have
 * no members to share between threads.
 */
#pragma once

#include "Runtime/Player/Modules/IRaycast.h"
#include "Runtime/Player/Modules/ParticleCollisionQuery.h"

// The 3D physics module's ray casts as the core sees them, published while the kit runs.
class PhysXRaycast : public IRaycast
{
public:
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float length, uint32_t layerMask) const override;
    int32_t ParticleWorldCollision(const ParticleCollisionQuery* queries, int32_t queryCount, ParticleWorldHit* hits,
        uint32_t layerMask, bool collidesWithDynamic, int32_t maxShapes, int32_t triggerInteraction,
        bool interiorCollisions) const override;
    // Not const, like RaycastAll: these two go through PhysicsManager instead of querying the
    // scene themselves.
    bool Raycast(const Ray& ray, int32_t layerMask, QueryTriggerInteraction interaction, RaycastHit& hit,
        float maxDistance) override;
    void RaycastAll(const Ray& ray, int32_t layerMask, QueryTriggerInteraction interaction,
        dynamic_array<RaycastHit>& hits, float maxDistance) override;
    Radir::GameObject* GetHitGameObject(const RaycastHit& hit) const override;
};

// Publishes the instance through SetIRaycast; call DestroyPhysXRaycast before creating another.
void CreatePhysXRaycast();
void DestroyPhysXRaycast();
