/*
 * Opens kit sounds and moves their instances between three lists: loading, live and disposed.
 * CreateSound makes the instance, IntegrateKitSound files it by state, and Update polls the
 * loading ones, starts their waiting channels and destroys disposed ones. A fourth list,
 * m_Deferred, holds loaded sounds whose channels the kit refused for now; it uses a node of its
 * own, so a sound can be live and deferred together. DisposeSound only marks and moves an
 * instance, so loading, retries and destruction advance only when Update runs, on the main thread.
 */
#include "Runtime/Audio/sound/SoundManager.h"

#include "Runtime/Audio/clip/AudioClip.h"

#include "Platform/AudioKit/AudioKitErrors.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Object.h"

#include <chrono>
#include <new>
#include <thread>

namespace
{
constexpr uint32_t kSoundNonBlocking = AudioKit::kModeNonBlocking;
constexpr int kFlushSleepMilliseconds = 10;

int ClipInstanceID(Object* clip)
{
    return clip != nullptr ? int(clip->GetInstanceID()) : 0;
}

// Undoes the MallocLabeled and placement new in CreateSound: the destructor is called by hand and
// the memory goes back under the same label, so a plain delete would not match.
void DestroySoundInstance(SoundHandle::Instance* instance)
{
    instance->~Instance();
    FreeLabeled(instance, kMemAudio);
}
} // namespace

// Null while there is no audio manager, so callers check the result before use.
SoundManager* GetSoundManagerPtr()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetSoundManager() : nullptr;
}

void ReportChannelStartFailure(int result, Object* clip)
{
    const int instanceID = ClipInstanceID(clip);
    if (result == AudioKit::kResultChannelAlloc)
    {
        WriteLogEntry("Ran out of virtual channels. Sound will not be played.", 0, __FILE__, __LINE__,
            kLogModeScriptWarning, instanceID);
        return;
    }
    // The text speaks of deferring because both callers keep the channel pending after this
    // result. Like running out of channels it is a warning; other results are logged as errors.
    if (result == AudioKit::kResultNotReady)
    {
        const CoreString message = FormatString(
            "Streaming system overload -- deferring playback. FMOD Error: %s", AudioKit::ErrorString(result));
        WriteLogEntry(message.c_str(), 0, __FILE__, __LINE__, kLogModeScriptWarning, instanceID);
        return;
    }
    const CoreString message = FormatString("Sound could not be played. FMOD Error: %s", AudioKit::ErrorString(result));
    WriteLogEntry(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, instanceID);
}

SoundManager::SoundManager(AudioKit::System* system)
    : m_System(system)
{
    // Channels started and ended every frame reuse their memory while audio runs.
    SetAudioChannelPoolsRetaining(true);
}

SoundManager::~SoundManager()
{
    // Loading sounds are drained first, so that each has become live or disposed before the next
    // steps. The kit is updated in every round along with this manager.
    while (!m_Loading.empty())
    {
        Update();
        m_System->update();
    }
    // Dispose finds the manager through GetSoundManagerPtr, which must still return this one here.
    // Otherwise the instance would stay first in m_Live and the loop would not end.
    while (!m_Live.empty())
        m_Live.First()->GetOwner()->Dispose();
    FlushDisposedSounds();
    // Channel instances of sounds made elsewhere end with the kit.
    m_Loading.clear();
    m_Live.clear();
    m_Disposed.clear();
    m_Deferred.clear();
    m_ModifiedClips.clear();
    SetAudioChannelPoolsRetaining(false);
}

void SoundManager::MoveTo(List<SoundHandle::Instance>& list, SoundHandle::Instance& instance)
{
    // An instance has a single listNode and so sits in one list at a time. Nothing unlinks it
    // beforehand, so the move relies on push_back taking it out of its former list.
    list.push_back(instance.listNode);
}

