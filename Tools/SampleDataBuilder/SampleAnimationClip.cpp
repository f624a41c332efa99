#include "Tools/SampleDataBuilder/SampleAnimationClip.h"

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/MuscleClip/MuscleClipField.h"
#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"

#include <cstring>

namespace
{
// The sprite renderer's binding kind among the registered animation bindings.
constexpr uint8_t kSpriteRendererBinding = 23;
constexpr float kSpriteClipLength = 0.5f;

uint32_t NameHash(const char* name)
{
    return CRCDone(UpdateCRC32(CRCBegin(), name, std::strlen(name)));
}

void BuildMuscleClip(AnimationClip& clip)
{
    animrt::memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
    ClipMuscleConstant* muscle = CreateDefaultMuscleClip(allocator);
    muscle->m_StartTime = 0.0f;
    muscle->m_StopTime = kSpriteClipLength;
    muscle->m_LoopTime = true;
    Clip& curves = *muscle->m_Clip;
    // Object 0 of the clip's list for the whole clip.
    float* constant = blob::NewElements<float>(allocator, 1);
    constant[0] = 0.0f;
    curves.m_ConstantClip.data.Set(constant, 1);
    ValueConstant* value = blob::NewElements<ValueConstant>(allocator, 1);
    *value = ValueConstant {NameHash("m_Sprite"), 0, kFloatType, 0};
    curves.m_Binding->m_ValueArray.Set(value, 1);
    clip.SetMuscleClip(muscle, UsedAllocatorBytes(allocator));
}
} // namespace

uint32_t UsedAllocatorBytes(const animrt::memory::ChainedAllocator& allocator)
{
    size_t used = 0;
    for (const auto* block = allocator.GetHead(); block != nullptr; block = block->next)
        used += block == allocator.GetTail() ? size_t(allocator.GetCursor() - block->dataStart) : block->usableSize;
    return uint32_t(used);
}

AnimationClip* CreateSampleSpriteClip(SampleDataSession& session, Sprite& sprite)
{
    AnimationClip* clip = session.Create<AnimationClip>();
    if (clip == nullptr)
        return nullptr;
    clip->SetName(kSampleSpriteClipName);
    clip->m_SampleRate = kSampleSpriteClipSampleRate;
    PPtrCurve spriteCurve;
    spriteCurve.attribute = "m_Sprite";
    spriteCurve.classID = kSpriteRendererClassID;
    spriteCurve.curve.push_back(PPtrKeyframe {0.0f, PPtr<Object>(&sprite)});
    spriteCurve.curve.push_back(PPtrKeyframe {kSpriteClipLength, PPtr<Object>(&sprite)});
    clip->m_PPtrCurves.push_back(spriteCurve);
    AnimationEvent loop;
    loop.time = kSpriteClipLength;
    loop.functionName = "OnSpriteClipLoop";
    clip->m_Events.push_back(loop);

    BuildMuscleClip(*clip);
    GenericBinding binding;
    binding.path = 0; // the animated object itself
    binding.attribute = 0; // the sprite binding's only property
    binding.classID = kSpriteRendererClassID;
    binding.customType = kSpriteRendererBinding;
    binding.isPPtrCurve = 1;
    clip->m_ClipBindingConstant.genericBindings.push_back(binding);
    clip->m_ClipBindingConstant.pptrCurveMapping.push_back(PPtr<Object>(&sprite));
    return clip;
}
