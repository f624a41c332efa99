#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

// The engine's wind zones acting on the particles, scaled by a multiplier.
class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule()
        : ParticleSystemModule(false)
    {
    }

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }

    float multiplier = 1.0f;
};
