#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The sample data's sound banks, one after the other in one resource file: a PCM16 bank and an
// older-layout Vorbis bank (encoded with libvorbisenc), each holding one second of a 440 Hz sine
// at half scale, mono at 44.1 kHz. Clips point into the file by path, offset and size.
inline constexpr const char* kSampleSoundBankFile = "sharedassets0.resource";
inline constexpr int kSampleSoundBankRate = 44100;
inline constexpr double kSampleSoundBankFrequency = 440.0;
inline constexpr double kSampleSoundBankAmplitude = 0.5;
// The Vorbis sample's setup key.
inline constexpr uint32_t kSampleVorbisSetupKey = 0x53494E45;

struct SampleSoundBankRange
{
    uint64_t offset;
    uint64_t size;
};

// Writes the file; `ranges` gets the PCM16 bank's range, then the Vorbis bank's.
bool WriteSampleSoundBanks(const std::string& path, std::vector<SampleSoundBankRange>* ranges = nullptr);
