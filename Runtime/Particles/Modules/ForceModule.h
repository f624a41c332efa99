#pragma once

#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

// Force over lifetime: an acceleration per axis by normalized age, in world or emitter axes.
class ForceModule : public ParticleSystemModule
{
public:
    ForceModule()
        : ParticleSystemModule(false)
    {
    }

    static const char* GetTypeString() { return "ForceModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    // Never reseeded; only randomizePerFrame draws from it.
    XorShiftRandom random;
};
