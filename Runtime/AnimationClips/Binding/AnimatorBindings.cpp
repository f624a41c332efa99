/*
 * Matches the curves of an animation set, by path hash, to the transforms under a root or to the
 * nodes of an avatar's skeleton, and builds the records a pose writer works from. There are two
 * forms: the hierarchy form targets transforms directly, while the optimized form maps transform
 * curves to skeleton nodes and keeps just the root's direct children as exposed transforms.
 * Creation collects the paths, decides how many constant curves to keep, fills the records,
 * creates the value table, registers for destruction events and reads the defaults last. Value
 * slots are addressed by counting bindings of a kind in binding order, so a binding without a
 * target still takes its slot. Destruction events null the stored pointers, and the destroy
 * functions unregister before they free a record, because its address is the callbacks' user data.
 */
#include "Runtime/AnimationClips/Binding/AnimatorBindings.h"

#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Binding/TransformPathHash.h"
#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Constants/LayerConstant.h"
#include "Runtime/AnimationCore/Constants/SkeletonMask.h"
#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/HumanBody.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/SkeletonPoseValues.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cmath>
#include <cstddef>
#include <type_traits>
#include <vector>

using AnimFloat4 = animrt::math::float4;
using animrt::memory::AllocateElements;
using animrt::memory::AllocateRecord;
using animrt::memory::Allocator;

namespace
{
constexpr float kDegreesPerRadian = 57.295776f;
// An absolute limit, applied alike to positions, quaternion components, scales and Euler angles in
// degrees.
constexpr float kConstantTolerance = 1e-5f;

AnimFloat4 ToFloat4(const Vector3f& v, float w)
{
    return AnimFloat4(v.x, v.y, v.z, w);
}

AnimFloat4 ToFloat4(const Quaternionf& q)
{
    return AnimFloat4(q.x, q.y, q.z, q.w);
}

const Skeleton* AvatarSkeleton(const AvatarConstant* avatar)
{
    return avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
}

// Looks in the avatar's name array, where FindNode looks in the skeleton's own IDs. The optimized
// form compares the result with skeleton node indices, so both arrays have to share one order.
int32_t FindNameIndex(const AvatarConstant& avatar, uint32_t pathHash)
{
    for (uint32_t i = 0; i < avatar.m_SkeletonNameIDArray.count; ++i)
    {
        if (avatar.m_SkeletonNameIDArray[i] == pathHash)
            return int32_t(i);
    }
    return -1;
}

int32_t FindNode(const AvatarConstant* avatar, uint32_t pathHash)
{
    const Skeleton* skeleton = AvatarSkeleton(avatar);
    return skeleton != nullptr ? FindSkeletonNode(*skeleton, pathHash) : -1;
}

// Per human bone its avatar skeleton node (-1 absent), and per avatar node its human bone.
struct HumanBoneNodes
{
    std::vector<int32_t> boneNodes;
    std::vector<int32_t> nodeBones;

    // Goes from bone to human skeleton node to avatar node. If m_HumanBoneIndex[5] is 7 and map[7]
    // is 12, then boneNodes[5] becomes 12 and nodeBones[12] becomes 5. For an avatar that is not
    // human, boneNodes stays empty, which callers can test, and nodeBones holds -1 throughout, so
    // IsBone answers false.
    explicit HumanBoneNodes(const AvatarConstant& avatar)
    {
        const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
        nodeBones.assign(skeleton != nullptr ? skeleton->m_NodeCount : 0, -1);
        if (!avatar.IsHuman())
            return;
        const HumanBody& human = *avatar.m_Human;
        const BlobArray<int32_t>& map = avatar.m_HumanSkeletonIndexArray;
        boneNodes.assign(kHumanBoneCount, -1);
        for (int32_t bone = 0; bone < int32_t(kHumanBoneCount); ++bone)
        {
            const int32_t humanNode = human.m_HumanBoneIndex[bone];
            // A bone the avatar lacks, or one whose human node lies outside the map, keeps its -1.
            if (humanNode < 0 || uint32_t(humanNode) >= map.count)
                continue;
            const int32_t node = map[uint32_t(humanNode)];
            boneNodes[size_t(bone)] = node;
            // boneNodes has already taken the node unchecked, so users of boneNodes must test the
            // range again before they index by it.
            if (node >= 0 && size_t(node) < nodeBones.size())
                nodeBones[size_t(node)] = bone;
        }
    }
    // Accepts -1 and out-of-range nodes, so a path entry's node index can be passed without a
    // test.
    bool IsBone(int32_t node) const
    {
        return node >= 0 && size_t(node) < nodeBones.size() && nodeBones[size_t(node)] != -1;
    }
};

// Nulls the slots that hold the dying transform but leaves counts and positions alone, so node and
// exposed indices stay valid. DestroyAvatarTransformBindings later passes over the nulled slots.
void OnAvatarTransformDestroyed(void* userData, Object* object, int eventType)
{
    if (eventType != kObjectEventWillDestroy)
        return;
    auto& bindings = *static_cast<AvatarTransformBindings*>(userData);
    for (size_t i = 0; i < bindings.nodeCount; ++i)
    {
        if (bindings.nodeTransforms[i] == object)
            bindings.nodeTransforms[i] = nullptr;
    }
    for (size_t i = 0; i < bindings.exposedCount; ++i)
    {
        if (bindings.exposedTransforms[i].transform == object)
            bindings.exposedTransforms[i].transform = nullptr;
    }
}

// Every record of the three groups: the transform records are of their own, smaller kind.
template<class Visit> void ForEachBoundRecord(ControllerBindings& bindings, Visit visit)
{
    // The visitor is called with two record types, so it has to be generic. It also sees records
    // without a target and must accept a null targetObject.
    for (size_t i = 0; i < bindings.transformCount; ++i)
        visit(bindings.transforms[i]);
    const std::pair<GenericBoundCurve*, size_t> groups[]
        = {{bindings.floats, bindings.floatCount}, {bindings.pptrs, bindings.pptrCount}};
    for (const auto& [records, count] : groups)
    {
        for (size_t i = 0; i < count; ++i)
            visit(records[i]);
    }
}

// Drops each pointer to the dying object that the record holds: the root, the curve targets and
// the write targets. One object may be the target of several records, so the search does not stop
// at the first match.
void OnControllerTargetDestroyed(void* userData, Object* object, int eventType)
{
    if (eventType != kObjectEventWillDestroy)
        return;
    auto& bindings = *static_cast<ControllerBindings*>(userData);
    if (bindings.root == object)
        bindings.root = nullptr;
    ForEachBoundRecord(bindings,
        [object](auto& record)
        {
            // A float or reference record goes back to the empty state BindValueRecords starts it
            // from. It stays in the array, so the value indices of the records after it do not
            // move.
            if (record.targetObject != object)
                return;
            // A transform record keeps its channel: the pose writer's value cursors step by it,
            // and the channels after it would otherwise read their neighbours' values.
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, TransformBoundRecord>)
                record.targetObject = nullptr;
            else
                record = {};
        });
    // The write targets are copies of the transform records' pointers, so clearing the records
    // alone would leave dangling pointers here. The slots stay in place, null, to keep the later
    // ones in step with their values.
    for (size_t i = 0, count = bindings.GetWriteTargetCount(); i < count; ++i)
    {
        if (bindings.writeTargets[i] == object)
            bindings.writeTargets[i] = nullptr;
    }
}

