#pragma once

#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

#include <cstddef>
#include <cstdint>

class ParticleStore;

// Size by speed: a factor on the render-time size by the particle's speed mapped through "range".
class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule()
        : ParticleSystemModule(false)
    {
    }

    // Keeps the range at least 0.001 wide by moving its lower end.
    void CheckConsistency() { range.x = range.x < range.y - 0.001f ? range.x : range.y - 0.001f; }

    // Multiplies the render-time sizes of rows first..end-1, held in sizes[0 ..].
    void Apply(const ParticleStore& store, float* sizes, size_t first, size_t end) const;

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
        Vector2fTransferProxy rangeProxy {range};
        transfer.Transfer(rangeProxy, "range", 0x200000);
    }

    MinMaxCurve curve;
    Vector2f range {0.0f, 1.0f};
};
