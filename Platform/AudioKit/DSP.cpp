/*
 * Evaluates a graph of sound units by pulling: asking one unit for a block makes it ask its
 * inputs, add up what they give and then apply a group's gain or an effect's callback. Each edge
 * is stored at both ends, in the consumer's m_Inputs and the producer's m_Outputs, and edits
 * update both under the system's mix lock. The graph must stay free of loops, which addInput
 * enforces, because the recursive walks end only on that condition. A stamp per block lets a unit
 * with several consumers render once. Before a unit is deleted, Destroy takes it out of the graph.
 */
#include "Platform/AudioKit/DSP.h"

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace AudioKit
{
namespace
{
// Removes every occurrence, so a pair joined twice is parted fully; a unit that is not listed
// changes nothing.
void EraseUnit(std::vector<DSP*>& units, DSP* unit)
{
    units.erase(std::remove(units.begin(), units.end(), unit), units.end());
}
} // namespace

// The description is copied, and the copy's name is terminated by force because getInfo later
// prints it as a string. An effect's create callback is not run here but in Create, which can
// return its result.
DSP::DSP(System* system, const DSPDescription& description, Kind kind)
    : m_System(system)
    , m_Description(description)
    , m_State {this, nullptr}
    , m_Kind(kind)
    , m_UserData(description.userData)
{
    m_Description.name[sizeof(m_Description.name) - 1] = '\0';
}

// Pull may have swapped the two pointers, but both blocks belong to this unit either way.
DSP::~DSP()
{
    Free(m_Buffer, kMemoryDSPBuffer);
    Free(m_Scratch, kMemoryDSPBuffer);
}

// A fader is given its group, a channel's unit its channel; Pull checks for null before using
// either.
void DSP::SetOwner(ChannelGroup* group, Channel* channel)
{
    m_Group = group;
    m_Channel = channel;
}

// Searches down the outputs, depth first. A unit counts as feeding itself, so addInput also
// refuses a unit as its own input. With A > B > C, A.addInput(C) finds C below A and is refused.
bool DSP::FeedsInto(const DSP* target) const
{
    if (this == target)
        return true;
    for (const DSP* output : m_Outputs)
    {
        if (output->FeedsInto(target))
            return true;
    }
    return false;
}

int DSP::addInput(DSP* input, DSPConnection** connection)
{
    if (const int refused = EnterCall("DSP::addInput"))
        return refused;
    // No connection object is handed out: the caller's pointer is null after success too.
    if (connection != nullptr)
        *connection = nullptr;
    if (input == nullptr || input->m_System != m_System)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    // A unit that this one already feeds would make the graph a loop.
    if (FeedsInto(input))
        return kResultInvalidParam;
    // Both ends are written together. Joining the same pair again adds a second edge, and the
    // input is then summed twice.
    m_Inputs.push_back(input);
    input->m_Outputs.push_back(this);
    return kResultOK;
}

int DSP::getInput(int index, DSP** input, DSPConnection** connection)
{
    if (const int refused = EnterCall("DSP::getInput"))
        return refused;
    if (connection != nullptr)
        *connection = nullptr;
    // The index is checked under the lock so that the list can't change between the check and the
    // read. An index holds only until the next edit of the graph.
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    if (input == nullptr || index < 0 || index >= static_cast<int>(m_Inputs.size()))
        return kResultInvalidParam;
    *input = m_Inputs[static_cast<size_t>(index)];
    return kResultOK;
}

int DSP::getOutput(int index, DSP** output, DSPConnection** connection)
{
    if (const int refused = EnterCall("DSP::getOutput"))
        return refused;
    if (connection != nullptr)
        *connection = nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    if (output == nullptr || index < 0 || index >= static_cast<int>(m_Outputs.size()))
        return kResultInvalidParam;
    *output = m_Outputs[static_cast<size_t>(index)];
    return kResultOK;
}

int DSP::getNumInputs(int* count)
{
    if (const int refused = EnterCall("DSP::getNumInputs"))
        return refused;
    if (count == nullptr)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    *count = static_cast<int>(m_Inputs.size());
    return kResultOK;
}

int DSP::getNumOutputs(int* count)
{
    if (const int refused = EnterCall("DSP::getNumOutputs"))
        return refused;
    if (count == nullptr)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    *count = static_cast<int>(m_Outputs.size());
    return kResultOK;
}

// Cuts edges in either direction, whichever of the two units feeds the other. Null stands for all
// neighbours, and units that were not joined still give kResultOK.
int DSP::disconnectFrom(DSP* other)
{
    if (const int refused = EnterCall("DSP::disconnectFrom"))
        return refused;
    if (other == nullptr)
        return disconnectAll(true, true);
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    EraseUnit(m_Inputs, other);
    EraseUnit(m_Outputs, other);
    EraseUnit(other->m_Inputs, this);
    EraseUnit(other->m_Outputs, this);
    return kResultOK;
}

int DSP::disconnectAll(bool inputs, bool outputs)
{
    if (const int refused = EnterCall("DSP::disconnectAll"))
        return refused;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    // The neighbours' lists are cleaned before the unit's own is cleared, as that list is the only
    // way to find them. Neighbours are not joined to each other, so a signal that ran through this
    // unit stops.
    if (inputs)
    {
        for (DSP* input : m_Inputs)
            EraseUnit(input->m_Outputs, this);
        m_Inputs.clear();
    }
    if (outputs)
    {
        for (DSP* output : m_Outputs)
            EraseUnit(output->m_Inputs, this);
        m_Outputs.clear();
    }
    return kResultOK;
}

// Takes an effect out of the graph but keeps it alive for later use, unlike release.
int DSP::remove()
{
    if (const int refused = EnterCall("DSP::remove"))
        return refused;
    if (m_Kind != kKindEffect)
        return kResultInvalidHandle;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    InternalCallScope internal;
    // Unstacking has to come first: it reads the unit's edges to join the neighbours across the
    // gap, and after disconnectAll there would be none to read. The final disconnectAll drops
    // edges made outside a group's stack.
    for (ChannelGroup* group : m_System->Groups())
        group->UnstackUnit(this);
    return disconnectAll(true, true);
}

// Each result is optional and skipped when null. The name buffer must have room for the
// description's whole name array, since that size is the bound used.
int DSP::getInfo(char* name, unsigned int* version, int* channels, int* configWidth, int* configHeight)
{
    if (const int refused = EnterCall("DSP::getInfo"))
        return refused;
    if (name != nullptr)
        std::snprintf(name, sizeof(m_Description.name), "%s", m_Description.name);
    if (version != nullptr)
        *version = m_Description.version;
    if (channels != nullptr)
        *channels = m_Description.channels;
    if (configWidth != nullptr)
        *configWidth = m_Description.configWidth;
    if (configHeight != nullptr)
        *configHeight = m_Description.configHeight;
    return kResultOK;
}

// A bypassed effect still sums its inputs and passes them on; only its read callback is skipped. A
// fader's gain is not affected.
int DSP::setBypass(bool bypass)
{
    if (const int refused = EnterCall("DSP::setBypass"))
        return refused;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_Bypass = bypass;
    return kResultOK;
}

int DSP::getBypass(bool* bypass)
{
    if (const int refused = EnterCall("DSP::getBypass"))
        return refused;
    if (bypass == nullptr)
        return kResultInvalidParam;
    *bypass = m_Bypass;
    return kResultOK;
}

// An inactive unit is skipped by the units it feeds, so whatever reaches them only through it
// falls silent too. The flag is tested by the consumer, so a unit pulled directly still renders.
int DSP::setActive(bool active)
{
    if (const int refused = EnterCall("DSP::setActive"))
        return refused;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_Active = active;
    return kResultOK;
}

int DSP::getActive(bool* active)
{
    if (active == nullptr)
        return kResultInvalidParam;
    *active = m_Active;
    return kResultOK;
}

int DSP::setUserData(void* userData)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_UserData = userData;
    return kResultOK;
}

