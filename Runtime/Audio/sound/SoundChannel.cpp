/*
 * Keeps the settings of a playing sound in an instance that can exist before the kit gives it a
 * channel. Setters store a value, then either mark it dirty or forward it at once; SetKitChannel
 * attaches the channel and replays what was stored. When the kit reports the end, the callback
 * detaches the channel and deletes the instance, whose destructor tells the owner, leaves the
 * lists and clears the weak block. SoundChannel handles read through that block, so they turn null
 * instead of dangling. Setters run on the main thread, and instances and weak blocks come from
 * pools.
 */
#include "Runtime/Audio/sound/SoundChannel.h"

#include "Runtime/Audio/AudioElement.h"

#include "Platform/AudioKit/Channel.h"
#include "Runtime/Audio/AudioKitCheck.h"
#include "Runtime/Audio/sound/SoundManager.h"

#include <algorithm>
#include <new>

namespace
{
// Bits of dirtyA, each naming a buffered value still to be sent. With those of dirtyB they need
// more than 16 bits, hence two words.
enum ChannelDirtyA : uint16_t
{
    kDirtyPosition = 1 << 0,
    kDirtyVelocity = 1 << 1,
    kDirtyConeOrientation = 1 << 2,
    kDirtyConeInside = 1 << 3,
    kDirtyConeOutside = 1 << 4,
    kDirtyConeOutsideVolume = 1 << 5,
    kDirtyDopplerLevel = 1 << 6,
    kDirtyMinDistance = 1 << 7,
    kDirtyMaxDistance = 1 << 8,
    kDirtyPanLevel = 1 << 9,
    kDirtySpread = 1 << 10,
    kDirtyCallback = 1 << 11,
    kDirtyGroup = 1 << 12,
};

enum ChannelDirtyB : uint16_t
{
    kDirtyDelayBase = 1 << 0, // bits 0-3 by delay type
    kDirtyPan = 1 << 8,
    kDirtyPositionPCM = 1 << 9,
    kDirtyPositionMS = 1 << 10,
    kDirtyPriority = 1 << 11,
    kDirtyReverb = 1 << 12,
    kDirtyMute = 1 << 13,
    kDirtyLoop = 1 << 14,
    // Raised with a buffered change in either word, so Apply can leave after one test. A loop set
    // before the channel exists makes dirtyB 0x4000 | 0x8000 = 0xC000.
    kDirtyAnything = 1 << 15,
};

constexpr int kChannelDelayTypes = 4;

// Tests and clears in one step. With word 0x6000 and bits 0x2000 it returns true and leaves
// 0x4000.
bool TakeDirty(uint16_t& word, uint16_t bits)
{
    if ((word & bits) == 0)
        return false;
    word = uint16_t(word & ~bits);
    return true;
}

unsigned int LoopMode(bool loop)
{
    return loop ? AudioKit::kModeLoopNormal : AudioKit::kModeLoopOff;
}
} // namespace

