#pragma once

#include "Runtime/Particles/Modules/MinMaxCurve.h"
#include "Runtime/Particles/Modules/MinMaxGradient.h"

// Base of the seventeen module records of a particle system. A module serializes "enabled" first
// (one byte, then aligned to 4) and its own fields after it; assignment copies every field, the
// enabled flag included. Disabled modules are skipped in every stage of the system except those
// that always run (the system's module order).
//
// Threads: written on the main thread only; read by the system's update job and, for the eight
// modules shared with render jobs, by render jobs holding the particle store.
class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabledByDefault)
        : enabled(enabledByDefault)
    {
    }
    ParticleSystemModule(const ParticleSystemModule&) = default;
    ParticleSystemModule& operator=(const ParticleSystemModule&) = default;
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }

    bool enabled;
};

// The type-tree read's stored version check, answered "no" by the other transfer kinds.
template<class TransferFunction> bool IsStoredVersionAtMost(TransferFunction& transfer, int version)
{
    if constexpr (requires { transfer.IsStoredVersionAtMost(version); })
        return transfer.IsStoredVersionAtMost(version);
    else
        return false;
}

// The per-axis curves "x", "y" and "z" that several modules store in that order.
template<class TransferFunction> void TransferAxisCurves(TransferFunction& transfer, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
}

// Clamps a curve's scalar and rebuilds its fast forms, as the modules' consistency checks do.
inline void ClampCurveScalar(MinMaxCurve& curve, float low, float high)
{
    curve.scalar = curve.scalar < low ? low : (curve.scalar > high ? high : curve.scalar);
    curve.isOptimized = curve.BuildOptimized();
}
