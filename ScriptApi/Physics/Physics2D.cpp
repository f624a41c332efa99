/*
 * Forwards 2D body access and 2D queries to the engine through named internal calls and registers
 * the types for scripts. Vectors and rays cross by address, plain numbers and enums by value.
 * Queries that take no depth range pass an infinite one, so both kinds reach the same sort of
 * engine call. A RaycastHit2D is a plain record whose body and transform are looked up from its
 * collider when asked for, not stored at the time of the cast.
 */
#include "ScriptApi/Physics/Physics2D.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

#include <bit>

namespace RadirEngine
{
namespace
{
// The bit patterns are the IEEE single-precision infinities: exponent bits all ones, fraction
// zero, and the top bit giving the sign. As minimum and maximum depth they leave no finite depth
// out.
const float kPhysics2DNegativeInfinity = std::bit_cast<float>(0xff800000u);
const float kPhysics2DPositiveInfinity = std::bit_cast<float>(0x7f800000u);
} // namespace

Rigidbody2D* Collider2D::get_attachedRigidbody()
{
    return RADIR_INTERNAL_CALL(Rigidbody2D * (*)(Collider2D*), "RadirEngine.Collider2D::get_attachedRigidbody()")(this);
}

Vector2 Rigidbody2D::get_position()
{
    // Zeroed first, since the engine returns the vector through the pointer and not as a result.
    Vector2 value {};
    RADIR_INTERNAL_CALL(void (*)(Rigidbody2D*, Vector2*),
        "RadirEngine.Rigidbody2D::INTERNAL_get_position(RadirEngine.Vector2&)")(this, &value);
    return value;
}

void Rigidbody2D::set_position(Vector2 value)
{
    // The engine gets the address of the local copy, which is gone once this setter returns.
    RADIR_INTERNAL_CALL(void (*)(Rigidbody2D*, Vector2*),
        "RadirEngine.Rigidbody2D::INTERNAL_set_position(RadirEngine.Vector2&)")(this, &value);
}

float Rigidbody2D::get_rotation()
{
    return RADIR_INTERNAL_CALL(float (*)(Rigidbody2D*), "RadirEngine.Rigidbody2D::get_rotation()")(this);
}

Vector2 Rigidbody2D::get_velocity()
{
    Vector2 value {};
    RADIR_INTERNAL_CALL(void (*)(Rigidbody2D*, Vector2*),
        "RadirEngine.Rigidbody2D::INTERNAL_get_velocity(RadirEngine.Vector2&)")(this, &value);
    return value;
}

void Rigidbody2D::set_velocity(Vector2 value)
{
    RADIR_INTERNAL_CALL(void (*)(Rigidbody2D*, Vector2*),
        "RadirEngine.Rigidbody2D::INTERNAL_set_velocity(RadirEngine.Vector2&)")(this, &value);
}

float Rigidbody2D::get_gravityScale()
{
    return RADIR_INTERNAL_CALL(float (*)(Rigidbody2D*), "RadirEngine.Rigidbody2D::get_gravityScale()")(this);
}

void Rigidbody2D::set_gravityScale(float value)
{
    RADIR_INTERNAL_CALL(void (*)(Rigidbody2D*, float), "RadirEngine.Rigidbody2D::set_gravityScale(System.Single)")(
        this, value);
}

void Rigidbody2D::Sleep()
{
    RADIR_INTERNAL_CALL(void (*)(Rigidbody2D*), "RadirEngine.Rigidbody2D::Sleep()")(this);
}

void Rigidbody2D::set_simulated(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(Rigidbody2D*, bool), "RadirEngine.Rigidbody2D::set_simulated(System.Boolean)")(
        this, value);
}

void Rigidbody2D::MovePosition(Vector2 position)
{
    // The body is an explicit first parameter in this call's name, whereas the INTERNAL_set_ calls
    // leave it implied; the C++ signature starts with the body pointer in both cases.
    RADIR_INTERNAL_CALL(void (*)(Rigidbody2D*, Vector2*),
        "RadirEngine.Rigidbody2D::INTERNAL_CALL_MovePosition(RadirEngine.Rigidbody2D,RadirEngine.Vector2&)")(
        this, &position);
}