// Sends the marked values and clears their marks, so a second call with nothing newly buffered
// does nothing. The channel must not be null.
void SoundChannelInstance::ParameterBuffer::Apply(AudioKit::Channel* channel)
{
    if (!TakeDirty(dirtyB, kDirtyAnything))
        return;
    if (TakeDirty(dirtyB, kDirtyMute))
        AUDIO_KIT_CHECK(channel->setMute(mute), "channel->setMute(mute)");
    if (TakeDirty(dirtyA, kDirtyCallback))
        AUDIO_KIT_CHECK(channel->setCallback(callback), "channel->setCallback(callback)");
    if (TakeDirty(dirtyB, kDirtyLoop))
        channel->setMode(LoopMode(loop));
    if (TakeDirty(dirtyB, kDirtyPositionPCM))
        AUDIO_KIT_CHECK(channel->setPosition(positionPCM, AudioKit::kTimeUnitPCM),
            "channel->setPosition(position_pcm, FMOD_TIMEUNIT_PCM)");
    if (TakeDirty(dirtyB, kDirtyPositionMS))
        AUDIO_KIT_CHECK(channel->setPosition(positionMS, AudioKit::kTimeUnitMilliseconds),
            "channel->setPosition(position_ms, FMOD_TIMEUNIT_MS)");
    if (TakeDirty(dirtyA, kDirtyGroup))
        AUDIO_KIT_CHECK(channel->setChannelGroup(group), "channel->setChannelGroup(group)");
    if (TakeDirty(dirtyB, kDirtyPriority))
        AUDIO_KIT_CHECK(channel->setPriority(priority), "channel->setPriority(priority)");
    if (TakeDirty(dirtyB, kDirtyReverb))
        AUDIO_KIT_CHECK(channel->setReverbProperties(&reverb), "channel->setReverbProperties(&reverbproperties)");
    // Delays by the DSP clock: start, end, pause (type 0 is never applied from here).
    const char* const delayTexts[kChannelDelayTypes] = {nullptr,
        "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, delayhi[FMOD_DELAYTYPE_DSPCLOCK_START], "
        "delaylo[FMOD_DELAYTYPE_DSPCLOCK_START])",
        "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, delayhi[FMOD_DELAYTYPE_DSPCLOCK_END], "
        "delaylo[FMOD_DELAYTYPE_DSPCLOCK_END])",
        "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE, delayhi[FMOD_DELAYTYPE_DSPCLOCK_PAUSE], "
        "delaylo[FMOD_DELAYTYPE_DSPCLOCK_PAUSE])"};
    for (int type = 1; type < kChannelDelayTypes; ++type)
    {
        if (TakeDirty(dirtyB, uint16_t(kDirtyDelayBase << type)))
            AUDIO_KIT_CHECK(channel->setDelay(type, delayHigh[type], delayLow[type]), delayTexts[type]);
    }
    if (TakeDirty(dirtyB, kDirtyPan))
        AUDIO_KIT_CHECK(channel->setPan(pan), "channel->setPan(pan)");
    if (TakeDirty(dirtyA, kDirtyPosition))
    {
        // One kit call carries both vectors, so the velocity mark goes with the position mark.
        dirtyA = uint16_t(dirtyA & ~kDirtyVelocity);
        AUDIO_KIT_CHECK(channel->set3DAttributes(&position, &velocity), "channel->set3DAttributes(&pos, &vel)");
    }
    if (TakeDirty(dirtyA, kDirtyConeOrientation))
        AUDIO_KIT_CHECK(channel->set3DConeOrientation(&coneOrientation), "channel->set3DConeOrientation(&orientation)");
    if (TakeDirty(dirtyA, kDirtyConeInside))
    {
        dirtyA = uint16_t(dirtyA & ~(kDirtyConeOutside | kDirtyConeOutsideVolume));
        AUDIO_KIT_CHECK(channel->set3DConeSettings(coneInsideAngle, coneOutsideAngle, coneOutsideVolume),
            "channel->set3DConeSettings(insideconeangle, outsideconeangle, outsidevolume)");
    }
    if (TakeDirty(dirtyA, kDirtyDopplerLevel))
        AUDIO_KIT_CHECK(channel->set3DDopplerLevel(dopplerLevel), "channel->set3DDopplerLevel(dopplerlevel)");
    if (TakeDirty(dirtyA, kDirtyMinDistance))
    {
        dirtyA = uint16_t(dirtyA & ~kDirtyMaxDistance);
        AUDIO_KIT_CHECK(channel->set3DMinMaxDistance(minDistance, maxDistance), "channel->set3DMinMaxDistance(minDist, maxDist)");
    }
    if (TakeDirty(dirtyA, kDirtyPanLevel))
        AUDIO_KIT_CHECK(channel->set3DPanLevel(panLevel), "channel->set3DPanLevel(panlevel)");
    if (TakeDirty(dirtyA, kDirtySpread))
        AUDIO_KIT_CHECK(channel->set3DSpread(spread), "channel->set3DSpread(spread)");
}

// CreateSharedData gives the weak block a count of 1, the instance's own reference, which the
// destructor gives back. The instance joins the manager's list when a sound manager exists.
SoundChannelInstance::SoundChannelInstance(const SoundHandle& sound, bool startPaused)
    : paused(startPaused)
    , sharedData(AudioWeakPtr<SoundChannelInstance>::CreateSharedData(this))
    , m_Sound(sound)
{
    // This record leads the end callback from a kit channel back to the instance, and the tag
    // tells it that the owner pointer may be cast to this type.
    m_UserData.tag = SoundChannelInstanceUserDataTag();
    m_UserData.owner = this;
    m_UserData.typeName = kSoundChannelInstanceTypeText;
    if (SoundManager* manager = GetSoundManagerPtr())
        manager->GetAllChannels().push_back(managerNode);
}

