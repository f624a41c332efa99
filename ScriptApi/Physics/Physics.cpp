/*
 * Forwards the 3D physics queries, body and collider reads and 2D joint settings to the engine
 * through named internal calls, and registers these types with the scripting runtime. The contact
 * classes hold data that is already filled in, so their methods work on their own fields: they
 * choose between body and collider, or walk the contacts array. An enumerator comes from
 * Collision::GetEnumerator and needs a MoveNext before Current can be read. The registrations at
 * the end decide which members scripts see and under which names.
 */
#include "ScriptApi/Physics/Physics.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace RadirEngine
{
namespace
{
// The body when it is live by engine equality, else the collider (which must exist).
template<class Body, class Shape> Component* ContactOwner(Body* body, Shape* shape)
{
    // Engine equality also counts a body that is no longer live as null, so such a body falls
    // through to the collider, where a plain pointer test would return it.
    if (Object::op_Inequality(body, nullptr))
        return body;
    // This is a plain pointer test, unlike the one above: a collider that is non-null but no
    // longer live is still returned.
    if (shape == nullptr)
        managed::RaiseNullReference();
    // The conversion to Component needs the full definition of the collider type, which for the 2D
    // case comes from Physics2D.h.
    return shape;
}
} // namespace

Rigidbody* Collider::get_attachedRigidbody()
{
    return RADIR_INTERNAL_CALL(Rigidbody * (*)(Collider*), "RadirEngine.Collider::get_attachedRigidbody()")(this);
}

Vector3 Rigidbody::get_velocity()
{
    // Vectors come back through an out pointer, and the zero start gives the result a defined
    // value even if the call writes nothing.
    Vector3 value {};
    RADIR_INTERNAL_CALL(void (*)(Rigidbody*, Vector3*), "RadirEngine.Rigidbody::INTERNAL_get_velocity(RadirEngine.Vector3&)")(
        this, &value);
    return value;
}

bool Physics::Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int32_t layerMask,
    QueryTriggerInteraction queryTriggerInteraction)
{
    // The engine takes the vectors by address. They point at this call's own by-value copies, so
    // the caller's vectors cannot change and the addresses are good only until the call returns.
    return RADIR_INTERNAL_CALL(bool (*)(Vector3*, Vector3*, RaycastHit*, float, int32_t, QueryTriggerInteraction),
        "RadirEngine.Physics::INTERNAL_CALL_Internal_Raycast(RadirEngine.Vector3&,RadirEngine.Vector3&,"
        "RadirEngine.RaycastHit&,System.Single,System.Int32,RadirEngine.QueryTriggerInteraction)")(
        &origin, &direction, hit, maxDistance, layerMask, queryTriggerInteraction);
}

RaycastHitArray* Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
    QueryTriggerInteraction queryTriggerInteraction)
{
    // The engine's array is handed back unread. The ray overloads in the header end up here too,
    // split into origin and direction; the one without a trigger mode supplies UseGlobal.
    return RADIR_INTERNAL_CALL(RaycastHitArray * (*)(Vector3*, Vector3*, float, int32_t, QueryTriggerInteraction),
        "RadirEngine.Physics::INTERNAL_CALL_RaycastAll(RadirEngine.Vector3&,RadirEngine.Vector3&,System.Single,"
        "System.Int32,RadirEngine.QueryTriggerInteraction)")(
        &origin, &direction, maxDistance, layerMask, queryTriggerInteraction);
}

Transform* Collision::get_transform()
{
    return ContactOwner(m_Rigidbody, m_Collider)->get_transform();
}

GameObject* Collision::get_gameObject()
{
    // When a live body sits on a parent object and the touched collider on its child, this gives
    // the parent's game object, not the child's.
    return ContactOwner(m_Rigidbody, m_Collider)->get_gameObject();
}

