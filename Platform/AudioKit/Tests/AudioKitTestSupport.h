#pragma once

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"

#include <gtest/gtest.h>

#include <vector>

// A kit system on a manual-mixing stereo device at 48 kHz with 64 channels, and helpers to make
// sounds from samples and to step the mix.
class AudioKitFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        AudioKit::DeviceProfile profile;
        profile.manualMixing = true;
        AudioKit::SetDeviceProfile(profile);
        AudioKit::ClearFailedCalls();
        ASSERT_EQ(0, AudioKit::SystemCreate(&m_System));
        ASSERT_EQ(0, m_System->init(64, 0, nullptr));
        ASSERT_EQ(0, m_System->getMasterChannelGroup(&m_Master));
    }

    void TearDown() override
    {
        m_System->release();
        AudioKit::ClearFailedCalls();
        AudioKit::SetDeviceProfile(AudioKit::DeviceProfile());
    }

    // Interleaved float samples as a sound; `mode` adds loop bits.
    AudioKit::Sound* MakeSound(const std::vector<float>& samples, int channels, int rate = 48000,
        unsigned int mode = AudioKit::kModeLoopOff)
    {
        AudioKit::CreateSoundInfo info {};
        info.cbsize = sizeof(info);
        info.length = unsigned(samples.size() * sizeof(float));
        info.numChannels = channels;
        info.defaultFrequency = rate;
        info.format = AudioKit::kFormatPCMFloat;
        AudioKit::Sound* sound = nullptr;
        EXPECT_EQ(0, m_System->createSound(reinterpret_cast<const char*>(samples.data()),
                         AudioKit::kModeOpenMemory | AudioKit::kModeOpenRaw | mode, &info, &sound));
        return sound;
    }

    AudioKit::Channel* Play(AudioKit::Sound* sound, AudioKit::ChannelGroup* group = nullptr)
    {
        AudioKit::Channel* channel = nullptr;
        EXPECT_EQ(0, m_System->playSound(sound, group, false, &channel));
        return channel;
    }

    // `frames` stereo frames; returns the left channel.
    std::vector<float> MixLeft(unsigned int frames)
    {
        std::vector<float> stereo(size_t(frames) * 2);
        EXPECT_EQ(0, m_System->mixFrames(stereo.data(), frames));
        std::vector<float> left(frames);
        for (unsigned int i = 0; i < frames; ++i)
            left[i] = stereo[i * 2];
        return left;
    }

    AudioKit::System* m_System = nullptr;
    AudioKit::ChannelGroup* m_Master = nullptr;
};

// 0, 1, 2, ... n-1 as samples: each frame tells where it came from.
inline std::vector<float> Ramp(size_t count)
{
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = float(i);
    return samples;
}
