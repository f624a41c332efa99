#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstdint>

// Adds the emitter's velocity (at birth or current) scaled by a curve over normalized age.
class InheritVelocityModule : public ParticleSystemModule
{
public:
    InheritVelocityModule()
        : ParticleSystemModule(false)
    {
    }

    static const char* GetTypeString() { return "InheritVelocityModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Mode, "m_Mode");
        transfer.Transfer(m_Curve, "m_Curve");
    }

    int32_t m_Mode = 0; // 0 the emitter velocity at birth, 1 the current one
    MinMaxCurve m_Curve;
};
