#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

// Rotation over lifetime: angular speed by normalized age, per axis or about z only.
class RotationModule : public ParticleSystemModule
{
public:
    RotationModule()
        : ParticleSystemModule(false)
    {
    }

    static const char* GetTypeString() { return "RotationModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(curve, "curve");
        transfer.Transfer(separateAxes, "separateAxes");
        transfer.Align();
    }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes = false;
};
