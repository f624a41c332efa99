#include "Platform/AudioKit/Sound.h"

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace AudioKit
{
namespace
{
constexpr unsigned int kSoundDefaultDecodeBytes = 16384;
constexpr int kSoundMaxChannels = 8;
} // namespace

Sound::Sound(System* system)
    : m_System(system)
{
}

Sound::~Sound()
{
    Free(m_Samples, kMemorySampleData);
    Free(m_StreamBuffer, kMemoryStreamDecode);
}

int Sound::BytesPerSample() const
{
    switch (m_Format)
    {
    case kFormatPCM8: return 1;
    case kFormatPCM16: return 2;
    case kFormatPCM24: return 3;
    case kFormatPCM32:
    case kFormatPCMFloat: return 4;
    default: return 0;
    }
}

bool Sound::Decode(const void* data, unsigned int frames, float* out) const
{
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(m_Channels);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < count; ++i)
    {
        switch (m_Format)
        {
        case kFormatPCM8: out[i] = (static_cast<int>(bytes[i]) - 128) / 128.0f; break;
        case kFormatPCM16:
        {
            int16_t value;
            std::memcpy(&value, bytes + i * 2, 2);
            out[i] = value / 32768.0f;
            break;
        }
        case kFormatPCM24:
        {
            const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(bytes[i * 3]) << 8
                                      | static_cast<uint32_t>(bytes[i * 3 + 1]) << 16
                                      | static_cast<uint32_t>(bytes[i * 3 + 2]) << 24)
                >> 8;
            out[i] = static_cast<float>(value) / 8388608.0f;
            break;
        }
        case kFormatPCM32:
        {
            int32_t value;
            std::memcpy(&value, bytes + i * 4, 4);
            out[i] = static_cast<float>(static_cast<double>(value) / 2147483648.0);
            break;
        }
        case kFormatPCMFloat: std::memcpy(&out[i], bytes + i * 4, 4); break;
        default: return false;
        }
    }
    return true;
}

int Sound::Initialize(const char* data, unsigned int mode, const CreateSoundInfo* info)
{
    // Files and banks are the codecs' business; raw and user data describe themselves here.
    if ((mode & (kModeOpenUser | kModeOpenRaw)) == 0 || info == nullptr)
        return kResultFormat;
    m_Mode = mode;
    m_Format = info->format;
    m_Channels = info->numChannels;
    m_Frequency = static_cast<float>(info->defaultFrequency);
    const int sampleBytes = BytesPerSample();
    if (sampleBytes == 0 || m_Channels < 1 || m_Channels > kSoundMaxChannels || info->defaultFrequency <= 0)
        return kResultInvalidParam;
    const unsigned int frameBytes = static_cast<unsigned int>(sampleBytes * m_Channels);
    m_LengthFrames = info->length / frameBytes;
    m_LoopStart = 0;
    m_LoopEnd = m_LengthFrames > 0 ? m_LengthFrames - 1 : 0;
    m_UserData = info->userData;

    if ((mode & kModeOpenUser) != 0)
    {
        m_ReadCallback = info->pcmReadCallback;
        if (m_ReadCallback == nullptr)
            return kResultInvalidParam;
        unsigned int decodeBytes = info->decodeBufferSize != 0 ? info->decodeBufferSize : kSoundDefaultDecodeBytes;
        decodeBytes = std::max(frameBytes, decodeBytes / frameBytes * frameBytes);
        m_StreamBuffer = Allocate(decodeBytes, kMemoryStreamDecode);
        if (m_StreamBuffer == nullptr)
            return kResultMemory;
        m_StreamBufferBytes = decodeBytes;
        m_IsStream = (mode & kModeCreateStream) != 0;
        if (m_IsStream)
            return kResultOK;
    }
    else if (data == nullptr || (mode & kModeOpenMemory) == 0)
        return kResultInvalidParam;

    const size_t samples = static_cast<size_t>(m_LengthFrames) * static_cast<size_t>(m_Channels);
    m_Samples = static_cast<float*>(Allocate(std::max<size_t>(samples, 1) * sizeof(float), kMemorySampleData));
    if (m_Samples == nullptr)
        return kResultMemory;
    if (m_ReadCallback == nullptr)
        return Decode(data, m_LengthFrames, m_Samples) ? kResultOK : kResultFormat;
    // A user sample is read whole, now.
    unsigned int done = 0;
    while (done < m_LengthFrames)
    {
        const unsigned int frames = std::min(m_LengthFrames - done, m_StreamBufferBytes / frameBytes);
        if (m_ReadCallback(this, m_StreamBuffer, frames * frameBytes) != kResultOK)
            return kResultFileBad;
        Decode(m_StreamBuffer, frames, m_Samples + static_cast<size_t>(done) * static_cast<size_t>(m_Channels));
        done += frames;
    }
    return kResultOK;
}

