#pragma once

#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstddef>

class ParticleStore;
class ParticleSystem;
struct ParticleSystemParameters;
struct ParticleSystemRunState;

// The class a sub-emitter reference names; resolved to a ParticleSystem when used.
struct ParticleSystemReference
{
    static constexpr const char* kClassName = "ParticleSystem";
};

// Up to two sub-emitter systems for each of birth, collision and death.
class SubModule : public ParticleSystemModule
{
public:
    SubModule()
        : ParticleSystemModule(false)
    {
    }

    // The references that resolve to a live system, in table order; a missing first reference
    // makes the second the first entry. Each returns the count.
    int CollectAll(ParticleSystem* out[6]) const;
    int CollectBirth(ParticleSystem* out[2]) const;
    int CollectCollision(ParticleSystem* out[2]) const;
    int CollectDeath(ParticleSystem* out[2]) const;
    // Resolving references of kind 0 (birth), 1 (collision) or 2 (death); 0 for any other kind.
    int Count(int kind) const;
    // Birth emission of rows [first, end) over dt: each particle emits as the emitter of every
    // birth sub-system, on that sub-system's timeline from the particle's birth.
    void UpdateBirth(const ParticleSystemParameters& parameters, ParticleSystemRunState& runState, ParticleStore& store,
        size_t first, size_t end, float dt) const;

    static const char* GetTypeString() { return "SubModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(subEmitterBirth, "subEmitterBirth");
        transfer.Transfer(subEmitterBirth1, "subEmitterBirth1");
        transfer.Transfer(subEmitterCollision, "subEmitterCollision");
        transfer.Transfer(subEmitterCollision1, "subEmitterCollision1");
        transfer.Transfer(subEmitterDeath, "subEmitterDeath");
        transfer.Transfer(subEmitterDeath1, "subEmitterDeath1");
    }

    PPtr<ParticleSystemReference> subEmitterBirth;
    PPtr<ParticleSystemReference> subEmitterBirth1;
    PPtr<ParticleSystemReference> subEmitterCollision;
    PPtr<ParticleSystemReference> subEmitterCollision1;
    PPtr<ParticleSystemReference> subEmitterDeath;
    PPtr<ParticleSystemReference> subEmitterDeath1;
};
