/*
 * Allocates three records from the chain and links them from the inside out: binding into clip,
 * clip into muscle clip.
 */
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"

ClipMuscleConstant* CreateDefaultMuscleClip(animrt::memory::ChainedAllocator& allocator)
{
    ClipMuscleConstant* muscleClip = blob::NewRecord<ClipMuscleConstant>(allocator);
    Clip* clip = blob::NewRecord<Clip>(allocator);
    clip->m_Binding.Set(blob::NewRecord<ValueArrayConstant>(allocator));
    muscleClip->m_Clip.Set(clip);
    return muscleClip;
}
