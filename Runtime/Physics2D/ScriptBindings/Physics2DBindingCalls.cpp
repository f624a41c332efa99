/*
 * Connects managed 2D physics methods to native code. Registration has two stages: the public
 * function registers one callback, and that callback hands over a table pairing managed names with
 * the functions here. Vectors and rays cross by pointer, vector results return through an out
 * pointer, and scalars cross by value. Queries give scripts managed wrappers in place of native
 * collider pointers, while component calls resolve the managed self to its native object and
 * forward to it.
 */
#include "Runtime/Physics2D/ScriptBindings/Physics2DBindingCalls.h"

#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joints/SpringJoint2D.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Queries/Physics2DQueries.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/ScriptBindings/Physics2DManagedTypes.h"

#include <cstring>

namespace
{
// A null array holds nothing.
int ArrayCapacity(ScriptingArrayPtr array)
{
    // Null and zero-length arrays both give 0, which lets the callers return before they ask for
    // the address of element 0.
    return array != nullptr ? int(ScriptingArrayGetLength(array)) : 0;
}

// The script record's last slot holds the collider's managed object instead of the collider.
void WrapHitCollider(RaycastHit2D& hit)
{
    // The wrapper must be looked up before the slot is overwritten. Afterwards hit.collider no
    // longer points to a native collider, so native code must not dereference it, and a hit must
    // be wrapped exactly once. Copying bytes avoids converting between two unrelated pointer
    // types.
    ScriptingObjectPtr wrapper = GetManagedWrapper(hit.collider);
    std::memcpy(static_cast<void*>(&hit.collider), &wrapper, sizeof(wrapper));
}

// Needs at least one element. The managed element must have the same layout as RaycastHit2D, since
// callers index the array storage as native records.
RaycastHit2D* ArrayHits(ScriptingArrayPtr array)
{
    return static_cast<RaycastHit2D*>(ScriptingArrayElementPtr(array, 0, sizeof(RaycastHit2D)));
}

// ---- Physics2D ---------------------------------------------------------------------------------

void Physics2DGetGravity(Vector2f* result)
{
    // Without a settings object, scripts read zero gravity.
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    *result = settings != nullptr ? settings->m_Gravity : Vector2f(0.0f, 0.0f);
}

// Room for one hit is passed, so a result of 1 means the record was filled. On a miss the collider
// slot is left unwrapped.
void Physics2DInternalRaycast(const Vector2f* origin, const Vector2f* direction, float distance, int32_t layerMask,
    float minDepth, float maxDepth, RaycastHit2D* hit)
{
    if (Raycast2D(*origin, *direction, layerMask, false, hit, 1, distance, minDepth, maxDepth) == 1)
        WrapHitCollider(*hit);
}

// The query writes native records straight into the script's array, and the loop then converts
// them in place, so no temporary list is needed. With room for 8 and 3 hits, elements 0 to 2 are
// wrapped and 3 is returned; scripts must read no further than the returned count.
int32_t Physics2DRaycastNonAlloc(const Vector2f* origin, const Vector2f* direction, ScriptingArrayPtr results,
    float distance, int32_t layerMask, float minDepth, float maxDepth)
{
    const int capacity = ArrayCapacity(results);
    if (capacity == 0)
        return 0;
    RaycastHit2D* hits = ArrayHits(results);
    const int count = Raycast2D(*origin, *direction, layerMask, false, hits, capacity, distance, minDepth, maxDepth);
    for (int i = 0; i < count; ++i)
        WrapHitCollider(hits[i]);
    return count;
}

// Works in place like the raycast above, with the same limit: the array's length is the capacity,
// and only the returned number of elements hold wrapped colliders.
int32_t Physics2DCircleCastNonAlloc(const Vector2f* origin, float radius, const Vector2f* direction,
    ScriptingArrayPtr results, float distance, int32_t layerMask, float minDepth, float maxDepth)
{
    const int capacity = ArrayCapacity(results);
    if (capacity == 0)
        return 0;
    RaycastHit2D* hits = ArrayHits(results);
    const int count
        = CircleCast2D(*origin, *direction, layerMask, hits, capacity, radius, distance, minDepth, maxDepth);
    for (int i = 0; i < count; ++i)
        WrapHitCollider(hits[i]);
    return count;
}

// The number of hits is unknown until the query ends, so they are gathered in a temporary list and
// the managed array is then made to fit. No hits gives an empty array; null is returned when the
// managed hit class is missing.
ScriptingArrayPtr Physics2DGetRayIntersectionAll(const Ray* ray, float distance, int32_t layerMask)
{
    ScriptingClassPtr hitClass = GetPhysics2DManagedTypes().hit;
    if (hitClass == nullptr)
        return nullptr;
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    const uint32_t count = uint32_t(GetRayIntersection2D(*ray, layerMask, found, distance));
    ScriptingArrayPtr array = ScriptingArrayNew(hitClass, int(sizeof(RaycastHit2D)), count);
    // An empty array has no element 0 to take the address of, and the loop does not run in that
    // case.
    RaycastHit2D* hits = count != 0 ? ArrayHits(array) : nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Copied before wrapping, so the native pointer is replaced only in the managed copy.
        hits[i] = found[i];
        WrapHitCollider(hits[i]);
    }
    return array;
}

