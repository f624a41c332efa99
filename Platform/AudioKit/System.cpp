/*
 * Owns the units, groups, sounds and voices of the kit and mixes them block by block at the pace
 * of a clock. Settings are stored first; init then sizes the block buffer, builds the output unit
 * and master group and, unless mixing is manual, starts the mixer thread. That thread and update
 * both call MixUpToClock, which pulls blocks through the output unit and moves m_DSPClock on.
 * m_MixLock covers the mix and is recursive, because update holds it while MixUpToClock takes it
 * again. close joins the thread, mixes what is still due and destroys the rest.
 */
#include "Platform/AudioKit/System.h"

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/System/MonotonicClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <pthread.h>

namespace AudioKit
{
namespace
{
constexpr int kSystemMinRate = 8000;
// In frames. It bounds the block buffer init allocates: 16384 frames of 8 float channels take
// 524288 bytes.
constexpr unsigned int kSystemMaxBufferLength = 16384;
constexpr int kSystemMaxChannels = 4095;

// The braces zero every other field, so a built-in unit carries no callbacks; a name too long for
// the field is cut and still terminated.
DSPDescription UnitDescription(const char* name)
{
    DSPDescription description {};
    std::snprintf(description.name, sizeof(description.name), "%s", name);
    return description;
}
} // namespace

int SystemCreate(System** system)
{
    // A nonzero result from EnterCall ends a call before it reads its arguments or changes state;
    // the other entry points that use it follow the same pattern.
    if (const int refused = EnterCall("System::create"))
        return refused;
    if (system == nullptr)
        return kResultInvalidParam;
    *system = New<System>(kMemoryNormal);
    return *system != nullptr ? kResultOK : kResultMemory;
}

System::System()
{
    const DeviceProfile profile = GetDeviceProfile();
    m_Rate = profile.sampleRate;
}

System::~System()
{
    close();
}

// Deletes the object itself, so it must have come from SystemCreate, which allocates with the same
// memory type. The destructor runs close, and the pointer is dead once this returns.
int System::release()
{
    if (const int refused = EnterCall("System::release"))
        return refused;
    AudioKit::Delete(this, kMemoryNormal);
    return kResultOK;
}

int SetDebugLevel(int /*level*/)
{
    if (const int refused = EnterCall("SetDebugLevel"))
        return refused;
    return kResultUnsupported;
}

// Only the pointers are kept. A non-blocking bank is opened by a later update, so the callbacks
// have to stay valid until then, not just until createSound returns.
int System::setFileSystem(
    FileOpenCallback open, FileCloseCallback close, FileReadCallback read, FileSeekCallback seek, int /*blockAlign*/)
{
    if (const int refused = EnterCall("System::setFileSystem"))
        return refused;
    m_FileOpen = open;
    m_FileClose = close;
    m_FileRead = read;
    m_FileSeek = seek;
    return kResultOK;
}

int System::getNumDrivers(int* count)
{
    if (const int refused = EnterCall("System::getNumDrivers"))
        return refused;
    if (count == nullptr)
        return kResultInvalidParam;
    *count = m_Output == kOutputNoSound ? 0 : GetDeviceProfile().driverCount;
    return kResultOK;
}

int System::getDriver(int* driver)
{
    if (const int refused = EnterCall("System::getDriver"))
        return refused;
    if (driver == nullptr)
        return kResultInvalidParam;
    *driver = m_Driver;
    return kResultOK;
}

int System::setDriver(int driver)
{
    if (const int refused = EnterCall("System::setDriver"))
        return refused;
    // With no drivers the limit is still 1, so driver 0 can be selected on a machine without a
    // device. getDriverInfo has no such allowance and refuses 0 there.
    if (driver < 0 || driver >= std::max(1, GetDeviceProfile().driverCount))
        return kResultInvalidParam;
    m_Driver = driver;
    return kResultOK;
}

int System::getDriverInfo(int driver, char* name, int nameLength, DriverId* id)
{
    if (const int refused = EnterCall("System::getDriverInfo"))
        return refused;
    if (driver < 0 || driver >= GetDeviceProfile().driverCount)
        return kResultInvalidParam;
    if (name != nullptr && nameLength > 0)
        std::snprintf(name, static_cast<size_t>(nameLength), "Stand-in output %d", driver);
    // The last word is the driver's index, which keeps the ids of two drivers apart.
    if (id != nullptr)
        *id = DriverId {{0x52414449u, 0x4F555400u, 0u, static_cast<uint32_t>(driver)}};
    return kResultOK;
}

int System::getDriverCaps(int driver, unsigned int* caps, int* controlPanelSpeakerMode)
{
    if (const int refused = EnterCall("System::getDriverCaps"))
        return refused;
    const DeviceProfile profile = GetDeviceProfile();
    if (driver < 0 || driver >= std::max(1, profile.driverCount))
        return kResultInvalidParam;
    if (caps != nullptr)
        *caps = kCapsOutputMultichannel | kCapsOutputFormatPCM16 | kCapsOutputFormatFloat;
    if (controlPanelSpeakerMode != nullptr)
        *controlPanelSpeakerMode = profile.speakerMode;
    return kResultOK;
}

int System::setOutput(int output)
{
    if (const int refused = EnterCall("System::setOutput"))
        return refused;
    if (m_Initialized)
        return kResultInitialized;
    // The range test relies on auto-detect being the lowest output value and no-sound the highest.
    if (output < kOutputAutoDetect || output > kOutputNoSound)
        return kResultInvalidParam;
    m_Output = output;
    return kResultOK;
}

int System::getOutput(int* output)
{
    if (output == nullptr)
        return kResultInvalidParam;
    *output = m_Output;
    return kResultOK;
}

// Sets the mix's channel count along with the mode. setSoftwareFormat can write the same
// m_OutputChannels, so whichever of the two is called last before init decides it.
int System::setSpeakerMode(int speakerMode)
{
    if (const int refused = EnterCall("System::setSpeakerMode"))
        return refused;
    if (m_Initialized)
        return kResultInitialized;
    if (speakerMode < 0 || speakerMode >= kSpeakerModeCount || speakerMode > GetDeviceProfile().maxSpeakerMode)
        return kResultInvalidParam;
    m_SpeakerMode = speakerMode;
    m_OutputChannels = SpeakerModeChannels(speakerMode);
    return kResultOK;
}

int System::getSpeakerMode(int* speakerMode)
{
    if (speakerMode == nullptr)
        return kResultInvalidParam;
    *speakerMode = m_SpeakerMode;
    return kResultOK;
}

int System::getDSPBufferSize(unsigned int* length, int* count)
{
    if (const int refused = EnterCall("System::getDSPBufferSize"))
        return refused;
    if (length != nullptr)
        *length = m_BufferLength;
    if (count != nullptr)
        *count = m_BufferCount;
    return kResultOK;
}

// Refused after init, because the block buffer is allocated for this length and MixBlock writes up
// to a full block into it.
int System::setDSPBufferSize(unsigned int length, int count)
{
    if (const int refused = EnterCall("System::setDSPBufferSize"))
        return refused;
    if (m_Initialized)
        return kResultInitialized;
    if (length == 0 || length > kSystemMaxBufferLength || count < 2)
        return kResultInvalidParam;
    m_BufferLength = length;
    m_BufferCount = count;
    return kResultOK;
}

int System::getSoftwareFormat(
    int* rate, int* format, int* outputChannels, int* maxInputChannels, int* resampler, int* bits)
{
    if (const int refused = EnterCall("System::getSoftwareFormat"))
        return refused;
    if (rate != nullptr)
        *rate = m_Rate;
    if (format != nullptr)
        *format = m_Format;
    // Zero is what setSoftwareFormat takes as "leave the channel count alone", so a caller can
    // read the format, change the rate and pass the rest back without disturbing the speaker
    // mode's count.
    if (outputChannels != nullptr)
        *outputChannels = 0;
    if (maxInputChannels != nullptr)
        *maxInputChannels = m_MaxInputChannels;
    if (resampler != nullptr)
        *resampler = m_Resampler;
    if (bits != nullptr)
        *bits = 32;
    return kResultOK;
}

int System::setSoftwareFormat(int rate, int format, int outputChannels, int maxInputChannels, int resampler)
{
    if (const int refused = EnterCall("System::setSoftwareFormat"))
        return refused;
    if (m_Initialized)
        return kResultInitialized;
    if (rate < kSystemMinRate || rate > GetDeviceProfile().maxSampleRate || outputChannels < 0 || outputChannels > 8
        || maxInputChannels < 1 || maxInputChannels > 8)
        return kResultInvalidParam;
    m_Rate = rate;
    m_Format = format;
    m_MaxInputChannels = maxInputChannels;
    m_Resampler = resampler;
    // Zero keeps the count already set. A nonzero count changes m_OutputChannels but not
    // m_SpeakerMode, which getSpeakerMode goes on reporting.
    if (outputChannels != 0)
        m_OutputChannels = outputChannels;
    return kResultOK;
}

// Stored only; the number of voices that can play at once is limited by the maxChannels given to
// init.
int System::setSoftwareChannels(int count)
{
    if (const int refused = EnterCall("System::setSoftwareChannels"))
        return refused;
    if (m_Initialized)
        return kResultInitialized;
    if (count < 0)
        return kResultInvalidParam;
    m_SoftwareChannels = count;
    return kResultOK;
}

int System::setStreamBufferSize(unsigned int size, unsigned int /*unit*/)
{
    if (const int refused = EnterCall("System::setStreamBufferSize"))
        return refused;
    m_StreamBufferSize = size;
    return kResultOK;
}

int System::setCallback(SystemCallback callback)
{
    if (const int refused = EnterCall("System::setCallback"))
        return refused;
    m_Callback = callback;
    return kResultOK;
}

int System::set3DRolloffCallback(RolloffCallback callback)
{
    if (const int refused = EnterCall("System::set3DRolloffCallback"))
        return refused;
    // Blocks are mixed under this lock, so the new callback takes effect between two blocks and
    // not inside one.
    std::lock_guard<std::recursive_mutex> lock(m_MixLock);
    m_RolloffCallback = callback;
    return kResultOK;
}

int System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    if (const int refused = EnterCall("System::set3DSettings"))
        return refused;
    m_DopplerScale = dopplerScale;
    m_DistanceFactor = distanceFactor;
    m_RolloffScale = rolloffScale;
    return kResultOK;
}

