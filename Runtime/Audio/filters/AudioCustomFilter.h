#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <atomic>
#include <cstdint>

class AudioListener;
class AudioSource;
class MonoBehaviour;
namespace AudioKit
{
class DSP;
struct DSPState;
} // namespace AudioKit

// A script behaviour whose script has OnAudioFilterRead, as an audio filter: a kit DSP whose read
// callback hands each block to the script and takes the processed block back. The filter sits in
// the wet group of its game object's source, in the manager's listener-effects group, or is
// played by a clip-less source as a sound.
//
// Threads: made, linked and released on the main thread. The read callback runs on the mixer
// thread (or on the main thread while the kit's update catches up) under the kit's mix lock and
// the buffer pool's filter mutex; it reads the behaviour link under that mutex, which the main
// thread takes to clear the link before the behaviour goes, and it reads nothing else the main
// thread writes without one of those locks.
class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(MonoBehaviour* behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Creates the DSP (bypassed) when it is missing and the kit runs; keeps the scripting domain.
    void SetupDSP();
    // Stops a source playing the filter, then releases the DSP.
    void ReleaseDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    MonoBehaviour* GetBehaviour() const { return m_Behaviour; }

    AudioSource* GetPlayingSource() const { return m_Source; }
    void SetPlayingSource(AudioSource* source) { m_Source = source; }
    // The listener whose group holds the DSP; kept by instance id, so a destroyed listener reads
    // as none.
    AudioListener* GetListener() const;
    void SetListener(AudioListener* listener);

    // Whether the owner is added to its managers, as the bypass switch last said.
    void SetOwnerActive(bool active) { m_OwnerActive.store(active, std::memory_order_relaxed); }

    static int ScriptFilterReadCallback(
        AudioKit::DSPState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);

    // Saved by the audio manager before the kit closes, restored after it started again.
    bool m_SavedBypassState = false;

private:
    int Process(const float* in, float* out, unsigned int length, int inChannels);

    ScriptingDomainPtr m_Domain = nullptr;
    AudioKit::DSP* m_DSP = nullptr;
    MonoBehaviour* m_Behaviour; // cleared under the filter mutex before the behaviour goes
    AudioSource* m_Source = nullptr;
    int32_t m_ListenerID = 0;
    std::atomic<bool> m_OwnerActive {false};
};

// The filter a DSP's user data names, or null (a DSP of another kind, or none).
AudioCustomFilter* GetCustomFilterOfDSP(AudioKit::DSP* dsp);
