#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

// Colour over lifetime: a tint on the render-time colour by normalized age.
class ColorModule : public ParticleSystemModule
{
public:
    ColorModule()
        : ParticleSystemModule(false)
    {
    }

    static const char* GetTypeString() { return "ColorModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(gradient, "gradient");
    }

    MinMaxGradient gradient;
};
