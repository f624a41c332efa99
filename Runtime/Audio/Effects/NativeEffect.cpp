/*
 * Turns a native effect definition into audio kit DSPs, each with its own state record. The
 * constructor makes a reference-counted definition, CreateDSP ties a state to it and to a new DSP,
 * and the destructor releases the DSPs still in the ring if instances are tracked. The effect and
 * its states hold separate references, so the definition lasts until the last of them lets go.
 */
#include "Runtime/Audio/Effects/NativeEffect.h"

#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioDSPState.h"
#include "Runtime/Audio/Effects/NativeEffectDefinition.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>

NativeEffect::NativeEffect(const AudioEffectDefinition& definition, bool trackInstances)
    : m_Definition(NativeEffectDefinition::Create(definition))
    , m_Instances(nullptr)
{
    m_Definition->AddReference();
    if (trackInstances)
    {
        void* memory = MallocLabeled(
            sizeof(List<NativeEffectState>), alignof(List<NativeEffectState>), kMemAudio, 0, __FILE__, __LINE__);
        m_Instances = new (memory) List<NativeEffectState>();
    }
}

NativeEffect::~NativeEffect()
{
    if (m_Instances != nullptr)
    {
        // Each release unlinks its state from the ring.
        while (!m_Instances->empty())
        {
            NativeEffectState* state = m_Instances->First()->GetOwner();
            AudioKit::DSP* dsp = state->dsp;
            // Unlinked here, so the loop moves on even when the state has no DSP.
            state->ringNode.RemoveFromList();
            if (dsp != nullptr)
                dsp->release();
        }
        m_Instances->~List<NativeEffectState>();
        FreeLabeled(m_Instances, kMemAudio);
    }
    m_Definition->Release();
}

const AudioEffectDefinition& NativeEffect::GetDefinition() const
{
    return m_Definition->definition;
}

AudioKit::DSP* NativeEffect::CreateDSP(AudioKit::System* system, void* ownerData, float* auxiliaryBuffer,
    NativeEffectSpatializerData** spatializerData)
{
    void* memory
        = MallocLabeled(sizeof(NativeEffectState), alignof(NativeEffectState), kMemAudio, 0, __FILE__, __LINE__);
    // The parentheses zero the record before the member defaults apply, which the |= on flags and
    // the null test on spatializerData rely on.
    NativeEffectState* state = new (memory) NativeEffectState();
    state->structSize = kNativeEffectStateSize;
    state->ownerData = ownerData;
    state->definition = m_Definition;
    m_Definition->AddReference();
    state->auxiliaryBuffer = auxiliaryBuffer;
    state->dspState = &GetAudioDSPState();
    state->version = kNativeEffectVersion;
    if ((m_Definition->definition.flags & kAudioEffectHasAuxiliaryBuffer) != 0)
        state->flags |= kNativeEffectUsesAuxiliaryBuffer;
    if (m_Instances != nullptr)
        m_Instances->push_back(state->ringNode);
    // The description is shared by the definition's instances, so the new state goes in just
    // before createDSP.
    m_Definition->description.userData = state;

    AudioKit::DSP* dsp = nullptr;
    if (system == nullptr || system->createDSP(&m_Definition->description, &dsp) != AudioKit::kResultOK)
    {
        // Undoes the steps above, including the reference taken for this state; a null system ends
        // here too.
        FreeLabeled(state->spatializerData, kMemAudio);
        state->ringNode.RemoveFromList();
        state->~NativeEffectState();
        FreeLabeled(state, kMemAudio);
        m_Definition->Release();
        return nullptr;
    }
    state->dsp = dsp;
    if (spatializerData != nullptr && state->spatializerData != nullptr)
        *spatializerData = state->spatializerData;
    return dsp;
}
