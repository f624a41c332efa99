/*
 * Opens a clip's sound through the sound manager, makes channels from it and feeds queued bytes to
 * legacy clips. A sound arrives in one of two ways: OnAfterLoadThreaded creates it early and
 * OnAfterLoad turns it into the handle m_Sound, or LoadSound asks the manager for a handle
 * directly. Both ways share CalculateKitMode and GetSoundFlags, so they open the clip alike. For
 * legacy data, QueueAudioData appends bytes and QueuePCMRead takes them from the front under one
 * common mutex. The free functions at the end judge a path by its extension.
 */
#include "Runtime/Audio/clip/AudioClip.h"

#include "Platform/AudioKit/AudioKitErrors.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/clip/LegacyClipData.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cstring>
#include <new>
#include <string>

RADIR_IMPLEMENT_OBJECT_CLASS(AudioClip)
RADIR_IMPLEMENT_RUN_TRANSFER(AudioClip)

namespace
{
// The two bases differ only in the hardware bit 0x20 and the software bit 0x40; both include 0x10
// and 0x02.
constexpr uint32_t kClipModeHardwareBase = 0x32; // hardware, 3D, loop normal
constexpr uint32_t kClipModeSoftwareBase = 0x52; // software, 3D, loop normal
constexpr uint32_t kClipModeAccurateTime = 0x4000;
constexpr int kClipDelayDSPClockStart = 1;

// A missing manager counts as enabled, so code that needs the sound manager still has to check
// that pointer for null.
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

AudioClip::~AudioClip()
{
    if (m_LegacyData != nullptr)
    {
        // The object was built with placement new in labeled memory, so it is destroyed by hand
        // and freed under the same label.
        m_LegacyData->~LegacyClipData();
        FreeLabeled(m_LegacyData, kMemAudio);
    }
}

// With audio disabled the handle is not released here. The clip leaves the list of modified clips
// before the base cleanup, so the list does not keep a clip that is going away.
void AudioClip::CleanupBeforeDestroy()
{
    if (!ClipAudioDisabled())
        m_Sound.Release();
    ReleaseDownload();
    m_ModifiedClipNode.RemoveFromList();
    SampleClip::CleanupBeforeDestroy();
}

// Creates the kit sound ahead of OnAfterLoad and parks it in m_ThreadedSound. Leaving early loses
// nothing: while that pointer is null, OnAfterLoad takes the ordinary path through LoadSound. A
// sound already waiting is kept, since a second creation would overwrite the only pointer to it.
void AudioClip::OnAfterLoadThreaded()
{
    const AudioManager* manager = GetAudioManagerPtr();
    SoundManager* sounds = GetSoundManagerPtr();
    if ((manager != nullptr && manager->IsAudioDisabled()) || sounds == nullptr || !m_PreloadAudioData
        || m_Resource.m_Source.empty() || m_Channels <= 0 || m_Frequency <= 0 || m_ThreadedSound != nullptr)
        return;
    // The kit takes 32-bit file ranges.
    sounds->CreateSound(m_Resource.m_Source.c_str(), CalculateKitMode(), nullptr, uint32_t(m_Resource.m_Size),
        uint32_t(m_Resource.m_Offset), this, &m_ThreadedSound);
}

void AudioClip::OnAfterLoad(AwakeFromLoadMode mode)
{
    SampleClip::OnAfterLoad(mode);
    SoundManager* sounds = GetSoundManagerPtr();
    if ((mode & 2) != 0 && m_ThreadedSound != nullptr && sounds != nullptr)
    {
        SoundResource resource;
        resource.source = m_Resource.m_Source;
        resource.offset = m_Resource.m_Offset;
        resource.size = m_Resource.m_Size;
        // The sound goes in as still opening, so its handle's state has to be asked before the
        // data is taken as loaded.
        m_Sound = sounds->IntegrateKitSound(
            m_ThreadedSound, resource, GetSoundFlags(), m_SubsoundIndex, SoundHandle::kOpeningBank);
        // The handle has taken over, so the pointer is cleared; otherwise a later load would hand
        // over the same sound twice.
        m_ThreadedSound = nullptr;
        return;
    }
    LoadSound();
}

// Builds the kit's open mode from the stored settings. For example, a stereo clip of 0.3 s with
// format 0, no background loading and load type kStreaming gives 0x52 plus the compressed-sample
// bit, because it is too short to stream.
uint32_t AudioClip::CalculateKitMode() const
{
    const int format = m_CompressionFormat;
    uint32_t mode = (format == 4 || format == 5 || format == 8) ? kClipModeHardwareBase : kClipModeSoftwareBase;
    // Tracker files never get the non-blocking bit, so asking for background loading only logs the
    // message and the open blocks.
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

    // Works on a copy, so the stored load type stays as it was. With one or two channels, streams
    // shorter than half a second are kept in memory instead; with three or more, compressed data
    // meant for memory is streamed unless the format is 0.
    int32_t loadType = m_LoadType;
    if (m_Channels < 3)
    {
        if (loadType == kStreaming && m_Length < 0.5f)
            loadType = kCompressedInMemory;
    }
    else if (loadType == kCompressedInMemory && m_CompressionFormat != 0)
        loadType = kStreaming;

    // A load type outside these three adds no creation bit.
    if (loadType == kDecompressOnLoad)
        mode |= AudioKit::kModeCreateSample;
    else if (loadType == kCompressedInMemory)
        mode |= AudioKit::kModeCreateCompressedSample;
    else if (loadType == kStreaming)
        mode |= AudioKit::kModeCreateStream;
    return mode;
}

// Asks the computed mode rather than m_LoadType, because CalculateKitMode may have turned
// streaming on or off. Streams, and tracker files held compressed in memory, allow one channel per
// instance, so further channels need sibling instances.
uint32_t AudioClip::GetSoundFlags() const
{
    if ((CalculateKitMode() & AudioKit::kModeCreateStream) != 0)
        return kSoundHandleOneChannel;
    return m_IsTrackerFormat && m_LoadType == kCompressedInMemory ? uint32_t(kSoundHandleOneChannel) : 0u;
}

// Opens the sound only if the clip is preloaded or LoadAudioData has asked for it. The early
// returns leave the current handle alone, while a record without channels or sample rate also
// drops it.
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

// True means the request was accepted, not that the data is there; GetLoadState tells how far it
// got. A preloaded or already requested clip answers false, and disabled audio answers true
// without doing anything.
bool AudioClip::LoadAudioData()
{
    if (ClipAudioDisabled())
        return true;
    if (m_AudioDataLoaded || m_PreloadAudioData)
        return false;
    // Has to be set first, because LoadSound returns at once for a clip that is neither preloaded
    // nor marked as loaded.
    m_AudioDataLoaded = true;
    LoadSound();
    // UnloadAudioData, RevertFromFile and the cleanup take the clip off this list again.
    if (SoundManager* manager = GetSoundManagerPtr())
        manager->RegisterModifiedClip(*this);
    return true;
}

// Undoes LoadAudioData, so it refuses preloaded clips with an error and answers false when nothing
// was requested.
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
    // Only a warning: the unload goes on even if the sound is still opening. An empty handle, a
    // loaded sound and a failed one pass silently.
    if (!m_Sound.IsNull() && state != SoundHandle::kLoaded && state != SoundHandle::kFailed)
        WriteLogEntry("Dynamically unloading a sound that hasn't finished loading yet. If you see this message a lot, "
                      "some scripts may be doing too many dynamic load/unload operations which will negatively "
                      "affect performance.",
            0, __FILE__, __LINE__, kLogModeScriptWarning, GetInstanceID());
    m_AudioDataLoaded = false;
    // The manager is told while m_Sound still holds the sound; the clip's own handle is released
    // last.
    if (SoundManager* manager = GetSoundManagerPtr())
        manager->UnloadDynamicClip(this);
    m_ModifiedClipNode.RemoveFromList();
    m_Sound.Release();
    return true;
}

