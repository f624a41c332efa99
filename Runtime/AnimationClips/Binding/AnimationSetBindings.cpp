/*
 * Merges the bindings of a set of clips into one sorted union, gives them slots in typed value
 * arrays and records, clip by clip, which curve feeds which slot. The Create functions end in
 * BuildAnimationSetBindings, which collects, sorts, re-indexes the lookup map, assigns slots and
 * then maps curves; each step relies on the order left by the one before. Layer masks come last
 * because they are laid out from the finished value constant. The result and its arrays come from
 * the caller's allocator, and DestroyAnimationSetBindings must get that same allocator.
 */
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"

#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{
constexpr uint16_t kSetTransformClassID = 4;
constexpr uint16_t kSetAnimatorClassID = 95;
constexpr uint8_t kSetMuscleCustomType = 8;
constexpr uint32_t kMaxCurveIndexCount = 32768; // curve indices are int16
constexpr uint32_t kRootMotionIndexCount = 7;

// The numeric order is used: CompareSetBindings sorts larger states first, and
// CollectUniqueBindings only moves an entry upwards, so animated is final. kBindingNew lasts no
// longer than the loop pass that inserts the entry.
enum UniqueBindingState
{
    kBindingNew = 0,
    kBindingConstant = 2,
    kBindingAnimated = 3,
};

// One entry of the union. valueType and valueIndex stay at kLastType and -1 for a binding that
// gets no slot, and constants is meaningful only in state kBindingConstant, where the binding has
// at most four curves.
struct UniqueBinding
{
    GenericBinding binding;
    uint32_t valueType = kLastType;
    int32_t valueIndex = -1;
    int32_t state = kBindingNew;
    float constants[4] = {};
};

// Hashes only path and attribute, for example path 12 and attribute 3 give 15. Bindings that
// differ just in class, script or custom type share a hash and are told apart by the map's
// equality test.
struct BindingHash
{
    size_t operator()(const GenericBinding& binding) const { return binding.path ^ binding.attribute; }
};

using UniqueBindingMap = std::unordered_map<GenericBinding, size_t, BindingHash>;

bool IsTransform(const GenericBinding& binding)
{
    return binding.classID == kSetTransformClassID;
}

bool IsMuscleCurve(const GenericBinding& binding)
{
    return binding.classID == kSetAnimatorClassID && binding.customType == kSetMuscleCustomType;
}

// Treats Euler and quaternion rotation as one channel, so both sort by path within a single run,
// matching the quaternion slots they share in AssignValues.
uint32_t RotationRank(uint32_t attribute)
{
    return attribute == GenericBinding::kBindTransformEuler ? GenericBinding::kBindTransformRotation : attribute;
}

// Animated before constant before new; transforms first, by channel then path; then the rest.
bool CompareSetBindings(const UniqueBinding& a, const UniqueBinding& b)
{
    // State comes first so that constant transforms form the tail of the transform list;
    // firstConstantTransform can be a single split point only because of this.
    if (a.state != b.state)
        return a.state > b.state;
    const GenericBinding& x = a.binding;
    const GenericBinding& y = b.binding;
    if (IsTransform(x) && IsTransform(y))
    {
        if (RotationRank(x.attribute) != RotationRank(y.attribute))
            return RotationRank(x.attribute) < RotationRank(y.attribute);
        if (x.path != y.path)
            return x.path < y.path;
    }
    const int32_t classX = IsTransform(x) ? -1 : int32_t(x.classID);
    const int32_t classY = IsTransform(y) ? -1 : int32_t(y.classID);
    if (classX != classY)
        return classX < classY;
    if (x.isPPtrCurve != y.isPPtrCurve)
        return x.isPPtrCurve < y.isPPtrCurve;
    if (x.customType != y.customType)
        return x.customType < y.customType;
    if (x.path != y.path)
        return x.path < y.path;
    if (x.script.GetInstanceID() != y.script.GetInstanceID())
        return x.script.GetInstanceID() < y.script.GetInstanceID();
    return RotationRank(x.attribute) < RotationRank(y.attribute);
}