CollisionContactEnumerator* Collision::GetEnumerator()
{
    // Raising here reports the missing array at the start of the loop; otherwise it would first be
    // touched in MoveNext.
    if (m_Contacts == nullptr)
        managed::RaiseNullReference();
    auto* enumerator = managed::New<CollisionContactEnumerator>();
    // The enumerator shares the collision's array and takes no copy, so later changes to the
    // elements show up in the walk.
    enumerator->contacts = m_Contacts;
    // Minus one means "before the first contact", so that the first MoveNext lands on index 0.
    // Reset returns to the same state.
    enumerator->currentIndex = -1;
    return enumerator;
}

Component* Collision::get_other()
{
    // The qualified name is needed because inside a class derived from managed::Object the plain
    // name Object means that base, not the engine's Object.
    if (RadirEngine::Object::op_Inequality(m_Rigidbody, nullptr))
        return m_Rigidbody;
    // Unlike get_transform and get_gameObject, this returns a null collider as it is and does not
    // raise.
    return m_Collider;
}

managed::Object* CollisionContactEnumerator::get_Current()
{
    // Must come before the indexing: the cast to size_t below would turn -1 into a huge index.
    if (currentIndex < 0)
        managed::RaiseInvalidOperation("Enumeration has not started. Call MoveNext.");
    // ContactPoint is a value type, so it is boxed to be returned as an object, anew on each read
    // of Current.
    return managed::Box((*contacts)[size_t(currentIndex)]);
}

bool CollisionContactEnumerator::MoveNext()
{
    // Steps first, then compares. With two contacts the index goes 0, 1, 2 and the results are
    // true, true, false; with an empty array the first call already gives false. The length is
    // cast so that the comparison stays signed.
    return ++currentIndex < int32_t(contacts->GetLength());
}

Rigidbody* ControllerColliderHit::get_rigidbody()
{
    // The three getters of this class check the collider themselves, since they call straight into
    // it and have no body to fall back on.
    if (m_Collider == nullptr)
        managed::RaiseNullReference();
    return m_Collider->get_attachedRigidbody();
}

GameObject* ControllerColliderHit::get_gameObject()
{
    if (m_Collider == nullptr)
        managed::RaiseNullReference();
    return m_Collider->get_gameObject();
}

Transform* ControllerColliderHit::get_transform()
{
    if (m_Collider == nullptr)
        managed::RaiseNullReference();
    // This is the collider's own transform even when a body is attached, whereas
    // Collision::get_transform prefers the body.
    return m_Collider->get_transform();
}

Transform* Collision2D::get_transform()
{
    // Same rule as for the 3D contact; the helper is a template because the 2D body and collider
    // are unrelated types to the 3D ones.
    return ContactOwner(m_Rigidbody, m_Collider)->get_transform();
}

GameObject* Collision2D::get_gameObject()
{
    return ContactOwner(m_Rigidbody, m_Collider)->get_gameObject();
}

Vector2 AnchoredJoint2D::get_anchor()
{
    Vector2 value {};
    RADIR_INTERNAL_CALL(void (*)(AnchoredJoint2D*, Vector2*),
        "RadirEngine.AnchoredJoint2D::INTERNAL_get_anchor(RadirEngine.Vector2&)")(this, &value);
    return value;
}

void AnchoredJoint2D::set_connectedAnchor(Vector2 value)
{
    // The address is that of the by-value parameter, so the engine reads a copy that lives only
    // for this call.
    RADIR_INTERNAL_CALL(void (*)(AnchoredJoint2D*, Vector2*),
        "RadirEngine.AnchoredJoint2D::INTERNAL_set_connectedAnchor(RadirEngine.Vector2&)")(this, &value);
}

void SpringJoint2D::set_distance(float value)
{
    // Plain numbers go by value, so the joint's scalar setters need no address as the vector ones
    // do.
    RADIR_INTERNAL_CALL(void (*)(SpringJoint2D*, float), "RadirEngine.SpringJoint2D::set_distance(System.Single)")(
        this, value);
}

