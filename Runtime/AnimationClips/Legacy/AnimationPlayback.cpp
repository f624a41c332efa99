/*
 * Starts, fades, queues and stops states, and advances them on each update. Play either
 * cross-fades straight away or queues a clone, which UpdateQueuedAnimations starts once the
 * running states have little enough time left. UpdateAnimation ties this together: it syncs
 * layers, steps the states, deletes those marked, starts queued ones and then samples. States are
 * deleted only in that loop; other methods just mark them.
 */
#include "Runtime/AnimationClips/Legacy/Animation.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
void LogNotAttached(const AnimationState& state, int32_t instanceID)
{
    char message[1024];
    std::snprintf(message, sizeof(message),
        "The animation state %s could not be played because it is not attached to the animation component!\nYou "
        "have to provide an animation state that is attached to the same animation component.",
        state.GetName());
    RADIR_LOG_ERROR_OBJECT(message, instanceID);
}
} // namespace

bool Animation::IsStateInScope(const AnimationState& state, const AnimationState& target, int32_t mode) const
{
    return (mode & kStopAllLayers) != 0 || state.layer == target.layer;
}

// Queueing passes a fade of 0, so the clone starts when no enabled state on its layer has time
// left. The other modes start at once and drop queued states in scope.
void Animation::Play(AnimationState& state, int32_t mode)
{
    if (mode == kQueueSameLayer)
        QueueCrossFade(state, false, kStopSameLayer, 0.0f);
    else
        CrossFade(state, mode, true, 0.0f);
}

// One pass raises the target and lowers the other states in scope. A target is in its own scope,
// so found stays false only when it is not in m_States.
void Animation::CrossFade(AnimationState& target, int32_t mode, bool stopQueued, float fadeLength)
{
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!IsStateInScope(*state, target, mode))
            continue;
        if (state == &target)
        {
            state->SetEnabled(true);
            // Lengths up to 0.001 are applied as a cut, without setting up a fade.
            if (fadeLength > 0.001f)
                state->SetupFade(false, 1.0f, fadeLength);
            else
                state->SetWeightImmediate(false, 1.0f);
            state->SetEndFadeLength(fadeLength);
            found = true;
        }
        else if (fadeLength > 0.001f)
            state->SetupFade(true, 0.0f, fadeLength);
        else
        {
            state->Stop();
            state->weight = 0.0f;
        }
    }
    if (stopQueued)
    {
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState* queued = m_Queue[i].state;
            if (!IsStateInScope(*queued, target, mode))
            {
                ++i;
                continue;
            }
            // The clone is also in m_States, so it is only marked here and UpdateAnimation deletes
            // it. Its queue entry goes now, before the pointer can dangle.
            queued->Stop();
            queued->SetFlag(AnimationState::kAutoDestroy | AnimationState::kMarkedForDeletion, true);
            m_Queue.erase(m_Queue.begin() + i);
        }
    }
    if (!found)
        LogNotAttached(target, GetInstanceID());
}

// The clone lets a state be queued while the original is still playing. Returns null when the
// state is not one of this component's, compared by address.
AnimationState* Animation::CloneForQueue(AnimationState& state)
{
    BuildAnimationStates();
    bool listed = false;
    for (AnimationState* candidate : m_States)
        listed = listed || candidate == &state;
    if (!listed)
        return nullptr;
    TimeManager* time = GetTimeManagerPtr();
    CoreString name = state.GetNameString();
    name += " - Queued Clone";
    AnimationState* clone = new AnimationState();
    clone->Init(name.c_str(), state.GetClip(), state.wrapMode, true, time != nullptr ? time->GetCurTime() : 0.0);
    clone->parentName = state.GetNameString();
    clone->layer = state.layer;
    // The clone plays the same clip, so it reuses the bound slots. Clearing its dirty flags then
    // avoids a rebind; only its place in the sort order is still open.
    clone->ShareCurveSlots(state);
    clone->dirtyFlags = 0;
    m_States.push_back(clone);
    m_RebuildFlags |= AnimationState::kResortStates;
    return clone;
}

AnimationState* Animation::QueueCrossFade(AnimationState& state, bool playNow, int32_t mode, float fadeLength)
{
    AnimationState* clone = CloneForQueue(state);
    if (clone == nullptr)
    {
        LogNotAttached(state, GetInstanceID());
        return nullptr;
    }
    clone->SetFlag(AnimationState::kAutoDestroy, true);
    if (playNow)
        CrossFade(*clone, mode, true, fadeLength);
    else
        m_Queue.push_back(QueuedAnimation {mode, 0, fadeLength, clone});
    return clone;
}

void Animation::StopAll()
{
    for (AnimationState* state : m_States)
        state->Stop();
    m_Queue.clear();
}