int SoundManager::CreateSound(const char* name, uint32_t mode, AudioKit::CreateSoundInfo* info, unsigned int length,
    unsigned int offset, Object* clip, SoundHandle::Instance** instance)
{
    if (instance == nullptr)
        return AudioKit::kResultInvalidParam;
    AudioKit::CreateSoundInfo own {};
    if (info == nullptr)
    {
        own.cbsize = 216;
        own.length = length;
        own.fileOffset = offset;
        // A blocking open suggests a bank; a non-blocking one leaves the type to the kit.
        own.suggestedSoundType = (mode & kSoundNonBlocking) != 0 ? AudioKit::kSoundTypeUnknown : AudioKit::kSoundTypeBank;
        info = &own;
    }
    const int32_t state = (mode & kSoundNonBlocking) != 0 ? SoundHandle::kOpeningBank : SoundHandle::kOpeningSubsound;
    void* memory = MallocLabeled(sizeof(SoundHandle::Instance), alignof(SoundHandle::Instance), kMemAudio, 0, __FILE__, __LINE__);
    SoundHandle::Instance* made = new (memory) SoundHandle::Instance(mode, clip, state);
    // Set before createSound so that the kit sound leads back to its instance from the start. A
    // caller's own info is written to here, and its suggested type may be changed below.
    info->userData = &made->userData;

    AudioKit::Sound* sound = nullptr;
    int result = m_System->createSound(name, mode, info, &sound);
    // The data is not of the suggested type, so the kit gets one more try at finding the type
    // itself. With no suggestion made, a second try would only repeat the first.
    if (result == AudioKit::kResultFormat && info->suggestedSoundType != AudioKit::kSoundTypeUnknown)
    {
        info->suggestedSoundType = AudioKit::kSoundTypeUnknown;
        result = m_System->createSound(name, mode, info, &sound);
    }
    if (result != AudioKit::kResultOK)
    {
        // With kModeOpenMemory, name points at sound data rather than text, so it must not be
        // printed. It is also left out when the caller supplies its own fileOpen.
        const CoreString message = FormatString("Error: Cannot create FMOD::Sound instance for resource %s, (%s)",
            name != nullptr && (mode & AudioKit::kModeOpenMemory) == 0 && info->fileOpen == nullptr ? name : "", AudioKit::ErrorString(result));
        RADIR_LOG_ERROR(message.c_str());
        // Neither bank nor sound is set yet, so the destructor has no kit sound to release.
        DestroySoundInstance(made);
        *instance = nullptr;
        return result;
    }
    // The new kit sound is first kept as the bank. Callers then decide whether a subsound or the
    // whole of it is played.
    made->bank = sound;
    made->sound = nullptr;
    *instance = made;
    return AudioKit::kResultOK;
}

SoundHandle SoundManager::GetHandle(
    const SoundResource& resource, int subsoundIndex, uint32_t mode, uint32_t flags, Object* clip, bool forceNew)
{
    CheckAudioMainThread("SoundHandle SoundManager::GetHandle(const StreamedResource &, int, FMOD_MODE, UInt32, SampleClip *, bool)");
    if (!forceNew)
    {
        // Only live instances are searched, so a request made while the same sound is still
        // loading opens another instance. A shared hit keeps the clip and flags it was first made
        // with.
        for (ListNode<SoundHandle::Instance>* node = m_Live.First(); node != m_Live.End(); node = node->GetNext())
        {
            SoundHandle::Instance* live = node->GetOwner();
            if (live->resource.source == resource.source && live->subsoundIndex == subsoundIndex && live->mode == mode
                && (live->flags & kSoundHandleShared) != 0)
                return SoundHandle(live);
        }
    }
    SoundHandle::Instance* instance = nullptr;
    if (CreateSound(resource.source.c_str(), mode, nullptr, uint32_t(resource.size), uint32_t(resource.offset), clip,
            &instance)
        != AudioKit::kResultOK)
        return SoundHandle();
    int state = SoundHandle::kOpeningBank;
    if ((mode & kSoundNonBlocking) == 0)
    {
        // TakeSubsound reads the index, so it is set here ahead of IntegrateKitSound. A
        // non-blocking sound goes through the same steps later, in UpdateLoadState.
        instance->subsoundIndex = subsoundIndex;
        instance->TakeSubsound();
        if (instance->sound != nullptr)
            AUDIO_KIT_CHECK(instance->sound->setUserData(&instance->userData), "m_Sound->setUserData(&m_UserData)");
        state = SoundHandle::kLoaded;
    }
    return IntegrateKitSound(instance, resource, flags, subsoundIndex, state);
}

int SoundManager::CreateSoundInternal(const char* name, uint32_t mode, AudioKit::CreateSoundInfo* info,
    SoundHandle& handle, uint32_t flags, Object* clip)
{
    CheckAudioMainThread("FMOD_RESULT SoundManager::CreateSoundInternal(const char *, FMOD_MODE, FMOD_CREATESOUNDEXINFO *, SoundHandle &, UInt32, SampleClip *)");
    SoundHandle::Instance* instance = nullptr;
    const int result = CreateSound(name, mode, info, 0, 0, clip, &instance);
    if (result != AudioKit::kResultOK)
    {
        handle = SoundHandle();
        return result;
    }
    // The whole sound is played, without subsounds. Clearing bank makes the destructor release it
    // through sound. It counts as loaded at once; if the kit then answers a play request with not
    // ready, the channel is deferred.
    instance->sound = instance->bank;
    instance->bank = nullptr;
    handle = IntegrateKitSound(instance, SoundResource(), flags, -1, SoundHandle::kLoaded);
    return AudioKit::kResultOK;
}