SoundChannelInstance::~SoundChannelInstance()
{
    // The owner is told first, while the lists, the weak block and the sound are still intact. The
    // field is cleared before the call, so code reached from ChannelEnded finds no owner here.
    if (AudioElement* ended = owner)
    {
        owner = nullptr;
        ended->ChannelEnded(*this);
    }
    instanceNode.RemoveFromList();
    pendingNode.RemoveFromList();
    managerNode.RemoveFromList();
    // After this call SoundChannel handles read null, though the block itself stays until the last
    // of them is gone.
    AudioWeakPtr<SoundChannelInstance>::ReleaseSharedData(sharedData);
    sharedData = nullptr;
    m_Sound.Release();
}

// Forms the whole tail of a setter, returns included, so it has to come last and appear once. The
// store runs in both cases, so the buffer holds the last value given. Without a kit channel the
// bit is raised and the call reports success; with one the bit is cleared, so an older buffered
// value cannot be replayed over the newer one, and the kit's result is returned.
#define SOUND_CHANNEL_SET(dirtyWord, bit, store, call, text)                                                           \
    store;                                                                                                             \
    if (m_KitChannel == nullptr)                                                                                       \
    {                                                                                                                  \
        m_Buffer.dirtyWord = uint16_t(m_Buffer.dirtyWord | (bit));                                                     \
        m_Buffer.dirtyB = uint16_t(m_Buffer.dirtyB | kDirtyAnything);                                                  \
        return AudioKit::kResultOK;                                                                                    \
    }                                                                                                                  \
    m_Buffer.dirtyWord = uint16_t(m_Buffer.dirtyWord & ~(bit));                                                        \
    const int result = m_KitChannel->call;                                                                             \
    AUDIO_KIT_CHECK(result, text);                                                                                     \
    return result;

int SoundChannelInstance::setMute(bool mute)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::setMute(bool)");
    SOUND_CHANNEL_SET(dirtyB, kDirtyMute, m_Buffer.mute = mute, setMute(mute), "m_FMODChannel->setMute(mute)")
}

int SoundChannelInstance::setPan(float pan)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::setPan(float)");
    SOUND_CHANNEL_SET(dirtyB, kDirtyPan, m_Buffer.pan = pan, setPan(pan), "m_FMODChannel->setPan(pan)")
}

int SoundChannelInstance::setPriority(int priority)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::setPriority(int)");
    SOUND_CHANNEL_SET(dirtyB, kDirtyPriority, m_Buffer.priority = priority, setPriority(priority),
        "m_FMODChannel->setPriority(priority)")
}

int SoundChannelInstance::setChannelGroup(AudioKit::ChannelGroup* group)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::setChannelGroup(FMOD::ChannelGroup *)");
    SOUND_CHANNEL_SET(dirtyA, kDirtyGroup, m_Buffer.group = group, setChannelGroup(group),
        "m_FMODChannel->setChannelGroup(group)")
}

int SoundChannelInstance::getReverbProperties(AudioKit::ReverbChannelProperties* properties) const
{
    // Without a channel the buffered copy is the answer; with one, the kit is asked to fill the
    // same structure below.
    if (properties != nullptr)
        *properties = m_Buffer.reverb;
    if (m_KitChannel == nullptr)
        return AudioKit::kResultOK;
    const int result = m_KitChannel->getReverbProperties(properties);
    AUDIO_KIT_CHECK(result, "m_FMODChannel->getReverbProperties(reverbproperties)");
    return result;
}

int SoundChannelInstance::setReverbProperties(const AudioKit::ReverbChannelProperties* properties)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES *)");
    // Null carries no values to buffer, so it goes straight to a live channel and is otherwise
    // ignored with a success result.
    if (properties == nullptr)
        return m_KitChannel != nullptr ? m_KitChannel->setReverbProperties(nullptr) : AudioKit::kResultOK;
    SOUND_CHANNEL_SET(dirtyB, kDirtyReverb, m_Buffer.reverb = *properties, setReverbProperties(properties),
        "m_FMODChannel->setReverbProperties(reverbproperties)")
}

