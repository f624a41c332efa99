/*
 * Adds a velocity that depends on normalized age to the particles, either one update at a time or
 * in closed form from birth. The stepwise path adds to the animated velocity alone, while the
 * closed form also adds the integrated displacement to the position. Both draw the random
 * fractions from the particle's own seed, so a particle keeps the same curve between its limits
 * for life. Bounds come from the range of the same integrals.
 */
#include "Runtime/Particles/Modules/VelocityModule.h"

#include "Runtime/CoreServices/Math/Geometry/MinMaxAABB.h"
#include "Runtime/Particles/Modules/CurveBranch.h"
#include "Runtime/Particles/Modules/MinMaxCurveIntegral.h"
#include "Runtime/Particles/Modules/ParticleModuleSpace.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

namespace
{
struct AxisFractions
{
    float x, y, z;
};

// One generator seeded per particle gives the three fractions in the order x, y, z. Changing that
// order or the salt would move existing seeds to other velocities.
AxisFractions VelocityFractions(uint32_t seed)
{
    XorShiftRandom random = XorShiftRandom::Seeded(seed + kVelocitySalt);
    const float x = random.NextFloat();
    const float y = random.NextFloat();
    return {x, y, random.NextFloat()};
}
} // namespace

void VelocityModule::Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
    ParticleStore& store, size_t first, size_t end) const
{
    const ParticleModuleSpace space
        = GetSpaceTransform(!parameters.moveWithTransform, inWorldSpace, runState.localToWorld, runState.worldToLocal);
    // Constant curves give one vector for every row.
    if (x.minMaxState == kMinMaxCurveConstant && y.minMaxState == kMinMaxCurveConstant
        && z.minMaxState == kMinMaxCurveConstant)
    {
        // The vector is turned into the system's space once, ahead of the loop, as it does not
        // depend on the row.
        Vector3f v(x.scalar, y.scalar, z.scalar);
        if (space.applies)
            v = space.toSystem.MultiplyVector3(v);
        for (size_t i = first; i < end; ++i)
            store.animatedVelocity[i] += v;
        return;
    }
    // Single optimized curves are their max polynomials, with no random values to draw.
    const auto isPolynomial = [](const MinMaxCurve& c) { return c.minMaxState == kMinMaxCurveCurve && c.isOptimized; };
    if (isPolynomial(x) && isPolynomial(y) && isPolynomial(z))
    {
        for (size_t i = first; i < end; ++i)
        {
            const float t = store.agePercent[i] * 0.01f;
            Vector3f v(x.maxPolynomial.Evaluate(t), y.maxPolynomial.Evaluate(t), z.maxPolynomial.Evaluate(t));
            if (space.applies)
                v = space.toSystem.MultiplyVector3(v);
            store.animatedVelocity[i] += v;
        }
        return;
    }
    // Seeding a generator for every row is skipped when no axis is in a random state; one random
    // axis is enough to draw all three fractions.
    const bool random = IsRandomState(x) || IsRandomState(y) || IsRandomState(z);
    for (size_t i = first; i < end; ++i)
    {
        const float t = store.agePercent[i] * 0.01f;
        const AxisFractions r = random ? VelocityFractions(store.randomSeed[i]) : AxisFractions {0.0f, 0.0f, 0.0f};
        Vector3f v(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        if (space.applies)
            v = space.toSystem.MultiplyVector3(v);
        store.animatedVelocity[i] += v;
    }
}

void VelocityModule::ApplyClosedForm(
    const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState, ParticleStore& store) const
{
    const ParticleModuleSpace space
        = GetSpaceTransform(!parameters.moveWithTransform, inWorldSpace, runState.localToWorld, runState.worldToLocal);
    // One axis without the optimized form makes all three integrals use the general one.
    const bool polynomial = x.isOptimized && y.isOptimized && z.isOptimized;
    MinMaxCurveIntegral ix, iy, iz;
    ix.Build(x, polynomial, MinMaxCurveIntegral::kIntegral);
    iy.Build(y, polynomial, MinMaxCurveIntegral::kIntegral);
    iz.Build(z, polynomial, MinMaxCurveIntegral::kIntegral);
    for (size_t i = 0; i < store.Count(); ++i)
    {
        const float t = store.agePercent[i] * 0.01f;
        const AxisFractions r = VelocityFractions(store.randomSeed[i]);
        // The integral runs over normalized age, so it is scaled by the lifetime in seconds. A
        // constant 2 at half of a 5 second life integrates to 1, and 1 / 0.2 = 5 units, the same
        // as 2 units per second for 2.5 seconds.
        Vector3f p
            = Vector3f(ix.Evaluate(t, r.x), iy.Evaluate(t, r.y), iz.Evaluate(t, r.z)) / store.inverseStartLifetime[i];
        Vector3f v(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        if (space.applies)
        {
            p = space.toSystem.MultiplyVector3(p);
            v = space.toSystem.MultiplyVector3(v);
        }
        store.position[i] += p;
        store.animatedVelocity[i] += v;
    }
}

// The integral ranges are per unit of normalized age, so maxLifetime scales them to distances: a
// range of -1..2 with a lifetime of 3 spans -3..6.
void VelocityModule::GetBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& worldToEmitter, float maxLifetime) const
{
    const std::pair<float, float> rx = x.GetIntegralRange();
    const std::pair<float, float> ry = y.GetIntegralRange();
    const std::pair<float, float> rz = z.GetIntegralRange();
    MinMaxAABB box(
        Vector3f(rx.first, ry.first, rz.first) * maxLifetime, Vector3f(rx.second, ry.second, rz.second) * maxLifetime);
    if (inWorldSpace)
    {
        Matrix4x4f rotation = worldToEmitter;
        // Displacements are directions, so the translation is cleared and the emitter's position
        // does not shift the box.
        rotation[12] = rotation[13] = rotation[14] = 0.0f;
        MinMaxAABB turned;
        TransformMinMaxAABB(box, rotation, turned);
        box = turned;
    }
    low = box.m_Min;
    high = box.m_Max;
}