// Null means the clip is left out of the union and the curve maps: no clip, no muscle constant, no
// m_Clip, or too many curves. The caller keeps the null at the clip's position so that indices
// still line up.
const ClipMuscleConstant* TakingPartMuscleClip(const AnimationClip* clip)
{
    const ClipMuscleConstant* muscle = clip != nullptr ? clip->GetMuscleClipConstant() : nullptr;
    if (muscle == nullptr || muscle->m_Clip.IsNull())
        return nullptr;
    // A clip whose curve indices would pass int16 cannot be mapped: it takes no part.
    uint32_t curves = 0;
    for (const GenericBinding& binding : clip->m_ClipBindingConstant.genericBindings)
        curves += CurveCountOfBinding(binding);
    // A total of exactly 32768 still passes, because the last index is then 32767, the largest
    // int16.
    return curves <= kMaxCurveIndexCount ? muscle : nullptr;
}

// Curves are numbered streamed first, then dense, then constant, so this sum is also the index of
// the first constant curve. With 10 streamed and 4 dense curves, curve 15 is entry 1 of the
// constant data.
uint32_t SampledCurveCount(const ClipMuscleConstant& muscle)
{
    const Clip& clip = *muscle.m_Clip;
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
}

// Step 3: the union, each binding animated unless it is a transform that is the same constant in
// every clip that has it (compared bitwise).
void CollectUniqueBindings(AnimationClip* const* clips, const std::vector<const ClipMuscleConstant*>& muscles,
    std::vector<UniqueBinding>& unique, UniqueBindingMap& map)
{
    for (size_t j = 0; j < muscles.size(); ++j)
    {
        if (muscles[j] == nullptr)
            continue;
        const uint32_t sampled = SampledCurveCount(*muscles[j]);
        const BlobArray<float>& constants = muscles[j]->m_Clip->m_ConstantClip.data;
        uint32_t curve = 0;
        for (const GenericBinding& binding : clips[j]->m_ClipBindingConstant.genericBindings)
        {
            const uint32_t n = CurveCountOfBinding(binding);
            // unique.size() is the index the new entry is about to get; if the binding is already
            // known, the map keeps its old index and nothing is inserted.
            auto [at, inserted] = map.try_emplace(binding, unique.size());
            if (inserted)
                unique.push_back(UniqueBinding {binding});
            UniqueBinding& entry = unique[at->second];
            // Only a transform whose curves all lie inside the constant data qualifies. The first
            // test also keeps the unsigned curve - sampled from wrapping. With sampled 14 and 7
            // constants, a rotation at curve 17 needs entries 3 to 6, and 3 + 4 <= 7 holds.
            const bool constant
                = curve >= sampled && IsTransform(binding) && n <= 4 && curve - sampled + n <= constants.count;
            if (!constant)
                entry.state = kBindingAnimated;
            else if (entry.state == kBindingNew)
            {
                // The first clip to hold the constant sets the reference bytes. Later clips are
                // compared against them, so 0.0 in one and -0.0 in another already makes the
                // binding animated.
                entry.state = kBindingConstant;
                std::memcpy(entry.constants, &constants[curve - sampled], n * sizeof(float));
            }
            else if (entry.state == kBindingConstant
                && std::memcmp(entry.constants, &constants[curve - sampled], n * sizeof(float)) != 0)
                entry.state = kBindingAnimated;
            // Advances for constant and animated bindings alike, since the cursor must match the
            // clip's own curve numbering; a position followed by a rotation puts the next binding
            // at curve 7.
            curve += n;
        }
    }
}

struct ValueCounts
{
    uint32_t floats = 0;
    uint32_t pptrs = 0;
    uint32_t positions = 0;
    uint32_t quaternions = 0;
    uint32_t scales = 0;
};

