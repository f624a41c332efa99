/*
 * Builds two looping clips in memory, both holding their motion twice: as source curves with keys,
 * and as a compiled muscle clip with generic bindings. Both creators follow the same order: source
 * curves first, then a builder that allocates the compiled data from the clip's own allocator,
 * then the bindings and the object list. The compiled side carries no object pointers, only float
 * indices into that list. Columns, bindings and list entries are therefore matched by position,
 * and a change to one has to be made in the others too.
 */
#include "Tools/SampleDataBuilder/SampleAnimationClip.h"

#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"

#include <cmath>
#include <cstring>

namespace
{
// The sprite renderer's binding kind among the registered animation bindings.
constexpr uint8_t kSpriteRendererBinding = 23;
// Serves as the muscle clip's stop time, the second key's time and the event's time, so the three
// stay equal.
constexpr float kSpriteClipLength = 0.5f;

uint32_t NameHash(const char* name)
{
    return CRCDone(UpdateCRC32(CRCBegin(), name, std::strlen(name)));
}

// Compiles the sprite curve to one constant float, 0, which is an index into the object list.
// CreateSampleSpriteClip has to push the sprite as that list's first entry.
void BuildMuscleClip(AnimationClip& clip)
{
    // The records come from the clip's own allocator because the size passed to SetMuscleClip is
    // measured over that allocator.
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
    // Stays last: the byte count is read here, so a record allocated afterwards would be missing
    // from the size.
    clip.SetMuscleClip(muscle, UsedAllocatorBytes(allocator));
}
} // namespace

// Walks the allocator's block chain. Blocks before the tail count with their full usable size,
// even if their end was left unfilled, and the tail counts up to its cursor. A 1024-byte block
// followed by a tail filled to 100 bytes gives 1124; a chain with no head gives 0.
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
    // No path is set, which places the curve on the animated object itself and agrees with the
    // binding's path 0 below.
    PPtrCurve spriteCurve;
    spriteCurve.attribute = "m_Sprite";
    spriteCurve.classID = kSpriteRendererClassID;
    spriteCurve.curve.push_back(PPtrKeyframe {0.0f, PPtr<Object>(&sprite)});
    // The second key repeats the sprite to stretch the curve over the whole length. As the value
    // never changes, a single constant is enough in the compiled clip.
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
    // Entry 0 of the object list, the one the constant curve's 0 selects.
    clip->m_ClipBindingConstant.pptrCurveMapping.push_back(PPtr<Object>(&sprite));
    return clip;
}

namespace
{
// Gives the key the same slope on both sides, so the curve passes through it without a kink.
Keyframe Key(float time, float value, float slope)
{
    Keyframe key(time, value);
    key.inSlope = slope;
    key.outSlope = slope;
    return key;
}

// A half-open range: samples 91 to 105 blink, 15 of them, which is a quarter of a second at 60
// samples per second.
bool SwayBlinks(int32_t sample)
{
    return sample >= kSampleSwayBlinkFirstSample && sample < kSampleSwayBlinkEndSample;
}

// Every curve sampled at each 1 / rate step from 0 to the clip's length, frame after frame; the
// sprite curve, when there is one, as its object index (0 the sprite, 1 none).
void BuildSwayMuscleClip(AnimationClip& clip, AnimationCurve& x, AnimationCurve& alpha, bool withSprite)
{
    animrt::memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
    ClipMuscleConstant* muscle = CreateDefaultMuscleClip(allocator);
    muscle->m_StartTime = 0.0f;
    muscle->m_StopTime = kSampleSwayClipLength;
    muscle->m_LoopTime = true;
    DenseClip& dense = muscle->m_Clip->m_DenseClip;
    const uint32_t kCurves = withSprite ? 5 : 4; // position x, y, z, alpha, then the sprite
    // 2 s at 60 samples per second is 120 steps, and the extra sample covers the end time, giving
    // 121. Rounding first keeps a product just under a whole number from losing a frame in the
    // cast.
    const int32_t frames = int32_t(std::lround(kSampleSwayClipLength * kSampleSwayClipSampleRate)) + 1;
    float* samples = blob::NewElements<float>(allocator, uint32_t(frames) * kCurves);
    for (int32_t frame = 0; frame < frames; ++frame)
    {
        // Computed from the frame number rather than summed up, so rounding errors do not
        // accumulate; frame 120 lands on 2 s.
        const float time = float(frame) / kSampleSwayClipSampleRate;
        // Samples are stored row by row. With the sprite column, frame 91 starts at 455 and its
        // sprite index is element 459.
        float* row = samples + size_t(frame) * kCurves;
        row[0] = x.Evaluate(time);
        row[1] = 0.0f;
        row[2] = 0.0f;
        row[3] = alpha.Evaluate(time);
        if (withSprite)
            row[4] = SwayBlinks(frame) ? 1.0f : 0.0f;
    }
    dense.m_SampleArray.Set(samples, uint32_t(frames) * kCurves);
    // Frame count times curve count has to equal the length of the sample array, here 121 * 5 =
    // 605 with a sprite and 484 without.
    dense.m_FrameCount = frames;
    dense.m_CurveCount = kCurves;
    dense.m_SampleRate = kSampleSwayClipSampleRate;
    dense.m_BeginTime = 0.0f;
    clip.SetMuscleClip(muscle, UsedAllocatorBytes(allocator));
}
} // namespace