// There is one listener, index 0, and of its attributes the position alone is kept. A null
// position leaves the previous one in place.
int System::set3DListenerAttributes(
    int listener, const Vector3* position, const Vector3* /*velocity*/, const Vector3* /*forward*/, const Vector3* /*up*/)
{
    if (const int refused = EnterCall("System::set3DListenerAttributes"))
        return refused;
    if (listener != 0)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_MixLock);
    if (position != nullptr)
        m_ListenerPosition = *position;
    return kResultOK;
}

// Every unit goes on m_Units, which is how DestroyEverything finds it. Returns null when memory
// runs out, and then the list is unchanged.
DSP* System::NewUnit(const DSPDescription& description, int kind)
{
    DSP* unit = New<DSP>(kMemoryNormal, this, description, static_cast<DSP::Kind>(kind));
    if (unit != nullptr)
        m_Units.push_back(unit);
    return unit;
}

// Builds the group around a fader unit of its own. The group comes back unattached: init links the
// master's fader to the output unit, and createChannelGroup adds other groups to the master.
ChannelGroup* System::NewGroup(const char* name)
{
    DSP* fader = NewUnit(UnitDescription("ChannelGroup"), DSP::kKindFader);
    if (fader == nullptr)
        return nullptr;
    ChannelGroup* group = New<ChannelGroup>(kMemoryNormal, this, name, fader);
    if (group == nullptr)
    {
        // The fader is already listed in m_Units, so it is ended here rather than left behind
        // without a group.
        fader->Destroy();
        return nullptr;
    }
    m_Groups.push_back(group);
    return group;
}

