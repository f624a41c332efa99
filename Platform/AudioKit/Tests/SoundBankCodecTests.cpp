// The bank reader's decoders against programs that decode the same data: sox for PCM and
// IMA ADPCM, mpg123 for MPEG frames.
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Banks/SoundBank.h"
#include "Platform/AudioKit/Banks/SoundBankDecoder.h"
#include "Platform/AudioKit/Tests/CodecTools.h"
#include "Platform/AudioKit/Tests/SoundBankBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>

namespace
{
using CodecTools::ReadFile;
using CodecTools::ReadValues;
using CodecTools::RunTool;
using CodecTools::TempPath;
using CodecTools::WriteFile;

// A one-sample bank of the codec holding `data`, `frames` long, `channels` wide (code 0 or 1).
std::vector<float> DecodeOneSample(uint32_t codec, uint32_t flags, const std::vector<uint8_t>& data, uint32_t frames,
    uint32_t channelCode = 0)
{
    // Fields not set here keep the builder's defaults: 48000 Hz, data offset 0 and no chunks.
    BankBuilder builder;
    builder.codec = codec;
    builder.flags = flags;
    BankSample sample;
    sample.length = frames;
    sample.channelCode = channelCode;
    builder.samples = {sample};
    builder.data = data;
    const std::vector<uint8_t> bytes = builder.Build();
    AudioKit::SoundBankInfo bank;
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so compiles
    // only in functions returning void.
    EXPECT_EQ(0, AudioKit::ParseSoundBank(bytes.data(), bytes.size(), 0, bank));
    // The width comes from the parsed bank and not from the argument, so a misread channel code
    // shows up as a wrong output size in the callers.
    std::vector<float> out(size_t(frames) * size_t(bank.channels));
    EXPECT_EQ(0, AudioKit::DecodeBankSample(bytes.data(), bank, bank.samples[0], bank.channels, out.data()));
    return out;
}

std::vector<uint8_t> RandomBytes(size_t count, unsigned seed)
{
    // The standard fixes the sequence mt19937 produces for a seed, so each run tests the same
    // bytes and a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random());
    return bytes;
}

// One encoding described twice: codec and flags tell the bank decoder how to read the bytes,
// soxInput tells sox the same. The two descriptions have to agree, or the comparison means
// nothing.
struct PCMCase
{
    uint32_t codec;
    uint32_t flags;
    int bytesPerSample;
    const char* soxInput;
};

// Both sides get the same raw bytes and the results must match exactly, without a tolerance. Rate
// and channel count stay the same through sox, so it only converts the sample format.
TEST(SoundBankCodecTest, PCMEqualsSoxConversions)
{
    const PCMCase cases[] = {
        {AudioKit::kBankCodecPCM8, 0, 1, "-e unsigned-integer -b 8"},
        {AudioKit::kBankCodecPCM16, 0, 2, "-e signed-integer -b 16 -L"},
        {AudioKit::kBankCodecPCM16, AudioKit::kBankBigEndianPCM, 2, "-e signed-integer -b 16 -B"},
        {AudioKit::kBankCodecPCMFloat, 0, 4, "-e floating-point -b 32 -L"},
        {AudioKit::kBankCodecPCMFloat, AudioKit::kBankBigEndianPCM, 4, "-e floating-point -b 32 -B"},
    };
    for (const PCMCase& row : cases)
    {
        const uint32_t frames = 500;
        std::vector<uint8_t> data = RandomBytes(frames * size_t(row.bytesPerSample), row.codec + row.flags);
        if (row.codec == AudioKit::kBankCodecPCMFloat)
        {
            // Finite values in [-1, 1]: sox clips beyond, and NaNs compare unequal.
            std::mt19937 random(7);
            std::uniform_real_distribution<float> value(-1.0f, 1.0f);
            for (uint32_t i = 0; i < frames; ++i)
            {
                float sample = value(random);
                uint32_t bits;
                std::memcpy(&bits, &sample, 4);
                // In the float rows a set flag means big-endian data, so the bytes are swapped
                // before they are stored. The swapped pattern is kept as an integer, since as a
                // float it could be a NaN.
                if (row.flags != 0)
                    bits = __builtin_bswap32(bits);
                std::memcpy(&data[i * 4], &bits, 4);
            }
        }
        const std::vector<float> decoded = DecodeOneSample(row.codec, row.flags, data, frames);

        const std::string raw = TempPath("pcm.raw");
        const std::string converted = TempPath("pcm.f32");
        WriteFile(raw, data);
        ASSERT_EQ(0, RunTool(std::string("sox -t raw -r 48000 -c 1 ") + row.soxInput + " '" + raw
                         + "' -t raw -e floating-point -b 32 -L '" + converted + "'"));
        const std::vector<float> expected = ReadValues<float>(converted);
        // The files go before the comparisons, because a failing ASSERT leaves the test at once
        // and would skip the clean-up.
        std::remove(raw.c_str());
        std::remove(converted.c_str());
        // Guards the loop below, which indexes both vectors by the length of one.
        ASSERT_EQ(expected.size(), decoded.size()) << row.soxInput;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(expected[i], decoded[i]) << row.soxInput << " sample " << i;
    }
}

// A WAV file of IMA ADPCM blocks (65 samples each: the header's predictor, then 64 nibbles).
std::vector<uint8_t> ImaWav(const std::vector<uint8_t>& blocks, int channels)
{
    // Each channel has 36 bytes in a block: a 4-byte header and 32 bytes of nibbles, which is 64
    // samples, plus the one in the header.
    const uint32_t blockAlign = 36u * uint32_t(channels);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    BankBuilder::Put32(out, uint32_t(4 + 28 + 8 + 8 + blocks.size()));
    const char* wave = "WAVEfmt ";
    out.insert(out.end(), wave, wave + 8);
    // The format chunk holds 20 bytes: 16 of common fields, 2 for the size of the extension and 2
    // for the extension itself, the samples per block.
    BankBuilder::Put32(out, 20);
    out.push_back(0x11);
    out.push_back(0);
    out.push_back(uint8_t(channels));
    out.push_back(0);
    BankBuilder::Put32(out, 48000);
    // Average bytes per second, rounded down: for mono 48000 * 36 / 65 = 26584.
    BankBuilder::Put32(out, 48000u * blockAlign / 65u);
    out.push_back(uint8_t(blockAlign));
    out.push_back(uint8_t(blockAlign >> 8));
    out.push_back(4);
    out.push_back(0);
    out.push_back(2);
    out.push_back(0);
    out.push_back(65);
    out.push_back(0);
    const char* dataTag = "data";
    out.insert(out.end(), dataTag, dataTag + 4);
    BankBuilder::Put32(out, uint32_t(blocks.size()));
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

// The same blocks go to the bank decoder as they are and to sox inside a WAV file. The two differ
// in how many samples a block yields: sox also outputs the predictor from the block header, the
// bank decoder only the 64 nibbles. For six blocks that is 390 frames against 384, so the
// comparison has to skip one sox frame per block.
TEST(SoundBankCodecTest, IMAADPCMEqualsSoxDecodingTheSameNibbles)
{
    for (int channels : {1, 2})
    {
        const int blocks = 6;
        std::vector<uint8_t> data = RandomBytes(size_t(36 * channels * blocks), unsigned(channels));
        for (int block = 0; block < blocks; ++block)
        {
            for (int c = 0; c < channels; ++c)
            {
                // The channels' 4-byte headers stand side by side at the start of the block:
                // predictor in bytes 0 and 1, step index in byte 2, a reserved byte last.
                uint8_t* header = &data[size_t(block * 36 * channels + 4 * c)];
                // The IMA step table has 89 entries, so the random byte is brought into 0 to 88;
                // 200 becomes 22.
                header[2] = uint8_t(header[2] % 89); // a valid step index
                header[3] = 0;
            }
        }
        const uint32_t frames = uint32_t(64 * blocks);
        const std::vector<float> decoded = DecodeOneSample(AudioKit::kBankCodecIMAADPCM, 0, data, frames, uint32_t(channels - 1));

        const std::string wav = TempPath("ima.wav");
        const std::string pcm = TempPath("ima.s16");
        WriteFile(wav, ImaWav(data, channels));
        ASSERT_EQ(0, RunTool("sox '" + wav + "' -t raw -e signed-integer -b 16 -L '" + pcm + "'"));
        const std::vector<int16_t> expected = ReadValues<int16_t>(pcm);
        std::remove(wav.c_str());
        std::remove(pcm.c_str());
        ASSERT_EQ(size_t(65 * blocks * channels), expected.size());
        for (int block = 0; block < blocks; ++block)
        {
            for (int i = 0; i < 64; ++i)
            {
                for (int c = 0; c < channels; ++c)
                {
                    // sox's first sample of a block is the header's predictor.
                    const int16_t want = expected[size_t(((block * 65) + 1 + i) * channels + c)];
                    // No such skip on this side. For stereo, block 1, i = 0 and c = 1, the sox
                    // index is (65 + 1) * 2 + 1 = 133 and this one is 64 * 2 + 1 = 129.
                    const float got = decoded[size_t((block * 64 + i) * channels + c)];
                    // Dividing a 16-bit value by a power of two is exact in float, so the results
                    // can be compared for equality.
                    ASSERT_EQ(float(want) / 32768.0f, got) << channels << " channels, block " << block << " sample " << i;
                }
            }
        }
    }
}

// Encodes a short sine, has mpg123 decode it to 16-bit samples and puts the same encoded file
// unchanged into a bank as its data. The expected samples also set the length of the bank's
// sample, so the reference has to be decoded before the bank is built.
TEST(SoundBankCodecTest, MPEGFramesEqualMpg123)
{
    const std::string wav = TempPath("sine.wav");
    const std::string mp3 = TempPath("sine.mp3");
    const std::string pcm = TempPath("sine.s16");
    ASSERT_EQ(0, RunTool("sox -n -r 44100 -c 2 -b 16 '" + wav + "' synth 0.5 sine 440"));
    // -t: no information frame, so every frame is audio for both decoders.
    ASSERT_EQ(0, RunTool("lame --quiet -t -b 128 '" + wav + "' '" + mp3 + "'"));
    ASSERT_EQ(0, RunTool("mpg123 -q -s '" + mp3 + "' > '" + pcm + "'"));
    const std::vector<uint8_t> frames = ReadFile(mp3);
    const std::vector<int16_t> expected = ReadValues<int16_t>(pcm);
    std::remove(wav.c_str());
    std::remove(mp3.c_str());
    std::remove(pcm.c_str());
    // Half a second of stereo at 44100 Hz is about 44100 values. Without this check an empty
    // reference would let the final loop pass without comparing anything.
    ASSERT_GT(expected.size(), 40000u);

    BankBuilder builder;
    builder.codec = AudioKit::kBankCodecMPEG;
    BankSample sample;
    sample.frequencyIndex = 8; // 44100
    sample.channelCode = 1;
    // The length counts frames, while the reference holds interleaved values, two to a frame.
    sample.length = uint32_t(expected.size() / 2);
    builder.samples = {sample};
    builder.data = frames;
    const std::vector<uint8_t> bytes = builder.Build();
    AudioKit::SoundBankInfo bank;
    ASSERT_EQ(0, AudioKit::ParseSoundBank(bytes.data(), bytes.size(), 0, bank));
    std::vector<float> decoded(expected.size());
    ASSERT_EQ(0, AudioKit::DecodeBankSample(bytes.data(), bank, bank.samples[0], 2, decoded.data()));
    // Equality requires the bank decoder's output to fall on the same 16-bit steps as mpg123's,
    // not merely close to them.
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(float(expected[i]) / 32768.0f, decoded[i]) << "sample " << i;
}
} // namespace
