/*
 * Implements the native side of the script classes Transform, RectTransform and Behaviour. Each
 * function receives the managed wrapper as `self`, turns it into the native object, and forwards
 * to one of its methods. Vectors, quaternions, matrices and rectangles travel through pointers in
 * both directions, while objects go back to scripts as managed wrappers. The functions are local
 * to this file and become reachable only through the table that RegisterTransformBindingCalls
 * hands to the runtime, so that must run before scripts use these classes.
 */
#include "Runtime/Mono/TransformBindingCalls.h"

#include "Runtime/CoreServices/Math/Matrix3x3f.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cmath>

namespace
{
Transform& TransformOf(ScriptingObjectPtr wrapper)
{
    // There is no null check here, so a wrapper without a live native object has to be dealt with
    // inside ScriptingObjectToNative. Optional arguments go through ParentArgument instead.
    return *ScriptingObjectToNative<Transform>(wrapper);
}

void TransformGetPosition(ScriptingObjectPtr self, Vector3f* result)
{
    *result = TransformOf(self).GetPosition();
}
void TransformSetPosition(ScriptingObjectPtr self, const Vector3f* value)
{
    TransformOf(self).SetPosition(*value);
}
void TransformGetLocalPosition(ScriptingObjectPtr self, Vector3f* result)
{
    *result = TransformOf(self).GetLocalPosition();
}
void TransformSetLocalPosition(ScriptingObjectPtr self, const Vector3f* value)
{
    TransformOf(self).SetLocalPosition(*value);
}
// Getter and setter must use the same rotation order. With different orders, reading the angles
// and writing them back would turn the object.
void TransformGetLocalEulerAngles(ScriptingObjectPtr self, Vector3f* result)
{
    *result = TransformOf(self).GetLocalEulerAngles(kOrderZXY);
}
void TransformSetLocalEulerAngles(ScriptingObjectPtr self, const Vector3f* value)
{
    TransformOf(self).SetLocalEulerAngles(*value, kOrderZXY);
}
void TransformGetRotation(ScriptingObjectPtr self, Quaternionf* result)
{
    *result = TransformOf(self).GetRotation();
}
void TransformSetRotation(ScriptingObjectPtr self, const Quaternionf* value)
{
    TransformOf(self).SetRotation(*value);
}
void TransformGetLocalRotation(ScriptingObjectPtr self, Quaternionf* result)
{
    *result = TransformOf(self).GetLocalRotation();
}
void TransformSetLocalRotation(ScriptingObjectPtr self, const Quaternionf* value)
{
    TransformOf(self).SetLocalRotation(*value);
}
void TransformGetLocalScale(ScriptingObjectPtr self, Vector3f* result)
{
    *result = TransformOf(self).GetLocalScale();
}
void TransformSetLocalScale(ScriptingObjectPtr self, const Vector3f* value)
{
    TransformOf(self).SetLocalScale(*value);
}
void TransformGetWorldToLocalMatrix(ScriptingObjectPtr self, Matrix4x4f* result)
{
    *result = TransformOf(self).GetWorldToLocalMatrix();
}
void TransformTransformPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* result)
{
    *result = TransformOf(self).TransformPoint(*point);
}
void TransformInverseTransformPoint(ScriptingObjectPtr self, const Vector3f* point, Vector3f* result)
{
    *result = TransformOf(self).InverseTransformPoint(*point);
}

ScriptingObjectPtr TransformGetParent(ScriptingObjectPtr self)
{
    // A transform at the top has no parent, and GetManagedWrapper turns that null into a null
    // script reference.
    return GetManagedWrapper(TransformOf(self).GetParent());
}

// A null or destroyed parent argument means no parent.
Transform* ParentArgument(ScriptingObjectPtr parent)
{
    // Reads the cached pointer directly, without the conversion used for `self`, because a missing
    // native object is a valid answer here. The cast is unchecked, so the argument must be a
    // Transform wrapper.
    return parent != nullptr ? static_cast<Transform*>(ScriptingObjectGetCachedPtr(parent)) : nullptr;
}

