#include "Platform/AudioKit/Channel.h"

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace AudioKit
{
namespace
{
// One frame of `in` (inChannels wide), scaled, added to one frame of `out`.
inline void MixFrame(float* out, int outChannels, const float* in, int inChannels, float gain)
{
    if (inChannels == 1)
    {
        for (int c = 0; c < outChannels; ++c)
            out[c] += in[0] * gain;
        return;
    }
    const int count = std::min(inChannels, outChannels);
    for (int c = 0; c < count; ++c)
        out[c] += in[c] * gain;
}
} // namespace

Channel::Channel(System* system, int index, DSP* unit)
    : m_System(system)
    , m_Index(index)
    , m_Unit(unit)
{
    unit->SetOwner(nullptr, this);
}

Channel::~Channel()
{
    Free(m_StreamFrames, kMemoryStreamDecode);
}

int Channel::Check(const char* operation) const
{
    if (const int refused = EnterCall(operation))
        return refused;
    return m_Playing ? kResultOK : kResultInvalidHandle;
}

void Channel::ResetVoice(ChannelGroup* group, bool paused)
{
    m_Playing = true;
    m_EndPending = false;
    m_Paused = paused;
    m_Mute = false;
    m_Volume = 1.0f;
    m_LoopCount = -1;
    m_LoopMode = 0;
    m_Position = 0;
    m_Fraction = 0.0;
    m_StartClock = 0;
    m_EndClock = 0;
    m_Callback = nullptr;
    m_UserData = nullptr;
    m_PanLevel = 1.0f;
    m_Position3D = Vector3 {};
    m_Velocity = Vector3 {};
    m_Group = group;
    group->AttachChannel(this);
}

void Channel::Start(Sound* sound, ChannelGroup* group, bool paused)
{
    m_Sound = sound;
    m_PlaysUnit = false;
    m_Frequency = sound->Frequency();
    m_Is3D = sound->Is3D();
    ResetVoice(group, paused);
}

void Channel::StartDSP(DSP* unit, ChannelGroup* group, bool paused)
{
    InternalCallScope internal;
    m_Sound = nullptr;
    m_PlaysUnit = true;
    m_Frequency = float(m_System->OutputRate());
    m_Is3D = false;
    m_Unit->addInput(unit, nullptr);
    ResetVoice(group, paused);
}

void Channel::End()
{
    m_Playing = false;
    m_EndPending = true;
}

bool Channel::TakeEnd()
{
    if (!m_EndPending)
        return false;
    m_EndPending = false;
    if (m_Group != nullptr)
        m_Group->DetachChannel(this);
    m_Group = nullptr;
    m_Sound = nullptr;
    if (m_PlaysUnit)
    {
        InternalCallScope internal;
        m_Unit->disconnectAll(true, false);
        m_PlaysUnit = false;
    }
    return true;
}

int Channel::stop()
{
    if (const int refused = EnterCall("Channel::stop"))
        return refused;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    // A channel the mixer ended since the last update is still its owner's until the end is
    // reported: stopping it reports the end now, or the owner would wait for it forever.
    if (!m_Playing && !m_EndPending)
        return kResultInvalidHandle;
    InternalCallScope internal;
    // A stop ends the channel now: its end callback runs before stop returns.
    End();
    TakeEnd();
    if (m_Callback != nullptr)
        m_Callback(this, kChannelCallbackEnd, nullptr, nullptr);
    return kResultOK;
}

int Channel::isPlaying(bool* playing)
{
    if (playing == nullptr)
        return kResultInvalidParam;
    *playing = m_Playing;
    return m_Playing || m_EndPending ? kResultOK : kResultInvalidHandle;
}

int Channel::setPaused(bool paused)
{
    if (const int result = Check("Channel::setPaused"))
        return result;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_Paused = paused;
    return kResultOK;
}

int Channel::getPaused(bool* paused)
{
    if (const int result = Check("Channel::getPaused"))
        return result;
    if (paused == nullptr)
        return kResultInvalidParam;
    *paused = m_Paused;
    return kResultOK;
}

int Channel::setVolume(float volume)
{
    if (const int result = Check("Channel::setVolume"))
        return result;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_Volume = volume;
    return kResultOK;
}

int Channel::getVolume(float* volume)
{
    if (const int result = Check("Channel::getVolume"))
        return result;
    if (volume == nullptr)
        return kResultInvalidParam;
    *volume = m_Volume;
    return kResultOK;
}

int Channel::setFrequency(float frequency)
{
    if (const int result = Check("Channel::setFrequency"))
        return result;
    if (!(frequency >= 0.0f) || !std::isfinite(frequency))
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_Frequency = frequency;
    return kResultOK;
}

int Channel::getFrequency(float* frequency)
{
    if (const int result = Check("Channel::getFrequency"))
        return result;
    if (frequency == nullptr)
        return kResultInvalidParam;
    *frequency = m_Frequency;
    return kResultOK;
}

int Channel::setMute(bool mute)
{
    if (const int result = Check("Channel::setMute"))
        return result;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_Mute = mute;
    return kResultOK;
}

int Channel::getMute(bool* mute)
{
    if (const int result = Check("Channel::getMute"))
        return result;
    if (mute == nullptr)
        return kResultInvalidParam;
    *mute = m_Mute;
    return kResultOK;
}

int Channel::setPosition(unsigned int position, unsigned int unit)
{
    if (const int result = Check("Channel::setPosition"))
        return result;
    if (m_Sound == nullptr)
        return position == 0 ? kResultOK : kResultInvalidParam;
    uint64_t frame = position;
    if (unit == kTimeUnitMilliseconds)
        frame = static_cast<uint64_t>(static_cast<double>(position) * m_Sound->Frequency() / 1000.0);
    else if (unit == kTimeUnitPCMBytes)
        frame = position / static_cast<unsigned int>(m_Sound->Channels() * 4);
    else if (unit != kTimeUnitPCM)
        return kResultInvalidParam;
    if (m_Sound->IsStream())
        return kResultUnsupported;
    if (frame >= m_Sound->LengthFrames())
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_Position = frame;
    m_Fraction = 0.0;
    return kResultOK;
}

int Channel::getPosition(unsigned int* position, unsigned int unit)
{
    if (const int result = Check("Channel::getPosition"))
        return result;
    if (position == nullptr)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    if (m_Sound == nullptr)
        *position = 0;
    else if (unit == kTimeUnitPCM)
        *position = static_cast<unsigned int>(m_Position);
    else if (unit == kTimeUnitMilliseconds)
        *position = static_cast<unsigned int>(static_cast<double>(m_Position) * 1000.0 / m_Sound->Frequency());
    else
        return kResultInvalidParam;
    return kResultOK;
}

int Channel::setDelay(int type, unsigned int clockHigh, unsigned int clockLow)
{
    if (const int result = Check("Channel::setDelay"))
        return result;
    const uint64_t clock = static_cast<uint64_t>(clockHigh) << 32 | clockLow;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    if (type == kDelayDSPClockStart)
        m_StartClock = clock;
    else if (type == kDelayDSPClockEnd)
        m_EndClock = clock;
    else if (type != kDelayEndMilliseconds)
        return kResultInvalidParam;
    return kResultOK;
}

int Channel::getDelay(int type, unsigned int* clockHigh, unsigned int* clockLow)
{
    if (const int result = Check("Channel::getDelay"))
        return result;
    const uint64_t clock = type == kDelayDSPClockStart ? m_StartClock : type == kDelayDSPClockEnd ? m_EndClock : 0;
    if (clockHigh != nullptr)
        *clockHigh = static_cast<unsigned int>(clock >> 32);
    if (clockLow != nullptr)
        *clockLow = static_cast<unsigned int>(clock);
    return kResultOK;
}

int Channel::setLoopCount(int count)
{
    if (const int result = Check("Channel::setLoopCount"))
        return result;
    if (count < -1)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_LoopCount = count;
    return kResultOK;
}

int Channel::getLoopCount(int* count)
{
    if (const int result = Check("Channel::getLoopCount"))
        return result;
    if (count == nullptr)
        return kResultInvalidParam;
    *count = m_LoopCount;
    return kResultOK;
}

int Channel::setChannelGroup(ChannelGroup* group)
{
    if (const int result = Check("Channel::setChannelGroup"))
        return result;
    if (group == nullptr)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    InternalCallScope internal;
    if (m_Group != nullptr)
        m_Group->DetachChannel(this);
    m_Group = group;
    group->AttachChannel(this);
    return kResultOK;
}

int Channel::getChannelGroup(ChannelGroup** group)
{
    if (const int result = Check("Channel::getChannelGroup"))
        return result;
    if (group == nullptr)
        return kResultInvalidParam;
    *group = m_Group;
    return kResultOK;
}

int Channel::getCurrentSound(Sound** sound)
{
    if (sound == nullptr)
        return kResultInvalidParam;
    *sound = m_Playing ? m_Sound : nullptr;
    return m_Playing ? kResultOK : kResultInvalidHandle;
}

int Channel::setCallback(ChannelCallback callback)
{
    if (const int result = Check("Channel::setCallback"))
        return result;
    m_Callback = callback;
    return kResultOK;
}

int Channel::setUserData(void* userData)
{
    // Also for an ended channel: its end callback clears the data.
    if (const int refused = EnterCall("Channel::setUserData"))
        return refused;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_UserData = userData;
    return kResultOK;
}

int Channel::getUserData(void** userData)
{
    if (userData == nullptr)
        return kResultInvalidParam;
    *userData = m_UserData;
    return kResultOK;
}

int Channel::getIndex(int* index)
{
    if (index == nullptr)
        return kResultInvalidParam;
    *index = m_Index;
    return kResultOK;
}

int Channel::getDSPHead(DSP** head)
{
    if (head == nullptr)
        return kResultInvalidParam;
    *head = m_Unit;
    return kResultOK;
}

void Channel::Render(float* out, unsigned int frames, int outChannels)
{
    if (!m_Playing || (m_Sound == nullptr && !m_PlaysUnit))
        return;
    // The start and end delays are exact to the frame: the block is cut at them.
    const uint64_t blockStart = m_System->BlockClock();
    unsigned int first = 0;
    unsigned int last = frames;
    if (m_StartClock > blockStart)
    {
        if (m_StartClock - blockStart >= frames)
            return;
        first = static_cast<unsigned int>(m_StartClock - blockStart);
    }
    bool endsInBlock = false;
    if (m_EndClock != 0)
    {
        if (m_EndClock <= blockStart + first)
        {
            End();
            return;
        }
        endsInBlock = m_EndClock - blockStart <= frames;
        if (endsInBlock)
            last = static_cast<unsigned int>(m_EndClock - blockStart);
    }
    if (endsInBlock)
        End();
    if (m_Paused || (m_Group != nullptr && m_Group->IsPausedInTree()))
        return;
    const double step = static_cast<double>(m_Frequency) / m_System->OutputRate();
    float gain = m_Mute ? 0.0f : m_Volume;
    if (m_Is3D && gain != 0.0f)
        gain *= DistanceGain();
    if (m_PlaysUnit)
        RenderUnit(out, first, last, frames, outChannels, gain);
    else if (m_Sound->IsStream())
        RenderStream(out, first, last, outChannels, step, gain);
    else
        RenderSample(out, first, last, outChannels, step, gain);
}

void Channel::RenderSample(float* out, unsigned int first, unsigned int last, int outChannels, double step, float gain)
{
    const float* samples = m_Sound->Samples();
    const int inChannels = m_Sound->Channels();
    const uint64_t length = m_Sound->LengthFrames();
    if (length == 0)
    {
        End();
        return;
    }
    unsigned int i = first;
    while (i < last)
    {
        const bool loops
            = (m_LoopMode == 0 ? m_Sound->Loops() : m_LoopMode == int(kModeLoopNormal)) && m_LoopCount != 0;
        const uint64_t loopStart = m_Sound->LoopStart();
        const uint64_t limit = loops ? m_Sound->LoopEnd() + 1 : length;
        if (m_Position >= limit)
        {
            if (!loops)
            {
                End();
                return;
            }
            m_Position = loopStart + (m_Position - limit) % (limit - loopStart);
            if (m_LoopCount > 0)
                --m_LoopCount;
            continue;
        }
        if (step == 1.0 && m_Fraction == 0.0)
        {
            // Whole frames: a straight run up to the loop end or the block end.
            const unsigned int run = static_cast<unsigned int>(std::min<uint64_t>(last - i, limit - m_Position));
            const float* __restrict in = samples + m_Position * static_cast<uint64_t>(inChannels);
            float* __restrict to = out + static_cast<size_t>(i) * static_cast<size_t>(outChannels);
            if (inChannels == outChannels)
            {
                const size_t count = static_cast<size_t>(run) * static_cast<size_t>(outChannels);
                for (size_t s = 0; s < count; ++s)
                    to[s] += in[s] * gain;
            }
            else if (inChannels == 1 && outChannels == 2)
            {
                // size_t indices: 32-bit ones may wrap, which keeps the compiler from vectorising.
                for (size_t f = 0; f < run; ++f)
                {
                    const float value = in[f] * gain;
                    to[f * 2] += value;
                    to[f * 2 + 1] += value;
                }
            }
            else
            {
                for (unsigned int f = 0; f < run; ++f)
                    MixFrame(to + f * outChannels, outChannels, in + f * inChannels, inChannels, gain);
            }
            m_Position += run;
            i += run;
            continue;
        }
        // Resampled: linear between this frame and the next (the loop start after the loop end).
        uint64_t next = m_Position + 1;
        if (next >= limit)
            next = loops ? loopStart : m_Position;
        float frame[8];
        const float* a = samples + m_Position * static_cast<uint64_t>(inChannels);
        const float* b = samples + next * static_cast<uint64_t>(inChannels);
        const float t = static_cast<float>(m_Fraction);
        for (int c = 0; c < inChannels; ++c)
            frame[c] = a[c] + (b[c] - a[c]) * t;
        MixFrame(out + static_cast<size_t>(i) * static_cast<size_t>(outChannels), outChannels, frame, inChannels, gain);
        m_Fraction += step;
        const double whole = std::floor(m_Fraction);
        m_Fraction -= whole;
        m_Position += static_cast<uint64_t>(whole);
        ++i;
    }
}

void Channel::RenderStream(float* out, unsigned int first, unsigned int last, int outChannels, double step, float gain)
{
    // Streams are read forward only; another rate picks the nearest frame read.
    const int inChannels = m_Sound->Channels();
    const unsigned int count = last - first;
    const unsigned int needed = static_cast<unsigned int>(std::floor(m_Fraction + count * step));
    const size_t samples = (static_cast<size_t>(needed) + 1) * static_cast<size_t>(inChannels);
    if (samples > m_StreamCapacity)
    {
        float* frames = static_cast<float*>(Reallocate(m_StreamFrames, samples * sizeof(float), kMemoryStreamDecode));
        if (frames == nullptr)
            return;
        m_StreamFrames = frames;
        m_StreamCapacity = samples;
    }
    const unsigned int read = m_Sound->ReadStream(m_StreamFrames, needed);
    for (unsigned int f = 0; f < count; ++f)
    {
        const unsigned int at = static_cast<unsigned int>(m_Fraction + f * step);
        if (at >= read)
            break;
        MixFrame(out + static_cast<size_t>(first + f) * static_cast<size_t>(outChannels), outChannels,
            m_StreamFrames + static_cast<size_t>(at) * static_cast<size_t>(inChannels), inChannels, gain);
    }
    m_Fraction = m_Fraction + count * step - needed;
    m_Position += read;
    if (read < needed && !m_Sound->Loops())
        End();
}
float Channel::DistanceGain()
{
    const RolloffCallback rolloff = m_System->GetRolloffCallback();
    if (rolloff == nullptr)
        return 1.0f;
    const Vector3 listener = m_System->ListenerPosition();
    const float dx = m_Position3D.x - listener.x;
    const float dy = m_Position3D.y - listener.y;
    const float dz = m_Position3D.z - listener.z;
    const float attenuation = rolloff(this, std::sqrt(dx * dx + dy * dy + dz * dz));
    const float gain = 1.0f + m_PanLevel * (attenuation - 1.0f);
    // Whatever the callback answers, nothing that is not a number reaches the mix.
    return std::isfinite(gain) ? gain : 0.0f;
}

void Channel::RenderUnit(
    float* out, unsigned int first, unsigned int last, unsigned int frames, int outChannels, float gain)
{
    DSP* input = nullptr;
    InternalCallScope internal;
    if (m_Unit->getInput(0, &input, nullptr) != kResultOK || input == nullptr)
        return;
    // The unit renders whole blocks; the start and end delays cut what is heard.
    const float* in = input->Pull(m_System->MixStamp(), frames, outChannels);
    if (in == nullptr)
        return;
    for (size_t s = size_t(first) * size_t(outChannels); s < size_t(last) * size_t(outChannels); ++s)
        out[s] += in[s] * gain;
}
} // namespace AudioKit

