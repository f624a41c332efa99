// Each per-step motion module over 10,000 particles, beside a plain structure-of-arrays loop doing
// the same arithmetic on arrays of the same size: the modules' cost above the bare arithmetic is
// their branch choice, space transform and per-row random values.
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr size_t kModuleParticles = 10000;
constexpr float kModuleStep = 1.0f / 60.0f;

// The common input of the module benchmarks: a turned, moving emitter and 10,000 rows with varied
// ages, seeds and velocities. Each benchmark builds its own, so velocities changed by one module
// never reach another's run. Within a run nothing is reset between passes, and the changes
// accumulate.
struct ModuleBench
{
    ParticleSystemParameters parameters;
    ParticleSystemRunState state;
    ParticleStore store;

    ModuleBench()
    {
        // Simulating in world space while the emitter is turned about Y means that the space
        // transform is not an identity.
        parameters.moveWithTransform = false;
        state.localToWorld.SetTR(Vector3f(), AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.5f));
        // The inverse is computed from localToWorld, so it must follow any change to that matrix.
        InvertMatrixAffine(state.localToWorld, state.worldToLocal);
        state.emitterVelocity = Vector3f(0.0f, 0.0f, 1.0f);
        store.Resize(kModuleParticles);
        // Rotational speed is switched on separately from Resize; the rotation benchmark needs it.
        store.EnableRotationalSpeed();
        for (size_t i = 0; i < kModuleParticles; ++i)
        {
            // Ages cycle through 0 to 99 percent, so curves are read along their length: row 250
            // has an age of 50. The inverse lifetime of 0.5 below stands for 2 seconds.
            store.agePercent[i] = float(i % 100);
            store.inverseStartLifetime[i] = 0.5f;
            // Gives each row its own seed. The largest, 9,999 x 7,919 = 79,182,081, fits in 32
            // bits, so no two rows wrap onto the same value. BM_PlainSeededSpin uses the same
            // formula.
            store.randomSeed[i] = uint32_t(i * 7919u);
            // The mix has speeds on both sides of the clamp benchmark's limit of 2: row 1 is (1,
            // 1, 1) with a length of about 1.73, row 2 is (2, 2, 2) with about 3.46, and row 0 is
            // at rest.
            store.velocity[i] = Vector3f(float(i % 7), float(i % 5), float(i % 3));
        }
    }
};

// Arrays of the same size for the peers.
struct PlainArrays
{
    // x, y and z stand in for velocity, ax, ay and az collect results from zero, and age is a
    // fraction from 0 to 1, unlike the percentage in ModuleBench.
    std::vector<float> x, y, z, ax, ay, az, age;
    PlainArrays()
        : x(kModuleParticles, 1.0f)
        , y(kModuleParticles, 2.0f)
        , z(kModuleParticles, 3.0f)
        , ax(kModuleParticles, 0.0f)
        , ay(kModuleParticles, 0.0f)
        , az(kModuleParticles, 0.0f)
        , age(kModuleParticles, 0.5f)
    {
    }
};