// Builds the mix graph and starts the clock. m_Initialized is set only after everything that can
// return an error, so a failed init leaves the system uninitialized and can be tried again.
int System::init(int maxChannels, unsigned int /*flags*/, void* /*driverData*/)
{
    if (const int refused = EnterCall("System::init"))
        return refused;
    if (m_Initialized)
        return kResultInitialized;
    if (maxChannels < 0 || maxChannels > kSystemMaxChannels)
        return kResultInvalidParam;
    const DeviceProfile profile = GetDeviceProfile();
    // The no-sound output needs no device: it is mixed and clocked like the others but writes no
    // WAV.
    if (m_Output != kOutputNoSound && profile.driverCount <= 0)
        return kResultOutputInit;

    // Held until init returns, so the mixer thread started below waits in its first MixUpToClock
    // until the set-up is complete.
    std::lock_guard<std::recursive_mutex> lock(m_MixLock);
    InternalCallScope internal;
    // One block of interleaved floats: 1024 frames of 2 channels take 1024 * 2 * 4 = 8192 bytes.
    m_BlockBuffer = static_cast<float*>(Allocate(
        static_cast<size_t>(m_BufferLength) * static_cast<size_t>(m_OutputChannels) * sizeof(float), kMemoryDSPBuffer));
    m_OutputUnit = NewUnit(UnitDescription("Output"), DSP::kKindOutput);
    m_Master = NewGroup("ChannelGroup");
    if (m_BlockBuffer == nullptr || m_OutputUnit == nullptr || m_Master == nullptr)
    {
        DestroyEverything();
        return kResultMemory;
    }
    // Pulling the output unit reaches the groups and their voices through this link.
    m_OutputUnit->addInput(m_Master->GetFader(), nullptr);
    if (m_Output != kOutputNoSound && !profile.wavPath.empty()
        && !m_Wav.Open(profile.wavPath.c_str(), m_Rate, m_OutputChannels))
    {
        DestroyEverything();
        return kResultOutputInit;
    }
    m_MaxChannels = maxChannels;
    // Frame 0 of the DSP clock belongs to m_ClockOrigin, read below. The two are reset together,
    // or a second init after close would owe or skip the frames between them.
    m_DSPClock = 0;
    m_Initialized = true;
    m_Manual = profile.manualMixing;
    m_Clock = profile.clock != nullptr ? profile.clock : &GetMonotonicSeconds;
    m_ClockOrigin = m_Clock();
    if (!m_Manual)
    {
        // Cleared before the thread starts, since an earlier close leaves it true and the loop
        // would end at once.
        m_StopMixer = false;
        m_MixerThread = std::thread([this] { MixerThreadMain(); });
    }
    return kResultOK;
}

