/*
 * Starts, schedules, pauses and stops the sounds of one source and copies its stored settings to
 * live channels. Play and PlayOneShot both pass CanPlay, which makes the groups, then create a
 * channel, chain the filters and push the settings through ApplyParameters. From there the main
 * channel goes to the manager's schedule, while a one-shot is registered and has its pause state
 * refreshed at once. Settings live in m_Data, so a channel made later picks up values set while
 * nothing played. Channels leave through Stop or ChannelEnded, and Stop runs before the groups are
 * released.
 */
#include "Runtime/Audio/components/AudioSource.h"

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/filters/AudioCustomFilter.h"
#include "Runtime/Audio/mixer/AudioMixerHooks.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cmath>

RADIR_IMPLEMENT_OBJECT_CLASS(AudioSource)
RADIR_IMPLEMENT_RUN_TRANSFER(AudioSource)

namespace
{
// ApplyScheduledStart writes the start delay under this type and UpdatePauseState reads it back
// and moves it, so both must use the same value.
constexpr int kSourceDelayDSPClockStart = 1;

// Folds two cases into one null: no manager, and a manager without a kit system. Callers can then
// use the system after a single test.
AudioManager* RunningSourceManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->GetAudioKitSystem() != nullptr ? manager : nullptr;
}

// Replaces the whole curve with one key at time 0, which makes it a constant.
void ResetCurveToKey(AnimationCurve& curve, float value)
{
    const AnimationCurve::KeyframeType key(0.0f, value);
    curve.Assign(&key, &key + 1);
}

// Limits only curves that hold a constant; a curve with several keys is left as drawn. The key is
// copied and edited, so its other fields survive. With a high of 1.1, a single key of 1.5 becomes
// 1.1 and one of -0.2 becomes 0.
void ClampSingleKey(AnimationCurve& curve, float high)
{
    if (curve.GetKeyCount() != 1)
        return;
    AnimationCurve::KeyframeType key = curve.GetKey(0);
    key.value = std::clamp(key.value, 0.0f, high);
    curve.Assign(&key, &key + 1);
}
} // namespace

// A new source starts with a pan level of 1, while CheckConsistency fills an empty pan level curve
// with 0. The two defaults differ, so emptying the curve is not the same as restoring this state.
AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode)
    , m_OneShots(kMemAudio)
{
    ResetCurveToKey(m_Data.m_PanLevelCustomCurve, 1.0f);
    ResetCurveToKey(m_Data.m_ReverbZoneMixCustomCurve, 1.0f);
    ResetCurveToKey(m_Data.m_SpreadCustomCurve, 0.0f);
}

AudioSource::~AudioSource() = default;

// Destructors may run on the batch deletion thread: everything shared with the manager and the
// channels is let go here, on the main thread.
void AudioSource::CleanupBeforeDestroy()
{
    // The manager's schedule refers to this source, so it has to be taken out before the object
    // goes away.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UnscheduleSource(*this);
    GetAudioNode().RemoveFromList();
    for (SoundChannel& oneShot : m_OneShots)
    {
        if (!oneShot.IsNull())
        {
            // A channel instance can outlive the handle held here, so its back pointer is cleared
            // to keep a later end of sound from calling into a destroyed source. The distance gain
            // goes back to a neutral 1; relaxed order is enough because no other data is published
            // with it.
            oneShot->owner = nullptr;
            oneShot->distanceGain.store(1.0f, std::memory_order_relaxed);
        }
    }
    m_OneShots.clear();
    if (!m_Channel.IsNull())
    {
        m_Channel->owner = nullptr;
        m_Channel->distanceGain.store(1.0f, std::memory_order_relaxed);
    }
    m_Channel = SoundChannel();
    AudioBehaviour::CleanupBeforeDestroy();
}

void AudioSource::OnAfterLoad(AwakeFromLoadMode mode)
{
    // Channels and groups matter only while the source is added; before that the loaded values
    // just wait in m_Data for the next Play.
    if (IsAddedToManager())
        ApplyParameters();
    // Seeds the last position from the transform, so that it does not stay at the origin it was
    // constructed with. With none of these mode bits set, the earlier position is kept.
    if ((mode & (1 | 4 | 8)) != 0 && GetGameObjectPtr() != nullptr && GetGameObject().GetTransform() != nullptr)
        m_LastPosition = GetGameObject().GetTransform()->GetPosition();
    AudioBehaviour::OnAfterLoad(mode);
}

