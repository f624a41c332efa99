#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/WavFileWriter.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace AudioKit
{
// Creates a system (not yet initialised) through the host's allocator.
int SystemCreate(System** system);
// The kit's diagnostic output level; this build has none and refuses.
int SetDebugLevel(int level);

// The kit's root object: output configuration, the group tree with its master group, the output
// unit every block is pulled from, DSP units, sounds and the pool of channels.
//
// Mixing: after init the mix runs in blocks of the DSP buffer length, in 32-bit float at the
// software format's rate, either on the mixer thread (paced by the device profile's clock, into a
// null sink or a WAV file; update and close also catch up with the clock, to the frame) or, with a
// manual-mixing profile, only when the caller asks (mixFrames). The DSP clock counts the output
// frames mixed.
//
// Threads: the public operations belong to one thread (the main thread), except getDSPClock. The
// mix lock (recursive) is held by the mixer for each block and by every operation that changes
// what the mixer reads; callbacks of DSP units run under it.
class System
{
public:
    System();
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    int release();
    int setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read, FileSeekCallback seek,
        int blockAlign);
    int getNumDrivers(int* count);
    int getDriver(int* driver);
    int setDriver(int driver);
    int getDriverInfo(int driver, char* name, int nameLength, DriverId* id);
    int getDriverCaps(int driver, unsigned int* caps, int* controlPanelSpeakerMode);
    int setOutput(int output);
    int getOutput(int* output);
    int setSpeakerMode(int speakerMode);
    int getSpeakerMode(int* speakerMode);
    int getDSPBufferSize(unsigned int* length, int* count);
    int setDSPBufferSize(unsigned int length, int count);
    int getSoftwareFormat(int* rate, int* format, int* outputChannels, int* maxInputChannels, int* resampler,
        int* bits);
    int setSoftwareFormat(int rate, int format, int outputChannels, int maxInputChannels, int resampler);
    int setSoftwareChannels(int count);
    int setStreamBufferSize(unsigned int size, unsigned int unit);
    int setCallback(SystemCallback callback);
    int set3DRolloffCallback(RolloffCallback callback);
    int set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    int set3DListenerAttributes(int listener, const Vector3* position, const Vector3* velocity,
        const Vector3* forward, const Vector3* up);
    int init(int maxChannels, unsigned int flags, void* driverData);
    int close();
    int update();
    int getMasterChannelGroup(ChannelGroup** group);
    int createChannelGroup(const char* name, ChannelGroup** group);
    int createDSP(const DSPDescription* description, DSP** unit);
    int createSound(const char* nameOrData, unsigned int mode, CreateSoundInfo* info, Sound** sound);
    int playSound(Sound* sound, ChannelGroup* group, bool paused, Channel** channel);
    // Plays a unit's output as a voice in the master group: the unit, taken out of the graph
    // first, renders every block into the voice. `channelIndex` -1 takes any free voice.
    int playDSP(int channelIndex, DSP* unit, bool paused, Channel** channel);
    int getDSPClock(unsigned int* high, unsigned int* low);
    int setUserData(void* userData);
    int getUserData(void** userData);

    // Mixes `frames` output frames now, in blocks of at most the DSP buffer length, into `out`
    // (interleaved, OutputChannels() wide; null discards). Manual-mixing profiles only.
    int mixFrames(float* out, unsigned int frames);

    // Device-list change, as the platform would report it: runs the system callback.
    int NotifyDeviceListChanged();

    // Kit side.
    std::recursive_mutex& MixLock() { return m_MixLock; }
    ChannelGroup* MasterGroup() const { return m_Master; }
    uint64_t BlockClock() const { return m_DSPClock; }
    uint64_t MixStamp() const { return m_MixStamp; }
    RolloffCallback GetRolloffCallback() const { return m_RolloffCallback; }
    Vector3 ListenerPosition() const { return m_ListenerPosition; }
    int OutputRate() const { return m_Rate; }
    int OutputChannels() const { return m_OutputChannels; }
    bool IsInitialized() const { return m_Initialized; }
    void ForgetDSP(DSP* unit);
    const std::vector<ChannelGroup*>& Groups() const { return m_Groups; }
    void GetFileCallbacks(FileOpenCallback& open, FileCloseCallback& close, FileReadCallback& read,
        FileSeekCallback& seek) const
    {
        open = m_FileOpen;
        close = m_FileClose;
        read = m_FileRead;
        seek = m_FileSeek;
    }
    void ForgetGroup(ChannelGroup* group);
    void ForgetSound(Sound* sound);
    void StopChannelsOf(const Sound* sound);

private:
    DSP* NewUnit(const DSPDescription& description, int kind);
    ChannelGroup* NewGroup(const char* name);
    void MixBlock(float* out, unsigned int frames);
    void MixerThreadMain();
    // Mixes up to the frame the clock has reached; at the end also a last partial block.
    void MixUpToClock(bool final);
    void DestroyEverything();
    // A free voice, or a new one while below the channel limit; null with `result` set otherwise.
    Channel* TakeVoice(int& result);
    // Starts a voice of the sound, or else of the unit (which leaves the graph first).
    int StartVoice(Sound* sound, DSP* unit, ChannelGroup* group, bool paused, Channel** channel);
    static int Refuse(Channel** channel, int result);

    std::recursive_mutex m_MixLock;
    bool m_Initialized = false;
    int m_Output = kOutputAutoDetect;
    int m_Driver = 0;
    int m_SpeakerMode = kSpeakerModeStereo;
    int m_Rate = 48000;
    int m_Format = kFormatPCMFloat;
    int m_OutputChannels = 2;
    int m_MaxInputChannels = 8;
    int m_Resampler = 1;
    int m_SoftwareChannels = 64;
    int m_MaxChannels = 0;
    unsigned int m_BufferLength = 1024;
    int m_BufferCount = 4;
    unsigned int m_StreamBufferSize = 16384;
    SystemCallback m_Callback = nullptr;
    RolloffCallback m_RolloffCallback = nullptr;
    FileOpenCallback m_FileOpen = nullptr;
    FileCloseCallback m_FileClose = nullptr;
    FileReadCallback m_FileRead = nullptr;
    FileSeekCallback m_FileSeek = nullptr;
    float m_DopplerScale = 1.0f;
    float m_DistanceFactor = 1.0f;
    float m_RolloffScale = 1.0f;
    Vector3 m_ListenerPosition {};
    void* m_UserData = nullptr;

    DSP* m_OutputUnit = nullptr;
    ChannelGroup* m_Master = nullptr;
    std::vector<DSP*> m_Units;
    std::vector<ChannelGroup*> m_Groups;
    std::vector<Sound*> m_Sounds;
    std::vector<Channel*> m_Channels;
    uint64_t m_DSPClock = 0; // frames mixed; mix lock
    uint64_t m_MixStamp = 0;
    float* m_BlockBuffer = nullptr;

    // Mixer thread and sink.
    bool m_Manual = false;
    double (*m_Clock)() = nullptr;
    double m_ClockOrigin = 0.0;
    WavFileWriter m_Wav;
    std::thread m_MixerThread;
    std::mutex m_WakeLock;
    std::condition_variable m_Wake;
    std::atomic<bool> m_StopMixer {false};
};
} // namespace AudioKit
