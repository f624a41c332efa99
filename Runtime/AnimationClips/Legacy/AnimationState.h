#pragma once

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/ObjectModel/ListNode.h"

#include <cstdint>
#include <utility>

class Transform;
namespace Radir
{
class Component;
}

// Wrap modes shared by legacy clips, components and states.
enum LegacyWrapMode : int32_t
{
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapClampForever = 8,
};

// The sample time inside [start, stop] that a wrap mode gives for an unbounded play time. An empty
// range (stop = start) gives its start for the wrapping modes rather than dividing by its length.
float WrapTime(const AnimationClip::Range& range, int32_t mode, float t);

// One playable clip of a legacy Animation: its time, speed, weight, layer, wrap mode and fade, and
// which of the component's bound curves its clip feeds (`curveSlots`, indexed like them).
//
// Threads: main thread only.
class AnimationState
{
public:
    enum Flags : uint16_t
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kAutoDestroy = 0x8,
        kOwnsCurveSlots = 0x10,
        kEndFadeStarted = 0x20,
        kMarkedForDeletion = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        kTimeWasSet = 0x200,
        kEventSeekMissed = 0x400,
    };
    // Bits OR-ed into the owning component's rebuild flags.
    enum DirtyFlags : int32_t
    {
        kRebindCurves = 1,
        kResortStates = 2,
    };

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const char* name, AnimationClip* clip, int32_t wrapMode, bool isClone, double globalTime);
    void Cleanup();

    void SetTime(float t);
    void Stop();
    void SetEnabled(bool on);
    void SetWrapMode(int32_t mode);
    void SetupFade(bool stopWhenFaded, float targetWeight, float length);
    void SetWeightImmediate(bool stopWhenFaded, float weight);
    void SetEndFadeLength(float length) { endFadeLength = length; }
    // Advances one frame; true when a fade that stops the state ended in it.
    bool UpdateTime(Radir::Component& receiver, double globalTime);
    // The mixing set that would restrict a state to some transforms is never filled here: every
    // state drives every transform its clip names.
    bool AffectsTransform(Transform& /*transform*/) const { return true; }
    void BeginSampleAtStop();
    void EndSampleAtStop();

    void AllocateCurveSlots(size_t count);
    void ReleaseCurveSlots();
    void ShareCurveSlots(const AnimationState& other);

    // The clip calls this with itself after a load, with null before its destruction.
    static void OnClipChanged(AnimationClip* clip, List<AnimationState>& users);

    bool HasFlag(uint16_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint16_t flag, bool on) { m_Flags = on ? uint16_t(m_Flags | flag) : uint16_t(m_Flags & ~flag); }
    bool IsEnabled() const { return HasFlag(kEnabled); }
    AnimationClip* GetClip() const { return m_Clip; }
    const char* GetName() const { return m_Name.c_str(); }
    const CoreString& GetNameString() const { return m_Name; }
    const AnimationClip::Range& GetClipRange() const { return m_ClipRange; }

    // Fields the component, the sampler and the network provider read and write directly.
    void** curveSlots = nullptr;
    float weight = 0.0f;
    float wrappedTime = 0.0f;
    double time = 0.0;
    double lastGlobalTime = 0.0;
    int32_t layer = 0;
    float speed = 1.0f;
    float playbackSpeed = 1.0f;
    float endTime = 0.0f;
    float endFadeLength = 0.0f;
    float fadeTargetWeight = 0.0f;
    int32_t eventIndex = -1;
    int32_t dirtyFlags = 0;
    int32_t wrapMode = kWrapDefault;
    int32_t blendMode = 0; // 1 additive
    float fadeSpeed = 0.0f;
    float savedWrappedTime = 0.0f;
    float savedWeight = 0.0f;
    CoreString parentName;
    uint32_t scriptObject = 0; // GC handle of the script wrapper, 0 when none was made

private:
    bool FireEvents(Radir::Component& receiver, bool forward, float endEventTime, float refClipTime, float refStateTime,
        bool mirrored);
    bool StepFade(bool snap, float dt);
    bool UpdateFading(float dt);
    float AdvanceLoop(Radir::Component& receiver, float w0, float delta, bool forward);
    float AdvancePingPong(Radir::Component& receiver, double oldTime, bool forward);

    uint16_t m_Flags = 0;
    AnimationClip::Range m_ClipRange {0.0f, 0.0f};
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_ClipLink;
    CoreString m_Name;
};