namespace AudioKit
{
int Channel::setPan(float pan)
{
    if (const int result = Check("Channel::setPan"))
        return result;
    m_Pan = pan;
    return kResultOK;
}

int Channel::setPriority(int priority)
{
    if (const int result = Check("Channel::setPriority"))
        return result;
    m_Priority = priority;
    return kResultOK;
}

int Channel::setMode(unsigned int mode)
{
    if (const int result = Check("Channel::setMode"))
        return result;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    if ((mode & (kMode2D | kMode3D)) != 0)
        m_Is3D = (mode & kMode3D) != 0;
    m_LoopMode = (mode & kModeLoopNormal) != 0 ? int(kModeLoopNormal)
        : (mode & kModeLoopOff) != 0           ? int(kModeLoopOff)
                                               : 0;
    return kResultOK;
}

int Channel::setReverbProperties(const ReverbChannelProperties* properties)
{
    if (const int result = Check("Channel::setReverbProperties"))
        return result;
    if (properties == nullptr)
        return kResultInvalidParam;
    m_Reverb = *properties;
    return kResultOK;
}

int Channel::getReverbProperties(ReverbChannelProperties* properties)
{
    if (const int result = Check("Channel::getReverbProperties"))
        return result;
    if (properties == nullptr)
        return kResultInvalidParam;
    *properties = m_Reverb;
    return kResultOK;
}

int Channel::get3DAttributes(Vector3* position, Vector3* velocity)
{
    if (const int result = Check("Channel::get3DAttributes"))
        return result;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    if (position != nullptr)
        *position = m_Position3D;
    if (velocity != nullptr)
        *velocity = m_Velocity;
    return kResultOK;
}

int Channel::set3DAttributes(const Vector3* position, const Vector3* velocity)
{
    if (const int result = Check("Channel::set3DAttributes"))
        return result;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    if (position != nullptr)
        m_Position3D = *position;
    if (velocity != nullptr)
        m_Velocity = *velocity;
    return kResultOK;
}

int Channel::set3DDopplerLevel(float level)
{
    if (const int result = Check("Channel::set3DDopplerLevel"))
        return result;
    m_DopplerLevel = level;
    return kResultOK;
}

int Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    if (const int result = Check("Channel::set3DMinMaxDistance"))
        return result;
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
    return kResultOK;
}

