#pragma once

#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/Ray.h"

#include <cstdint>

namespace RadirEngine
{
struct Rigidbody;

// The trigger mode of the 3D queries, passed through unread.
enum class QueryTriggerInteraction : int32_t
{
    UseGlobal = 0,
    Ignore = 1,
    Collide = 2,
};
RADIR_MANAGED_TYPE(QueryTriggerInteraction);

struct Collider : Component
{
    Rigidbody* get_attachedRigidbody();
};
RADIR_MANAGED_TYPE(Collider);

struct Rigidbody : Component
{
    Vector3 get_velocity();
};
RADIR_MANAGED_TYPE(Rigidbody);

// The native 3D hit record.
struct RaycastHit
{
    Vector3 m_Point;
    Vector3 m_Normal;
    uint32_t m_FaceID;
    float m_Distance;
    Vector2 m_UV;
    Collider* m_Collider;

    Vector3 GetHitPoint() { return m_Point; }
    Vector3 GetHitNormal() { return m_Normal; }
    float GetHitDistance() { return m_Distance; }
    Collider* GetHitCollider() { return m_Collider; }
};
static_assert(sizeof(RaycastHit) == 48);
RADIR_MANAGED_TYPE(RaycastHit);

using RaycastHitArray = managed::ArrayOf<RaycastHit>;

// The 3D ray casts.
struct Physics : managed::Object
{
    static bool Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
        int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int32_t layerMask,
        QueryTriggerInteraction queryTriggerInteraction)
    {
        return Internal_Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggerInteraction);
    }
    static bool Raycast(Ray ray, RaycastHit* hit, float maxDistance, int32_t layerMask)
    {
        return Raycast(ray, hit, maxDistance, layerMask, QueryTriggerInteraction::UseGlobal);
    }
    static bool Raycast(
        Ray ray, RaycastHit* hit, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction)
    {
        return Internal_Raycast(ray.m_Origin, ray.m_Direction, hit, maxDistance, layerMask, queryTriggerInteraction);
    }
    static RaycastHitArray* RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
        QueryTriggerInteraction queryTriggerInteraction);
    static RaycastHitArray* RaycastAll(Ray ray, float maxDistance, int32_t layerMask)
    {
        return RaycastAll(ray.m_Origin, ray.m_Direction, maxDistance, layerMask, QueryTriggerInteraction::UseGlobal);
    }
    static RaycastHitArray* RaycastAll(
        Ray ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction)
    {
        return RaycastAll(ray.m_Origin, ray.m_Direction, maxDistance, layerMask, queryTriggerInteraction);
    }
};
RADIR_MANAGED_TYPE(Physics);

struct ContactPoint
{
    Vector3 m_Point;
    Vector3 m_Normal;
    int32_t m_ThisColliderInstanceID;
    int32_t m_OtherColliderInstanceID;

    Vector3 get_point() { return m_Point; }
    Vector3 get_normal() { return m_Normal; }
};
RADIR_MANAGED_TYPE(ContactPoint);

struct CollisionContactEnumerator;

// A 3D contact, filled by the native contact reporting.
struct Collision : managed::Object
{
    Vector3 m_Impulse;
    Vector3 m_RelativeVelocity;
    Rigidbody* m_Rigidbody;
    Collider* m_Collider;
    managed::ArrayOf<ContactPoint>* m_Contacts;

    Vector3 get_relativeVelocity() { return m_RelativeVelocity; }
    Rigidbody* get_rigidbody() { return m_Rigidbody; }
    Collider* get_collider() { return m_Collider; }
    managed::ArrayOf<ContactPoint>* get_contacts() { return m_Contacts; }
    Vector3 get_impulse() { return m_Impulse; }
    // The rigid body's when there is one, else the collider's.
    Transform* get_transform();
    GameObject* get_gameObject();
    // Walks the contacts; a collision without a contacts array raises the null-reference exception.
    CollisionContactEnumerator* GetEnumerator();

