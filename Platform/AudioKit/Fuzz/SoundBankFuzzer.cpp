// libFuzzer entry over sound banks: parse, then decode every sample the parse accepts. Built by
// radir_fuzz_target:
//   cmake --build build/fuzz --target SoundBankFuzzer
//   mkdir -p /tmp/bank-corpus && build/fuzz/Platform/AudioKit/SoundBankFuzzer /tmp/bank-corpus
// A cut or hostile bank must end in a result of 19 to 44, never a read outside the input.
#include "Platform/AudioKit/Banks/SoundBank.h"
#include "Platform/AudioKit/Banks/SoundBankDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input lives in a buffer of exactly its size, so any over-read is caught.
    std::vector<uint8_t> bytes(data, data + size);
    for (uint32_t mode : {0u, uint32_t(AudioKit::kBankModeLowMemory), uint32_t(AudioKit::kBankModeStream)})
    {
        AudioKit::SoundBankInfo bank;
        if (AudioKit::ParseSoundBank(bytes.data(), bytes.size(), mode, bank) != 0)
            continue;
        for (const AudioKit::SoundBankSample& sample : bank.samples)
        {
            // Lengths come from the bank: decode only what a player would afford to hold.
            if (uint64_t(sample.lengthFrames) * uint64_t(bank.channels) > (1u << 22))
                continue;
            std::vector<float> out(size_t(sample.lengthFrames) * size_t(bank.channels));
            AudioKit::DecodeBankSample(bytes.data(), bank, sample, bank.channels, out.data());
        }
    }
    return 0;
}