// Brings stored fields into range after they were filled from outside the setters. The order
// matters: the maximum distance is bounded by the already corrected minimum, and the curves are
// given a key before the single-key limits and the older-data rule look at them.
void AudioSource::CheckConsistency()
{
    m_Data.m_Volume = std::clamp(m_Data.m_Volume, 0.0f, 1.0f);
    m_Data.m_Priority = std::clamp(m_Data.m_Priority, 0, 256);
    m_Data.m_Pitch = std::clamp(m_Data.m_Pitch, -3.0f, 3.0f);
    m_Data.m_DopplerLevel = std::clamp(m_Data.m_DopplerLevel, 0.0f, 5.0f);
    m_Data.m_MinDistance = std::max(m_Data.m_MinDistance, 0.0f);
    // A minimum of 5 with a maximum of 2 raises the maximum to about 5, so the range never runs
    // backwards.
    m_Data.m_MaxDistance = std::max(m_Data.m_MaxDistance, m_Data.m_MinDistance + 0.000001f);

    if (m_Data.m_RolloffCustomCurve.GetKeyCount() == 0)
    {
        // The fallback rolloff falls from full gain at 0 to silence at 1.
        const AnimationCurve::KeyframeType keys[] = {{0.0f, 1.0f}, {1.0f, 0.0f}};
        m_Data.m_RolloffCustomCurve.Assign(keys, keys + 2);
    }
    if (m_Data.m_PanLevelCustomCurve.GetKeyCount() == 0)
        ResetCurveToKey(m_Data.m_PanLevelCustomCurve, 0.0f);
    if (m_Data.m_SpreadCustomCurve.GetKeyCount() == 0)
        ResetCurveToKey(m_Data.m_SpreadCustomCurve, 0.0f);
    if (m_Data.m_ReverbZoneMixCustomCurve.GetKeyCount() == 0)
        ResetCurveToKey(m_Data.m_ReverbZoneMixCustomCurve, 1.0f);
    ClampSingleKey(m_Data.m_RolloffCustomCurve, 1.0f);
    ClampSingleKey(m_Data.m_PanLevelCustomCurve, 1.0f);
    ClampSingleKey(m_Data.m_SpreadCustomCurve, 1.0f);
    ClampSingleKey(m_Data.m_ReverbZoneMixCustomCurve, 1.1f);

    // Older data without a 3D clip plays in 2D and sends nothing to reverb.
    const AudioClip* clip = m_Data.m_OlderData != 0 ? GetClip() : nullptr;
    // The clip is looked up for older data alone, so for newer data this test fails at once. A pan
    // level curve with several keys was shaped on purpose and is kept.
    if (clip != nullptr && m_Data.m_PanLevelCustomCurve.GetKeyCount() == 1 && !clip->m_Legacy3D)
    {
        ResetCurveToKey(m_Data.m_PanLevelCustomCurve, 0.0f);
        ResetCurveToKey(m_Data.m_ReverbZoneMixCustomCurve, 0.0f);
    }
}

void AudioSource::Reset()
{
    AudioBehaviour::Reset();
    m_Data.m_Pitch = 1.0f;
    m_Data.m_Volume = 1.0f;
    m_Data.m_Priority = 128;
    m_Data.m_Loop = m_Data.m_Mute = m_Data.m_Spatialize = m_Data.m_BypassEffects = m_Data.m_BypassListenerEffects = m_Data.m_BypassReverbZones = false;
    m_Data.m_Pan2D = 0.0f;
    m_Data.m_DopplerLevel = 1.0f;
    m_Data.m_MinDistance = 1.0f;
    m_Data.m_MaxDistance = 500.0f;
    m_Data.m_RolloffMode = kRolloffLogarithmic;
    m_Data.m_PlayOnAwake = true;
    // Emptying the curves hands the choice of defaults to CheckConsistency below: rolloff from 1
    // to 0, pan level 0, spread 0 and reverb mix 1.
    for (AnimationCurve* curve :
        {&m_Data.m_RolloffCustomCurve, &m_Data.m_PanLevelCustomCurve, &m_Data.m_SpreadCustomCurve, &m_Data.m_ReverbZoneMixCustomCurve})
        curve->Assign(nullptr, nullptr);
    CheckConsistency();
}