void Animation::UpdateQueuedAnimations(bool& mustSample)
{
    float allLayers = -1.0f;
    float oneLayer = -1.0f;
    int32_t cachedLayer = 0;
    // The longest time any enabled state in scope has left; looping states never end.
    auto remaining = [this](bool everyLayer, int32_t layer)
    {
        // With nothing enabled in scope the result is 0, so a waiting entry starts immediately.
        float longest = 0.0f;
        for (AnimationState* state : m_States)
        {
            if (!state->IsEnabled() || (!everyLayer && state->layer != layer))
                continue;
            // Other wrap modes count as infinite, so entries behind such a state wait until it is
            // disabled.
            const bool ends = state->wrapMode == kWrapDefault || state->wrapMode == kWrapOnce;
            const float left
                = ends ? float(state->GetClipRange().second - state->time) : std::numeric_limits<float>::infinity();
            longest = std::max(longest, left);
        }
        return longest;
    };
    for (size_t i = 0; i < m_Queue.size();)
    {
        QueuedAnimation entry = m_Queue[i];
        float left;
        if (entry.playMode == kStopAllLayers)
        {
            // A negative value means not computed yet; real results are at least 0.
            if (allLayers < 0.0f)
                allLayers = remaining(true, entry.state->layer);
            left = allLayers;
        }
        else
        {
            if (cachedLayer != entry.state->layer || oneLayer < 0.0f)
            {
                cachedLayer = entry.state->layer;
                oneLayer = remaining(false, cachedLayer);
            }
            left = oneLayer;
        }
        if (entry.fadeLength < left)
        {
            ++i;
            continue;
        }
        // Queued states are left alone here, because dropping them would shift the entries this
        // loop is indexing.
        CrossFade(*entry.state, entry.playMode, false, entry.fadeLength);
        m_Queue.erase(m_Queue.begin() + i);
        mustSample = true;
        // The state just started now counts as running. Of two clips queued on an idle layer, the
        // first starts and the second then sees its remaining time and waits.
        allLayers = -1.0f;
        oneLayer = -1.0f;
    }
}

// Averages speed and time as fractions of clip length, by weight. Clips ending at 1 and 2, both at
// weight 1, speed 1 and time 0.5, average a rate of 0.75 and a phase of 0.375. They get playback
// speeds 0.75 and 1.5 and times 0.375 and 0.75.
void Animation::SyncLayerTime(int32_t layer)
{
    float speedSum = 0.0f;
    float timeSum = 0.0f;
    float weightSum = 0.0f;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->layer != layer)
            continue;
        const float w = std::max(state->weight, 0.0f);
        const float stop = state->GetClipRange().second;
        speedSum += w * state->speed / stop;
        timeSum += w * float(state->time / stop);
        weightSum += w;
    }
    // Without noticeable weight there is no average to divide out, so the layer keeps its times.
    if (weightSum <= 0.0001f)
        return;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->layer != layer)
            continue;
        const float stop = state->GetClipRange().second;
        state->playbackSpeed = (speedSum / weightSum) * stop;
        state->SetTime((timeSum / weightSum) * stop);
    }
}

// Layers are synced before the times move on, and queued states start before sampling, so a new
// state is already part of this update's pose.
void Animation::UpdateAnimation(double globalTime)
{
    for (int32_t layer : m_SyncedLayers)
        SyncLayerTime(layer);
    bool mustSample = false;
    dynamic_array<AnimationState*> stopped(kMemTempAlloc);
    // Event handlers may play, queue or stop states: the list is re-read after each state.
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        // States marked for deletion are kept out of this list, since they are deleted below and
        // the list is used again after that.
        if (state->IsEnabled() && state->UpdateTime(*this, globalTime)
            && !state->HasFlag(AnimationState::kMarkedForDeletion))
            stopped.push_back(state);
        state = m_States[i];
        if (state->GetClip() != nullptr && state->IsEnabled() && state->weight > 0.0001f)
            mustSample = true;
        m_RebuildFlags |= uint32_t(state->dirtyFlags);
        state->dirtyFlags = 0;
        if (!state->HasFlag(AnimationState::kMarkedForDeletion))
        {
            ++i;
            continue;
        }
        state->Cleanup();
        delete state;
        m_States.erase(m_States.begin() + i);
        m_RebuildFlags |= AnimationState::kResortStates;
        // The active array may still hold the deleted pointer; a zero count makes it be filled
        // again before use.
        m_ActiveStateCount = 0;
    }
    UpdateQueuedAnimations(mustSample);
    // States that stopped in this update get one last sampling between these two calls, even if
    // nothing else needs one.
    for (AnimationState* state : stopped)
        state->BeginSampleAtStop();
    if (!stopped.empty())
        mustSample = true;
    if (mustSample)
        SampleAnimation();
    for (AnimationState* state : stopped)
        state->EndSampleAtStop();
}