// The slope, 4 / 2 = 2 units per second, equals the rise between the two keys, which is what makes
// the cubic segment a straight line. A different slope would bend it.
AnimationCurve SampleSwayXCurve()
{
    AnimationCurve curve;
    const float slope = 4.0f / kSampleSwayClipLength;
    curve.AddKey(Key(0.0f, -2.0f, slope));
    curve.AddKey(Key(kSampleSwayClipLength, 2.0f, slope));
    return curve;
}

// Zero slopes flatten the curve at its keys: at 0.5 s alpha is halfway, 0.6. Both ends are 1, so
// the fade has no jump where the clip loops.
AnimationCurve SampleSwayAlphaCurve()
{
    AnimationCurve curve;
    curve.AddKey(Key(0.0f, 1.0f, 0.0f));
    curve.AddKey(Key(0.5f * kSampleSwayClipLength, 0.2f, 0.0f));
    curve.AddKey(Key(kSampleSwayClipLength, 1.0f, 0.0f));
    return curve;
}

// A null sprite is allowed and drops the swap everywhere at once: the source curve, the fifth
// sample column, the binding and the object list. Returns null when the clip cannot be created or
// there is no binding cache, which the colour binding needs.
AnimationClip* CreateSampleSwayClip(SampleDataSession& session, Sprite* sprite)
{
    AnimationClip* clip = session.Create<AnimationClip>();
    AnimationBindingCache* cache = GetAnimationBindingCache();
    if (clip == nullptr || cache == nullptr)
        return nullptr;
    clip->SetName(kSampleSwayClipName);
    clip->m_SampleRate = kSampleSwayClipSampleRate;
    AnimationCurve x = SampleSwayXCurve();
    AnimationCurve alpha = SampleSwayAlphaCurve();

    Vector3Curve position;
    position.path = kSampleSwayTargetPath;
    // Widens the scalar keys to vectors. The slopes are copied as well, so the x component keeps
    // the straight line that the dense samples are taken from.
    for (int i = 0; i < x.GetKeyCount(); ++i)
    {
        const Keyframe& key = x.GetKey(i);
        KeyframeTpl<Vector3f> key3(key.time, Vector3f(key.value, 0.0f, 0.0f));
        key3.inSlope = Vector3f(key.inSlope, 0.0f, 0.0f);
        key3.outSlope = Vector3f(key.outSlope, 0.0f, 0.0f);
        position.curve.AddKey(key3);
    }
    clip->m_PositionCurves.push_back(position);
    FloatCurve fade;
    fade.path = kSampleSwayTargetPath;
    fade.attribute = "m_Color.a";
    fade.classID = kSpriteRendererClassID;
    fade.curve = alpha;
    clip->m_FloatCurves.push_back(fade);

    if (sprite != nullptr)
    {
        PPtrCurve swap;
        swap.path = kSampleSwayTargetPath;
        swap.attribute = "m_Sprite";
        swap.classID = kSpriteRendererClassID;
        swap.curve.push_back(PPtrKeyframe {0.0f, PPtr<Object>(sprite)});
        // The key times are sample numbers divided by the rate, so the source curve switches on
        // the same samples as SwayBlinks: 91 / 60 is about 1.517 s and 106 / 60 about 1.767 s.
        swap.curve.push_back(
            PPtrKeyframe {float(kSampleSwayBlinkFirstSample) / kSampleSwayClipSampleRate, PPtr<Object>()});
        swap.curve.push_back(
            PPtrKeyframe {float(kSampleSwayBlinkEndSample) / kSampleSwayClipSampleRate, PPtr<Object>(sprite)});
        clip->m_PPtrCurves.push_back(swap);
    }

    BuildSwayMuscleClip(*clip, x, alpha, sprite != nullptr);
    // The bindings are pushed in the order of the sample columns: the position takes three, then
    // alpha, then the sprite.
    GenericBinding move;
    move.path = AnimationNameHash(kSampleSwayTargetPath);
    move.attribute = 1; // the local position
    move.classID = kTransformClassID;
    clip->m_ClipBindingConstant.genericBindings.push_back(move);
    clip->m_ClipBindingConstant.genericBindings.push_back(
        CreateGenericBinding(*cache, kSampleSwayTargetPath, kSpriteRendererClassID, 0, "m_Color.a", false));
    if (sprite != nullptr)
    {
        GenericBinding swap;
        swap.path = AnimationNameHash(kSampleSwayTargetPath);
        swap.attribute = 0; // the sprite binding's only property
        swap.classID = kSpriteRendererClassID;
        swap.customType = kSpriteRendererBinding;
        swap.isPPtrCurve = 1;
        clip->m_ClipBindingConstant.genericBindings.push_back(swap);
        // The order gives the indices their meaning: 0 is the sprite and 1 is none, as written by
        // BuildSwayMuscleClip.
        clip->m_ClipBindingConstant.pptrCurveMapping.push_back(PPtr<Object>(sprite));
        clip->m_ClipBindingConstant.pptrCurveMapping.push_back(PPtr<Object>());
    }
    return clip;
}
