/*
 * Keeps the audio kit in step with the stored settings, the active audio components and the pause
 * state. OnAfterLoad starts or restarts the kit and applies volume and 3D factors; Update then
 * does the frame's work and ends with any requested restart and the change notification.
 * ScheduleSource moves a source out of the linked list into the scheduled starts, and the next
 * Update with a running kit moves it back. Pause changes add up the DSP frames spent paused, by
 * which positive start times are shifted.
 */
#include "Runtime/Audio/AudioManager.h"

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/AudioKitErrors.h"
#include "Runtime/Audio/AudioDSPState.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/Effects/NativeEffect.h"
#include "Runtime/Audio/Effects/NativeEffectRegistry.h"
#include "Runtime/Audio/scripting/AudioManagedCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

RADIR_IMPLEMENT_OBJECT_CLASS(AudioManager)
RADIR_IMPLEMENT_RUN_TRANSFER(AudioManager)

namespace
{
constexpr float kAudioDefaultVolume = 1.0f;
constexpr int kAudioDefaultSpeakerMode = 2;
constexpr int kAudioDefaultVirtualVoices = 512;
constexpr int kAudioDefaultRealVoices = 32;
constexpr int kAudioMaxSampleRate = 96000;
constexpr int kAudioMaxDSPBufferSize = 8192;
constexpr int kAudioMaxVirtualVoices = 4095;
constexpr int kAudioMaxRealVoices = 255;
constexpr int kAudioMinSpeakerMode = 1;
constexpr int kAudioMaxSpeakerMode = 7;
constexpr size_t kNativeEffectReserve = 1024;
// Deliveries nested deeper than this are logged instead of passed on: depths 0 and 1 reach the
// handler, depth 2 does not.
constexpr int kConfigurationChangedMaxDepth = 2;

void InvokeManagedConfigurationChanged(bool deviceWasChanged)
{
    const AudioManagedCallbacks* callbacks = LookupAudioManagedCallbacks();
    if (callbacks == nullptr || callbacks->configurationChanged == nullptr)
        return;
    bool argument = deviceWasChanged;
    void* arguments[] = {&argument};
    ScriptingMethodInvokePlain(callbacks->configurationChanged, nullptr, arguments);
}

// Never null: SetConfigurationChangedHandler turns a null into this default, so delivery calls it
// without a test.
AudioManager::ConfigurationChangedHandler gConfigurationChangedHandler = &InvokeManagedConfigurationChanged;

float ClampSetting(float value, float low, float high)
{
    // NaN fails every ordering comparison, so std::max and std::min would hand it straight
    // through; it becomes the low bound instead.
    if (std::isnan(value))
        return low;
    return std::min(std::max(value, low), high);
}

int ClampSetting(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

void MoveToFront(List<AudioElement>& list, AudioElement& element)
{
    // Unlinked first: inserting a node before itself (it may be the front already) breaks the list.
    element.GetAudioNode().RemoveFromList();
    list.push_front(element.GetAudioNode());
}
} // namespace

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Volume(kAudioDefaultVolume)
    , m_RolloffScale(1.0f)
    , m_DopplerFactor(1.0f)
    , m_DefaultSpeakerMode(kAudioDefaultSpeakerMode)
    , m_SampleRate(0)
    , m_DSPBufferSize(0)
    , m_VirtualVoiceCount(kAudioDefaultVirtualVoices)
    , m_RealVoiceCount(kAudioDefaultRealVoices)
    , m_DisableAudio(false)
    , m_ScheduledSources(kMemAudio)
    , m_NativeEffects(kMemAudio)
{
}

AudioManager::~AudioManager()
{
    // Managers destroyed without their clean-up (tests, failed loads) still stop the kit.
    ShutdownAudioKit();
    ReleaseSystem();
    DestroyScriptBufferPool();
}

int AudioManager::GetAutomaticUpdateMode(Object* gameObject)
{
    constexpr int kRigidbodyClassID = 54;
    auto* owner = dynamic_cast<Radir::GameObject*>(gameObject);
    Transform* transform = owner != nullptr ? owner->GetTransform() : nullptr;
    // The walk starts at the object's own transform, so its own Rigidbody counts as well as an
    // ancestor's. A null object, one that is not a game object, or one without a transform skips
    // the loop and gets 2.
    for (; transform != nullptr; transform = transform->GetParent())
    {
        Radir::GameObject* holder = transform->GetGameObjectPtr();
        if (holder != nullptr && holder->GetComponentExactClass(kRigidbodyClassID) != nullptr)
            return 1;
    }
    return 2;
}

void AudioManager::Reset()
{
    Super::Reset();
    m_Volume = kAudioDefaultVolume;
    m_RolloffScale = 1.0f;
    m_DopplerFactor = 1.0f;
    m_DefaultSpeakerMode = kAudioDefaultSpeakerMode;
    m_SampleRate = 0;
    m_DSPBufferSize = 0;
    m_VirtualVoiceCount = kAudioDefaultVirtualVoices;
    m_RealVoiceCount = kAudioDefaultRealVoices;
    m_SpatializerPlugin.clear();
    m_DisableAudio = false;
    std::memset(m_PreferredOutputDevice, 0, sizeof(m_PreferredOutputDevice));
}

// Brings the values into range, for example a sample rate of 192000 to 96000 and a virtual voice
// count of 0 to 1. Zero stays legal for the sample rate and the DSP buffer size.
void AudioManager::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = ClampSetting(m_Volume, 0.0f, 1.0f);
    m_RolloffScale = ClampSetting(m_RolloffScale, 0.0f, 10.0f);
    m_DopplerFactor = ClampSetting(m_DopplerFactor, 0.0f, 10.0f);
    m_DefaultSpeakerMode = ClampSetting(m_DefaultSpeakerMode, kAudioMinSpeakerMode, kAudioMaxSpeakerMode);
    m_SampleRate = ClampSetting(m_SampleRate, 0, kAudioMaxSampleRate);
    m_DSPBufferSize = ClampSetting(m_DSPBufferSize, 0, kAudioMaxDSPBufferSize);
    m_VirtualVoiceCount = ClampSetting(m_VirtualVoiceCount, 1, kAudioMaxVirtualVoices);
    m_RealVoiceCount = ClampSetting(m_RealVoiceCount, 1, kAudioMaxRealVoices);
}

