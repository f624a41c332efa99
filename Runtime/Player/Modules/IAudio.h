#pragma once

#include <cstdint>

class AudioClip;
class AudioCustomFilter;
class MonoBehaviour;
class WWW;
namespace AudioKit
{
class DSP;
}

// What the core asks of the audio module once it has published itself (GetIAudio). Slots, in
// order: the core calls 1-6 and 11-15; 0, 7-10 and 16-18 have no caller in this engine. Every slot
// answers nothing by default, so an implementation (or a test's recorder) fills only what it has.
class IAudio
{
public:
    virtual ~IAudio() = default;

    virtual void SetPause(bool /*paused*/) { } // 0: the scripts' pause
    virtual void SetPausedByPlayer(bool /*paused*/) { } // 1: the player's pause
    virtual void FixedUpdate() { } // 2: every fixed step, before the fixed behaviours
    virtual void Update() { } // 3: the frame's audio stage
    virtual void NotifyHook4() { } // 4: the application quits
    virtual void NotifyHook5() { } // 5: the player loop, after its graphics-device check
    virtual void NotifyHook6() { } // 6: after a scene load
    virtual void NotifyHook7() { }
    virtual void NotifyHook8() { }
    // 9: a clip fed by a download or a movie stream; null when none can be made.
    virtual AudioClip* CreateClipFromStream(WWW* /*stream*/, bool /*threeD*/, bool /*streaming*/, int /*audioType*/)
    {
        return nullptr;
    }
    virtual bool IsURLTypeSupported(const char* /*path*/) { return false; } // 10
    virtual AudioKit::DSP* GetFilterDSP(MonoBehaviour* /*behaviour*/) { return nullptr; } // 11: created on first use
    virtual AudioCustomFilter* CreateCustomFilter(MonoBehaviour* /*behaviour*/) { return nullptr; } // 12
    virtual void DestroyCustomFilter(AudioCustomFilter* /*filter*/) { } // 13: null is ignored
    virtual AudioKit::DSP* GetExistingFilterDSP(MonoBehaviour* /*behaviour*/) { return nullptr; } // 14
    virtual int SetFilterBypass(AudioKit::DSP* /*dsp*/, bool /*bypass*/) { return 0; } // 15: the kit's result
    virtual void ApplySettings() { } // 16
    // 17: a 16-byte output device id, null for the first device.
    virtual bool SetOutputDevice(const uint8_t* /*deviceId*/) { return false; }
    virtual void SetPreferredOutputDevice(const uint8_t* /*deviceId*/) { } // 18: null clears it
};
