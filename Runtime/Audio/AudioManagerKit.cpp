// The audio manager's life with the kit: start-up, output configuration, the group tree, restart
// and shut-down.
#include "Runtime/Audio/AudioManager.h"

#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioDSPState.h"
#include "Runtime/Audio/AudioKitCallbacks.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/Effects/NativeEffect.h"
#include "Runtime/Audio/Effects/NativeEffectRegistry.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/Audio/filters/AudioCustomFilter.h"
#include "Runtime/Audio/filters/ScriptFilterBufferPool.h"
#include "Runtime/Audio/scripting/AudioManagedCallbacks.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// setStreamBufferSize counts this in encoded bytes, as kTimeUnitPCMBytes is passed with it in
// InitAudioKit.
constexpr unsigned int kAudioStreamBufferBytes = 64000;
constexpr int kAudioMaxInputChannels = 8;
// SetOutputDevice treats this one result as a lost device and goes back to the previous driver.
constexpr int kAudioKitDeviceLost = AudioKit::kResultOutputDriverCall;
// The class numbers below select what ForEachAudioObject visits. The visitors for 114 cast
// straight to MonoBehaviour, so that number must not be paired with objects of another class.
constexpr int kClassAudioClip = 83;
constexpr int kClassAudioSource = 82;
constexpr int kClassAudioListener = 81;
constexpr int kClassReverbZone = 167;
constexpr int kClassAudioMixer = 240;
constexpr int kClassMonoBehaviour = 114;

// What init hands the platform's output: the output category and two flags.
struct AudioOutputDriverRecord
{
    // ConfigureOutput picks the value: recording wins over music override. With both settings on,
    // category is 4 and mixWithOthers 0; with neither, they are 1 and 1.
    int32_t category; // 1 ambient, 2 playback over other audio, 4 playback and recording
    uint8_t reserved;
    uint8_t mixWithOthers;
    uint8_t unused[10];
};
// init receives the record as a bare pointer, so nothing else would notice a changed layout: 4 + 1
// + 1 + 10 bytes make 16.
static_assert(sizeof(AudioOutputDriverRecord) == 16);

// The master unit passes its input through and counts the frames it saw: the DSP clock.
int MasterDSPProcess(NativeEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    // The clock advances by frames, not samples: a block of 1024 stereo frames adds 1024, while
    // the copy below moves 1024 * 2 * 4 = 8192 bytes.
    state->dspState->dspClock.fetch_add(length, std::memory_order_release);
    std::memcpy(out, in, static_cast<size_t>(length) * static_cast<size_t>(inChannels) * sizeof(float));
    return 0;
}

AudioEffectDefinition MasterDSPDefinition()
{
    AudioEffectDefinition definition {};
    definition.structSize = sizeof(AudioEffectDefinition);
    definition.parameterStructSize = sizeof(AudioEffectParameterDefinition);
    // The definition starts zeroed and the copy stops one byte short of the array, so the name
    // stays terminated.
    std::strncpy(definition.name, "MasterDSP", sizeof(definition.name) - 1);
    definition.process = &MasterDSPProcess;
    return definition;
}

// Gives null for an object that is no AudioElement, and the visitors built on it then skip that
// object.
AudioElement* AsAudioElement(Object& object)
{
    return dynamic_cast<AudioElement*>(&object);
}

void ReleaseElementKitObjects(Object& object)
{
    if (AudioElement* element = AsAudioElement(object))
        element->ReleaseKitObjects();
}

void ReattachElement(Object& object)
{
    if (AudioElement* element = AsAudioElement(object))
        element->AfterKitRestart();
}

// The clip object itself stays and its data is read in again from its file. Without a persistent
// manager the clip is left as it is.
void ReloadClip(Object& clip)
{
    if (PersistentManager* persistentManager = GetPersistentManager())
        persistentManager->ReloadObjectFromFile(&clip);
}

// Takes the source through the same step as after loading, so RestartAudioKit runs it once the
// clips have been reloaded.
void AwakeSource(Object& source)
{
    source.OnAfterLoad(kAwakeDefault);
}

