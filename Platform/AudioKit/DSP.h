#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

#include <vector>

namespace AudioKit
{
struct DSPConnection;

// A unit of the mixing graph. Signal flows from inputs to outputs; the mixer pulls the output unit
// once per block and every unit mixes its inputs, then processes them: a group's fader applies the
// group's volume, a channel's unit renders the channel's sound, an effect runs its read callback.
// A unit pulled twice in one block (several outputs) answers its first result.
//
// Threads: every operation takes the system's mix lock, so the graph never changes while a block
// is mixed on the mixer thread.
class DSP
{
public:
    enum Kind
    {
        kKindEffect,
        kKindFader,
        kKindChannel,
        kKindOutput,
    };

    DSP(System* system, const DSPDescription& description, Kind kind);
    ~DSP();
    DSP(const DSP&) = delete;
    DSP& operator=(const DSP&) = delete;

    int addInput(DSP* input, DSPConnection** connection);
    int getInput(int index, DSP** input, DSPConnection** connection);
    int getOutput(int index, DSP** output, DSPConnection** connection);
    int getNumInputs(int* count);
    int getNumOutputs(int* count);
    int disconnectFrom(DSP* other);
    int disconnectAll(bool inputs, bool outputs);
    // Takes the unit out of the graph wherever it is: a unit stacked on a group leaves the stack
    // (its input feeds its output again), every other connection is cut. Effects only.
    int remove();
    int getInfo(char* name, unsigned int* version, int* channels, int* configWidth, int* configHeight);
    int setBypass(bool bypass);
    int getBypass(bool* bypass);
    int setActive(bool active);
    int getActive(bool* active);
    int setUserData(void* userData);
    int getUserData(void** userData);
    int setParameter(int index, float value);
    int getParameter(int index, float* value, char* valueText, int valueTextLength);
    int setPosition(unsigned int position);
    int reset();
    // Disconnects the unit and, through its release callback, ends it. Units of groups and
    // channels belong to them and refuse.
    int release();

    // Runs the description's create callback once the unit exists.
    int Create();

    // Mixer side (mix lock held).
    const float* Pull(uint64_t stamp, unsigned int frames, int channels);
    Kind GetKind() const { return m_Kind; }
    void SetOwner(ChannelGroup* group, Channel* channel);
    System* GetSystem() const { return m_System; }
    // Releases without the ownership check, for the owners themselves.
    void Destroy();

private:
    bool FeedsInto(const DSP* target) const;
    bool EnsureBuffers(size_t samples);

    System* m_System;
    DSPDescription m_Description;
    DSPState m_State;
    Kind m_Kind;
    ChannelGroup* m_Group = nullptr;
    Channel* m_Channel = nullptr;
    std::vector<DSP*> m_Inputs;
    std::vector<DSP*> m_Outputs;
    bool m_Bypass = false;
    bool m_Active = true;
    void* m_UserData = nullptr;
    uint64_t m_Stamp = 0;
    float* m_Buffer = nullptr;
    float* m_Scratch = nullptr;
    size_t m_Capacity = 0;
};
} // namespace AudioKit
