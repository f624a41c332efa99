#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstddef>

class ParticleStore;
struct ParticleSystemParameters;
struct ParticleSystemRunState;

// The engine's wind zones acting on the particles, scaled by a multiplier.
class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule()
        : ParticleSystemModule(false)
    {
    }

    // A zone's main strength with its pulse at time T (the current time plus the level-load
    // offset), in float32.
    static float PulsedStrength(float mainStrength, float pulseMagnitude, float pulseFrequency, float time);
    // Sizes the update's zone records to the engine's wind-zone list, then fills them from the
    // zones in list order (main thread: the update job reads only the records).
    static void AllocateWindZones(ParticleSystemRunState& runState);
    static void PrepareWindZones(ParticleSystemRunState& runState);
    // Releases the update's zone records.
    static void FreeWindZones(ParticleSystemRunState& runState);
    // Pushes rows [first, end) with the update's zone records: a directional zone along its axis,
    // a spherical one toward its centre, fading to nothing at its radius.
    void Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
        ParticleStore& store, size_t first, size_t end, float dt) const;

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }

    float multiplier = 1.0f;
};
