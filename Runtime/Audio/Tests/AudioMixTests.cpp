/*
 * Holds the audio output to values computed in double precision, then checks the DSP clock, the
 * channel group tree and the WAV file that a mixer thread writes. Where a test mixes by hand, Play
 * starts looping sines on one of the manager's groups, Step pulls frames and ExpectedMix gives the
 * value due at each frame. The two WAV tests instead install a device profile with a clock before
 * the manager starts, let that clock set how much is mixed, and destroy the manager before they
 * read the file.
 */
#include "Runtime/Audio/Tests/AudioTestSupport.h"

#include "Platform/AppKit/DisplayLink.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioDSPState.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kRate = 48000;
constexpr unsigned int kBlock = 1024;

double Sine(double frequency, uint64_t frame)
{
    return std::sin(2.0 * std::numbers::pi * frequency * double(frame) / kRate);
}

// One second of a sine at 48 kHz, looping: whole cycles for 440 and 660 Hz, so the loop is seamless.
AudioKit::Sound* MakeSine(AudioKit::System& system, double frequency)
{
    std::vector<float> samples(kRate);
    for (uint64_t i = 0; i < samples.size(); ++i)
        samples[i] = float(Sine(frequency, i));
    AudioKit::CreateSoundInfo info {};
    info.cbsize = sizeof(info);
    // The length is in bytes, not frames: 48,000 mono floats make 192,000. Raw data has no header,
    // so rate, channels and format are given too.
    info.length = unsigned(samples.size() * sizeof(float));
    info.numChannels = 1;
    info.defaultFrequency = kRate;
    info.format = AudioKit::kFormatPCMFloat;
    AudioKit::Sound* sound = nullptr;
    EXPECT_EQ(0, system.createSound(reinterpret_cast<const char*>(samples.data()),
                     AudioKit::kModeOpenMemory | AudioKit::kModeOpenRaw | AudioKit::kModeLoopNormal, &info, &sound));
    return sound;
}

AudioKit::Channel* Play(AudioManager& manager, AudioKit::Sound* sound, float volume)
{
    AudioKit::Channel* channel = nullptr;
    // The channel starts paused so that its volume is in place before any of it is mixed;
    // otherwise a mixer thread could take the first frames at another volume.
    EXPECT_EQ(0, manager.GetAudioKitSystem()->playSound(sound, manager.GetChannelGroup_FX_UseVolume(), true, &channel));
    EXPECT_EQ(0, channel->setVolume(volume));
    EXPECT_EQ(0, channel->setPaused(false));
    return channel;
}

// Mixes `frames` frames in 1,024-frame steps and appends them (stereo) to `out`.
void Step(AudioKit::System& system, uint64_t frames, std::vector<float>& out)
{
    std::vector<float> block(kBlock * 2);
    while (frames != 0)
    {
        // The last step may be short: 48,000 frames make 46 full blocks and one of 896, and only
        // the filled part of the block is appended.
        const unsigned int count = unsigned(std::min<uint64_t>(frames, kBlock));
        ASSERT_EQ(0, system.mixFrames(block.data(), count));
        out.insert(out.end(), block.begin(), block.begin() + count * 2);
        frames -= count;
    }
}

// The two sines' mix as the groups make it: channel volumes 0.5 and 0.25, then "m_Volume" 0.5.
double ExpectedMix(uint64_t frame440, uint64_t frame660, bool with440)
{
    // The peaks add up to at most 0.5 * (0.5 + 0.25) = 0.375, so the mix stays well inside full
    // scale and clipping cannot disturb the comparison.
    return 0.5 * ((with440 ? 0.5 * Sine(440, frame440) : 0.0) + 0.25 * Sine(660, frame660));
}

class AudioMixTest : public AudioManagerFixture
{
protected:
    AudioManager& StartAtHalfVolume()
    {
        return StartManager([](AudioManager& manager) { manager.SetVolume(0.5f); });
    }
};

TEST_F(AudioMixTest, TwoSinesThroughTheGroupsEqualTheirScaledSum)
{
    AudioManager& manager = StartAtHalfVolume();
    AudioKit::System& system = *manager.GetAudioKitSystem();
    Play(manager, MakeSine(system, 440), 0.5f);
    Play(manager, MakeSine(system, 660), 0.25f);

    std::vector<float> mix;
    Step(system, kRate, mix);
    // A failed assertion inside Step returns from Step alone, so the size is checked here before
    // the loop indexes frames that may not have been appended.
    ASSERT_EQ(size_t(kRate) * 2, mix.size());
    for (uint64_t frame = 0; frame < kRate; ++frame)
    {
        const double expected = ExpectedMix(frame, frame, true);
        ASSERT_NEAR(expected, mix[frame * 2], 1e-6) << "frame " << frame;
        ASSERT_NEAR(expected, mix[frame * 2 + 1], 1e-6) << "frame " << frame;
    }
}

