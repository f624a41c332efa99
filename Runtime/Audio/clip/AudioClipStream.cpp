// Clips fed by a download while it arrives or by a producer through the PCM queue.
#include "Runtime/Audio/clip/AudioClip.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/clip/LegacyClipData.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/RedactUrl.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/WWW/WWW.h"

#include <mutex>

namespace
{
constexpr int32_t kStreamTypeOggVorbis = 14;
constexpr uint32_t kStreamQueueReserve = 65536;

bool StreamAudioDisabled()
{
    const AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->IsAudioDisabled();
}

// Matters only for a clip that is to play while it arrives; the same types pass InitStream when
// `stream` is false.
bool IsTrackerAudioType(int32_t type)
{
    return type == 10 || type == 12 || type == 17 || type == 21;
}

} // namespace

// Each refusal returns before the fields of the legacy data change, so a clip that already had a
// feed keeps it. True means that the feed was accepted, not that a sound exists: ReloadSound's
// answer is dropped here. With both feeds given, CreateLegacySound picks the download.
bool AudioClip::InitStream(WWW* download, void* movie, bool stream, bool createSample, int32_t audioType)
{
    LegacyClipData& legacy = GetOrCreateLegacyData();
    if (download != nullptr)
    {
        const CoreString url = download->GetUrl();
        // A type named by the caller wins and the URL's extension is then not consulted; 0 asks
        // for the extension and stays 0 when that is unknown.
        const int32_t type = audioType != 0 ? audioType : GetAudioTypeFromExtension(url.c_str());
        if (type == 0)
        {
            const CoreString message = FormatString(
                "Unable to determine the audio type from the URL (%s) . Please specify the type.",
                RedactUrl(std::string_view(url)).c_str());
            WriteLogEntry(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
            return false;
        }
        if (stream && IsTrackerAudioType(type))
        {
            WriteLogEntry("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded "
                          "before they can play.",
                0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
            return false;
        }
        if (type == kStreamTypeOggVorbis)
        {
            const CoreString message = FormatString(
                "Streaming of '%s' on this platform is not supported", GetAudioURLExtension(url.c_str()).c_str());
            WriteLogEntry(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
            return false;
        }
        legacy.audioType = type;
        // Passing the same request again skips this block, so the clip still holds one reference
        // and not two.
        if (legacy.download.GetRequest() != download)
        {
            // The new request is referenced before the old one is let go. ReleaseDownload has to
            // run before SetRequest, because it finds the old request through that same field.
            download->AddRef();
            ReleaseDownload();
            legacy.download.SetRequest(download);
            download->SetAudioClip(this);
        }
        legacy.fromStream = true;
        legacy.stream = stream;
        legacy.createSample = createSample;
        {
            // Reserving may move the buffer while the kit's reader is copying from it, hence the
            // queue mutex.
            std::lock_guard lock(GetQueueMutex());
            legacy.queuedAudioData.reserve(kStreamQueueReserve);
        }
        ReloadSound();
    }
    if (movie != nullptr)
    {
        legacy.movie = movie;
        legacy.fromStream = true;
        ReloadSound();
    }
    return true;
}

void AudioClip::ReleaseDownload()
{
    if (m_LegacyData == nullptr)
        return;
    WWW* request = m_LegacyData->download.GetRequest();
    if (request == nullptr)
        return;
    m_LegacyData->download.SetRequest(nullptr);
    // The request may have been given to another clip since, so its link is cleared only while it
    // still names this one.
    if (request->GetAudioClip() == this)
        request->SetAudioClip(nullptr);
    // Comes last, since dropping the reference may destroy the request.
    request->Release();
}

// An empty handle can simply mean "not yet": with `stream` false and progress at 0.99 nothing is
// opened, and nothing here tries again. ReloadSound has to be called once the progress is exactly
// 1.
SoundHandle AudioClip::CreateLegacySound()
{
    AudioManager* manager = GetAudioManagerPtr();
    SoundManager* sounds = GetSoundManagerPtr();
    if (m_LegacyData == nullptr || manager == nullptr || sounds == nullptr)
        return SoundHandle();
    LegacyClipData& legacy = *m_LegacyData;
    if (legacy.fromStream && legacy.download.GetRequest() != nullptr)
    {
        // A download that is not played while it arrives is opened once complete.
        if (!legacy.stream && legacy.download.GetRequest()->GetProgress() != 1.0f)
            return SoundHandle();
        SoundHandle::Instance* instance = manager->CreateSoundFromStream(&legacy.download, legacy.audioType,
            legacy.pcmFormat, m_Frequency, m_Channels, legacy.stream, legacy.createSample, this);
        return sounds->GetHandleFromKitSound(instance, 0, this);
    }
    if (legacy.fromStream && legacy.movie != nullptr)
        return sounds->GetHandleFromKitSound(manager->CreateSoundFromMovie(this), 0, this);
    return SoundHandle();
}

bool AudioClip::ReloadSound()
{
    if (StreamAudioDisabled())
        return false;
    // The disabled check comes first, so in that case the clip keeps its current sound. From here
    // on the old sound is released, and the handle stays null if no new one can be made.
    m_Sound.Release();
    if (m_LegacyData == nullptr || !m_LegacyData->fromStream)
    {
        LoadSound();
        return !m_Sound.IsNull();
    }
    m_Sound = CreateLegacySound();
    return !m_Sound.IsNull();
}

// Also null while audio is disabled, although the producer stays recorded.
void* AudioClip::GetMovie() const
{
    if (StreamAudioDisabled() || m_LegacyData == nullptr)
        return nullptr;
    return m_LegacyData->movie;
}