void Rigidbody2D::MoveRotation(float angle)
{
    RADIR_INTERNAL_CALL(void (*)(Rigidbody2D*, float),
        "RadirEngine.Rigidbody2D::INTERNAL_CALL_MoveRotation(RadirEngine.Rigidbody2D,System.Single)")(this, angle);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode)
{
    // The force goes by address and the mode by value, in the order the call's name lists them.
    RADIR_INTERNAL_CALL(void (*)(Rigidbody2D*, Vector2*, ForceMode2D),
        "RadirEngine.Rigidbody2D::INTERNAL_CALL_AddForce(RadirEngine.Rigidbody2D,RadirEngine.Vector2&,"
        "RadirEngine.ForceMode2D)")(this, &force, mode);
}

Rigidbody2D* RaycastHit2D::GetHitRigidbody()
{
    // A cast that hit nothing leaves the collider null, so this test is how a miss turns into a
    // null body. It also covers a collider that engine truth no longer counts as live.
    if (!Object::op_Implicit(m_Collider))
        return nullptr;
    return m_Collider->get_attachedRigidbody();
}

Transform* RaycastHit2D::GetHitTransform()
{
    // The body wins over the collider: if the collider sits on a child of the body's object, the
    // result is the parent's transform.
    Rigidbody2D* body = GetHitRigidbody();
    if (Object::op_Implicit(body))
        return body->get_transform();
    // Tested again because a null body has two meanings: there is no usable collider, or the
    // collider has no body. The second case still has a transform to give.
    if (Object::op_Implicit(m_Collider))
        return m_Collider->get_transform();
    // A miss ends here with null and no exception, unlike the contact classes, which raise when
    // both body and collider are missing.
    return nullptr;
}

Vector2 Physics2D::get_gravity()
{
    Vector2 value {};
    RADIR_INTERNAL_CALL(void (*)(Vector2*), "RadirEngine.Physics2D::INTERNAL_get_gravity(RadirEngine.Vector2&)")(&value);
    return value;
}

void Physics2D::Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
    float maxDepth, RaycastHit2D* hit)
{
    // The engine writes its result into the caller's record through the last pointer; nothing is
    // returned to tell a hit from a miss.
    RADIR_INTERNAL_CALL(void (*)(Vector2*, Vector2*, float, int32_t, float, float, RaycastHit2D*),
        "RadirEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(RadirEngine.Vector2&,RadirEngine.Vector2&,System.Single,"
        "System.Int32,System.Single,System.Single,RadirEngine.RaycastHit2D&)")(
        &origin, &direction, distance, layerMask, minDepth, maxDepth, hit);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    // Fills in the unlimited depth range and leaves the work to the overload below.
    return Raycast(origin, direction, distance, layerMask, kPhysics2DNegativeInfinity, kPhysics2DPositiveInfinity);
}

RaycastHit2D Physics2D::Raycast(
    Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth, float maxDepth)
{
    // Must start zeroed: if the engine writes nothing, the collider stays null, and
    // GetHitRigidbody and GetHitTransform then return null.
    RaycastHit2D hit {};
    Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, &hit);
    return hit;
}

int32_t Physics2D::RaycastNonAlloc(
    Vector2 origin, Vector2 direction, RaycastHit2DArray* results, float distance, int32_t layerMask)
{
    // The engine gets the caller's array itself, so no new array is made here, and its integer
    // result is passed back unread. The infinite depth range is fixed, as this method has no depth
    // parameters.
    return RADIR_INTERNAL_CALL(int32_t(*)(Vector2*, Vector2*, RaycastHit2DArray*, float, int32_t, float, float),
        "RadirEngine.Physics2D::INTERNAL_CALL_RaycastNonAlloc(RadirEngine.Vector2&,RadirEngine.Vector2&,"
        "RadirEngine.RaycastHit2D[],System.Single,System.Int32,System.Single,System.Single)")(
        &origin, &direction, results, distance, layerMask, kPhysics2DNegativeInfinity, kPhysics2DPositiveInfinity);
}

int32_t Physics2D::CircleCastNonAlloc(
    Vector2 origin, float radius, Vector2 direction, RaycastHit2DArray* results, float distance, int32_t layerMask)
{
    // The radius sits between origin and direction in the name, the pointer type and the
    // arguments. All three orders must agree, because a float out of place would be read as
    // something else.
    return RADIR_INTERNAL_CALL(int32_t(*)(Vector2*, float, Vector2*, RaycastHit2DArray*, float, int32_t, float, float),
        "RadirEngine.Physics2D::INTERNAL_CALL_CircleCastNonAlloc(RadirEngine.Vector2&,System.Single,"
        "RadirEngine.Vector2&,RadirEngine.RaycastHit2D[],System.Single,System.Int32,System.Single,System.Single)")(
        &origin, radius, &direction, results, distance, layerMask, kPhysics2DNegativeInfinity,
        kPhysics2DPositiveInfinity);
}

