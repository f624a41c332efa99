#pragma once

#include "Runtime/AnimationCore/Memory/Allocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/IAnimationBinding.h"

#include <cstddef>
#include <cstdint>

class Transform;
struct AnimationSet;
struct AnimationSetBindings;
struct AvatarConstant;
struct ControllerConstant;
struct SkeletonNodeValueIndices;
struct SkeletonMatrixPose;
struct SkeletonPose;
struct ValueArray;
struct ValueArrayConstant;

// How an Animator's evaluated values reach the objects below its root: transforms found by path
// (or, for an optimized hierarchy, the root's exposed children standing for skeleton nodes), float
// and object-reference values through the curve binding cache. Built on the main thread each time
// the Animator binds; destroy listeners clear a target's entries when it goes away, and the
// writers skip cleared entries.
//
// Threads: creation, destruction, the float and object writers and the flushes on the main thread;
// WriteTransformValues and WriteSkeletonPoseToTransforms in the Animator's pose-writing job, touching
// only its own transforms and setting pending bits without notifying (the main thread flushes).

// One transform met while walking the hierarchy below the root, in pre-order.
struct TransformPathEntry
{
    uint32_t pathHash;
    Transform* transform;
    // The avatar skeleton node with this path (hierarchy form), or the index of the avatar's
    // node name id equal to it (optimized form); -1 none.
    int32_t nodeIndex;
};

struct ExposedTransform
{
    Transform* transform;
    int32_t nameIndex;
    int32_t poseNode;
};

struct AvatarTransformBindings
{
    size_t nodeCount; // 0 for the optimized form or without skeleton
    Transform** nodeTransforms;
    int32_t boundMask; // 3 when a node got a transform
    size_t exposedCount;
    ExposedTransform* exposedTransforms;
    SkeletonPose* defaultPose; // the bound transforms' local pose at bind time
};

struct AnimatorValueBindings
{
    ValueArrayConstant* valueConstant;
    ValueArray* defaultValues;
    SkeletonNodeValueIndices* skeletonValueIndices; // per skeleton node; null without nodes
    uint8_t* layerRootMotionFlags; // per controller layer; null without controller
    const AvatarConstant* avatarConstant;
    const ControllerConstant* controllerConstant;
    const AnimationSet* animationSet;
};

// A transform channel's binding: the pose writer reads one per channel every frame, so it keeps
// only what that writer needs, four to a line instead of two.
struct TransformBoundRecord
{
    Transform* targetObject; // null: no target, or a destroyed one
    int32_t bindType; // the channel, kept when the target is destroyed
};
static_assert(sizeof(TransformBoundRecord) == 16);

// Aligned to a line, which holds all the frame's last pass reads of the record itself; the write
// targets follow the record in the same block, so that an Animator's write meets one run of lines.
struct alignas(64) ControllerBindings
{
    // The Animator's own Transform, held for the frame passes (null once it is destroyed): looking
    // it up goes through the game object's component list, a miss of its own per pass.
    Transform* root;
    size_t transformCount;
    // The targets of the transform channels as the pose writer reads them every frame, grouped by
    // the value array they read: the positions, then the rotations (quaternion and Euler channels
    // alike), then the scales, each group in binding order, so that each value array is read in
    // its order. A channel of no transform kind has none. Null: no target, or a destroyed one.
    Transform** writeTargets;
    uint32_t positionTargetCount;
    uint32_t rotationTargetCount;
    uint32_t scaleTargetCount;
    uint32_t floatCount;
    GenericBoundCurve* floats;
    GenericBoundCurve* pptrs;
    uint32_t pptrCount;
    uint8_t hasRectTransform;
    uint8_t constantsTrimmed; // every constant transform binding was dropped
    uint8_t rootTargeted; // a write target is the root itself
    uint8_t changeMask; // pending bits the bound transform records can set
    TransformBoundRecord* transforms; // transformCount of them, in binding order
    uint8_t* exposedScaleFlags; // optimized form only
    AnimatorValueBindings* valueBindings;
    int32_t rootPositionIndex;
    int32_t rootRotationIndex;
    int32_t rootScaleIndex;

    uint32_t GetWriteTargetCount() const { return positionTargetCount + rotationTargetCount + scaleTargetCount; }
};

// Appends the transform and its descendants in pre-order, with their path hashes from `state`.
void CollectTransformPaths(Transform& transform, uint32_t state, dynamic_array<TransformPathEntry>& list,
    const AvatarConstant* avatar, bool hasTransformHierarchy);

AvatarTransformBindings* CreateAvatarTransformBindings(
    Transform& root, const AvatarConstant& avatar, animrt::memory::Allocator& allocator);
AvatarTransformBindings* CreateOptimizedAvatarTransformBindings(
    Transform& root, const AvatarConstant& avatar, animrt::memory::Allocator& allocator);
void DestroyAvatarTransformBindings(AvatarTransformBindings* bindings, animrt::memory::Allocator& allocator);

ControllerBindings* CreateControllerBindings(const AnimationSetBindings& set, Transform& root,
    const AvatarConstant& avatar, const ControllerConstant* controller, bool allowConstantTrim,
    animrt::memory::Allocator& allocator);
ControllerBindings* CreateOptimizedControllerBindings(const AnimationSetBindings& set, Transform& root,
    const AvatarConstant& avatar, const ControllerConstant* controller, const AvatarTransformBindings& avatarBindings,
    bool allowConstantTrim, animrt::memory::Allocator& allocator);
void DestroyControllerBindings(ControllerBindings* bindings, animrt::memory::Allocator& allocator);

// Each run of changed values with one target notifies that target once, after its values.
void WriteBoundFloatValues(const ControllerBindings& bindings, const ValueArray& values);
void WriteBoundObjectValues(const ControllerBindings& bindings, const ValueArray& values);
void WriteTransformValues(const ControllerBindings& bindings, const ValueArray& values, const Transform* skipped);
// For a writer on a job: the targets were last written on other processors, so their misses are
// asked for all at once. A writer on the thread that flushes them next gains nothing by it.
void PrefetchTransformTargets(const ControllerBindings& bindings);
// A step before that: the write targets that name them, and the root whose children the flush
// after the writes walks.
void PrefetchTransformRecords(const ControllerBindings& bindings);
bool RootHasCurveValues(const ControllerBindings& bindings, bool applyRootMotion);
void WriteRootTransformValues(
    const ControllerBindings& bindings, const ValueArray& values, Transform& root, bool applyRootMotion);
void WriteSkeletonPoseToTransforms(
    const AvatarTransformBindings& bindings, const SkeletonPose& pose, int32_t firstNode);
// An optimized hierarchy's exposed transforms placed from the skeleton's global matrices, relative
// to node 0 (the Animator's root); scale written where the flag of the same index asks for it.
void WriteExposedTransforms(
    const AvatarTransformBindings& bindings, const uint8_t* scaleFlags, const SkeletonMatrixPose& globalPose);
// Sends what the writers left pending below the Animator's root: one notification per changed
// subtree, after all writes. poseJustWritten: this thread wrote the pose a moment ago.
void FlushAnimatedTransformChanges(Transform& root, bool poseJustWritten = false);
