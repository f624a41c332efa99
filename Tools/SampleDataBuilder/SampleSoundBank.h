#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The sample data's sound banks, one after the other in one resource file: a mono PCM16 bank, an
// older-layout mono Vorbis bank (encoded with libvorbisenc) and a stereo PCM16 bank, each holding
// one second of a 440 Hz sine at half scale at 44.1 kHz (the same on both stereo channels). Clips
// point into the file by path, offset and size.
inline constexpr const char* kSampleSoundBankFile = "sharedassets0.resource";
inline constexpr int kSampleSoundBankRate = 44100;
inline constexpr double kSampleSoundBankFrequency = 440.0;
inline constexpr double kSampleSoundBankAmplitude = 0.5;
// The Vorbis sample's setup key.
inline constexpr uint32_t kSampleVorbisSetupKey = 0x53494E45;

enum SampleSoundBankIndex
{
    kSampleBankMonoPCM16 = 0,
    kSampleBankMonoVorbis = 1,
    kSampleBankStereoPCM16 = 2,
};

struct SampleSoundBankRange
{
    uint64_t offset;
    uint64_t size;
};

// Writes the file; `ranges` gets the banks' ranges in that order.
bool WriteSampleSoundBanks(const std::string& path, std::vector<SampleSoundBankRange>* ranges = nullptr);
