/*
 * Gives new particles their starting values and opens each step for living ones. StartBatch
 * appends rows for an emission batch, StartRows fills rows that already exist, and FillTemplates
 * completes templates for which a caller set only some fields. All three draw from the module's
 * one generator, so the number and order of draws are part of the result. Update adds gravity and
 * clears the per-step velocities, so it must come before the modules that add to them.
 */
#include "Runtime/Particles/Modules/InitialModule.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Particles/EmissionBatch.h"
#include "Runtime/Particles/Modules/ParticleColor32.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/ParticleEmitParams.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"

#include <algorithm>
#include <atomic>
#include <bit>

namespace
{
// Update jobs of several systems may ask at once; the exchange lets exactly one of them warn.
std::atomic<bool> s_GravityWarningLogged {false};

const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);

// One step below the float nearest 1e-8: a smaller squared step of gravity is not applied.
const float kNegligibleGravityStep = std::bit_cast<float>(0x322BCC76u);

// With a setting of 0.3, draws above 0.3 turn the normal way and about 30% of particles are
// mirrored. The sign comes from the particle's seed, so it uses up no draw of the module's
// generator.
float RotationSign(uint32_t seed, float randomizeRotationDirection)
{
    return Random01FromSeed(seed + kRotationSignSalt) > randomizeRotationDirection ? 1.0f : -1.0f;
}
} // namespace

void InitialModule::ResetSeed(const ParticleSystemParameters& parameters)
{
    random.Seed(SystemOrAutoRandomSeed(parameters.randomSeed));
}

void InitialModule::CheckConsistency()
{
    // The lower limit keeps the lifetime scalar above zero, as lifetimes are later divided by.
    ClampCurveScalar(startLifetime, 0.05f, 100000.0f);
    startSize.scalar = std::max(startSize.scalar, 0.0f);
    // The polynomial branches in CurveBranch.h do not read the scalar, so the fast form must be
    // rebuilt once the scalar has changed.
    startSize.isOptimized = startSize.BuildOptimized();
    maxNumParticles = std::max(maxNumParticles, 0);
    randomizeRotationDirection = std::clamp(randomizeRotationDirection, 0.0f, 1.0f);
}

Vector3f InitialModule::GetGravity(
    const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState) const
{
    // Leaving early also means a system without gravity never looks up physics or triggers the
    // warning.
    if (gravityModifier == 0.0f)
        return Vector3f();
    Vector3f gravity = kDefaultGravity;
    if (const IPhysics* physics = GetIPhysics())
        gravity = physics->GetGravity();
    else if (!s_GravityWarningLogged.exchange(true))
        RADIR_LOG_WARNING("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a "
                          "default value for gravity. Disable stripping in Player Settings to fix this.");
    gravity = gravity * gravityModifier;
    // Local-space velocities need gravity in the emitter's axes, otherwise a tilted emitter would
    // make its particles fall sideways.
    if (parameters.moveWithTransform)
        gravity = runState.worldToLocal.MultiplyVector3(gravity);
    return gravity;
}

void InitialModule::Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
    ParticleStore& store, size_t first, size_t end, float dt, bool spinModulesEnabled) const
{
    const Vector3f step = GetGravity(parameters, runState) * dt;
    Vector3f* velocity = store.velocity.data();
    // The test is on the squared length: a modifier of 1 with a dt of 0.02 gives a step of 0.1962
    // and a square of about 0.038, which is applied. A modifier of 0 gives a zero step and skips
    // the loop.
    if (SqrMagnitude(step) > kNegligibleGravityStep)
    {
        for (size_t i = first; i < end; ++i)
        {
            velocity[i].x += step.x;
            velocity[i].y += step.y;
            velocity[i].z += step.z;
        }
    }
    // Modules such as InheritVelocityModule add to this velocity each step, so without the reset
    // their contributions would pile up from step to step.
    std::fill(store.animatedVelocity.data() + first, store.animatedVelocity.data() + end, Vector3f());
    // With the spin modules off, the stored rotational speeds are left as they are instead of
    // being zeroed.
    if (!store.hasRotationalSpeed || !spinModulesEnabled)
        return;
    for (size_t i = first; i < end; ++i)
        store.rotationalSpeedZ[i] = 0.0f;
    if (store.has3DRotation)
    {
        for (size_t i = first; i < end; ++i)
        {
            store.rotationalSpeedX[i] = 0.0f;
            store.rotationalSpeedY[i] = 0.0f;
        }
    }
}

