#pragma once

#include "Runtime/ObjectModel/ListNode.h"

#include <cstdint>

class SoundChannelInstance;

// What the audio manager asks of the components it keeps in its lists (sources, listeners,
// reverb zones, mixers) and of every audio object when the kit stops or restarts. The components
// join and leave the lists as they join and leave their managers.
class AudioElement
{
public:
    AudioElement()
        : m_AudioNode(this)
    {
    }
    virtual ~AudioElement() = default;
    AudioElement(const AudioElement&) = delete;
    AudioElement& operator=(const AudioElement&) = delete;

    virtual void AudioFixedUpdate() { }
    virtual void AudioUpdate() { }
    // A source passes the manager's pause state to its channels.
    virtual void RefreshPauseState() { }
    // A source re-applies its channels' parameters.
    virtual void RefreshChannelParameters() { }
    // A source's start delay at a DSP clock; false when it has no channel any more.
    virtual bool ApplyScheduledStart(uint64_t /*dspClock*/) { return false; }
    virtual void AttachOutput() { }
    // Before the kit stops: let go of every kit object.
    virtual void ReleaseKitObjects() { }
    // After the kit restarted: build the kit objects again (listener effects, zone reverbs).
    virtual void AfterKitRestart() { }
    // One of the element's channels ended (stopped or played out); called before it is destroyed.
    virtual void ChannelEnded(SoundChannelInstance& /*channel*/) { }

    ListNode<AudioElement>& GetAudioNode() { return m_AudioNode; }

private:
    ListNode<AudioElement> m_AudioNode;
};