// Before the kit closes: a filter keeps its DSP's bypass state and lets the DSP go (closing the
// kit would end it under the filter).
void SaveAndReleaseFilterDSP(Object& object)
{
    // The cast is unchecked; it holds because this visitor is only passed together with
    // kClassMonoBehaviour.
    auto& behaviour = static_cast<MonoBehaviour&>(object);
    // GetFilterDSP rather than GetOrCreateFilterDSP: a behaviour that has no DSP now must not gain
    // one just before the kit closes.
    AudioKit::DSP* dsp = behaviour.GetFilterDSP();
    if (dsp == nullptr)
        return;
    AudioCustomFilter* customFilter = GetCustomFilterOfDSP(dsp);
    if (customFilter == nullptr)
    {
        AUDIO_KIT_CHECK(AudioKit::kResultInvalidHandle, "result = dsp->getUserData((void**)&customFilter)");
        return;
    }
    // The bypass state has to be read before ReleaseDSP, since afterwards there is no DSP left to
    // ask. RestoreFilterBypass reads the saved value back after the restart.
    AUDIO_KIT_CHECK(dsp->getBypass(&customFilter->m_SavedBypassState),
        "result = dsp->getBypass(&customFilter->m_SavedBypassState)");
    customFilter->ReleaseDSP();
}

// Counterpart of SaveAndReleaseFilterDSP. The old DSP went with the shut-down, so the behaviour is
// asked to create one. A DSP with a custom filter gets its saved bypass state; one without is
// bypassed exactly when its behaviour is disabled.
void RestoreFilterBypass(Object& object)
{
    auto& behaviour = static_cast<MonoBehaviour&>(object);
    AudioKit::DSP* dsp = behaviour.GetOrCreateFilterDSP();
    if (dsp == nullptr)
        return;
    if (AudioCustomFilter* customFilter = GetCustomFilterOfDSP(dsp))
        AUDIO_KIT_CHECK(dsp->setBypass(customFilter->m_SavedBypassState),
            "dsp->setBypass(customFilter->m_SavedBypassState)");
    else
        AUDIO_KIT_CHECK(dsp->setBypass(!behaviour.GetEnabled()), "dsp->setBypass(!behaviour->GetEnabled())");
}
} // namespace

void AudioManager::ForEachAudioObject(int classID, void (*visit)(Object& object))
{
    // A class number with no registered class counts as having no objects.
    if (Object::GetClassInfo(classID) == nullptr)
        return;
    // The pointers are gathered before the first visit and are not checked again. A visitor must
    // therefore not destroy another object of the same class, or the loop would reach a dangling
    // pointer.
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(classID, objects, false);
    for (Object* object : objects)
        visit(*object);
}

