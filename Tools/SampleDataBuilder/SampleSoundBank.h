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

// The game's sounds: plain sines synthesised here, one mono PCM16 bank each in a resource file of
// their own (whole cycles, so a looped tone joins seamlessly).
struct SampleTone
{
    double frequency;
    double seconds;
};
inline constexpr const char* kSampleToneBankFile = "gamesounds.resource";
// The level's music and its jump cue, far enough apart to be told apart in the mix.
inline constexpr SampleTone kSampleMusicTone {220.0, 1.0};
inline constexpr SampleTone kSampleJumpTone {1320.0, 0.25};
// The ten menu sounds of the UI sound bank: short tones from 600 Hz up in steps of 100 Hz.
inline constexpr int kSampleUiToneCount = 10;
inline constexpr SampleTone SampleUiTone(int index)
{
    return {600.0 + 100.0 * index, 0.2};
}

// The menus' music, a fifth above the level's.
inline constexpr SampleTone kSampleMenuMusicTone {330.0, 1.0};
// The results' new-best jingle, between the menus' music and the lowest menu sound.
inline constexpr SampleTone kSampleJingleTone {440.0, 1.5};

// The tone file's banks in order: the music, the jump cue, the ten UI tones, the menus' music, the
// results' jingle.
enum SampleToneIndex
{
    kSampleToneMusic = 0,
    kSampleToneJump = 1,
    kSampleToneUiFirst = 2,
    kSampleToneMenuMusic = kSampleToneUiFirst + kSampleUiToneCount,
    kSampleToneJingle,
};
std::vector<SampleTone> SampleGameTones();

bool WriteSampleToneBanks(
    const std::string& path, const std::vector<SampleTone>& tones, std::vector<SampleSoundBankRange>& ranges);

class AudioClip;
class SampleDataSession;
// A mono clip of `tone` over its bank in the tone file; null when it cannot be made.
AudioClip* CreateSampleToneClip(
    SampleDataSession& session, const char* name, const SampleTone& tone, const SampleSoundBankRange& bank);