void SpringJoint2D::set_dampingRatio(float value)
{
    RADIR_INTERNAL_CALL(void (*)(SpringJoint2D*, float), "RadirEngine.SpringJoint2D::set_dampingRatio(System.Single)")(
        this, value);
}

void SpringJoint2D::set_frequency(float value)
{
    RADIR_INTERNAL_CALL(void (*)(SpringJoint2D*, float), "RadirEngine.SpringJoint2D::set_frequency(System.Single)")(
        this, value);
}

RADIR_MANAGED_ENUM(QueryTriggerInteraction, "RadirEngine", "QueryTriggerInteraction")

RADIR_MANAGED_CLASS(Collider, Component, "RadirEngine", "Collider")
{
    RADIR_METHOD(get_attachedRigidbody);
}

RADIR_MANAGED_CLASS(Rigidbody, Component, "RadirEngine", "Rigidbody")
{
    RADIR_METHOD(get_velocity);
}

RADIR_MANAGED_STRUCT(RaycastHit, "RadirEngine", "RaycastHit")
{
    RADIR_FIELD(m_Point).Private();
    RADIR_FIELD(m_Normal).Private();
    RADIR_FIELD(m_FaceID).Private();
    RADIR_FIELD(m_Distance).Private();
    // With 8-byte pointers the fields add up to the asserted 48 bytes: 12 + 12 + 4 + 4 + 8 + 8.
    RADIR_FIELD(m_UV).Private();
    RADIR_FIELD(m_Collider).Private();
    RADIR_METHOD(GetHitPoint);
    RADIR_METHOD(GetHitNormal);
    RADIR_METHOD(GetHitDistance);
    RADIR_METHOD(GetHitCollider);
}

RADIR_MANAGED_CLASS(Physics, managed::Object, "RadirEngine", "Physics")
{
    builder.Sealed();
    // The casts pick two of the three RaycastAll overloads: the full vector form and the ray form
    // that always uses UseGlobal.
    RADIR_METHOD_AS("RaycastAll",
        static_cast<RaycastHitArray* (*)(Vector3, Vector3, float, int32_t, QueryTriggerInteraction)>(
            &Physics::RaycastAll));
    RADIR_METHOD_AS("RaycastAll", static_cast<RaycastHitArray* (*)(Ray, float, int32_t)>(&Physics::RaycastAll));
}

RADIR_MANAGED_STRUCT(ContactPoint, "RadirEngine", "ContactPoint")
{
    RADIR_FIELD(m_Point).Private();
    RADIR_FIELD(m_Normal).Private();
    RADIR_FIELD(m_ThisColliderInstanceID).Private();
    RADIR_FIELD(m_OtherColliderInstanceID).Private();
    RADIR_METHOD(get_point);
    RADIR_METHOD(get_normal);
}

RADIR_MANAGED_CLASS(Collision, managed::Object, "RadirEngine", "Collision")
{
    RADIR_FIELD(m_Impulse).Private();
    RADIR_FIELD(m_RelativeVelocity).Private();
    RADIR_FIELD(m_Rigidbody).Private();
    RADIR_FIELD(m_Collider).Private();
    RADIR_FIELD(m_Contacts).Private();
    RADIR_METHOD(get_relativeVelocity);
    RADIR_METHOD(get_rigidbody);
    RADIR_METHOD(get_collider);
    RADIR_METHOD(get_contacts);
    RADIR_METHOD(get_impulse);
    RADIR_METHOD(get_transform);
    RADIR_METHOD(get_gameObject);
    RADIR_METHOD(GetEnumerator);
    // The texts are passed as addresses of static members because a string literal cannot be a
    // template argument.
    RADIR_METHOD(get_impactVelocity).Obsolete<&Collision::kImpactVelocityObsolete>();
    RADIR_METHOD(get_frictionVelocity).Obsolete<&Collision::kFrictionVelocityObsolete>();
    RADIR_METHOD(get_other).Obsolete<&Collision::kOtherObsolete>();
}