// This array holds object references instead of structs, so colliders are gathered natively first
// and stored one by one through the scripting API.
int32_t Physics2DOverlapCircleNonAlloc(const Vector2f* point, float radius, ScriptingArrayPtr results,
    int32_t layerMask, float minDepth, float maxDepth)
{
    const int capacity = ArrayCapacity(results);
    if (capacity == 0)
        return 0;
    dynamic_array<Collider2D*> found(kMemTempAlloc);
    const int available = OverlapCircle2D(*point, layerMask, found, radius, minDepth, maxDepth);
    // The query may find more than the array can take: 5 found with room for 3 stores and returns
    // 3, dropping the rest. With 2 found, the third slot keeps what it held.
    const int count = available < capacity ? available : capacity;
    for (int i = 0; i < count; ++i)
        ScriptingArraySetRef(results, uint32_t(i), GetManagedWrapper(found[size_t(i)]));
    return count;
}

// ---- Rigidbody2D -------------------------------------------------------------------------------

Rigidbody2D& RigidbodyOf(ScriptingObjectPtr self)
{
    // The pointer is dereferenced at once, so self must resolve to a live native body; the rigid
    // body calls below all rely on this.
    return *ScriptingObjectToNative<Rigidbody2D>(self);
}

void Rigidbody2DGetPosition(ScriptingObjectPtr self, Vector2f* result)
{
    *result = RigidbodyOf(self).GetPosition();
}
void Rigidbody2DSetPosition(ScriptingObjectPtr self, const Vector2f* value)
{
    RigidbodyOf(self).SetPosition(*value);
}
// The angle is in degrees, as it is for MoveRotation.
float Rigidbody2DGetRotation(ScriptingObjectPtr self)
{
    return RigidbodyOf(self).GetRotation();
}
void Rigidbody2DMovePosition(ScriptingObjectPtr self, const Vector2f* position)
{
    RigidbodyOf(self).MovePosition(*position);
}
void Rigidbody2DMoveRotation(ScriptingObjectPtr self, float degrees)
{
    RigidbodyOf(self).MoveRotation(degrees);
}
void Rigidbody2DGetVelocity(ScriptingObjectPtr self, Vector2f* result)
{
    *result = RigidbodyOf(self).GetVelocity();
}
void Rigidbody2DSetVelocity(ScriptingObjectPtr self, const Vector2f* value)
{
    RigidbodyOf(self).SetVelocity(*value);
}
// Reads the component's stored setting, so it answers even when there is no solver body.
float Rigidbody2DGetGravityScale(ScriptingObjectPtr self)
{
    return RigidbodyOf(self).GetGravityScale();
}
void Rigidbody2DSetGravityScale(ScriptingObjectPtr self, float value)
{
    RigidbodyOf(self).SetGravityScale(value);
}
void Rigidbody2DSleep(ScriptingObjectPtr self)
{
    RigidbodyOf(self).Sleep();
}
// The managed bool arrives as one byte, and any nonzero value counts as true.
void Rigidbody2DSetSimulated(ScriptingObjectPtr self, uint8_t value)
{
    RigidbodyOf(self).SetSimulated(value != 0);
}
// The mode is passed on unchecked as a plain integer; its meaning is left to the component.
void Rigidbody2DAddForce(ScriptingObjectPtr self, const Vector2f* force, int32_t mode)
{
    RigidbodyOf(self).AddForce(*force, mode);
}

// ---- Colliders and joints ----------------------------------------------------------------------

ScriptingObjectPtr Collider2DGetAttachedRigidbody(ScriptingObjectPtr self)
{
    // Translates both ways: self to the native collider, then the body it finds to the managed
    // object scripts hold.
    return GetManagedWrapper(ScriptingObjectToNative<Collider2D>(self)->GetAttachedRigidbody(true));
}

void AnchoredJoint2DGetAnchor(ScriptingObjectPtr self, Vector2f* result)
{
    *result = ScriptingObjectToNative<AnchoredJoint2D>(self)->m_Anchor;
}
// Goes through the setter, whereas the anchor getter above reads its field directly.
void AnchoredJoint2DSetConnectedAnchor(ScriptingObjectPtr self, const Vector2f* value)
{
    ScriptingObjectToNative<AnchoredJoint2D>(self)->SetConnectedAnchor(*value);
}

