#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstddef>

class Matrix4x4f;
class ParticleStore;
struct ParticleSystemParameters;
struct ParticleSystemRunState;

// Velocity over lifetime: a velocity by normalized age added to the particles' animated velocity.
class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule()
        : ParticleSystemModule(false)
    {
    }

    // Adds the curves' velocity at each row's age to the animated velocity of rows [first, end).
    void Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
        ParticleStore& store, size_t first, size_t end) const;
    // Adds to every row the displacement the curves produced from birth to its age, and the
    // velocity at that age.
    void ApplyClosedForm(
        const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState, ParticleStore& store) const;
    // The displacement range within maxLifetime, in the emitter's space.
    void GetBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& worldToEmitter, float maxLifetime) const;

    static const char* GetTypeString() { return "VelocityModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
};