TEST_F(AudioMixTest, PausedChannelLeavesExactlyItsGapAndResumesWhereItStopped)
{
    AudioManager& manager = StartAtHalfVolume();
    AudioKit::System& system = *manager.GetAudioKitSystem();
    AudioKit::Channel* paused = Play(manager, MakeSine(system, 440), 0.5f);
    Play(manager, MakeSine(system, 660), 0.25f);

    const uint64_t half = kRate / 2;
    std::vector<float> mix;
    Step(system, half, mix);
    ASSERT_EQ(0, paused->setPaused(true));
    Step(system, half, mix);
    ASSERT_EQ(0, paused->setPaused(false));
    Step(system, half, mix);

    for (uint64_t frame = 0; frame < 3 * half; ++frame)
    {
        const bool inGap = frame >= half && frame < 2 * half;
        // The 440 Hz sine stands still in the gap, so afterwards it runs half a second late:
        // output frame 48,000 is its frame 24,000. Inside the gap the number goes unused, as
        // ExpectedMix drops that sine.
        const uint64_t frame440 = frame < half ? frame : frame - half;
        const double expected = ExpectedMix(frame440, frame, !inGap);
        ASSERT_NEAR(expected, mix[frame * 2], 1e-6) << "frame " << frame;
    }
}

TEST_F(AudioMixTest, MasterUnitCountsTheDSPClockBlockByBlock)
{
    AudioManager& manager = StartManager();
    AudioKit::System& system = *manager.GetAudioKitSystem();
    std::vector<float> mix;
    for (uint64_t blocks = 1; blocks <= 5; ++blocks)
    {
        Step(system, kBlock, mix);
        EXPECT_EQ(blocks * kBlock, manager.GetDSPClock());
        EXPECT_EQ(blocks * kBlock, GetAudioDSPState().dspClock.load()) << "the master unit's count";
    }
}

TEST_F(AudioMixTest, GroupsAreBuiltUnderTheirParentsAndReleasedInTheirOrder)
{
    AudioManager& manager = StartManager([](AudioManager& m) { m.SetVolume(0.25f); });
    const struct
    {
        AudioKit::ChannelGroup* group;
        AudioKit::ChannelGroup* parent;
        float volume;
    } expected[] = {
        {manager.GetChannelGroup_FX_IgnoreVolume(), manager.GetChannelGroup_Master(), 1.0f},
        {manager.GetChannelGroup_FX_UseVolume(), manager.GetChannelGroup_FX_IgnoreVolume(), 0.25f},
        {manager.GetChannelGroup_NoFX_IgnoreVolume(), manager.GetChannelGroup_Master(), 1.0f},
        {manager.GetChannelGroup_NoFX_UseVolume(), manager.GetChannelGroup_NoFX_IgnoreVolume(), 0.25f},
    };
    for (const auto& row : expected)
    {
        AudioKit::ChannelGroup* parent = nullptr;
        float volume = 0.0f;
        ASSERT_EQ(0, row.group->getParentGroup(&parent));
        ASSERT_EQ(0, row.group->getVolume(&volume));
        EXPECT_EQ(row.parent, parent);
        // Plain equality works because 0.25 and 1.0 are both exact as floats.
        EXPECT_EQ(row.volume, volume);
    }

    AudioKit::SetCallRecording(true);
    DestroyManager();
    std::vector<std::string> released;
    for (const std::string& call : AudioKit::GetRecordedCalls())
    {
        // A backward search from position 0 can match only at the start, which makes this a prefix
        // test; "ChannelGroup::release FX_UseVol" is kept as "FX_UseVol".
        if (call.rfind("ChannelGroup::release ", 0) == 0)
            released.push_back(call.substr(std::strlen("ChannelGroup::release ")));
    }
    EXPECT_EQ((std::vector<std::string> {"FX_IgnoreVol", "NoFX_IgnoreVol", "FX_UseVol", "NoFX_UseVol"}), released);
}

// The mixer thread's clock: seconds, set by the test.
std::atomic<double> gTestClockSeconds {0.0};
double TestClock()
{
    return gTestClockSeconds.load();
}

// Returns what the command prints, or an empty string if the pipe cannot be opened. The exit
// status is dropped, so a failing command shows only as text that doesn't match.
std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        output += buffer;
    pclose(pipe);
    return output;
}