int SoundChannelInstance::set3DAttributes(const AudioKit::Vector3* position, const AudioKit::Vector3* velocity)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::set3DAttributes(const FMOD_VECTOR *, const FMOD_VECTOR *)");
    // A null vector leaves that half unchanged. The stores happen here because each depends on its
    // own pointer, so the macro gets an empty store and a mask of just the vectors given.
    if (position != nullptr)
        m_Buffer.position = *position;
    if (velocity != nullptr)
        m_Buffer.velocity = *velocity;
    SOUND_CHANNEL_SET(dirtyA, uint16_t((position != nullptr ? kDirtyPosition : 0) | (velocity != nullptr ? kDirtyVelocity : 0)),
        (void)0, set3DAttributes(position, velocity), "m_FMODChannel->set3DAttributes(pos, vel)")
}

int SoundChannelInstance::set3DDopplerLevel(float level)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::set3DDopplerLevel(float)");
    SOUND_CHANNEL_SET(dirtyA, kDirtyDopplerLevel, m_Buffer.dopplerLevel = level, set3DDopplerLevel(level),
        "m_FMODChannel->set3DDopplerLevel(dopplerlevel)")
}

int SoundChannelInstance::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::set3DMinMaxDistance(float, float)");
    // For the direct call, the minimum is raised to at least 0 and the maximum to at least the
    // minimum: -1 and -3 go out as 0 and 0, 5 and 2 as 5 and 5.
    const float minClamped = std::max(minDistance, 0.0f);
    const float maxClamped = std::max(maxDistance, minClamped);
    SOUND_CHANNEL_SET(dirtyA, uint16_t(kDirtyMinDistance | kDirtyMaxDistance),
        (m_Buffer.minDistance = minDistance, m_Buffer.maxDistance = maxDistance),
        set3DMinMaxDistance(minClamped, maxClamped), "m_FMODChannel->set3DMinMaxDistance(minDist, maxDist)")
}

int SoundChannelInstance::set3DPanLevel(float level)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::set3DPanLevel(float)");
    // With a kit channel the level sent is held to 0 to 1, so 1.5 goes out as 1.
    SOUND_CHANNEL_SET(dirtyA, kDirtyPanLevel, m_Buffer.panLevel = level, set3DPanLevel(std::clamp(level, 0.0f, 1.0f)),
        "m_FMODChannel->set3DPanLevel(panlevel)")
}

int SoundChannelInstance::set3DSpread(float spread)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::set3DSpread(float)");
    SOUND_CHANNEL_SET(dirtyA, kDirtySpread, m_Buffer.spread = spread, set3DSpread(std::clamp(spread, 0.0f, 360.0f)),
        "m_FMODChannel->set3DSpread(spread)")
}

int SoundChannelInstance::setDelay(int type, unsigned int high, unsigned int low)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::setDelay(FMOD_DELAYTYPE, unsigned int, unsigned int)");
    // Checked first because the type indexes the delay arrays and shifts the dirty bit. Types 0 to
    // 3 use the bits 1, 2, 4 and 8; others are refused with nothing stored.
    if (type < 0 || type >= kChannelDelayTypes)
        return AudioKit::kResultInvalidParam;
    SOUND_CHANNEL_SET(dirtyB, uint16_t(kDirtyDelayBase << type),
        (m_Buffer.delayHigh[type] = high, m_Buffer.delayLow[type] = low), setDelay(type, high, low),
        "m_FMODChannel->setDelay(delaytype, delayhi, delaylo)")
}

int SoundChannelInstance::SetLoop(bool loop)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::SetLoop(bool)");
    SOUND_CHANNEL_SET(dirtyB, kDirtyLoop, m_Buffer.loop = loop, setMode(LoopMode(loop)),
        "m_FMODChannel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF)")
}

#undef SOUND_CHANNEL_SET

// Answers from the buffer without asking the kit. setDelay stores there with or without a channel,
// so this is the last delay set through it.
int SoundChannelInstance::getDelay(int type, unsigned int* high, unsigned int* low) const
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::getDelay(FMOD_DELAYTYPE, unsigned int *, unsigned int *)");
    if (type < 0 || type >= kChannelDelayTypes)
        return AudioKit::kResultInvalidParam;
    if (high != nullptr)
        *high = m_Buffer.delayHigh[type];
    if (low != nullptr)
        *low = m_Buffer.delayLow[type];
    return AudioKit::kResultOK;
}

