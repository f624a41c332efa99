#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

// The fields both rotation modules store first: "x", "y", "curve" (z, or every axis without
// separate axes) and "separateAxes", aligned.
template<class TransferFunction>
void TransferRotationFields(TransferFunction& transfer, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& curve, bool& separateAxes)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(curve, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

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
        TransferRotationFields(transfer, x, y, curve, separateAxes);
    }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes = false;
};