// Does nothing when not initialized, so the destructor can call it after an explicit close. The
// thread is joined before m_MixLock is taken, because it needs that lock to finish its block; a
// caller already holding the lock, such as an end callback run by update, would wait forever.
int System::close()
{
    if (!m_Initialized)
        return kResultOK;
    if (m_MixerThread.joinable())
    {
        {
            // Set under the wake lock so that the change cannot fall between the thread's test of
            // the flag and its wait, where the notify would be missed.
            std::lock_guard<std::mutex> wake(m_WakeLock);
            m_StopMixer = true;
        }
        m_Wake.notify_all();
        m_MixerThread.join();
        // What the clock has reached is mixed whole, the last block cut to the frame.
        MixUpToClock(true);
    }
    std::lock_guard<std::recursive_mutex> lock(m_MixLock);
    m_Wav.Close();
    DestroyEverything();
    m_Initialized = false;
    return kResultOK;
}

// Also serves init's failure paths, so any of the objects may be absent. Voices go first, as they
// refer to sounds, groups and units; units go last, after the groups whose faders are among them.
void System::DestroyEverything()
{
    InternalCallScope internal;
    for (Channel* channel : m_Channels)
    {
        channel->GetUnit()->Destroy();
        AudioKit::Delete(channel, kMemoryNormal);
    }
    m_Channels.clear();
    // Each Destroy has to take its object off the list, which is what ForgetSound, ForgetGroup and
    // ForgetDSP are for; otherwise these loops would not end.
    while (!m_Sounds.empty())
        m_Sounds.back()->Destroy();
    while (!m_Groups.empty())
        m_Groups.back()->Destroy();
    m_Master = nullptr;
    while (!m_Units.empty())
        m_Units.back()->Destroy();
    m_OutputUnit = nullptr;
    Free(m_BlockBuffer, kMemoryDSPBuffer);
    m_BlockBuffer = nullptr;
}

