#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

struct ContactRecord2D;
struct ParticleCollisionHit;
struct ParticleCollisionQuery;
struct Ray;
struct RaycastHit2D;
namespace Radir
{
class GameObject;
}

// The 2D physics module as the core sees it (published with SetIPhysics2D). The player loop's two
// 2D hooks call the first two; script messages, the camera's mouse events and particles the rest.
//
// Threads: main thread only, except ParticleWorldCollision2D, which particle update jobs call while
// the main thread waits for them.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // Once per fixed step: step the world, write poses back, break joints, report contacts.
    virtual void Physics2DFixedUpdate() = 0;
    // Once per frame after the fixed-step loop: move interpolating bodies between steps.
    virtual void Physics2DInterpolate() = 0;
    // The managed Collision2D of a contact record, seen from the side the record's flag names.
    virtual ScriptingObjectPtr CreateManagedCollision2D(const ContactRecord2D& record) = 0;
    // The nearest hit of a 3D ray through the 2D world.
    virtual bool Raycast(const Ray& ray, int32_t layerMask, RaycastHit2D& hit, float distance) = 0;
    // The hit's rigid body's game object, else its collider's; null without a collider.
    virtual Radir::GameObject* GetHitGameObject(const RaycastHit2D& hit) = 0;
    // At most one hit per query, in query order; stops after the hit of index `limit`, so `hits`
    // must hold `queryCount` records.
    virtual int32_t ParticleWorldCollision2D(const ParticleCollisionQuery* queries, int32_t queryCount,
        ParticleCollisionHit* hits, int32_t layerMask, int32_t limit)
        = 0;
};