// Returns true only when the output, callbacks, group tree and sound manager are all in place.
// Failures after the system exists undo the work with ShutdownAudioKit followed by ReleaseSystem,
// which leaves m_System null. RestartAudioKit calls this with m_System still set, and then the
// existing system is configured anew instead of being created.
bool AudioManager::InitAudioKit()
{
    if (m_DisableAudio)
        return false;
    AudioKit::SetDebugLevel(std::atoi(GetFirstCommandLineArgumentValue("fmoddebuglevel").c_str()));

    if (m_System == nullptr)
    {
        // The allocator hooks must be in place before the kit allocates anything, or memory from
        // one allocator would be handed back to another.
        AudioKit::SetMemoryCallbacks(&AudioKitAlloc, &AudioKitRealloc, &AudioKitFree);
        if (!CheckKitResult(AudioKit::SystemCreate(&m_System), "FMOD failed to initialize ... "))
        {
            // A null m_System marks that there is no kit: ShutdownAudioKit, ReleaseSystem and
            // SetOutputDevice test it, and the next start would create a new system.
            m_System = nullptr;
            return false;
        }
        m_System->setFileSystem(&AudioKitFileOpen, &AudioKitFileClose, &AudioKitFileRead, &AudioKitFileSeek, -1);
    }

    // A failed output configuration switches audio off for good as far as this method goes:
    // m_DisableAudio makes later calls return false at once. The failures further down leave the
    // flag alone, so those starts can be tried again.
    if (!ConfigureOutput())
    {
        ShutdownAudioKit();
        ReleaseSystem();
        m_DisableAudio = true;
        return false;
    }

    const bool ready
        = CheckKitResult(m_System->setStreamBufferSize(kAudioStreamBufferBytes, AudioKit::kTimeUnitPCMBytes),
              "FMOD failed to initialize ... ")
        && CheckKitResult(m_System->setCallback(&AudioKitSystemCallback), "FMOD failed to setup system callbacks ... ")
        && CheckKitResult(m_System->set3DRolloffCallback(&AudioSource::RolloffCallback),
            "FMOD failed to setup channel callbacks ... ")
        && CheckKitResult(
            m_System->getMasterChannelGroup(&m_ChannelGroup_Master), "FMOD failed to setup channel groups ... ");
    if (!ready)
    {
        // What was built goes again: a half-started kit would be mistaken for a running one.
        ShutdownAudioKit();
        ReleaseSystem();
        return false;
    }

    AudioDSPState& state = GetAudioDSPState();
    int rate = 0;
    // The rate is read back from the kit because ConfigureOutput may have fallen back from the
    // requested rate to the device's.
    m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    state.sampleRate.store(rate, std::memory_order_relaxed);
    state.dspBufferSize.store(m_DSPBufferSize, std::memory_order_relaxed);
    unsigned int high = 0;
    unsigned int low = 0;
    m_System->getDSPClock(&high, &low);
    // The kit gives the clock in two 32-bit halves; high 1 and low 5 make 4294967301. The cast
    // comes before the shift because shifting a 32-bit value by 32 is undefined. The store must
    // precede addDSP below, as it would otherwise overwrite frames that MasterDSPProcess had
    // already counted.
    state.dspClock.store(static_cast<uint64_t>(high) << 32 | low, std::memory_order_relaxed);

    void* memory = MallocLabeled(sizeof(NativeEffect), alignof(NativeEffect), kMemAudio, 0, __FILE__, __LINE__);
    // Constructed in labelled memory and kept for as long as m_MasterDSP, which is made from it.
    // ShutdownAudioKit releases the DSP first and the effect after it.
    m_MasterEffect = new (memory) NativeEffect(MasterDSPDefinition(), false);
    m_MasterDSP = m_MasterEffect->CreateDSP(m_System, this, nullptr, nullptr);
    if (m_MasterDSP != nullptr)
        AUDIO_KIT_CHECK(m_ChannelGroup_Master->addDSP(m_MasterDSP, nullptr),
            "m_ChannelGroup_FMODMaster->addDSP(m_MasterDSP, NULL)");

    if (!CreateChannelGroups())
    {
        ShutdownAudioKit();
        ReleaseSystem();
        return false;
    }
    // Needs the group tree finished, because it finds its target by walking down the inputs of the
    // master group's head.
    RerouteReverbUnits();
    RecordAppliedSettings();
    void* soundManager = MallocLabeled(sizeof(SoundManager), alignof(SoundManager), kMemAudio, 0, __FILE__, __LINE__);
    // Built with placement new, so it cannot be deleted: ShutdownAudioKit calls the destructor and
    // frees the memory under the same label.
    m_SoundManager = new (soundManager) SoundManager(m_System);
    SetUpScriptBufferPool();
    // The clips' script callbacks run on kit threads, which must find the table built.
    LookupAudioManagedCallbacks();
    return true;
}

// Made here, on the main thread, rather than by the first audio thread that needs it: two audio
// threads asking at once would make it twice.
void AudioManager::SetUpScriptBufferPool()
{
    if (m_ScriptBufferPool == nullptr)
    {
        void* memory = MallocLabeled(
            sizeof(ScriptFilterBufferPool), alignof(ScriptFilterBufferPool), kMemAudio, 0, __FILE__, __LINE__);
        m_ScriptBufferPool = new (memory) ScriptFilterBufferPool();
    }
    // The pool is allocated once but set up on every start. ShutdownAudioKit leaves it standing,
    // so after a restart the same pool is set up again.
    m_ScriptBufferPool->Setup(m_System);
}

void AudioManager::DestroyScriptBufferPool()
{
    if (m_ScriptBufferPool == nullptr)
        return;
    // Mirrors the placement new in SetUpScriptBufferPool: destructor first, then the memory under
    // kMemAudio. Clearing the pointer makes a second call harmless and lets the next set-up build
    // a new pool.
    m_ScriptBufferPool->~ScriptFilterBufferPool();
    FreeLabeled(m_ScriptBufferPool, kMemAudio);
    m_ScriptBufferPool = nullptr;
}

