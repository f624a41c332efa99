#pragma once

#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"

#include <cstdint>

class AnimationClip;
class SampleDataSession;
class Sprite;

namespace animrt::memory
{
class ChainedAllocator;
}

inline constexpr const char* kSampleSpriteClipName = "TestPatternBlink";
inline constexpr int64_t kSampleSpriteClipPathID = 5;
inline constexpr float kSampleSpriteClipSampleRate = 12.0f;

// A looping clip that sets a sprite renderer's sprite: one object-reference curve ("m_Sprite" of
// class 212 on the animated object itself) keyed at 0 and 0.5 s, an event at 0.5 s
// ("OnSpriteClipLoop") and the compiled muscle clip the Animator samples: one constant curve whose
// value indexes the clip's object list, bound to the sprite renderer.
AnimationClip* CreateSampleSpriteClip(SampleDataSession& session, Sprite& sprite);

inline constexpr const char* kSampleSwayClipName = "SpriteSway";
inline constexpr int64_t kSampleSwayClipPathID = 12;
inline constexpr const char* kSampleSwayTargetPath = "Swayer";
inline constexpr float kSampleSwayClipLength = 2.0f;
inline constexpr float kSampleSwayClipSampleRate = 60.0f;

// The sway's source curves: the child's local x straight from -2 to 2 over the clip, and its
// sprite's alpha easing from 1 down to 0.2 at the middle and back.
AnimationCurve SampleSwayXCurve();
AnimationCurve SampleSwayAlphaCurve();

// The sway's sprite swap: from dense sample kSampleSwayBlinkFirstSample to the one before
// kSampleSwayBlinkEndSample the child's sprite renderer shows no sprite, the clip's sprite before
// and after. Both edges lie between the samples of a 30 Hz frame, so no frame sits on a seam.
inline constexpr int32_t kSampleSwayBlinkFirstSample = 91;
inline constexpr int32_t kSampleSwayBlinkEndSample = 106;

// A looping clip on the Animator's child kSampleSwayTargetPath: its Transform's local position
// (x from SampleSwayXCurve, y and z 0), its SpriteRenderer's "m_Color.a" from
// SampleSwayAlphaCurve and, given a sprite, its "m_Sprite" swapped to none and back (above),
// kept as source curves and compiled into dense samples at kSampleSwayClipSampleRate (the curves
// evaluated at each sample time; the sprite curve as the index into the clip's object list).
AnimationClip* CreateSampleSwayClip(SampleDataSession& session, Sprite* sprite);

// The bytes a blob's records take in its allocator: the size a load reserves for it.
uint32_t UsedAllocatorBytes(const animrt::memory::ChainedAllocator& allocator);