int Channel::set3DPanLevel(float level)
{
    if (const int result = Check("Channel::set3DPanLevel"))
        return result;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_PanLevel = level;
    return kResultOK;
}

int Channel::set3DSpread(float angle)
{
    if (const int result = Check("Channel::set3DSpread"))
        return result;
    m_Spread = angle;
    return kResultOK;
}

// The cone is kept for the caller; the stand-in's mix does not shape by direction.
int Channel::set3DConeOrientation(const Vector3* orientation)
{
    if (const int result = Check("Channel::set3DConeOrientation"))
        return result;
    if (orientation == nullptr)
        return kResultInvalidParam;
    m_ConeOrientation = *orientation;
    return kResultOK;
}

int Channel::get3DConeOrientation(Vector3* orientation)
{
    if (const int result = Check("Channel::get3DConeOrientation"))
        return result;
    if (orientation == nullptr)
        return kResultInvalidParam;
    *orientation = m_ConeOrientation;
    return kResultOK;
}

int Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    if (const int result = Check("Channel::set3DConeSettings"))
        return result;
    m_ConeInsideAngle = insideAngle;
    m_ConeOutsideAngle = outsideAngle;
    m_ConeOutsideVolume = outsideVolume;
    return kResultOK;
}

int Channel::get3DConeSettings(float* insideAngle, float* outsideAngle, float* outsideVolume)
{
    if (const int result = Check("Channel::get3DConeSettings"))
        return result;
    if (insideAngle != nullptr)
        *insideAngle = m_ConeInsideAngle;
    if (outsideAngle != nullptr)
        *outsideAngle = m_ConeOutsideAngle;
    if (outsideVolume != nullptr)
        *outsideVolume = m_ConeOutsideVolume;
    return kResultOK;
}
} // namespace AudioKit