// Does everything the kit accepts only before init, then calls init itself; speaker mode, buffer
// size, software format and channel count cannot be moved after that call. Returns false at the
// first step that has no fallback, and InitAudioKit then tears the system down.
bool AudioManager::ConfigureOutput()
{
    int drivers = 0;
    if (!CheckKitResult(m_System->getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    // A machine with no audio driver is no failure: the kit runs on the no-sound output and the
    // rest of the configuration goes on as usual.
    if (drivers == 0
        && !CheckKitResult(m_System->setOutput(AudioKit::kOutputNoSound), "FMOD failed to initialize nosound device ... "))
        return false;

    int driver = 0;
    m_System->getDriver(&driver);
    if (!CheckKitResult(m_System->getDriverCaps(driver, &m_DriverCaps, &m_DriverSpeakerMode),
            "FMOD failed to get driver capabilities ... "))
        return false;

    RecordAppliedSettings();
    // A driver whose mode ranks below the project's default lowers the applied mode to its own.
    // The stereo-encoded default is exempt and is requested whatever the driver reports.
    if (m_DriverSpeakerMode < m_DefaultSpeakerMode && m_DefaultSpeakerMode != AudioKit::kSpeakerModeStereoEncoded)
        m_AppliedSpeakerMode = m_DriverSpeakerMode;
    HasCommandLineArgument("fmodprofiler");

    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const bool overrideMusic = settings != nullptr && settings->overrideIPodMusic;
    const bool forRecording = settings != nullptr && settings->prepareIOSForRecording;
    AudioOutputDriverRecord record {};
    record.category = forRecording ? 4 : overrideMusic ? 2 : 1;
    record.mixWithOthers = overrideMusic ? 0 : 1;

    if (m_System->setSpeakerMode(m_AppliedSpeakerMode) != AudioKit::kResultOK)
    {
        WriteLogEntry("FMOD could not set speaker mode to the one specified in the project settings. Falling back to "
                      "stereo.",
            0, __FILE__, __LINE__, kLogModeScriptWarning, 0);
        if (!CheckKitResult(m_System->setSpeakerMode(AudioKit::kSpeakerModeStereo), "FMOD failed to set speaker mode ... "))
            return false;
    }

    // Zero keeps the kit's own buffer length. Length and count can only be set together, so the
    // current count is read first and passed back unchanged.
    if (m_DSPBufferSize != 0)
    {
        unsigned int length = 0;
        int count = 0;
        if (!CheckKitResult(m_System->getDSPBufferSize(&length, &count), "FMOD failed to get DSP Buffer size ... ")
            || !CheckKitResult(m_System->setDSPBufferSize(static_cast<unsigned int>(m_DSPBufferSize), count),
                "FMOD failed to set DSP Buffer size ... "))
            return false;
    }

    int deviceRate = 0;
    int format = 0;
    int resampler = 0;
    if (!CheckKitResult(m_System->getSoftwareFormat(&deviceRate, &format, nullptr, nullptr, &resampler, nullptr),
            "FMOD failed to get driver capabilities ... "))
        return false;
    // An applied rate of 0 means the device's rate: 0 with a 48000 Hz device asks for 48000, while
    // 44100 asks for 44100. If the kit rejects the parameters, the call is repeated with the
    // device rate; any other error fails the configuration. Format and resampler go back as they
    // were read.
    const int rate = m_AppliedSampleRate != 0 ? m_AppliedSampleRate : deviceRate;
    int result = m_System->setSoftwareFormat(rate, format, 0, kAudioMaxInputChannels, resampler);
    if (result == AudioKit::kResultInvalidParam)
        result = m_System->setSoftwareFormat(deviceRate, format, 0, kAudioMaxInputChannels, resampler);
    if (!CheckKitResult(result, "FMOD failed to get driver capabilities ... "))
        return false;

    if (!CheckKitResult(m_System->setSoftwareChannels(m_RealVoiceCount), "FMOD failed to set software channel count ... "))
        return false;

    // If the real device cannot be opened, the same settings are tried once more on the no-sound
    // output. The game then runs silently with a working kit, and only a second failure ends the
    // start.
    if (m_System->init(m_VirtualVoiceCount, 0, &record) != AudioKit::kResultOK)
    {
        RADIR_LOG_ERROR("FMOD failed to initialize the output device, attempting to initialize the null output.");
        m_System->setOutput(AudioKit::kOutputNoSound);
        if (!CheckKitResult(m_System->init(m_VirtualVoiceCount, 0, &record), "FMOD failed to initialize ... "))
            return false;
    }
    return true;
}

// Builds two chains under the master: FX_UseVol inside FX_IgnoreVol, and NoFX_UseVol inside
// NoFX_IgnoreVol. What is applied to an outer group thus also reaches the inner one. The chain
// stops at the first failure; groups made by then stay in their members, where ShutdownAudioKit
// finds and releases them.
bool AudioManager::CreateChannelGroups()
{
    const char* const message = "FMOD failed to setup channel groups ... ";
    return CheckKitResult(m_System->createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVol), message)
        && CheckKitResult(m_System->createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVol), message)
        && CheckKitResult(m_System->createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVol), message)
        && CheckKitResult(m_System->createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVol), message)
        && CheckKitResult(m_ChannelGroup_Master->addGroup(m_ChannelGroup_FX_IgnoreVol), message)
        && CheckKitResult(m_ChannelGroup_FX_IgnoreVol->addGroup(m_ChannelGroup_FX_UseVol), message)
        && CheckKitResult(m_ChannelGroup_Master->addGroup(m_ChannelGroup_NoFX_IgnoreVol), message)
        && CheckKitResult(m_ChannelGroup_NoFX_IgnoreVol->addGroup(m_ChannelGroup_NoFX_UseVol), message);
}

