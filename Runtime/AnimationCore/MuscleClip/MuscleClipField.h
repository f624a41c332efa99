#pragma once

#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"

// A muscle clip with every record its structure calls for, in the defaults of a clip that never
// had one.
ClipMuscleConstant* CreateDefaultMuscleClip(animrt::memory::ChainedAllocator& allocator);

// The clip's two muscle-clip fields, "m_MuscleClipSize" then "m_MuscleClip", in any transfer kind.
// The readers and the writer create a missing muscle clip after reserving its stored size, so a
// clip loaded from data sits in one block; a clip that has one is read in place. Data that ends
// early (the cursor has reported the damage) or curves the sampler cannot read within the clip
// leave the default muscle clip, and the readers then answer false.
template<class TransferFunction>
bool TransferMuscleClipFields(TransferFunction& transfer, uint32_t& muscleClipSize, ClipMuscleConstant*& muscleClip,
    animrt::memory::ChainedAllocator& allocator)
{
    if constexpr (blob::kIsTreeBuild<TransferFunction>)
    {
        transfer.Transfer(muscleClipSize, "m_MuscleClipSize");
        ClipMuscleConstant described;
        transfer.Transfer(described, "m_MuscleClip");
    }
    else if constexpr (!blob::kIsRemap<TransferFunction>)
    {
        void* const previous = transfer.GetUserData();
        transfer.SetUserData(static_cast<animrt::memory::Allocator*>(&allocator));
        transfer.Transfer(muscleClipSize, "m_MuscleClipSize");
        if (muscleClip == nullptr)
        {
            allocator.Reserve(blob::ReservableBlobSize(transfer, muscleClipSize));
            muscleClip = blob::NewRecord<ClipMuscleConstant>(allocator);
        }
        transfer.Transfer(*muscleClip, "m_MuscleClip");
        if constexpr (TransferFunction::kIsReading)
        {
            if (transfer.GetCursor().IsOutOfBounds() || (muscleClip->m_Clip.Get() != nullptr && !CheckClipCurves(*muscleClip->m_Clip)))
            {
                allocator.Reset();
                muscleClip = CreateDefaultMuscleClip(allocator);
                transfer.SetUserData(previous);
                return false;
            }
        }
        transfer.SetUserData(previous);
    }
    return true;
}