// The fields every new particle gets the same way, whichever entry point made it.
void InitialModule::FillCommonFields(const ParticleSystemRunState& runState, ParticleStore& store, size_t i) const
{
    store.animatedVelocity[i] = Vector3f();
    if (store.hasRotationalSpeed)
    {
        store.rotationalSpeedZ[i] = 0.0f;
        if (store.has3DRotation)
        {
            store.rotationalSpeedX[i] = 0.0f;
            store.rotationalSpeedY[i] = 0.0f;
        }
    }
    // Captured once at birth; the birth mode of InheritVelocityModule reads it for the rest of the
    // particle's life.
    if (store.hasEmitterVelocity)
        store.emitterVelocity[i] = runState.emitterVelocity;
    if (store.hasAxisOfRotation)
        store.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int channel = 0; channel < store.extraChannelCount; ++channel)
        store.extraChannels[channel][i] = 0.0f;
}

void InitialModule::StartBatch(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
    ParticleStore& store, const EmissionBatch& batch)
{
    // Start curves are read at the birth time as a fraction of the system's length, not at the
    // particle's age.
    const float t = batch.birthTime / parameters.lengthInSec;
    const Matrix4x4f& emitterMatrix = parameters.moveWithTransform ? Matrix4x4f::identity : runState.localToWorld;
    // Room for the whole batch is reserved up front because the loop grows the store one row at a
    // time. A negative count reserves nothing extra, and the loop does not run.
    store.Reserve(ParticleStore::RoundUpToRowBlock(store.Count() + size_t(std::max(batch.count, 0))));
    for (int32_t i = 0; i < batch.count; ++i)
    {
        // These four draws happen even for a particle that is dropped below, while its seed is
        // drawn only if it survives. Moving any of them changes every later particle of the run.
        const uint32_t colorByte = random.NextByte();
        const float sizeFraction = random.NextFloat();
        const float lifetimeFraction = random.NextFloat();
        const float rotationFraction = random.NextFloat();
        const float lifetime = std::max(startLifetime.Evaluate(t, lifetimeFraction), 0.0f);
        // Rate particles were born spread over the sub-step, burst particles at its end.
        const float age = i < batch.rateCount ? batch.age + (float(i) + batch.carry) * batch.spacing : batch.age;
        // With batch.age 0, carry 0.5 and spacing 0.1, rate particle 2 is already 0.25 s old, so a
        // lifetime of 0.2 s ends before the particle appears and it gets no row. Zero lifetimes
        // are caught here too, which protects the divisions by lifetime below.
        const float remaining = lifetime - age;
        if (remaining <= 0.0f)
            continue;

        const uint32_t seed = random.Next();
        const float sign = RotationSign(seed, randomizeRotationDirection);
        const size_t row = store.Count();
        store.Resize(row + 1);
        store.randomSeed[row] = seed;
        store.position[row] = emitterMatrix.GetPosition();
        store.velocity[row] = emitterMatrix.GetAxisZ();
        // A lifetime of 2 s with 1.5 s remaining gives 25.
        store.agePercent[row] = (1.0f - remaining / lifetime) * 100.0f;
        store.inverseStartLifetime[row] = 1.0f / lifetime;
        store.color[row] = UnpackColor32(startColor.Evaluate(t, colorByte));
        store.size[row] = std::max(startSize.Evaluate(t, sizeFraction), 0.0f);
        // All three axes share one fraction and one sign, so a mirrored particle is mirrored on
        // every axis.
        store.rotationZ[row] = sign * startRotation.Evaluate(t, rotationFraction);
        if (store.has3DRotation)
        {
            store.rotationX[row] = sign * startRotationX.Evaluate(t, rotationFraction);
            store.rotationY[row] = sign * startRotationY.Evaluate(t, rotationFraction);
        }
        FillCommonFields(runState, store, row);
    }
}