// Must be called regularly: deferred banks are opened and end callbacks are made here, on the
// caller's thread and with m_MixLock held. With manual mixing it does not advance the mix.
int System::update()
{
    if (const int refused = EnterCall("System::update"))
        return refused;
    if (!m_Initialized)
        return kResultUninitialized;
    std::lock_guard<std::recursive_mutex> lock(m_MixLock);
    // The mix catches up with the clock to the frame, so what changed before this call is heard
    // from the moment it changed, whatever the thread's pace.
    if (!m_Manual)
        MixUpToClock(true);
    // Iterates over a copy, because opening a bank may create subsounds, and a change to m_Sounds
    // would invalidate the iteration.
    const std::vector<Sound*> sounds = m_Sounds;
    for (Sound* sound : sounds)
        sound->CompleteDeferredOpen();
    for (Channel* channel : m_Channels)
    {
        // TakeEnd is tested first, so an end is taken even when the channel has no callback and is
        // not reported later to one set afterwards.
        if (channel->TakeEnd() && channel->GetCallback() != nullptr)
            channel->GetCallback()(channel, kChannelCallbackEnd, nullptr, nullptr);
    }
    return kResultOK;
}

// Before init it stores null and returns the uninitialized result.
int System::getMasterChannelGroup(ChannelGroup** group)
{
    if (const int refused = EnterCall("System::getMasterChannelGroup"))
        return refused;
    if (group == nullptr)
        return kResultInvalidParam;
    *group = m_Master;
    return m_Master != nullptr ? kResultOK : kResultUninitialized;
}

int System::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (const int refused = EnterCall("System::createChannelGroup", name))
        return refused;
    if (group == nullptr)
        return kResultInvalidParam;
    if (!m_Initialized)
        return kResultUninitialized;
    std::lock_guard<std::recursive_mutex> lock(m_MixLock);
    InternalCallScope internal;
    *group = NewGroup(name);
    if (*group == nullptr)
        return kResultMemory;
    // A new group plays into the master group until it is attached elsewhere.
    return m_Master->addGroup(*group);
}

int System::createDSP(const DSPDescription* description, DSP** unit)
{
    if (const int refused = EnterCall("System::createDSP", description != nullptr ? description->name : nullptr))
        return refused;
    if (description == nullptr || unit == nullptr)
        return kResultInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_MixLock);
    *unit = NewUnit(*description, DSP::kKindEffect);
    if (*unit == nullptr)
        return kResultMemory;
    // The unit is already in m_Units at this point, hence the ForgetDSP before the delete on
    // failure.
    if (const int result = (*unit)->Create())
    {
        // The unit never lived: it ends without its release callback.
        ForgetDSP(*unit);
        AudioKit::Delete(*unit, kMemoryNormal);
        *unit = nullptr;
        return result;
    }
    return kResultOK;
}