int AudioClip::GetLoadState() const
{
    if (ClipAudioDisabled())
        return SoundHandle::kUnloaded;
    return m_Sound.GetLoadState();
}

// The channel can be empty, for instance with audio disabled, so callers must check it. A start
// time of 0 means no delay is set.
SoundChannel AudioClip::CreateChannel(bool paused, uint64_t startTime)
{
    if (ClipAudioDisabled())
        return SoundChannel();
    // A download that was not complete when the clip was made opens once it is.
    if (m_Sound.IsNull())
        ReloadSound();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    // The 64-bit clock value is passed as two halves: 0x100000005 becomes high 1 and low 5.
    if (!channel.IsNull() && startTime != 0)
        AUDIO_KIT_CHECK(channel->setDelay(kClipDelayDSPClockStart, uint32_t(startTime >> 32), uint32_t(startTime)),
            "channel->setDelay (FMOD_DELAYTYPE_DSPCLOCK_START, Radir_HiWord(startTime), Radir_LoWord(startTime))");
    return channel;
}

// Ordinary clips answer from the stored value even when no sound is open. Legacy clips ask the
// sound, and give 0 without one.
uint32_t AudioClip::GetFrequency() const
{
    if (ClipAudioDisabled() || m_LegacyData == nullptr)
        return uint32_t(m_Frequency);
    return m_Sound.IsNull() ? 0u : uint32_t(m_Sound->GetFrequency());
}

