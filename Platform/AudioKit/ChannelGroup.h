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
};
} // namespace AudioKit