// Moves the reverb units that feed the master head's parent down to a unit two inputs below that
// head, so that their output passes through the master group. Any missing unit or failed query
// ends the work early; nothing is returned, and InitAudioKit carries on regardless.
void AudioManager::RerouteReverbUnits()
{
    AUDIO_KIT_CHECK(m_System->update(), "m_System->update()");
    AudioKit::DSP* dspMaster = nullptr;
    AudioKit::DSP* dspMasterParent = nullptr;
    AudioKit::DSP* dspTarget = nullptr;
    if (!AUDIO_KIT_CHECK(m_ChannelGroup_Master->getDSPHead(&dspMaster), "m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster)")
        || dspMaster == nullptr)
        return;
    if (!AUDIO_KIT_CHECK(dspMaster->getOutput(0, &dspMasterParent, nullptr), "dspMaster->getOutput(0, &dspMasterParent, NULL)")
        || dspMasterParent == nullptr)
        return;
    // The first step down reaches the head's input 0, and the second, through the same variable,
    // reaches that unit's own input 0, which is the target.
    if (!AUDIO_KIT_CHECK(dspMaster->getInput(0, &dspTarget, nullptr), "dspMaster->getInput(0, &dspTarget, NULL)")
        || dspTarget == nullptr)
        return;
    if (!AUDIO_KIT_CHECK(dspTarget->getInput(0, &dspTarget, nullptr), "dspTarget->getInput(0, &dspTarget, NULL)")
        || dspTarget == nullptr)
        return;
    int numInputs = 0;
    if (!AUDIO_KIT_CHECK(dspMasterParent->getNumInputs(&numInputs), "dspMasterParent->getNumInputs(&numInputs)"))
        return;
    // Moving a unit shortens the list being walked. With 3 inputs and a reverb at index 1, the
    // move leaves 2 inputs and n at 0; the loop then steps to 1, where the former third input now
    // sits.
    for (int n = 0; n < numInputs; ++n)
    {
        AudioKit::DSP* dspToBeRerouted = nullptr;
        if (!AUDIO_KIT_CHECK(dspMasterParent->getInput(n, &dspToBeRerouted, nullptr),
                "dspMasterParent->getInput(n, &dspToBeRerouted, NULL)")
            || dspToBeRerouted == nullptr)
            return;
        char namebuf[32] = {};
        if (!AUDIO_KIT_CHECK(dspToBeRerouted->getInfo(namebuf, nullptr, nullptr, nullptr, nullptr),
                "dspToBeRerouted->getInfo(namebuf, NULL, NULL, NULL, NULL)"))
            return;
        if (std::strcmp(namebuf, "SFX Reverb") != 0)
            continue;
        // Only the outputs are cut; the unit keeps its inputs. Without the cut it would feed both
        // its old parent and the target.
        AUDIO_KIT_CHECK(dspToBeRerouted->disconnectAll(false, true), "dspToBeRerouted->disconnectAll(false, true)");
        AUDIO_KIT_CHECK(dspTarget->addInput(dspToBeRerouted, nullptr), "dspTarget->addInput(dspToBeRerouted, NULL)");
        // The unit left this list; the next one moved into its place.
        --n;
        --numInputs;
    }
}