// Serves the parent property, which has no choice of pose: the object stays where it is in the
// world and its local values change.
void TransformSetParentInternal(ScriptingObjectPtr self, ScriptingObjectPtr parent)
{
    TransformOf(self).SetParent(ParentArgument(parent), kSetParentKeepWorldPose);
}

// For example, take an unparented object at x = 7 and a new parent at x = 5 without rotation or
// scale. With worldPositionStays the object remains at world x = 7 and gets local x = 2; without
// it the local x stays 7 and the object moves to world x = 12.
void TransformSetParent(ScriptingObjectPtr self, ScriptingObjectPtr parent, bool worldPositionStays)
{
    TransformOf(self).SetParent(
        ParentArgument(parent), worldPositionStays ? kSetParentKeepWorldPose : kSetParentKeepLocalPose);
}

// A direction the look rotation cannot use (zero, or parallel to up) falls back to turning the
// forward axis onto it, unless it is too short to have a direction at all.
void TransformLookAt(ScriptingObjectPtr self, const Vector3f* target, const Vector3f* up)
{
    Transform& transform = TransformOf(self);
    // Both points are in world space, and so is the rotation set at the end.
    const Vector3f direction = *target - transform.GetPosition();
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    if (!LookRotationToQuaternion(direction, *up, rotation))
    {
        const float length = Magnitude(direction);
        // Written as a negated comparison so that a NaN length also returns here; `length <=
        // 0.00001f` would let it through. The object then keeps its rotation.
        if (!(length > 0.00001f))
            return;
        Matrix3x3f fromTo;
        // The direction is divided by its length because the from-to rotation works on unit
        // vectors, and the check above keeps that length from being zero. For a target 4 units
        // straight above with up (0, 1, 0), the direction (0, 4, 0) becomes (0, 1, 0) and the z
        // axis is turned onto it. `up` plays no part in this path.
        fromTo.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), direction / length);
        rotation = MatrixToQuaternion(fromTo);
    }
    transform.SetRotation(rotation);
}

ScriptingObjectPtr TransformGetRoot(ScriptingObjectPtr self)
{
    // GetRoot returns a reference, so unlike the parent there is always an object to wrap.
    return GetManagedWrapper(&TransformOf(self).GetRoot());
}

int32_t TransformGetChildCount(ScriptingObjectPtr self)
{
    return TransformOf(self).GetChildrenCount();
}

void TransformSetAsFirstSibling(ScriptingObjectPtr self)
{
    TransformOf(self).SetSiblingIndex(0);
}

void TransformSetAsLastSibling(ScriptingObjectPtr self)
{
    // The largest int32_t stands for "after all others", which spares counting the siblings. It
    // relies on SetSiblingIndex accepting an index beyond the end.
    TransformOf(self).SetSiblingIndex(0x7fffffff);
}

bool TransformIsChildOf(ScriptingObjectPtr self, ScriptingObjectPtr parent)
{
    Transform& transform = TransformOf(self);
    // The parent goes through TransformOf, not ParentArgument, so a null or destroyed parent is
    // not read as "no parent" here.
    return transform.IsChildOf(TransformOf(parent));
}

ScriptingObjectPtr TransformGetChild(ScriptingObjectPtr self, int32_t index)
{
    Transform& transform = TransformOf(self);
    const int32_t count = transform.GetChildrenCount();
    // The raise must not return, since the code below uses the index unchecked. With 3 children, 0
    // to 2 are accepted, and -1 and 3 raise.
    if (index < 0 || index >= count)
        RaiseRadirException("Transform child out of bounds");
    // Children are mostly asked for in order, each far from the last on the heap: the one a few
    // places on has its wrapper slot warmed while this one's is read.
    constexpr int32_t kWarmAhead = 8;
    // The bound keeps the look-ahead inside the child list. With 20 children, index 5 warms child
    // 13, while index 12 would reach 20 and warms nothing. This is only a speed hint and does not
    // affect the result.
    if (index + kWarmAhead < count)
        transform.GetChild(index + kWarmAhead).PrefetchManagedWrapper();
    return GetManagedWrapper(&transform.GetChild(index));
}

