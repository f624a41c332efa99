#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

#include <vector>

namespace AudioKit
{
// A node of the group tree. Its fader unit mixes the group's channels and child groups and applies
// the group's volume; units added with addDSP stack above the fader, the top one (the head) feeding
// the parent's fader, or the output for the master group.
//
//   child head ─┐
//   channel ────┼─> fader ─> added unit ... ─> head ─> parent's fader
//
// Threads: main thread; changes take the system's mix lock.
class ChannelGroup
{
public:
    ChannelGroup(System* system, const char* name, DSP* fader);
    ~ChannelGroup();
    ChannelGroup(const ChannelGroup&) = delete;
    ChannelGroup& operator=(const ChannelGroup&) = delete;

    // Moves the group's channels and child groups to the master group, then ends the group.
    int release();
    int addGroup(ChannelGroup* child);
    int addDSP(DSP* unit, DSPConnection** connection);
    int getDSPHead(DSP** head);
    int setVolume(float volume);
    int getVolume(float* volume);
    int setPaused(bool paused);
    int getPaused(bool* paused);
    int setMute(bool mute);
    int getMute(bool* mute);
    int getName(char* name, int length);
    int getParentGroup(ChannelGroup** parent);
    int getNumChannels(int* count);
    int stop();
    // The group's most recent output, oldest first: `count` frames of one channel. The group keeps
    // its output from the first such request on (earlier frames read as 0). At most
    // kOutputHistoryFrames.
    int getWaveData(float* values, int count, int channelOffset);
    // The magnitude spectrum of the last 2 x `count` frames of one channel under a window (0
    // rectangle, 1 triangle, 2 Hamming, 3 Hann, 4 Blackman, 5 Blackman-Harris): `count` bins from
    // 0 Hz up, each 2|X(k)|/N (a full-scale sine on a bin reads 1 with the rectangle). `count` is a
    // power of two from 64 to 8192.
    int getSpectrum(float* values, int count, int channelOffset, int windowType);

    static constexpr int kOutputHistoryFrames = 16384;

    // Mixer side (mix lock held).
    float GetMixGain() const { return m_Mute ? 0.0f : m_Volume; }
    // True when this group or one above it is paused.
    bool IsPausedInTree() const;
    DSP* GetFader() const { return m_Fader; }
    void AttachChannel(Channel* channel);
    void DetachChannel(Channel* channel);
    // A unit stacked on this group is ending: its input takes its place.
    void UnstackUnit(DSP* unit);
    // Ends the group and its units without moving anything (the system is closing).
    void Destroy();
    // The fader's output of one block, kept while someone reads the group's output.
    void RecordOutput(const float* samples, unsigned int frames, int channels);

private:
    void Detach();

    System* m_System;
    char m_Name[64];
    DSP* m_Fader;
    DSP* m_Head;
    std::vector<DSP*> m_Stacked; // added units, lowest first; the last is the head
    ChannelGroup* m_Parent = nullptr;
    std::vector<ChannelGroup*> m_Children;
    std::vector<Channel*> m_Channels;
    float m_Volume = 1.0f;
    bool m_Paused = false;
    bool m_Mute = false;
    // Output history (mix lock): a ring of kOutputHistoryFrames frames, made on first request.
    float* m_History = nullptr;
    int m_HistoryChannels = 0;
    unsigned int m_HistoryWrite = 0;
};
} // namespace AudioKit