void BM_ForceModuleConstant(benchmark::State& s)
{
    ModuleBench bench;
    ForceModule force;
    force.x = MinMaxCurve(1.0f);
    force.y = MinMaxCurve(-9.81f);
    force.z = MinMaxCurve(0.5f);
    for (auto _ : s)
    {
        force.Update(bench.parameters, bench.state, bench.store, 0, kModuleParticles, kModuleStep);
        // Makes the compiler treat memory as read here, so the pass's stores cannot be dropped.
        // The other loops in this group rely on it too.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ForceModuleConstant);

// The peer of the constant force and of the directional wind: one vector added times dt.
void BM_PlainAddVector(benchmark::State& s)
{
    PlainArrays a;
    // The same three values as the force module's curves. One pass adds about 0.0167, -0.1635 and
    // 0.0083.
    const float fx = 1.0f, fy = -9.81f, fz = 0.5f;
    for (auto _ : s)
    {
        for (size_t i = 0; i < kModuleParticles; ++i)
        {
            a.x[i] += fx * kModuleStep;
            a.y[i] += fy * kModuleStep;
            a.z[i] += fz * kModuleStep;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainAddVector);

void BM_VelocityModuleCurves(benchmark::State& s)
{
    ModuleBench bench;
    VelocityModule velocity;
    for (MinMaxCurve* curve : {&velocity.x, &velocity.y, &velocity.z})
    {
        // The state must be set before BuildOptimized, which works from the curve as it then
        // stands. Its result goes into isOptimized, so the flag is set only as the build reports.
        curve->minMaxState = kMinMaxCurveCurve;
        curve->isOptimized = curve->BuildOptimized();
    }
    for (auto _ : s)
    {
        velocity.Update(bench.parameters, bench.state, bench.store, 0, kModuleParticles);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VelocityModuleCurves);

// The peer: three cubics by age, turned by a 3x3 matrix, added.
void BM_PlainCubicsTurned(benchmark::State& s)
{
    PlainArrays a;
    // Stored by columns: m[0], m[1] and m[2] are what cx contributes to x, y and z. The values are
    // close to a turn about Y, like the emitter's.
    const float m[9] = {0.9f, 0.0f, -0.4f, 0.0f, 1.0f, 0.0f, 0.4f, 0.0f, 0.9f};
    for (auto _ : s)
    {
        for (size_t i = 0; i < kModuleParticles; ++i)
        {
            const float t = a.age[i];
            // Nested form evaluates a cubic with three multiplications. At t = 0.5 it gives 1.328;
            // the next two lines give 2.453 and 3.891, and ax then grows by 0.9 x 1.328 + 0.4 x
            // 3.891 = 2.75.
            const float cx = 1.0f + t * (0.5f + t * (0.25f + t * 0.125f));
            const float cy = 2.0f + t * (0.5f + t * (0.75f + t * 0.125f));
            const float cz = 3.0f + t * (1.5f + t * (0.25f + t * 0.625f));
            a.ax[i] += m[0] * cx + m[3] * cy + m[6] * cz;
            a.ay[i] += m[1] * cx + m[4] * cy + m[7] * cz;
            a.az[i] += m[2] * cx + m[5] * cy + m[8] * cz;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainCubicsTurned);

void BM_ClampVelocityModuleMagnitude(benchmark::State& s)
{
    ModuleBench bench;
    ClampVelocityModule clamp;
    clamp.magnitude = MinMaxCurve(2.0f);
    clamp.dampen = 0.5f;
    for (auto _ : s)
    {
        clamp.Update(bench.parameters, bench.state, bench.store, 0, kModuleParticles, kModuleStep);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClampVelocityModuleMagnitude);

// The peer: a length, a damped limit and a rescale per row.
void BM_PlainClampMagnitude(benchmark::State& s)
{
    PlainArrays a;
    // The damping is expressed per thirtieth of a second. Here the exponent is 0.5, so d = 1 -
    // 0.7071 = 0.2929, and two such steps halve the excess, as one step of twice the length would.
    const float d = 1.0f - std::pow(0.5f, 30.0f * kModuleStep);
    for (auto _ : s)
    {
        for (size_t i = 0; i < kModuleParticles; ++i)
        {
            const float length = std::sqrt(a.x[i] * a.x[i] + a.y[i] * a.y[i] + a.z[i] * a.z[i]);
            // Only rows above the limit move, and only part of the way. The starting vector (1, 2,
            // 3) has a length of 3.742 and becomes 3.742 x 0.7071 + 2 x 0.2929 = 3.232. As the
            // result is stored back, later passes approach 2.
            const float limited = 2.0f < length ? length * (1.0f - d) + 2.0f * d : length;
            // The threshold avoids dividing by a zero length; such a row is scaled to zero.
            const float k = length > 1e-5f ? limited / length : 0.0f;
            a.x[i] *= k;
            a.y[i] *= k;
            a.z[i] *= k;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainClampMagnitude);

void BM_RotationModuleConstant(benchmark::State& s)
{
    ModuleBench bench;
    RotationModule rotation;
    rotation.curve = MinMaxCurve(2.0f);
    for (auto _ : s)
    {
        rotation.Update(bench.store, 0, kModuleParticles, 0.5f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RotationModuleConstant);

// The peer of the rotation modules: each row's seeded sign draw, then the spin added.
void BM_PlainSeededSpin(benchmark::State& s)
{
    PlainArrays a;
    std::vector<uint32_t> seeds(kModuleParticles);
    for (size_t i = 0; i < kModuleParticles; ++i)
        seeds[i] = uint32_t(i * 7919u);
    for (auto _ : s)
    {
        for (size_t i = 0; i < kModuleParticles; ++i)
        {
            // Unsigned arithmetic wraps, which the generator depends on. Of its four state words,
            // the first output needs just the first, x, and the fourth, w, so the two between are
            // folded into one expression and never stored.
            const uint32_t x = seeds[i] + 12345u;
            const uint32_t w = ((x * 1812433253u + 1u) * 1812433253u + 1u) * 1812433253u + 1u;
            const uint32_t t = x ^ (x << 11);
            const uint32_t r = w ^ (w >> 19) ^ t ^ (t >> 8);
            // Keeps the low 23 bits and divides by their maximum, giving a value from 0 to 1 with
            // both ends included.
            const float value = float(r & 0x7FFFFFu) * (1.0f / 8388607.0f);
            // The sign depends on the seed alone, so a row spins the same way in every pass: above
            // 0.5 it gains 2, otherwise it loses 2.
            a.az[i] += (0.5f < value ? 1.0f : -1.0f) * 2.0f;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainSeededSpin);

void BM_InheritVelocityModuleCurrent(benchmark::State& s)
{
    ModuleBench bench;
    InheritVelocityModule inherit;
    // The velocity to inherit is the emitterVelocity set in ModuleBench, 1 along z.
    inherit.m_Mode = 1;
    for (auto _ : s)
    {
        inherit.Update(bench.parameters, bench.state, bench.store, 0, kModuleParticles);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InheritVelocityModuleCurrent);

void BM_ExternalForcesModuleDirectional(benchmark::State& s)
{
    ModuleBench bench;
    WindZoneRecord zone;
    zone.direction = Vector3f(1.0f, 0.0f, 0.0f);
    zone.strength = 2.0f;
    // The zone reaches the module through the run state, so it is added before the loop. With one
    // directional zone the peer is BM_PlainAddVector.
    bench.state.windZones.push_back(zone);
    ExternalForcesModule wind;
    for (auto _ : s)
    {
        wind.Update(bench.parameters, bench.state, bench.store, 0, kModuleParticles, kModuleStep);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ExternalForcesModuleDirectional);
} // namespace