SoundHandle SoundManager::GetHandleFromKitSound(SoundHandle::Instance* instance, uint32_t flags, Object* clip)
{
    CheckAudioMainThread("SoundHandle SoundManager::GetHandleFromFMODSound(SoundHandle::Instance *, UInt32, SampleClip *)");
    if (instance == nullptr || (instance->bank == nullptr && instance->sound == nullptr))
        return SoundHandle();
    AudioKit::Sound* played = instance->sound != nullptr ? instance->sound : instance->bank;
    // A kit sound already played by a live instance gets a handle to that instance, and the one
    // passed in is left unchanged. If the instance passed in is itself live, it is the one found.
    for (ListNode<SoundHandle::Instance>* node = m_Live.First(); node != m_Live.End(); node = node->GetNext())
    {
        if (node->GetOwner()->sound == played)
            return SoundHandle(node->GetOwner());
    }
    instance->sound = played;
    instance->bank = nullptr;
    instance->clip = clip;
    return IntegrateKitSound(instance, SoundResource(), flags, -1, SoundHandle::kLoaded);
}

SoundHandle SoundManager::IntegrateKitSound(
    SoundHandle::Instance* instance, const SoundResource& resource, uint32_t flags, int subsoundIndex, int state)
{
    instance->flags = flags;
    instance->subsoundIndex = subsoundIndex;
    instance->state = state;
    instance->resource = resource;
    MoveTo(state == SoundHandle::kLoaded ? m_Live : m_Loading, *instance);
    // Compression format 7 data starts with 2112 samples of encoder delay: loop past them.
    AudioKit::Sound* sound = instance->bank != nullptr ? instance->bank : instance->sound;
    const SampleClip* clip = Object::DynamicCast<SampleClip>(instance->clip);
    if (sound != nullptr && clip != nullptr && clip->m_CompressionFormat == 7)
    {
        // With m_Length 2 and m_Frequency 44100 the end is 88200 + 2112 = 90312, so the loop keeps
        // its full 88200 samples behind the delay.
        const unsigned int end = unsigned(clip->m_Length * float(clip->m_Frequency) + 2112.0f);
        sound->setLoopPoints(2112, AudioKit::kTimeUnitPCM, end, AudioKit::kTimeUnitPCM);
    }
    return SoundHandle(instance);
}

void SoundManager::RegisterModifiedClip(SampleClip& clip)
{
    // Unlinking first lets a clip be registered repeatedly: it stays in the list once and moves to
    // the front.
    clip.m_ModifiedClipNode.RemoveFromList();
    m_ModifiedClips.push_front(clip.m_ModifiedClipNode);
}

void SoundManager::UnloadDynamicClip(SampleClip* clip)
{
    if (clip == nullptr)
        return;
    if (SoundHandle::Instance* instance = clip->m_Sound.GetInstance(); instance != nullptr && !instance->disposed)
        DynamicUnload(instance);
    clip->m_ModifiedClipNode.RemoveFromList();
}

bool SoundManager::IsModifiedClip(const SampleClip& clip) const
{
    return clip.m_ModifiedClipNode.IsInList();
}

void SoundManager::OnExitPlayMode()
{
    while (!m_ModifiedClips.empty())
    {
        // The list holds sample clips, so each registered clip must really be an AudioClip for
        // this cast to hold.
        AudioClip* clip = static_cast<AudioClip*>(m_ModifiedClips.First()->GetOwner());
        // A clip that preloads, or whose data is not loaded, goes back to its file state. One
        // loaded on demand only drops its data.
        if (clip->m_PreloadAudioData || !clip->m_AudioDataLoaded)
            clip->RevertFromFile();
        else
            clip->UnloadAudioData();
        // Removing the clip here makes the loop advance whatever the calls above did with the
        // node.
        clip->m_ModifiedClipNode.RemoveFromList();
    }
}

void SoundManager::UpdateChannels()
{
    // The next node is read after the call, so a channel must not unlink or delete itself in its
    // Update.
    for (ListNode<SoundChannelInstance>* node = m_AllChannels.First(); node != m_AllChannels.End(); node = node->GetNext())
        node->GetOwner()->Update();
}

