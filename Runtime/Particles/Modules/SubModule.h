#pragma once

#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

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