// Registers once per target, callback and user data, however many records share the target. A
// transform with position, rotation and scale curves gets one registration, so a single removal is
// enough later.
void Listen(Object* target, ObjectEventCallback callback, void* userData)
{
    if (target != nullptr && !target->HasEvent(callback, userData))
        target->AddEvent(callback, userData);
}

// Can be called once per record even when several share a target: the first call removes the
// registration and the others find none. Targets nulled by a destruction event are skipped.
void StopListening(Object* target, ObjectEventCallback callback, void* userData)
{
    if (target != nullptr && target->HasEvent(callback, userData))
        target->RemoveEvent(callback, userData);
}

// Compares the class ID itself, so an object of a class derived from RectTransform does not count.
bool IsExactlyRectTransform(const Object* object)
{
    return object != nullptr && object->GetClassID() == UI::RectTransform::kClassID;
}

// A skinned mesh on an exposed child is posed by its mesh's root bone, not by the child's own
// name, which need not name a node at all; -1 when the child has no such mesh.
int32_t SkinnedRootBoneNode(const Transform& child, const AvatarConstant& avatar)
{
    const auto* renderer = static_cast<const SkinnedMeshRenderer*>(
        child.GetGameObject().GetComponentByClass(SkinnedMeshRenderer::kClassID));
    const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    // A root bone hash of 0 is taken as no root bone.
    if (mesh == nullptr || mesh->GetRootBoneNameHash() == 0)
        return -1;
    // Gives -1 as well when the skeleton has no node of that hash; the caller then falls back to
    // the child's own name index.
    return FindNode(&avatar, mesh->GetRootBoneNameHash());
}

// The first match wins. The list holds parents before children and siblings in order, so of two
// siblings with the same name the earlier one is bound. The result points into the list, which
// must not grow while it is in use.
const TransformPathEntry* FindEntryByPath(const dynamic_array<TransformPathEntry>& list, uint32_t pathHash)
{
    for (const TransformPathEntry& entry : list)
    {
        if (entry.pathHash == pathHash)
            return &entry;
    }
    return nullptr;
}

// Entries without a node carry -1, so asking for -1 would return the first of those. The caller
// has to rule out -1 beforehand.
const TransformPathEntry* FindEntryByNode(const dynamic_array<TransformPathEntry>& list, int32_t node)
{
    for (const TransformPathEntry& entry : list)
    {
        if (entry.nodeIndex == node)
            return &entry;
    }
    return nullptr;
}

// Writes three floats and leaves out[3] alone, matching the three curves of an Euler binding. A
// turn of 1.5708 radians about x gives 1.5708 * 57.295776, about 90. The constant true lets
// callers return the result directly.
bool EulerDefault(const Quaternionf& rotation, float* out)
{
    const Vector3f radians = QuaternionToEuler(rotation, kOrderZXY);
    out[0] = radians.x * kDegreesPerRadian;
    out[1] = radians.y * kDegreesPerRadian;
    out[2] = radians.z * kDegreesPerRadian;
    return true;
}

// Any attribute other than rotation and scale gets the translation, so Euler has to be handled
// before this call. Four floats are written whatever the kind; the comparison reads as many as
// CurveCountOfAttribute gives.
void ChannelDefault(int32_t attribute, const AnimFloat4& t, const AnimFloat4& q, const AnimFloat4& s, float* out)
{
    const AnimFloat4& v = attribute == GenericBinding::kBindTransformRotation ? q
        : attribute == GenericBinding::kBindTransformScale                    ? s
                                                                              : t;
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = v.w;
}

// Quaternion rotation has four curves; position, scale and Euler rotation have three.
// CountBindingsToKeep steps through the packed constants by this number.
uint32_t CurveCountOfAttribute(int32_t attribute)
{
    return attribute == int32_t(GenericBinding::kBindTransformRotation) ? 4 : 3;
}

