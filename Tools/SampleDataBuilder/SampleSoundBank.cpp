#include "Tools/SampleDataBuilder/SampleSoundBank.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

namespace
{
constexpr uint32_t kSampleBankFrequencyIndex44100 = 8;
constexpr uint32_t kSampleBankCodecPCM16 = 2;

void PutBank32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
} // namespace

bool WriteSampleSoundBank(const std::string& path)
{
    const uint32_t frames = kSampleSoundBankRate;
    std::vector<uint8_t> data;
    data.reserve(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
    {
        const double value = kSampleSoundBankAmplitude
            * std::sin(2.0 * std::numbers::pi * kSampleSoundBankFrequency * i / kSampleSoundBankRate);
        const int16_t sample = int16_t(std::lrint(value * 32767.0));
        data.push_back(uint8_t(uint16_t(sample)));
        data.push_back(uint8_t(uint16_t(sample) >> 8));
    }
    // Sample header: no chunks, the frequency index, mono, data offset 0, the length in frames.
    const uint64_t header = uint64_t(kSampleBankFrequencyIndex44100) << 1 | uint64_t(frames) << 34;
    std::vector<uint8_t> bank = {'F', 'S', 'B', '5'};
    PutBank32(bank, 1); // version
    PutBank32(bank, 1); // samples
    PutBank32(bank, 8); // sample headers
    PutBank32(bank, 0); // no names
    PutBank32(bank, uint32_t(data.size()));
    PutBank32(bank, kSampleBankCodecPCM16);
    PutBank32(bank, 0); // Vorbis layout
    PutBank32(bank, 0); // flags
    bank.resize(bank.size() + 24, 0); // reserved and hash
    PutBank32(bank, uint32_t(header));
    PutBank32(bank, uint32_t(header >> 32));
    bank.insert(bank.end(), data.begin(), data.end());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bank.data()), std::streamsize(bank.size()));
    return bool(file);
}
