#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

// Velocity over lifetime: a velocity by normalized age added to the particles' animated velocity.
class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule()
        : ParticleSystemModule(false)
    {
    }

    static const char* GetTypeString() { return "VelocityModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
};
