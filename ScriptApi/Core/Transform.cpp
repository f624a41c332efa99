/*
 * Exposes the transform hierarchy to scripts, mostly as thin calls into the engine that are bound
 * by a signature string, with vectors, quaternions and matrices passed by address. The logic kept
 * on this side is the warning in set_parent, the composition of rotations in RotateByEuler, the
 * target check in LookAt and the child enumerator. The enumerator holds just a transform and an
 * index and asks the transform again at each step, so MoveNext has to succeed before get_Current
 * is read.
 */
#include "ScriptApi/Core/Transform.h"

#include "ScriptApi/Core/RectTransform.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace RadirEngine
{
namespace
{
using TransformVector3Call = void (*)(Transform*, Vector3*);
using TransformQuaternionCall = void (*)(Transform*, Quaternion*);
} // namespace

// Defines one getter and setter pair. Name has to be a string literal, because it is joined with
// its neighbours into the signature: "position" yields INTERNAL_get_position and
// INTERNAL_set_position. The getter hands the engine a local to fill; the setter passes the
// address of its own by-value parameter, so the caller's vector is out of reach.
#define RADIR_TRANSFORM_VECTOR3_PROPERTY(Getter, Setter, Name)                                                         \
    Vector3 Transform::Getter()                                                                                        \
    {                                                                                                                  \
        Vector3 value {};                                                                                              \
        RADIR_INTERNAL_CALL(TransformVector3Call,                                                                      \
            "RadirEngine.Transform::INTERNAL_get_" Name "(RadirEngine.Vector3&)")(this, &value);                       \
        return value;                                                                                                  \
    }                                                                                                                  \
    void Transform::Setter(Vector3 value)                                                                              \
    {                                                                                                                  \
        RADIR_INTERNAL_CALL(TransformVector3Call,                                                                      \
            "RadirEngine.Transform::INTERNAL_set_" Name "(RadirEngine.Vector3&)")(this, &value);                       \
    }
// The same pair for quaternions. The function pointer type and the type named in the signature
// describe the same argument, so they have to change together.
#define RADIR_TRANSFORM_QUATERNION_PROPERTY(Getter, Setter, Name)                                                      \
    Quaternion Transform::Getter()                                                                                     \
    {                                                                                                                  \
        Quaternion value {};                                                                                           \
        RADIR_INTERNAL_CALL(TransformQuaternionCall,                                                                   \
            "RadirEngine.Transform::INTERNAL_get_" Name "(RadirEngine.Quaternion&)")(this, &value);                    \
        return value;                                                                                                  \
    }                                                                                                                  \
    void Transform::Setter(Quaternion value)                                                                           \
    {                                                                                                                  \
        RADIR_INTERNAL_CALL(TransformQuaternionCall,                                                                   \
            "RadirEngine.Transform::INTERNAL_set_" Name "(RadirEngine.Quaternion&)")(this, &value);                    \
    }

RADIR_TRANSFORM_VECTOR3_PROPERTY(get_position, set_position, "position")
RADIR_TRANSFORM_VECTOR3_PROPERTY(get_localPosition, set_localPosition, "localPosition")
RADIR_TRANSFORM_VECTOR3_PROPERTY(get_localEulerAngles, set_localEulerAngles, "localEulerAngles")
RADIR_TRANSFORM_VECTOR3_PROPERTY(get_localScale, set_localScale, "localScale")
RADIR_TRANSFORM_QUATERNION_PROPERTY(get_rotation, set_rotation, "rotation")
RADIR_TRANSFORM_QUATERNION_PROPERTY(get_localRotation, set_localRotation, "localRotation")
#undef RADIR_TRANSFORM_VECTOR3_PROPERTY
#undef RADIR_TRANSFORM_QUATERNION_PROPERTY

void Transform::set_parent(Transform* parent)
{
    // This is an exact class comparison, so a type derived from RectTransform gets no warning. The
    // warning does not stop the call: the parent is set either way.
    if (GetClass() == managed::ClassOf<RectTransform>())
    {
        managed::String* text = managed::String::NewFromUTF8(
            "Parent of RectTransform is being set with parent property. Consider using the SetParent method "
            "instead, with the worldPositionStays argument set to false. This will retain local orientation and "
            "scale rather than world orientation and scale, which can prevent common UI scaling issues.");
        ScriptLog::Warning(text, this);
    }
    set_parentInternal(parent);
}

Transform* Transform::get_parentInternal()
{
    return RADIR_INTERNAL_CALL(Transform * (*)(Transform*), "RadirEngine.Transform::get_parentInternal()")(this);
}

void Transform::set_parentInternal(Transform* parent)
{
    RADIR_INTERNAL_CALL(void (*)(Transform*, Transform*),
        "RadirEngine.Transform::set_parentInternal(RadirEngine.Transform)")(this, parent);
}

// Goes to the engine directly, so re-parenting a rect transform through here logs no warning, even
// when the one-argument overload passes true for worldPositionStays.
void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    RADIR_INTERNAL_CALL(void (*)(Transform*, Transform*, bool),
        "RadirEngine.Transform::SetParent(RadirEngine.Transform,System.Boolean)")(this, parent, worldPositionStays);
}

