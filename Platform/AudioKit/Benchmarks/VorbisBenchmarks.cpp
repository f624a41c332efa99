// The bank reader's Vorbis decoding beside libvorbisfile on the same stream (the Ogg file the bank
// was repacked from): three seconds of 44.1 kHz stereo decoded whole, and ten seeks.
#include "Platform/AudioKit/Banks/VorbisDecoder.h"
#include "Platform/AudioKit/Tests/VorbisRepack.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{
struct VorbisFixtureFiles
{
    std::string ogg;
    std::vector<uint8_t> bank;
    AudioKit::SoundBankInfo info;
    bool ready = false;

    VorbisFixtureFiles()
    {
        const std::string wav = VorbisTempPath("bench.wav");
        ogg = VorbisTempPath("bench.ogg");
        if (std::system(("sox -n -r 44100 -c 2 -b 16 '" + wav + "' synth 3 sine 440 sine 660 vol 0.5 2>/dev/null").c_str()) != 0
            || std::system(("oggenc -Q -q 4 -o '" + ogg + "' '" + wav + "' 2>/dev/null").c_str()) != 0)
            return;
        std::remove(wav.c_str());
        bank = Repack(ogg).builder.Build();
        bool referenced = false;
        ready = AudioKit::ParseSoundBank(bank.data(), bank.size(), 0, info) == 0
            && AudioKit::AcquireVorbisSetup(bank.data(), info, info.samples[0], referenced) == 0;
    }
    ~VorbisFixtureFiles() { std::remove(ogg.c_str()); }
};

VorbisFixtureFiles& Files()
{
    static VorbisFixtureFiles files;
    return files;
}

constexpr uint32_t kSeekTargets[10] = {0, 13000, 44100, 50000, 70000, 88200, 90001, 100000, 120000, 131000};

void BM_VorbisBankReaderWholeSample(benchmark::State& state)
{
    VorbisFixtureFiles& files = Files();
    if (!files.ready)
    {
        state.SkipWithError("sox or oggenc missing");
        return;
    }
    std::vector<int16_t> out(4096 * 2);
    for (auto _ : state)
    {
        AudioKit::VorbisSampleDecoder decoder(files.bank.data(), files.info, files.info.samples[0]);
        decoder.Seek(0);
        uint32_t produced = 0;
        do
            decoder.Read(out.data(), 4096, produced);
        while (produced != 0);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_VorbisBankReaderWholeSample)->Unit(benchmark::kMillisecond);

void BM_VorbisFileReadWholeStream(benchmark::State& state)
{
    VorbisFixtureFiles& files = Files();
    if (!files.ready)
    {
        state.SkipWithError("sox or oggenc missing");
        return;
    }
    std::vector<char> out(4096 * 4);
    for (auto _ : state)
    {
        OggVorbis_File vf;
        ov_fopen(files.ogg.c_str(), &vf);
        int section = 0;
        while (ov_read(&vf, out.data(), int(out.size()), 0, 2, 1, &section) > 0)
            benchmark::DoNotOptimize(out.data());
        ov_clear(&vf);
    }
}
BENCHMARK(BM_VorbisFileReadWholeStream)->Unit(benchmark::kMillisecond);

void BM_VorbisBankReaderTenSeeks(benchmark::State& state)
{
    VorbisFixtureFiles& files = Files();
    if (!files.ready)
    {
        state.SkipWithError("sox or oggenc missing");
        return;
    }
    AudioKit::VorbisSampleDecoder decoder(files.bank.data(), files.info, files.info.samples[0]);
    for (auto _ : state)
    {
        for (uint32_t t : kSeekTargets)
            decoder.Seek(t);
    }
}
BENCHMARK(BM_VorbisBankReaderTenSeeks)->Unit(benchmark::kMicrosecond);

void BM_VorbisFilePcmSeekTen(benchmark::State& state)
{
    VorbisFixtureFiles& files = Files();
    if (!files.ready)
    {
        state.SkipWithError("sox or oggenc missing");
        return;
    }
    OggVorbis_File vf;
    ov_fopen(files.ogg.c_str(), &vf);
    for (auto _ : state)
    {
        for (uint32_t t : kSeekTargets)
            ov_pcm_seek(&vf, t);
    }
    ov_clear(&vf);
}
BENCHMARK(BM_VorbisFilePcmSeekTen)->Unit(benchmark::kMicrosecond);
} // namespace
