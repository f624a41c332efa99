#pragma once

#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace RadirEngine
{
// Rotation space of RotateByEuler: Self turns about the object's own axes, anything else about
// the world's.
enum class Space : int32_t
{
    World = 0,
    Self = 1,
};
RADIR_MANAGED_TYPE(Space);

struct TransformChildEnumerator;

// The position, rotation and scale of a game object in the hierarchy. All state is the native
// transform's; value types travel by reference.
struct Transform : Component
{
    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    Vector3 get_localEulerAngles();
    void set_localEulerAngles(Vector3 value);
    Quaternion get_rotation();
    void set_rotation(Quaternion value);
    Quaternion get_localRotation();
    void set_localRotation(Quaternion value);
    Vector3 get_localScale();
    void set_localScale(Vector3 value);
    Transform* get_parent() { return get_parentInternal(); }
    // Warns when this is exactly a rect transform (a UI element should keep its layout through
    // SetParent (parent, false)), then re-parents keeping the world pose.
    void set_parent(Transform* parent);
    Transform* get_parentInternal();
    void set_parentInternal(Transform* parent);
    void SetParent(Transform* parent) { SetParent(parent, true); }
    void SetParent(Transform* parent, bool worldPositionStays);
    Matrix4x4 get_worldToLocalMatrix();
    Vector3 TransformPoint(Vector3 position);
    Vector3 InverseTransformPoint(Vector3 position);
    Transform* get_root();
    int32_t get_childCount();
    Transform* GetChild(int32_t index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(Transform* parent);

    Vector3 GetWorldEulerAngles() { return get_rotation().GetEulerDegrees(); }
    void SetWorldEulerAngles(Vector3 value) { set_rotation(Quaternion::FromEulerVector(value)); }
    Vector3 GetForwardAxis() { return Quaternion::op_MultiplyVector(get_rotation(), Vector3::ForwardVector()); }
    void RotateByEuler(Vector3 eulerAngles) { RotateByEuler(eulerAngles, Space::Self); }
    void RotateByEuler(Vector3 eulerAngles, Space relativeTo);
    void LookAt(Transform* target) { LookAt(target, Vector3::UpVector()); }
    void LookAt(Transform* target, Vector3 worldUp);
    void LookAt(Vector3 worldPosition) { LookAt(worldPosition, Vector3::UpVector()); }
    void LookAt(Vector3 worldPosition, Vector3 worldUp) { INTERNAL_CALL_LookAt(this, &worldPosition, &worldUp); }
    static void INTERNAL_CALL_LookAt(Transform* self, Vector3* worldPosition, Vector3* worldUp);
    TransformChildEnumerator* GetEnumerator();
};
RADIR_MANAGED_TYPE(Transform);

// Walks the children of a transform; the count is read again on every step, so children added
// during the walk are seen.
struct TransformChildEnumerator : managed::Object
{
    Transform* outer;
    int32_t currentIndex;

    void Construct(Transform* transform);
    Transform* get_Current();
    bool MoveNext();
    void Reset() { currentIndex = -1; }
};
RADIR_MANAGED_TYPE(TransformChildEnumerator);
} // namespace RadirEngine
