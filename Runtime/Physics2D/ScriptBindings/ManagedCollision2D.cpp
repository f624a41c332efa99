/*
 * Turns a native contact record into the managed object a script's collision handler receives. One
 * flag picks the side being reported, and a single sign derived from it turns both the normal and
 * the relative velocity. The contact points are written into a managed array first, then the
 * collision object takes that array together with the collider and body wrappers.
 */
#include "Runtime/Physics2D/ScriptBindings/ManagedCollision2D.h"

#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/ScriptBindings/Physics2DManagedTypes.h"
#include "ScriptApi/Physics/Physics.h"

namespace
{
// The cast goes through void* and checks nothing, so T has to be the managed layout of the
// object's own class.
template<class T> T* WrapperAs(Object* object)
{
    return static_cast<T*>(static_cast<void*>(GetManagedWrapper(object)));
}
} // namespace

ScriptingObjectPtr BuildManagedCollision2D(const ContactRecord2D& record)
{
    const Physics2DManagedTypes& types = GetPhysics2DManagedTypes();
    if (types.collision == nullptr || types.contactPoint == nullptr)
        return nullptr;
    // A record with normal (0, 1) and relative velocity (3, 0) reports, when flipped, B's collider
    // and body with (0, -1) and (-3, 0); unflipped, it reports A's with both vectors as stored.
    const bool flipped = record.flipped != 0;
    const float sign = flipped ? -1.0f : 1.0f;
    Rigidbody2D* rigidbody = flipped ? record.rigidbodyB : record.rigidbodyA;
    Collider2D* collider = flipped ? record.colliderB : record.colliderA;
    Collider2D* other = flipped ? record.colliderA : record.colliderB;
    const Vector2f normal = record.normal * sign;

    auto* colliderWrapper = WrapperAs<RadirEngine::Collider2D>(collider);
    auto* otherWrapper = WrapperAs<RadirEngine::Collider2D>(other);
    // Clamped while still signed, because -1 converted to unsigned would ask for a huge array: -1
    // gives 0 points, 3 gives 2.
    const uint32_t pointCount = uint32_t(record.pointCount < 0 ? 0 : (record.pointCount > 2 ? 2 : record.pointCount));
    ScriptingArrayPtr contacts = ScriptingArrayNew(types.contactPoint, int(sizeof(RadirEngine::ContactPoint2D)), pointCount);
    for (uint32_t i = 0; i < pointCount; ++i)
    {
        auto& point = *static_cast<RadirEngine::ContactPoint2D*>(
            ScriptingArrayElementPtr(contacts, i, sizeof(RadirEngine::ContactPoint2D)));
        point.m_Point = RadirEngine::Vector2 {record.points[i].x, record.points[i].y};
        point.m_Normal = RadirEngine::Vector2 {normal.x, normal.y};
        point.m_Collider = colliderWrapper;
        point.m_OtherCollider = otherWrapper;
    }
    auto* collision = static_cast<RadirEngine::Collision2D*>(static_cast<void*>(ScriptingObjectNew(types.collision)));
    if (collision == nullptr)
        return nullptr;
    collision->m_Rigidbody = WrapperAs<RadirEngine::Rigidbody2D>(rigidbody);
    collision->m_Collider = colliderWrapper;
    collision->m_Contacts = static_cast<managed::ArrayOf<RadirEngine::ContactPoint2D>*>(static_cast<void*>(contacts));
    collision->m_RelativeVelocity = RadirEngine::Vector2 {record.relativeVelocity.x * sign, record.relativeVelocity.y * sign};
    collision->m_Enabled = record.enabled;
    return collision;
}
