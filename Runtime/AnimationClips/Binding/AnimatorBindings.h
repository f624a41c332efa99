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

// The same channel as the pose writer reads it every frame: the target's address (null when there
// is none) with the channel in the low bits a Transform's alignment leaves clear, eight to a line.
struct TransformWriteTarget
{
    static constexpr uintptr_t kChannelBits = 7;
    uintptr_t word;

    Transform* GetTransform() const { return reinterpret_cast<Transform*>(word & ~kChannelBits); }
    uint32_t GetChannel() const { return uint32_t(word & kChannelBits); }
};

// Aligned to a line, which holds all the frame's last pass reads of the record itself; the write
// targets follow the record in the same block, so that an Animator's write meets one run of lines.
struct alignas(64) ControllerBindings
{
    // The Animator's own Transform, held for the frame passes (null once it is destroyed): looking
    // it up goes through the game object's component list, a miss of its own per pass.
    Transform* root;
    size_t transformCount;
    TransformWriteTarget* writeTargets; // transformCount of them, the records' channels in order
    size_t floatCount;
    GenericBoundCurve* floats;
    size_t pptrCount;
    GenericBoundCurve* pptrs;
    uint8_t hasRectTransform;
    uint8_t constantsTrimmed; // every constant transform binding was dropped
    int32_t changeMask; // pending bits the bound transform records can set
    TransformBoundRecord* transforms;
    uint8_t* exposedScaleFlags; // optimized form only
    AnimatorValueBindings* valueBindings;
    int32_t rootPositionIndex;
    int32_t rootRotationIndex;
    int32_t rootScaleIndex;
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
