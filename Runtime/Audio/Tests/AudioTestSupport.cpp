/*
 * Brings up the object system, the audio module and the scripting runtime once for the whole test
 * program, then gives each test a known device profile and an empty message log. The environment
 * runs around all tests, the fixture's SetUp() and TearDown() around each one. Managers are made
 * on request by CreateManager(), after the profile has been set. Log messages travel through a
 * global callback into one shared list, which the fixture's counting helpers search.
 */
#include "Runtime/Audio/Tests/AudioTestSupport.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/Tests/AudioTestScripts.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/ScriptApiRegistration.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace
{
// The engine's classes with audio's, registered as the program registers them.
// The scripting runtime runs too, on the script library and the audio tests' own scripts, so that
// script filters and the audio internal calls work as in the player.
class AudioEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        Thread::InitializeMainThreadID();
        RunStartupCallbacks();
        CreateFileSystem();
        RegisterAudio();
        RegisterEngineClasses();
        // Both registration calls come first, since the registry is built from the classes known
        // at this point.
        Object::BuildClassRegistry();
        GetGameManagerTable().InitializeClassIDs();
        InstallComponentRulesInGameObject();
        Behaviour::InitializeClass();
        CreateAudioModule();

        RegisterScriptApi();
        RegisterEngineScriptImage();
        // The test image has to be registered before the metadata is written and the runtime
        // starts, so that its script classes are included.
        managed::Registry::RegisterImage(AudioTests::kAudioTestImage);
        m_Folder = (std::filesystem::temp_directory_path() / "radir-audiotests-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so from here on m_Folder holds the real
        // folder name.
        ASSERT_NE(mkdtemp(m_Folder.data()), nullptr);
        std::filesystem::create_directories(m_Folder + "/Metadata");
        std::string error;
        ASSERT_TRUE(managed::MetadataFile::Write(m_Folder + "/Metadata/global-metadata.dat", &error)) << error;
        const char* arguments[] = {""};
        const bool started = InitScriptingRuntime(m_Folder.c_str(), m_Folder.c_str(), 1, arguments);
        // The runtime has read its metadata by now. Death tests rerun this set-up in a child that
        // exits without tearing down, so the folder must not outlive the set-up.
        std::filesystem::remove_all(m_Folder);
        // Checked only after the folder is gone, so a failed start leaves nothing behind either. A
        // failed ASSERT returns from the set-up at once, with m_Scripts still null.
        ASSERT_TRUE(started);
        m_Scripts = static_cast<MonoManager*>(
            Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The names must be set before OnAfterLoad() runs below, which works from them.
        m_Scripts->SetAssemblyNames({kEngineScriptImageName, AudioTests::kAudioTestImage.name});
        // Classes of script API parts not built yet are reported missing; not this test's concern.
        testing::internal::CaptureStdout();
        m_Scripts->OnAfterLoad(kAwakeFromFileLoad);
        // Ends the capture and drops its text; without this call standard output would stay
        // redirected.
        testing::internal::GetCapturedStdout();
    }

    void TearDown() override
    {
        // The script manager goes before the runtime it depends on. It is null if the set-up
        // stopped early.
        if (m_Scripts != nullptr)
            DestroyObjectNow(m_Scripts);
        ShutdownScriptingRuntime();
        DestroyAudioModule();
        Behaviour::CleanupClass();
    }

private:
    std::string m_Folder;
    MonoManager* m_Scripts = nullptr;
};

// Initializing this variable registers the environment before main() runs. googletest takes
// ownership of the object and deletes it.
testing::Environment* const gAudioEnvironment = testing::AddGlobalTestEnvironment(new AudioEnvironment);

// The log callback is a plain function with no link to a fixture, so it and the fixtures meet in
// this one list, which is built on first use.
std::vector<std::string>& AudioTestMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

void RecordAudioMessage(const char* message, const char*, int, bool)
{
    AudioTestMessages().push_back(message);
}
} // namespace

std::vector<std::string>& AudioManagerFixture::Messages()
{
    return AudioTestMessages();
}

AudioKit::DeviceProfile AudioManagerFixture::ManualProfile()
{
    AudioKit::DeviceProfile profile;
    // With manual mixing the output advances when a test asks for samples. At 48000 frames a
    // second, half a second is exactly 24000 frames.
    profile.manualMixing = true;
    profile.sampleRate = 48000;
    return profile;
}

void AudioManagerFixture::SetUp()
{
    AudioKit::SetDeviceProfile(ManualProfile());
    AudioKit::ClearFailedCalls();
    AudioKit::SetCallRecording(false);
    AudioKit::ClearRecordedCalls();
    // Emptied before the callback is registered, so a test never counts messages from the one
    // before.
    Messages().clear();
    GetGlobalCallbacks().logMessage.Register(&RecordAudioMessage);
}

void AudioManagerFixture::TearDown()
{
    // The manager goes first, while the callback is still registered, so messages from its
    // shutdown are recorded too. The profile and the configuration handler are then put back, so
    // that nothing a test set reaches the next one.
    DestroyManager();
    GetGlobalCallbacks().logMessage.Unregister(&RecordAudioMessage);
    AudioKit::ClearFailedCalls();
    AudioKit::SetCallRecording(false);
    AudioKit::SetDeviceProfile(AudioKit::DeviceProfile());
    AudioManager::SetConfigurationChangedHandler(nullptr);
}

AudioManager& AudioManagerFixture::CreateManager()
{
    // A test has at most one manager from here. Calling this again destroys the earlier one and
    // leaves references to it dangling.
    DestroyManager();
    m_Manager = static_cast<AudioManager*>(
        Object::CreateByClassID(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Manager->Reset();
    SetGameManager(kAudioManagerSlot, m_Manager);
    return *m_Manager;
}

void AudioManagerFixture::DestroyManager()
{
    // Makes the call repeatable: TearDown() may follow a test that has already destroyed its
    // manager.
    if (m_Manager == nullptr)
        return;
    DestroyObjectNow(m_Manager);
    m_Manager = nullptr;
}

bool AudioManagerFixture::Logged(const std::string& text) const
{
    return CountLogged(text) != 0;
}

size_t AudioManagerFixture::CountLogged(const std::string& text) const
{
    // Matches any part of a message and counts each message once, however often the text occurs in
    // it. An empty text would match every message.
    return size_t(std::count_if(Messages().begin(), Messages().end(),
        [&](const std::string& message) { return message.find(text) != std::string::npos; }));
}

void ReadAudioSettings(AudioManager& manager, const std::vector<uint8_t>& bytes)
{
    constexpr size_t kBlockSize = 16;
    // Rounds up to whole blocks of 16, with at least one: 20 bytes take 2 blocks, and no bytes
    // still take 1. The 0xCD filler makes a read past the real data stand out from zeros.
    std::vector<uint8_t> storage(std::max<size_t>((bytes.size() + kBlockSize - 1) / kBlockSize, 1) * kBlockSize, 0xCD);
    std::copy(bytes.begin(), bytes.end(), storage.begin());
    // These pointers lead into storage, which must therefore not be resized while the reader is in
    // use.
    std::vector<uint8_t*> blocks;
    for (size_t at = 0; at < storage.size(); at += kBlockSize)
        blocks.push_back(storage.data() + at);
    // The reader gets the true byte count, not the rounded one, so the filler is not part of the
    // data.
    MemoryCacherReadBlocks reader(blocks.data(), uint32_t(bytes.size()), kBlockSize);
    StreamReadTransfer transfer(0);
    transfer.SetReader(reader, 0, bytes.size());
    manager.RunTransfer(transfer);
    transfer.End();
}
