/*
 * Implements the native side of script calls for ray casts, a body's velocity and a collider's
 * attached body. A ray cast normalises the direction, asks the physics manager, then swaps the
 * native collider pointer in each hit for its managed object before scripts see it.
 * AddPhysicsBindingCalls only queues the registration function; the call table is handed over when
 * that function runs.
 */
#include "Runtime/Physics3D/ScriptBindings/PhysicsBindingCalls.h"

#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/ScriptBindings/PhysicsManagedTypes.h"

#include <cstring>

namespace
{
// Shorter directions name no ray; scripts get no hit rather than a division by almost nothing.
constexpr float kMinDirectionLength = 1e-5f;

// The script record's last slot holds the collider's managed object instead of the collider.
void WrapHitCollider(RaycastHit& hit)
{
    // The wrapper is fetched before the slot is overwritten, since both use the same bytes.
    // Afterwards hit.collider is no longer a Collider pointer and must not be dereferenced or
    // wrapped again.
    ScriptingObjectPtr wrapper = GetManagedWrapper(hit.collider);
    std::memcpy(static_cast<void*>(&hit.collider), &wrapper, sizeof(wrapper));
}

// False for a direction too short to name a ray (no scene is touched then).
bool UnitRay(const Vector3f& origin, const Vector3f& direction, Ray& ray)
{
    const float length = Magnitude(direction);
    // Written as a negated greater-than so that a NaN length is refused too. A direction of (0, 0,
    // 2) passes and becomes (0, 0, 1), which keeps maxDistance independent of the direction's
    // length.
    if (!(length > kMinDirectionLength))
        return false;
    ray = Ray(origin, direction / length);
    return true;
}

bool PhysicsInternalRaycast(const Vector3f* origin, const Vector3f* direction, RaycastHit* hit, float maxDistance,
    int32_t layerMask, QueryTriggerInteraction interaction)
{
    // Cleared ahead of the early returns, so a call without a manager or a usable direction leaves
    // no stale pointer in the caller's record.
    hit->collider = nullptr;
    Ray ray;
    PhysicsManager* manager = GetPhysicsManager();
    if (manager == nullptr || !UnitRay(*origin, *direction, ray))
        return false;
    if (!manager->Raycast(ray, *hit, layerMask, interaction, maxDistance))
        return false;
    WrapHitCollider(*hit);
    return true;
}

ScriptingArrayPtr PhysicsRaycastAll(const Vector3f* origin, const Vector3f* direction, float maxDistance,
    int32_t layerMask, QueryTriggerInteraction interaction)
{
    Ray ray;
    PhysicsManager* manager = GetPhysicsManager();
    // An empty list goes through the same conversion, so scripts get a zero-length array here, not
    // null, as long as the hit class exists.
    if (manager == nullptr || !UnitRay(*origin, *direction, ray))
        return RaycastHitsToScriptArray(dynamic_array<RaycastHit>(kMemTempAlloc));
    return RaycastHitsToScriptArray(manager->RaycastAll(ray, layerMask, interaction, maxDistance));
}

// Both raise the runtime's null-reference exception for a null or destroyed object.
Rigidbody& ScriptObjectToRigidbody(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<Rigidbody>(self);
}

Collider& ScriptObjectToCollider(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<Collider>(self);
}

void RigidbodyGetVelocity(ScriptingObjectPtr self, Vector3f* result)
{
    *result = ScriptObjectToRigidbody(self).GetVelocity();
}

ScriptingObjectPtr ColliderGetAttachedRigidbody(ScriptingObjectPtr self)
{
    return GetManagedWrapper(ScriptObjectToCollider(self).GetAttachedRigidbody());
}

void RegisterPhysicsBindingCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Rigidbody::INTERNAL_get_velocity", RigidbodyGetVelocity),
        RADIR_ENGINE_CALL("Collider::get_attachedRigidbody", ColliderGetAttachedRigidbody),
        RADIR_ENGINE_CALL("Physics::INTERNAL_CALL_Internal_Raycast", PhysicsInternalRaycast),
        RADIR_ENGINE_CALL("Physics::INTERNAL_CALL_RaycastAll", PhysicsRaycastAll),
    };
    ScriptingAddInternalCalls(calls);
}
} // namespace

ScriptingArrayPtr RaycastHitsToScriptArray(const dynamic_array<RaycastHit>& hits)
{
    ScriptingClassPtr hitClass = GetPhysicsManagedTypes().raycastHit;
    if (hitClass == nullptr)
        return nullptr;
    const uint32_t count = uint32_t(hits.size());
    ScriptingArrayPtr array = ScriptingArrayNew(hitClass, int(sizeof(RaycastHit)), count);
    if (count == 0)
        return array;
    auto* records = static_cast<RaycastHit*>(ScriptingArrayElementPtr(array, 0, sizeof(RaycastHit)));
    // Whole records are copied as bytes, so the managed struct must match RaycastHit in size and
    // field layout. The wrapping then changes the copies and leaves the caller's hits untouched.
    std::memcpy(static_cast<void*>(records), hits.data(), sizeof(RaycastHit) * count);
    for (uint32_t i = 0; i < count; ++i)
        WrapHitCollider(records[i]);
    return array;
}

void AddPhysicsBindingCalls()
{
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    AddEngineInternalCallRegistration(&RegisterPhysicsBindingCalls);
}
