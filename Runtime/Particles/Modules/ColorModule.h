#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleStore;

// Colour over lifetime: a tint on the render-time colour by normalized age.
class ColorModule : public ParticleSystemModule
{
public:
    ColorModule()
        : ParticleSystemModule(false)
    {
    }

    // Multiplies the render-time colours of rows first..end-1, held in colors[0 ..].
    void Apply(const ParticleStore& store, uint32_t* colors, size_t first, size_t end) const;

    static const char* GetTypeString() { return "ColorModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(gradient, "gradient");
    }

    MinMaxGradient gradient;
};