void AudioManager::CleanupBeforeDestroy()
{
    m_Sources.clear();
    m_Listeners.clear();
    m_ScheduledSources.clear();
    m_Mixers.clear();
    m_ReverbZones.clear();
    ShutdownAudioKit();
    ReleaseSystem();
    DestroyScriptBufferPool();
    for (NativeEffect* effect : m_NativeEffects)
        DestroyNativeEffect(effect);
    m_NativeEffects.clear();
    m_NativeEffects.shrink_to_fit();
    Super::CleanupBeforeDestroy();
}

// Also the path ApplySettings takes, so it has to work on a kit that is already running. A
// disabled manager returns before it starts or changes anything. Volume and 3D factors are applied
// last, so they reach whichever system is running after a start or restart.
void AudioManager::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    if (m_DisableAudio)
        return;
    if (m_System == nullptr)
    {
        InitAudioKit();
        m_ScriptPause = false;
        // The start may have failed and left no system; the calls below would dereference null.
        if (m_System == nullptr)
            return;
    }
    if (SettingsDifferFromApplied())
    {
        RestartAudioKit();
        if (m_System == nullptr)
            return;
    }
    ApplyVolumeAnd3DSettings();
}

// Needs a running kit: the system and both groups are used without a null test. A failed call is
// logged and the remaining ones still run. The IgnoreVol groups are left alone.
void AudioManager::ApplyVolumeAnd3DSettings()
{
    m_AppliedVolume = m_Volume;
    AUDIO_KIT_CHECK(m_ChannelGroup_FX_UseVol->setVolume(m_Volume), "m_ChannelGroup_FX_UseVol->setVolume(m_Volume)");
    AUDIO_KIT_CHECK(
        m_ChannelGroup_NoFX_UseVol->setVolume(m_Volume), "m_ChannelGroup_NoFX_UseVol->setVolume(m_Volume)");
    AUDIO_KIT_CHECK(m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale),
        "m_System->set3DSettings(m_DopplerFactor, 1, m_RolloffScale)");
}

