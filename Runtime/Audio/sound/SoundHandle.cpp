/*
 * Counts the references to opened kit sounds and turns play requests into channels. A handle
 * reaches its instance through shared data on which the instance itself holds one reference, so a
 * count of 1 means that no handle is left. CreateChannel starts a channel at once on a loaded
 * sound, or queues it in pendingChannels until SoundManager::Update has it started through
 * StartPendingChannel. UpdateLoadState takes an opening sound from bank to subsound to loaded.
 * Disposal only hands the instance to the manager, which destroys it later in its own Update.
 */
#include "Runtime/Audio/sound/SoundHandle.h"

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"

SoundHandle::SoundHandle(Instance* instance)
    : m_Ptr(instance != nullptr ? instance->sharedData : nullptr)
{
}

SoundHandle::SoundHandle(const SoundHandle& other)
    : m_Ptr(other.m_Ptr)
{
    CheckAudioMainThread("SoundHandle::SoundHandle(const SoundHandle &)");
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    CheckAudioMainThread("SoundHandle &SoundHandle::operator=(const SoundHandle &)");
    if (this == &other)
        return *this;
    // The old instance is read before the pointer changes but checked after it, because its count
    // must already lack this handle when ReleaseIfNotReferenced compares it with 1.
    Instance* previous = m_Ptr.Get();
    m_Ptr = other.m_Ptr;
    if (previous != nullptr)
        previous->ReleaseIfNotReferenced();
    return *this;
}

SoundHandle::~SoundHandle()
{
    Release();
}

void SoundHandle::Release()
{
    Instance* instance = m_Ptr.Get();
    m_Ptr.Reset();
    if (instance != nullptr)
        instance->ReleaseIfNotReferenced();
}

SoundHandle::Instance* SoundHandle::operator->() const
{
    CheckAudioMainThread("SoundHandle::Instance *SoundHandle::operator->() const");
    return m_Ptr.Get();
}

int SoundHandle::GetLoadState() const
{
    const Instance* instance = m_Ptr.Get();
    return instance != nullptr ? instance->state : kUnloaded;
}

SoundChannel SoundHandle::CreateChannel(bool paused)
{
    CheckAudioMainThread("SoundChannel SoundHandle::CreateChannel(bool)");
    Instance* instance = m_Ptr.Get();
    if (instance == nullptr || instance->state == kFailed)
        return SoundChannel();
    return instance->CreateChannel(*this, paused);
}

SoundHandle::Instance::Instance(uint32_t openMode, Object* owningClip, int32_t openState)
    : state(openState)
    , mode(openMode)
    , clip(owningClip)
    , sharedData(AudioWeakPtr<Instance>::CreateSharedData(this))
{
    // The kit is given the address of userData, so the instance must keep its place in memory
    // while its sound exists.
    userData.tag = SoundInstanceUserDataTag();
    userData.owner = this;
    userData.typeName = kSoundInstanceTypeText;
}

SoundHandle::Instance::~Instance()
{
    // Channels end first, while the kit sound they play still exists.
    StopChannels();
    if (sharedData != nullptr)
        AudioWeakPtr<Instance>::ReleaseSharedData(sharedData);
    sharedData = nullptr;
    LeaveSiblingRing();
    // With bank set, sound is a subsound taken from it and goes with it. Otherwise sound is the
    // whole and is released itself.
    if (bank != nullptr)
        AUDIO_KIT_CHECK(bank->release(), "m_FSB->release()");
    else if (sound != nullptr)
        AUDIO_KIT_CHECK(sound->release(), "m_Sound->release()");
    listNode.RemoveFromList();
}

void SoundHandle::Instance::StopChannels()
{
    // Each stop ends the channel through the kit's end callback, which unlinks it.
    while (!channels.empty())
    {
        // The first channel is fetched anew on each pass because both branches end it. A channel
        // without a kit channel gets no end callback, so it is deleted directly.
        SoundChannelInstance* channel = channels.First()->GetOwner();
        if (channel->GetKitChannel() != nullptr)
            channel->Stop();
        else
        {
            SoundChannelInstance::Delete(channel);
        }
    }
}

