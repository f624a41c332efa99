/*
 * Turns a native contact record into the managed Collision object for scripts. The record names
 * its two sides 0 and 1, and its flipped flag decides which of them is the receiver, so the
 * bodies, colliders, normals and relative velocity are picked or negated by that one flag. The
 * contact points are copied into a managed array first, then the Collision is created and given
 * that array.
 */
#include "Runtime/Physics3D/ScriptBindings/ManagedCollision.h"

#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/ContactReports.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/ScriptBindings/PhysicsManagedTypes.h"
#include "ScriptApi/Physics/Physics.h"

namespace
{
template<class T> T* WrapperOf(Object* object)
{
    return object != nullptr ? static_cast<T*>(static_cast<void*>(GetManagedWrapper(object))) : nullptr;
}

int32_t InstanceIdOf(const Collider* collider)
{
    return collider != nullptr ? int32_t(collider->GetInstanceID()) : 0;
}

RadirEngine::Vector3 ToScript(const Vector3f& v)
{
    return RadirEngine::Vector3 {v.x, v.y, v.z};
}
} // namespace

ScriptingObjectPtr CreateManagedCollision(const ContactPairRecord& record)
{
    const PhysicsManagedTypes& types = GetPhysicsManagedTypes();
    if (types.collision == nullptr || types.contactPoint == nullptr)
        return nullptr;
    const bool flipped = record.flipped;
    // A negative count becomes 0 before the cast; cast directly, -1 would ask for 4294967295
    // elements.
    const uint32_t count = uint32_t(record.pointCount < 0 ? 0 : record.pointCount);
    ScriptingArrayPtr contacts = ScriptingArrayNew(types.contactPoint, int(sizeof(RadirEngine::ContactPoint)), count);
    uint32_t index = 0;
    // Two limits end the walk, the end of the list and the size of the array, so a list longer
    // than pointCount can't write past the array.
    for (const ContactPointRecord* point = record.firstPoint; point != nullptr && index < count; point = point->next)
    {
        auto& managed = *static_cast<RadirEngine::ContactPoint*>(
            ScriptingArrayElementPtr(contacts, index++, sizeof(RadirEngine::ContactPoint)));
        managed.m_Point = ToScript(point->point);
        managed.m_Normal = ToScript(flipped ? point->normal * -1.0f : point->normal);
        managed.m_ThisColliderInstanceID = InstanceIdOf(flipped ? point->collider1 : point->collider0);
        managed.m_OtherColliderInstanceID = InstanceIdOf(flipped ? point->collider0 : point->collider1);
    }
    auto* collision = static_cast<RadirEngine::Collision*>(static_cast<void*>(ScriptingObjectNew(types.collision)));
    if (collision == nullptr)
        return nullptr;
    collision->m_Impulse = ToScript(record.totalImpulse);
    // The sign test is the reverse of the one for normals: a stored (0, -3, 0) stays as it is when
    // flipped and becomes (0, 3, 0) otherwise.
    collision->m_RelativeVelocity = ToScript(flipped ? record.relativeVelocity : record.relativeVelocity * -1.0f);
    collision->m_Rigidbody = WrapperOf<RadirEngine::Rigidbody>(flipped ? record.body0 : record.body1);
    collision->m_Collider = WrapperOf<RadirEngine::Collider>(flipped ? record.collider0 : record.collider1);
    collision->m_Contacts = static_cast<managed::ArrayOf<RadirEngine::ContactPoint>*>(static_cast<void*>(contacts));
    return collision;
}