Matrix4x4 Transform::get_worldToLocalMatrix()
{
    Matrix4x4 value {};
    RADIR_INTERNAL_CALL(void (*)(Transform*, Matrix4x4*),
        "RadirEngine.Transform::INTERNAL_get_worldToLocalMatrix(RadirEngine.Matrix4x4&)")(this, &value);
    return value;
}

Vector3 Transform::TransformPoint(Vector3 position)
{
    Vector3 result {};
    RADIR_INTERNAL_CALL(void (*)(Transform*, Vector3*, Vector3*),
        "RadirEngine.Transform::INTERNAL_CALL_TransformPoint(RadirEngine.Transform,RadirEngine.Vector3&,"
        "RadirEngine.Vector3&)")(this, &position, &result);
    return result;
}

Vector3 Transform::InverseTransformPoint(Vector3 position)
{
    Vector3 result {};
    RADIR_INTERNAL_CALL(void (*)(Transform*, Vector3*, Vector3*),
        "RadirEngine.Transform::INTERNAL_CALL_InverseTransformPoint(RadirEngine.Transform,RadirEngine.Vector3&,"
        "RadirEngine.Vector3&)")(this, &position, &result);
    return result;
}

// Both kinds of LookAt end here, with a fixed position or with one read from a target. The
// pointers refer to the callers' locals and parameters, which live until the call returns.
void Transform::INTERNAL_CALL_LookAt(Transform* self, Vector3* worldPosition, Vector3* worldUp)
{
    RADIR_INTERNAL_CALL(void (*)(Transform*, Vector3*, Vector3*),
        "RadirEngine.Transform::INTERNAL_CALL_LookAt(RadirEngine.Transform,RadirEngine.Vector3&,RadirEngine.Vector3&)")(
        self, worldPosition, worldUp);
}

Transform* Transform::get_root()
{
    return RADIR_INTERNAL_CALL(Transform * (*)(Transform*), "RadirEngine.Transform::get_root()")(this);
}

int32_t Transform::get_childCount()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Transform*), "RadirEngine.Transform::get_childCount()")(this);
}

// The index is passed on unchecked; callers here keep it between 0 and get_childCount() - 1 by
// testing the count first.
Transform* Transform::GetChild(int32_t index)
{
    return RADIR_INTERNAL_CALL(Transform * (*)(Transform*, int32_t), "RadirEngine.Transform::GetChild(System.Int32)")(
        this, index);
}

void Transform::SetAsFirstSibling()
{
    RADIR_INTERNAL_CALL(void (*)(Transform*), "RadirEngine.Transform::SetAsFirstSibling()")(this);
}

void Transform::SetAsLastSibling()
{
    RADIR_INTERNAL_CALL(void (*)(Transform*), "RadirEngine.Transform::SetAsLastSibling()")(this);
}

bool Transform::IsChildOf(Transform* parent)
{
    return RADIR_INTERNAL_CALL(bool (*)(Transform*, Transform*), "RadirEngine.Transform::IsChildOf(RadirEngine.Transform)")(
        this, parent);
}

// World space: r * ((r^-1 * q) * r), the products in exactly that order.
void Transform::RotateByEuler(Vector3 eulerAngles, Space relativeTo)
{
    const Quaternion q = Quaternion::FromEulerVector(eulerAngles);
    if (relativeTo == Space::Self)
    {
        // Multiplying on the right applies q in the object's already turned frame, which makes it
        // a turn about the object's own axes. This branch reads and writes the local rotation,
        // while the other one works on the world rotation.
        set_localRotation(Quaternion::op_Multiply(get_localRotation(), q));
        return;
    }
    const Quaternion r = get_rotation();
    // For a unit r this equals q * r algebraically, so q acts after the current rotation and turns
    // about the world's axes. The shorter product may round differently in the last bits, so
    // replacing it can change results slightly. When r is the identity, the outcome is just q.
    set_rotation(Quaternion::op_Multiply(r, Quaternion::op_Multiply(Quaternion::op_Multiply(Quaternion::Inverse(r), q), r)));
}

// A dead or missing target leaves the rotation as it is.
void Transform::LookAt(Transform* target, Vector3 worldUp)
{
    // The check has to precede get_position, which needs a live target.
    if (!Object::op_Implicit(target))
        return;
    // The position is sampled once, so the transform does not keep following a target that moves
    // later.
    Vector3 position = target->get_position();
    INTERNAL_CALL_LookAt(this, &position, &worldUp);
}

