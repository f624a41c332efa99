/*
 * Advances a legacy clip's play state frame by frame: UpdateTime moves the unbounded play time,
 * derives the clip position from it, fires the events passed on the way and then steps the weight
 * fade. `time` runs on without limit while `wrappedTime` is the position inside the clip, so
 * SetTime and Stop write both. Event handlers run in the middle of an update and may move the time
 * themselves; kTimeWasSet and kEventSeekMissed carry that news back to the update. Init comes
 * first, because range, wrap mode and end time are fixed there.
 */
#include "Runtime/AnimationClips/Legacy/AnimationState.h"
#include "Runtime/AnimationClips/ScriptBindings/AnimationBindingCalls.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Player/TimeManager.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

double CurrentGlobalTime()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager != nullptr ? manager->GetCurTime() : 0.0;
}

bool ClampsTime(int32_t mode)
{
    return mode == kWrapOnce || mode == kWrapClampForever;
}

// Modes with a finite endTime, at which UpdateFading fades the state out and stops it.
// kWrapClampForever is absent because it holds the last position instead.
bool EndsAtClipEnd(int32_t mode)
{
    return mode == kWrapDefault || mode == kWrapOnce;
}

// How many clip lengths lie below t, floored also for negative quotients.
int64_t BounceCount(double t, float start, float length)
{
    const double quotient = (t - start) / length;
    // The cast truncates towards zero, so negative quotients are shifted first: -0.5 becomes
    // -1.49999994 and gives -1, while an exact -1.0 still gives -1.
    return int64_t(quotient < 0.0 ? quotient - 0.99999994 : quotient);
}
} // namespace

float WrapTime(const AnimationClip::Range& range, int32_t mode, float t)
{
    const float start = range.first;
    const float stop = range.second;
    if (t >= stop)
    {
        if (ClampsTime(mode))
            return stop;
    }
    else if (t >= start)
        return t;
    else if (ClampsTime(mode))
        return start;
    const float length = stop - start;
    if (mode != kWrapLoop && mode != kWrapPingPong)
        return t;
    // A clip without length has nowhere to wrap to.
    if (length <= 0.0f)
        return start;
    const float local = t - start;
    // For the range [1, 3] and t = 6, local is 5 and two whole lengths are taken off, which gives
    // 2.
    if (mode == kWrapLoop)
        return start + local - length * std::floor(local / length);
    // A full period is two lengths, up and back down. For the range [0, 2], t = 3 gives 2 - |3 -
    // 2| = 1 on the way back, and t = -0.5 gives 0.5.
    return start + (length - std::fabs(local - 2.0f * length * std::floor(local / (2.0f * length)) - length));
}

AnimationState::AnimationState()
    : m_ClipLink(this)
{
}

AnimationState::~AnimationState()
{
    Cleanup();
}

void AnimationState::Init(const char* name, AnimationClip* clip, int32_t mode, bool isClone, double globalTime)
{
    m_Clip = clip;
    SetFlag(kIsClone, isClone);
    if (clip != nullptr)
    {
        m_ClipRange = clip->GetRange();
        // Joins the clip's user list, through which OnClipChanged reaches this state.
        clip->GetAnimationStateUsers().push_back(m_ClipLink);
        m_Name = name;
        SetFlag(kHasEvents, !clip->m_Events.empty());
    }
    blendMode = 0;
    weight = 0.0f;
    endFadeLength = 0.0f;
    wrappedTime = 0.0f;
    eventIndex = -1;
    time = 0.0;
    lastGlobalTime = globalTime;
    layer = 0;
    speed = 1.0f;
    playbackSpeed = 1.0f;
    // Keeps just the bits that describe slots, events and cloning; a reused state loses its
    // enabled, fade and deletion bits here.
    m_Flags = uint16_t(m_Flags & (kOwnsCurveSlots | kHasEvents | kIsClone));
    m_Flags |= kTimeWasSet;
    // Needs the range, speed and time set above, since it derives endTime and wrappedTime from
    // them.
    SetWrapMode(mode);
    time = 0.0;
    wrappedTime = WrapTime(m_ClipRange, mode, 0.0f);
    m_Flags |= kTimeWasSet;
    dirtyFlags = kRebindCurves | kResortStates;
}