// Step 5: value types and indices in set order.
void AssignValues(std::vector<UniqueBinding>& unique, ValueCounts& counts)
{
    // Each kind is numbered from 0 in sorted order, so positions of A and B followed by a rotation
    // of A get 0, 1 and 0. Because animated entries sort first, the constant values of a kind take
    // its highest indices.
    for (UniqueBinding& entry : unique)
    {
        const GenericBinding& binding = entry.binding;
        if (IsTransform(binding))
        {
            switch (binding.attribute)
            {
            case GenericBinding::kBindTransformPosition:
                entry.valueType = kPositionType;
                entry.valueIndex = int32_t(counts.positions++);
                break;
            case GenericBinding::kBindTransformScale:
                entry.valueType = kScaleType;
                entry.valueIndex = int32_t(counts.scales++);
                break;
            case GenericBinding::kBindTransformRotation:
            case GenericBinding::kBindTransformEuler:
                entry.valueType = kQuaternionType;
                entry.valueIndex = int32_t(counts.quaternions++);
                break;
            default:
                break;
            }
        }
        else if (binding.isPPtrCurve)
        {
            entry.valueType = kIntType;
            entry.valueIndex = int32_t(counts.pptrs++);
        }
        else if (!IsMuscleCurve(binding))
        {
            entry.valueType = kFloatType;
            entry.valueIndex = int32_t(counts.floats++);
        }
    }
}

template<class T> T* CopyToAllocator(const std::vector<T>& source, animrt::memory::Allocator& allocator)
{
    if (source.empty())
        return nullptr;
    T* copy = static_cast<T*>(allocator.Allocate(sizeof(T) * source.size(), alignof(T) < 8 ? 8 : alignof(T)));
    std::uninitialized_copy(source.begin(), source.end(), copy);
    return copy;
}

// One entry for each value of a kind in the whole set, where -1 means this clip has no curve for
// it. Null for an empty kind is never indexed, as no binding then holds a slot of that kind.
int16_t* AllocateCurveArray(uint32_t count, animrt::memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    int16_t* curves = static_cast<int16_t*>(allocator.Allocate(sizeof(int16_t) * count, 8));
    std::fill(curves, curves + count, int16_t(-1));
    return curves;
}

// Whether each of `count` values has a curve.
bool AllAnimated(const int16_t* curves, uint32_t count)
{
    // A kind without values has a null array and reports false, so its bit in animatedKinds stays
    // clear.
    return curves != nullptr && std::none_of(curves, curves + count, [](int16_t curve) { return curve == -1; });
}

// A clip that animates every value of a kind (the common one-clip controller) has that kind
// written without a look for defaults. A rotation curve wins over an Euler one, so Euler curves
// do not matter.
void MarkAnimatedKinds(AnimationSetClip& record, const ValueCounts& counts)
{
    record.animatedKinds = uint8_t((AllAnimated(record.positionCurves, counts.positions) ? kAnimatedPositions : 0)
        | (AllAnimated(record.rotationCurves, counts.quaternions) ? kAnimatedRotations : 0)
        | (AllAnimated(record.scaleCurves, counts.scales) ? kAnimatedScales : 0));
}

