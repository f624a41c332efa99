#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/PCMFileSource.h"

namespace AudioKit
{
// Audio data a channel plays. A sample holds its frames decoded to 32-bit float; a stream asks its
// read callback for frames while it plays (on the mixer thread).
//
// Threads: created and released on the main thread; a stream's callback runs on the mixer thread.
class Sound
{
public:
    explicit Sound(System* system);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Builds the sound from raw memory data or a user description. Kit result.
    int Initialize(const char* data, unsigned int mode, const CreateSoundInfo* info);
    // Opens a sound bank from memory (kModeOpenMemory: `nameOrData` holds `info->length` bytes)
    // or from a file range through the system's file callbacks; every sample becomes a subsound.
    int OpenBank(const char* nameOrData, unsigned int mode, const CreateSoundInfo* info);
    // Opens a WAV or MPEG file (sound type 20 or 13) through the creation info's file callbacks
    // (else the system's): a stream reads it while it plays, a sample decodes its whole data now.
    int OpenFile(int soundType, const char* name, unsigned int mode, const CreateSoundInfo* info);
    // A non-blocking open: remembered now, done by the system's next update.
    void DeferOpen(const char* nameOrData, unsigned int mode, const CreateSoundInfo* info);
    void CompleteDeferredOpen();

    // Stops the channels playing the sound, then ends it.
    int release();
    int getLength(unsigned int* length, unsigned int unit);
    int getDefaults(float* frequency, int* priority);
    int getFormat(int* type, int* format, int* channels, int* bits);
    int setMode(unsigned int mode);
    int getMode(unsigned int* mode);
    // Inclusive frame range; an end at or past the length is the last frame.
    int setLoopPoints(unsigned int start, unsigned int startUnit, unsigned int end, unsigned int endUnit);
    int getLoopPoints(unsigned int* start, unsigned int startUnit, unsigned int* end, unsigned int endUnit);
    int setUserData(void* userData);
    int getUserData(void** userData);
    int getNumSubSounds(int* count);
    int getSubSound(int index, Sound** subSound);
    // kOpenStateReady, kOpenStateLoading or kOpenStateError.
    int getOpenState(int* state);
    int getName(char* name, int length);

    // Mixer side.
    unsigned int LengthFrames() const { return m_LengthFrames; }
    int Channels() const { return m_Channels; }
    float Frequency() const { return m_Frequency; }
    bool IsStream() const { return m_IsStream; }
    bool Is3D() const { return (m_Mode & kMode3D) != 0; }
    bool Loops() const { return (m_Mode & kModeLoopNormal) != 0; }
    unsigned int LoopStart() const { return m_LoopStart; }
    unsigned int LoopEnd() const { return m_LoopEnd; }
    const float* Samples() const { return m_Samples; }
    // A stream's next frames, decoded into `out` (Channels() floats per frame); the count read.
    unsigned int ReadStream(float* out, unsigned int frames);
    void Destroy();

private:
    int BytesPerSample() const;
    FileCallbacks GetFileCallbacks(const CreateSoundInfo* info) const;
    int ReadBankBytes(const char* nameOrData, unsigned int mode, const CreateSoundInfo* info, uint8_t*& bytes,
        size_t& size, bool& owned);
    int InitializeDecoded(Sound* parent, unsigned int mode, float frequency, int channels, unsigned int frames);
    bool Decode(const void* data, unsigned int frames, float* out) const;

    System* m_System;
    unsigned int m_Mode = 0;
    int m_Format = kFormatNone;
    int m_Channels = 0;
    float m_Frequency = 0.0f;
    unsigned int m_LengthFrames = 0;
    unsigned int m_LoopStart = 0;
    unsigned int m_LoopEnd = 0;
    bool m_IsStream = false;
    float* m_Samples = nullptr;
    void* m_StreamBuffer = nullptr;
    unsigned int m_StreamBufferBytes = 0;
    SoundPCMReadCallback m_ReadCallback = nullptr;
    PCMFileSource* m_File = nullptr; // a streaming file sound
    void* m_UserData = nullptr;
    Sound* m_Parent = nullptr;
    Sound** m_SubSounds = nullptr;
    int m_SubSoundCount = 0;
    int m_OpenState = kOpenStateReady;
    uint32_t* m_SetupKeys = nullptr; // Vorbis setups this bank holds a reference to
    int m_SetupKeyCount = 0;
    char m_Name[257] = {};
    // A deferred open's request.
    char* m_DeferredName = nullptr;
    CreateSoundInfo m_DeferredInfo {};
    unsigned int m_DeferredMode = 0;
};
} // namespace AudioKit
