/*
 * Keeps a tree of groups in two forms that must agree: the parent, child and channel lists held
 * here, and the edges between DSP units that the mixer pulls sound through. An edit to the tree
 * changes both forms under the system's mix lock, which is recursive because these methods call
 * one another while holding it. A group's signal leaves through m_Head, so stacking or unstacking
 * a unit rewires the edges around it and moves the head. Rendering comes back in through
 * RecordOutput, which fills a ring of recent output that getWaveData and getSpectrum read.
 */
#include "Platform/AudioKit/ChannelGroup.h"

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/FourierAnalysis.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace AudioKit
{
// With nothing stacked yet, the fader is also the head. SetOwner gives the fader its way back to
// the group, through which DSP::Pull finds the gain and hands over each block.
ChannelGroup::ChannelGroup(System* system, const char* name, DSP* fader)
    : m_System(system)
    , m_Fader(fader)
    , m_Head(fader)
{
    // A longer name is cut to 63 characters and the terminator; a null name becomes an empty one.
    std::snprintf(m_Name, sizeof(m_Name), "%s", name != nullptr ? name : "");
    fader->SetOwner(this, nullptr);
}

ChannelGroup::~ChannelGroup()
{
    // Units are not ended here: Destroy ends the fader before it deletes the group.
    Free(m_History, kMemoryDSPBuffer);
}

// Takes the group out of its parent's list and cuts the edge from its head to the parent's fader.
// Without a parent it does nothing, so release may call it and Destroy may call it again.
void ChannelGroup::Detach()
{
    InternalCallScope internal;
    if (m_Parent == nullptr)
        return;
    std::vector<ChannelGroup*>& siblings = m_Parent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Head->disconnectFrom(m_Parent->m_Fader);
    m_Parent = nullptr;
}

int ChannelGroup::release()
{
    if (const int refused = EnterCall("ChannelGroup::release", m_Name))
        return refused;
    // The master group takes over what a released group held, so it can't be released itself.
    ChannelGroup* master = m_System->MasterGroup();
    if (this == master)
        return kResultInvalidHandle;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    InternalCallScope internal;
    Detach();
    // The loop tests the list afresh because addGroup detaches the child from its old parent,
    // which shrinks m_Children. The channel loop below likewise relies on setChannelGroup taking
    // the channel off m_Channels.
    while (!m_Children.empty())
        master->addGroup(m_Children.back());
    while (!m_Channels.empty())
        m_Channels.back()->setChannelGroup(master);
    Destroy();
    return kResultOK;
}

void ChannelGroup::Destroy()
{
    // The guard unlocks after the group is deleted, so the mutex has to be the system's and no
    // member may be touched after Delete.
    System* system = m_System;
    std::lock_guard<std::recursive_mutex> lock(system->MixLock());
    InternalCallScope internal;
    Detach();
    // Children that outlive the group must not point to it: with a null parent their own Detach
    // returns early instead of reaching into a deleted list.
    for (ChannelGroup* child : m_Children)
        child->m_Parent = nullptr;
    // Effects stacked on the group stay alive: their owners release them.
    m_Head->disconnectAll(false, true);
    // Ending the fader also removes it from the lists of the units still joined to it, such as the
    // heads of the former children.
    m_Fader->Destroy();
    system->ForgetGroup(this);
    AudioKit::Delete(this, kMemoryNormal);
}

int ChannelGroup::addGroup(ChannelGroup* child)
{
    if (const int refused = EnterCall("ChannelGroup::addGroup"))
        return refused;
    if (child == nullptr || child == this || child->m_System != m_System)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    InternalCallScope internal;
    // Walks from this group to the root and refuses a child that is already above it. With A over
    // B over C, C.addGroup(A) visits C, B, A and stops there. A loop in the parents would keep
    // IsPausedInTree from ending. The check precedes Detach, so a refusal leaves the tree as it
    // was.
    for (const ChannelGroup* above = this; above != nullptr; above = above->m_Parent)
    {
        if (above == child)
            return kResultInvalidParam;
    }
    // A child has one parent at most, so adding it here moves it from wherever it was.
    child->Detach();
    if (const int result = m_Fader->addInput(child->m_Head, nullptr))
        return result;
    child->m_Parent = this;
    m_Children.push_back(child);
    return kResultOK;
}

// Splices the unit in above the current head. With fader F feeding parent P, adding E turns F > P
// into F > E > P, and adding E2 then gives F > E > E2 > P. Only effect units of the same system
// are accepted.
int ChannelGroup::addDSP(DSP* unit, DSPConnection** connection)
{
    if (const int refused = EnterCall("ChannelGroup::addDSP"))
        return refused;
    if (connection != nullptr)
        *connection = nullptr;
    if (unit == nullptr || unit->GetSystem() != m_System || unit->GetKind() != DSP::kKindEffect)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    InternalCallScope internal;
    // The targets are noted before any rewiring, because disconnectFrom below changes the very
    // list that getOutput indexes.
    int outputs = 0;
    m_Head->getNumOutputs(&outputs);
    std::vector<DSP*> targets;
    for (int i = 0; i < outputs; ++i)
    {
        DSP* output = nullptr;
        m_Head->getOutput(i, &output, nullptr);
        targets.push_back(output);
    }
    unit->disconnectAll(true, true);
    if (const int result = unit->addInput(m_Head, nullptr))
        return result;
    for (DSP* target : targets)
    {
        m_Head->disconnectFrom(target);
        target->addInput(unit, nullptr);
    }
    m_Head = unit;
    m_Stacked.push_back(unit);
    return kResultOK;
}

// Closes the gap a leaving unit makes by joining each of its inputs to each of its outputs: F > E
// > P becomes F > P again. DSP::remove and DSP::Destroy call this on every group, so a unit not
// stacked here is simply ignored. The caller holds the mix lock.
void ChannelGroup::UnstackUnit(DSP* unit)
{
    InternalCallScope internal;
    const auto found = std::find(m_Stacked.begin(), m_Stacked.end(), unit);
    if (found == m_Stacked.end())
        return;
    // Both neighbour lists are copied first, since disconnectAll empties the unit's own.
    std::vector<DSP*> inputs;
    std::vector<DSP*> outputs;
    int count = 0;
    unit->getNumInputs(&count);
    for (int i = 0; i < count; ++i)
    {
        DSP* input = nullptr;
        unit->getInput(i, &input, nullptr);
        inputs.push_back(input);
    }
    unit->getNumOutputs(&count);
    for (int i = 0; i < count; ++i)
    {
        DSP* output = nullptr;
        unit->getOutput(i, &output, nullptr);
        outputs.push_back(output);
    }
    unit->disconnectAll(true, true);
    for (DSP* output : outputs)
    {
        for (DSP* input : inputs)
            output->addInput(input, nullptr);
    }
    m_Stacked.erase(found);
    // The head follows the top of the stack: of E1, E2, removing E2 makes E1 the head, while
    // removing E1 leaves E2 there.
    m_Head = m_Stacked.empty() ? m_Fader : m_Stacked.back();
}

// The answer goes stale as soon as a unit is stacked or unstacked.
int ChannelGroup::getDSPHead(DSP** head)
{
    if (const int refused = EnterCall("ChannelGroup::getDSPHead"))
        return refused;
    if (head == nullptr)
        return kResultInvalidParam;
    *head = m_Head;
    return kResultOK;
}

// The volume is stored without clamping and takes effect when the fader next renders a block.
int ChannelGroup::setVolume(float volume)
{
    if (const int refused = EnterCall("ChannelGroup::setVolume", m_Name))
        return refused;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_Volume = volume;
    return kResultOK;
}

int ChannelGroup::getVolume(float* volume)
{
    if (volume == nullptr)
        return kResultInvalidParam;
    *volume = m_Volume;
    return kResultOK;
}

// Sets this group's own flag only. Groups below find it by walking up in IsPausedInTree, so
// resuming a parent does not resume a child that was paused itself.
int ChannelGroup::setPaused(bool paused)
{
    if (const int refused = EnterCall("ChannelGroup::setPaused"))
        return refused;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_Paused = paused;
    return kResultOK;
}

int ChannelGroup::getPaused(bool* paused)
{
    if (paused == nullptr)
        return kResultInvalidParam;
    *paused = m_Paused;
    return kResultOK;
}

// The volume is left alone, so unmuting brings the former level back.
int ChannelGroup::setMute(bool mute)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_Mute = mute;
    return kResultOK;
}