// Step 7: per clip, which of its curves feeds each value of the set.
void MapClipCurves(AnimationSetClip& record, const AnimationClip& clip, const ClipMuscleConstant& muscle,
    const std::vector<UniqueBinding>& unique, const UniqueBindingMap& map, const ValueCounts& counts,
    animrt::memory::Allocator& allocator)
{
    // The arrays have the set's lengths, not the clip's. The Euler arrays run parallel to
    // rotationCurves, so one quaternion index addresses all three.
    record.positionCurves = AllocateCurveArray(counts.positions, allocator);
    record.rotationCurves = AllocateCurveArray(counts.quaternions, allocator);
    record.eulerCurves = AllocateCurveArray(counts.quaternions, allocator);
    record.eulerOrders = AllocateCurveArray(counts.quaternions, allocator);
    record.scaleCurves = AllocateCurveArray(counts.scales, allocator);
    record.floatCurves = AllocateCurveArray(counts.floats, allocator);
    record.pptrCurves = AllocateCurveArray(counts.pptrs, allocator);
    int32_t curve = 0;
    int32_t used = 0;
    for (const GenericBinding& binding : clip.m_ClipBindingConstant.genericBindings)
    {
        // The lookup needs map indices renewed after the sort; at() finds each binding because the
        // clip took part in CollectUniqueBindings.
        const UniqueBinding& entry = unique[map.at(binding)];
        const int32_t index = entry.valueIndex;
        switch (entry.valueType)
        {
        case kFloatType:
            record.floatCurves[index] = int16_t(curve);
            break;
        case kIntType:
            record.pptrCurves[index] = int16_t(curve);
            break;
        case kPositionType:
            record.positionCurves[index] = int16_t(curve);
            break;
        case kScaleType:
            record.scaleCurves[index] = int16_t(curve);
            break;
        case kQuaternionType:
            if (binding.attribute == GenericBinding::kBindTransformEuler)
            {
                record.eulerCurves[index] = int16_t(curve);
                record.eulerOrders[index] = int16_t(binding.customType - 10);
            }
            else
                record.rotationCurves[index] = int16_t(curve);
            break;
        default:
            break;
        }
        // Only an animated binding moves the used count to its end, which drops trailing constants
        // from sampling but not those in between. An animated position, a constant rotation and an
        // animated float take it through 3, 3 and 8.
        curve += int32_t(CurveCountOfBinding(binding));
        if (entry.state == kBindingAnimated)
            used = curve;
    }
    // Curves named by the muscle clip must stay within the count whatever the bindings say: index
    // 12 raises it to at least 13, while -1 gives 0 and changes nothing.
    for (int32_t muscleIndex : muscle.m_IndexArray)
        used = std::max(used, muscleIndex + 1);
    record.usedCurveCount = used;
    MarkAnimatedKinds(record, counts);
}

// Step 8: floats, references, then transforms, each transform by the running index of its kind.
ValueArrayConstant* BuildValueConstant(const AnimationSetBindings& bindings, const std::vector<UniqueBinding>& sorted,
    animrt::memory::Allocator& allocator)
{
    const uint32_t count = uint32_t(bindings.floatCount + bindings.pptrCount + bindings.transformCount);
    ValueArrayConstant* constant = CreateValueArrayConstant(kFloatType, count, allocator);
    uint32_t at = 0;
    // Floats and references are identified by attribute, transforms by path. Here k equals the
    // slot from AssignValues, since both walk the sorted union with the same filter.
    for (size_t k = 0; k < bindings.floatCount; ++k)
        constant->m_ValueArray[at++] = {bindings.floatBindings[k].attribute, 0, kFloatType, uint32_t(k)};
    for (size_t k = 0; k < bindings.pptrCount; ++k)
        constant->m_ValueArray[at++] = {bindings.pptrBindings[k].attribute, 0, kIntType, uint32_t(k)};
    for (const UniqueBinding& entry : sorted)
    {
        if (!IsTransform(entry.binding))
            continue;
        ValueConstant value;
        value.m_ID = entry.binding.path;
        if (entry.valueType != kLastType)
        {
            value.m_Type = entry.valueType;
            value.m_Index = uint32_t(entry.valueIndex);
        }
        constant->m_ValueArray[at++] = value;
    }
    return constant;
}

