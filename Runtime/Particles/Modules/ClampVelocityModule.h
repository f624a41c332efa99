#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstddef>

class ParticleStore;
struct ParticleSystemParameters;
struct ParticleSystemRunState;

#include <algorithm>

// Limits particle speed per axis or by magnitude, damping the excess.
class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule()
        : ParticleSystemModule(false)
    {
    }

    void CheckConsistency()
    {
        dampen = std::clamp(dampen, 0.0f, 1.0f);
        for (MinMaxCurve* limit : {&x, &y, &z, &magnitude})
        {
            limit->scalar = std::max(limit->scalar, 0.0f);
            limit->isOptimized = limit->BuildOptimized();
        }
    }

    // Pulls the total velocity of rows [first, end) toward the limits by the share of the excess
    // that dampen removes in dt, changing only the velocity.
    void Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
        ParticleStore& store, size_t first, size_t end, float dt) const;

    static const char* GetTypeString() { return "ClampVelocityModule"; }
    // The stored order of the two flags differs from their order here.
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    float dampen = 1.0f;
};