float SoundHandle::Instance::GetLengthMS() const
{
    if (state != kLoaded || sound == nullptr)
        return 0.0f;
    unsigned int length = 0;
    AUDIO_KIT_CHECK(sound->getLength(&length, AudioKit::kTimeUnitMilliseconds),
        "instance->m_Sound->getLength(&length, FMOD_TIMEUNIT_MS)");
    return float(length);
}

float SoundHandle::Instance::GetFrequency() const
{
    if (state != kLoaded || sound == nullptr)
        return 0.0f;
    float frequency = 0.0f;
    AUDIO_KIT_CHECK(sound->getDefaults(&frequency, nullptr), "instance->m_Sound->getDefaults(&frequency, NULL, NULL, NULL)");
    return frequency;
}

void SoundHandle::Instance::TakeSubsound()
{
    int count = 0;
    AudioKit::Sound* whole = bank;
    const bool counted
        = AUDIO_KIT_CHECK(whole->getNumSubSounds(&count), "sound->getNumSubSounds (&numSubSounds)");
    AudioKit::Sound* sub = nullptr;
    // A negative index takes the first subsound: with subsoundIndex -1 and count 3, subsound 0 is
    // played and bank stays set. With count 0, or when getSubSound fails, the whole bank becomes
    // the sound and bank turns null, which tells UpdateLoadState that nothing is left to open.
    if (counted && count > 0 && whole->getSubSound(subsoundIndex < 0 ? 0 : subsoundIndex, &sub) == AudioKit::kResultOK)
    {
        sound = sub;
        return;
    }
    sound = whole;
    bank = nullptr;
}

void SoundHandle::Instance::UpdateLoadState()
{
    int openState = 0;
    if (state == kOpeningBank)
    {
        if (bank == nullptr || bank->getOpenState(&openState) != AudioKit::kResultOK)
            return;
        if (openState == AudioKit::kOpenStateReady)
        {
            TakeSubsound();
            state = bank == nullptr ? kLoaded : kOpeningSubsound;
        }
        else if (openState == AudioKit::kOpenStateError)
            state = kFailed;
    }
    // Not an else, so a bank that has just become ready can have its subsound checked in the same
    // call. An open state other than ready or error leaves the state alone, and the next call asks
    // again.
    if (state == kOpeningSubsound)
    {
        if (sound == nullptr || sound->getOpenState(&openState) != AudioKit::kResultOK)
            return;
        if (openState == AudioKit::kOpenStateReady)
        {
            // The bank got its user data when it was created; the subsound is another kit object
            // and needs its own.
            AUDIO_KIT_CHECK(sound->setUserData(&userData), "m_Sound->setUserData(&m_UserData)");
            state = kLoaded;
        }
        else if (openState == AudioKit::kOpenStateError)
            state = kFailed;
    }
}

void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    if (sharedData != nullptr && sharedData->GetRefCount() == 1 && (state == kLoaded || state == kFailed))
    {
        if (SoundManager* manager = GetSoundManagerPtr())
            manager->DisposeSound(this);
    }
}

void SoundHandle::Instance::Dispose()
{
    // Channels hold handles to their sound, so ending the last one could dispose the instance
    // halfway through. This handle keeps the count above 1 until the shared data is released,
    // which empties this handle too.
    SoundHandle keep(this);
    StopChannels();
    if (sharedData != nullptr)
        AudioWeakPtr<Instance>::ReleaseSharedData(sharedData);
    sharedData = nullptr;
    LeaveSiblingRing();
    if (SoundManager* manager = GetSoundManagerPtr())
        manager->DisposeSound(this);
}