// Plays on awake only in play mode; otherwise being added changes nothing and the source waits for
// an explicit call.
void AudioSource::AddToManager()
{
    if (!m_Data.m_PlayOnAwake || !IsPlayModeActive())
        return;
    // A source added for one-shots has neither a clip nor a filter yet: Play would only warn that
    // there is nothing to play, at every scene load that adds one.
    if (GetClip() == nullptr)
    {
        // Only the result matters here, not the list. Passing true also makes the DSPs, so the
        // Play below finds them when it falls back to the filter.
        dynamic_array<AudioKit::DSP*> filters(kMemTempAlloc);
        if (!CollectFilterDSPs(true, filters))
            return;
    }
    Play(0.0);
}

// Works from the inside out: the channels stop first, then the filter DSPs are released, and the
// groups that held both go last.
void AudioSource::RemoveFromManager()
{
    Stop(true);
    RemoveFilterDSPs(true);
    ReleaseGroups();
}

// Unlike RemoveFromManager, this does not ask for the filter DSPs to be released. The source stays
// usable, since CanPlay makes the groups again at the next play.
void AudioSource::ReleaseKitObjects()
{
    Stop(true);
    ReleaseGroups();
}

void AudioSource::ReleaseGroups()
{
    if (m_DryGroup != nullptr)
        AUDIO_KIT_CHECK(m_DryGroup->release(), "m_dryGroup->release()");
    if (m_WetGroup != nullptr)
        AUDIO_KIT_CHECK(m_WetGroup->release(), "m_wetGroup->release()");
    // Both pointers are cleared whatever release returned, because CreateGroups makes a group only
    // where the pointer is null.
    m_DryGroup = nullptr;
    m_WetGroup = nullptr;
}

// Resolves the stored ID at each call and keeps no pointer, so callers must test for null each
// time.
AudioClip* AudioSource::GetClip() const
{
    return Object::DynamicCast<AudioClip>(Object::IDToPointer(m_Data.m_AudioClip.GetInstanceID()));
}

// Setting the same clip again leaves playback alone. A different one stops the main channel and
// all one-shots, and the new clip stays silent until Play is called. A null clip is stored as ID
// 0.
void AudioSource::SetClip(AudioClip* clip)
{
    const InstanceID id = clip != nullptr ? clip->GetInstanceID() : 0;
    if (id == m_Data.m_AudioClip.GetInstanceID())
        return;
    Stop(true);
    m_Data.m_AudioClip.SetInstanceID(id);
}

// More than a test: on success the groups exist, unless the kit has no system, and the output
// mixer group has been initialized. Disabled audio is refused silently, while a disabled or
// inactive source logs a warning.
bool AudioSource::CanPlay()
{
    const AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return false;
    if (!GetEnabled() || GetGameObjectPtr() == nullptr || !GetGameObject().IsActiveInHierarchy())
    {
        WriteLogEntry("Can not play a disabled audio source", 0, __FILE__, __LINE__, kLogModeScriptWarning,
            GetInstanceID());
        return false;
    }
    CreateGroups();
    EnsureMixerInitialized(m_Data.m_OutputAudioMixerGroup);
    return true;
}

// Has three outcomes: a paused main channel resumes, a running one is stopped and replaced, and
// with none a new one is made. One-shots keep sounding in all three.
void AudioSource::Play(double time)
{
    if (!CanPlay())
        return;
    AudioClip* clip = GetClip();
    if (clip != nullptr && clip->GetLoadState() == SoundHandle::kUnloaded)
        clip->LoadAudioData();

    if (SoundChannelInstance* main = m_Channel.Get())
    {
        main->setChannelGroup(m_DryGroup);
        // The flag is also set by the manager's pause, not just by Pause. On this path neither the
        // time argument nor m_SamplePosition is used.
        if (main->paused)
        {
            // A paused source resumes where it stopped.
            ApplyParameters();
            m_ScriptPaused = false;
            UpdatePauseState();
            return;
        }
        Stop(false);
    }

    if (m_Channel.IsNull())
    {
        if (clip == nullptr)
        {
            if (!PlayFilter())
                return;
        }
        else
        {
            // The owner is set at once so that ChannelEnded can reach this source. Creation may
            // fail, in which case the handle stays null and Play gives up below.
            m_Channel = clip->CreateChannel(true, 0);
            if (SoundChannelInstance* created = m_Channel.Get())
                created->owner = this;
        }
    }

    // Read again because the channel found at the top has been stopped and another may have taken
    // its place.
    SoundChannelInstance* main = m_Channel.Get();
    if (main == nullptr)
        return;
    main->setChannelGroup(m_DryGroup);
    ApplyFilters();
    // A new channel knows none of the stored settings, so they are pushed before it can be heard.
    ApplyParameters();
    m_ScriptPaused = false;
    // Applies a position that SetTime stored while no channel existed, ahead of the scheduling
    // that lets the channel start.
    main->SetPositionPCM(m_SamplePosition);
    m_ScheduledTime = time;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->ScheduleSource(*this, time);
}