// Volume, rolloff and Doppler are not compared, because ApplyVolumeAnd3DSettings changes them on
// the running kit. A field added here has to be added to RecordAppliedSettings too, or the
// comparison would keep differing and each OnAfterLoad would restart the kit.
bool AudioManager::SettingsDifferFromApplied() const
{
    return m_AppliedSampleRate != m_SampleRate || m_AppliedDSPBufferSize != m_DSPBufferSize
        || m_AppliedSpeakerMode != m_DefaultSpeakerMode || m_AppliedVirtualVoiceCount != m_VirtualVoiceCount
        || m_AppliedRealVoiceCount != m_RealVoiceCount;
}

void AudioManager::RecordAppliedSettings()
{
    m_AppliedSpeakerMode = m_DefaultSpeakerMode;
    m_AppliedSampleRate = m_SampleRate;
    m_AppliedDSPBufferSize = m_DSPBufferSize;
    m_AppliedVirtualVoiceCount = m_VirtualVoiceCount;
    m_AppliedRealVoiceCount = m_RealVoiceCount;
}

bool AudioManager::CheckKitResult(int result, const char* message)
{
    if (result == AudioKit::kResultOK)
        return true;
    m_LastErrorText = AudioKit::ErrorString(result);
    m_LastErrorCode = result;
    const CoreString text = FormatString("%s%s", message, m_LastErrorText.c_str());
    RADIR_LOG_ERROR(text.c_str());
    return false;
}

uint64_t AudioManager::GetDSPClock() const
{
    if (m_System == nullptr)
        return 0;
    unsigned int high = 0;
    unsigned int low = 0;
    m_System->getDSPClock(&high, &low);
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. High 1
    // and low 5 give 4294967301.
    return static_cast<uint64_t>(high) << 32 | low;
}

// At 48000 frames per second with 24000 frames spent paused, time 2.0 gives 96000 + 24000 =
// 120000, an absolute clock value. Time -0.5 gives the current clock plus 24000, and time 0 the
// current clock itself. The paused total covers finished pauses only.
uint64_t AudioManager::GetScheduledStartClock(double time) const
{
    const double rate = GetAudioDSPState().sampleRate.load(std::memory_order_relaxed);
    if (time > 0.0)
        return static_cast<uint64_t>(time * rate) + m_PausedDSPTotal;
    return GetDSPClock() + static_cast<uint64_t>(-time * rate);
}

void AudioManager::FixedUpdate()
{
    for (ListNode<AudioElement>* node = m_Listeners.First(); node != m_Listeners.End(); node = node->GetNext())
        node->GetOwner()->AudioFixedUpdate();
    for (ListNode<AudioElement>* node = m_Sources.First(); node != m_Sources.End(); node = node->GetNext())
        node->GetOwner()->AudioFixedUpdate();
}

void AudioManager::Update()
{
    if (m_System == nullptr)
        return;
    for (ListNode<AudioElement>* node = m_Mixers.First(); node != m_Mixers.End(); node = node->GetNext())
        node->GetOwner()->AudioUpdate();
    // Before the walk below, so that a source started now is back in m_Sources and gets its
    // AudioUpdate in the same frame.
    StartScheduledSources();
    for (List<AudioElement>* list : {&m_Listeners, &m_Sources, &m_ReverbZones})
    {
        for (ListNode<AudioElement>* node = list->First(); node != list->End(); node = node->GetNext())
            node->GetOwner()->AudioUpdate();
    }

    AudioDSPState& state = GetAudioDSPState();
    // The rate is read back from the kit, since the m_SampleRate setting is only what was asked
    // for and may be 0.
    int rate = 0;
    m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    state.sampleRate.store(rate, std::memory_order_relaxed);
    uint32_t flags = state.flags.load(std::memory_order_relaxed) & ~uint32_t(kAudioDSPStatePlayerPaused);
    flags |= kAudioDSPStateRunning;
    if (m_PlayerPause)
        flags |= kAudioDSPStatePlayerPaused;
    state.flags.store(flags, std::memory_order_relaxed);

    AUDIO_KIT_CHECK(m_System->update(), "m_System->update()");
    if (m_ResetRequested)
    {
        // Cleared before the restart, so a request that arrives while the kit restarts is kept for
        // the next update.
        m_ResetRequested = false;
        RestartAudioKit();
    }
    DeliverConfigurationChanged();
}

