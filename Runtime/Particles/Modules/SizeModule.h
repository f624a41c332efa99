#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleStore;

// Size over lifetime: a factor on the render-time size by normalized age.
class SizeModule : public ParticleSystemModule
{
public:
    SizeModule()
        : ParticleSystemModule(false)
    {
    }

    // Multiplies the render-time sizes of rows first..end-1, held in sizes[0 ..].
    void Apply(const ParticleStore& store, float* sizes, size_t first, size_t end) const;

    static const char* GetTypeString() { return "SizeModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
    }

    MinMaxCurve curve;
};