// Gives each layer a mask with flags laid out like the value constant, which must therefore exist
// already. A layer without a skeleton mask selects everything.
void BuildLayerMasks(const ControllerConstant& controller, AnimationSet& set, animrt::memory::Allocator& allocator)
{
    const ValueArrayConstant& values = *set.valueConstant;
    for (uint32_t layer = 0; layer < set.layerCount && layer < controller.m_LayerArray.count; ++layer)
    {
        ValueArrayMask* mask = CreateValueArrayMask(values, allocator);
        set.layerMasks[layer] = mask;
        const SkeletonMask* skeleton = controller.m_LayerArray[layer]->m_SkeletonMask.Get();
        for (const ValueConstant& value : values.m_ValueArray)
        {
            // Floats are never masked by a skeleton; the root is in as soon as any path is.
            const bool selected = value.m_Type == kFloatType || skeleton == nullptr || skeleton->Contains(value.m_ID);
            BlobArray<uint8_t>* flags = nullptr;
            switch (value.m_Type)
            {
            case kFloatType:
                flags = &mask->m_FloatValues;
                break;
            case kIntType:
                flags = &mask->m_IntValues;
                break;
            case kPositionType:
                flags = &mask->m_PositionValues;
                break;
            case kQuaternionType:
                flags = &mask->m_QuaternionValues;
                break;
            case kScaleType:
                flags = &mask->m_ScaleValues;
                break;
            default:
                break;
            }
            if (flags != nullptr && value.m_Index < flags->count)
                (*flags)[value.m_Index] = selected ? 1 : 0;
        }
    }
}
} // namespace

AnimationSetBindings* BuildAnimationSetBindings(AnimationClip* const* clips, uint32_t clipCount, uint32_t layerCount,
    const ValueArrayConstant* parameters, animrt::memory::Allocator& allocator)
{
    const uint32_t parameterCount = parameters != nullptr ? parameters->m_ValueArray.count : 0;
    AnimationSet* set = CreateAnimationSet(clipCount, layerCount, parameterCount, allocator);
    set->clipValueParameter = int32_t(sizeof(int32_t));

    std::vector<const ClipMuscleConstant*> muscles(clipCount, nullptr);
    for (uint32_t j = 0; j < clipCount; ++j)
    {
        set->clips[j].clip = clips[j];
        muscles[j] = TakingPartMuscleClip(clips[j]);
        if (muscles[j] == nullptr)
            continue;
        for (uint32_t i = 0; i < kRootMotionIndexCount; ++i)
            set->hasRootMotionCurves |= muscles[j]->m_IndexArray[i] != -1;
        // Borrowed from the clip, not copied: the clip has to outlive the set's use of it and
        // leave this mapping in place.
        set->clips[j].pptrCurveMapping = clips[j]->m_ClipBindingConstant.pptrCurveMapping.data();
        set->clips[j].pptrCurveMappingCount = uint32_t(clips[j]->m_ClipBindingConstant.pptrCurveMapping.size());
    }

    std::vector<UniqueBinding> unique;
    UniqueBindingMap map;
    CollectUniqueBindings(clips, muscles, unique, map);
    std::sort(unique.begin(), unique.end(), CompareSetBindings);
    // Sorting moved the entries, so the indices stored during collection are stale; MapClipCurves
    // would otherwise pick the wrong entries.
    for (size_t i = 0; i < unique.size(); ++i)
        map[unique[i].binding] = i;
    ValueCounts counts;
    AssignValues(unique, counts);

    std::vector<GenericBinding> floats;
    std::vector<GenericBinding> pptrs;
    std::vector<TransformBinding> transforms;
    std::vector<float> constants;
    size_t firstConstantTransform = 0;
    // Splits the union while keeping its order, so position k in floats or pptrs is also that
    // binding's value index.
    for (const UniqueBinding& entry : unique)
    {
        const GenericBinding& binding = entry.binding;
        if (IsTransform(binding))
        {
            transforms.push_back({binding.path, int32_t(binding.attribute)});
            // Ends up one past the last animated transform: two animated and one constant give 2.
            // It is 0 if none is animated and equals the transform count if none is constant.
            if (entry.state == kBindingAnimated)
                firstConstantTransform = transforms.size();
            else
                constants.insert(constants.end(), entry.constants, entry.constants + CurveCountOfBinding(binding));
        }
        else if (binding.isPPtrCurve)
            pptrs.push_back(binding);
        else if (!IsMuscleCurve(binding))
            floats.push_back(binding);
    }

    for (uint32_t j = 0; j < clipCount; ++j)
    {
        if (muscles[j] != nullptr)
            MapClipCurves(set->clips[j], *clips[j], *muscles[j], unique, map, counts, allocator);
    }

    AnimationSetBindings* bindings
        = static_cast<AnimationSetBindings*>(allocator.Allocate(sizeof(AnimationSetBindings), 8));
    *bindings = {floats.size(), CopyToAllocator(floats, allocator), pptrs.size(), CopyToAllocator(pptrs, allocator),
        firstConstantTransform, transforms.size(), CopyToAllocator(transforms, allocator), constants.size(),
        CopyToAllocator(constants, allocator), set};
    set->valueConstant = BuildValueConstant(*bindings, unique, allocator);

    // Animator float curves named by a parameter drive it; a later curve replaces an earlier one.
    for (size_t k = 0; parameters != nullptr && k < floats.size(); ++k)
    {
        if (floats[k].classID != kSetAnimatorClassID)
            continue;
        // The parameter is found by the curve's attribute, and what gets stored is the float's
        // index k, not a clip's curve index.
        const int32_t parameter = FindValueIndex(parameters, floats[k].attribute);
        if (parameter != -1)
            set->parameterCurveIndex[parameter] = int32_t(k);
    }
    const int32_t gravity = FindValueIndex(set->valueConstant, AnimationNameHash("GravityWeight"));
    // Stores the slot within the value's own type, not the position in m_ValueArray. The two agree
    // for floats, which come first; after 3 floats, a reference at position 4 has slot 1.
    set->gravityWeightIndex = gravity != -1 ? int32_t(set->valueConstant->m_ValueArray[gravity].m_Index) : -1;
    return bindings;
}