// Takes down whatever has been built, so it also serves a start that failed halfway; hence the
// null tests. Users of the kit let go before the things they use, and the system is closed last.
// It is closed but not released: a restart goes on using it, while ReleaseSystem ends it.
void AudioManager::ShutdownAudioKit()
{
    if (m_System == nullptr)
        return;
    // Filters come first, while their DSPs still exist and can report their bypass state.
    ForEachAudioObject(kClassMonoBehaviour, &SaveAndReleaseFilterDSP);
    for (int classID : {kClassAudioSource, kClassAudioListener, kClassReverbZone, kClassAudioMixer})
        ForEachAudioObject(classID, &ReleaseElementKitObjects);

    for (AudioKit::ChannelGroup** group : {&m_ChannelGroup_FX_IgnoreVol, &m_ChannelGroup_NoFX_IgnoreVol,
             &m_ChannelGroup_FX_UseVol, &m_ChannelGroup_NoFX_UseVol})
    {
        if (*group != nullptr)
            (*group)->release();
        *group = nullptr;
    }
    if (m_MasterDSP != nullptr)
        m_MasterDSP->release();
    m_MasterDSP = nullptr;
    if (m_MasterEffect != nullptr)
        DestroyNativeEffect(m_MasterEffect);
    m_MasterEffect = nullptr;
    // This group was obtained from the system and not created here, so the pointer is dropped
    // without a release.
    m_ChannelGroup_Master = nullptr;

    // Clips follow the sources that play them and precede the sound manager, through which clip
    // sounds are created.
    ForEachAudioObject(kClassAudioClip, &ReleaseElementKitObjects);
    if (m_SoundManager != nullptr)
    {
        m_SoundManager->~SoundManager();
        FreeLabeled(m_SoundManager, kMemAudio);
        m_SoundManager = nullptr;
    }
    m_System->close();
    AudioDSPState& state = GetAudioDSPState();
    // Clears the running bit alone; the other flags keep their values.
    state.flags.fetch_and(~uint32_t(kAudioDSPStateRunning), std::memory_order_relaxed);
}

// Meant to follow ShutdownAudioKit, which needs m_System for its work and returns at once when it
// is null.
void AudioManager::ReleaseSystem()
{
    if (m_System == nullptr)
        return;
    m_System->release();
    m_System = nullptr;
}

void AudioManager::RestartAudioKit()
{
    ShutdownAudioKit();
    InitAudioKit();
    // The order matters: closing the kit took the clips' sounds away, so clips are reloaded before
    // the sources that refer to them wake.
    ForEachAudioObject(kClassAudioClip, &ReloadClip);
    ForEachAudioObject(kClassAudioSource, &AwakeSource);
    // The step to the next node is taken after the call, so AfterKitRestart must not unlink its
    // own listener from m_Listeners.
    for (ListNode<AudioElement>* node = m_Listeners.First(); node != m_Listeners.End(); node = node->GetNext())
        node->GetOwner()->AfterKitRestart();
    ForEachAudioObject(kClassMonoBehaviour, &RestoreFilterBypass);
    ForEachAudioObject(kClassReverbZone, &ReattachElement);
    m_ConfigurationChangedPending = true;
    DeliverConfigurationChanged();
}

// Returns true once the driver is switched. A null id selects driver 0 and reports true without
// looking at the kit's answer. With no system, no drivers or no matching id the result is false.
bool AudioManager::SetOutputDevice(const uint8_t* deviceId)
{
    if (m_System == nullptr)
        return false;
    if (deviceId == nullptr)
    {
        m_System->setDriver(0);
        return true;
    }
    int drivers = 0;
    if (m_System->getNumDrivers(&drivers) != AudioKit::kResultOK || drivers == 0)
        return false;
    uint32_t wanted[4];
    // deviceId must point to at least 16 readable bytes. Copying them into words puts no alignment
    // demand on the caller's pointer.
    std::memcpy(wanted, deviceId, sizeof(wanted));
    for (int i = 0; i < drivers; ++i)
    {
        char name[64];
        AudioKit::DriverId id {};
        // A driver whose details cannot be read is passed over like one with a different id, so it
        // does not end the search.
        if (m_System->getDriverInfo(i, name, sizeof(name), &id) != AudioKit::kResultOK
            || std::memcmp(id.words, wanted, sizeof(wanted)) != 0)
            continue;
        // Read before switching, since it is the only way back if the new device turns out to be
        // lost.
        int previous = 0;
        if (m_System->getDriver(&previous) != AudioKit::kResultOK)
            return false;
        const int result = m_System->setDriver(i);
        if (result == AudioKit::kResultOK)
            return true;
        // Only a lost device restores the old driver and gives up. After any other error the
        // search goes on with the remaining drivers.
        if (result == kAudioKitDeviceLost)
        {
            m_System->setDriver(previous);
            return false;
        }
    }
    return false;
}
