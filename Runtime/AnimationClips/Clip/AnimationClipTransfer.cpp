// The stored form of AnimationClip, version 6: the name, then
//   m_Legacy, m_Compressed, m_UseHighQualityCurve, Align,
//   m_RotationCurves, m_CompressedRotationCurves (one of the two holds the rotations),
//   m_EulerCurves, m_PositionCurves, m_ScaleCurves, m_FloatCurves, m_PPtrCurves,
//   m_SampleRate, m_WrapMode, m_Bounds, m_MuscleClipSize, m_MuscleClip, m_ClipBindingConstant,
//   m_Events.
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/Evaluation/GraphPinNames.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/MeshRendering/Compression/CompressedAnimationCurve.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/Serialization/AnimationCurveTransfer.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cstring>

namespace
{
constexpr int kClipVersion = 6;
constexpr TransferMetaFlags kMetaNotEditable = 0x10;

using CompressedCurves = dynamic_array<CompressedAnimationCurve>;

// Tested with if constexpr, so a branch that calls methods of one transfer kind is not compiled
// for the others.
template<class Kind> constexpr bool kIsTreeBuild = std::is_same_v<Kind, TypeTreeBuildTransfer>;
template<class Kind> constexpr bool kIsTreeRead = std::is_same_v<Kind, TypeTreeReadTransfer>;
template<class Kind> constexpr bool kIsRemap = std::is_same_v<Kind, PPtrRemapTransfer>;

// Older clips named the root-motion curves of a generic clip "MotionT"/"MotionQ".
void RenameMotionCurvesToRoot(dynamic_array<FloatCurve>& curves)
{
    static const char* const kRenames[][2]
        = {{"MotionT.x", "RootT.x"}, {"MotionT.y", "RootT.y"}, {"MotionT.z", "RootT.z"}, {"MotionQ.x", "RootQ.x"},
            {"MotionQ.y", "RootQ.y"}, {"MotionQ.z", "RootQ.z"}, {"MotionQ.w", "RootQ.w"}};
    for (FloatCurve& curve : curves)
    {
        if (curve.classID != kAnimatorClassID)
            continue;
        for (const auto& rename : kRenames)
        {
            if (std::strcmp(curve.attribute.c_str(), rename[0]) == 0)
            {
                curve.attribute = rename[1];
                break;
            }
        }
    }
}

// Reads a stored vector of compressed curves; false when the stored data lacks the field.
bool ReadCompressedCurvesByName(TypeTreeReadTransfer& transfer, CompressedCurves& compressed)
{
    // A field that is not found has opened nothing, so this return skips EndTransfer.
    if (transfer.BeginTransfer("m_CompressedRotationCurves", CommonString::kVector, nullptr, true) == kNotFound)
        return false;
    int32_t count = 0;
    if (transfer.BeginArrayTransfer("Array", "Array", count))
    {
        compressed.resize_initialized(size_t(count));
        for (CompressedAnimationCurve& curve : compressed)
            transfer.Transfer(curve, "data");
        transfer.EndArrayTransfer();
    }
    transfer.EndTransfer();
    return true;
}

// One curve that fails its check rejects the whole set, so DecompressRotationCurves gets either
// checked curves or none; an empty set passes.
bool AreConsistent(const CompressedCurves& compressed)
{
    for (const CompressedAnimationCurve& curve : compressed)
    {
        if (!curve.IsConsistent())
            return false;
    }
    return true;
}
} // namespace

RADIR_IMPLEMENT_RUN_TRANSFER(AnimationClip)

