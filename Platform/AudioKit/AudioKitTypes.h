#pragma once

#include <cstddef>
#include <cstdint>

// The vocabulary of the audio kit: result codes, formats, speaker modes, memory types and the
// callback signatures the host installs.
namespace AudioKit
{
class System;
class ChannelGroup;
class DSP;
class Sound;
class Channel;
struct DSPConnection;

// Result codes; ErrorString gives each its text. Codes not named here exist only as texts.
enum Result : int
{
    kResultOK = 0,
    kResultChannelAlloc = 10, // no free virtual channel
    kResultFileBad = 19,
    kResultFileEOF = 22,
    kResultFileNotFound = 23,
    kResultFormat = 25,
    kResultInvalidData = 33,
    kResultInvalidHandle = 36,
    kResultInvalidParam = 37,
    kResultInitialized = 41, // the call is only valid before init
    kResultMemory = 43,
    kResultNotReady = 54,
    kResultOutputDriverCall = 60,
    kResultOutputInit = 61,
    kResultUninitialized = 78, // the call needs init first
    kResultUnsupported = 80,
};
constexpr int kResultCodeCount = 96;

enum OutputType : int
{
    kOutputAutoDetect = 0,
    kOutputUnknown = 1,
    kOutputNoSound = 2,
};

// Output speaker layouts; 7 is a stereo pair carrying an encoded surround mix.
enum SpeakerMode : int
{
    kSpeakerModeRaw = 0,
    kSpeakerModeMono = 1,
    kSpeakerModeStereo = 2,
    kSpeakerModeQuad = 3,
    kSpeakerModeSurround = 4,
    kSpeakerMode5Point1 = 5,
    kSpeakerMode7Point1 = 6,
    kSpeakerModeStereoEncoded = 7,
    kSpeakerModeCount = 8,
};
int SpeakerModeChannels(int speakerMode);

enum SoundFormat : int
{
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatPCMFloat = 5,
};

// Kinds of memory the kit allocates; only the low 16 bits name the kind, the high bits are
// flags (kMemoryPersistent).
enum MemoryType : uint32_t
{
    kMemoryStreamFile = 0x1,
    kMemoryStreamDecode = 0x2,
    kMemorySampleData = 0x4,
    kMemoryDSPBuffer = 0x8,
    kMemoryPlugin = 0x10,
    kMemoryNormal = 0x5, // kit objects
    kMemoryPersistent = 0x00200000,
    kMemoryAll = 0xFFFFFFFF,
};

using MemoryAllocCallback = void* (*)(unsigned int size, uint32_t type);
using MemoryReallocCallback = void* (*)(void* pointer, unsigned int size, uint32_t type);
using MemoryFreeCallback = void (*)(void* pointer, uint32_t type);

using FileOpenCallback = int (*)(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
using FileCloseCallback = int (*)(void* handle, void* userData);
using FileReadCallback = int (*)(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData);
using FileSeekCallback = int (*)(void* handle, unsigned int position, void* userData);

enum SystemCallbackType : int
{
    kSystemCallbackDeviceListChanged = 0,
};
using SystemCallback = int (*)(System* system, int type, void* data1, void* data2);

struct Vector3
{
    float x, y, z;
};
// Distance gain of a 3D channel, asked per channel by the mixer when installed.
using RolloffCallback = float (*)(Channel* channel, float distance);

struct ReverbChannelProperties
{
    int direct;
    int room;
    unsigned int flags;
    DSP* connectionPoint;
};

struct DriverId
{
    uint32_t words[4];
};

// Driver capability bits.
enum DriverCaps : uint32_t
{
    kCapsHardware = 0x1,
    kCapsOutputMultichannel = 0x2,
    kCapsOutputFormatPCM16 = 0x4,
    kCapsOutputFormatFloat = 0x20,
};

// Channel start and end delays: the DSP clock (output sample frames) at which a channel starts
// or stops mixing. Type 0 is an older millisecond form the mixer ignores.
enum DelayType : int
{
    kDelayEndMilliseconds = 0,
    kDelayDSPClockStart = 1,
    kDelayDSPClockEnd = 2,
};

// What a DSP callback receives first: the unit and the data its create callback stored.
struct DSPState
{
    DSP* instance;
    void* pluginData;
};

using DSPCreateCallback = int (*)(DSPState* state);
using DSPReleaseCallback = int (*)(DSPState* state);
using DSPResetCallback = int (*)(DSPState* state);
// Reads `length` frames of `inChannels` interleaved floats and writes as many frames of
// `outChannels`.
using DSPReadCallback = int (*)(
    DSPState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);
using DSPSetPositionCallback = int (*)(DSPState* state, unsigned int position);
using DSPSetParamCallback = int (*)(DSPState* state, int index, float value);
using DSPGetParamCallback = int (*)(DSPState* state, int index, float* value, char* valueText);

struct DSPParameterDesc
{
    float min;
    float max;
    float defaultValue;
    char name[16];
    char label[16];
    const char* description;
};
static_assert(sizeof(DSPParameterDesc) == 56);

// A DSP unit's description. createDSP copies it; the parameter array must outlive the unit.
struct DSPDescription
{
    char name[32];
    unsigned int version;
    int channels;
    DSPCreateCallback create;
    DSPReleaseCallback release;
    DSPResetCallback reset;
    DSPReadCallback read;
    DSPSetPositionCallback setPosition;
    int numParameters;
    DSPParameterDesc* parameterDescs;
    DSPSetParamCallback setParameter;
    DSPGetParamCallback getParameter;
    void* configCallback;
    int configWidth;
    int configHeight;
    void* userData;
};
static_assert(sizeof(DSPDescription) == 136);

// Sound creation modes (bits).
enum SoundMode : uint32_t
{
    kModeDefault = 0x0,
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200,
    kModeOpenUser = 0x400,
    kModeOpenMemory = 0x800,
    kModeOpenRaw = 0x1000,
    kModeOpenOnly = 0x2000,
    kModeSoftware = 0x40,
    kModeNonBlocking = 0x10000,
    kModeUnique = 0x20000,
    kModeLowMemory = 0x2000000,
};

using SoundPCMReadCallback = int (*)(Sound* sound, void* data, unsigned int dataLength);
using SoundPCMSetPosCallback = int (*)(Sound* sound, int subSound, unsigned int position, unsigned int postype);

// Extra information for createSound: the layout of user and raw data. Zeroed, with cbsize set.
struct CreateSoundInfo
{
    int cbsize;
    unsigned int length; // bytes of raw or memory data; frames x channels x sample bytes for user sounds
    int numChannels;
    int defaultFrequency;
    int format;
    unsigned int decodeBufferSize;
    int suggestedSoundType;
    SoundPCMReadCallback pcmReadCallback;
    SoundPCMSetPosCallback pcmSetPosCallback;
    FileOpenCallback fileOpen;
    FileCloseCallback fileClose;
    FileReadCallback fileRead;
    FileSeekCallback fileSeek;
    void* userData;
    unsigned int fileOffset; // where the sound starts in the file
};

// Sound types a caller may suggest; 0 lets the kit detect it.
enum SoundType : int
{
    kSoundTypeUnknown = 0,
    kSoundTypeBank = 8,
    kSoundTypeMpeg = 13,
    kSoundTypeWav = 20,
};

// Open states of a sound opened without blocking.
enum OpenState : int
{
    kOpenStateReady = 0,
    kOpenStateLoading = 1,
    kOpenStateError = 2,
};

// Per-channel callbacks.
enum ChannelCallbackType : int
{
    kChannelCallbackEnd = 0,
};
using ChannelCallback = int (*)(Channel* channel, int type, void* data1, void* data2);
} // namespace AudioKit

namespace AudioKit
{
enum TimeUnit : unsigned int
{
    kTimeUnitMilliseconds = 1,
    kTimeUnitPCM = 2, // sample frames
    kTimeUnitPCMBytes = 4,
};
} // namespace AudioKit
