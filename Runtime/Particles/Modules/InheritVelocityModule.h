#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstddef>

class ParticleStore;
struct ParticleSystemParameters;
struct ParticleSystemRunState;

#include <cstdint>

// Adds the emitter's velocity (at birth or current) scaled by a curve over normalized age.
class InheritVelocityModule : public ParticleSystemModule
{
public:
    InheritVelocityModule()
        : ParticleSystemModule(false)
    {
    }

    // Adds the emitter's velocity (current, or at birth for curve multipliers) times the
    // multiplier at each row's age to the animated velocity of rows [first, end). Constant
    // multipliers of the birth mode were applied once at spawning instead.
    void Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
        ParticleStore& store, size_t first, size_t end) const;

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
