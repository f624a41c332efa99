// The source's script filters: the chain in its wet group, playing a filter as a sound when the
// source has no clip, and the reads of its output.
#include "Runtime/Audio/components/AudioSource.h"

#include "Platform/AudioKit/AudioKitErrors.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/filters/AudioCustomFilter.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"

#include <cstring>

namespace
{
// ForEachScriptBehaviour compares exact class ids before it casts, so a component under another id
// is skipped rather than cast wrongly.
constexpr int kSourceScriptClassID = 114;
constexpr unsigned int kFilterPlaybackMode = 0x52; // software, 3D, loop normal

// Visits in component order, and PlayFilter depends on that order: the first DSP collected is the
// one it plays. A source without a game object gets no visits.
template<class Visit> void ForEachScriptBehaviour(const AudioSource& source, Visit visit)
{
    const Radir::GameObject* gameObject = source.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) == kSourceScriptClassID)
            visit(static_cast<MonoBehaviour&>(gameObject->GetComponentAtIndex(i)));
    }
}

// The cast needs no check because InitializeClass registers this handler under AudioSource's own
// class id. Filters are applied afresh on each such message, whichever component was added.
void SourceComponentAdded(Object* receiver, int, MessageArgument&)
{
    static_cast<AudioSource*>(receiver)->ApplyFilters();
}

const char* const kBothFilterOwnersWarning
    = "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass are "
      "instantiated separately, the custom script DSP filter components may only be used by either the AudioSource "
      "or AudioListener at a time. In this case it was attached to the AudioListener first, so it remains connected "
      "to this.";
} // namespace

// Must run before a source can react to added components. It also hands the layout a pointer to
// the curve builder, so old rolloff settings can be converted without the layout knowing this
// class.
void AudioSource::InitializeClass()
{
    RegisterMessageCallback(kClassID, kDidAddComponent, &SourceComponentAdded, Radir::Component::kClassID);
    AudioSourceLayout::SetLegacyRolloffConversion(&AudioSource::BuildLegacyRolloffCurve);
}

// Appends to `dsps` without clearing it, so callers pass an empty array for the result to mean "a
// filter was found". With `create` false only DSPs that already exist are gathered. Behaviours
// that yield null are left out, so an index in `dsps` is not a component index.
bool AudioSource::CollectFilterDSPs(bool create, dynamic_array<AudioKit::DSP*>& dsps) const
{
    ForEachScriptBehaviour(*this, [&](MonoBehaviour& behaviour) {
        if (AudioKit::DSP* dsp = create ? behaviour.GetOrCreateFilterDSP() : behaviour.GetFilterDSP())
            dsps.push_back(dsp);
    });
    return !dsps.empty();
}

// Can be called repeatedly: each DSP is taken out and put back, so none ends up in the group twice
// and the chain follows component order rather than the order in which filters appeared.
void AudioSource::ApplyFilters()
{
    if (m_WetGroup == nullptr)
        return;
    dynamic_array<AudioKit::DSP*> dsps(kMemTempAlloc);
    CollectFilterDSPs(true, dsps);
    for (AudioKit::DSP* dsp : dsps)
    {
        // This DSP is the sound of the source's own channel. Moving it into the wet group would
        // take it away from that channel.
        if (dsp == m_PlayingDSP)
            continue;
        AUDIO_KIT_CHECK(dsp->remove(), "dsp->remove()");
        AUDIO_KIT_CHECK(m_WetGroup->addDSP(dsp, nullptr), "m_wetGroup->addDSP(dsp, 0)");
    }
}

