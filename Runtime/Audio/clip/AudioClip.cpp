#include "Runtime/Audio/clip/AudioClip.h"

#include "Platform/AudioKit/AudioKitErrors.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cstring>
#include <string>

RADIR_IMPLEMENT_OBJECT_CLASS(AudioClip)
RADIR_IMPLEMENT_RUN_TRANSFER(AudioClip)

namespace
{
constexpr uint32_t kClipModeHardwareBase = 0x32; // hardware, 3D, loop normal
constexpr uint32_t kClipModeSoftwareBase = 0x52; // software, 3D, loop normal
constexpr uint32_t kClipModeAccurateTime = 0x4000;
constexpr int kClipDelayDSPClockStart = 1;

bool ClipAudioDisabled()
{
    const AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->IsAudioDisabled();
}

void LogClipError(const char* message, int instanceID)
{
    WriteLogEntry(message, 0, __FILE__, __LINE__, kLogModeError, instanceID);
}
} // namespace

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode)
    : SampleClip(label, mode)
{
}

AudioClip::~AudioClip() = default;

void AudioClip::CleanupBeforeDestroy()
{
    if (!ClipAudioDisabled())
        m_Sound.Release();
    SampleClip::CleanupBeforeDestroy();
}

void AudioClip::OnAfterLoad(AwakeFromLoadMode mode)
{
    SampleClip::OnAfterLoad(mode);
    LoadSound();
}

uint32_t AudioClip::CalculateKitMode() const
{
    const int format = m_CompressionFormat;
    uint32_t mode = (format == 4 || format == 5 || format == 8) ? kClipModeHardwareBase : kClipModeSoftwareBase;
    if (m_IsTrackerFormat)
    {
        mode |= kClipModeAccurateTime;
        if (m_LoadInBackground)
            LogClipError("At present background loading of tracked music files is not supported and will therefore "
                         "block the system. Consider changing the load type of the AudioClip such that it is loaded "
                         "when the scene is initialized.",
                GetInstanceID());
    }
    else if (m_LoadInBackground)
        mode |= AudioKit::kModeNonBlocking;

    int32_t loadType = m_LoadType;
    if (m_Channels < 3)
    {
        if (loadType == kStreaming && m_Length < 0.5f)
            loadType = kCompressedInMemory;
    }
    else if (loadType == kCompressedInMemory && m_CompressionFormat != 0)
        loadType = kStreaming;

    if (loadType == kDecompressOnLoad)
        mode |= AudioKit::kModeCreateSample;
    else if (loadType == kCompressedInMemory)
        mode |= AudioKit::kModeCreateCompressedSample;
    else if (loadType == kStreaming)
        mode |= AudioKit::kModeCreateStream;
    return mode;
}

uint32_t AudioClip::GetSoundFlags() const
{
    if ((CalculateKitMode() & AudioKit::kModeCreateStream) != 0)
        return kSoundHandleOneChannel;
    return m_IsTrackerFormat && m_LoadType == kCompressedInMemory ? uint32_t(kSoundHandleOneChannel) : 0u;
}

void AudioClip::LoadSound()
{
    if (ClipAudioDisabled() || (!m_PreloadAudioData && !m_AudioDataLoaded) || m_Resource.m_Source.empty())
        return;
    SoundManager* manager = GetSoundManagerPtr();
    if (manager == nullptr)
        return;
    // A damaged record would have the kit read a format it cannot play.
    if (m_Channels <= 0 || m_Frequency <= 0)
    {
        const CoreString message = FormatString(
            "The audio clip '%s' has no channels or no sample rate and cannot be loaded.", GetName());
        LogClipError(message.c_str(), GetInstanceID());
        m_Sound.Release();
        return;
    }
    SoundResource resource;
    resource.source = m_Resource.m_Source;
    resource.offset = m_Resource.m_Offset;
    resource.size = m_Resource.m_Size;
    m_Sound = manager->GetHandle(resource, m_SubsoundIndex, CalculateKitMode(), GetSoundFlags(), this, false);
}

bool AudioClip::LoadAudioData()
{
    if (ClipAudioDisabled())
        return true;
    if (m_AudioDataLoaded || m_PreloadAudioData)
        return false;
    m_AudioDataLoaded = true;
    LoadSound();
    return true;
}

bool AudioClip::UnloadAudioData()
{
    if (ClipAudioDisabled())
        return true;
    if (m_PreloadAudioData)
    {
        LogClipError("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().", GetInstanceID());
        return false;
    }
    if (!m_AudioDataLoaded)
        return false;
    const int state = m_Sound.GetLoadState();
    if (!m_Sound.IsNull() && state != SoundHandle::kLoaded && state != SoundHandle::kFailed)
        WriteLogEntry("Dynamically unloading a sound that hasn't finished loading yet. If you see this message a lot, "
                      "some scripts may be doing too many dynamic load/unload operations which will negatively "
                      "affect performance.",
            0, __FILE__, __LINE__, kLogModeScriptWarning, GetInstanceID());
    m_AudioDataLoaded = false;
    SoundManager* manager = GetSoundManagerPtr();
    if (manager != nullptr && !m_Sound.IsNull())
        manager->DynamicUnload(m_Sound.GetInstance());
    m_Sound.Release();
    return true;
}

int AudioClip::GetLoadState() const
{
    if (ClipAudioDisabled())
        return SoundHandle::kUnloaded;
    return m_Sound.GetLoadState();
}

SoundChannel AudioClip::CreateChannel(bool paused, uint64_t startTime)
{
    if (ClipAudioDisabled())
        return SoundChannel();
    if (m_Sound.IsNull())
        LoadSound();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    if (!channel.IsNull() && startTime != 0)
        AUDIO_KIT_CHECK(channel->setDelay(kClipDelayDSPClockStart, uint32_t(startTime >> 32), uint32_t(startTime)),
            "channel->setDelay (FMOD_DELAYTYPE_DSPCLOCK_START, Radir_HiWord(startTime), Radir_LoWord(startTime))");
    return channel;
}

uint32_t AudioClip::GetFrequency() const
{
    return uint32_t(m_Frequency);
}

float AudioClip::GetLength() const
{
    return m_Length;
}

int32_t GetAudioTypeFromExtension(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    const char* dot = std::strrchr(name, '.');
    std::string extension = dot != nullptr ? dot + 1 : "";
    for (char& c : extension)
    {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    struct ExtensionType
    {
        const char* extension;
        int32_t type;
    };
    static constexpr ExtensionType kTypes[] = {
        {"ogg", 14}, {"mp2", 13}, {"mp3", 13}, {"wav", 20}, {"it", 10}, {"xm", 21}, {"s3m", 17}, {"mod", 12}};
    for (const ExtensionType& entry : kTypes)
    {
        if (extension == entry.extension)
            return entry.type;
    }
    return 0;
}

bool IsAudioURLTypeSupported(const char* path)
{
    const int32_t type = GetAudioTypeFromExtension(path);
    return type != 0 && type != 14;
}
