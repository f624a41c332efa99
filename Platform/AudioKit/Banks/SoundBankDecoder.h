#pragma once

#include "Platform/AudioKit/Banks/SoundBank.h"

namespace AudioKit
{
// Decodes a sample of a parsed bank to interleaved floats, `outChannels` wide (a sample with
// fewer channels gets silent extra ones), `sample.lengthFrames` frames; data that ends early
// leaves the rest silent. Kit result: 0, 25 for a codec this build cannot decode, 19 for data a
// decoder refuses.
int DecodeBankSample(const uint8_t* bytes, const SoundBankInfo& bank, const SoundBankSample& sample, int outChannels,
    float* out);

// One IMA ADPCM block of one channel (36 bytes: predictor, step index, reserved byte, 32 bytes of
// nibbles, low nibble first) into 64 samples.
void DecodeIMAADPCMBlock(const uint8_t* block, int16_t* samples);
} // namespace AudioKit