// Hands the kit the 64-bit clock as two 32-bit words: a start at 4294967301, which is 2^32 + 5,
// goes over as high 1 and low 5. Returns false when the main channel is already gone.
bool AudioSource::ApplyScheduledStart(uint64_t dspClock)
{
    SoundChannelInstance* main = m_Channel.Get();
    if (main == nullptr)
        return false;
    AUDIO_KIT_CHECK(main->setDelay(kSourceDelayDSPClockStart, uint32_t(dspClock >> 32), uint32_t(dspClock)),
        "m_Channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, Radir_HiWord(startClock), Radir_LoWord(startClock))");
    // Tells UpdatePauseState that there is a start time to move after a pause.
    m_HasScheduledStart = true;
    return true;
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    if (!CanPlay())
        return;
    if (clip.GetLoadState() == SoundHandle::kUnloaded)
        clip.LoadAudioData();
    SoundChannel channel = clip.CreateChannel(true, 0);
    SoundChannelInstance* instance = channel.Get();
    if (instance == nullptr)
        return;
    instance->isOneShot = true;
    // The scale belongs to this channel alone and is stored before the volume is recomputed. Later
    // SetVolume calls change only the shared volume beside it.
    instance->oneShotVolumeScale = volumeScale;
    instance->UpdateVolume();
    instance->SetLoop(false);
    instance->owner = this;
    ApplyFilters();
    if (m_DryGroup != nullptr)
        instance->setChannelGroup(m_DryGroup);
    if (GetGameObjectPtr() != nullptr && GetGameObject().GetTransform() != nullptr)
    {
        const Vector3f position = GetGameObject().GetTransform()->GetPosition();
        const AudioKit::Vector3 kitPosition {position.x, position.y, position.z};
        instance->set3DAttributes(&kitPosition, nullptr);
    }
    // Must come before ApplyParameters, since ForEachChannel reaches one-shots only through this
    // list.
    m_OneShots.push_back(channel);
    ApplyParameters();
    if (Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransform() : nullptr)
    {
        // This channel's 3D update, at no velocity: it has just appeared.
        const Vector3f position = transform->GetPosition();
        // Finds the new channel by its instance, so one that has already left the list is not
        // touched and the other one-shots keep the motion they have.
        for (SoundChannel& oneShot : m_OneShots)
        {
            if (oneShot.Get() == instance)
                UpdateChannel3D(*instance, position, Vector3f(0.0f, 0.0f, 0.0f));
        }
    }
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioSource(*this);
    // The pause flag is shared by all channels of the source, so clearing it also resumes a paused
    // main channel, unless the manager's own pause holds.
    m_ScriptPaused = false;
    UpdatePauseState();
}

// With stopOneShots false only the main channel and a playing filter end. The filter chain and the
// manager's registration stay as long as one-shots remain, because those still sound through them.
void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStart = false;
    if (SoundChannelInstance* main = m_Channel.Get())
        main->Stop();
    m_Channel = SoundChannel();

    if (stopOneShots && !m_OneShots.empty())
    {
        // Stopping calls back ChannelEnded, which edits the list: stop from the swapped-out list,
        // then hand its storage back so that steady play allocates nothing.
        dynamic_array<SoundChannel> stopList(kMemAudio);
        stopList.swap(m_OneShots);
        for (SoundChannel& oneShot : stopList)
        {
            if (SoundChannelInstance* channel = oneShot.Get())
                channel->Stop();
        }
        // Channels still waiting for their sound end without a kit callback.
        stopList.clear();
        m_OneShots.swap(stopList);
    }

    // When a filter itself is the sound, its DSP is taken out of the graph and the filter is told
    // that no source plays it, which frees it for another use.
    if (m_PlayingDSP != nullptr)
    {
        AUDIO_KIT_CHECK(m_PlayingDSP->remove(), "m_PlayingDSP->remove()");
        if (AudioCustomFilter* filter = GetCustomFilterOfDSP(m_PlayingDSP))
            filter->SetPlayingSource(nullptr);
        else
            AUDIO_KIT_CHECK(AudioKit::kResultInvalidHandle, "m_PlayingDSP->getUserData((void**)&filter)");
        m_PlayingDSP = nullptr;
    }

    // Nothing is left to filter or update. The DSPs are detached without asking for their release,
    // ready for the next Play.
    if (m_OneShots.empty())
    {
        RemoveFilterDSPs(false);
        if (AudioManager* manager = GetAudioManagerPtr())
        {
            manager->RemoveAudioSource(*this);
            manager->UnscheduleSource(*this);
        }
    }
}