int System::createSound(const char* nameOrData, unsigned int mode, CreateSoundInfo* info, Sound** sound)
{
    if (const int refused = EnterCall("System::createSound"))
        return refused;
    if (sound == nullptr)
        return kResultInvalidParam;
    *sound = nullptr;
    if (!m_Initialized)
        return kResultUninitialized;
    // Sorts the request into three kinds. User and raw modes go to Initialize. Without those or
    // the memory flag, a suggested WAV or MPEG type goes to OpenFile. What remains is a bank, so
    // null info means a bank, while WAV data suggested with the memory flag counts as a bank and
    // is refused for its type.
    const int fileType = info != nullptr ? info->suggestedSoundType : kSoundTypeUnknown;
    const bool isFile = (mode & (kModeOpenUser | kModeOpenRaw | kModeOpenMemory)) == 0
        && (fileType == kSoundTypeWav || fileType == kSoundTypeMpeg);
    const bool isBank = (mode & (kModeOpenUser | kModeOpenRaw)) == 0 && !isFile;
    // Of files other than banks this kit reads WAV and MPEG only.
    if (isBank && info != nullptr && info->suggestedSoundType != kSoundTypeUnknown
        && info->suggestedSoundType != kSoundTypeBank)
        return kResultFormat;
    Sound* created = New<Sound>(kMemoryNormal, this);
    if (created == nullptr)
        return kResultMemory;
    {
        // The lock covers only the list, so the mixer is not held up by this function while a file
        // is opened or decoded below.
        std::lock_guard<std::recursive_mutex> lock(m_MixLock);
        m_Sounds.push_back(created);
    }
    // Only banks are deferred; a WAV or MPEG file opens before the call returns even with this
    // flag. The OK result means no more than that the request was remembered, and the outcome
    // shows in the sound's getOpenState.
    if (isBank && (mode & kModeNonBlocking) != 0)
    {
        // Opened by the next update, as a platform opens on a thread of its own.
        created->DeferOpen(nameOrData, mode, info);
        *sound = created;
        return kResultOK;
    }
    const int result = isFile ? created->OpenFile(fileType, nameOrData, mode, info)
        : isBank             ? created->OpenBank(nameOrData, mode, info)
                             : created->Initialize(nameOrData, mode, info);
    if (result != kResultOK)
    {
        created->Destroy();
        return result;
    }
    *sound = created;
    return kResultOK;
}

int System::playSound(Sound* sound, ChannelGroup* group, bool paused, Channel** channel)
{
    if (const int refused = EnterCall("System::playSound"))
        return refused;
    if (sound == nullptr)
        return Refuse(channel, kResultInvalidParam);
    return StartVoice(sound, nullptr, group, paused, channel);
}

// Clears the caller's channel pointer, if there is one, so that a failed play does not leave an
// old voice in it.
int System::Refuse(Channel** channel, int result)
{
    if (channel != nullptr)
        *channel = nullptr;
    return result;
}

// Shared by playSound and playDSP: exactly one of sound and unit is non-null. A sound without a
// group plays into the master group, and a unit always does.
int System::StartVoice(Sound* sound, DSP* unit, ChannelGroup* group, bool paused, Channel** channel)
{
    if (!m_Initialized)
        return Refuse(channel, kResultUninitialized);
    // Held from TakeVoice to the start of the voice. TakeVoice does not mark the voice as taken,
    // so without the lock two callers could get the same one.
    std::lock_guard<std::recursive_mutex> lock(m_MixLock);
    InternalCallScope internal;
    int result = kResultOK;
    Channel* voice = TakeVoice(result);
    if (voice == nullptr)
        return Refuse(channel, result);
    if (sound != nullptr)
        voice->Start(sound, group != nullptr ? group : m_Master, paused);
    else
    {
        // Detached from wherever it was connected before the voice takes it as its source.
        unit->remove();
        voice->StartDSP(unit, m_Master, paused);
    }
    if (channel != nullptr)
        *channel = voice;
    return kResultOK;
}