// Bindings from the first constant index on are kept up to the last one whose constant differs
// from its default by more than the tolerance: the defaults already hold the others. defaultOf
// gives a binding's default, one float per curve, or false when it has none.
template<class Default> size_t CountBindingsToKeep(const AnimationSetBindings& set, Default defaultOf)
{
    // Bindings before the first constant one are kept without a look at their values. With the
    // first constant at 10 and 13 bindings, of which just 11 differs from its default, the result
    // is 12: binding 10 stays because it precedes 11, and 12 is dropped.
    size_t result = set.firstConstantTransform;
    // Counted in floats from the first constant binding, not from binding 0. A position, a
    // rotation and a scale binding start at 0, 3 and 7.
    size_t offset = 0;
    for (size_t i = set.firstConstantTransform; i < set.transformCount; ++i)
    {
        const TransformBinding& binding = set.transformBindings[i];
        const uint32_t n = CurveCountOfAttribute(binding.attribute);
        float current[4] = {0, 0, 0, 0};
        // A binding without a default, such as one whose path has no match, does not raise the
        // result. It is kept just when a later binding differs.
        if (defaultOf(i, binding, current))
        {
            for (uint32_t k = 0; k < n && offset + k < set.constantValueCount; ++k)
            {
                // Components are compared one by one, so q and -q, which are the same rotation,
                // count as different and keep the binding.
                if (std::fabs(set.constantValues[offset + k] - current[k]) > kConstantTolerance)
                {
                    result = i + 1;
                    break;
                }
            }
        }
        // Has to advance for bindings without a default too, or the following ones would be
        // compared with the wrong constants.
        offset += n;
    }
    return result;
}

// The hierarchy form's default: what the transform holds now. The w values, 0 for position and 1
// for scale, match those ReadTransformDefaults stores.
bool TransformDefault(const Transform& transform, int32_t attribute, float* out)
{
    if (attribute == int32_t(GenericBinding::kBindTransformEuler))
        return EulerDefault(transform.GetLocalRotation(), out);
    ChannelDefault(attribute, ToFloat4(transform.GetLocalPosition(), 0), ToFloat4(transform.GetLocalRotation()),
        ToFloat4(transform.GetLocalScale(), 1), out);
    return true;
}

// The optimized form's default, taken from the avatar's skeleton pose because there may be no
// transform for the node. Gives false when the path has no node or the pose is missing or too
// short.
bool PoseDefault(const AvatarConstant& avatar, uint32_t path, int32_t attribute, float* out)
{
    const int32_t node = FindNode(&avatar, path);
    const SkeletonPose* pose = avatar.m_AvatarSkeletonPose.Get();
    if (node == -1 || pose == nullptr || uint32_t(node) >= pose->m_Count)
        return false;
    const animrt::math::xform& x = pose->m_X.Get()[node];
    if (attribute == int32_t(GenericBinding::kBindTransformEuler))
    {
        // The clips' Euler constants are degrees in rotation order 4, as the hierarchy form
        // compares them: a dropped binding's constant must equal what its default holds.
        return EulerDefault(Quaternionf {x.q.x, x.q.y, x.q.z, x.q.w}, out);
    }
    ChannelDefault(attribute, x.t, x.q, x.s, out);
    return true;
}

// Records, per skeleton node, where its position, rotation and scale lie in the value arrays. For
// a position on node 4, a rotation without a node, a scale on node 4 and a rotation on node 7,
// node 4 gets position 0 and scale 0, and node 7 gets rotation 1. `nodes` needs at least `keep`
// entries, each -1 or below the avatar's node count.
void FillSkeletonValueIndices(
    AnimatorValueBindings& values, const AnimationSetBindings& set, size_t keep, const std::vector<int32_t>& nodes)
{
    // The index array is null when the avatar has no skeleton nodes.
    if (values.skeletonValueIndices == nullptr || keep == 0)
        return;
    int32_t position = -1, rotation = -1, scale = -1;
    for (size_t i = 0; i < keep; ++i)
    {
        const int32_t attribute = set.transformBindings[i].attribute;
        // Quaternion and Euler bindings share the rotation counter, since both fill the quaternion
        // values.
        int32_t* counter = attribute == int32_t(GenericBinding::kBindTransformPosition) ? &position
            : attribute == int32_t(GenericBinding::kBindTransformScale)                 ? &scale
                                                                                        : &rotation;
        // Counts before the node test: a binding without a node still owns a value, and skipping
        // it would shift the later indices of its kind.
        ++*counter;
        const int32_t node = nodes[i];
        if (node == -1)
            continue;
        // If two bindings of one kind name the same node, the later index replaces the earlier.
        SkeletonNodeValueIndices& slot = values.skeletonValueIndices[node];
        if (counter == &position)
            slot.positionIndex = *counter;
        else if (counter == &scale)
            slot.scaleIndex = *counter;
        else
            slot.rotationIndex = *counter;
    }
}