AnimationSetBindings* CreateClipOnlyAnimationSetBindings(
    AnimationClip* const* clips, uint32_t clipCount, animrt::memory::Allocator& allocator)
{
    return BuildAnimationSetBindings(clips, clipCount, 1, nullptr, allocator);
}

AnimationSetBindings* CreateAnimationSetBindingsFromClips(const ControllerConstant* controller,
    AnimationClip* const* clips, uint32_t clipCount, animrt::memory::Allocator& allocator)
{
    if (controller == nullptr)
        return nullptr;
    AnimationSetBindings* bindings = BuildAnimationSetBindings(
        clips, clipCount, controller->m_LayerArray.count, controller->m_Values.Get(), allocator);
    // Runs last because it reads the value constant and layer count of the finished set.
    BuildLayerMasks(*controller, *bindings->animationSet, allocator);
    return bindings;
}

AnimationSetBindings* CreateAnimationSetBindings(const ControllerConstant* controller,
    const dynamic_array<PPtr<AnimationClip>>& clipReferences, animrt::memory::Allocator& allocator)
{
    dynamic_array<AnimationClip*> clips(kMemDynamicArray);
    clips.reserve(clipReferences.size());
    // A reference that resolves to null is still added, so clip indices keep matching the
    // reference indices.
    for (const PPtr<AnimationClip>& reference : clipReferences)
        clips.push_back(static_cast<AnimationClip*>(reference));
    return CreateAnimationSetBindingsFromClips(controller, clips.data(), uint32_t(clips.size()), allocator);
}

void DestroyAnimationSetBindings(AnimationSetBindings* bindings, animrt::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Empty lists were stored as null, so Deallocate may be given null here. The struct goes last
    // because its fields are read until then.
    allocator.Deallocate(bindings->floatBindings);
    allocator.Deallocate(bindings->pptrBindings);
    allocator.Deallocate(bindings->transformBindings);
    allocator.Deallocate(bindings->constantValues);
    DestroyAnimationSet(bindings->animationSet, allocator);
    allocator.Deallocate(bindings);
}