int ChannelGroup::getMute(bool* mute)
{
    if (mute == nullptr)
        return kResultInvalidParam;
    *mute = m_Mute;
    return kResultOK;
}

int ChannelGroup::getName(char* name, int length)
{
    // A negative length must be refused before the cast to size_t, which would turn it into a huge
    // size.
    if (name == nullptr || length <= 0)
        return kResultInvalidParam;
    std::snprintf(name, static_cast<size_t>(length), "%s", m_Name);
    return kResultOK;
}

int ChannelGroup::getParentGroup(ChannelGroup** parent)
{
    if (parent == nullptr)
        return kResultInvalidParam;
    *parent = m_Parent;
    return kResultOK;
}

// Counts the channels attached directly, not those of child groups.
int ChannelGroup::getNumChannels(int* count)
{
    if (count == nullptr)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    *count = static_cast<int>(m_Channels.size());
    return kResultOK;
}

int ChannelGroup::stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    InternalCallScope internal;
    // Iterates over a copy: DetachChannel erases from m_Channels, which would invalidate a loop
    // over the list itself if a channel left during its stop.
    const std::vector<Channel*> channels = m_Channels;
    for (Channel* channel : channels)
        channel->stop();
    for (ChannelGroup* child : m_Children)
        child->stop();
    return kResultOK;
}