int DSP::getUserData(void** userData)
{
    if (const int refused = EnterCall("DSP::getUserData"))
        return refused;
    if (userData == nullptr)
        return kResultInvalidParam;
    *userData = m_UserData;
    return kResultOK;
}

int DSP::setParameter(int index, float value)
{
    if (const int refused = EnterCall("DSP::setParameter"))
        return refused;
    if (index < 0 || index >= m_Description.numParameters)
        return kResultInvalidParam;
    // A unit without the callback accepts a valid index and does nothing. With one, the mix lock
    // keeps the change from falling in the middle of a block.
    if (m_Description.setParameter == nullptr)
        return kResultOK;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    return m_Description.setParameter(&m_State, index, value);
}

int DSP::getParameter(int index, float* value, char* valueText, int /*valueTextLength*/)
{
    if (const int refused = EnterCall("DSP::getParameter"))
        return refused;
    if (index < 0 || index >= m_Description.numParameters)
        return kResultInvalidParam;
    // Without a callback the result is kResultOK and the value and text are left untouched.
    if (m_Description.getParameter == nullptr)
        return kResultOK;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    return m_Description.getParameter(&m_State, index, value, valueText);
}

int DSP::setPosition(unsigned int position)
{
    if (m_Description.setPosition == nullptr)
        return kResultOK;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    return m_Description.setPosition(&m_State, position);
}

// Only the effect's callback is run; connections, bypass and active state are not touched here.
int DSP::reset()
{
    if (const int refused = EnterCall("DSP::reset"))
        return refused;
    if (m_Description.reset == nullptr)
        return kResultOK;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    return m_Description.reset(&m_State);
}

// Runs the effect's create callback and returns its result. Faders and channel units have no such
// step and succeed.
int DSP::Create()
{
    if (m_Kind != kKindEffect || m_Description.create == nullptr)
        return kResultOK;
    return m_Description.create(&m_State);
}

int DSP::release()
{
    if (const int refused = EnterCall("DSP::release"))
        return refused;
    // Faders and channel units belong to their group or channel and are refused; Destroy ends them
    // from the inside.
    if (m_Kind != kKindEffect)
        return kResultInvalidHandle;
    Destroy();
    return kResultOK;
}