TEST_F(AudioMixTest, MixerThreadWritesTheMixAsA16BitWavFileFollowingItsClock)
{
    const std::string path = testing::TempDir() + "audio-mix-" + std::to_string(getpid()) + ".wav";
    AudioKit::DeviceProfile profile;
    profile.sampleRate = kRate;
    profile.wavPath = path;
    profile.clock = &TestClock;
    AudioKit::SetDeviceProfile(profile);
    // The clock has to stand at 0 until both sines play; if it moved earlier, the file could open
    // with frames that lack one of them.
    gTestClockSeconds = 0.0;

    AudioManager& manager = StartAtHalfVolume();
    AudioKit::System& system = *manager.GetAudioKitSystem();
    Play(manager, MakeSine(system, 440), 0.5f);
    Play(manager, MakeSine(system, 660), 0.25f);
    // One second passes; the frame's update catches up with whatever the thread has not mixed.
    gTestClockSeconds = 1.0;
    manager.Update();
    DestroyManager();

    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A 44-byte header, then 48,000 frames of two 16-bit samples: 192,044 bytes.
    ASSERT_EQ(44u + kRate * 2 * 2, bytes.size());
    for (uint64_t frame = 0; frame < kRate; ++frame)
    {
        // Full scale is 32,767 here, and the tolerance of one step leaves room for either rounding
        // or truncation to 16 bits.
        const double expected = ExpectedMix(frame, frame, true) * 32767.0;
        for (int channel = 0; channel < 2; ++channel)
        {
            int16_t sample;
            std::memcpy(&sample, &bytes[44 + (frame * 2 + channel) * 2], 2);
            ASSERT_NEAR(expected, sample, 1.0) << "frame " << frame;
        }
    }
    EXPECT_EQ("48000\n", RunCommand("sox --i -r '" + path + "'"));
    EXPECT_EQ("48000\n", RunCommand("sox --i -s '" + path + "'"));
    EXPECT_EQ("2\n", RunCommand("sox --i -c '" + path + "'"));
    std::remove(path.c_str());
}
// The player's arrangement: the mixer thread paced by the run loop's clock while the main thread
// runs frames, here with a stretch in real time between fast-forwarded ones. The mixer reads the
// clock's mode and origin as the main thread changes them.
TEST_F(AudioMixTest, MixerThreadKeepsUpWithTheRunLoopClockAcrossClockModeChanges)
{
    const std::string path = testing::TempDir() + "audio-runloop-" + std::to_string(getpid()) + ".wav";
    AudioKit::DeviceProfile profile;
    profile.sampleRate = kRate;
    profile.wavPath = path;
    profile.clock = [] { return RunLoop::Main().Now(); };
    AudioKit::SetDeviceProfile(profile);
    RunLoop& loop = RunLoop::Main();
    // The size check at the end counts refreshes from a clock that began at zero, so time left by
    // earlier tests has to go first.
    loop.Reset();
    loop.SetClockMode(RunLoop::ClockMode::kFastForward);
    DisplayLink link([] {});
    link.AddToRunLoop(loop);

    AudioManager& manager = StartAtHalfVolume();
    Play(manager, MakeSine(*manager.GetAudioKitSystem(), 440), 0.5f);
    const auto runPasses = [&loop](int count)
    {
        for (int i = 0; i < count; ++i)
            loop.RunPass();
    };
    runPasses(6);
    loop.SetClockMode(RunLoop::ClockMode::kRealTime);
    runPasses(6);
    // Back in fast-forward the clock runs well past whatever the real-time stretch let be mixed.
    loop.SetClockMode(RunLoop::ClockMode::kFastForward);
    runPasses(30);
    // Adding 0.5 rounds to the nearest refresh, so a product of 41.9999 gives 42 and not 41. The
    // clock has to be read before the Reset below.
    const uint64_t refreshes = uint64_t(loop.Now() * RunLoop::kRefreshRate + 0.5);
    // The mixer thread reads this loop's clock, so the manager has to go before the link and the
    // loop are taken down.
    DestroyManager();
    link.Invalidate();
    loop.Reset();

    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const auto bytes = uint64_t(file.tellg());
    std::remove(path.c_str());
    // Each refresh adds kRate / kRefreshRate frames of 4 bytes; a rate of 60 would make that 800
    // frames, or 3,200 bytes. Equality means no time was lost or mixed twice across the mode
    // changes.
    EXPECT_EQ(44 + refreshes * (kRate / RunLoop::kRefreshRate) * 2 * 2, bytes);
}
} // namespace
