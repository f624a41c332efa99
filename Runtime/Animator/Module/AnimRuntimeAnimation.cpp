/*
 * Connects skinned renderers to Animators: bone hashes become skeleton node indices, and a job
 * turns an Animator's global pose into one matrix per bone through those indices. Creation
 * installs the job callback and publishes the interface object, and destruction withdraws both.
 * The functions at the end search a transform hierarchy for the place that fits a skeleton best,
 * scoring candidates by name or path hashes; they share no state with the skinning path.
 */
#include "Runtime/Animator/Module/AnimRuntimeAnimation.h"

#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Binding/TransformPathHash.h"
#include "Runtime/AnimationCore/Human/Skeleton.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/MeshRendering/SharedMeshData.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cmath>
#include <cstdio>
#include <new>

bool AnimRuntimeAnimation::MapSkinnedBones(
    Animator& animator, const uint32_t* boneHashes, int count, uint16_t* skeletonIndices)
{
    if (animator.GetHasTransformHierarchy())
        return false;
    // No avatar asset resolves here, so its name is always "NULL" and its id 0.
    return MapBonesToSkeleton(animator.GetAvatarConstant(), boneHashes, count, skeletonIndices, "NULL", 0);
}

void AnimRuntimeAnimation::RegisterBinding(int classID, int bindingType, IAnimationBinding* binding)
{
    // Without a binding cache the registration is dropped silently, so the cache must exist before
    // modules register.
    if (AnimationBindingCache* cache = GetAnimationBindingCache())
        cache->RegisterBinding(classID, bindingType, binding);
}

JobWaitHandle* AnimRuntimeAnimation::GetAnimatedPoseFence(Animator& animator)
{
    return &animator.GetSkinningFence();
}

void CreateAnimRuntimeAnimation()
{
    SetAnimatedPoseSkinningCallback(&AnimatedPoseSkinningJob);
    // The object is built by placement new, so the teardown has to call the destructor itself and
    // free with the same label.
    void* memory = RADIR_MALLOC_ALIGNED(kMemAnimation, sizeof(AnimRuntimeAnimation), 16);
    SetIAnimation(new (memory) AnimRuntimeAnimation());
}

void DestroyAnimRuntimeAnimation()
{
    SetAnimatedPoseSkinningCallback(nullptr);
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr)
        return;
    animation->~IAnimation();
    RADIR_FREE(kMemAnimation, animation);
    SetIAnimation(nullptr);
}

bool MapBonesToSkeleton(const AvatarConstant* avatar, const uint32_t* boneHashes, int count, uint16_t* skeletonIndices,
    const char* avatarName, int32_t avatarInstanceID)
{
    const Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return false;
    for (int i = 0; i < count; ++i)
    {
        const int32_t node = FindSkeletonNode(*skeleton, boneHashes[i]);
        // The first missing bone ends the mapping: its entry becomes 0xFFFF and the entries after
        // it are not written, so the array is usable only when true is returned.
        skeletonIndices[i] = node < 0 ? 0xFFFF : uint16_t(node);
        if (node >= 0)
            continue;
        char message[512];
        std::snprintf(message, sizeof(message),
            "The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is generated in "
            "optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.",
            avatarName);
        RADIR_LOG_ERROR_OBJECT(message, avatarInstanceID);
        return false;
    }
    return true;
}

