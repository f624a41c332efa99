#pragma once

#include "Runtime/Audio/Effects/AudioEffectDefinition.h"

namespace AudioKit
{
class System;
}

// One effect definition the engine can instantiate: a counted reference to its built definition,
// the still-registered mark used by RefreshNativeEffects and, when it tracks them, the ring of
// its live instances.
//
// Threads: main thread.
class NativeEffect
{
public:
    NativeEffect(const AudioEffectDefinition& definition, bool trackInstances);
    // Releases the kit unit of every tracked instance, then drops the definition.
    ~NativeEffect();
    NativeEffect(const NativeEffect&) = delete;
    NativeEffect& operator=(const NativeEffect&) = delete;

    // A new instance's unit, or null. `auxiliaryBuffer` and `ownerData` go into its state; the
    // spatializer data is handed out when asked for and present.
    AudioKit::DSP* CreateDSP(AudioKit::System* system, void* ownerData, float* auxiliaryBuffer,
        NativeEffectSpatializerData** spatializerData);

    const AudioEffectDefinition& GetDefinition() const;
    const char* GetName() const { return GetDefinition().name; }
    bool IsSpatializer() const { return (GetDefinition().flags & kAudioEffectIsSpatializer) != 0; }
    bool registered = false;

private:
    NativeEffectDefinition* m_Definition;
    List<NativeEffectState>* m_Instances; // null when not tracking
};