void SpringJoint2DSetDistance(ScriptingObjectPtr self, float value)
{
    ScriptingObjectToNative<SpringJoint2D>(self)->SetDistance(value);
}
void SpringJoint2DSetDampingRatio(ScriptingObjectPtr self, float value)
{
    ScriptingObjectToNative<SpringJoint2D>(self)->SetDampingRatio(value);
}
void SpringJoint2DSetFrequency(ScriptingObjectPtr self, float value)
{
    ScriptingObjectToNative<SpringJoint2D>(self)->SetFrequency(value);
}

// Grouped by class, classes in case-insensitive order.
void RegisterPhysics2DBindingCalls()
{
    // Static storage keeps the entries valid after this function returns. The managed name is the
    // key that links a script method to its function, so a renamed method or changed parameter
    // list must be changed on both sides.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("AnchoredJoint2D::INTERNAL_get_anchor", AnchoredJoint2DGetAnchor),
        RADIR_ENGINE_CALL("AnchoredJoint2D::INTERNAL_set_connectedAnchor", AnchoredJoint2DSetConnectedAnchor),
        RADIR_ENGINE_CALL("Collider2D::get_attachedRigidbody", Collider2DGetAttachedRigidbody),
        RADIR_ENGINE_CALL("Physics2D::INTERNAL_get_gravity", Physics2DGetGravity),
        RADIR_ENGINE_CALL("Physics2D::INTERNAL_CALL_Internal_Raycast", Physics2DInternalRaycast),
        RADIR_ENGINE_CALL("Physics2D::INTERNAL_CALL_RaycastNonAlloc", Physics2DRaycastNonAlloc),
        RADIR_ENGINE_CALL("Physics2D::INTERNAL_CALL_CircleCastNonAlloc", Physics2DCircleCastNonAlloc),
        RADIR_ENGINE_CALL("Physics2D::INTERNAL_CALL_GetRayIntersectionAll", Physics2DGetRayIntersectionAll),
        RADIR_ENGINE_CALL("Physics2D::INTERNAL_CALL_OverlapCircleNonAlloc", Physics2DOverlapCircleNonAlloc),
        RADIR_ENGINE_CALL("Rigidbody2D::INTERNAL_get_position", Rigidbody2DGetPosition),
        RADIR_ENGINE_CALL("Rigidbody2D::INTERNAL_set_position", Rigidbody2DSetPosition),
        RADIR_ENGINE_CALL("Rigidbody2D::get_rotation", Rigidbody2DGetRotation),
        RADIR_ENGINE_CALL("Rigidbody2D::INTERNAL_CALL_MovePosition", Rigidbody2DMovePosition),
        RADIR_ENGINE_CALL("Rigidbody2D::INTERNAL_CALL_MoveRotation", Rigidbody2DMoveRotation),
        RADIR_ENGINE_CALL("Rigidbody2D::INTERNAL_get_velocity", Rigidbody2DGetVelocity),
        RADIR_ENGINE_CALL("Rigidbody2D::INTERNAL_set_velocity", Rigidbody2DSetVelocity),
        RADIR_ENGINE_CALL("Rigidbody2D::get_gravityScale", Rigidbody2DGetGravityScale),
        RADIR_ENGINE_CALL("Rigidbody2D::set_gravityScale", Rigidbody2DSetGravityScale),
        RADIR_ENGINE_CALL("Rigidbody2D::Sleep", Rigidbody2DSleep),
        RADIR_ENGINE_CALL("Rigidbody2D::set_simulated", Rigidbody2DSetSimulated),
        RADIR_ENGINE_CALL("Rigidbody2D::INTERNAL_CALL_AddForce", Rigidbody2DAddForce),
        RADIR_ENGINE_CALL("SpringJoint2D::set_distance", SpringJoint2DSetDistance),
        RADIR_ENGINE_CALL("SpringJoint2D::set_dampingRatio", SpringJoint2DSetDampingRatio),
        RADIR_ENGINE_CALL("SpringJoint2D::set_frequency", SpringJoint2DSetFrequency),
    };
    // Adding or removing an entry stops the build until this count is updated too, which catches a
    // line lost by accident.
    static_assert(sizeof(calls) / sizeof(calls[0]) == 24);
    ScriptingAddInternalCalls(calls);
}
} // namespace

void AddPhysics2DBindingCalls()
{
    // Repeated calls return early, so the callback is registered once per process.
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    // Only the function's address is handed over here; the table itself is passed on when the
    // callback runs.
    AddEngineInternalCallRegistration(&RegisterPhysics2DBindingCalls);
}