void AnimationState::Cleanup()
{
    m_Clip = nullptr;
    m_Name.clear();
    parentName.clear();
    ReleaseCurveSlots();
    m_ClipLink.RemoveFromList();
    ReleaseAnimationStateWrapper(*this);
}

void AnimationState::SetTime(float t)
{
    time = t;
    wrappedTime = WrapTime(m_ClipRange, wrapMode, t);
    // Both flags matter: the next FireEvents looks for its event afresh only when a time was set
    // and no earlier search is marked as missed.
    SetFlag(kEventSeekMissed, false);
    SetFlag(kTimeWasSet, true);
}

void AnimationState::Stop()
{
    // Tested before the next statement clears kEnabled; stopping a state that is already disabled
    // does not mark it for deletion.
    if (HasFlag(kEnabled) && HasFlag(kAutoDestroy))
        SetFlag(kMarkedForDeletion, true);
    m_Flags = uint16_t(m_Flags & ~(kEnabled | kFading | kStopWhenFaded | kTimeWasSet | kEventSeekMissed));
    time = 0.0;
    wrappedTime = WrapTime(m_ClipRange, wrapMode, 0.0f);
    SetFlag(kTimeWasSet, true);
}

void AnimationState::SetEnabled(bool on)
{
    // The first update after enabling advances by nothing, however long the state was off.
    if (on && !HasFlag(kEnabled))
        lastGlobalTime = CurrentGlobalTime();
    SetFlag(kEnabled, on);
}

void AnimationState::SetWrapMode(int32_t mode)
{
    wrapMode = mode;
    wrappedTime = WrapTime(m_ClipRange, mode, float(time));
    // The end lies in the direction of play: for the range [0, 2] it is 2 at speed 1 and 0 at
    // speed -1. The other modes get an infinite end that time cannot reach.
    if (EndsAtClipEnd(mode))
        endTime = speed >= 0.0f ? m_ClipRange.second : m_ClipRange.first;
    else
        endTime = speed >= 0.0f ? kInfinity : -kInfinity;
}

void AnimationState::SetupFade(bool stopWhenFaded, float targetWeight, float length)
{
    // Lengths up to 0.001 would divide by almost nothing, so they get a very steep speed that
    // overshoots on the next ordinary step and snaps to the target.
    const float newSpeed = length > 0.001f ? (targetWeight - weight) / length : (targetWeight - weight) * 100000.0f;
    // A running fade towards the same weight keeps its speed when it is the faster one.
    const bool keep = HasFlag(kFading) && std::fabs(fadeTargetWeight - targetWeight) < 1e-4f
        && std::fabs(fadeSpeed) > std::fabs(newSpeed);
    if (!keep)
        fadeSpeed = newSpeed;
    // A weight already at its target gives speed 0, and such a fade would never pass the target.
    // The large speed makes the next step end it, so a requested stop still happens.
    if (std::fabs(fadeSpeed) <= 1e-4f)
        fadeSpeed = 100000.0f;
    fadeTargetWeight = targetWeight;
    SetFlag(kFading, true);
    SetFlag(kStopWhenFaded, stopWhenFaded);
    SetFlag(kEndFadeStarted, false);
}

