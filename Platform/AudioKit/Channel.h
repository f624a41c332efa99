#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

#include <atomic>

namespace AudioKit
{
// A voice playing a sound into a channel group. Slots are kept by the system for its whole life
// and reused once a voice has ended: stopped (its end callback runs inside stop), or come to its
// sound's end (the callback runs in the next System::update).
//
// Threads: main thread; the mixer thread renders (mix lock held).
class Channel
{
public:
    Channel(System* system, int index, DSP* unit);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    int stop();
    int isPlaying(bool* playing);
    int setPaused(bool paused);
    int getPaused(bool* paused);
    int setVolume(float volume);
    int getVolume(float* volume);
    int setFrequency(float frequency);
    int getFrequency(float* frequency);
    int setMute(bool mute);
    int getMute(bool* mute);
    int setPosition(unsigned int position, unsigned int unit);
    int getPosition(unsigned int* position, unsigned int unit);
    int setDelay(int type, unsigned int clockHigh, unsigned int clockLow);
    int getDelay(int type, unsigned int* clockHigh, unsigned int* clockLow);
    int setLoopCount(int count);
    int getLoopCount(int* count);
    int setChannelGroup(ChannelGroup* group);
    int getChannelGroup(ChannelGroup** group);
    int getCurrentSound(Sound** sound);
    int setCallback(ChannelCallback callback);
    int setUserData(void* userData);
    int getUserData(void** userData);
    int getIndex(int* index);
    int getDSPHead(DSP** head);
    // Pan, priority, reverb, Doppler and spread are kept for the caller; the stand-in's mix does not
    // pan. A 3D voice (mode bit kMode3D) is attenuated by the system's rolloff callback, blended
    // by its 3D level: gain x (1 + level x (rolloff - 1)).
    int setPan(float pan);
    int setPriority(int priority);
    int setMode(unsigned int mode); // loop bits
    int setReverbProperties(const ReverbChannelProperties* properties);
    int getReverbProperties(ReverbChannelProperties* properties);
    int set3DAttributes(const Vector3* position, const Vector3* velocity);
    int get3DAttributes(Vector3* position, Vector3* velocity);
    int set3DDopplerLevel(float level);
    int set3DMinMaxDistance(float minDistance, float maxDistance);
    int set3DPanLevel(float level);
    int set3DSpread(float angle);
    int set3DConeOrientation(const Vector3* orientation);
    int get3DConeOrientation(Vector3* orientation);
    int set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    int get3DConeSettings(float* insideAngle, float* outsideAngle, float* outsideVolume);

    // System side (mix lock held).
    void Start(Sound* sound, ChannelGroup* group, bool paused);
    // A voice whose signal is a unit's output (System::playDSP) instead of a sound.
    void StartDSP(DSP* unit, ChannelGroup* group, bool paused);
    void Render(float* out, unsigned int frames, int outChannels);
    bool IsFree() const { return !m_Playing && !m_EndPending; }
    bool IsPlayingSound(const Sound* sound) const { return m_Playing && m_Sound == sound; }
    // Detaches an ended voice and answers whether its end callback is due.
    bool TakeEnd();
    ChannelCallback GetCallback() const { return m_Callback; }
    DSP* GetUnit() const { return m_Unit; }

private:
    int Check(const char* operation) const;
    void End();
    void RenderSample(float* out, unsigned int first, unsigned int last, int outChannels, double step, float gain);
    void RenderStream(float* out, unsigned int first, unsigned int last, int outChannels, double step, float gain);
    void RenderUnit(
        float* out, unsigned int first, unsigned int last, unsigned int frames, int outChannels, float gain);
    // The distance gain of a 3D voice: the system's rolloff callback blended by the 3D level.
    float DistanceGain();
    void ResetVoice(ChannelGroup* group, bool paused);

    System* m_System;
    int m_Index;
    DSP* m_Unit;
    Sound* m_Sound = nullptr;
    ChannelGroup* m_Group = nullptr;
    // Written by the mixer thread when a sound ends, read by every call on the main thread.
    std::atomic<bool> m_Playing {false};
    std::atomic<bool> m_EndPending {false};
    bool m_Paused = false;
    bool m_Mute = false;
    float m_Volume = 1.0f;
    float m_Frequency = 0.0f;
    int m_LoopCount = -1;
    uint64_t m_Position = 0; // sample frame of the sound
    double m_Fraction = 0.0;
    uint64_t m_StartClock = 0;
    uint64_t m_EndClock = 0;
    ChannelCallback m_Callback = nullptr;
    float m_Pan = 0.0f;
    int m_Priority = 128;
    int m_LoopMode = 0; // 0: the sound's, else kModeLoopOff or kModeLoopNormal
    bool m_Is3D = false;
    bool m_PlaysUnit = false;
    ReverbChannelProperties m_Reverb {};
    Vector3 m_Position3D {};
    Vector3 m_Velocity {};
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 10000.0f;
    float m_PanLevel = 1.0f;
    float m_Spread = 0.0f;
    Vector3 m_ConeOrientation {0, 0, 1};
    float m_ConeInsideAngle = 360.0f;
    float m_ConeOutsideAngle = 360.0f;
    float m_ConeOutsideVolume = 1.0f;
    void* m_UserData = nullptr;
    float* m_StreamFrames = nullptr;
    size_t m_StreamCapacity = 0;
};
} // namespace AudioKit