void AudioManager::StartScheduledSources()
{
    const double rate = GetAudioDSPState().sampleRate.load(std::memory_order_relaxed);
    // Works on a copy with the member already emptied, so a source that is scheduled again from
    // one of these calls goes into the next batch and cannot disturb the loop.
    const dynamic_array<ScheduledStart> scheduled(m_ScheduledSources);
    m_ScheduledSources.clear();
    for (const ScheduledStart& start : scheduled)
    {
        // A time of exactly 0 means no delay, and a rate of 0 leaves no way to turn seconds into
        // frames; either way the source is still relisted and refreshed.
        if (start.time != 0.0 && rate > 0.0)
            start.source->ApplyScheduledStart(GetScheduledStartClock(start.time));
        MoveToFront(m_Sources, *start.source);
        start.source->RefreshChannelParameters();
        start.source->RefreshPauseState();
    }
}

void AudioManager::SetPause(bool paused)
{
    if (m_ScriptPause == paused)
        return;
    m_ScriptPause = paused;
    UpdatePauseState();
}

void AudioManager::SetPausedByPlayer(bool paused)
{
    if (m_PlayerPause == paused)
        return;
    m_PlayerPause = paused;
    UpdatePauseState();
}

bool AudioManager::IsAudioPaused(bool ignoreListenerPause) const
{
    return m_PlayerPause || (m_ScriptPause && !ignoreListenerPause);
}

// Measures overlapping pauses as one interval. If the script pauses at clock 1000 and the player
// at 3000, then the script resumes at 4000 and the player at 6000, the start stays 1000 and the
// total grows by 5000.
void AudioManager::UpdatePauseState()
{
    if (m_ScriptPause || m_PlayerPause)
    {
        if (!m_PauseClockRecorded)
        {
            m_PauseStartDSPClock = GetDSPClock();
            m_PauseClockRecorded = true;
        }
    }
    else if (m_PauseClockRecorded)
    {
        const uint64_t now = GetDSPClock();
        // A clock behind the recorded start, such as the 0 read without a kit, adds nothing; the
        // unsigned subtraction would wrap to a huge value.
        m_PausedDSPTotal += now > m_PauseStartDSPClock ? now - m_PauseStartDSPClock : 0;
        m_PauseStartDSPClock = 0;
        m_PauseClockRecorded = false;
    }
    for (ListNode<AudioElement>* node = m_Sources.First(); node != m_Sources.End(); node = node->GetNext())
        node->GetOwner()->RefreshPauseState();
}

void AudioManager::AddAudioSource(AudioElement& source)
{
    MoveToFront(m_Sources, source);
}

void AudioManager::RemoveAudioSource(AudioElement& source)
{
    source.GetAudioNode().RemoveFromList();
    // The scheduled entry holds a plain pointer, so it has to go as well; otherwise
    // StartScheduledSources could use a source that has since been destroyed.
    UnscheduleSource(source);
}

// Unscheduling first keeps at most one entry for a source, and the new time wins. Once out of
// m_Sources, the source gets no update or pause refresh from the manager until it is started.
void AudioManager::ScheduleSource(AudioElement& source, double time)
{
    UnscheduleSource(source);
    source.GetAudioNode().RemoveFromList();
    m_ScheduledSources.push_back({&source, time});
}

bool AudioManager::IsSourceScheduled(const AudioElement& source) const
{
    return std::any_of(m_ScheduledSources.begin(), m_ScheduledSources.end(),
        [&source](const ScheduledStart& start) { return start.source == &source; });
}

void AudioManager::UnscheduleSource(AudioElement& source)
{
    for (size_t i = 0; i < m_ScheduledSources.size(); ++i)
    {
        if (m_ScheduledSources[i].source == &source)
        {
            m_ScheduledSources.erase(m_ScheduledSources.begin() + i);
            return;
        }
    }
}

