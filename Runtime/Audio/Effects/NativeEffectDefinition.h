#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/Effects/AudioEffectDefinition.h"

#include <atomic>

// A definition turned into the kit's unit description, with copies of everything it points to,
// so it outlives the definer's record. Shared by its NativeEffect and every live instance;
// allocated with the label Audio.
//
// Threads: built, referenced and released on the main thread; the mixer thread reads it.
struct NativeEffectDefinition
{
    AudioKit::DSPDescription description;
    AudioEffectDefinition definition; // parameters point at `parameters`
    AudioKit::DSPParameterDesc* kitParameters;
    AudioEffectParameterDefinition* parameters;
    std::atomic<int> references;

    static NativeEffectDefinition* Create(const AudioEffectDefinition& source);
    void AddReference() { references.fetch_add(1, std::memory_order_relaxed); }
    // The last reference destroys the definition with its copies.
    void Release();
};