namespace
{
using V4 = animrt::math::float4;

V4 Cross(const V4& a, const V4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float Dot3(const V4& a, const V4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

V4 Scale(const V4& a, float s)
{
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}

V4 Sub(const V4& a, const V4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

// The root's inverse frame without scale or shear: columns X, Y, Z and the translation.
SkeletonMatrix InverseRootFrame(const SkeletonMatrix& root)
{
    const V4& c0 = root.m_Columns[0];
    const V4& c1 = root.m_Columns[1];
    const V4& c2 = root.m_Columns[2];
    const V4& t = root.m_Columns[3];
    // The rows of the inverse are the cofactor vectors over the determinant.
    const V4 r0 = Cross(c1, c2);
    const V4 r1 = Cross(c2, c0);
    const V4 r2 = Cross(c0, c1);
    const float det = Dot3(r0, c0);
    V4 x0 {1, 0, 0, 0};
    V4 y0 {0, 1, 0, 0};
    // A root with almost no volume has no usable inverse, and identity axes stand in. A uniform
    // scale of 2 gives r0 = (4, 0, 0), det = 8 and x0 = (0.5, 0, 0), which becomes (1, 0, 0) once
    // normalised below.
    if (std::fabs(det) >= 1e-6f)
    {
        x0 = Scale(V4 {r0.x, r1.x, r2.x, 0}, 1.0f / det);
        y0 = Scale(V4 {r0.y, r1.y, r2.y, 0}, 1.0f / det);
    }
    const V4 y1 = Sub(y0, Scale(x0, Dot3(x0, y0)));
    const float xLength = std::sqrt(Dot3(x0, x0));
    const float yLength = std::sqrt(Dot3(y1, y1));
    V4 x {1, 0, 0, 0};
    V4 y {0, 1, 0, 0};
    if (xLength > 1e-6f && yLength > 1e-6f)
    {
        x = Scale(x0, 1.0f / xLength);
        y = Scale(y1, 1.0f / yLength);
    }
    // Built from the other two axes and not from the inverse's third column, so a root mirrored
    // along z does not pass its reflection on.
    const V4 z = Cross(x, y);
    SkeletonMatrix inverse;
    inverse.m_Columns[0] = x;
    inverse.m_Columns[1] = y;
    inverse.m_Columns[2] = z;
    const V4 a = Scale(x, t.x);
    const V4 b = Scale(y, t.y);
    const V4 c = Scale(z, t.z);
    const V4 moved {a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z, 0.0f};
    // Undoing a rotation followed by a move takes the move turned into the new axes and negated:
    // an unrotated root at (2, 0, 0) gives (-2, 0, 0), even at scale 2.
    inverse.m_Columns[3] = {-moved.x, -moved.y, -moved.z, 1.0f};
    return inverse;
}

Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyAffine(a, b, out);
    return out;
}

Matrix4x4f ToMatrix(const SkeletonMatrix& m)
{
    Matrix4x4f out;
    for (int column = 0; column < 4; ++column)
    {
        out.Get(0, column) = m.m_Columns[column].x;
        out.Get(1, column) = m.m_Columns[column].y;
        out.Get(2, column) = m.m_Columns[column].z;
        out.Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    return out;
}
} // namespace

void AnimatedPoseSkinningJob(AnimatedPoseSkinningJobData* data)
{
    SkeletonMatrixPose* toFree = nullptr;
    const SkeletonMatrixPose* pose = data->animator->GetGlobalSkeletonPose(toFree);
    if (pose == nullptr)
    {
        RADIR_LOG_ERROR("no animated pose. thread failure.");
        // Identity keeps the output defined, and control still reaches the releases at the end.
        for (int32_t i = 0; i < data->boneCount; ++i)
            data->outputMatrices[i].SetIdentity();
    }
    else if (data->copyGlobalPose)
    {
        for (int32_t i = 0; i < data->boneCount; ++i)
            data->outputMatrices[i] = ToMatrix(pose->m_X.Get()[data->boneToSkeleton[i]]);
    }
    else
    {
        const Matrix4x4f inverseRoot = ToMatrix(InverseRootFrame(pose->m_X.Get()[data->rootNodeIndex]));
        const Matrix4x4f* bindPoses = data->sharedMesh != nullptr ? data->sharedMesh->m_BindPose.data() : nullptr;
        for (int32_t i = 0; i < data->boneCount; ++i)
        {
            // Read from right to left: the bind pose takes a vertex into bone space, the pose
            // takes it to the bone's global place, and the inverse root brings it into the root's
            // frame. Bind poses follow the renderer's bone order and the pose the skeleton's,
            // hence the two indices.
            Matrix4x4f matrix = Multiply(inverseRoot, ToMatrix(pose->m_X.Get()[data->boneToSkeleton[i]]));
            if (bindPoses != nullptr)
                matrix = Multiply(matrix, bindPoses[i]);
            data->outputMatrices[i] = matrix;
        }
    }
    Animator::FreeGlobalSkeletonPose(toFree);
    // The job consumes its input: it gives up the mesh reference and frees the data block, so
    // whoever started it must not use the block afterwards.
    if (data->sharedMesh != nullptr)
        data->sharedMesh->Release(kMemVertexData);
    FreeLabeled(data, kMemTempJobAlloc);
}

void CollectTransformHierarchy(Transform& transform, dynamic_array<Transform*>& transforms)
{
    // Parents come before their children, which the early stop in FindBestSkeletonMatch relies on.
    // The array is appended to, not cleared.
    transforms.push_back(&transform);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectTransformHierarchy(transform.GetChild(i), transforms);
}

Transform* FindChildByPathHash(
    Transform& transform, uint32_t parentState, uint32_t nodeID, uint32_t& childState, int startChild)
{
    const int count = transform.GetChildrenCount();
    for (int i = 0; i < count; ++i)
    {
        // Starts at the hinted child and wraps round: 4 children and a start of 3 give 3, 0, 1, 2.
        // Without children the loop does not run, so there is no modulo by 0.
        Transform& child = transform.GetChild((startChild + i) % count);
        const uint32_t state = AppendPathHash(parentState, child.GetGameObject().GetName());
        // Ids hold the complemented hash, while the state stays unfinished so that the next
        // level's name can be appended to it.
        if (~state == nodeID)
        {
            childState = state;
            return &child;
        }
    }
    return nullptr;
}

int32_t CountSkeletonPathMatches(
    Transform& transform, const Skeleton& skeleton, int32_t parentNode, uint32_t parentState)
{
    int32_t sum = 0;
    int next = 0;
    const SkeletonNode* nodes = skeleton.m_Node.Get();
    const uint32_t* ids = skeleton.m_ID.Get();
    // Starting at the parent's index relies on children standing after their parent in the node
    // array.
    for (uint32_t j = uint32_t(parentNode); j < skeleton.m_NodeCount; ++j)
    {
        if (nodes[j].m_ParentIndex != parentNode)
            continue;
        uint32_t childState = 0;
        if (Transform* child = FindChildByPathHash(transform, parentState, ids[j], childState, next))
        {
            // Only matched children are followed, so one missing name hides the subtree below it.
            // The hint counts the matches so far: when the transforms keep the skeleton's order,
            // the next search hits at its first try.
            sum += 1 + CountSkeletonPathMatches(*child, skeleton, int32_t(j), childState);
            ++next;
        }
    }
    return sum;
}

int32_t CountSkeletonNameMatches(Transform& transform, const Skeleton& skeleton, const uint32_t* nodeNameIDs)
{
    int32_t sum = 0;
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
    {
        // Only direct children count, each name hashed as if it stood right under the root. A name
        // shared by two nodes adds 2.
        const uint32_t hash = ~AppendPathHash(kRootPathState, transform.GetChild(c).GetGameObject().GetName());
        for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
            sum += nodeNameIDs[i] == hash ? 1 : 0;
    }
    return sum;
}

Transform* FindBestSkeletonMatch(
    const Skeleton& skeleton, const uint32_t* nodeNameIDs, Transform& root, bool hasTransformHierarchy)
{
    dynamic_array<Transform*> transforms(kMemTempAlloc);
    transforms.reserve(2 * size_t(skeleton.m_NodeCount));
    CollectTransformHierarchy(root, transforms);
    Transform* best = nullptr;
    int32_t bestScore = 0;
    for (size_t i = 0; i < transforms.size(); ++i)
    {
        Transform& candidate = *transforms[i];
        // The candidate itself stands for node 0: matching starts at its children.
        const int32_t score = hasTransformHierarchy ? CountSkeletonPathMatches(candidate, skeleton, 0, kRootPathState)
                                                    : CountSkeletonNameMatches(candidate, skeleton, nodeNameIDs);
        // On a tie the transform met first stays, and a score of 0 is not taken, which is how null
        // comes back when nothing matches.
        if (score > bestScore)
        {
            bestScore = score;
            best = &candidate;
        }
        // A later transform has fewer descendants than there are transforms left, so with one
        // match per transform it cannot do better. Of 10 transforms, a score of 6 at index 3
        // leaves 6 and ends the search.
        if (bestScore >= int32_t(transforms.size() - i - 1))
            break;
    }
    return best;
}
