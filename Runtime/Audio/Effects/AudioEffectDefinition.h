#pragma once

#include "Runtime/ObjectModel/ListNode.h"

#include <cstddef>
#include <cstdint>

struct AudioDSPState;
struct NativeEffectDefinition;
namespace AudioKit
{
class DSP;
}

// The records a native audio effect is described and run with. Their layouts are what effect
// code compiled elsewhere reads, hence the static assertions.

struct NativeEffectState;

using AudioEffectCallback = int (*)(NativeEffectState* state);
using AudioEffectProcessCallback = int (*)(
    NativeEffectState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);
using AudioEffectSetPositionCallback = int (*)(NativeEffectState* state, unsigned int position);
using AudioEffectSetFloatParameterCallback = int (*)(NativeEffectState* state, int index, float value);
using AudioEffectGetFloatParameterCallback = int (*)(NativeEffectState* state, int index, float* value, char* valueText);

struct AudioEffectParameterDefinition
{
    char name[16];
    char unit[16];
    const char* description; // zero-terminated, may be null
    float min;
    float max;
    float defaultValue;
    uint8_t unused[12];
};
static_assert(sizeof(AudioEffectParameterDefinition) == 64);

enum AudioEffectDefinitionFlags : uint64_t
{
    kAudioEffectHasAuxiliaryBuffer = 0x1,
    kAudioEffectIsSpatializer = 0x2,
};

struct AudioEffectDefinition
{
    uint32_t structSize; // 136
    uint32_t parameterStructSize; // 64
    uint8_t unused[12];
    uint32_t numParameters;
    uint64_t flags;
    char name[32];
    AudioEffectCallback create;
    AudioEffectCallback release;
    AudioEffectCallback reset;
    AudioEffectProcessCallback process;
    AudioEffectSetPositionCallback setPosition;
    AudioEffectParameterDefinition* parameters;
    AudioEffectSetFloatParameterCallback setFloatParameter;
    AudioEffectGetFloatParameterCallback getFloatParameter;
    void* lastCallback; // not used by the bridge
};
static_assert(sizeof(AudioEffectDefinition) == 136);
static_assert(offsetof(AudioEffectDefinition, numParameters) == 20);
static_assert(offsetof(AudioEffectDefinition, name) == 32);

enum NativeEffectStateFlags : uint32_t
{
    kNativeEffectRunning = 0x1,
    kNativeEffectPlayerPaused = 0x2,
    kNativeEffectUsesAuxiliaryBuffer = 0x8,
};

// Spatializer values: the listener's world-to-local matrix and the source's matrix (identity at
// first), then values the audio source sets.
struct NativeEffectSpatializerData
{
    float listenerMatrix[16];
    float sourceMatrix[16];
    float values[6];
};
static_assert(sizeof(NativeEffectSpatializerData) == 152);

// One instance's state: the first structSize (80) bytes are what the definition's callbacks read;
// the rest is the bridge's. Zeroed at creation.
struct NativeEffectState
{
    uint32_t structSize;
    uint32_t sampleRate;
    uint64_t dspClock;
    uint64_t previousDSPClock;
    float* auxiliaryBuffer;
    void* ownerData;
    uint32_t flags;
    AudioDSPState* dspState;
    NativeEffectSpatializerData* spatializerData;
    uint32_t dspBufferLength;
    uint32_t version; // 0x10300
    void* reserved;

    // The bridge's part.
    ListNode<NativeEffectState> ringNode {this};
    NativeEffectDefinition* definition = nullptr;
    AudioKit::DSP* dsp = nullptr;
};
static_assert(offsetof(NativeEffectState, ringNode) == 80);

constexpr uint32_t kNativeEffectStateSize = 80;
constexpr uint32_t kNativeEffectVersion = 0x10300;
