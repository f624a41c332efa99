/*
 * Keeps what sampling a muscle clip needs in one record and moves it through the different
 * transfer kinds with a single Transfer method. Poses, times and flags lie in the record itself,
 * while the curves, the value deltas and the reference pose are reached through an OffsetPtr or a
 * BlobArray. TransferMuscleClipFields creates the record when there is none and transfers it;
 * after a read it also checks the curves behind m_Clip. The calls in Transfer set the order in
 * which fields are written, so adding, moving or dropping one changes the stored format.
 */
#pragma once

#include "Runtime/AnimationCore/MuscleClip/Clip.h"
#include "Runtime/AnimationCore/MuscleClip/HumanPose.h"
#include "Runtime/AnimationCore/MuscleClip/ValueDelta.h"

#include <algorithm>

// The compiled, sampling-ready form of an animation clip: one relocatable blob in the clip's
// chained allocator.
struct ClipMuscleConstant
{
    // One entry per entry of the muscle and curve name table.
    static constexpr size_t kIndexCount = 155;

    HumanPose m_DeltaPose;
    animrt::math::xform m_StartX;
    animrt::math::xform m_LeftFootStartX;
    animrt::math::xform m_RightFootStartX;
    animrt::math::float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    int32_t m_IndexArray[kIndexCount];
    BlobArray<ValueDelta> m_ValueArrayDelta;
    BlobArray<float> m_ValueArrayReferencePose;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    // The only flag that defaults to true, so zero-filled memory is not a default record: the
    // constructor has to run.
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    // A plain int array would start out indeterminate. -1 cannot be taken for an index, whereas 0
    // could.
    ClipMuscleConstant() { std::fill(std::begin(m_IndexArray), std::end(m_IndexArray), -1); }

    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(m_StartX, "m_StartX");
        transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
        transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
        blob::TransferPtr(transfer, m_Clip, "m_Clip");
        transfer.Transfer(m_StartTime, "m_StartTime");
        transfer.Transfer(m_StopTime, "m_StopTime");
        transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(m_Level, "m_Level");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
        blob::TransferFixedArray(transfer, m_IndexArray, "m_IndexArray");
        blob::TransferArray(transfer, m_ValueArrayDelta, "m_ValueArrayDelta");
        blob::TransferArray(transfer, m_ValueArrayReferencePose, "m_ValueArrayReferencePose");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Transfer(m_LoopTime, "m_LoopTime");
        transfer.Transfer(m_LoopBlend, "m_LoopBlend");
        // The copy has to come after m_LoopBlend is read, or it would take the value the flag had
        // before. A version 1 clip stored with m_LoopBlend true ends up with both flags true; from
        // version 2 on, each flag keeps its own stored value.
        if constexpr (blob::kIsTypeTreeRead<TransferFunction>)
        {
            // Version 1 had one flag for both.
            if (transfer.IsStoredVersionAtMost(1))
                m_LoopTime = m_LoopBlend;
        }
        transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
        transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
        transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
        transfer.Align();
    }
};
// The 16 comes from float4, so memory for this record has to start on a 16-byte boundary.
static_assert(alignof(ClipMuscleConstant) == 16);