void SoundManager::FinishLoading(SoundHandle::Instance& instance)
{
    // Tells a sound nobody asked to play from one whose channels were all stopped while waiting.
    // With two pending channels both stopped, the sound is disposed; with none pending it goes
    // live, ready for later use.
    const bool hadPending = !instance.pendingChannels.empty();
    bool anyStarted = false;
    for (ListNode<SoundChannelInstance>* node = instance.pendingChannels.First(); node != instance.pendingChannels.End();)
    {
        SoundChannelInstance& channel = *node->GetOwner();
        // Read ahead, because a successful start unlinks pendingNode.
        node = node->GetNext();
        if (channel.WasStoppedWhilePending())
        {
            channel.pendingNode.RemoveFromList();
            continue;
        }
        // Set before the attempt, whatever its outcome: a channel the kit refuses still wants the
        // sound, which then goes live and is deferred.
        anyStarted = true;
        instance.StartPendingChannel(channel);
    }
    if (hadPending && !anyStarted)
        instance.Dispose();
    else
    {
        MoveTo(m_Live, instance);
        if (!instance.pendingChannels.empty())
            MarkDeferred(instance);
    }
}

void SoundManager::MarkDeferred(SoundHandle::Instance& instance)
{
    // A sound can be marked again while it still waits; it then keeps its place in the list.
    if (!instance.deferredNode.IsInList())
        m_Deferred.push_back(instance.deferredNode);
}

void SoundManager::Update()
{
    CheckAudioMainThread("void SoundManager::Update()");
    UpdateChannels();
    for (ListNode<SoundHandle::Instance>* node = m_Loading.First(); node != m_Loading.End();)
    {
        SoundHandle::Instance& instance = *node->GetOwner();
        // Read ahead, because both outcomes below move listNode to another list, and the walk
        // would continue there.
        node = node->GetNext();
        instance.UpdateLoadState();
        if (instance.state == SoundHandle::kLoaded)
            FinishLoading(instance);
        else if (instance.state == SoundHandle::kFailed)
            DisposeSound(&instance);
    }
    // Channels of loaded sounds that the kit could not start yet are tried again.
    for (ListNode<SoundHandle::Instance>* node = m_Deferred.First(); node != m_Deferred.End();)
    {
        SoundHandle::Instance& instance = *node->GetOwner();
        node = node->GetNext();
        for (ListNode<SoundChannelInstance>* pending = instance.pendingChannels.First();
             pending != instance.pendingChannels.End();)
        {
            SoundChannelInstance& channel = *pending->GetOwner();
            pending = pending->GetNext();
            // Stopped channels only leave the queue, and channels of a disposed sound are not
            // started. The rest stay queued until the kit accepts them.
            if (channel.WasStoppedWhilePending())
                channel.pendingNode.RemoveFromList();
            else if (!instance.disposed)
                instance.StartPendingChannel(channel);
        }
        // A disposed sound leaves here even with channels still queued, since the pass below may
        // destroy it.
        if (instance.pendingChannels.empty() || instance.disposed)
            instance.deferredNode.RemoveFromList();
    }
    for (ListNode<SoundHandle::Instance>* node = m_Disposed.First(); node != m_Disposed.End();)
    {
        SoundHandle::Instance* instance = node->GetOwner();
        // The node is a member of the instance, so it is gone once the instance is destroyed.
        node = node->GetNext();
        if (instance->state == SoundHandle::kLoaded || instance->state == SoundHandle::kFailed)
            DestroySoundInstance(instance);
    }
}

void SoundManager::DisposeSound(SoundHandle::Instance* instance)
{
    CheckAudioMainThread("void SoundManager::DisposeSound(SoundHandle::Instance *)");
    if (instance == nullptr || instance->disposed)
        return;
    // The memory stays valid until Update destroys the instance, so callers may finish working
    // with it. Channels and handles are not touched here; Instance::Dispose deals with them before
    // it calls this.
    instance->disposed = true;
    MoveTo(m_Disposed, *instance);
}

void SoundManager::FlushDisposedSounds()
{
    while (!m_Disposed.empty())
    {
        Update();
        m_System->update();
        // Checked again so that the round that removes the last sound does not sleep. If every
        // sound can be destroyed at once, this ends after one round without waiting.
        if (m_Disposed.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kFlushSleepMilliseconds));
    }
}

void SoundManager::DynamicUnload(SoundHandle::Instance* instance)
{
    CheckAudioMainThread("void SoundManager::DynamicUnload(SoundHandle::Instance *)");
    if (instance == nullptr)
        return;
    // Dispose takes the sibling out of the ring, so siblingNext changes on each pass. In a ring A,
    // C, B, unloading A disposes C, then B, and A last.
    while (instance->siblingNext != instance)
        instance->siblingNext->Dispose();
    instance->Dispose();
}