// Which field carries the rotations: 4 for an uncompressed clip, 5 (compressed, and absent when
// the transfer leaves compressed curves out) for a compressed one. The other is an empty vector.
template<class TransferFunction> void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    // Remapping concerns object references, and a rotation curve, a path with quaternion keys,
    // holds none.
    if constexpr (kIsRemap<TransferFunction>)
        return;
    else
    {
        const bool compressedAbsent = m_Compressed && (transfer.GetFlags() & kTransferSkipCompressedCurves) != 0;
        // Takes or gives the empty m_RotationCurves of a compressed clip, so the field keeps its
        // place in the layout and the member is left alone.
        dynamic_array<QuaternionCurve> emptyRotations(kMemTempAlloc);
        CompressedCurves compressed(kMemTempAlloc);
        if constexpr (TransferFunction::kIsReading)
        {
            bool found = !compressedAbsent;
            if constexpr (kIsTreeRead<TransferFunction>)
            {
                transfer.Transfer(
                    m_Compressed ? emptyRotations : m_RotationCurves, "m_RotationCurves", kMetaHideInEditor);
                // Found by name, so an uncompressed clip can pass over the field; a compressed one
                // stored without it leaves m_RotationCurves as it was.
                if (m_Compressed && !compressedAbsent)
                    found = ReadCompressedCurvesByName(transfer, compressed);
            }
            else
            {
                transfer.Transfer(
                    m_Compressed ? emptyRotations : m_RotationCurves, "m_RotationCurves", kMetaHideInEditor);
                // Read here even for an uncompressed clip, whose empty vector was stored all the
                // same; skipping it would shift the fields that follow.
                if (!compressedAbsent)
                    transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHideInEditor);
            }
            if (m_Compressed && found)
            {
                // Damage is only noted here, so the remaining fields are still read; Transfer
                // clears the clip at its end.
                if (AreConsistent(compressed))
                    DecompressRotationCurves(compressed);
                else
                    m_DamagedLoad = true;
            }
        }
        else
        {
            // Building a type tree needs the field's type and not its contents, so the compression
            // work is skipped.
            if (m_Compressed && !kIsTreeBuild<TransferFunction>)
                CompressRotationCurves(compressed);
            transfer.Transfer(m_Compressed ? emptyRotations : m_RotationCurves, "m_RotationCurves", kMetaHideInEditor);
            if (!compressedAbsent)
                transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHideInEditor);
        }
    }
}

// Stored clips of version 4 and 5, read through their type trees.
template<class TransferFunction> void AnimationClip::ReadLegacyLayout(TransferFunction& transfer)
{
    if constexpr (kIsTreeRead<TransferFunction>)
    {
        // Runs after m_FloatCurves was read and before the muscle clip is, so on a fresh object
        // the curve names alone decide whether the clip is human; a human clip keeps its Motion
        // names.
        if (transfer.IsStoredVersionAtMost(4) && !IsHumanMotion())
            RenameMotionCurvesToRoot(m_FloatCurves);
        if (transfer.IsStoredVersionAtMost(5))
        {
            int32_t animationType = 1;
            transfer.Transfer(animationType, "m_AnimationType");
            // Replaces the m_Legacy that Transfer took earlier: a stored type of 1 gives true, 2
            // gives false.
            m_Legacy = animationType == 1;
        }
    }
}

// The order of the calls is the stored layout, so a field moved here moves in the data. Reading
// depends on it too: m_Compressed must come before the rotations it selects, the float curves
// before ReadLegacyLayout renames them, and the muscle clip before bindings are derived from it.
template<class TransferFunction> void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClipVersion);
    m_DamagedLoad = false;
    transfer.Transfer(m_Legacy, "m_Legacy");
    transfer.Transfer(m_Compressed, "m_Compressed", kMetaNotEditable);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kMetaNotEditable);
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_EulerCurves, "m_EulerCurves", kMetaHideInEditor);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kMetaHideInEditor);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kMetaHideInEditor);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaHideInEditor);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kMetaHideInEditor);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    AABBTransferProxy bounds {m_Bounds};
    transfer.Transfer(bounds, "m_Bounds");
    ReadLegacyLayout(transfer);
    if (!TransferMuscleClipFields(transfer, m_MuscleClipSize, m_MuscleClip, m_Allocator))
        m_DamagedLoad = true;
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    // Appends to the list just read, from the muscle clip read before it, so it can stand no
    // earlier.
    if constexpr (kIsTreeRead<TransferFunction>)
        AppendBindingsFromMuscleClip();
    transfer.Transfer(m_Events, "m_Events", kMetaHideInEditor);
    if constexpr (TransferFunction::kIsReading)
    {
        // Three separate signs of damage: a check failed on the way, the reader ran past its data,
        // or the bindings claim more curves than the muscle clip has.
        if (m_DamagedLoad || transfer.GetCursor().IsOutOfBounds() || !CheckBindingsFitCurves())
            ClearAfterDamagedLoad();
    }
}