// Differs from the other setters when a live channel is not ready to seek: the position stays
// marked and Update tries again, while the caller still gets kResultNotReady.
int SoundChannelInstance::SetPositionPCM(uint32_t position)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::SetPositionPCM(unsigned int)");
    m_Buffer.positionPCM = position;
    const auto defer = [this]
    {
        m_Buffer.dirtyB = uint16_t(m_Buffer.dirtyB | kDirtyPositionPCM | kDirtyAnything);
        return AudioKit::kResultOK;
    };
    if (m_KitChannel == nullptr)
        return defer();
    // Cleared before the seek so that an earlier deferred position cannot be retried over this
    // one.
    m_Buffer.dirtyB = uint16_t(m_Buffer.dirtyB & ~kDirtyPositionPCM);
    const int result = m_KitChannel->setPosition(position, AudioKit::kTimeUnitPCM);
    if (result == AudioKit::kResultNotReady)
    {
        defer();
        return result;
    }
    // The kit's answer, so callers can tell a refused seek from a done one.
    AUDIO_KIT_CHECK(result, "result");
    return result;
}

int SoundChannelInstance::isPlaying(bool* playing)
{
    CheckAudioMainThread("FMOD_RESULT SoundChannelInstance::isPlaying(bool *)");
    // An instance still waiting for its kit channel therefore reports not playing, with a success
    // result.
    if (m_KitChannel == nullptr)
    {
        *playing = false;
        return AudioKit::kResultOK;
    }
    const int result = m_KitChannel->isPlaying(playing);
    AUDIO_KIT_CHECK(result, "m_FMODChannel->isPlaying(playing)");
    return result;
}

void SoundChannelInstance::UpdateVolume()
{
    // Nothing is lost by returning here, since ApplyBufferedParameters calls this again once a
    // channel is attached; the pitch and pause updates rely on the same.
    if (m_KitChannel == nullptr)
        return;
    // The scale counts for one-shots alone: volume 0.5 with scale 0.4 sends 0.2, while another
    // channel sends 0.5.
    const float mixVolume = volume * (isOneShot ? oneShotVolumeScale : 1.0f);
    AUDIO_KIT_CHECK(m_KitChannel->setVolume(mixVolume), "m_FMODChannel->setVolume(mixVolume)");
}

void SoundChannelInstance::UpdatePitch()
{
    if (m_KitChannel == nullptr)
        return;
    // The pitch is a factor on the rate read at attachment: 0.5 on 44100 sends 22050.
    AUDIO_KIT_CHECK(m_KitChannel->setFrequency(pitch * m_BaseFrequency), "m_FMODChannel->setFrequency(m_Pitch * m_BaseFrequency)");
}

void SoundChannelInstance::UpdatePauseState()
{
    if (m_KitChannel == nullptr)
        return;
    AUDIO_KIT_CHECK(m_KitChannel->setPaused(paused), "m_FMODChannel->setPaused(paused)");
}

void SoundChannelInstance::Stop()
{
    CheckAudioMainThread("void SoundChannelInstance::Stop()");
    // A pending instance is cut from its owner, so its destructor later skips ChannelEnded, and
    // the flag records that the stop came while it was waiting.
    if (pendingNode.IsInList())
    {
        owner = nullptr;
        m_StoppedWhilePending = true;
    }
    // The kit's end callback deletes the instance, so this call comes last and no member is read
    // after it.
    if (m_KitChannel != nullptr)
        AUDIO_KIT_CHECK(m_KitChannel->stop(), "m_FMODChannel->stop()");
}

void SoundChannelInstance::SetKitChannel(AudioKit::Channel* channel)
{
    m_KitChannel = channel;
    if (channel == nullptr)
        return;
    // The record has to be in place before the callback that reads it.
    AUDIO_KIT_CHECK(channel->setUserData(&m_UserData), "fmodchannel->setUserData(&m_UserData)");
    AUDIO_KIT_CHECK(channel->setCallback(&KitChannelCallback), "fmodchannel->setCallback(FMODChannelCallback)");
    // Read before a pitch is applied, since UpdatePitch multiplies by it; a rate read later would
    // already include the pitch.
    AUDIO_KIT_CHECK(channel->getFrequency(&m_BaseFrequency), "fmodchannel->getFrequency(&m_BaseFrequency)");
    ApplyBufferedParameters();
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    if (m_KitChannel == nullptr)
        return;
    // The buffered values go first and the pause state last, so a channel handed over paused does
    // not sound before its settings are in.
    m_Buffer.Apply(m_KitChannel);
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
}

