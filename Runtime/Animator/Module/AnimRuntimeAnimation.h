#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/MeshRendering/Skinning/AnimatedPoseSkinning.h"
#include "Runtime/Player/Modules/IAnimation.h"

#include <cstdint>

class Animator;
class Transform;
struct AvatarConstant;
struct Skeleton;

// The animation module's face towards the core: skinned renderers map their bones onto an
// Animator's skeleton and chain their skinning after its pose fence; other modules register
// their curve bindings. Main thread.
class AnimRuntimeAnimation final : public IAnimation
{
public:
    void Update() override { }
    bool MapSkinnedBones(Animator& animator, const uint32_t* boneHashes, int count, uint16_t* skeletonIndices) override;
    void RegisterBinding(int classID, int bindingType, IAnimationBinding* binding) override;
    JobWaitHandle* GetAnimatedPoseFence(Animator& animator) override;
};

// The mapping behind MapSkinnedBones, for any avatar constant: the node of each hash in order,
// 0xFFFF and the bone-mismatch error (naming `avatarName`) at the first missing one.
bool MapBonesToSkeleton(const AvatarConstant* avatar, const uint32_t* boneHashes, int count, uint16_t* skeletonIndices,
    const char* avatarName, int32_t avatarInstanceID);

// The skinning matrices of one renderer: the pose in the frame of its root node with that
// node's scale and shear removed, times the bind poses. Worker thread or the caller's.
void AnimatedPoseSkinningJob(AnimatedPoseSkinningJobData* data);

// The transform under `root` (itself included) that best matches the skeleton, null when none
// matches any node: by path hashes with a transform hierarchy, by child names without.
Transform* FindBestSkeletonMatch(
    const Skeleton& skeleton, const uint32_t* nodeNameIDs, Transform& root, bool hasTransformHierarchy);
void CollectTransformHierarchy(Transform& transform, dynamic_array<Transform*>& transforms);
Transform* FindChildByPathHash(
    Transform& transform, uint32_t parentState, uint32_t nodeID, uint32_t& childState, int startChild);
int32_t CountSkeletonPathMatches(
    Transform& transform, const Skeleton& skeleton, int32_t parentNode, uint32_t parentState);
int32_t CountSkeletonNameMatches(Transform& transform, const Skeleton& skeleton, const uint32_t* nodeNameIDs);

// The module's engine-initialisation and clean-up callbacks: install AnimatedPoseSkinningJob as
// the skinned renderers' pose callback and publish the interface object (label Animation,
// alignment 16), then clear both; withdrawing with nothing published is harmless.
void CreateAnimRuntimeAnimation();
void DestroyAnimRuntimeAnimation();