// ---- RectTransform ---------------------------------------------------------------------------

UI::RectTransform& RectTransformOf(ScriptingObjectPtr wrapper)
{
    // The same terms as for TransformOf: the result is dereferenced unchecked.
    return *ScriptingObjectToNative<UI::RectTransform>(wrapper);
}

void RectTransformGetRect(ScriptingObjectPtr self, Rectf* result)
{
    *result = RectTransformOf(self).GetRect();
}
void RectTransformSetInsetAndSize(ScriptingObjectPtr self, int32_t edge, float inset, float size)
{
    // The edge arrives as a plain number and is passed on as it is; its meaning is settled in
    // RectTransform.
    RectTransformOf(self).SetInsetAndSize(edge, inset, size);
}
void RectTransformGetLayoutValuesSpan(ScriptingObjectPtr self, int32_t* first, int32_t* last)
{
    // A static method that takes the object as an argument and fills both outputs by reference, so
    // script code must supply both pointers.
    UI::RectTransform::GetLayoutValuesSpan(RectTransformOf(self), *first, *last);
}
void RectTransformGetAnchorMin(ScriptingObjectPtr self, Vector2f* result)
{
    *result = RectTransformOf(self).GetAnchorMin();
}
void RectTransformSetAnchorMin(ScriptingObjectPtr self, const Vector2f* value)
{
    RectTransformOf(self).SetAnchorMin(*value);
}
void RectTransformGetAnchorMax(ScriptingObjectPtr self, Vector2f* result)
{
    *result = RectTransformOf(self).GetAnchorMax();
}
void RectTransformSetAnchorMax(ScriptingObjectPtr self, const Vector2f* value)
{
    RectTransformOf(self).SetAnchorMax(*value);
}
// This property and the anchors, size delta and pivot around it are independent pass-throughs. Any
// effect that one has on another comes from RectTransform itself.
void RectTransformGetAnchoredPosition(ScriptingObjectPtr self, Vector2f* result)
{
    *result = RectTransformOf(self).GetAnchoredPosition();
}
void RectTransformSetAnchoredPosition(ScriptingObjectPtr self, const Vector2f* value)
{
    RectTransformOf(self).SetAnchoredPosition(*value);
}
void RectTransformGetSizeDelta(ScriptingObjectPtr self, Vector2f* result)
{
    *result = RectTransformOf(self).GetSizeDelta();
}
void RectTransformSetSizeDelta(ScriptingObjectPtr self, const Vector2f* value)
{
    RectTransformOf(self).SetSizeDelta(*value);
}
void RectTransformGetPivot(ScriptingObjectPtr self, Vector2f* result)
{
    *result = RectTransformOf(self).GetPivot();
}
void RectTransformSetPivot(ScriptingObjectPtr self, const Vector2f* value)
{
    RectTransformOf(self).SetPivot(*value);
}

// ---- Behaviour -------------------------------------------------------------------------------

bool BehaviourGetEnabled(ScriptingObjectPtr self)
{
    // Reports the component's own switch, which can be on while the component is not running. The
    // combined state is read by BehaviourGetIsActiveAndEnabled.
    return ScriptingObjectToNative<Behaviour>(self)->GetEnabled();
}
void BehaviourSetEnabled(ScriptingObjectPtr self, bool enabled)
{
    ScriptingObjectToNative<Behaviour>(self)->SetEnabled(enabled);
}
bool BehaviourGetIsActiveAndEnabled(ScriptingObjectPtr self)
{
    // The combined state is not worked out from flags. It is taken from whether the behaviour is
    // currently registered with its manager.
    return ScriptingObjectToNative<Behaviour>(self)->IsAddedToManager();
}
} // namespace