// The flag lasts until Play or PlayOneShot clears it, so channels and later refreshes stay paused
// even when the manager's pause is lifted.
void AudioSource::Pause()
{
    m_ScriptPaused = true;
    UpdatePauseState();
}

// Called when a channel finishes, and also from inside Stop. The main channel drops its handle and
// any pending start. For one-shots the match is by address; while Stop works through its
// swapped-out list nothing matches here, so the call is harmless.
void AudioSource::ChannelEnded(SoundChannelInstance& channel)
{
    if (m_Channel.Get() == &channel)
    {
        m_Channel = SoundChannel();
        m_HasScheduledStart = false;
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->UnscheduleSource(*this);
        return;
    }
    // Removal keeps the remaining one-shots in play order, which GetOneShot promises.
    m_OneShots.erase(std::remove_if(m_OneShots.begin(), m_OneShots.end(),
                         [&channel](const SoundChannel& oneShot) { return oneShot.Get() == &channel; }),
        m_OneShots.end());
}

// A scheduled start or a live one-shot counts as playing, unless the script paused the source.
bool AudioSource::IsPlaying() const
{
    const AudioManager* manager = GetAudioManagerPtr();
    const bool pending = manager != nullptr && manager->IsSourceScheduled(*this);
    if ((pending || !m_OneShots.empty()) && !m_ScriptPaused)
        return true;
    SoundChannelInstance* main = m_Channel.Get();
    if (main == nullptr)
        return false;
    bool playing = false;
    if (main->isPlaying(&playing) != 0)
        return false;
    // Without a script pause a live main channel is enough, so a source held only by the manager's
    // pause still reports that it plays.
    if (!m_ScriptPaused)
        return true;
    return playing && !main->paused;
}

// Converts seconds to a sample position: 1.5 s at 44100 Hz gives 66150. The value is kept for the
// next Play and also moves a live main channel. Without a clip there is no rate to convert with,
// so the position goes to 0.
void AudioSource::SetTime(float seconds)
{
    const AudioClip* clip = GetClip();
    if (clip == nullptr)
    {
        m_SamplePosition = 0;
        return;
    }
    // A negative time would wrap to a huge unsigned position.
    const double position = std::max(0.0, double(seconds) * clip->GetFrequency());
    // The cap is the largest 32-bit value, since converting a bigger double to uint32_t is
    // undefined.
    m_SamplePosition = uint32_t(std::min(position, 4294967295.0));
    if (SoundChannelInstance* main = m_Channel.Get())
        main->SetPositionPCM(m_SamplePosition);
}

// Merges the manager's pause with the script's and writes the result to all channels. A
// m_PauseClock of 0 means no manager pause is being timed.
void AudioSource::UpdatePauseState()
{
    AudioManager* manager = GetAudioManagerPtr();
    const bool paused = manager != nullptr && manager->IsAudioPaused(false);
    if (manager != nullptr)
    {
        const uint64_t now = manager->GetDSPClock();
        // Only the first call in a pause records the clock; repeated refreshes must not move it,
        // or the measured pause would come out too short.
        if (paused && m_PauseClock == 0)
            m_PauseClock = now;
        else if (!paused && m_PauseClock != 0)
        {
            SoundChannelInstance* main = m_Channel.Get();
            if (m_HasScheduledStart && main != nullptr)
            {
                unsigned int high = 0;
                unsigned int low = 0;
                main->getDelay(kSourceDelayDSPClockStart, &high, &low);
                // Moves a scheduled start by the length of the pause, so the remaining wait is
                // unchanged. With a start at 48000, a pause at 10000 and a resume at 15000, the
                // new start is 53000. A script pause alone does not shift it.
                const uint64_t start = ((uint64_t(high) << 32) | low) + (now - m_PauseClock);
                main->setDelay(kSourceDelayDSPClockStart, uint32_t(start >> 32), uint32_t(start));
            }
            m_PauseClock = 0;
        }
    }
    const bool channelPaused = paused || m_ScriptPaused;
    ForEachChannel([channelPaused](SoundChannelInstance& channel, bool) {
        channel.paused = channelPaused;
        channel.UpdatePauseState();
    });
}

