/*
 * Surrounds a music case with a temporary folder for player data, a generated sound bank in it,
 * and an audio manager that mixes only on request. SetUp must come first, because clips load from
 * the bank it writes and Mix works on the manager it creates. TearDown takes things apart in
 * reverse dependency: game objects, clips, manager, file system, and the folder at the end.
 */
#include "Game/Tests/MusicTestSupport.h"

#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Sound/MusicPlayer.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/Tests/SoundBankBuilder.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <unistd.h>

namespace GameTests
{
namespace
{
constexpr uint32_t kToneFrames = 48000;
constexpr double kToneFrequency = 375.0;

std::vector<uint8_t> ToneBank()
{
    BankBuilder bank;
    BankSample sample;
    sample.length = kToneFrames;
    bank.samples = {sample};
    for (uint32_t i = 0; i < kToneFrames; ++i)
    {
        const double value = 0.5 * std::sin(2.0 * std::numbers::pi * kToneFrequency * i / 48000.0);
        // Going through int16_t keeps the sign bits. The crest, 16383.5, rounds to 16384 and is
        // stored low byte first as 00 40; the trough, -16384, becomes 00 C0.
        const auto pcm = static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767.0)));
        bank.data.push_back(uint8_t(pcm));
        bank.data.push_back(uint8_t(pcm >> 8));
    }
    return bank.Build();
}
} // namespace

void MusicTest::SetUp()
{
    GameTest::SetUp();
    static int s_Count = 0;
    // The process id separates test runs going on at once, the counter separates the tests within
    // one run.
    m_Root = std::filesystem::temp_directory_path()
        / ("radir-game-music-" + std::to_string(getpid()) + "-" + std::to_string(++s_Count));
    std::filesystem::create_directories(m_Root);
    m_SavedFolder = GetPlayerDataFolder();
    SetPlayerDataFolder(m_Root.string());

    const std::vector<uint8_t> bytes = ToneBank();
    m_BankSize = bytes.size();
    m_BankPath = (m_Root / "tone.bank").string();
    std::ofstream(m_BankPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    // The kit opens banks through the engine's file system, as in the player.
    m_OwnFileSystem = GetFileSystem() == nullptr;
    // TearDown destroys the file system only if it was created here; one that already existed
    // stays.
    if (m_OwnFileSystem)
        CreateFileSystem();
    AudioKit::DeviceProfile profile;
    // Output advances only when Mix() asks for it, so results do not depend on real time. The
    // profile is set before the manager is created and loaded.
    profile.manualMixing = true;
    profile.sampleRate = kRate;
    AudioKit::SetDeviceProfile(profile);
    m_Manager = static_cast<AudioManager*>(
        Object::CreateByClassID(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Manager->Reset();
    SetGameManager(kAudioManagerSlot, m_Manager);
    m_Manager->CheckConsistency();
    m_Manager->OnAfterLoad(kAwakeFromFileLoad);

    // Each test's music player is its own: the singleton's shut-down state would outlive it.
    Game::MusicPlayer::shuttingDown = false;
    Game::MusicPlayer::instance = nullptr;
}

void MusicTest::TearDown()
{
    // Runs while clips and manager still exist, so that objects destroyed here can still reach
    // them.
    GameTest::TearDown();
    for (int32_t id : m_Clips)
    {
        // Clips are kept by id, not by pointer: one that is already gone gives null and is
        // skipped.
        if (Object* clip = Object::IDToPointer(id))
            DestroyObjectNow(clip);
    }
    m_Clips.clear();
    // Emptied before the manager is destroyed, so the table never holds a dangling pointer.
    SetGameManager(kAudioManagerSlot, nullptr);
    DestroyObjectNow(m_Manager);
    m_Manager = nullptr;
    AudioKit::SetDeviceProfile(AudioKit::DeviceProfile());
    if (m_OwnFileSystem)
        DestroyFileSystem();
    Game::GameSettings::MusicVolumeChanged = nullptr;
    Game::MusicPlayer::instance = nullptr;
    SetPlayerDataFolder(m_SavedFolder);
    std::filesystem::remove_all(m_Root);
}

// Fills in a native clip as if it had been read from a file, then runs its load step, so every
// field must be set before OnAfterLoad. The length is 48000 / 48000 = 1 second. The result is the
// managed wrapper; the native clip is destroyed in TearDown.
RadirEngine::AudioClip* MusicTest::NewToneClip(const char* name)
{
    auto* clip = static_cast<::AudioClip*>(
        Object::CreateByClassID(::AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Clips.push_back(clip->GetInstanceID());
    clip->SetName(name);
    clip->m_Frequency = kRate;
    clip->m_Channels = 1;
    clip->m_BitsPerSample = 16;
    clip->m_Length = float(kToneFrames) / float(kRate);
    clip->m_PreloadAudioData = true;
    clip->m_Resource.m_Source = m_BankPath.c_str();
    clip->m_Resource.m_Size = m_BankSize;
    clip->OnAfterLoad(kAwakeFromFileLoad);
    return static_cast<RadirEngine::AudioClip*>(static_cast<void*>(GetManagedWrapper(clip)));
}

std::vector<float> MusicTest::Mix(uint32_t frames)
{
    // Both updates run before mixing, so that what scripts changed since the last call is heard in
    // these samples. 800 frames return 1600 floats, left and right in turn.
    m_Manager->Update();
    m_Manager->GetSoundManager()->Update();
    std::vector<float> output(size_t(frames) * 2);
    m_Manager->GetAudioKitSystem()->mixFrames(output.data(), frames);
    return output;
}

::AudioSource& MusicTest::Native(RadirEngine::AudioSource* source)
{
    // The source must still have its native object, as the cached pointer is dereferenced
    // directly.
    return *static_cast<::AudioSource*>(ScriptingObjectGetCachedPtr(source));
}
} // namespace GameTests
