#pragma once

#include "Platform/AudioKit/Banks/SoundBank.h"

namespace AudioKit
{
// A sample of MPEG audio frames decoded to 16-bit samples by libmpg123, as floats `outChannels`
// wide, `sample.lengthFrames` frames. Kit result: 0, or 19 when the decoder refuses the data.
int DecodeMPEG(const uint8_t* data, const SoundBankSample& sample, int outChannels, float* out);
} // namespace AudioKit
