#pragma once

#include <string>

// The sample data's sound bank: one second of a 440 Hz sine at half scale, 16-bit PCM mono at
// 44.1 kHz, the only sample of a version-1 bank. Clips point into it by path, offset and size.
inline constexpr const char* kSampleSoundBankFile = "sharedassets0.resource";
inline constexpr int kSampleSoundBankRate = 44100;
inline constexpr double kSampleSoundBankFrequency = 440.0;
inline constexpr double kSampleSoundBankAmplitude = 0.5;

bool WriteSampleSoundBank(const std::string& path);