// Follows the same split as GetFrequency, except that a legacy clip with a movie reports 0. The
// sound answers in milliseconds, so 1500 becomes 1.5 s.
float AudioClip::GetLength() const
{
    if (ClipAudioDisabled() || m_LegacyData == nullptr)
        return m_Length;
    if (m_LegacyData->movie != nullptr)
        return 0.0f;
    return m_Sound.IsNull() ? 0.0f : m_Sound->GetLengthMS() * 0.001f;
}

void AudioClip::RevertFromFile()
{
    m_ModifiedClipNode.RemoveFromList();
    if (PersistentManager* manager = GetPersistentManager())
        manager->ReloadObjectFromFile(this);
}

// Created on first need and kept until the destructor. Its mere existence marks the clip as
// legacy, which switches GetFrequency and GetLength over to the sound's own values.
LegacyClipData& AudioClip::GetOrCreateLegacyData()
{
    if (m_LegacyData == nullptr)
    {
        void* memory = MallocLabeled(sizeof(LegacyClipData), alignof(LegacyClipData), kMemAudio, 0, __FILE__, __LINE__);
        m_LegacyData = new (memory) LegacyClipData();
    }
    return *m_LegacyData;
}

// One mutex serves the queues of all clips; as a local static it is built on first use, which the
// language makes thread-safe.
std::mutex& AudioClip::GetQueueMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Gives all the bytes asked for or none. With 100 queued, a request for 64 succeeds and leaves 36;
// a second request for 64 then fails and those 36 stay for later. The bytes go to the buffer that
// *destination points to, and that pointer is not changed.
bool AudioClip::GetQueuedAudioData(void** destination, uint32_t length)
{
    if (ClipAudioDisabled())
        return false;
    if (m_LegacyData == nullptr)
    {
        LogClipError("Trying to call bool AudioClip::GetQueuedAudioData(void **, unsigned int) on non-legacy AudioClip!",
            GetInstanceID());
        return false;
    }
    std::lock_guard lock(GetQueueMutex());
    dynamic_array<uint8_t>& queue = m_LegacyData->queuedAudioData;
    if (queue.size() < length)
        return false;
    std::memcpy(*destination, queue.data(), length);
    queue.erase(queue.begin(), queue.begin() + length);
    return true;
}

// Makes the clip a legacy one if it was not yet. The bytes are copied, so the caller may reuse its
// buffer afterwards.
void AudioClip::QueueAudioData(const void* data, uint32_t length)
{
    LegacyClipData& legacy = GetOrCreateLegacyData();
    std::lock_guard lock(GetQueueMutex());
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    legacy.queuedAudioData.insert(legacy.queuedAudioData.end(), bytes, bytes + length);
}

// Finds the clip behind a kit sound through the sound's user data. The tag is compared before the
// owner is cast, since the pointer alone does not tell which kind of record it leads to.
AudioClip* AudioClip::FromKitSound(AudioKit::Sound* sound)
{
    void* userData = nullptr;
    if (sound != nullptr)
        sound->getUserData(&userData);
    const SoundUserData* record = static_cast<const SoundUserData*>(userData);
    if (record == nullptr || record->tag != SoundInstanceUserDataTag() || record->owner == nullptr)
        return nullptr;
    return Object::DynamicCast<AudioClip>(static_cast<SoundHandle::Instance*>(record->owner)->clip);
}

// Fills the kit's buffer from the clip's queue. Too few queued bytes is reported as "not ready"
// and nothing is consumed, so the same request can succeed once more data has been queued.
int AudioClip::QueuePCMRead(AudioKit::Sound* sound, void* data, unsigned int length)
{
    AudioClip* clip = FromKitSound(sound);
    if (clip == nullptr)
        return AudioKit::kResultFileNotFound;
    if (clip->m_LegacyData == nullptr)
        LogClipError("Trying to call static FMOD_RESULT AudioClip::moviepcmread(FMOD_SOUND *, void *, unsigned int) on "
                     "non-legacy AudioClip!",
            clip->GetInstanceID());
    return clip->GetQueuedAudioData(&data, length) ? AudioKit::kResultOK : AudioKit::kResultNotReady;
}

// Looks for the dot only after the last slash, so "a.b/Track.OGG" gives "ogg" and "a.b/track"
// gives an empty string. Only the letters A to Z are lowered, whatever the locale. The path must
// not be null.
std::string GetAudioURLExtension(const char* path)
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
    return extension;
}

// Matches the whole lowercase extension, and 0 stands for one not in the table.
int32_t GetAudioTypeFromExtension(const char* path)
{
    const std::string extension = GetAudioURLExtension(path);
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

// Type 14, the "ogg" entry, is turned down along with unknown extensions: "a.wav" gives 20 and
// passes, "a.ogg" does not.
bool IsAudioURLTypeSupported(const char* path)
{
    const int32_t type = GetAudioTypeFromExtension(path);
    return type != 0 && type != 14;
}