RaycastHit2DArray* Physics2D::GetRayIntersectionAll(Ray ray, float distance, int32_t layerMask)
{
    // Takes a whole ray by address and, unlike the other queries here, passes no depth range.
    return RADIR_INTERNAL_CALL(RaycastHit2DArray * (*)(Ray*, float, int32_t),
        "RadirEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll(RadirEngine.Ray&,System.Single,System.Int32)")(
        &ray, distance, layerMask);
}

int32_t Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, Collider2DArray* results, int32_t layerMask)
{
    // An overlap test has no direction or distance, so the layer mask directly follows the results
    // array.
    return RADIR_INTERNAL_CALL(int32_t(*)(Vector2*, float, Collider2DArray*, int32_t, float, float),
        "RadirEngine.Physics2D::INTERNAL_CALL_OverlapCircleNonAlloc(RadirEngine.Vector2&,System.Single,"
        "RadirEngine.Collider2D[],System.Int32,System.Single,System.Single)")(
        &point, radius, results, layerMask, kPhysics2DNegativeInfinity, kPhysics2DPositiveInfinity);
}

// Registered under Behaviour, while the 3D Collider is registered directly under Component.
RADIR_MANAGED_CLASS(Collider2D, Behaviour, "RadirEngine", "Collider2D")
{
    RADIR_METHOD(get_attachedRigidbody);
}

RADIR_MANAGED_ENUM(ForceMode2D, "RadirEngine", "ForceMode2D")

RADIR_MANAGED_CLASS(Rigidbody2D, Component, "RadirEngine", "Rigidbody2D")
{
    RADIR_METHOD(get_position);
    RADIR_METHOD(set_position);
    RADIR_METHOD(get_rotation);
    RADIR_METHOD(get_velocity);
    RADIR_METHOD(set_velocity);
    RADIR_METHOD(get_gravityScale);
    RADIR_METHOD(set_gravityScale);
    RADIR_METHOD(Sleep);
    RADIR_METHOD(set_simulated);
    RADIR_METHOD(MovePosition);
    RADIR_METHOD(MoveRotation);
    // The cast fixes the signature that scripts see: a force together with a mode.
    RADIR_METHOD_AS("AddForce", static_cast<void (Rigidbody2D::*)(Vector2, ForceMode2D)>(&Rigidbody2D::AddForce));
}

RADIR_MANAGED_STRUCT(RaycastHit2D, "RadirEngine", "RaycastHit2D")
{
    RADIR_FIELD(m_Centroid).Private();
    RADIR_FIELD(m_Point).Private();
    RADIR_FIELD(m_Normal).Private();
    RADIR_FIELD(m_Distance).Private();
    RADIR_FIELD(m_Fraction).Private();
    RADIR_FIELD(m_Collider).Private();
    RADIR_METHOD(GetHitPoint);
    RADIR_METHOD(GetHitNormal);
    RADIR_METHOD(GetHitFraction);
    RADIR_METHOD(GetHitCollider);
    // This and GetHitTransform do work when called, going through the collider; the accessors
    // above them have no such lookup in this code.
    RADIR_METHOD(GetHitRigidbody);
    RADIR_METHOD(GetHitTransform);
}

RADIR_MANAGED_CLASS(Physics2D, managed::Object, "RadirEngine", "Physics2D")
{
    builder.Sealed();
    RADIR_METHOD(get_gravity);
    // Both overloads go under one script name, and the casts tell them apart: the first has no
    // depth range, the second takes a minimum and a maximum.
    RADIR_METHOD_AS("Raycast", static_cast<RaycastHit2D (*)(Vector2, Vector2, float, int32_t)>(&Physics2D::Raycast));
    RADIR_METHOD_AS("Raycast",
        static_cast<RaycastHit2D (*)(Vector2, Vector2, float, int32_t, float, float)>(&Physics2D::Raycast));
    RADIR_METHOD(RaycastNonAlloc);
    RADIR_METHOD(CircleCastNonAlloc);
    RADIR_METHOD(GetRayIntersectionAll);
    RADIR_METHOD(OverlapCircleNonAlloc);
}
} // namespace RadirEngine
