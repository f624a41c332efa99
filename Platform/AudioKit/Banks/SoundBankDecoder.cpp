/*
 * Turns a parsed sample of any supported codec into interleaved floats. The output is silenced
 * first and the codec then picks the decoder, so a decoder can stop early or skip channels and
 * still leave defined output. PCM and IMA ADPCM are decoded here, while MPEG and Vorbis go to
 * their own decoders. The data range is trusted as the parser checked it, so the bank and sample
 * must come from a successful parse of the same bytes.
 */
#include "Platform/AudioKit/Banks/SoundBankDecoder.h"

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Banks/MPEGDecoder.h"
#include "Platform/AudioKit/Banks/VorbisDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace AudioKit
{
namespace
{
// 4 header bytes and 32 bytes of nibbles, two samples to a byte, make 64 samples.
constexpr int kIMABlockBytes = 36;
constexpr int kIMABlockSamples = 64;

constexpr int16_t kIMAStepTable[89] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45,
    50, 55, 60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449,
    494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024,
    3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818,
    18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int8_t kIMAIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

uint32_t SwapBankBytes32(uint32_t value)
{
    return __builtin_bswap32(value);
}

void PutSample(float* out, uint32_t frame, int channel, int outChannels, float value)
{
    out[size_t(frame) * size_t(outChannels) + size_t(channel)] = value;
}

// Converts the frames that both the length and the data cover. A trailing partial frame is
// dropped, and source channels beyond the output's width are stepped over.
void DecodePCM(const uint8_t* data, const SoundBankInfo& bank, const SoundBankSample& sample, int outChannels,
    float* out)
{
    const int bytesPerSample = bank.codec == kBankCodecPCM8 ? 1 : bank.codec == kBankCodecPCM16 ? 2 : 4;
    const bool swapped = (bank.flags & kBankBigEndianPCM) != 0;
    const uint32_t available = sample.dataSize / uint32_t(bytesPerSample * sample.channels);
    const uint32_t frames = std::min(sample.lengthFrames, available);
    const int channels = std::min(sample.channels, outChannels);
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        const uint8_t* at = data + size_t(frame) * size_t(bytesPerSample * sample.channels);
        for (int c = 0; c < channels; ++c)
        {
            const uint8_t* value = at + c * bytesPerSample;
            float decoded = 0.0f;
            // 8-bit samples are unsigned around 128: 0 becomes -1.0 and 128 becomes 0.0.
            if (bank.codec == kBankCodecPCM8)
                decoded = float(int(value[0]) - 128) / 128.0f;
            else if (bank.codec == kBankCodecPCM16)
            {
                uint16_t bits = uint16_t(value[0] | value[1] << 8);
                if (swapped)
                    bits = __builtin_bswap16(bits);
                decoded = float(int16_t(bits)) / 32768.0f;
            }
            else
            {
                uint32_t bits = uint32_t(value[0]) | uint32_t(value[1]) << 8 | uint32_t(value[2]) << 16
                    | uint32_t(value[3]) << 24;
                if (swapped)
                    bits = SwapBankBytes32(bits);
                // Copies the bit pattern; a pointer cast would break the aliasing rules.
                std::memcpy(&decoded, &bits, 4);
            }
            PutSample(out, frame, c, outChannels, decoded);
        }
    }
}

// A block holds 36 bytes for each channel, interleaved in a way that depends on the channel count.
// Each channel's part is gathered into one contiguous block before decoding. An incomplete block
// at the end is ignored.
void DecodeIMAADPCM(const uint8_t* data, const SoundBankSample& sample, int outChannels, float* out)
{
    const size_t blockBytes = size_t(kIMABlockBytes) * size_t(sample.channels);
    const size_t blocks = sample.dataSize / blockBytes;
    std::vector<uint8_t> channelBlock(kIMABlockBytes);
    int16_t decoded[kIMABlockSamples];
    for (size_t block = 0; block < blocks; ++block)
    {
        const uint8_t* at = data + block * blockBytes;
        const uint32_t firstFrame = uint32_t(block * kIMABlockSamples);
        if (firstFrame >= sample.lengthFrames)
            break;
        // The last block may hold more than the sample needs: with a length of 100, the second
        // block gives 36 frames.
        const uint32_t frames = std::min<uint32_t>(kIMABlockSamples, sample.lengthFrames - firstFrame);
        for (int c = 0; c < sample.channels; ++c)
        {
            if (sample.channels == 1)
                std::memcpy(channelBlock.data(), at, kIMABlockBytes);
            else if (sample.channels == 2)
            {
                // Both headers first, then 4 bytes of each channel in turn.
                std::memcpy(channelBlock.data(), at + 4 * c, 4);
                // Group 1 of channel 1, for example, comes from byte 20 of the stereo block and
                // goes to byte 8 of the channel's own.
                for (int group = 0; group < 8; ++group)
                    std::memcpy(channelBlock.data() + 4 + 4 * group, at + 8 + 8 * group + 4 * c, 4);
            }
            else
            {
                // Word j of channel c is word channels x j + c of the block.
                for (int word = 0; word < kIMABlockBytes / 2; ++word)
                    std::memcpy(channelBlock.data() + 2 * word, at + 2 * (size_t(sample.channels) * word + c), 2);
            }
            DecodeIMAADPCMBlock(channelBlock.data(), decoded);
            if (c >= outChannels)
                continue;
            for (uint32_t f = 0; f < frames; ++f)
                PutSample(out, firstFrame + f, c, outChannels, float(decoded[f]) / 32768.0f);
        }
    }
}
} // namespace

