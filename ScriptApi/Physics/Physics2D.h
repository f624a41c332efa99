#pragma once

#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Physics/Ray.h"

#include <cstdint>

namespace RadirEngine
{
struct Rigidbody2D;

// The shapes of 2D physics; the native collider answers for its body.
struct Collider2D : Behaviour
{
    Rigidbody2D* get_attachedRigidbody();
};
RADIR_MANAGED_TYPE(Collider2D);

enum class ForceMode2D : int32_t
{
    Force = 0,
    Impulse = 1,
};
RADIR_MANAGED_TYPE(ForceMode2D);

// A body of 2D physics; positions and velocities travel by reference.
struct Rigidbody2D : Component
{
    Vector2 get_position();
    void set_position(Vector2 value);
    float get_rotation();
    Vector2 get_velocity();
    void set_velocity(Vector2 value);
    float get_gravityScale();
    void set_gravityScale(float value);
    void Sleep();
    void set_simulated(bool value);
    void MovePosition(Vector2 position);
    void MoveRotation(float angle);
    void AddForce(Vector2 force) { AddForce(force, ForceMode2D::Force); }
    void AddForce(Vector2 force, ForceMode2D mode);
};
RADIR_MANAGED_TYPE(Rigidbody2D);

// The native hit record: its layout is the native side's.
struct RaycastHit2D
{
    Vector2 m_Centroid;
    Vector2 m_Point;
    Vector2 m_Normal;
    float m_Distance;
    float m_Fraction;
    Collider2D* m_Collider;

    Vector2 GetHitPoint() { return m_Point; }
    Vector2 GetHitNormal() { return m_Normal; }
    float GetHitFraction() { return m_Fraction; }
    Collider2D* GetHitCollider() { return m_Collider; }
    // Neither raises for a missing or destroyed collider: they answer null.
    Rigidbody2D* GetHitRigidbody();
    Transform* GetHitTransform();
};
static_assert(sizeof(RaycastHit2D) == 40);
RADIR_MANAGED_TYPE(RaycastHit2D);

using RaycastHit2DArray = managed::ArrayOf<RaycastHit2D>;
using Collider2DArray = managed::ArrayOf<Collider2D*>;

// The 2D queries. The non-allocating forms add nothing per call on the managed side.
struct Physics2D : managed::Object
{
    static Vector2 get_gravity();
    static void Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
        float maxDepth, RaycastHit2D* hit);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
    static RaycastHit2D Raycast(
        Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth, float maxDepth);
    static int32_t RaycastNonAlloc(
        Vector2 origin, Vector2 direction, RaycastHit2DArray* results, float distance, int32_t layerMask);
    static int32_t CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, RaycastHit2DArray* results,
        float distance, int32_t layerMask);
    static RaycastHit2DArray* GetRayIntersectionAll(Ray ray, float distance, int32_t layerMask);
    static int32_t OverlapCircleNonAlloc(Vector2 point, float radius, Collider2DArray* results, int32_t layerMask);
};
RADIR_MANAGED_TYPE(Physics2D);
} // namespace RadirEngine
