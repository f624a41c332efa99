/*
 * Builds the engine parts the audio benchmarks need and starts an audio manager that mixes on
 * request. The environment is set up once per process, while each manager start writes a new
 * device profile. The caller gets the manager and has to destroy it.
 */
#include "Runtime/Audio/Benchmarks/AudioBenchmarkSupport.h"

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Serialization/Files/FileSystem.h"

void EnsureAudioBenchmarkEnvironment()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    RunStartupCallbacks();
    CreateFileSystem();
    RegisterAudio();
    RegisterEngineClasses();
    Object::BuildClassRegistry();
    GetGameManagerTable().InitializeClassIDs();
    CreateMessageDispatchTable();
    BuildMessageDispatchTable();
}

AudioManager* StartManualMixAudioManager(int sampleRate, void (*configure)(AudioManager&))
{
    // A default profile, not the current one, so settings from an earlier run don't carry over.
    AudioKit::DeviceProfile profile;
    profile.manualMixing = true;
    if (sampleRate > 0)
        profile.sampleRate = sampleRate;
    AudioKit::SetDeviceProfile(profile);
    auto* manager = static_cast<AudioManager*>(
        Object::CreateByClassID(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    // Runs between Reset and OnAfterLoad, so the settings are in place for start-up.
    if (configure != nullptr)
        configure(*manager);
    SetGameManager(kAudioManagerSlot, manager);
    manager->OnAfterLoad(kAwakeFromFileLoad);
    return manager;
}