bool ChannelGroup::IsPausedInTree() const
{
    for (const ChannelGroup* group = this; group != nullptr; group = group->m_Parent)
    {
        if (group->m_Paused)
            return true;
    }
    return false;
}

// Adds the channel to the list and its unit to the fader's inputs; DetachChannel undoes both. The
// caller holds the mix lock.
void ChannelGroup::AttachChannel(Channel* channel)
{
    InternalCallScope internal;
    m_Channels.push_back(channel);
    m_Fader->addInput(channel->GetUnit(), nullptr);
}

void ChannelGroup::DetachChannel(Channel* channel)
{
    InternalCallScope internal;
    m_Channels.erase(std::remove(m_Channels.begin(), m_Channels.end(), channel), m_Channels.end());
    channel->GetUnit()->disconnectFrom(m_Fader);
}
} // namespace AudioKit

namespace AudioKit
{
// Called by the fader's Pull with each block it renders. Until a reader has made the ring there is
// nothing to fill and the call returns at once.
void ChannelGroup::RecordOutput(const float* samples, unsigned int frames, int channels)
{
    if (m_History == nullptr)
        return;
    if (channels != m_HistoryChannels)
    {
        // Another layout: the history starts again.
        float* history = static_cast<float*>(Reallocate(m_History,
            size_t(kOutputHistoryFrames) * size_t(channels) * sizeof(float), kMemoryDSPBuffer));
        // On failure the pointer, channel count and write position all stay as they were, so they
        // still describe one another.
        if (history == nullptr)
            return;
        std::memset(history, 0, size_t(kOutputHistoryFrames) * size_t(channels) * sizeof(float));
        m_History = history;
        m_HistoryChannels = channels;
        m_HistoryWrite = 0;
    }
    // m_HistoryWrite counts frames and names the next slot to fill, which is also the oldest
    // frame. Copying frame by frame handles the wrap: after slot 16383 comes slot 0.
    for (unsigned int f = 0; f < frames; ++f)
    {
        std::memcpy(m_History + size_t(m_HistoryWrite) * size_t(channels), samples + size_t(f) * size_t(channels),
            size_t(channels) * sizeof(float));
        m_HistoryWrite = (m_HistoryWrite + 1) % kOutputHistoryFrames;
    }
}

namespace
{
// Copies the last `count` frames of one channel of the ring, oldest first; false when the group
// keeps no history yet (it does from now on).
bool ReadGroupHistory(float*& history, int& historyChannels, unsigned int write, int outputChannels, float* values,
    int count, int channelOffset)
{
    // The pointer and channel count are references, so the new ring lands in the group itself. If
    // the allocation fails the pointer stays null and the next request tries again.
    if (history == nullptr)
    {
        history = static_cast<float*>(
            Allocate(size_t(ChannelGroup::kOutputHistoryFrames) * size_t(outputChannels) * sizeof(float),
                kMemoryDSPBuffer));
        if (history != nullptr)
            std::memset(history, 0, size_t(ChannelGroup::kOutputHistoryFrames) * size_t(outputChannels) * sizeof(float));
        historyChannels = outputChannels;
        std::memset(values, 0, size_t(count) * sizeof(float));
        return false;
    }
    // A channel the layout does not have reads as silence, not as an error.
    if (channelOffset >= historyChannels)
    {
        std::memset(values, 0, size_t(count) * sizeof(float));
        return true;
    }
    const unsigned int frames = ChannelGroup::kOutputHistoryFrames;
    // Steps back count frames from the write position; adding the ring size first keeps the
    // unsigned difference from going below zero. With write 100 and count 256 it starts at 16228,
    // reads 156 frames up to 16383, then 100 more from slot 0.
    unsigned int at = (write + frames - unsigned(count)) % frames;
    for (int i = 0; i < count; ++i)
    {
        values[i] = history[size_t(at) * size_t(historyChannels) + size_t(channelOffset)];
        at = (at + 1) % frames;
    }
    return true;
}
} // namespace

// The first request succeeds with zeros, since the ring is only made then.
int ChannelGroup::getWaveData(float* values, int count, int channelOffset)
{
    if (const int refused = EnterCall("ChannelGroup::getWaveData"))
        return refused;
    if (values == nullptr || count <= 0 || count > kOutputHistoryFrames || channelOffset < 0)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    ReadGroupHistory(m_History, m_HistoryChannels, m_HistoryWrite, m_System->OutputChannels(), values, count,
        channelOffset);
    return kResultOK;
}

int ChannelGroup::getSpectrum(float* values, int count, int channelOffset, int windowType)
{
    if (const int refused = EnterCall("ChannelGroup::getSpectrum"))
        return refused;
    // A power of two shares no bit with the number below it: 128 & 127 is 0, while 96 & 95 is 64
    // and is refused. The limit of 8192 makes the window 16384 frames, exactly what the ring
    // holds.
    if (values == nullptr || count < 64 || count > 8192 || (count & (count - 1)) != 0 || channelOffset < 0
        || windowType < 0 || windowType > kWindowBlackmanHarris)
        return kResultInvalidParam;
    const int length = count * 2;
    float* wave = static_cast<float*>(Allocate(size_t(length) * sizeof(float), kMemoryDSPBuffer));
    if (wave == nullptr)
        return kResultMemory;
    {
        // The lock covers only the copy, so the transform does not hold up the mixer.
        std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
        ReadGroupHistory(m_History, m_HistoryChannels, m_HistoryWrite, m_System->OutputChannels(), wave, length,
            channelOffset);
    }
    const int result = ComputeMagnitudeSpectrum(wave, length, windowType, values, count);
    Free(wave, kMemoryDSPBuffer);
    return result;
}
} // namespace AudioKit