// Reuses the first free voice and creates one only when none is free, up to m_MaxChannels. The
// voices stay in the list until close, so a channel pointer kept after its sound has ended may
// later stand for another sound. At the limit no playing voice is stolen; the call fails, and with
// a limit of 0 every play does.
Channel* System::TakeVoice(int& result)
{
    for (Channel* candidate : m_Channels)
    {
        if (candidate->IsFree())
            return candidate;
    }
    if (static_cast<int>(m_Channels.size()) >= m_MaxChannels)
    {
        result = kResultChannelAlloc;
        return nullptr;
    }
    DSP* unit = NewUnit(UnitDescription("Channel"), DSP::kKindChannel);
    if (unit == nullptr)
    {
        result = kResultMemory;
        return nullptr;
    }
    Channel* voice = New<Channel>(kMemoryNormal, this, static_cast<int>(m_Channels.size()), unit);
    if (voice == nullptr)
    {
        unit->Destroy();
        result = kResultMemory;
        return nullptr;
    }
    m_Channels.push_back(voice);
    return voice;
}

int System::playDSP(int channelIndex, DSP* unit, bool paused, Channel** channel)
{
    if (const int refused = EnterCall("System::playDSP"))
        return refused;
    // Only effect units of this system are accepted, which keeps playDSP from detaching the
    // output, fader and channel units the graph is built from.
    if (unit == nullptr || unit->GetSystem() != this || unit->GetKind() != DSP::kKindEffect || channelIndex < -1)
        return Refuse(channel, kResultInvalidParam);
    return StartVoice(nullptr, unit, nullptr, paused, channel);
}

int System::getDSPClock(unsigned int* high, unsigned int* low)
{
    if (const int refused = EnterCall("System::getDSPClock"))
        return refused;
    if (high == nullptr || low == nullptr)
        return kResultInvalidParam;
    // Both halves are read under one lock, so a block mixed meanwhile cannot split them. A clock
    // of 0x100000005 gives high 1 and low 5.
    std::lock_guard<std::recursive_mutex> lock(m_MixLock);
    *high = static_cast<unsigned int>(m_DSPClock >> 32);
    *low = static_cast<unsigned int>(m_DSPClock);
    return kResultOK;
}

int System::setUserData(void* userData)
{
    m_UserData = userData;
    return kResultOK;
}

int System::getUserData(void** userData)
{
    if (userData == nullptr)
        return kResultInvalidParam;
    *userData = m_UserData;
    return kResultOK;
}

// Drives the mix by hand, so it is refused when the mixer thread does it. A null `out` still
// advances the clock and the WAV. With 1024-frame blocks, 2500 frames are mixed as 1024, 1024 and
// 452.
int System::mixFrames(float* out, unsigned int frames)
{
    if (!m_Initialized)
        return kResultUninitialized;
    if (!m_Manual)
        return kResultUnsupported;
    std::lock_guard<std::recursive_mutex> lock(m_MixLock);
    unsigned int done = 0;
    while (done < frames)
    {
        const unsigned int block = std::min(frames - done, m_BufferLength);
        MixBlock(out != nullptr ? out + static_cast<size_t>(done) * static_cast<size_t>(m_OutputChannels) : nullptr,
            block);
        done += block;
    }
    return kResultOK;
}

// Runs the callback on the calling thread and returns its result; without a callback the notice
// counts as delivered.
int System::NotifyDeviceListChanged()
{
    if (m_Callback == nullptr)
        return kResultOK;
    return m_Callback(this, kSystemCallbackDeviceListChanged, nullptr, nullptr);
}

