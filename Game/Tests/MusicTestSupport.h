#pragma once

#include "Game/Tests/GameTestSupport.h"
#include "ScriptApi/Audio/AudioClip.h"
#include "ScriptApi/Audio/AudioSource.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class AudioManager;
class AudioSource;

namespace GameTests
{
// A game test with fresh preferences and a running audio manager mixing by hand at 48 kHz, and
// clips of a synthesised tone: a 375 Hz sine of amplitude 0.5 (whole cycles, so it loops without a
// seam), one second long.
class MusicTest : public GameTest
{
protected:
    static constexpr uint32_t kRate = 48000;
    static constexpr float kToneAmplitude = 0.5f;

    void SetUp() override;
    void TearDown() override;

    // A new clip of the tone, as scripts see it.
    RadirEngine::AudioClip* NewToneClip(const char* name);
    // The audio stage of a frame and then `frames` mixed frames (stereo, interleaved).
    std::vector<float> Mix(uint32_t frames);
    static ::AudioSource& Native(RadirEngine::AudioSource* source);

    AudioManager* m_Manager = nullptr;

private:
    std::string m_SavedFolder;
    std::filesystem::path m_Root;
    std::string m_BankPath;
    uint64_t m_BankSize = 0;
    bool m_OwnFileSystem = false;
    std::vector<int32_t> m_Clips;
};
} // namespace GameTests
