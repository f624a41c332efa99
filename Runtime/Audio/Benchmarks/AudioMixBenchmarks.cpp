// The mixer's cost per 1,024-frame block at 48 kHz (21.3 ms of sound) with 32 voices through the
// engine's groups, the master unit and the volume, beside a plain loop summing the same 32
// buffers with the same gains.
#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/Benchmarks/AudioBenchmarkSupport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kVoices = 32;
constexpr unsigned int kBlockFrames = 1024;
constexpr int kRate = 48000;
constexpr double kBlockSeconds = double(kBlockFrames) / kRate;

// One second of full-scale sine per voice, at 110 Hz plus 20 Hz per voice. Whole-hertz tones
// complete their cycles within the second, so looping them makes no jump.
std::vector<std::vector<float>> VoiceBuffers()
{
    std::vector<std::vector<float>> buffers(kVoices, std::vector<float>(kRate));
    for (int voice = 0; voice < kVoices; ++voice)
    {
        for (int i = 0; i < kRate; ++i)
            buffers[voice][i] = float(std::sin(2.0 * 3.14159265358979 * (110.0 + 20.0 * voice) * i / kRate));
    }
    return buffers;
}

// Gains run from 0.02 to 0.051 and sum to 1.136 over the 32 voices; with the volume of 0.8 that is
// below 0.91, so the sum of full-scale sines stays under 1.0.
float VoiceGain(int voice)
{
    return 0.02f + 0.001f * float(voice);
}

// Mixing time as a share of the sound's length. The counter holds the seconds of sound made; the
// rate flag divides it by the run time and the invert flag turns that over, so 0.5 s spent on 50 s
// of sound gives 0.01.
void ReportAgainstBlock(benchmark::State& state)
{
    state.counters["block_share"] = benchmark::Counter(
        double(state.iterations()) * kBlockSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Mixer32VoicesThroughGroups(benchmark::State& state)
{
    EnsureAudioBenchmarkEnvironment();
    // The volume of 0.8 is repeated as a factor in BM_PlainLoop32Voices; changing one alone would
    // make the two results compare different gains.
    AudioManager* manager = StartManualMixAudioManager(kRate, [](AudioManager& audio) { audio.SetVolume(0.8f); });
    AudioKit::System& system = *manager->GetAudioKitSystem();

    const std::vector<std::vector<float>> buffers = VoiceBuffers();
    for (int voice = 0; voice < kVoices; ++voice)
    {
        AudioKit::CreateSoundInfo info {};
        info.cbsize = sizeof(info);
        info.length = unsigned(kRate * sizeof(float));
        info.numChannels = 1;
        info.defaultFrequency = kRate;
        info.format = AudioKit::kFormatPCMFloat;
        AudioKit::Sound* sound = nullptr;
        system.createSound(reinterpret_cast<const char*>(buffers[voice].data()),
            AudioKit::kModeOpenMemory | AudioKit::kModeOpenRaw | AudioKit::kModeLoopNormal, &info, &sound);
        AudioKit::Channel* channel = nullptr;
        // Even voices take one group and odd ones the other, 16 each, so both paths are part of
        // the measured cost.
        system.playSound(sound, voice % 2 == 0 ? manager->GetChannelGroup_FX_UseVolume()
                                               : manager->GetChannelGroup_NoFX_UseVolume(),
            false, &channel);
        channel->setVolume(VoiceGain(voice));
    }

    // Room for 1,024 stereo frames, 2,048 floats.
    std::vector<float> out(kBlockFrames * 2);
    for (auto _ : state)
    {
        system.mixFrames(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    ReportAgainstBlock(state);
    DestroyObjectNow(manager);
}
BENCHMARK(BM_Mixer32VoicesThroughGroups)->Unit(benchmark::kMicrosecond);

// The sound manager's frame with only idle live sounds: it walks loading and disposed sounds and
// the channels, so its cost stays flat however many live sounds there are.
void BM_SoundManagerUpdateWithIdleLiveSounds(benchmark::State& state)
{
    EnsureAudioBenchmarkEnvironment();
    Thread::InitializeMainThreadID();
    AudioManager* manager
        = StartManualMixAudioManager(0, [](AudioManager& audio) { audio.SetVirtualVoiceCount(4095); });
    SoundManager& sounds = *manager->GetSoundManager();

    // Every sound is made from this one silent buffer and none is played, so the sounds stay idle.
    std::vector<float> samples(256, 0.0f);
    std::vector<SoundHandle> handles;
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        AudioKit::CreateSoundInfo info {};
        info.cbsize = sizeof(info);
        info.length = unsigned(samples.size() * sizeof(float));
        info.numChannels = 1;
        info.defaultFrequency = kRate;
        info.format = AudioKit::kFormatPCMFloat;
        SoundHandle handle;
        sounds.CreateSoundInternal(reinterpret_cast<const char*>(samples.data()),
            AudioKit::kModeOpenMemory | AudioKit::kModeOpenRaw, &info, handle, 0, nullptr);
        // The stored handles hold the sounds live during the timed loop.
        handles.push_back(handle);
    }
    for (auto _ : state)
        sounds.Update();
    // The handles are let go while the sound manager they came from still exists; the vector would
    // otherwise outlive it.
    handles.clear();
    DestroyObjectNow(manager);
}
BENCHMARK(BM_SoundManagerUpdateWithIdleLiveSounds)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kNanosecond);

void BM_PlainLoop32Voices(benchmark::State& state)
{
    const std::vector<std::vector<float>> buffers = VoiceBuffers();
    std::vector<float> out(kBlockFrames * 2);
    size_t position = 0;
    for (auto _ : state)
    {
        // The voices are added onto the output, so it has to start each block at zero.
        std::fill(out.begin(), out.end(), 0.0f);
        for (int voice = 0; voice < kVoices; ++voice)
        {
            const float gain = VoiceGain(voice) * 0.8f;
            const float* in = buffers[voice].data() + position;
            for (unsigned int i = 0; i < kBlockFrames; ++i)
            {
                out[i * 2] += in[i] * gain;
                out[i * 2 + 1] += in[i] * gain;
            }
        }
        // Wrapping at 46,976 rather than 48,000 keeps a whole block readable: the largest
        // position, 46,975, reads up to index 47,998. After 45 blocks position is 46,080, and the
        // next step gives 47,104 % 46,976 = 128.
        position = (position + kBlockFrames) % (kRate - kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    ReportAgainstBlock(state);
}
BENCHMARK(BM_PlainLoop32Voices)->Unit(benchmark::kMicrosecond);
} // namespace