// Builds the value table's layout, its defaults and the lookups into it. The avatar, controller
// and animation set are stored as pointers and not freed by DestroyAnimatorValueBindings, so they
// must outlive the result. The skeleton indices start at -1, meaning no value, and are filled
// afterwards by FillSkeletonValueIndices.
AnimatorValueBindings* CreateAnimatorValueBindings(const ControllerConstant* controller,
    const AnimationSetBindings& set, uint32_t valueCount, const AvatarConstant& avatar, Allocator& allocator)
{
    auto* values = AllocateRecord<AnimatorValueBindings>(allocator);
    values->valueConstant = CopyValueArrayConstant(*set.animationSet->valueConstant, valueCount, allocator);
    values->defaultValues = CreateValueArray(*values->valueConstant, allocator);
    values->avatarConstant = &avatar;
    values->controllerConstant = controller;
    values->animationSet = set.animationSet;
    const uint32_t nodeCount = avatar.GetSkeletonNodeCount();
    if (nodeCount != 0)
    {
        values->skeletonValueIndices = AllocateElements<SkeletonNodeValueIndices>(allocator, nodeCount);
        for (uint32_t i = 0; i < nodeCount; ++i)
            values->skeletonValueIndices[i] = SkeletonNodeValueIndices {-1, -1, -1};
    }
    // Without a controller there are no layers, so no flags are allocated.
    // DestroyAnimatorValueBindings still reads that pointer, so AllocateRecord has to have left it
    // null.
    if (controller == nullptr)
        return values;
    const Skeleton* skeleton = AvatarSkeleton(&avatar);
    const int32_t bone = avatar.m_RootMotionBoneIndex;
    // The bone's path hash, used to find it in the layer masks; 0 when the avatar names no root
    // motion bone or one outside the skeleton.
    const uint32_t id
        = bone != -1 && skeleton != nullptr && uint32_t(bone) < skeleton->m_NodeCount ? skeleton->m_ID.Get()[bone] : 0;
    const uint32_t layerCount = controller->m_LayerArray.count;
    values->layerRootMotionFlags = AllocateElements<uint8_t>(allocator, layerCount);
    for (uint32_t layer = 0; layer < layerCount; ++layer)
    {
        const SkeletonMask* mask = controller->m_LayerArray[layer]->m_SkeletonMask.Get();
        // A layer without a mask, or with an empty one, gets 1. Otherwise the first element with
        // the bone's hash decides: weight 0.5 gives 1, weight 0 gives 0, and a mask that does not
        // list the bone gives 0.
        uint8_t flag = 1;
        if (mask != nullptr && !mask->m_Data.empty())
        {
            flag = 0;
            for (const SkeletonMaskElement& element : mask->m_Data)
            {
                if (element.m_PathHash == id)
                {
                    flag = element.m_Weight > 0.0f ? 1 : 0;
                    break;
                }
            }
        }
        values->layerRootMotionFlags[layer] = flag;
    }
    return values;
}

// Frees what CreateAnimatorValueBindings allocated, the record itself last because its fields are
// read until then.
void DestroyAnimatorValueBindings(AnimatorValueBindings* values, Allocator& allocator)
{
    if (values == nullptr)
        return;
    DestroyValueArray(values->defaultValues, allocator);
    DestroyValueArrayConstant(values->valueConstant, allocator);
    allocator.Deallocate(values->skeletonValueIndices);
    allocator.Deallocate(values->layerRootMotionFlags);
    allocator.Deallocate(values);
}

// Floats first and references second in the value table, each in binding order.
void ReadBoundValueDefaults(ControllerBindings& bindings)
{
    // Float record i belongs to float value i and reference record i to integer value i. Unbound
    // records leave the value CreateValueArray gave them.
    ValueArray& defaults = *bindings.valueBindings->defaultValues;
    for (size_t i = 0; i < bindings.floatCount && i < defaults.m_FloatValues.count; ++i)
    {
        if (bindings.floats[i].bindType != GenericBoundCurve::kUnbound)
            defaults.m_FloatValues[i] = GetBoundFloatValue(bindings.floats[i]);
    }
    for (size_t i = 0; i < bindings.pptrCount && i < defaults.m_IntValues.count; ++i)
    {
        if (bindings.pptrs[i].bindType != GenericBoundCurve::kUnbound)
            defaults.m_IntValues[i] = GetBoundIntValue(bindings.pptrs[i]);
    }
    // Comes after the bound values are read, so where a controller parameter feeds a float curve,
    // the parameter's default replaces the value read from the target.
    const ControllerConstant* controller = bindings.valueBindings->controllerConstant;
    const AnimationSet& set = *bindings.valueBindings->animationSet;
    if (controller == nullptr || controller->m_Values.IsNull() || controller->m_DefaultValues.IsNull())
        return;
    const ValueArrayConstant& parameters = *controller->m_Values;
    for (uint32_t p = 0; p < set.parameterCount && p < parameters.m_ValueArray.count; ++p)
    {
        const int32_t value = set.parameterCurveIndex[p];
        const ValueConstant& parameter = parameters.m_ValueArray[p];
        // Parameters that drive no curve have -1, and those of a type other than float are passed
        // over.
        if (value == -1 || parameter.m_Type != kFloatType || uint32_t(value) >= defaults.m_FloatValues.count)
            continue;
        // Two index spaces meet here. If parameter 2 has curve index 5 and m_Index 1, float value
        // 5 takes the controller's default float 1.
        defaults.m_FloatValues[uint32_t(value)] = controller->m_DefaultValues->m_FloatValues[parameter.m_Index];
    }
}

// The counters move for each record, with or without a transform, so they match the value order
// CreateControllerBindings counted. A record without a transform leaves its value as created. In
// the optimized form there are no transform records to read.
void ReadTransformDefaults(ControllerBindings& bindings)
{
    ValueArray& defaults = *bindings.valueBindings->defaultValues;
    int32_t position = -1, rotation = -1, scale = -1;
    for (size_t i = 0; i < bindings.transformCount; ++i)
    {
        const TransformBoundRecord& record = bindings.transforms[i];
        const Transform* transform = record.targetObject;
        switch (record.bindType)
        {
        case GenericBinding::kBindTransformPosition:
            ++position;
            if (transform != nullptr)
                defaults.m_PositionValues[uint32_t(position)] = ToFloat4(transform->GetLocalPosition(), 0);
            break;
        case GenericBinding::kBindTransformScale:
            ++scale;
            if (transform != nullptr)
                defaults.m_ScaleValues[uint32_t(scale)] = ToFloat4(transform->GetLocalScale(), 1);
            break;
        // An Euler channel is stored as a quaternion too, so both kinds share one array and one
        // counter.
        case GenericBinding::kBindTransformRotation:
        case GenericBinding::kBindTransformEuler:
            ++rotation;
            if (transform != nullptr)
                defaults.m_QuaternionValues[uint32_t(rotation)] = ToFloat4(transform->GetLocalRotation());
            break;
        default:
            break;
        }
    }
}