// Older data kept only the muscle clip's value table: each value (or run of 3 or 4 transform
// values) becomes one binding.
void AnimationClip::AppendBindingsFromMuscleClip()
{
    if (m_MuscleClip == nullptr || m_MuscleClip->m_Clip.Get() == nullptr)
        return;
    const ValueArrayConstant* values = m_MuscleClip->m_Clip->m_Binding.Get();
    if (values == nullptr)
        return;
    // A transform channel is recognized by its x component alone; the y, z and w values after it
    // are stepped over as part of the same binding.
    const uint32_t positionKey = GetGraphPinID(kGraphPinPositionX);
    const uint32_t rotationKey = GetGraphPinID(kGraphPinQuaternionX);
    const uint32_t scaleKey = GetGraphPinID(kGraphPinScaleX);
    for (uint32_t i = 0; i < values->m_ValueArray.count;)
    {
        const ValueConstant& value = values->m_ValueArray[i];
        GenericBinding binding;
        if (value.m_TypeID == positionKey || value.m_TypeID == rotationKey || value.m_TypeID == scaleKey)
        {
            // For a transform value m_ID is the path; in the other branch the same field gives the
            // attribute.
            binding.path = value.m_ID;
            binding.classID = kTransformClassID;
            binding.attribute = value.m_TypeID == positionKey ? GenericBinding::kBindTransformPosition
                : value.m_TypeID == rotationKey               ? GenericBinding::kBindTransformRotation
                                                              : GenericBinding::kBindTransformScale;
        }
        else
        {
            binding.attribute = value.m_ID;
            binding.classID = kAnimatorClassID;
        }
        // The curve count follows from the class and attribute just set, so it is asked for after
        // them. Position x y z, quaternion x y z w and one float start bindings at values 0, 3 and
        // 7.
        i += binding.GetCurveCount();
        m_ClipBindingConstant.genericBindings.push_back(binding);
    }
}

// A binding takes its curves in order; one whose curves lie past the muscle clip's would make the
// binding code read past the sampled values.
bool AnimationClip::CheckBindingsFitCurves() const
{
    const dynamic_array<GenericBinding>& bindings = m_ClipBindingConstant.genericBindings;
    if (bindings.empty())
        return true;
    // Without a clip the count is 0, so bindings that need curves then fail.
    const Clip* clip = m_MuscleClip != nullptr ? m_MuscleClip->m_Clip.Get() : nullptr;
    const uint64_t curveCount = clip != nullptr ? GetClipCurveCount(*clip) : 0;
    // Summed in 64 bits, so that many bindings cannot wrap round to a small total. With 8 curves,
    // a position and a rotation (3 + 4 = 7) fit; a scale on top makes 10 and fails.
    uint64_t used = 0;
    for (const GenericBinding& binding : bindings)
        used += binding.GetCurveCount();
    return used <= curveCount;
}

void AnimationClip::ClearAfterDamagedLoad()
{
    const CoreString message
        = FormatString("AnimationClip '%s' has damaged data and was loaded as an empty clip.", GetName());
    RADIR_LOG_ERROR_OBJECT(message.c_str(), int(GetInstanceID()));
    m_RotationCurves.clear_dealloc();
    m_EulerCurves.clear_dealloc();
    m_PositionCurves.clear_dealloc();
    m_ScaleCurves.clear_dealloc();
    m_FloatCurves.clear_dealloc();
    m_PPtrCurves.clear_dealloc();
    m_Events.clear_dealloc();
    ReleaseMuscleClip();
    // Must follow ReleaseMuscleClip, whose Reset would free it. The size stays 0, so
    // GetMuscleClipConstant returns null while GetDuration and the speed queries read this
    // default.
    m_MuscleClip = CreateDefaultMuscleClip(m_Allocator);
    m_DamagedLoad = false;
}