RADIR_MANAGED_CLASS(CollisionContactEnumerator, managed::Object, "", "ContactEnumerator")
{
    builder.NestedIn<Collision>();
    // Lets scripts use the walk through the standard enumerator interface; get_Current, MoveNext
    // and Reset below are its members.
    builder.AddInterface<managed::IEnumerator>();
    RADIR_FIELD(contacts).Private();
    RADIR_FIELD(currentIndex).Private();
    RADIR_METHOD(get_Current);
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(Reset);
}

RADIR_MANAGED_CLASS(ControllerColliderHit, managed::Object, "RadirEngine", "ControllerColliderHit")
{
    RADIR_FIELD(m_Controller).Private();
    RADIR_FIELD(m_Collider).Private();
    RADIR_FIELD(m_Point).Private();
    RADIR_FIELD(m_Normal).Private();
    RADIR_FIELD(m_MoveDirection).Private();
    RADIR_FIELD(m_MoveLength).Private();
    // Stored as a 32-bit integer but seen by scripts as a boolean: a non-zero value reads as true,
    // and set_push writes 1 or 0.
    RADIR_FIELD(m_Push).Private();
    RADIR_METHOD(get_controller);
    RADIR_METHOD(get_collider);
    RADIR_METHOD(get_point);
    RADIR_METHOD(get_normal);
    RADIR_METHOD(get_moveDirection);
    RADIR_METHOD(get_moveLength);
    RADIR_METHOD(get_rigidbody);
    RADIR_METHOD(get_gameObject);
    RADIR_METHOD(get_transform);
    RADIR_METHOD(get_push);
    RADIR_METHOD(set_push);
}

RADIR_MANAGED_STRUCT(ContactPoint2D, "RadirEngine", "ContactPoint2D")
{
    RADIR_FIELD(m_Point).Private();
    RADIR_FIELD(m_Normal).Private();
    RADIR_FIELD(m_Collider).Private();
    RADIR_FIELD(m_OtherCollider).Private();
    RADIR_METHOD(get_point);
    RADIR_METHOD(get_normal);
}

RADIR_MANAGED_CLASS(Collision2D, managed::Object, "RadirEngine", "Collision2D")
{
    RADIR_FIELD(m_Rigidbody).Private();
    RADIR_FIELD(m_Collider).Private();
    RADIR_FIELD(m_Contacts).Private();
    RADIR_FIELD(m_RelativeVelocity).Private();
    // One byte rather than a bool; get_enabled compares it with zero.
    RADIR_FIELD(m_Enabled).Private();
    RADIR_METHOD(get_enabled);
    RADIR_METHOD(get_rigidbody);
    RADIR_METHOD(get_collider);
    RADIR_METHOD(get_contacts);
    RADIR_METHOD(get_relativeVelocity);
    RADIR_METHOD(get_transform);
    RADIR_METHOD(get_gameObject);
}

// Adds no members of its own, but stands as the registered base of the anchored joints below.
RADIR_MANAGED_CLASS(Joint2D, Behaviour, "RadirEngine", "Joint2D")
{
}

RADIR_MANAGED_CLASS(AnchoredJoint2D, Joint2D, "RadirEngine", "AnchoredJoint2D")
{
    RADIR_METHOD(get_anchor);
    RADIR_METHOD(set_connectedAnchor);
}

RADIR_MANAGED_CLASS(SpringJoint2D, AnchoredJoint2D, "RadirEngine", "SpringJoint2D")
{
    RADIR_METHOD(set_distance);
    RADIR_METHOD(set_dampingRatio);
    RADIR_METHOD(set_frequency);
}
// Has no members of its own; the anchor methods come from AnchoredJoint2D.
RADIR_MANAGED_CLASS(HingeJoint2D, AnchoredJoint2D, "RadirEngine", "HingeJoint2D")
{
}
} // namespace RadirEngine