// Each entry pairs the name that script code binds to with the function that serves it. A new
// binding needs both the function above and an entry here, and the name must match the script
// declaration exactly, including the INTERNAL_ prefixes. The function's parameters must match that
// declaration too.
void RegisterTransformBindingCalls()
{
    // Grouped by class, classes in case-insensitive order.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Behaviour::get_enabled", BehaviourGetEnabled),
        RADIR_ENGINE_CALL("Behaviour::get_isActiveAndEnabled", BehaviourGetIsActiveAndEnabled),
        RADIR_ENGINE_CALL("Behaviour::set_enabled", BehaviourSetEnabled),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_get_anchoredPosition", RectTransformGetAnchoredPosition),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_get_anchorMax", RectTransformGetAnchorMax),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_get_anchorMin", RectTransformGetAnchorMin),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_get_pivot", RectTransformGetPivot),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_get_rect", RectTransformGetRect),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_get_sizeDelta", RectTransformGetSizeDelta),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_set_anchoredPosition", RectTransformSetAnchoredPosition),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_set_anchorMax", RectTransformSetAnchorMax),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_set_anchorMin", RectTransformSetAnchorMin),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_set_pivot", RectTransformSetPivot),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_set_sizeDelta", RectTransformSetSizeDelta),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_SetInsetAndSize", RectTransformSetInsetAndSize),
        RADIR_ENGINE_CALL("RectTransform::INTERNAL_GetLayoutValuesSpan", RectTransformGetLayoutValuesSpan),
        RADIR_ENGINE_CALL("Transform::get_childCount", TransformGetChildCount),
        RADIR_ENGINE_CALL("Transform::get_parentInternal", TransformGetParent),
        RADIR_ENGINE_CALL("Transform::get_root", TransformGetRoot),
        RADIR_ENGINE_CALL("Transform::GetChild", TransformGetChild),
        RADIR_ENGINE_CALL("Transform::INTERNAL_CALL_InverseTransformPoint", TransformInverseTransformPoint),
        RADIR_ENGINE_CALL("Transform::INTERNAL_CALL_LookAt", TransformLookAt),
        RADIR_ENGINE_CALL("Transform::INTERNAL_CALL_TransformPoint", TransformTransformPoint),
        RADIR_ENGINE_CALL("Transform::INTERNAL_get_localEulerAngles", TransformGetLocalEulerAngles),
        RADIR_ENGINE_CALL("Transform::INTERNAL_get_localPosition", TransformGetLocalPosition),
        RADIR_ENGINE_CALL("Transform::INTERNAL_get_localRotation", TransformGetLocalRotation),
        RADIR_ENGINE_CALL("Transform::INTERNAL_get_localScale", TransformGetLocalScale),
        RADIR_ENGINE_CALL("Transform::INTERNAL_get_position", TransformGetPosition),
        RADIR_ENGINE_CALL("Transform::INTERNAL_get_rotation", TransformGetRotation),
        RADIR_ENGINE_CALL("Transform::INTERNAL_get_worldToLocalMatrix", TransformGetWorldToLocalMatrix),
        RADIR_ENGINE_CALL("Transform::INTERNAL_set_localEulerAngles", TransformSetLocalEulerAngles),
        RADIR_ENGINE_CALL("Transform::INTERNAL_set_localPosition", TransformSetLocalPosition),
        RADIR_ENGINE_CALL("Transform::INTERNAL_set_localRotation", TransformSetLocalRotation),
        RADIR_ENGINE_CALL("Transform::INTERNAL_set_localScale", TransformSetLocalScale),
        RADIR_ENGINE_CALL("Transform::INTERNAL_set_position", TransformSetPosition),
        RADIR_ENGINE_CALL("Transform::INTERNAL_set_rotation", TransformSetRotation),
        RADIR_ENGINE_CALL("Transform::IsChildOf", TransformIsChildOf),
        RADIR_ENGINE_CALL("Transform::set_parentInternal", TransformSetParentInternal),
        RADIR_ENGINE_CALL("Transform::SetAsFirstSibling", TransformSetAsFirstSibling),
        RADIR_ENGINE_CALL("Transform::SetAsLastSibling", TransformSetAsLastSibling),
        RADIR_ENGINE_CALL("Transform::SetParent", TransformSetParent),
    };
    ScriptingAddInternalCalls(calls);
}