// Cancels a running fade. The stop flag is merely stored, as StepFade reads it only when a fade
// ends and SetupFade overwrites it.
void AnimationState::SetWeightImmediate(bool stopWhenFaded, float newWeight)
{
    weight = newWeight;
    SetFlag(kFading, false);
    SetFlag(kEndFadeStarted, false);
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

// Moves the weight and returns true only if the ended fade also stopped the state. The target must
// be passed, not just met: from 0.9 at speed 0.5, a dt of 0.3 gives 1.05, which is set back to a
// target of 1.
bool AnimationState::StepFade(bool snap, float dt)
{
    weight += fadeSpeed * dt;
    const bool ended
        = snap || (fadeSpeed > 0.0f && weight > fadeTargetWeight) || (fadeSpeed <= 0.0f && weight < fadeTargetWeight);
    if (!ended)
        return false;
    weight = fadeTargetWeight;
    SetFlag(kFading, false);
    SetFlag(kEndFadeStarted, false);
    if (!HasFlag(kStopWhenFaded))
        return false;
    // Stop rewinds wrappedTime, so the final position is kept first for BeginSampleAtStop.
    savedWrappedTime = wrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float dt)
{
    bool stopped = false;
    if (!HasFlag(kEndFadeStarted) && EndsAtClipEnd(wrapMode))
    {
        // Time already spent inside the end fade. With endTime 2, endFadeLength 0.5 and time 1.6
        // the fade should have begun at 1.5, so the overshoot is 0.1.
        const double overshoot = speed >= 0.0f ? time - (endTime - endFadeLength) : (endTime + endFadeLength) - time;
        if (overshoot > 0.0)
        {
            SetupFade(true, 0.0f, endFadeLength);
            // Set after SetupFade, which clears it. It keeps later frames from starting the end
            // fade again.
            SetFlag(kEndFadeStarted, true);
            stopped = StepFade(endFadeLength == 0.0f, float(overshoot));
        }
    }
    // A fade that ended above has cleared kFading, so its result is not overwritten here.
    if (HasFlag(kFading))
        stopped = StepFade(false, dt);
    return stopped;
}

// Dispatches events from eventIndex on until one lies beyond endEventTime, which relies on the
// list being in time order. Returns false when a handler set the time, and the callers then skip
// the rest of their pass. The reference pair maps clip time to play time, with the sign turned
// when mirrored.
bool AnimationState::FireEvents(
    Radir::Component& receiver, bool forward, float endEventTime, float refClipTime, float refStateTime, bool mirrored)
{
    dynamic_array<AnimationEvent>& events = m_Clip->m_Events;
    const int32_t count = int32_t(events.size());
    if (HasFlag(kTimeWasSet) && !HasFlag(kEventSeekMissed))
    {
        int32_t found = -1;
        // Playing forward starts at the first event at or after the current position, playing
        // backward at the last one at or before it.
        if (forward)
        {
            for (int32_t i = 0; i < count && found < 0; ++i)
                found = events[i].time >= wrappedTime ? i : -1;
        }
        else
        {
            for (int32_t i = count - 1; i >= 0 && found < 0; --i)
                found = events[i].time <= wrappedTime ? i : -1;
        }
        if (found >= 0)
            eventIndex = found;
        SetFlag(kTimeWasSet, false);
        SetFlag(kEventSeekMissed, found < 0);
    }
    const bool startedForward = playbackSpeed >= 0.0f;
    const float startWrappedTime = wrappedTime;
    while (eventIndex >= 0 && eventIndex < count)
    {
        AnimationEvent& event = events[eventIndex];
        if (forward ? event.time > endEventTime : event.time < endEventTime)
            return true;
        const float eventTime = event.time;
        AnimationEvent::Dispatch(event, receiver, this, nullptr, nullptr);
        const int32_t step = forward ? 1 : -1;
        // Without a new time from the handler, the pass simply goes on with the next event.
        if (!HasFlag(kTimeWasSet) || HasFlag(kEventSeekMissed))
        {
            eventIndex += step;
            continue;
        }
        // The handler set the time: its time stands, or the state stays exactly at the event.
        if ((playbackSpeed >= 0.0f) != startedForward || wrappedTime != startWrappedTime)
            return false;
        // For a loop over [0, 2] at time 5 the lap began at 4, so an event at 0.5 puts the time at
        // 4.5.
        time = double(eventTime - refClipTime) * (mirrored ? -1.0 : 1.0) + refStateTime;
        wrappedTime = eventTime;
        if (playbackSpeed == 0.0f)
            SetFlag(kEventSeekMissed, true);
        else
        {
            // Steps past the event just fired, so that resuming from its exact time does not fire
            // it again.
            eventIndex += step;
            SetFlag(kTimeWasSet, false);
            SetFlag(kEventSeekMissed, false);
        }
        return false;
    }
    return true;
}

float AnimationState::AdvanceLoop(Radir::Component& receiver, float w0, float delta, bool forward)
{
    const float s = m_ClipRange.first;
    const float e = m_ClipRange.second;
    const double length = double(e) - s;
    const double t = time;
    const bool events = HasFlag(kHasEvents) && m_Clip != nullptr;
    // The step stays within the lap, so one pass is enough. `time` was already advanced by
    // UpdateTime, and t - (w - s) is the play time at which this lap began.
    if (w0 + delta < e && w0 + delta >= s)
    {
        const float w = w0 + delta;
        if (events)
            FireEvents(receiver, forward, w, s, float(t - (w - s)), false);
        return w;
    }
    // A zero-length clip stays at its start instead of dividing by its length.
    const float w = length > 0.0 ? float(s + (t - s) - length * std::floor((t - s) / length)) : s;
    if (!events)
        return w;
    if (w0 + delta >= e)
    {
        // Play time at which the finished lap began. Over [0, 2], a step from 5.5 to 6.5 gives w =
        // 0.5 and c = 4; the second pass then uses 6 as its lap start.
        const double c = t - (w - s) - length;
        if (FireEvents(receiver, forward, e, s, float(c), false))
        {
            eventIndex = 0;
            // wrappedTime still holds the old position, so a search from it would pick the wrong
            // event for the new lap. Clearing the flags makes the pass use the index set above.
            SetFlag(kTimeWasSet | kEventSeekMissed, false);
            FireEvents(receiver, forward, w, s, float(length + c), false);
        }
        return w;
    }
    // Play time at which the clip start was crossed backward: a step from 4.2 to 3.7 over [0, 2]
    // gives w = 1.7 and c = 4.
    const double c = t + (e - w);
    if (FireEvents(receiver, forward, s, s, float(c), false))
    {
        eventIndex = int32_t(m_Clip->m_Events.size()) - 1;
        SetFlag(kTimeWasSet | kEventSeekMissed, false);
        FireEvents(receiver, forward, w, s, float(c - length), false);
    }
    return w;
}

float AnimationState::AdvancePingPong(Radir::Component& receiver, double oldTime, bool forward)
{
    const float s = m_ClipRange.first;
    const float e = m_ClipRange.second;
    const float length = e - s;
    if (length <= 0.0f)
        return s;
    const float x = float(time) - s;
    const float w = s + (length - std::fabs(x - 2.0f * length * std::floor(x / (2.0f * length)) - length));
    if (!HasFlag(kHasEvents) || m_Clip == nullptr)
        return w;
    const double t = time;
    const int64_t k0 = BounceCount(oldTime, s, length);
    const int64_t k1 = BounceCount(t, s, length);
    // Direction in clip time, not play time: odd counts are return legs, which reverse it. This
    // holds below the start too, as -1 & 1 is 1.
    const bool moving = forward != ((k1 & 1) != 0);
    const dynamic_array<AnimationEvent>& events = m_Clip->m_Events;
    const int32_t count = int32_t(events.size());
    if (k0 == k1)
        FireEvents(receiver, moving, w, s, float(t - (w - s)), false);
    else if (!moving)
    {
        // Turned at the clip end: an event lying exactly on it fires once.
        const double c = !forward ? t + (e - w) : t - (e - w);
        if (FireEvents(receiver, true, e, e, float(c), !forward))
        {
            eventIndex = count > 0 && events[count - 1].time == e ? count - 2 : count - 1;
            SetFlag(kTimeWasSet | kEventSeekMissed, false);
            FireEvents(receiver, false, w, s, float(c), forward);
        }
    }
    else
    {
        const double c = !forward ? t + (w - s) : t - (w - s);
        if (FireEvents(receiver, false, s, s, float(c), forward))
        {
            eventIndex = count > 0 && events[0].time == s ? 1 : 0;
            SetFlag(kTimeWasSet | kEventSeekMissed, false);
            FireEvents(receiver, true, w, e, float(c), !forward);
        }
    }
    return w;
}

bool AnimationState::UpdateTime(Radir::Component& receiver, double globalTime)
{
    const float dt = float(globalTime - lastGlobalTime);
    lastGlobalTime = globalTime;
    const float delta = playbackSpeed * dt;
    // A paused state neither moves nor fires events, but its fade still runs, because fades use dt
    // without the playback speed.
    if (delta == 0.0f)
        return UpdateFading(dt);
    const double oldTime = time;
    time += delta;
    const float s = m_ClipRange.first;
    const float e = m_ClipRange.second;
    const bool forward = playbackSpeed >= 0.0f;
    const bool events = HasFlag(kHasEvents) && m_Clip != nullptr;
    const float w0 = wrappedTime;
    float w = w0 + delta;
    switch (wrapMode)
    {
    case kWrapDefault:
        if (events)
            FireEvents(receiver, forward, w, s, s, false);
        break;
    case kWrapOnce:
    case kWrapClampForever:
        // Only the clip position is clamped. `time` keeps running past the end, which is how
        // UpdateFading sees that a kWrapOnce state is over.
        w = time < s ? s : (time > e ? e : float(time));
        if (events)
            FireEvents(receiver, forward, float(time), s, s, false);
        break;
    case kWrapLoop:
        w = AdvanceLoop(receiver, w0, delta, forward);
        break;
    case kWrapPingPong:
        w = AdvancePingPong(receiver, oldTime, forward);
        break;
    default:
        RADIR_LOG_ERROR("Unknown wrapMode");
        break;
    }
    // If a handler moved the position during the dispatch, its value stands and the computed one
    // is dropped.
    if (wrappedTime == w0)
        wrappedTime = w;
    return UpdateFading(dt);
}

// Puts back the position saved when the fade stopped the state, with a tiny nonzero weight, for
// one more sample. EndSampleAtStop must follow, as it undoes the swap and restores the weight. The
// flag is set directly because SetEnabled would also reset lastGlobalTime.
void AnimationState::BeginSampleAtStop()
{
    std::swap(wrappedTime, savedWrappedTime);
    savedWeight = weight;
    weight = 0.0001001f;
    SetFlag(kEnabled, true);
}

void AnimationState::EndSampleAtStop()
{
    std::swap(wrappedTime, savedWrappedTime);
    weight = savedWeight;
    SetFlag(kEnabled, false);
}

// Gives the state its own array of null slots, at least one even for a count of 0. An earlier
// array is not freed here, so ReleaseCurveSlots has to come first.
void AnimationState::AllocateCurveSlots(size_t count)
{
    curveSlots = static_cast<void**>(RADIR_MALLOC(kMemAnimation, sizeof(void*) * (count == 0 ? 1 : count)));
    std::memset(curveSlots, 0, sizeof(void*) * (count == 0 ? 1 : count));
    SetFlag(kOwnsCurveSlots, true);
}

void AnimationState::ReleaseCurveSlots()
{
    if (HasFlag(kOwnsCurveSlots) && curveSlots != nullptr)
        RADIR_FREE(kMemAnimation, curveSlots);
    curveSlots = nullptr;
}

void AnimationState::ShareCurveSlots(const AnimationState& other)
{
    // Must run while kOwnsCurveSlots still describes the old array; clearing the flag first would
    // leak it. Afterwards the pointer is borrowed and valid only as long as the other state keeps
    // its slots.
    ReleaseCurveSlots();
    SetFlag(kOwnsCurveSlots, false);
    curveSlots = other.curveSlots;
}

void AnimationState::OnClipChanged(AnimationClip* clip, List<AnimationState>& users)
{
    for (ListNode<AnimationState>* node = users.First(); node != users.End(); node = node->GetNext())
    {
        AnimationState& state = *node->GetOwner();
        if (clip != nullptr)
            state.m_ClipRange = clip->GetRange();
        else
            state.m_Clip = nullptr;
        state.SetFlag(kHasEvents, clip != nullptr && !clip->m_Events.empty());
        state.dirtyFlags |= kRebindCurves;
    }
    // Cleared after the walk, since unlinking nodes inside the loop would break the step to the
    // next one.
    if (clip == nullptr)
        users.clear();
}
