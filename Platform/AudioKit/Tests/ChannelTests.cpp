/*
 * Checks how a channel turns a sound into output frames and when its slot becomes free again. Each
 * test plays known samples on the fixture's manually mixed system, where the mix advances only by
 * the frames asked for, so the output can be compared exactly. A sound can run out inside the mix,
 * but its end callback and the reuse of its slot wait for the next update. Stopping a channel or
 * releasing its sound takes effect without one.
 */
#include "Platform/AudioKit/Tests/AudioKitTestSupport.h"

namespace
{
using ChannelTest = AudioKitFixture;

TEST_F(ChannelTest, StartAndEndDelaysCutTheBlockAtTheirFrame)
{
    AudioKit::Channel* channel = Play(MakeSound(std::vector<float>(4096, 1.0f), 1));
    ASSERT_EQ(0, channel->setDelay(AudioKit::kDelayDSPClockStart, 0, 1500));
    ASSERT_EQ(0, channel->setDelay(AudioKit::kDelayDSPClockEnd, 0, 2100));
    // A delay of the older millisecond kind is accepted and ignored.
    ASSERT_EQ(0, channel->setDelay(AudioKit::kDelayEndMilliseconds, 0, 10));
    // Three blocks of at most 1024 frames: the start falls 476 frames into the second (1500 -
    // 1024) and the end 52 frames into the third (2100 - 2048), so neither edge lies on a block
    // boundary.
    const std::vector<float> left = MixLeft(3072);
    for (unsigned int frame = 0; frame < left.size(); ++frame)
        ASSERT_EQ(frame >= 1500 && frame < 2100 ? 1.0f : 0.0f, left[frame]) << "frame " << frame;
    m_System->update();
    bool playing = true;
    channel->isPlaying(&playing);
    EXPECT_FALSE(playing);
}

int gEnded;
int CountEnd(AudioKit::Channel*, int type, void*, void*)
{
    gEnded += type == AudioKit::kChannelCallbackEnd;
    return 0;
}

TEST_F(ChannelTest, SoundThatEndsStopsItsChannelAndTheUpdateReportsIt)
{
    gEnded = 0;
    AudioKit::Channel* channel = Play(MakeSound(Ramp(100), 1));
    ASSERT_EQ(0, channel->setCallback(&CountEnd));
    const std::vector<float> left = MixLeft(256);
    EXPECT_EQ(99.0f, left[99]);
    EXPECT_EQ(0.0f, left[100]);
    EXPECT_EQ(0, gEnded) << "ends are reported by the update, on its thread";
    ASSERT_EQ(0, m_System->update());
    EXPECT_EQ(1, gEnded);
    EXPECT_EQ(AudioKit::kResultInvalidHandle, channel->setVolume(0.5f));
}

TEST_F(ChannelTest, LoopPointsRepeatTheirRangeForTheLoopCount)
{
    AudioKit::Sound* sound = MakeSound(Ramp(10), 1, 48000, AudioKit::kModeLoopNormal);
    // The end point is inclusive, and a loop count of 2 means two repeats after the first pass: 0
    // to 6, then 4 to 6 twice, then on to 9, which is 7 + 3 + 3 + 3 = 16 frames.
    ASSERT_EQ(0, sound->setLoopPoints(4, AudioKit::kTimeUnitPCM, 6, AudioKit::kTimeUnitPCM));
    AudioKit::Channel* channel = Play(sound);
    ASSERT_EQ(0, channel->setLoopCount(2));
    const std::vector<float> left = MixLeft(16);
    const std::vector<float> expected = {0, 1, 2, 3, 4, 5, 6, 4, 5, 6, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(expected, left);
}

TEST_F(ChannelTest, HalfRateSoundIsInterpolatedBetweenItsFrames)
{
    Play(MakeSound({0.0f, 1.0f, 3.0f, 7.0f}, 1, 24000));
    // At 24000 Hz each output frame advances half a source frame: output frame 5 sits at 2.5 and
    // gives (3 + 7) / 2 = 5. Frame 7, at 3.5, has no next source frame to blend with and holds the
    // last value.
    const std::vector<float> left = MixLeft(8);
    const std::vector<float> expected = {0.0f, 0.5f, 1.0f, 2.0f, 3.0f, 5.0f, 7.0f, 7.0f};
    EXPECT_EQ(expected, left);
}

TEST_F(ChannelTest, StereoSoundKeepsItsSidesAndMonoFeedsBoth)
{
    Play(MakeSound({0.25f, -0.5f}, 2));
    Play(MakeSound({0.125f}, 1));
    std::vector<float> stereo(2);
    ASSERT_EQ(0, m_System->mixFrames(stereo.data(), 1));
    EXPECT_EQ(0.375f, stereo[0]);
    EXPECT_EQ(-0.375f, stereo[1]);
}

TEST_F(ChannelTest, ChannelsRunOutAtTheVirtualCountAndEndedSlotsAreReused)
{
    AudioKit::Sound* sound = MakeSound(Ramp(4), 1);
    std::vector<AudioKit::Channel*> channels;
    for (int i = 0; i < 64; ++i)
        channels.push_back(Play(sound));
    AudioKit::Channel* extra = nullptr;
    EXPECT_EQ(AudioKit::kResultChannelAlloc, m_System->playSound(sound, nullptr, false, &extra));
    EXPECT_EQ(nullptr, extra);
    ASSERT_EQ(0, channels[10]->stop());
    ASSERT_EQ(0, m_System->playSound(sound, nullptr, false, &extra));
    EXPECT_EQ(channels[10], extra) << "a stopped channel's slot is free at once";
    // Eight frames outlast the four-frame sound, so all 64 voices have ended by now, yet each
    // keeps its slot.
    MixLeft(8);
    AudioKit::Channel* another = nullptr;
    EXPECT_EQ(AudioKit::kResultChannelAlloc, m_System->playSound(sound, nullptr, false, &another))
        << "an ended channel is free only once its end was reported";
    ASSERT_EQ(0, m_System->update());
    EXPECT_EQ(0, m_System->playSound(sound, nullptr, false, &another));
}

TEST_F(ChannelTest, ReleasingASoundStopsItsChannels)
{
    AudioKit::Sound* sound = MakeSound(std::vector<float>(1000, 1.0f), 1);
    AudioKit::Channel* channel = Play(sound);
    ASSERT_EQ(0, sound->release());
    bool playing = true;
    channel->isPlaying(&playing);
    EXPECT_FALSE(playing);
    EXPECT_EQ(0.0f, MixLeft(4)[0]);
}
} // namespace