void DSP::Destroy()
{
    InternalCallScope internal;
    // Kept in a local because the unit is deleted before the function returns; the lock is the
    // system's and is released after that.
    System* system = m_System;
    std::lock_guard<std::recursive_mutex> lock(system->MixLock());
    if (m_Kind == kKindEffect)
    {
        // Must run while the edges still exist, as UnstackUnit uses them to close the gap in the
        // group's chain.
        for (ChannelGroup* group : system->Groups())
            group->UnstackUnit(this);
    }
    for (DSP* input : m_Inputs)
        EraseUnit(input->m_Outputs, this);
    for (DSP* output : m_Outputs)
        EraseUnit(output->m_Inputs, this);
    m_Inputs.clear();
    m_Outputs.clear();
    // The callback runs once no other unit refers to this one, but before Delete, because m_State
    // is part of the object.
    if (m_Kind == kKindEffect && m_Description.release != nullptr)
        m_Description.release(&m_State);
    system->ForgetDSP(this);
    AudioKit::Delete(this, kMemoryNormal);
}

// Grows both buffers and never shrinks them. Sizes are in samples, not frames: 1024 frames of 2
// channels need 2048. The capacity is raised only when both have grown, so after a failure the
// next call tries again.
bool DSP::EnsureBuffers(size_t samples)
{
    if (samples <= m_Capacity)
        return true;
    float* buffer = static_cast<float*>(Reallocate(m_Buffer, samples * sizeof(float), kMemoryDSPBuffer));
    if (buffer == nullptr)
        return false;
    m_Buffer = buffer;
    float* scratch = static_cast<float*>(Reallocate(m_Scratch, samples * sizeof(float), kMemoryDSPBuffer));
    if (scratch == nullptr)
        return false;
    m_Scratch = scratch;
    m_Capacity = samples;
    return true;
}

const float* DSP::Pull(uint64_t stamp, unsigned int frames, int channels)
{
    // A unit feeding two others is asked twice per block; the second time it returns the finished
    // buffer, so its effect callback does not advance twice. The caller must therefore pass a new
    // stamp for each block.
    if (m_Stamp == stamp)
        return m_Buffer;
    m_Stamp = stamp;
    const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    if (!EnsureBuffers(samples))
        return nullptr;
    // Inputs are added to the buffer, so it has to start from silence.
    std::memset(m_Buffer, 0, samples * sizeof(float));

    // Reached when a channel's unit can't take the shortcut below, for instance because it has
    // more than one output.
    if (m_Kind == kKindChannel)
    {
        if (m_Channel != nullptr)
            m_Channel->Render(m_Buffer, frames, channels);
        return m_Buffer;
    }

    for (DSP* input : m_Inputs)
    {
        if (!input->m_Active)
            continue;
        // A channel feeds only its group: it renders straight into the group's mix.
        if (input->m_Kind == kKindChannel && input->m_Outputs.size() == 1 && input->m_Channel != nullptr)
        {
            // Marks the channel as done for this block although its own buffer was not filled.
            // That holds only because its single output is this unit, so no other consumer will
            // ask for the buffer.
            input->m_Stamp = stamp;
            // The buffer may already hold other inputs, so Render has to add to it, not overwrite
            // it.
            input->m_Channel->Render(m_Buffer, frames, channels);
            continue;
        }
        // The input's buffer is never this unit's own, since a unit can't feed itself; that is
        // what __restrict relies on.
        const float* __restrict in = input->Pull(stamp, frames, channels);
        if (in == nullptr)
            continue;
        float* __restrict to = m_Buffer;
        for (size_t i = 0; i < samples; ++i)
            to[i] += in[i];
    }

    if (m_Kind == kKindFader && m_Group != nullptr)
    {
        // A gain of exactly 1 leaves the samples as they are and skips the loop; at 0.5 a sample
        // of 0.8 becomes 0.4.
        const float gain = m_Group->GetMixGain();
        if (gain != 1.0f)
        {
            float* __restrict to = m_Buffer;
            for (size_t i = 0; i < samples; ++i)
                to[i] *= gain;
        }
        // Recorded after the gain but before any stacked effect, so the history follows the
        // group's volume and mute and not its effects.
        m_Group->RecordOutput(m_Buffer, frames, channels);
    }
    else if (m_Kind == kKindEffect && m_Description.read != nullptr && !m_Bypass)
    {
        // An output the callback leaves unwritten is silence, not an earlier block.
        std::memset(m_Scratch, 0, samples * sizeof(float));
        // The callback reads the mix from m_Buffer and writes to m_Scratch. Swapping the pointers
        // makes its output the result without a copy; if it reports anything but kResultOK, the
        // unprocessed mix is passed on.
        if (m_Description.read(&m_State, m_Buffer, m_Scratch, frames, channels, channels) == kResultOK)
            std::swap(m_Buffer, m_Scratch);
    }
    return m_Buffer;
}
} // namespace AudioKit
