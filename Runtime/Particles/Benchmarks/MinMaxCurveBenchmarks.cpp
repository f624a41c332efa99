// MinMaxCurve evaluation for 10,000 particles per parameter state, beside AnimationCurve::Evaluate
// of the same keys; XorShiftRandom beside std::mt19937 for 10^6 draws.
#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Particles/Modules/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
// Times curve evaluation and random number generation in batches, so that the loop overhead is
// spread over many items. The curve benchmarks share one fixed set of ages and random values,
// built on first use, and build their curves before the timed loop. Each batch is summed and the
// sum handed to DoNotOptimize, which keeps the compiler from removing the work. The item counts
// let the library report rates per particle or per draw.
constexpr int kParticles = 10000;
constexpr int kDraws = 1000000;

struct ParticleInputs
{
    std::vector<float> ages;
    std::vector<float> randoms;
};

const ParticleInputs& Inputs()
{
    // A function-local static is built once, and the fixed seed gives every benchmark the same
    // particles in each run.
    static const ParticleInputs inputs = []
    {
        RunStartupCallbacks();
        ParticleInputs made;
        XorShiftRandom random = XorShiftRandom::Seeded(7);
        for (int i = 0; i < kParticles; ++i)
        {
            made.ages.push_back(random.NextFloat());
            made.randoms.push_back(Random01FromSeed(random.Next()));
        }
        return made;
    }();
    return inputs;
}

// Three keys make the fast form; five do not.
AnimationCurve CurveWithKeys(int count)
{
    std::vector<Keyframe> keys;
    for (int i = 0; i < count; ++i)
    {
        // Key times run evenly from 0 to 1, so count must be at least 2. Three keys lie at 0, 0.5
        // and 1 with values -1, 1 and 3; five keys take the values -1, 1, 3, 0 and 2.
        Keyframe key(float(i) / float(count - 1), float((i * 7) % 5) - 1.0f);
        key.inSlope = key.outSlope = 0.5f * float(i);
        keys.push_back(key);
    }
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

MinMaxCurve CurveInState(int16_t state, int keyCount)
{
    MinMaxCurve curve;
    curve.minMaxState = state;
    curve.scalar = 2.0f;
    curve.maxCurve = CurveWithKeys(keyCount);
    curve.minCurve = CurveWithKeys(keyCount);
    // Comes last, after the state and both curves are set, and its result is stored as the flag
    // for the fast form. Both curves hold the same keys.
    curve.isOptimized = curve.BuildOptimized();
    return curve;
}

void EvaluateParticles(benchmark::State& state, const MinMaxCurve& curve)
{
    // Fetched before the timed loop, so building the inputs on the first call is not measured.
    const ParticleInputs& inputs = Inputs();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kParticles; ++i)
            sum += curve.Evaluate(inputs.ages[size_t(i)], inputs.randoms[size_t(i)]);
        benchmark::DoNotOptimize(sum);
    }
    // One iteration counts as 10,000 items: an iteration of 50 microseconds is reported as 200
    // million items per second.
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_MinMaxCurve_Constant(benchmark::State& state)
{
    EvaluateParticles(state, CurveInState(kMinMaxCurveConstant, 3));
}
void BM_MinMaxCurve_TwoConstants(benchmark::State& state)
{
    EvaluateParticles(state, CurveInState(kMinMaxCurveTwoConstants, 3));
}
void BM_MinMaxCurve_CurveOptimized(benchmark::State& state)
{
    EvaluateParticles(state, CurveInState(kMinMaxCurveCurve, 3));
}
void BM_MinMaxCurve_TwoCurvesOptimized(benchmark::State& state)
{
    EvaluateParticles(state, CurveInState(kMinMaxCurveTwoCurves, 3));
}
// Differs from BM_MinMaxCurve_CurveOptimized only in the key count, so the two show the cost of
// evaluating without the fast form.
void BM_MinMaxCurve_CurveFromKeys(benchmark::State& state)
{
    EvaluateParticles(state, CurveInState(kMinMaxCurveCurve, 5));
}
void BM_MinMaxCurve_TwoCurvesFromKeys(benchmark::State& state)
{
    EvaluateParticles(state, CurveInState(kMinMaxCurveTwoCurves, 5));
}

// The peer: the same keys through the curve's own cached evaluation, scaled as the states are.
void EvaluateAnimationCurve(benchmark::State& state, int keyCount)
{
    const ParticleInputs& inputs = Inputs();
    AnimationCurve curve = CurveWithKeys(keyCount);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kParticles; ++i)
            sum += curve.Evaluate(inputs.ages[size_t(i)]) * 2.0f;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
void BM_AnimationCurve_ThreeKeys(benchmark::State& state)
{
    EvaluateAnimationCurve(state, 3);
}
void BM_AnimationCurve_FiveKeys(benchmark::State& state)
{
    EvaluateAnimationCurve(state, 5);
}

void BM_XorShiftRandom_Next(benchmark::State& state)
{
    // The generator lives outside the loop: iterations continue one sequence, and seeding is not
    // timed. The unsigned sum may wrap, which is well defined.
    XorShiftRandom random = XorShiftRandom::Seeded(4920);
    for (auto _ : state)
    {
        uint32_t sum = 0;
        for (int i = 0; i < kDraws; ++i)
            sum += random.Next();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_StdMt19937_Next(benchmark::State& state)
{
    std::mt19937 random(4920);
    for (auto _ : state)
    {
        uint32_t sum = 0;
        // The cast loses nothing, as std::mt19937 yields 32-bit values even where its result type
        // is wider.
        for (int i = 0; i < kDraws; ++i)
            sum += uint32_t(random());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
} // namespace

// Benchmarks run in the order of registration, so each AnimationCurve peer is reported next to the
// MinMaxCurve states with the same number of keys.
BENCHMARK(BM_MinMaxCurve_Constant);
BENCHMARK(BM_MinMaxCurve_TwoConstants);
BENCHMARK(BM_MinMaxCurve_CurveOptimized);
BENCHMARK(BM_MinMaxCurve_TwoCurvesOptimized);
BENCHMARK(BM_AnimationCurve_ThreeKeys);
BENCHMARK(BM_MinMaxCurve_CurveFromKeys);
BENCHMARK(BM_MinMaxCurve_TwoCurvesFromKeys);
BENCHMARK(BM_AnimationCurve_FiveKeys);
BENCHMARK(BM_XorShiftRandom_Next);
BENCHMARK(BM_StdMt19937_Next);
