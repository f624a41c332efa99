#pragma once

class AudioCustomFilter;
class MonoBehaviour;
namespace AudioKit
{
class DSP;
}

// The audio module's script-filter slots as script behaviours reach them: the module's interface
// lives above the bridge, so the player installs forwarders to it when audio publishes itself
// and clears them when it goes. Every hook is null while no audio module exists.
//
// Threads: main thread.
struct ScriptAudioFilterHooks
{
    // The behaviour's filter DSP, created when missing.
    AudioKit::DSP* (*getFilterDSP)(MonoBehaviour* behaviour) = nullptr;
    AudioCustomFilter* (*createCustomFilter)(MonoBehaviour* behaviour) = nullptr;
    void (*destroyCustomFilter)(AudioCustomFilter* filter) = nullptr;
    // The DSP of the behaviour's filter when it has one; never creates.
    AudioKit::DSP* (*getExistingFilterDSP)(MonoBehaviour* behaviour) = nullptr;
    int (*setFilterBypass)(AudioKit::DSP* dsp, bool bypass) = nullptr;
};

void SetScriptAudioFilterHooks(const ScriptAudioFilterHooks& hooks);
const ScriptAudioFilterHooks& GetScriptAudioFilterHooks();
