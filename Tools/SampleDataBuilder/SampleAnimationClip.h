#pragma once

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

// The bytes a blob's records take in its allocator: the size a load reserves for it.
uint32_t UsedAllocatorBytes(const animrt::memory::ChainedAllocator& allocator);