TransformChildEnumerator* Transform::GetEnumerator()
{
    // Each call allocates a new enumerator, so nested walks over the same transform do not disturb
    // each other's index.
    auto* enumerator = managed::New<TransformChildEnumerator>();
    enumerator->Construct(this);
    return enumerator;
}

void TransformChildEnumerator::Construct(Transform* transform)
{
    outer = transform;
    // Starting before the first child lets the first MoveNext land on index 0.
    currentIndex = -1;
}

Transform* TransformChildEnumerator::get_Current()
{
    if (outer == nullptr)
        managed::RaiseNullReference();
    // Meaningful only after a MoveNext that returned true. Before the first step the index is -1,
    // and after the last it equals the child count; either value would go to GetChild as it
    // stands.
    return outer->GetChild(currentIndex);
}

bool TransformChildEnumerator::MoveNext()
{
    if (outer == nullptr)
        managed::RaiseNullReference();
    const int32_t count = outer->get_childCount();
    // The index advances even when the result is false. With two children the calls give 0 and 1
    // with true, then 2 with false; Reset is needed before walking again. Detaching the current
    // child during the walk moves its later siblings down by one, so the next step passes over the
    // one that took its place.
    return ++currentIndex < count;
}

RADIR_MANAGED_ENUM(Space, "RadirEngine", "Space")

RADIR_MANAGED_CLASS(Transform, Component, "RadirEngine", "Transform")
{
    RADIR_METHOD(get_position);
    RADIR_METHOD(set_position);
    RADIR_METHOD(get_localPosition);
    RADIR_METHOD(set_localPosition);
    RADIR_METHOD(get_localEulerAngles);
    RADIR_METHOD(set_localEulerAngles);
    RADIR_METHOD(get_rotation);
    RADIR_METHOD(set_rotation);
    RADIR_METHOD(get_localRotation);
    RADIR_METHOD(set_localRotation);
    RADIR_METHOD(get_localScale);
    RADIR_METHOD(set_localScale);
    RADIR_METHOD(get_parent);
    RADIR_METHOD(set_parent);
    RADIR_METHOD(get_parentInternal).Private();
    RADIR_METHOD(set_parentInternal).Private();
    RADIR_METHOD(get_worldToLocalMatrix);
    RADIR_METHOD(TransformPoint);
    RADIR_METHOD(InverseTransformPoint);
    RADIR_METHOD(get_root);
    RADIR_METHOD(get_childCount);
    RADIR_METHOD(GetChild);
    RADIR_METHOD(SetAsFirstSibling);
    RADIR_METHOD(SetAsLastSibling);
    RADIR_METHOD(IsChildOf);
    // The name is overloaded, so a bare member pointer would be ambiguous; the cast selects the
    // overload by its parameter list. Both forms are registered under one script name, and a new
    // overload needs its own entry. LookAt and RotateByEuler below follow the same pattern.
    RADIR_METHOD_AS("SetParent", static_cast<void (Transform::*)(Transform*)>(&Transform::SetParent));
    RADIR_METHOD_AS("SetParent", static_cast<void (Transform::*)(Transform*, bool)>(&Transform::SetParent));
    RADIR_METHOD_AS("LookAt", static_cast<void (Transform::*)(Transform*)>(&Transform::LookAt));
    RADIR_METHOD_AS("LookAt", static_cast<void (Transform::*)(Transform*, Vector3)>(&Transform::LookAt));
    RADIR_METHOD_AS("LookAt", static_cast<void (Transform::*)(Vector3)>(&Transform::LookAt));
    RADIR_METHOD_AS("LookAt", static_cast<void (Transform::*)(Vector3, Vector3)>(&Transform::LookAt));
    RADIR_METHOD_AS("RotateByEuler", static_cast<void (Transform::*)(Vector3)>(&Transform::RotateByEuler));
    RADIR_METHOD_AS("RotateByEuler", static_cast<void (Transform::*)(Vector3, Space)>(&Transform::RotateByEuler));
    RADIR_METHOD(GetWorldEulerAngles);
    RADIR_METHOD(SetWorldEulerAngles);
    RADIR_METHOD(GetForwardAxis);
    RADIR_METHOD(GetEnumerator);
}

RADIR_MANAGED_CLASS(TransformChildEnumerator, managed::Object, "", "ChildEnumerator")
{
    // Scripts see this type nested in Transform under the name ChildEnumerator, which differs from
    // the C++ name.
    builder.NestedIn<Transform>();
    RADIR_FIELD(outer).Private();
    RADIR_FIELD(currentIndex).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(Reset);
}
} // namespace RadirEngine