// Needs no state from earlier blocks, as the header restarts both predictor and step index. The
// header's predictor is only a starting point and is not output itself.
void DecodeIMAADPCMBlock(const uint8_t* block, int16_t* samples)
{
    int predictor = int16_t(uint16_t(block[0] | block[1] << 8));
    // The stored index is a whole byte, so it is limited to the step table's last entry.
    int index = std::min<int>(block[2], 88);
    for (int i = 0; i < kIMABlockSamples; ++i)
    {
        const uint8_t byte = block[4 + i / 2];
        const int nibble = (i % 2 == 0) ? (byte & 0xF) : (byte >> 4);
        const int step = kIMAStepTable[index];
        // The low three bits scale the step and bit 3 is the sign. With step 7 and nibble 5 the
        // difference is 0 + 7 + 1 = 8, so a predictor of 100 becomes 108 and the index rises by 4.
        // Nibble 13 would give 92.
        int difference = step >> 3;
        if (nibble & 4)
            difference += step;
        if (nibble & 2)
            difference += step >> 1;
        if (nibble & 1)
            difference += step >> 2;
        predictor += (nibble & 8) ? -difference : difference;
        // Clamped before it is stored and reused, since a wrapped value would upset the rest of
        // the block.
        predictor = std::clamp(predictor, -32768, 32767);
        index = std::clamp(index + kIMAIndexTable[nibble], 0, 88);
        samples[i] = int16_t(predictor);
    }
}

// The output must have room for lengthFrames times outChannels floats. An empty sample succeeds
// without touching it, whatever the codec.
int DecodeBankSample(const uint8_t* bytes, const SoundBankInfo& bank, const SoundBankSample& sample, int outChannels,
    float* out)
{
    if (sample.lengthFrames == 0)
        return kResultOK;
    // The decoders write only the frames and channels they have, so silence must be laid down
    // before they run.
    std::memset(out, 0, size_t(sample.lengthFrames) * size_t(outChannels) * sizeof(float));
    const uint8_t* data = SampleData(bytes, bank, sample);
    switch (bank.codec)
    {
    case kBankCodecPCM8:
    case kBankCodecPCM16:
    case kBankCodecPCMFloat: DecodePCM(data, bank, sample, outChannels, out); return kResultOK;
    case kBankCodecIMAADPCM: DecodeIMAADPCM(data, sample, outChannels, out); return kResultOK;
    case kBankCodecMPEG: return DecodeMPEG(data, sample, outChannels, out);
    case kBankCodecVorbis: return DecodeVorbisSample(bytes, bank, sample, outChannels, out);
    default: return kResultFormat;
    }
}
} // namespace AudioKit
