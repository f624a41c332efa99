#pragma once

#include "Platform/AudioKit/Banks/SoundBank.h"

#include <memory>

// Vorbis samples of sound banks: audio packets with a size prefix and no Ogg pages. The stream is
// completed here: channels and rate come from the sample header, the setup header from the
// sample's Vorbis chunk (older layout). The identification header's block sizes are in no field
// of the bank: 256 and 2048 are used, the sizes libvorbisenc gives its 44.1 and 48 kHz modes.
// Decoded setups are shared by key between every sample and bank that uses them.
namespace AudioKit
{
constexpr int kVorbisShortBlock = 256;
constexpr int kVorbisLongBlock = 2048;
constexpr uint32_t kVorbisMaxPacket = 6144;

// Resolves a sample's setup into the cache (one reference per call that succeeds). Kit result:
// 33 for a newer-layout key (the built-in setup table is not part of this reader), 25 for a
// setup that is not a Vorbis setup header, 19 for one that fails to decode. An older-layout
// sample without setup bytes resolves nothing and answers 0.
// `referenced` tells whether a reference was taken.
int AcquireVorbisSetup(
    const uint8_t* bankBytes, const SoundBankInfo& bank, const SoundBankSample& sample, bool& referenced);
// Drops a reference taken by AcquireVorbisSetup; 33 for a key that is not in the cache.
int ReleaseVorbisSetup(uint32_t key);
// How many setups were decoded since start (each key once while it is cached).
int VorbisSetupDecodeCount();

// One sample's decoder over the bank's bytes, bound to the cached setup of its key.
class VorbisSampleDecoder
{
public:
    VorbisSampleDecoder(const uint8_t* bankBytes, const SoundBankInfo& bank, const SoundBankSample& sample);
    ~VorbisSampleDecoder();
    VorbisSampleDecoder(const VorbisSampleDecoder&) = delete;
    VorbisSampleDecoder& operator=(const VorbisSampleDecoder&) = delete;

    // Binds the setup and positions at sample t (0 for the start). Kit result.
    int Seek(uint32_t t);
    // Up to `frames` frames of interleaved 16-bit samples (the sample's channel count); the
    // count produced in `produced`. Kit result: 19 for a packet that fails to decode, 33 for a
    // packet larger than 6144 bytes.
    int Read(int16_t* out, uint32_t frames, uint32_t& produced);

private:
    struct State;
    int NextPacket(const uint8_t*& packet, uint32_t& size, size_t& start);
    int Feed(const uint8_t* packet, uint32_t size);
    uint32_t TakeDecoded(int16_t* out, uint32_t frames);

    const uint8_t* m_Data;
    uint32_t m_DataSize;
    const SoundBankInfo& m_Bank;
    const SoundBankSample& m_Sample;
    std::unique_ptr<State> m_State;
    size_t m_Cursor = 0; // next packet prefix in the sample's data
    uint64_t m_Position = 0; // sample position of the next frame handed out
};

// Decodes a whole Vorbis sample to floats `outChannels` wide (as DecodeBankSample does).
int DecodeVorbisSample(const uint8_t* bankBytes, const SoundBankInfo& bank, const SoundBankSample& sample,
    int outChannels, float* out);
} // namespace AudioKit