// Can be called repeatedly: existing groups are kept, and only the routing and 3D state are
// refreshed.
void AudioSource::CreateGroups()
{
    AudioManager* manager = RunningSourceManager();
    if (manager == nullptr)
        return;
    if (m_DryGroup == nullptr)
        AUDIO_KIT_CHECK(manager->GetAudioKitSystem()->createChannelGroup("ASrcDryGroup", &m_DryGroup),
            "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcDryGroup\", &m_dryGroup)");
    if (m_WetGroup == nullptr)
        AUDIO_KIT_CHECK(manager->GetAudioKitSystem()->createChannelGroup("ASrcWetGroup", &m_WetGroup),
            "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcWetGroup\", &m_wetGroup)");
    // No spatializer effect is ever made here: a source asking for one plays as if it did not.
    if (m_Data.m_Spatialize && manager->GetSpatializerPlugin() == nullptr)
        WriteLogEntry("Failed to initialize spatializer. No plugin has been selected. Please check that the project "
                      "audio settings and the plugin importer settings have been set up correctly.",
            0, __FILE__, __LINE__, kLogModeScriptWarning, 0);
    UpdateGroupRouting();
    UpdateChannels3D();
}

void AudioSource::SetSpatialize(bool spatialize)
{
    m_Data.m_Spatialize = spatialize;
    // No spatializer exists, so asking for one sets the groups up again (and warns).
    if (spatialize)
        CreateGroups();
}

// Keeps one of two chains: dry group to wet group to target, or dry group straight to target when
// effects are bypassed. Does nothing until both groups exist.
void AudioSource::UpdateGroupRouting()
{
    AudioManager* manager = RunningSourceManager();
    if (manager == nullptr || m_DryGroup == nullptr || m_WetGroup == nullptr)
        return;
    AudioKit::ChannelGroup* target = ResolveMixerGroupOutput(m_Data.m_OutputAudioMixerGroup);
    // The listener-effects flag counts only when no mixer group supplies an output.
    if (target == nullptr)
        target = m_Data.m_BypassListenerEffects ? manager->GetChannelGroup_NoFX_UseVolume()
                                                : manager->GetChannelGroup_FX_UseVolume();
    if (target == nullptr)
        return;
    dynamic_array<AudioKit::DSP*> filters(kMemTempAlloc);
    // Passing false looks up the DSPs that already exist, so rerouting never makes new ones.
    CollectFilterDSPs(false, filters);
    for (AudioKit::DSP* dsp : filters)
        dsp->setActive(!m_Data.m_BypassEffects);
    AudioKit::ChannelGroup* parent = nullptr;
    if (m_Data.m_BypassEffects)
    {
        AUDIO_KIT_CHECK(m_DryGroup->getParentGroup(&parent), "m_dryGroup->getParentGroup(&parentGroup)");
        // A group is moved only when its parent differs, so repeated calls leave the graph
        // untouched. The wet group stays where it was, no longer on the path.
        if (parent != target)
            AUDIO_KIT_CHECK(target->addGroup(m_DryGroup), "newParentGroup->addGroup(m_dryGroup)");
        return;
    }
    AUDIO_KIT_CHECK(m_DryGroup->getParentGroup(&parent), "m_dryGroup->getParentGroup(&parentGroup)");
    if (parent != m_WetGroup)
        AUDIO_KIT_CHECK(m_WetGroup->addGroup(m_DryGroup), "m_wetGroup->addGroup(m_dryGroup)");
    // Cleared so that a failed query cannot leave the dry group's parent here and be taken for the
    // wet group's.
    parent = nullptr;
    AUDIO_KIT_CHECK(m_WetGroup->getParentGroup(&parent), "m_wetGroup->getParentGroup(&parentGroup)");
    if (parent != target)
        AUDIO_KIT_CHECK(target->addGroup(m_WetGroup), "newParentGroup->addGroup(m_wetGroup)");
}