void AudioManager::AddAudioListener(AudioElement& listener)
{
    MoveToFront(m_Listeners, listener);
}

void AudioManager::RemoveAudioListener(AudioElement& listener)
{
    listener.GetAudioNode().RemoveFromList();
}

AudioElement* AudioManager::GetAudioListener() const
{
    return m_Listeners.empty() ? nullptr : m_Listeners.First()->GetOwner();
}

void AudioManager::UpdateOutputRouting()
{
    for (List<AudioElement>* list : {&m_Sources, &m_Mixers})
    {
        for (ListNode<AudioElement>* node = list->First(); node != list->End(); node = node->GetNext())
            node->GetOwner()->AttachOutput();
    }
}

void AudioManager::SetListenerAttributes(
    const float position[3], const float velocity[3], const float up[3], const float forward[3])
{
    if (m_System == nullptr)
        return;
    const AudioKit::Vector3 kitPosition {position[0], position[1], position[2]};
    const AudioKit::Vector3 kitVelocity {velocity[0], velocity[1], velocity[2]};
    const AudioKit::Vector3 kitForward {forward[0], forward[1], forward[2]};
    const AudioKit::Vector3 kitUp {up[0], up[1], up[2]};
    // The kit takes forward before up, the reverse of this method's parameters; mixing them up
    // would turn the listener.
    AUDIO_KIT_CHECK(m_System->set3DListenerAttributes(0, &kitPosition, &kitVelocity, &kitForward, &kitUp),
        "m_System->set3DListenerAttributes(0, &pos, &vel, &forward, &up)");
}

dynamic_array<NativeEffect*>& AudioManager::GetNativeEffectList()
{
    if (m_NativeEffects.capacity() == 0)
        m_NativeEffects.reserve(kNativeEffectReserve);
    return m_NativeEffects;
}

NativeEffect* AudioManager::GetSpatializerPlugin()
{
    if (m_SpatializerPlugin.empty())
        return nullptr;
    int count = 0;
    NativeEffect** effects = RefreshNativeEffects(count);
    for (int i = 0; i < count; ++i)
    {
        if (effects[i]->IsSpatializer() && m_SpatializerPlugin == effects[i]->GetName())
            return effects[i];
    }
    return nullptr;
}

void AudioManager::MarkConfigurationChanged(bool deviceWasChanged)
{
    m_ConfigurationChangedPending = true;
    m_DeviceWasChanged = deviceWasChanged;
}

void AudioManager::SetConfigurationChangedHandler(ConfigurationChangedHandler handler)
{
    gConfigurationChangedHandler = handler != nullptr ? handler : &InvokeManagedConfigurationChanged;
}

void AudioManager::DeliverConfigurationChanged()
{
    if (!m_ConfigurationChangedPending)
        return;
    // Both fields are reset before the handler runs, so a change it causes is recorded as a new
    // one and not wiped afterwards.
    m_ConfigurationChangedPending = false;
    const bool deviceWasChanged = m_DeviceWasChanged;
    m_DeviceWasChanged = false;
    const int depth = m_ConfigurationChangedDepth++;
    if (depth < kConfigurationChangedMaxDepth)
        gConfigurationChangedHandler(deviceWasChanged);
    else
        RADIR_LOG_ERROR("It appears that OnAudioConfigurationChanged is being called recursively and therefore the "
                        "calls have been aborted after two recursions. Use the deviceWasChanged argument to only call "
                        "AudioSettings.SetConfiguration in response to device changes.");
    --m_ConfigurationChangedDepth;
}

// A non-null pointer must reach at least 16 readable bytes, the size of the member. The bytes are
// copied, so the caller's buffer need not outlive the call.
void AudioManager::SetPreferredOutputDevice(const uint8_t* deviceId)
{
    if (deviceId == nullptr)
        std::memset(m_PreferredOutputDevice, 0, sizeof(m_PreferredOutputDevice));
    else
        std::memcpy(m_PreferredOutputDevice, deviceId, sizeof(m_PreferredOutputDevice));
}

AudioManager& GetAudioManager()
{
    return *static_cast<AudioManager*>(GetGameManager(kAudioManagerSlot));
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetGameManagerPtr(kAudioManagerSlot));
}
