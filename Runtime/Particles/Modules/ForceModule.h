#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstddef>

class Matrix4x4f;
class ParticleStore;
struct ParticleSystemParameters;
struct ParticleSystemRunState;

// Force over lifetime: an acceleration per axis by normalized age, in world or emitter axes.
class ForceModule : public ParticleSystemModule
{
public:
    ForceModule()
        : ParticleSystemModule(false)
    {
    }

    // Adds one step's force to the velocity of rows [first, end). With randomizePerFrame every row
    // draws three fresh fractions from the module's own generator.
    void Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
        ParticleStore& store, size_t first, size_t end, float dt);
    // Adds to every row the velocity and position the force produced from birth to its age.
    void IntegrateAnalytic(
        const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState, ParticleStore& store) const;
    // The largest displacement the force can cause within maxLifetime, in the simulation space.
    void GetBounds(float maxLifetime, const Matrix4x4f& worldToLocal, Vector3f& low, Vector3f& high) const;

    static const char* GetTypeString() { return "ForceModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    // Never reseeded; only randomizePerFrame draws from it.
    XorShiftRandom random;
};