// Pushes all stored settings to the live channels, mostly through the setters, which also write
// back the clamped value. Routing comes first so that the channels sit under the right output.
void AudioSource::ApplyParameters()
{
    UpdateGroupRouting();
    SetDopplerLevel(m_Data.m_DopplerLevel);
    ForEachChannel([this](SoundChannelInstance& channel, bool) {
        // Written directly and not through SetPitch, so a stored pitch is applied without its
        // checks and warnings.
        channel.pitch = m_Data.m_Pitch;
        channel.UpdatePitch();
    });
    SetPriority(m_Data.m_Priority);
    SetMinDistance(m_Data.m_MinDistance);
    SetMaxDistance(m_Data.m_MaxDistance);
    // SetPan2D stores its value unchecked, so the limit is applied here, before the 3D update uses
    // it: a pan of 1.5 becomes 1.
    m_Data.m_Pan2D = std::clamp(m_Data.m_Pan2D, -1.0f, 1.0f);
    UpdateChannels3D();
    SetVolume(m_Data.m_Volume);
    SetLoop(m_Data.m_Loop);
    SetMute(m_Data.m_Mute);
}

void AudioSource::SetVolume(float volume)
{
    m_Data.m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ForEachChannel([this](SoundChannelInstance& channel, bool) {
        channel.volume = m_Data.m_Volume;
        channel.UpdateVolume();
    });
}

// A refused pitch leaves both the stored value and the channels as they were.
void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        WriteLogEntry("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", 0, __FILE__,
            __LINE__, kLogModeScriptWarning, GetInstanceID());
        return;
    }
    // NaN needs its own test because comparisons with it are false, so the negative check and the
    // clamp below would let it through.
    if (std::isnan(pitch))
    {
        WriteLogEntry("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", 0, __FILE__, __LINE__,
            kLogModeScriptWarning, GetInstanceID());
        return;
    }
    const AudioClip* clip = GetClip();
    if (clip != nullptr && pitch < 0.0f && clip->GetCompressionFormat() != 0 && clip->m_LoadType != 0)
    {
        WriteLogEntry("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only "
                      "supported for AudioClips which are stored in an uncompressed format or will be decompressed "
                      "at load time.",
            0, __FILE__, __LINE__, kLogModeScriptWarning, GetInstanceID());
        return;
    }
    // A movie's sound is fed in real time: it cannot run backwards or far ahead.
    if (clip != nullptr && clip->GetMovie() != nullptr)
        pitch = std::clamp(pitch, 0.0f, 3.0f);
    m_Data.m_Pitch = pitch;
    ForEachChannel([pitch](SoundChannelInstance& channel, bool) {
        channel.pitch = pitch;
        channel.UpdatePitch();
    });
}

void AudioSource::SetPriority(int priority)
{
    m_Data.m_Priority = std::clamp(priority, 0, 256);
    ForEachChannel([this](SoundChannelInstance& channel, bool) { channel.setPriority(m_Data.m_Priority); });
}

// The stored flag reaches the main channel only. One-shots are always told not to loop, as a
// looping one would never end and leave the list.
void AudioSource::SetLoop(bool loop)
{
    m_Data.m_Loop = loop;
    ForEachChannel([loop](SoundChannelInstance& channel, bool isMain) { channel.SetLoop(isMain && loop); });
}

// Muted channels keep running, so unmuting picks the sound up further on and not where it was
// muted.
void AudioSource::SetMute(bool mute)
{
    m_Data.m_Mute = mute;
    ForEachChannel([mute](SoundChannelInstance& channel, bool) { channel.setMute(mute); });
}

// Rerouting does both halves of the change: it switches the filter DSPs on or off and moves the
// dry group past the wet group or back under it.
void AudioSource::SetBypassEffects(bool bypass)
{
    m_Data.m_BypassEffects = bypass;
    UpdateGroupRouting();
}

// Audible only for a source without a mixer output, since the flag picks between the manager's two
// groups.
void AudioSource::SetBypassListenerEffects(bool bypass)
{
    m_Data.m_BypassListenerEffects = bypass;
    UpdateGroupRouting();
}

// Stores the flag and touches neither the routing nor the channels.
void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_Data.m_BypassReverbZones = bypass;
}