// The rows from first to the end of the store must already exist. Unlike in StartBatch, every row
// starts at age 0 and none is dropped, however short its lifetime.
void InitialModule::StartRows(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
    ParticleStore& store, size_t first, const Matrix4x4f& emitterMatrix, float systemTime)
{
    const float t = systemTime / parameters.lengthInSec;
    const Vector3f axis = emitterMatrix.GetAxisZ();
    const float axisLength = Magnitude(axis);
    // The velocity is a unit vector whatever the emitter's scale; an axis scaled down to almost
    // nothing gives zero velocity instead of a division by zero.
    const Vector3f direction = axisLength > 1e-5f ? axis / axisLength : Vector3f();
    const Vector3f origin = emitterMatrix.GetPosition();
    for (size_t i = first; i < store.Count(); ++i)
    {
        // The draw order is part of what makes a run reproducible.
        const uint32_t colorByte = random.NextByte();
        const float sizeFraction = random.NextFloat();
        const float lifetimeFraction = random.NextFloat();
        const float rotationFraction = random.NextFloat();
        // The seed is drawn for every row here, so each one uses exactly five draws.
        const uint32_t seed = random.Next();

        const float lifetime = startLifetime.Evaluate(t, lifetimeFraction);
        const float sign = RotationSign(seed, randomizeRotationDirection);
        store.position[i] = origin;
        store.velocity[i] = direction;
        store.color[i] = UnpackColor32(startColor.Evaluate(t, colorByte));
        store.size[i] = std::max(startSize.Evaluate(t, sizeFraction), 0.0f);
        store.randomSeed[i] = seed;
        store.agePercent[i] = 0.0f;
        // The fallback is 1 / 1e-5, so zero or negative lifetimes act as 0.00001 s and the inverse
        // stays finite and positive.
        store.inverseStartLifetime[i] = lifetime > 1e-5f ? 1.0f / lifetime : 100000.0f;
        store.rotationZ[i] = sign * startRotation.Evaluate(t, rotationFraction);
        if (store.has3DRotation)
        {
            // The store can have the x and y columns while this module's 3D rotation is off; they
            // still need a value, so they get zero.
            store.rotationX[i] = rotation3D ? sign * startRotationX.Evaluate(t, rotationFraction) : 0.0f;
            store.rotationY[i] = rotation3D ? sign * startRotationY.Evaluate(t, rotationFraction) : 0.0f;
        }
        FillCommonFields(runState, store, i);
    }
}

// Each unset field is filled for all templates before the next field starts, so the draws run
// through all rotations, then sizes, colours, seeds and lifetimes. Setting one of these fields in
// the overrides removes its draws and shifts the later ones. There is no system time here, so
// start curves are read at 0.
void InitialModule::FillTemplates(const ParticleEmitParams& overrides, ParticleTemplate* templates, size_t count,
    const Matrix4x4f& emitterMatrix, const ParticleStore& store)
{
    const auto forEach = [&](auto&& fill)
    {
        for (size_t i = 0; i < count; ++i)
            fill(templates[i]);
    };
    if (!overrides.positionSet)
        forEach([&](ParticleTemplate& p) { p.position = emitterMatrix.GetPosition(); });
    if (!overrides.velocitySet)
        forEach([&](ParticleTemplate& p) { p.velocity = emitterMatrix.GetAxisZ(); });
    if (!overrides.axisOfRotationSet && store.hasAxisOfRotation)
        forEach([&](ParticleTemplate& p) { p.axisOfRotation = Vector3f(0.0f, 0.0f, 1.0f); });
    if (!overrides.rotationSet)
    {
        forEach(
            [&](ParticleTemplate& p)
            {
                // With 3D rotation a template takes four draws: this z is replaced by the one from
                // the fourth. Leaving out the first draw would change every value drawn after it.
                p.rotation = Vector3f(0.0f, 0.0f, startRotation.Evaluate(0.0f, random.NextFloat()));
                if (store.has3DRotation)
                {
                    p.rotation.x = startRotationX.Evaluate(0.0f, random.NextFloat());
                    p.rotation.y = startRotationY.Evaluate(0.0f, random.NextFloat());
                    p.rotation.z = startRotation.Evaluate(0.0f, random.NextFloat());
                }
            });
    }
    if (!overrides.rotationalSpeedSet)
        forEach([&](ParticleTemplate& p) { p.rotationalSpeed = Vector3f(); });
    if (!overrides.sizeSet)
        forEach([&](ParticleTemplate& p) { p.size = std::max(startSize.Evaluate(0.0f, random.NextFloat()), 0.0f); });
    if (!overrides.colorSet)
        forEach([&](ParticleTemplate& p) { p.color = UnpackColor32(startColor.Evaluate(0.0f, random.NextByte())); });
    // The seed feeds the salted per-particle draws of the other modules, such as the force
    // fractions, so each template needs its own.
    if (!overrides.randomSeedSet)
        forEach([&](ParticleTemplate& p) { p.randomSeed = random.Next(); });
    if (overrides.startLifetimeSet)
    {
        // A given lifetime gets the floor drawn lifetimes get, so no particle lives 0 s.
        forEach(
            [&](ParticleTemplate& p)
            {
                p.startLifetime = std::max(overrides.particle.startLifetime, 1e-5f);
                p.lifetime = p.startLifetime;
            });
    }
    else
    {
        forEach(
            [&](ParticleTemplate& p)
            {
                // The floor keeps the inverse lifetime at 100000 or less, the same limit StartRows
                // applies.
                p.startLifetime = std::max(startLifetime.Evaluate(0.0f, random.NextFloat()), 1e-5f);
                p.lifetime = p.startLifetime;
            });
    }
}
