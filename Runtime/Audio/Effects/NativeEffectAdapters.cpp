/*
 * Bridges the kit's unit callbacks to the callbacks of an effect definition. Each adapter finds
 * the instance state in the unit's user data, answers kResultInvalidHandle when there is none, and
 * otherwise hands the state to the matching callback; a callback the definition leaves null counts
 * as success. Create and read first refresh the state from the shared DSP record, so the effect
 * sees the current clock and format. Release ends the state's life and gives back its reference on
 * the definition, so it must be the last call for a unit.
 */
#include "Runtime/Audio/Effects/NativeEffectAdapters.h"

#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioDSPState.h"
#include "Runtime/Audio/Effects/NativeEffectDefinition.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>

namespace
{
// Null stands for a missing kit state, a missing unit or empty user data, which is also what
// release leaves behind. Callers have to check before they use the result.
NativeEffectState* StateOf(AudioKit::DSPState* kitState)
{
    if (kitState == nullptr || kitState->instance == nullptr)
        return nullptr;
    void* userData = nullptr;
    kitState->instance->getUserData(&userData);
    return static_cast<NativeEffectState*>(userData);
}

// Effects report success as 0. Every other value becomes kResultUnsupported, so an effect's own
// error number does not reach the kit.
int EffectAnswer(int result)
{
    return result == 0 ? AudioKit::kResultOK : AudioKit::kResultUnsupported;
}

// Needs a non-null dspState. Only the running and player-paused bits are replaced; the other flags
// of the state, which the effect may have set, survive the refresh.
void CopyFromDSPState(NativeEffectState& state)
{
    const AudioDSPState& record = *state.dspState;
    const uint32_t running = record.flags.load(std::memory_order_relaxed)
        & (kNativeEffectRunning | kNativeEffectPlayerPaused);
    state.flags = (state.flags & ~uint32_t(kNativeEffectRunning | kNativeEffectPlayerPaused)) | running;
    // The acquire load keeps the reads of the rate and the buffer size below from moving ahead of
    // the clock read.
    state.dspClock = record.dspClock.load(std::memory_order_acquire);
    state.sampleRate = static_cast<uint32_t>(record.sampleRate.load(std::memory_order_relaxed));
    state.dspBufferLength = static_cast<uint32_t>(record.dspBufferSize.load(std::memory_order_relaxed));
}

int NativeEffectCreateAdapter(AudioKit::DSPState* kitState)
{
    NativeEffectState* state = StateOf(kitState);
    if (state == nullptr)
        return AudioKit::kResultInvalidHandle;
    CopyFromDSPState(*state);
    const AudioEffectDefinition& definition = state->definition->definition;
    // Made before the create callback runs, so a spatializer can already use it there. Data that
    // is present is kept, and release frees it with the state.
    if ((definition.flags & kAudioEffectIsSpatializer) != 0 && state->spatializerData == nullptr)
    {
        void* memory = MallocLabeled(sizeof(NativeEffectSpatializerData), 16, kMemAudio, 0, __FILE__, __LINE__);
        std::memset(memory, 0, sizeof(NativeEffectSpatializerData));
        NativeEffectSpatializerData* data = static_cast<NativeEffectSpatializerData*>(memory);
        // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, so over the zeroed memory
        // both matrices start as identity.
        for (int i = 0; i < 4; ++i)
        {
            data->listenerMatrix[i * 5] = 1.0f;
            data->sourceMatrix[i * 5] = 1.0f;
        }
        state->spatializerData = data;
    }
    int result = AudioKit::kResultOK;
    if (definition.create != nullptr)
        result = EffectAnswer(definition.create(state));
    // Stored whatever the create callback answered; a failure is told by the result alone.
    kitState->pluginData = state;
    return result;
}

int NativeEffectReleaseAdapter(AudioKit::DSPState* kitState)
{
    NativeEffectState* state = StateOf(kitState);
    if (state == nullptr)
        return AudioKit::kResultInvalidHandle;
    // Cleared before anything is torn down: from here on StateOf gives null for this unit, and a
    // further adapter call ends in kResultInvalidHandle instead of reaching a dying state.
    kitState->instance->setUserData(nullptr);
    // Kept in a local because the state that points to it is gone by the time the reference is
    // given back.
    NativeEffectDefinition* definition = state->definition;
    int result = AudioKit::kResultOK;
    if (definition->definition.release != nullptr)
        result = EffectAnswer(definition->definition.release(state));
    FreeLabeled(state->spatializerData, kMemAudio);
    // The node has to leave the ring while the state still exists, or the ring would link to freed
    // memory.
    state->ringNode.RemoveFromList();
    state->~NativeEffectState();
    FreeLabeled(state, kMemAudio);
    // Comes last, as it may destroy the definition whose release callback was used above.
    definition->Release();
    return result;
}

int NativeEffectResetAdapter(AudioKit::DSPState* kitState)
{
    NativeEffectState* state = StateOf(kitState);
    if (state == nullptr)
        return AudioKit::kResultInvalidHandle;
    const AudioEffectCallback reset = state->definition->definition.reset;
    return reset != nullptr ? EffectAnswer(reset(state)) : AudioKit::kResultOK;
}

int NativeEffectReadAdapter(
    AudioKit::DSPState* kitState, float* in, float* out, unsigned int length, int inChannels, int outChannels)
{
    NativeEffectState* state = StateOf(kitState);
    if (state == nullptr)
        return AudioKit::kResultInvalidHandle;
    CopyFromDSPState(*state);
    const AudioEffectProcessCallback process = state->definition->definition.process;
    // The auxiliary buffer holds one block of input: cleared after a block that followed the
    // last one directly, but before processing when a block was skipped, so stale data never
    // reaches the effect.
    const bool clearsAuxiliary
        = state->auxiliaryBuffer != nullptr && (state->flags & kNativeEffectUsesAuxiliaryBuffer) != 0;
    // One block of interleaved input in bytes: 1024 frames of 2 channels take 1024 * 2 * 4 = 8192.
    const size_t auxiliaryBytes = static_cast<size_t>(length) * static_cast<size_t>(inChannels) * sizeof(float);
    // With a length of 1024, a clock that went from 1024 to 2048 is contiguous; one that went from
    // 1024 to 3072 differs by 2048 and counts as a gap.
    const bool contiguous = state->dspClock - state->previousDSPClock == length;
    if (clearsAuxiliary && !contiguous)
        std::memset(state->auxiliaryBuffer, 0, auxiliaryBytes);
    int result = AudioKit::kResultOK;
    if (process != nullptr)
        result = EffectAnswer(process(state, in, out, length, inChannels, outChannels));
    if (clearsAuxiliary && contiguous)
        std::memset(state->auxiliaryBuffer, 0, auxiliaryBytes);
    // Recorded even when the effect failed, so the next block is measured against this one and an
    // error is not taken for a gap.
    state->previousDSPClock = state->dspClock;
    return result;
}

int NativeEffectSetPositionAdapter(AudioKit::DSPState* kitState, unsigned int position)
{
    NativeEffectState* state = StateOf(kitState);
    if (state == nullptr)
        return AudioKit::kResultInvalidHandle;
    const AudioEffectSetPositionCallback setPosition = state->definition->definition.setPosition;
    return setPosition != nullptr ? EffectAnswer(setPosition(state, position)) : AudioKit::kResultOK;
}

int NativeEffectSetParameterAdapter(AudioKit::DSPState* kitState, int index, float value)
{
    NativeEffectState* state = StateOf(kitState);
    if (state == nullptr)
        return AudioKit::kResultInvalidHandle;
    const AudioEffectSetFloatParameterCallback set = state->definition->definition.setFloatParameter;
    return set != nullptr ? EffectAnswer(set(state, index, value)) : AudioKit::kResultOK;
}

int NativeEffectGetParameterAdapter(AudioKit::DSPState* kitState, int index, float* value, char* valueText)
{
    NativeEffectState* state = StateOf(kitState);
    if (state == nullptr)
        return AudioKit::kResultInvalidHandle;
    const AudioEffectGetFloatParameterCallback get = state->definition->definition.getFloatParameter;
    return get != nullptr ? EffectAnswer(get(state, index, value, valueText)) : AudioKit::kResultOK;
}
} // namespace

void InstallNativeEffectAdapters(AudioKit::DSPDescription& description)
{
    description.create = &NativeEffectCreateAdapter;
    description.release = &NativeEffectReleaseAdapter;
    description.reset = &NativeEffectResetAdapter;
    description.read = &NativeEffectReadAdapter;
    description.setPosition = &NativeEffectSetPositionAdapter;
    description.setParameter = &NativeEffectSetParameterAdapter;
    description.getParameter = &NativeEffectGetParameterAdapter;
    description.configCallback = nullptr;
}