// Retries seeks that are still marked. A mark falls only when the kit returns kResultOK, so a
// refused seek is tried again on the next call. The millisecond seek runs second and wins if both
// are marked.
void SoundChannelInstance::Update()
{
    if (m_KitChannel == nullptr)
        return;
    if ((m_Buffer.dirtyB & kDirtyPositionPCM) != 0
        && m_KitChannel->setPosition(m_Buffer.positionPCM, AudioKit::kTimeUnitPCM) == AudioKit::kResultOK)
        m_Buffer.dirtyB = uint16_t(m_Buffer.dirtyB & ~kDirtyPositionPCM);
    if ((m_Buffer.dirtyB & kDirtyPositionMS) != 0
        && m_KitChannel->setPosition(m_Buffer.positionMS, AudioKit::kTimeUnitMilliseconds) == AudioKit::kResultOK)
        m_Buffer.dirtyB = uint16_t(m_Buffer.dirtyB & ~kDirtyPositionMS);
}

int SoundChannelInstance::KitChannelCallback(AudioKit::Channel* channel, int type, void*, void*)
{
    CheckAudioMainThread("static FMOD_RESULT SoundChannelInstance::FMODChannelCallback(FMOD_CHANNEL *, FMOD_CHANNEL_CALLBACKTYPE, void *, void *)");
    void* data = nullptr;
    AUDIO_KIT_CHECK(channel->getUserData(&data), "fmodchannel->getUserData ((void**)&userData)");
    const SoundUserData* record = static_cast<const SoundUserData*>(data);
    // End events alone are acted on. The tag is compared before owner is cast, so a record with a
    // different tag is left alone.
    if (type != AudioKit::kChannelCallbackEnd || record == nullptr || record->tag != SoundChannelInstanceUserDataTag()
        || record->owner == nullptr)
        return AudioKit::kResultOK;
    // The record lies inside the instance about to be deleted, so the kit has to let go of it
    // first.
    AUDIO_KIT_CHECK(channel->setUserData(nullptr), "fmodchannel->setUserData(NULL)");
    SoundChannelInstance* instance = static_cast<SoundChannelInstance*>(record->owner);
    // With the pointer cleared, setters called from ChannelEnded during the destructor buffer
    // their values instead of calling a channel that has ended.
    instance->m_KitChannel = nullptr;
    Delete(instance);
    return AudioKit::kResultOK;
}

AudioBlockPool& SoundChannelInstance::GetBlockPool()
{
    static AudioBlockPool pool(sizeof(SoundChannelInstance), alignof(SoundChannelInstance));
    return pool;
}

SoundChannelInstance* SoundChannelInstance::New(const SoundHandle& sound, bool paused)
{
    return new (GetBlockPool().Allocate()) SoundChannelInstance(sound, paused);
}

void SoundChannelInstance::Delete(SoundChannelInstance* instance)
{
    if (instance == nullptr)
        return;
    // The destructor has to finish before Free, which may write its list link over the instance's
    // memory.
    instance->~SoundChannelInstance();
    GetBlockPool().Free(instance);
}

// Switches both pools together, as each instance is allocated with a weak block. A block still
// held by a handle when retaining goes off returns to the heap on its last release.
void SetAudioChannelPoolsRetaining(bool retain)
{
    SoundChannelInstance::GetBlockPool().SetRetaining(retain);
    AudioWeakPtr<SoundChannelInstance>::GetBlockPool().SetRetaining(retain);
}

// Takes a further reference on the weak block, not ownership of the instance; a null instance
// gives an empty handle.
SoundChannel::SoundChannel(SoundChannelInstance* instance)
    : m_Ptr(instance != nullptr ? instance->sharedData : nullptr)
{
}

// Yields null once the instance has ended, so a handle has to be checked before a member is
// reached through it.
SoundChannelInstance* SoundChannel::operator->() const
{
    CheckAudioMainThread("SoundChannelInstance *SoundChannel::operator->() const");
    return m_Ptr.Get();
}

// The weak block's count is then 2, one for the instance and one for the handle. Dropping the
// handle does not end the instance; that takes Delete.
SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    return SoundChannel(SoundChannelInstance::New(sound, paused));
}