// What restoring defaults writes back: the transforms' channels at bind time (hierarchy form) or
// the avatar's skeleton pose (optimized form, `avatarPose` set), then the bound values.
void ReadDefaultValues(ControllerBindings& bindings, const AvatarConstant* avatarPose)
{
    // Needs the value records bound and, with an avatar pose, the skeleton value indices filled,
    // so the create functions call it last.
    AnimatorValueBindings& values = *bindings.valueBindings;
    if (avatarPose == nullptr)
        ReadTransformDefaults(bindings);
    else
    {
        const Skeleton* skeleton = AvatarSkeleton(avatarPose);
        const SkeletonPose* pose = avatarPose->m_AvatarSkeletonPose.Get();
        // Without a skeleton, a pose or value indices the transform values stay as they were
        // created; the bound values are still read below.
        if (skeleton != nullptr && pose != nullptr && values.skeletonValueIndices != nullptr)
            SetValuesFromSkeletonPose(*skeleton, *pose, values.skeletonValueIndices, *values.defaultValues);
    }
    ReadBoundValueDefaults(bindings);
}

// Float and reference records bound to the transform `find` gives for each binding's path.
template<class Find> void BindValueRecords(const AnimationSetBindings& set, ControllerBindings& bindings, Find find)
{
    // `find` returns null for a path it cannot resolve. Such a record, or any record when there is
    // no cache, stays an empty curve in its place, so record i still stands for binding i.
    AnimationBindingCache* cache = GetAnimationBindingCache();
    for (size_t i = 0; i < set.floatCount; ++i)
    {
        bindings.floats[i] = GenericBoundCurve();
        Transform* target = find(set.floatBindings[i].path);
        if (target != nullptr && cache != nullptr)
            BindGenericBinding(*cache, set.floatBindings[i], *target, bindings.floats[i]);
    }
    for (size_t i = 0; i < set.pptrCount; ++i)
    {
        bindings.pptrs[i] = GenericBoundCurve();
        Transform* target = find(set.pptrBindings[i].path);
        if (target != nullptr && cache != nullptr)
            BindGenericPPtrBinding(*cache, set.pptrBindings[i], *target, bindings.pptrs[i]);
    }
}

static_assert(
    offsetof(ControllerBindings, changeMask) < 64, "what the frame reads of the record shares its first line");

// Allocates the record and its arrays; the callers fill them. transformCount is the number of kept
// bindings in the hierarchy form and 0 in the optimized form, which has no transform records.
// Fields not set here, such as changeMask and rootTargeted, are later changed with |=, so they
// have to start at zero.
ControllerBindings* NewControllerBindings(
    const AnimationSetBindings& set, Transform& root, size_t transformCount, Allocator& allocator)
{
    auto* bindings = AllocateRecord<ControllerBindings>(allocator);
    bindings->root = &root;
    bindings->transformCount = transformCount;
    // Right behind the record's line, before anything else the allocator hands out.
    bindings->writeTargets = AllocateElements<Transform*>(allocator, uint32_t(transformCount));
    bindings->transforms = AllocateElements<TransformBoundRecord>(allocator, uint32_t(transformCount));
    bindings->floatCount = uint32_t(set.floatCount);
    bindings->floats = AllocateElements<GenericBoundCurve>(allocator, uint32_t(set.floatCount));
    bindings->pptrCount = uint32_t(set.pptrCount);
    bindings->pptrs = AllocateElements<GenericBoundCurve>(allocator, uint32_t(set.pptrCount));
    // -1 means that no curve of that kind targets the root.
    bindings->rootPositionIndex = bindings->rootRotationIndex = bindings->rootScaleIndex = -1;
    return bindings;
}

// The write targets from the records: one pass per value array, so that the pose writer's loops
// need not test each channel's kind.
void GroupWriteTargets(ControllerBindings& bindings)
{
    // Kinds position, rotation, position, scale, Euler at records 0 to 4 give write targets from
    // records 0, 2, 1, 4, 3 and counts 2, 2, 1. Inside a group the binding order is kept, so entry
    // k belongs to value k of that kind.
    const auto countAndCopy = [&bindings](uint32_t first, auto isKind)
    {
        uint32_t count = 0;
        for (size_t i = 0; i < bindings.transformCount; ++i)
        {
            const TransformBoundRecord& record = bindings.transforms[i];
            if (!isKind(record.bindType))
                continue;
            // Null targets are copied and counted as well; leaving them out would pair later
            // targets with the wrong values.
            bindings.writeTargets[first + count++] = record.targetObject;
            // The root is set at this point, so a null target does not count as the root.
            bindings.rootTargeted |= record.targetObject == bindings.root ? 1 : 0;
        }
        return count;
    };
    bindings.positionTargetCount
        = countAndCopy(0, [](int32_t type) { return type == int32_t(GenericBinding::kBindTransformPosition); });
    // The passes must run in this order, because each group starts where the counts before it end.
    bindings.rotationTargetCount = countAndCopy(bindings.positionTargetCount,
        [](int32_t type)
        {
            return type == int32_t(GenericBinding::kBindTransformRotation)
                || type == int32_t(GenericBinding::kBindTransformEuler);
        });
    bindings.scaleTargetCount = countAndCopy(bindings.positionTargetCount + bindings.rotationTargetCount,
        [](int32_t type) { return type == int32_t(GenericBinding::kBindTransformScale); });
}

