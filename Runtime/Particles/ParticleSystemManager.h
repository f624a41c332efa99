#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"

#include <cstdint>

class ParticleSystem;

// The systems the frame's particle update steps; each system's m_PlayingIndex is its index here.
// Lives from the particle system class's initialisation to its clean-up.
//
// Threads: main thread only.
class ParticleSystemManager
{
public:
    ParticleSystemManager();

    // Nothing when already listed; reserves particle capacity for what the system may hold live.
    void Add(ParticleSystem& system);
    // Nothing when not listed; the last entry moves into the slot.
    void Remove(ParticleSystem& system);

    dynamic_array<ParticleSystem*> playingSystems;
    // Fences of the frame's two job groups: systems with an enabled collision module, and the rest.
    JobWaitHandle collisionJobs;
    JobWaitHandle otherJobs;
    // Left by the particle renderer; 0 when none.
    uint32_t pendingDeviceFence = 0;
    // Update jobs were scheduled and not yet finished.
    bool jobsPending = false;
};

// Null outside the class's lifetime; the playing-list calls then do nothing.
ParticleSystemManager* GetParticleSystemManager();
void AddPlayingParticleSystem(ParticleSystem& system);
void RemovePlayingParticleSystem(ParticleSystem& system);

// The particle system class's initialise and clean-up callbacks.
void InitializeParticleSystemClass();
void CleanupParticleSystemClass();

// The most particles the system's settings can keep alive at once: rate times lifetime plus the
// largest sum of bursts that overlap within one lifetime.
size_t EstimateMaxParticleCount(ParticleSystem& system);