void SoundHandle::Instance::JoinSiblingRing(Instance& other)
{
    other.LeaveSiblingRing();
    // Puts other right after this one: in a ring A, B, joining C to A gives A, C, B. The old
    // siblingNext is needed twice before it is overwritten.
    other.siblingNext = siblingNext;
    other.siblingPrevious = this;
    siblingNext->siblingPrevious = &other;
    siblingNext = &other;
}

void SoundHandle::Instance::LeaveSiblingRing()
{
    // An instance alone in its ring points at itself, so leaving twice, as Dispose and then the
    // destructor do, changes nothing.
    siblingPrevious->siblingNext = siblingNext;
    siblingNext->siblingPrevious = siblingPrevious;
    siblingPrevious = this;
    siblingNext = this;
}

bool SoundHandle::Instance::StartPendingChannel(SoundChannelInstance& channel)
{
    SoundManager* manager = GetSoundManagerPtr();
    AudioKit::Channel* kitChannel = nullptr;
    // Started paused, so that nothing is heard before the buffered parameters and the volume are
    // applied. The pause state is therefore updated after them.
    const int result = manager != nullptr ? manager->GetSystem()->playSound(sound, nullptr, true, &kitChannel)
                                          : AudioKit::kResultUninitialized;
    if (result != AudioKit::kResultOK)
    {
        ReportChannelStartFailure(result, clip);
        return false;
    }
    channel.SetKitChannel(kitChannel);
    channel.ApplyBufferedParameters();
    channel.UpdateVolume();
    channel.UpdatePauseState();
    channel.pendingNode.RemoveFromList();
    return true;
}

SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    if (state == kFailed)
        return SoundChannel();
    if (disposed)
    {
        RADIR_LOG_ERROR("Error: Trying to play disposed sound!\n");
        return SoundChannel();
    }
    SoundManager* manager = GetSoundManagerPtr();
    if (manager == nullptr)
        return SoundChannel();

    if ((flags & kSoundHandleOneChannel) != 0 && !channels.empty())
    {
        // The first channel plays on this instance; a second one, while the first exists, needs
        // another. forceNew keeps GetHandle from returning this same instance when it is shared.
        SoundHandle further = manager->GetHandle(resource, subsoundIndex, mode, flags, clip, true);
        Instance* sibling = further.GetInstance();
        if (sibling == nullptr)
            return SoundChannel();
        JoinSiblingRing(*sibling);
        if (sibling->state == kFailed)
        {
            sibling->Dispose();
            return SoundChannel();
        }
        // handle is the caller's own, so its next request starts from the newest sibling. The
        // earlier instance stays referenced by the handles in its channels.
        handle = further;
        if (sibling->state != kLoaded)
        {
            SoundChannel waiting = SoundChannel::Create(handle, paused);
            sibling->pendingChannels.push_back(waiting->pendingNode);
            sibling->channels.push_back(waiting->instanceNode);
            return waiting;
        }
        // The new sibling has no channels yet, so this call does not open a further one.
        return sibling->CreateChannel(handle, paused);
    }

    SoundChannel channel = SoundChannel::Create(handle, paused);
    if (state != kLoaded)
    {
        pendingChannels.push_back(channel->pendingNode);
        channels.push_back(channel->instanceNode);
        return channel;
    }
    AudioKit::Channel* kitChannel = nullptr;
    const int result = manager->GetSystem()->playSound(sound, nullptr, true, &kitChannel);
    if (result == AudioKit::kResultOK)
    {
        channel->SetKitChannel(kitChannel);
        channels.push_back(channel->instanceNode);
        return channel;
    }
    ReportChannelStartFailure(result, clip);
    if (result == AudioKit::kResultNotReady)
    {
        // A loaded sound is no longer visited by the loading pass, so it must also be marked
        // deferred for Update to retry this channel.
        pendingChannels.push_back(channel->pendingNode);
        channels.push_back(channel->instanceNode);
        manager->MarkDeferred(*this);
        return channel;
    }
    // The channel has not joined the sound's lists, so StopChannels would not find it.
    SoundChannelInstance::Delete(channel.Get());
    return SoundChannel();
}