// Runs after the records are filled, since it registers on the targets they hold at that moment.
// The record's address becomes the user data, so it must stay where it is until
// DestroyControllerBindings.
void ListenToTargets(ControllerBindings& bindings)
{
    Listen(bindings.root, &OnControllerTargetDestroyed, &bindings);
    ForEachBoundRecord(
        bindings, [&bindings](auto& record) { Listen(record.targetObject, &OnControllerTargetDestroyed, &bindings); });
}

// Each dropped transform binding takes away one value, whatever its number of curves: 40 values
// with 30 transform bindings, of which 25 are kept, leave 35. `keep` must not exceed
// transformCount, or the unsigned subtraction wraps.
uint32_t KeptValueCount(const AnimationSetBindings& set, size_t keep)
{
    return set.animationSet->valueConstant->m_ValueArray.count - uint32_t(set.transformCount - keep);
}
} // namespace

// Appends the transform and then its subtree, parents before children. `state` is the running hash
// of the path and its complement the finished one, so children must continue from `state` and not
// from pathHash. The node index comes from the skeleton's IDs in the hierarchy form and from the
// avatar's name array otherwise, and is -1 without a skeleton.
void CollectTransformPaths(Transform& transform, uint32_t state, dynamic_array<TransformPathEntry>& list,
    const AvatarConstant* avatar, bool hasTransformHierarchy)
{
    const uint32_t pathHash = ~state;
    int32_t node = -1;
    if (avatar != nullptr && AvatarSkeleton(avatar) != nullptr)
        node = hasTransformHierarchy ? FindNode(avatar, pathHash) : FindNameIndex(*avatar, pathHash);
    list.push_back(TransformPathEntry {pathHash, &transform, node});
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform& child = transform.GetChild(i);
        CollectTransformPaths(child, AppendPathHash(state, child.GetName()), list, avatar, hasTransformHierarchy);
    }
}

// Binds transforms to the human bones and to the nodes above the hips, and takes the default pose
// from them. The caller owns the result and frees it with DestroyAvatarTransformBindings; without
// skeleton nodes it is an empty record.
AvatarTransformBindings* CreateAvatarTransformBindings(
    Transform& root, const AvatarConstant& avatar, Allocator& allocator)
{
    dynamic_array<TransformPathEntry> list(kMemTempAlloc);
    CollectTransformPaths(root, kRootPathState, list, &avatar, true);
    auto* bindings = AllocateRecord<AvatarTransformBindings>(allocator);
    const Skeleton* skeleton = AvatarSkeleton(&avatar);
    bindings->nodeCount = skeleton != nullptr ? skeleton->m_NodeCount : 0;
    if (bindings->nodeCount == 0)
        return bindings;
    bindings->nodeTransforms = AllocateElements<Transform*>(allocator, uint32_t(bindings->nodeCount));
    bindings->defaultPose = CreateSkeletonPose(uint32_t(bindings->nodeCount), allocator);

    // Humanoid bones and the chain above the hips only: a generic avatar binds no node.
    std::vector<uint8_t> marked(bindings->nodeCount, 0);
    const HumanBoneNodes bones(avatar);
    if (!bones.boneNodes.empty())
    {
        // Climbs from the hips through the parent indices and ends at a negative parent. The hips
        // are marked too.
        for (int32_t node = bones.boneNodes[kHips]; node >= 0 && size_t(node) < marked.size();
             node = skeleton->m_Node.Get()[node].m_ParentIndex)
            marked[size_t(node)] = 1;
        for (int32_t node : bones.boneNodes)
        {
            if (node >= 0 && size_t(node) < marked.size())
                marked[size_t(node)] = 1;
        }
    }
    for (const TransformPathEntry& entry : list)
    {
        // The first transform found for a node keeps it; a later one with the same path is
        // ignored. The test against null needs the array to start out zeroed.
        if (entry.nodeIndex < 0 || marked[size_t(entry.nodeIndex)] == 0
            || bindings->nodeTransforms[entry.nodeIndex] != nullptr)
            continue;
        bindings->nodeTransforms[entry.nodeIndex] = entry.transform;
        bindings->boundMask = 3;
    }
    for (size_t node = 0; node < bindings->nodeCount; ++node)
    {
        Transform* transform = bindings->nodeTransforms[node];
        if (transform == nullptr)
            continue;
        // Position and rotation are taken as the transforms hold them now; scale stays as
        // CreateSkeletonPose set it. Nodes without a transform keep their created pose.
        animrt::math::xform& x = bindings->defaultPose->m_X.Get()[node];
        x.t = ToFloat4(transform->GetLocalPosition(), 0);
        x.q = ToFloat4(transform->GetLocalRotation());
        Listen(transform, &OnAvatarTransformDestroyed, bindings);
    }
    return bindings;
}

