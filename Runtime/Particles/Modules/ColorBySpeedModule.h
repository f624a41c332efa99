#pragma once

#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

#include <cstddef>
#include <cstdint>

class ParticleStore;

// Colour by speed: a tint on the render-time colour by the particle's speed mapped through "range".
class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule()
        : ParticleSystemModule(false)
    {
    }

    // Keeps the range at least 0.001 wide, so its scale stays finite.
    void CheckConsistency() { range.x = range.x < range.y - 0.001f ? range.x : range.y - 0.001f; }

    // Multiplies the render-time colours of rows first..end-1, held in colors[0 ..].
    void Apply(const ParticleStore& store, uint32_t* colors, size_t first, size_t end) const;

    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(gradient, "gradient");
        Vector2fTransferProxy rangeProxy {range};
        transfer.Transfer(rangeProxy, "range", 0x200000);
    }

    MinMaxGradient gradient;
    Vector2f range {0.0f, 1.0f};
};