// The first filter of the game object as a sound of its own; false (nothing to play) otherwise.
bool AudioSource::PlayFilter()
{
    dynamic_array<AudioKit::DSP*> dsps(kMemTempAlloc);
    if (!CollectFilterDSPs(true, dsps))
    {
        const char* name = GetGameObjectPtr() != nullptr ? GetGameObject().GetName() : "";
        const CoreString message = FormatString(
            "Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (%s).",
            name);
        WriteLogEntry(message.c_str(), 0, __FILE__, __LINE__, kLogModeScriptWarning, GetInstanceID());
        return false;
    }
    AudioKit::DSP* dsp = dsps[0];
    AudioCustomFilter* filter = GetCustomFilterOfDSP(dsp);
    if (filter == nullptr)
        return false;
    // Tested before any state changes, so a filter that belongs to a listener stays connected
    // there and this source keeps no link to it.
    if (filter->GetListener() != nullptr)
    {
        WriteLogEntry(kBothFilterOwnersWarning, 0, __FILE__, __LINE__, kLogModeScriptWarning, GetInstanceID());
        return false;
    }
    // ReleaseDSP uses this link to stop the source before the DSP it plays is destroyed.
    filter->SetPlayingSource(this);
    m_PlayingDSP = dsp;
    // The DSP may still sit in the wet group from ApplyFilters; it has to leave that place before
    // it becomes the input of a channel.
    AUDIO_KIT_CHECK(dsp->remove(), "m_PlayingDSP->remove()");

    AudioKit::System* system = GetAudioManager().GetAudioKitSystem();
    AudioKit::Channel* kitChannel = nullptr;
    // -1 lets the kit pick a free channel, and `true` starts it paused, so the mode and frequency
    // below are set before anything is heard. Nothing in this method unpauses it.
    const int result = system->playDSP(-1, dsp, true, &kitChannel);
    if (result == AudioKit::kResultChannelAlloc)
    {
        WriteLogEntry("Ran out of virtual channels. Sound will not be played.", 0, __FILE__, __LINE__,
            kLogModeScriptWarning, GetInstanceID());
        return false;
    }
    if (result != AudioKit::kResultOK)
    {
        const CoreString message = FormatString("Sound could not be played. FMOD Error: %s", AudioKit::ErrorString(result));
        WriteLogEntry(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    AUDIO_KIT_CHECK(kitChannel->setMode(kFilterPlaybackMode), "fmodChannel->setMode (mode)");
    int sampleRate = 0;
    AUDIO_KIT_CHECK(system->getSoftwareFormat(&sampleRate, nullptr, nullptr, nullptr, nullptr, nullptr),
        "GetAudioManager().GetFMODSystem()->getSoftwareFormat(&samplerate, NULL, NULL, NULL, NULL, NULL)");
    // Running the channel at the mixer's own rate keeps the filter in step with the output: with a
    // 48000 Hz mixer the channel also runs at 48000, so one generated sample becomes one output
    // sample.
    AUDIO_KIT_CHECK(kitChannel->setFrequency(float(sampleRate)), "fmodChannel->setFrequency(samplerate)");
    // An empty SoundHandle is used because there is no clip. Once stored in m_Channel, the
    // filter's channel gets the same 3D updates from UpdateChannels3D as a clip's channel.
    m_Channel = SoundChannel::Create(SoundHandle(), true);
    if (SoundChannelInstance* instance = m_Channel.Get())
    {
        instance->SetKitChannel(kitChannel);
        instance->owner = this;
    }
    return true;
}

// Takes every filter of the game object out of the DSP network; with `release` the DSPs go too
// (a later use makes them again, bypassed).
void AudioSource::RemoveFilterDSPs(bool release)
{
    // Asks with GetFilterDSP, which does not create, so removing filters does not first make the
    // missing ones.
    ForEachScriptBehaviour(*this, [release](MonoBehaviour& behaviour) {
        AudioKit::DSP* dsp = behaviour.GetFilterDSP();
        if (dsp == nullptr)
            return;
        if (release)
        {
            // Goes through the filter rather than releasing the DSP directly, because ReleaseDSP
            // also stops a playing source, frees the user data record and clears the filter's
            // pointer.
            if (AudioCustomFilter* filter = behaviour.GetAudioCustomFilter())
                filter->ReleaseDSP();
        }
        else
            AUDIO_KIT_CHECK(dsp->remove(), "dsp->remove()");
    });
}

// `count` must not be negative, as the cast to size_t would turn it into a huge length. Without a
// dry group the caller gets silence instead of an untouched buffer: 256 samples clear 1024 bytes.
void AudioSource::GetOutputData(float* samples, int count, int channel)
{
    if (m_DryGroup == nullptr)
    {
        std::memset(samples, 0, size_t(count) * sizeof(float));
        return;
    }
    AUDIO_KIT_CHECK(m_DryGroup->getWaveData(samples, count, channel),
        "m_dryGroup->getWaveData (samples, numSamples, channelOffset)");
}

// Follows GetOutputData: a missing dry group gives an all-zero spectrum, and `count` has the same
// lower limit.
void AudioSource::GetSpectrum(float* samples, int count, int channel, int windowType)
{
    if (m_DryGroup == nullptr)
    {
        std::memset(samples, 0, size_t(count) * sizeof(float));
        return;
    }
    AUDIO_KIT_CHECK(m_DryGroup->getSpectrum(samples, count, channel, windowType),
        "m_dryGroup->getSpectrum (samples, numSamples, channelOffset, windowType)");
}
