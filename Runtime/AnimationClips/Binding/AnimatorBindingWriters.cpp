/*
 * Carries evaluated animation values into engine objects: bound properties, Transforms driven by
 * curves, the root, and skeleton poses. Curve values pair with targets by index, and writeTargets
 * holds positions, then rotations, then scales in one array. Transform writes leave changes
 * pending instead of announcing each one; WriteRootTransformValues flushes the root itself, while
 * the other Transform writers leave the flush to their caller, for instance through
 * FlushAnimatedTransformChanges. The two prefetch functions only warm the cache ahead of the
 * writes, records first and targets second.
 */
#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Binding/AnimatorBindings.h"
#include "Runtime/AnimationCore/Constants/ValueArray.h"
#include "Runtime/AnimationCore/Human/Skeleton.h"
#include "Runtime/CoreServices/Math/Matrix3x3f.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Memory/Prefetch.h"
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
// Inline in the pose writer's loop: as a call it spills the loop's cursors and returns through
// memory, which costs more than its own work.
__attribute__((always_inline)) inline Quaternionf ToUnitRotation(const AnimFloat4& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negated test so that a NaN length also gives the identity, which length < 1e-5f
    // would let through.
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

// Inline for the same reason: as a call, the writer's loop tests the mode it already knows again
// and passes the value through registers it then has to restore.
__attribute__((always_inline)) inline void WriteRotation(Transform& transform, const AnimFloat4& value, bool checkChanges)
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

// Writes the bound values and calls OnAfterLoad on a target after its run of consecutive records.
// For targets A, A, B that is one call for A, made once B's first value has been set, and one for
// B after the loop; A, B, A would call A twice, so the grouping of records by object matters.
template<class Set> void WriteBoundValues(const GenericBoundCurve* records, size_t count, Set set)
{
    Object* previous = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        const GenericBoundCurve& record = records[i];
        // An unbound record or a failed set does not count as a change, so an object with no
        // successful write gets no OnAfterLoad.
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
            // Record i takes float value i. The layout is marked only after the value was really
            // set.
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

// Purely a cache hint: no Transform is changed, and null targets are skipped. It reads the target
// array and the root, which PrefetchTransformRecords is there to bring in beforehand.
void PrefetchTransformTargets(const ControllerBindings& bindings)
{
    for (size_t i = 0, count = bindings.GetWriteTargetCount(); i < count; ++i)
    {
        if (const Transform* transform = bindings.writeTargets[i])
            transform->PrefetchLocalPoseForWrite();
    }
    // A scale write meets the pose's line for its pending bits and a line of its own for the
    // scale: the scale targets, last, ask for both.
    const Transform* const* scales
        = bindings.writeTargets + bindings.positionTargetCount + bindings.rotationTargetCount;
    for (size_t i = 0; i < bindings.scaleTargetCount; ++i)
    {
        if (const Transform* transform = scales[i])
            transform->PrefetchLocalScaleForWrite();
    }
    if (bindings.root != nullptr)
    {
        const Transform::TransformComponentArray& children = bindings.root->GetChildrenInternal();
        PrefetchBytes(children.data(), children.size() * sizeof(Transform*));
    }
}

void PrefetchTransformRecords(const ControllerBindings& bindings)
{
    PrefetchBytes(bindings.writeTargets, bindings.GetWriteTargetCount() * sizeof(Transform*));
    // Both of the root's lines the next step reads to reach its children's storage.
    if (const Transform* root = bindings.root)
    {
        __builtin_prefetch(root);
        root->PrefetchLocalPoseForWrite();
    }
}

namespace
{
// One value array's targets, each with the next value: a target left out (none, or the skipped
// one) still takes its value.
template<bool MaySkip, class Write>
void WriteTargetGroup(
    Transform* const* targets, size_t count, const AnimFloat4* values, const Transform* skipped, Write write)
{
    for (size_t i = 0; i < count; ++i)
    {
        Transform* transform = targets[i];
        if (transform != nullptr && (!MaySkip || transform != skipped))
            write(*transform, values[i]);
    }
}

// Everything the loops read is taken before the first write: a Transform's byte stored could
// alias the records, and the compiler would otherwise read them again after every target.
template<bool CheckChanges, bool MaySkip>
void WriteTransformRecords(const ControllerBindings& bindings, const ValueArray& values, const Transform* skipped)
{
    // Three runs in one array: with 3 positions and 2 rotations, rotations start at 3 and scales
    // at 5. Each run is matched with its own value array from index 0.
    Transform* const* positions = bindings.writeTargets;
    Transform* const* rotations = positions + bindings.positionTargetCount;
    Transform* const* scales = rotations + bindings.rotationTargetCount;
    const size_t positionCount = bindings.positionTargetCount;
    const size_t rotationCount = bindings.rotationTargetCount;
    const size_t scaleCount = bindings.scaleTargetCount;
    const AnimFloat4* positionValues = values.m_PositionValues.begin();
    const AnimFloat4* rotationValues = values.m_QuaternionValues.begin();
    const AnimFloat4* scaleValues = values.m_ScaleValues.begin();
    WriteTargetGroup<MaySkip>(positions, positionCount, positionValues, skipped,
        [](Transform& transform, const AnimFloat4& value) { WritePosition(transform, value, CheckChanges); });
    WriteTargetGroup<MaySkip>(rotations, rotationCount, rotationValues, skipped,
        [](Transform& transform, const AnimFloat4& value) { WriteRotation(transform, value, CheckChanges); });
    WriteTargetGroup<MaySkip>(scales, scaleCount, scaleValues, skipped,
        [](Transform& transform, const AnimFloat4& value) { WriteScale(transform, value, CheckChanges); });
}
} // namespace

void WriteTransformValues(const ControllerBindings& bindings, const ValueArray& values, const Transform* skipped)
{
    // The frame skips the root, which is seldom a target itself: then no target needs the test.
    const bool maySkip = skipped != nullptr && (skipped != bindings.root || bindings.rootTargeted != 0);
    // Both modes are settled once here, so the loops of the four instantiations test neither of
    // them for each target.
    if (bindings.hasRectTransform != 0)
    {
        if (maySkip)
            WriteTransformRecords<true, true>(bindings, values, skipped);
        else
            WriteTransformRecords<true, false>(bindings, values, skipped);
    }
    else if (maySkip)
        WriteTransformRecords<false, true>(bindings, values, skipped);
    else
        WriteTransformRecords<false, false>(bindings, values, skipped);
}

// Tells whether WriteRootTransformValues would write anything from curves. Under root motion the
// position and rotation curves are ignored, so with just rootPositionIndex set the answer is true
// without root motion and false with it.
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
    // With root motion applied, curve position and rotation must not overwrite the root; scale is
    // written either way. An index of -1 means no curve and would become a huge unsigned index if
    // used.
    if (!applyRootMotion)
    {
        if (bindings.rootPositionIndex != -1)
            WritePosition(root, values.m_PositionValues[uint32_t(bindings.rootPositionIndex)], checkChanges);
        if (bindings.rootRotationIndex != -1)
            WriteRotation(root, values.m_QuaternionValues[uint32_t(bindings.rootRotationIndex)], checkChanges);
    }
    if (bindings.rootScaleIndex != -1)
        WriteScale(root, values.m_ScaleValues[uint32_t(bindings.rootScaleIndex)], checkChanges);
    // Runs even when nothing was written above, so changes already pending on the root go out too.
    root.FlushPendingTransformChanges();
}

void WriteSkeletonPoseToTransforms(const AvatarTransformBindings& bindings, const SkeletonPose& pose, int32_t firstNode)
{
    const animrt::math::xform* x = pose.m_X.Get();
    // A negative firstNode starts at node 0, and the loop ends at the shorter of bindings and
    // pose. Passing 1 leaves node 0 untouched. Scale is not written by this function.
    for (size_t node = size_t(firstNode < 0 ? 0 : firstNode); node < bindings.nodeCount && node < pose.m_Count; ++node)
    {
        Transform* transform = bindings.nodeTransforms[node];
        if (transform == nullptr)
            continue;
        transform->SetLocalPositionSilently(ToVector3(x[node].t));
        transform->SetLocalRotationSilently(ToUnitRotation(x[node].q));
    }
}

namespace
{
struct Axis3
{
    float x, y, z;
};

Axis3 operator-(const Axis3& a, const Axis3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Axis3 operator*(float k, const Axis3& v)
{
    return {k * v.x, k * v.y, k * v.z};
}

float Dot3(const Axis3& a, const Axis3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Axis3 Cross3(const Axis3& a, const Axis3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Axis3 Column3(const SkeletonMatrix& m, int i)
{
    return {m.m_Columns[i].x, m.m_Columns[i].y, m.m_Columns[i].z};
}

// Rows of the inverse of a matrix's 3x3 part; the identity when it is (nearly) singular.
struct Inverse3
{
    explicit Inverse3(const SkeletonMatrix& m)
    {
        const Axis3 a = Column3(m, 0), b = Column3(m, 1), c = Column3(m, 2);
        const float determinant = Dot3(a, Cross3(b, c));
        // Columns that span almost no volume have no usable inverse. Returning early keeps the
        // identity rows from the member initialisers.
        if (std::fabs(determinant) < 1e-6f)
            return;
        const float k = 1.0f / determinant;
        // Each row is perpendicular to the two other columns and scaled to give 1 with its own.
        // For columns of 2 on the diagonal the determinant is 8, Cross3(b, c) is (4, 0, 0) and row
        // 0 becomes (0.5, 0, 0).
        rows[0] = k * Cross3(b, c);
        rows[1] = k * Cross3(c, a);
        rows[2] = k * Cross3(a, b);
    }
    Axis3 operator*(const Axis3& v) const { return {Dot3(rows[0], v), Dot3(rows[1], v), Dot3(rows[2], v)}; }
    Axis3 rows[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
} // namespace

// Expresses chosen pose nodes relative to node 0 and stores the result as local position, rotation
// and, on request, scale. If scaleFlags is given, it needs one entry for each exposed transform.
void WriteExposedTransforms(
    const AvatarTransformBindings& bindings, const uint8_t* scaleFlags, const SkeletonMatrixPose& globalPose)
{
    const SkeletonMatrix* global = globalPose.m_X.Get();
    if (globalPose.m_Count == 0)
        return;
    const SkeletonMatrix& root = global[0];
    const Inverse3 m(root);
    for (size_t i = 0; i < bindings.exposedCount; ++i)
    {
        const ExposedTransform& exposed = bindings.exposedTransforms[i];
        if (exposed.transform == nullptr || exposed.poseNode < 0 || uint32_t(exposed.poseNode) >= globalPose.m_Count)
            continue;
        const SkeletonMatrix& node = global[exposed.poseNode];
        // Removing the root's translation first and then applying its inverse gives the node in
        // root space: a root at x 5 with scale 2 and a node at x 9 give x 2.
        const Axis3 position = m * (Column3(node, 3) - Column3(root, 3));
        const Axis3 a = m * Column3(node, 0);
        const Axis3 b = m * Column3(node, 1);
        const Axis3 side = b - Dot3(a, b) * a;
        // If either axis is too short to normalise, both keep these defaults, so the rotation
        // falls back to the identity instead of dividing by almost zero.
        Axis3 x {1, 0, 0}, y {0, 1, 0};
        const float lengthA = std::sqrt(Dot3(a, a)), lengthSide = std::sqrt(Dot3(side, side));
        if (lengthA > 1e-6f && lengthSide > 1e-6f)
        {
            x = (1.0f / lengthA) * a;
            y = (1.0f / lengthSide) * side;
        }
        // Building z from x and y, not from the node's third column, keeps the basis right-handed
        // even for a mirrored node; a quaternion cannot hold a reflection.
        const Axis3 z = Cross3(x, y);
        Matrix3x3f basis;
        const Axis3 axes[3] = {x, y, z};
        for (int column = 0; column < 3; ++column)
        {
            basis.Get(0, column) = axes[column].x;
            basis.Get(1, column) = axes[column].y;
            basis.Get(2, column) = axes[column].z;
        }
        Transform& transform = *exposed.transform;
        transform.SetLocalPositionSilently(Vector3f {position.x, position.y, position.z});
        transform.SetLocalRotationSilently(Normalize(MatrixToQuaternion(basis)));
        if (scaleFlags != nullptr && scaleFlags[i] != 0)
        {
            const Axis3 c = m * Column3(node, 2);
            // Each node axis is measured along its final unit axis, so a mirror shows as a sign: a
            // third column of (0, 0, -1) against z (0, 0, 1) gives -1.
            transform.SetLocalScaleSilently(Vector3f {Dot3(x, a), Dot3(y, b), Dot3(z, c)});
            transform.UpdateTransformType();
        }
    }
}

// Belongs after the silent and deferred writes, whose changes stay pending until a flush;
// poseJustWritten is handed on unchanged.
void FlushAnimatedTransformChanges(Transform& root, bool poseJustWritten)
{
    root.FlushPendingTransformChanges(poseJustWritten);
}
