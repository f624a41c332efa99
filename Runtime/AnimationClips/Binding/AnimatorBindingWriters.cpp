#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Binding/AnimatorBindings.h"
#include "Runtime/Animator/Constants/ValueArray.h"
#include "Runtime/Animator/Human/Skeleton.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cmath>

using AnimFloat4 = animrt::math::float4;

namespace
{
Vector3f ToVector3(const AnimFloat4& v)
{
    return Vector3f {v.x, v.y, v.z};
}

// A rotation of (almost) no length has no direction: the identity, never a division by zero.
Quaternionf ToUnitRotation(const AnimFloat4& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length >= 1e-5f))
        return Quaternionf {0, 0, 0, 1};
    return Quaternionf {q.x / length, q.y / length, q.z / length, q.w / length};
}

// The two writing modes: straight into the fields with pending bits, or, with a RectTransform
// involved, only values that changed (so unchanged layouts stay undisturbed).
void WritePosition(Transform& transform, const AnimFloat4& value, bool checkChanges)
{
    if (checkChanges)
        transform.SetLocalPositionDeferred(ToVector3(value));
    else
        transform.SetLocalPositionSilently(ToVector3(value));
}

void WriteRotation(Transform& transform, const AnimFloat4& value, bool checkChanges)
{
    if (checkChanges)
        transform.SetLocalRotationDeferred(ToUnitRotation(value));
    else
        transform.SetLocalRotationSilently(ToUnitRotation(value));
}

void WriteScale(Transform& transform, const AnimFloat4& value, bool checkChanges)
{
    if (checkChanges)
        transform.SetLocalScaleDeferred(ToVector3(value));
    else
        transform.SetLocalScaleSilently(ToVector3(value));
}

template<class Set> void WriteBoundValues(const GenericBoundCurve* records, size_t count, Set set)
{
    Object* previous = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        const GenericBoundCurve& record = records[i];
        if (record.bindType == GenericBoundCurve::kUnbound || !set(record, i))
            continue;
        if (record.targetObject != previous)
        {
            if (previous != nullptr)
                previous->OnAfterLoad(AwakeFromLoadMode(16));
            previous = record.targetObject;
        }
    }
    if (previous != nullptr)
        previous->OnAfterLoad(AwakeFromLoadMode(16));
}
} // namespace

void WriteBoundFloatValues(const ControllerBindings& bindings, const ValueArray& values)
{
    WriteBoundValues(bindings.floats, bindings.floatCount,
        [&values](const GenericBoundCurve& record, size_t i)
        {
            if (!SetBoundFloatValue(record, values.m_FloatValues[i]))
                return false;
            if (auto* layout = Object::DynamicCast<UI::RectTransform>(record.targetObject))
                layout->MarkPendingChanges(kPositionChanged);
            return true;
        });
}

void WriteBoundObjectValues(const ControllerBindings& bindings, const ValueArray& values)
{
    WriteBoundValues(bindings.pptrs, bindings.pptrCount,
        [&values](const GenericBoundCurve& record, size_t i)
        { return SetBoundIntValue(record, values.m_IntValues[i]); });
}

void WriteTransformValues(const ControllerBindings& bindings, const ValueArray& values, const Transform* skipped)
{
    const bool checkChanges = bindings.hasRectTransform != 0;
    uint32_t position = 0, rotation = 0, scale = 0;
    for (size_t i = 0; i < bindings.transformCount; ++i)
    {
        const GenericBoundCurve& record = bindings.transforms[i];
        auto* transform = static_cast<Transform*>(record.targetObject);
        const bool write = transform != nullptr && transform != skipped;
        switch (record.bindType)
        {
        case GenericBinding::kBindTransformPosition:
            if (write)
                WritePosition(*transform, values.m_PositionValues[position], checkChanges);
            ++position;
            break;
        case GenericBinding::kBindTransformRotation:
        case GenericBinding::kBindTransformEuler:
            if (write)
                WriteRotation(*transform, values.m_QuaternionValues[rotation], checkChanges);
            ++rotation;
            break;
        case GenericBinding::kBindTransformScale:
            if (write)
                WriteScale(*transform, values.m_ScaleValues[scale], checkChanges);
            ++scale;
            break;
        default:
            break;
        }
    }
}

bool RootHasCurveValues(const ControllerBindings& bindings, bool applyRootMotion)
{
    if (applyRootMotion || (bindings.rootPositionIndex == -1 && bindings.rootRotationIndex == -1))
        return bindings.rootScaleIndex != -1;
    return true;
}

void WriteRootTransformValues(
    const ControllerBindings& bindings, const ValueArray& values, Transform& root, bool applyRootMotion)
{
    const bool checkChanges = bindings.hasRectTransform != 0;
    if (!applyRootMotion)
    {
        if (bindings.rootPositionIndex != -1)
            WritePosition(root, values.m_PositionValues[uint32_t(bindings.rootPositionIndex)], checkChanges);
        if (bindings.rootRotationIndex != -1)
            WriteRotation(root, values.m_QuaternionValues[uint32_t(bindings.rootRotationIndex)], checkChanges);
    }
    if (bindings.rootScaleIndex != -1)
        WriteScale(root, values.m_ScaleValues[uint32_t(bindings.rootScaleIndex)], checkChanges);
    root.FlushPendingTransformChanges();
}

void WriteSkeletonPoseToTransforms(const AvatarTransformBindings& bindings, const SkeletonPose& pose, int32_t firstNode)
{
    const animrt::math::xform* x = pose.m_X.Get();
    for (size_t node = size_t(firstNode < 0 ? 0 : firstNode); node < bindings.nodeCount && node < pose.m_Count; ++node)
    {
        Transform* transform = bindings.nodeTransforms[node];
        if (transform == nullptr)
            continue;
        transform->SetLocalPositionSilently(ToVector3(x[node].t));
        transform->SetLocalRotationSilently(ToUnitRotation(x[node].q));
    }
}

void FlushAnimatedTransformChanges(Transform& root)
{
    root.FlushPendingTransformChanges();
}