// Collects the root's direct children that follow a skeleton node. nodeCount is not set here, so
// the record describes exposed children and no node transforms.
AvatarTransformBindings* CreateOptimizedAvatarTransformBindings(
    Transform& root, const AvatarConstant& avatar, Allocator& allocator)
{
    dynamic_array<TransformPathEntry> list(kMemTempAlloc);
    CollectTransformPaths(root, kRootPathState, list, &avatar, false);
    auto* bindings = AllocateRecord<AvatarTransformBindings>(allocator);
    std::vector<ExposedTransform> kept;
    for (const TransformPathEntry& entry : list)
    {
        // Leaves out the root itself and anything deeper than its direct children.
        if (entry.transform->GetParent() != &root)
            continue;
        const int32_t rootBone = SkinnedRootBoneNode(*entry.transform, avatar);
        // The mesh's root bone goes before the child's own name. A child whose name is unknown but
        // whose mesh names node 6 is kept with name index -1 and pose node 6; a child with neither
        // is dropped.
        const int32_t poseNode = rootBone != -1 ? rootBone : entry.nodeIndex;
        if (poseNode != -1)
            kept.push_back(ExposedTransform {entry.transform, entry.nodeIndex, poseNode});
    }
    bindings->exposedCount = kept.size();
    bindings->exposedTransforms = AllocateElements<ExposedTransform>(allocator, uint32_t(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i)
    {
        bindings->exposedTransforms[i] = kept[i];
        // Registers after the entry is stored, so a destruction event finds the slot it has to
        // clear.
        Listen(kept[i].transform, &OnAvatarTransformDestroyed, bindings);
    }
    return bindings;
}

// Unregisters before freeing, because a later event would otherwise reach the callback with a
// freed record.
void DestroyAvatarTransformBindings(AvatarTransformBindings* bindings, Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    for (size_t i = 0; i < bindings->nodeCount; ++i)
        StopListening(bindings->nodeTransforms[i], &OnAvatarTransformDestroyed, bindings);
    for (size_t i = 0; i < bindings->exposedCount; ++i)
        StopListening(bindings->exposedTransforms[i].transform, &OnAvatarTransformDestroyed, bindings);
    DestroySkeletonPose(bindings->defaultPose, allocator);
    allocator.Deallocate(bindings->nodeTransforms);
    allocator.Deallocate(bindings->exposedTransforms);
    allocator.Deallocate(bindings);
}

// Builds the hierarchy form, in which curves write to transforms. The result is owned by the
// caller and freed with DestroyControllerBindings. Binding order is kept throughout, because the
// value table, write targets and node indices are matched by position.
ControllerBindings* CreateControllerBindings(const AnimationSetBindings& set, Transform& root,
    const AvatarConstant& avatar, const ControllerConstant* controller, bool allowConstantTrim, Allocator& allocator)
{
    dynamic_array<TransformPathEntry> list(kMemTempAlloc);
    CollectTransformPaths(root, kRootPathState, list, &avatar, true);

    // Humanoid bones follow the skeleton pose, not curves.
    const HumanBoneNodes bones(avatar);
    // Holds pointers into `list`, which must not grow from here on.
    std::vector<const TransformPathEntry*> entries(set.transformCount, nullptr);
    for (size_t i = 0; i < set.transformCount; ++i)
    {
        const TransformPathEntry* entry = FindEntryByPath(list, set.transformBindings[i].path);
        // A binding on a human bone loses its target but not its channel, so the values after it
        // keep their indices.
        entries[i] = entry != nullptr && avatar.IsHuman() && bones.IsBone(entry->nodeIndex) ? nullptr : entry;
    }
    size_t keep = set.transformCount;
    if (allowConstantTrim)
    {
        // Unmatched paths and human bones have no default here, so constants on them do not
        // prevent trimming.
        keep = CountBindingsToKeep(set,
            [&entries](size_t i, const TransformBinding& binding, float* out)
            { return entries[i] != nullptr && TransformDefault(*entries[i]->transform, binding.attribute, out); });
    }

    ControllerBindings* bindings = NewControllerBindings(set, root, keep, allocator);
    // Set when no constant transform binding is left. If bindings 10 to 12 are constant and 12 are
    // kept, some were dropped but the flag stays 0.
    bindings->constantsTrimmed = allowConstantTrim && keep == set.firstConstantTransform ? 1 : 0;
    bindings->hasRectTransform = IsExactlyRectTransform(&root) ? 1 : 0;
    int32_t position = -1, rotation = -1, scale = -1;
    for (size_t i = 0; i < keep; ++i)
    {
        const int32_t attribute = set.transformBindings[i].attribute;
        Transform* target = entries[i] != nullptr ? entries[i]->transform : nullptr;
        bindings->transforms[i].bindType = attribute;
        bindings->transforms[i].targetObject = target;
        int32_t& counter = attribute == int32_t(GenericBinding::kBindTransformPosition) ? position
            : attribute == int32_t(GenericBinding::kBindTransformScale)                 ? scale
                                                                                        : rotation;
        ++counter;
        if (target == &root)
        {
            // The counter's address tells which kind this binding is. If several curves of one
            // kind target the root, the last one's index remains.
            int32_t& rootIndex = &counter == &position ? bindings->rootPositionIndex
                : &counter == &scale                   ? bindings->rootScaleIndex
                                                       : bindings->rootRotationIndex;
            rootIndex = counter;
        }
        if (target == nullptr)
            continue;
        // Bindings without a target were skipped above, so they affect neither the RectTransform
        // flag nor the change mask.
        bindings->hasRectTransform |= IsExactlyRectTransform(target) ? 1 : 0;
        // 11 is 3 plus 8, so a scale target sets one bit more than a position or rotation target.
        bindings->changeMask |= attribute == int32_t(GenericBinding::kBindTransformScale) ? 11 : 3;
    }
    // Copies the targets from the records, so it has to wait until the loop above has filled them.
    GroupWriteTargets(*bindings);

    // Searches the whole path list and not `entries`, so float and reference curves can still bind
    // to objects on human bones.
    BindValueRecords(set, *bindings,
        [&list](uint32_t path)
        {
            const TransformPathEntry* entry = FindEntryByPath(list, path);
            return entry != nullptr ? entry->transform : nullptr;
        });
    bindings->valueBindings
        = CreateAnimatorValueBindings(controller, set, KeptValueCount(set, keep), avatar, allocator);
    // Human bones and unmatched paths are -1 here, so no skeleton node receives a value index from
    // them.
    std::vector<int32_t> nodes(keep, -1);
    for (size_t i = 0; i < keep; ++i)
        nodes[i] = entries[i] != nullptr ? entries[i]->nodeIndex : -1;
    FillSkeletonValueIndices(*bindings->valueBindings, set, keep, nodes);
    ListenToTargets(*bindings);
    ReadDefaultValues(*bindings, nullptr);
    return bindings;
}

// Builds the optimized form, in which transform curves feed skeleton nodes and no transform
// records exist. avatarBindings must come from the same avatar, since its name indices are used on
// this skeleton's nodes, and exposedScaleFlags runs parallel to its exposed transforms.
ControllerBindings* CreateOptimizedControllerBindings(const AnimationSetBindings& set, Transform& root,
    const AvatarConstant& avatar, const ControllerConstant* controller, const AvatarTransformBindings& avatarBindings,
    bool allowConstantTrim, Allocator& allocator)
{
    dynamic_array<TransformPathEntry> list(kMemTempAlloc);
    CollectTransformPaths(root, kRootPathState, list, &avatar, false);
    size_t keep = set.transformCount;
    if (allowConstantTrim)
    {
        keep = CountBindingsToKeep(set,
            [&avatar](size_t, const TransformBinding& binding, float* out)
            { return PoseDefault(avatar, binding.path, binding.attribute, out); });
    }
    ControllerBindings* bindings = NewControllerBindings(set, root, 0, allocator);
    bindings->constantsTrimmed = allowConstantTrim && keep == set.firstConstantTransform ? 1 : 0;

    // A node scaled by a curve, or below one, scales its exposed children; human bones stop it.
    const Skeleton* skeleton = AvatarSkeleton(&avatar);
    const uint32_t nodeCount = skeleton != nullptr ? skeleton->m_NodeCount : 0;
    std::vector<uint8_t> marked(nodeCount, 0);
    // Goes over the whole set and not just the kept bindings, so a trimmed scale constant still
    // marks its node.
    for (size_t i = 0; i < set.transformCount; ++i)
    {
        const int32_t node = FindNode(&avatar, set.transformBindings[i].path);
        if (node != -1 && set.transformBindings[i].attribute == int32_t(GenericBinding::kBindTransformScale))
            marked[size_t(node)] = 1;
    }
    const HumanBoneNodes bones(avatar);
    // One pass is enough only if parents have lower indices than their children. In a chain 0, 1,
    // 2, 3 with a scale curve on 1 and a human bone at 2, node 1 is marked, 2 is cleared and 3
    // stays unmarked because its parent is.
    for (uint32_t node = 1; node < nodeCount; ++node)
    {
        const int32_t parent = skeleton->m_Node.Get()[node].m_ParentIndex;
        if (avatar.IsHuman() && bones.IsBone(int32_t(node)))
            marked[node] = 0;
        else if (parent >= 0 && marked[size_t(parent)] != 0)
            marked[node] = 1;
    }
    bindings->exposedScaleFlags = AllocateElements<uint8_t>(allocator, uint32_t(avatarBindings.exposedCount));
    for (size_t i = 0; i < avatarBindings.exposedCount; ++i)
    {
        // Uses the node of the child's own name, even when the child is posed by its mesh's root
        // bone. A name index of -1 gives flag 0.
        const int32_t node = avatarBindings.exposedTransforms[i].nameIndex;
        bindings->exposedScaleFlags[i] = node >= 0 && uint32_t(node) < nodeCount ? marked[size_t(node)] : 0;
    }

    // Goes from path to skeleton node to the transform with that name index. A direct comparison
    // of path hashes would miss an exposed child that sits under the root while its node lies
    // deeper in the skeleton.
    BindValueRecords(set, *bindings,
        [&list, &avatar](uint32_t path) -> Transform*
        {
            const int32_t node = FindNode(&avatar, path);
            const TransformPathEntry* entry = node != -1 ? FindEntryByNode(list, node) : nullptr;
            return entry != nullptr ? entry->transform : nullptr;
        });
    bindings->valueBindings
        = CreateAnimatorValueBindings(controller, set, KeptValueCount(set, keep), avatar, allocator);
    // Human bones are not taken out here, so unlike in the hierarchy form their nodes receive
    // value indices.
    std::vector<int32_t> nodes(keep, -1);
    for (size_t i = 0; i < keep; ++i)
        nodes[i] = FindNode(&avatar, set.transformBindings[i].path);
    FillSkeletonValueIndices(*bindings->valueBindings, set, keep, nodes);
    // With no transform records, this registers on the root and on the targets of the float and
    // reference curves.
    ListenToTargets(*bindings);
    ReadDefaultValues(*bindings, &avatar);
    return bindings;
}

// Unregisters while the records still hold their targets, then frees the value table, the arrays
// and the record last. A root or target destroyed earlier is already null and is skipped.
void DestroyControllerBindings(ControllerBindings* bindings, Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    StopListening(bindings->root, &OnControllerTargetDestroyed, bindings);
    ForEachBoundRecord(*bindings,
        [bindings](auto& record) { StopListening(record.targetObject, &OnControllerTargetDestroyed, bindings); });
    DestroyAnimatorValueBindings(bindings->valueBindings, allocator);
    allocator.Deallocate(bindings->exposedScaleFlags);
    allocator.Deallocate(bindings->pptrs);
    allocator.Deallocate(bindings->floats);
    allocator.Deallocate(bindings->transforms);
    allocator.Deallocate(bindings->writeTargets);
    allocator.Deallocate(bindings);
}
