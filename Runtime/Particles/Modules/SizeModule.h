#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

// Size over lifetime: a factor on the render-time size by normalized age.
class SizeModule : public ParticleSystemModule
{
public:
    SizeModule()
        : ParticleSystemModule(false)
    {
    }

    static const char* GetTypeString() { return "SizeModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
    }

    MinMaxCurve curve;
};
