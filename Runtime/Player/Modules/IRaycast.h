#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Player/Modules/RaycastHit.h"

#include <cstdint>

struct ParticleCollisionHit;
struct ParticleCollisionQuery;
struct Ray;
namespace Radir
{
class GameObject;
}

// The ray casts the 3D physics module publishes (GetIRaycast; null while it is absent). Lens
// flares ask whether a collider hides a light; particles sweep against the world; cameras cast
// their mouse and script rays.
//
// Threads: the occlusion test and the particle sweep are called from job workers while the main
// thread waits, and must allow concurrent casts; the hit casts run on the main thread only.
class IRaycast
{
public:
    virtual ~IRaycast() = default;
    // Whether anything in the layers of `layerMask` lies on the ray from `origin` along the unit
    // `direction` within `length`.
    virtual bool Raycast(const Vector3f& origin, const Vector3f& direction, float length, uint32_t layerMask) const = 0;
    // Casts each query from `from` to `to` against at most `maxShapes` colliders of the layers of
    // `layerMask` around the batch (moving ones only with `collidesWithDynamic`; also from inside
    // a collider with `interiorCollisions`; triggers as `triggerInteraction`, a
    // QueryTriggerInteraction, says) and writes one hit per query that meets one, at most
    // `queryCount`. Returns the number written; 0 when `maxShapes` <= 0.
    virtual int32_t ParticleWorldCollision(const ParticleCollisionQuery* queries, int32_t queryCount,
        ParticleCollisionHit* hits, uint32_t layerMask, bool collidesWithDynamic, int32_t maxShapes,
        int32_t triggerInteraction, bool interiorCollisions) const = 0;
    // The nearest hit of the ray (direction as given) within `maxDistance`; a miss leaves `hit`.
    virtual bool Raycast(const Ray& /*ray*/, int32_t /*layerMask*/, QueryTriggerInteraction /*interaction*/,
        RaycastHit& /*hit*/, float /*maxDistance*/)
    {
        return false;
    }
    // Appends every hit in the order found.
    virtual void RaycastAll(const Ray& /*ray*/, int32_t /*layerMask*/, QueryTriggerInteraction /*interaction*/,
        dynamic_array<RaycastHit>& /*hits*/, float /*maxDistance*/)
    {
    }
    // The hit's rigid body's game object, else its collider's; null without a collider.
    virtual Radir::GameObject* GetHitGameObject(const RaycastHit& /*hit*/) const { return nullptr; }
};