unsigned int Sound::ReadStream(float* out, unsigned int frames)
{
    const unsigned int frameBytes = static_cast<unsigned int>(BytesPerSample() * m_Channels);
    unsigned int done = 0;
    while (done < frames)
    {
        const unsigned int count = std::min(frames - done, m_StreamBufferBytes / frameBytes);
        if (m_ReadCallback(this, m_StreamBuffer, count * frameBytes) != kResultOK)
            break;
        Decode(m_StreamBuffer, count, out + static_cast<size_t>(done) * static_cast<size_t>(m_Channels));
        done += count;
    }
    return done;
}

int Sound::release()
{
    if (const int refused = EnterCall("Sound::release"))
        return refused;
    Destroy();
    return kResultOK;
}

void Sound::Destroy()
{
    System* system = m_System;
    std::lock_guard<std::recursive_mutex> lock(system->MixLock());
    system->StopChannelsOf(this);
    system->ForgetSound(this);
    AudioKit::Delete(this, kMemoryNormal);
}

int Sound::getLength(unsigned int* length, unsigned int unit)
{
    if (length == nullptr)
        return kResultInvalidParam;
    switch (unit)
    {
    case kTimeUnitPCM: *length = m_LengthFrames; return kResultOK;
    case kTimeUnitPCMBytes:
        *length = m_LengthFrames * static_cast<unsigned int>(BytesPerSample() * m_Channels);
        return kResultOK;
    case kTimeUnitMilliseconds:
        *length = static_cast<unsigned int>(static_cast<double>(m_LengthFrames) * 1000.0 / m_Frequency);
        return kResultOK;
    default: return kResultInvalidParam;
    }
}

int Sound::getDefaults(float* frequency, int* priority)
{
    if (frequency != nullptr)
        *frequency = m_Frequency;
    if (priority != nullptr)
        *priority = 128;
    return kResultOK;
}

int Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    if (type != nullptr)
        *type = 0;
    if (format != nullptr)
        *format = m_Format;
    if (channels != nullptr)
        *channels = m_Channels;
    if (bits != nullptr)
        *bits = BytesPerSample() * 8;
    return kResultOK;
}

int Sound::setMode(unsigned int mode)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_Mode = (m_Mode & ~(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
    return kResultOK;
}

int Sound::getMode(unsigned int* mode)
{
    if (mode == nullptr)
        return kResultInvalidParam;
    *mode = m_Mode;
    return kResultOK;
}

int Sound::setLoopPoints(unsigned int start, unsigned int startUnit, unsigned int end, unsigned int endUnit)
{
    if (startUnit != kTimeUnitPCM || endUnit != kTimeUnitPCM || m_LengthFrames == 0 || start > end)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->MixLock());
    m_LoopStart = std::min(start, m_LengthFrames - 1);
    m_LoopEnd = std::min(end, m_LengthFrames - 1);
    return kResultOK;
}

int Sound::getLoopPoints(unsigned int* start, unsigned int startUnit, unsigned int* end, unsigned int endUnit)
{
    if (startUnit != kTimeUnitPCM || endUnit != kTimeUnitPCM)
        return kResultInvalidParam;
    if (start != nullptr)
        *start = m_LoopStart;
    if (end != nullptr)
        *end = m_LoopEnd;
    return kResultOK;
}

int Sound::setUserData(void* userData)
{
    m_UserData = userData;
    return kResultOK;
}

int Sound::getUserData(void** userData)
{
    if (userData == nullptr)
        return kResultInvalidParam;
    *userData = m_UserData;
    return kResultOK;
}
} // namespace AudioKit
