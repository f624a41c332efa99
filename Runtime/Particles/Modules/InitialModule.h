#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleStore;
struct EmissionBatch;
class Matrix4x4f;
struct ParticleEmitParams;
struct ParticleSystemParameters;
struct ParticleSystemRunState;
struct ParticleTemplate;

// Start values of new particles, the gravity modifier and the particle limit. The system runs it
// whatever its enabled flag says; the flag is written as true.
class InitialModule : public ParticleSystemModule
{
public:
    InitialModule()
        : ParticleSystemModule(true)
    {
    }

    // Seeds the generator from the system's "randomSeed", or the next automatic seed when it is 0.
    void ResetSeed(const ParticleSystemParameters& parameters);
    void CheckConsistency();

    // The gravity acceleration in the system's simulation space; (0, 0, 0) without a modifier.
    Vector3f GetGravity(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState) const;
    // The per-step work on rows [first, end): gravity, and the animated velocity and spin that
    // other modules add afresh each step cleared.
    void Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
        ParticleStore& store, size_t first, size_t end, float dt, bool spinModulesEnabled) const;
    // Appends the particles of one procedural emission batch that are still alive, at their ages.
    // A particle already past its lifetime gets no row and only four draws.
    void StartBatch(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
        ParticleStore& store, const EmissionBatch& batch);
    // Start values for the rows [first, count) the caller has just appended, at cycle time
    // systemTime. Five draws per particle: colour byte, size, lifetime, rotation, seed.
    void StartRows(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
        ParticleStore& store, size_t first, const Matrix4x4f& emitterMatrix, float systemTime);
    // Completes script emit records at normalized time 0: every field the script did not give.
    // The draws go group by group over all templates.
    void FillTemplates(const ParticleEmitParams& overrides, ParticleTemplate* templates, size_t count,
        const Matrix4x4f& emitterMatrix, const ParticleStore& store);

    static const char* GetTypeString() { return "InitialModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotationX;
    MinMaxCurve startRotationY;
    MinMaxCurve startRotation;
    float randomizeRotationDirection = 0.0f;
    float gravityModifier = 0.0f;
    // Read from version 1 data only; the system turns a positive value into an enabled
    // inherit-velocity module.
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    bool rotation3D = false;
    XorShiftRandom random;

private:
    void FillCommonFields(const ParticleSystemRunState& runState, ParticleStore& store, size_t i) const;
};

template<class TransferFunction> void InitialModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    enabled = true;
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotationX, "startRotationX");
    transfer.Transfer(startRotationY, "startRotationY");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(randomizeRotationDirection, "randomizeRotationDirection");
    transfer.Transfer(gravityModifier, "gravityModifier");
    if (IsStoredVersionAtMost(transfer, 1))
        transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
    transfer.Transfer(rotation3D, "rotation3D");
    transfer.Align();
}