    // Kept for old scripts (marked obsolete with these texts): the relative velocity again, a zero
    // vector, and the rigid body or else the collider.
    static constexpr const char* kImpactVelocityObsolete = "Use Collision.relativeVelocity instead.";
    static constexpr const char* kFrictionVelocityObsolete = "Will always return zero.";
    static constexpr const char* kOtherObsolete
        = "Please use Collision.rigidbody, Collision.transform or Collision.collider instead";
    Vector3 get_impactVelocity() { return m_RelativeVelocity; }
    Vector3 get_frictionVelocity() { return Vector3 {0.0f, 0.0f, 0.0f}; }
    Component* get_other();
};
RADIR_MANAGED_TYPE(Collision);

// The contacts of a collision in order, each boxed as Current.
struct CollisionContactEnumerator : managed::Object
{
    managed::ArrayOf<ContactPoint>* contacts;
    int32_t currentIndex;

    managed::Object* get_Current();
    bool MoveNext();
    void Reset() { currentIndex = -1; }
};
RADIR_MANAGED_TYPE(CollisionContactEnumerator);

// What a character controller's move touched, filled by 3D physics.
struct ControllerColliderHit : managed::Object
{
    Component* m_Controller;
    Collider* m_Collider;
    Vector3 m_Point;
    Vector3 m_Normal;
    Vector3 m_MoveDirection;
    float m_MoveLength;
    int32_t m_Push;

    Component* get_controller() { return m_Controller; }
    Collider* get_collider() { return m_Collider; }
    Vector3 get_point() { return m_Point; }
    Vector3 get_normal() { return m_Normal; }
    Vector3 get_moveDirection() { return m_MoveDirection; }
    float get_moveLength() { return m_MoveLength; }
    // The collider's attached rigid body; the collider's game object and transform (a missing
    // collider raises the null-reference exception).
    Rigidbody* get_rigidbody();
    GameObject* get_gameObject();
    Transform* get_transform();
    bool get_push() { return m_Push != 0; }
    void set_push(bool value) { m_Push = value ? 1 : 0; }
};
RADIR_MANAGED_TYPE(ControllerColliderHit);

struct Collider2D;
struct Rigidbody2D;

// One point of a 2D contact: the colliders are the receiving side's and the other side's.
struct ContactPoint2D
{
    Vector2 m_Point;
    Vector2 m_Normal;
    Collider2D* m_Collider;
    Collider2D* m_OtherCollider;

    Vector2 get_point() { return m_Point; }
    Vector2 get_normal() { return m_Normal; }
};
static_assert(sizeof(ContactPoint2D) == 32);
RADIR_MANAGED_TYPE(ContactPoint2D);

// A 2D contact, filled by the native contact reporting.
struct Collision2D : managed::Object
{
    Rigidbody2D* m_Rigidbody;
    Collider2D* m_Collider;
    managed::ArrayOf<ContactPoint2D>* m_Contacts;
    Vector2 m_RelativeVelocity;
    uint8_t m_Enabled;

    bool get_enabled() { return m_Enabled != 0; }
    Rigidbody2D* get_rigidbody() { return m_Rigidbody; }
    Collider2D* get_collider() { return m_Collider; }
    managed::ArrayOf<ContactPoint2D>* get_contacts() { return m_Contacts; }
    Vector2 get_relativeVelocity() { return m_RelativeVelocity; }
    Transform* get_transform();
    GameObject* get_gameObject();
};
RADIR_MANAGED_TYPE(Collision2D);

// The joint components of 2D physics; "OnJointBreak2D" hands scripts the joint that broke.
struct Joint2D : Behaviour
{
};
RADIR_MANAGED_TYPE(Joint2D);

struct AnchoredJoint2D : Joint2D
{
    Vector2 get_anchor();
    void set_connectedAnchor(Vector2 value);
};
RADIR_MANAGED_TYPE(AnchoredJoint2D);

struct SpringJoint2D : AnchoredJoint2D
{
    void set_distance(float value);
    void set_dampingRatio(float value);
    void set_frequency(float value);
};
RADIR_MANAGED_TYPE(SpringJoint2D);

struct HingeJoint2D : AnchoredJoint2D
{
};
RADIR_MANAGED_TYPE(HingeJoint2D);
} // namespace RadirEngine
