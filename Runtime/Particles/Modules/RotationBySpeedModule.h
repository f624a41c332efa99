#pragma once

#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

// Rotation by speed: angular speed by the particle's speed mapped through "range".
class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule()
        : ParticleSystemModule(false)
    {
    }

    // Keeps the range at least 0.001 wide by moving its upper end.
    void CheckConsistency() { range.y = range.y > range.x + 0.001f ? range.y : range.x + 0.001f; }

    void Update(ParticleStore& store, size_t first, size_t end, float randomizeRotationDirection) const;

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        TransferRotationFields(transfer, x, y, curve, separateAxes);
        Vector2fTransferProxy rangeProxy {range};
        transfer.Transfer(rangeProxy, "range", 0x200000);
    }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes = false;
    Vector2f range {0.0f, 1.0f};
};