// Mixes one block; the caller holds m_MixLock. `frames` must not exceed m_BufferLength when `out`
// is null, since the block buffer holds no more.
void System::MixBlock(float* out, unsigned int frames)
{
    ++m_MixStamp;
    const float* mixed = m_OutputUnit->Pull(m_MixStamp, frames, m_OutputChannels);
    const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(m_OutputChannels);
    float* target = out != nullptr ? out : m_BlockBuffer;
    // A null result from Pull means silence. It is written out as zeros, so the WAV and the clock
    // still advance by the full block.
    if (mixed != nullptr)
        std::memcpy(target, mixed, samples * sizeof(float));
    else
        std::memset(target, 0, samples * sizeof(float));
    if (m_Wav.IsOpen())
        m_Wav.Write(target, frames);
    m_DSPClock += frames;
}

// Mixes whole blocks while they fit before the clock's frame; `final` adds the remainder. At 48000
// Hz with 1024-frame blocks, 0.05 s gives frame 2400: two blocks reach 2048, and a final call
// mixes 352 more. The remainder is always shorter than a block, so it fits the block buffer.
void System::MixUpToClock(bool final)
{
    std::lock_guard<std::recursive_mutex> lock(m_MixLock);
    const double seconds = m_Clock() - m_ClockOrigin;
    // The small addend keeps a product that rounding left just under a whole frame, such as
    // 440.9999999, from losing that frame. A clock at or before its origin gives 0, as a negative
    // value cannot be converted to unsigned.
    const uint64_t target = seconds > 0.0 ? static_cast<uint64_t>(std::floor(seconds * m_Rate + 1e-6)) : 0;
    while (m_DSPClock + m_BufferLength <= target)
        MixBlock(nullptr, m_BufferLength);
    if (final && m_DSPClock < target)
        MixBlock(nullptr, static_cast<unsigned int>(target - m_DSPClock));
}

// Wakes about twice a block: 1024 frames at 48000 Hz last 21.3 ms, so the pause is 10666
// microseconds, and it is never under 500. It mixes whole blocks only, leaving part blocks to
// update and close.
void System::MixerThreadMain()
{
    pthread_setname_np(pthread_self(), "AudioKit Mixer");
    // Half a block between looks at the clock keeps up without spinning.
    const auto pause = std::chrono::microseconds(
        std::max<long long>(500, static_cast<long long>(m_BufferLength) * 500000LL / std::max(1, m_Rate)));
    std::unique_lock<std::mutex> wake(m_WakeLock);
    while (!m_StopMixer)
    {
        // Released while mixing, so close can set the stop flag without waiting for the blocks to
        // finish.
        wake.unlock();
        MixUpToClock(false);
        wake.lock();
        m_Wake.wait_for(wake, pause, [this] { return m_StopMixer.load(); });
    }
}

// Takes the unit off the list without deleting it; a unit that is not listed changes nothing.
// ForgetGroup and ForgetSound work the same way.
void System::ForgetDSP(DSP* unit)
{
    m_Units.erase(std::remove(m_Units.begin(), m_Units.end(), unit), m_Units.end());
}

void System::ForgetGroup(ChannelGroup* group)
{
    m_Groups.erase(std::remove(m_Groups.begin(), m_Groups.end(), group), m_Groups.end());
    // The master is also the default target for voices and new groups, so its pointer must not
    // outlive it.
    if (group == m_Master)
        m_Master = nullptr;
}

void System::ForgetSound(Sound* sound)
{
    m_Sounds.erase(std::remove(m_Sounds.begin(), m_Sounds.end(), sound), m_Sounds.end());
}

// Takes no lock, so the caller must hold m_MixLock while the mixer thread runs.
void System::StopChannelsOf(const Sound* sound)
{
    InternalCallScope internal;
    for (Channel* channel : m_Channels)
    {
        if (channel->IsPlayingSound(sound))
        {
            channel->stop();
            // The end is taken and dropped, so the next update makes no end callback for a sound
            // that is going away.
            channel->TakeEnd();
        }
    }
}
} // namespace AudioKit
