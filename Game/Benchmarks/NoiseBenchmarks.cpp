// The game's fractal noise beside the same hybrid multifractal over the first published gradient
// noise in C, on the same tables: one `Hybrid` of 8.36 octaves (nine noise samples) per call.
#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Game/Play/Procedural/FractalNoise.h"
#include "Game/Tests/LevelBuilder.h"
#include "Game/Tests/ReferenceNoise.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace
{
// Times the game's Hybrid against ReferenceHybrid, a plain version over the C noise, with the same
// parameters and the same walk along x. StartNoise has to run before either, as it starts the
// engine and gives the reference the game's tables.
constexpr float kH = 1.27f;
constexpr float kLacunarity = 2.04f;
constexpr float kOctaves = 8.36f;

Game::FractalNoise* StartNoise()
{
    GameTests::LevelBuilder::RegisterLevelModules();
    SetBenchmarkProgramImage(&RegisterGame, kGameImageName, RadirEngine::UI::kWidgetsImageName);
    StartEngineForBenchmarks();
    Game::FractalNoise* noise = Game::FractalNoise::Make(kH, kLacunarity, kOctaves, nullptr);
    ReferenceNoiseLoad(noise->source->permutation->Data(), &noise->source->gradients2->Data()[0].x);
    return noise;
}

// About 0.404, computed once at start-up, so the power is not part of the timed loop.
const float kWeight = std::pow(kLacunarity, -kH);

// The same steps written plainly over the C noise.
float ReferenceHybrid(float x, float y, float offset)
{
    const float weight0 = kWeight;
    const int count = static_cast<int>(kOctaves);
    float result = (ReferenceNoise2(x, y) + offset) * weight0;
    float weight = result;
    x *= kLacunarity;
    y *= kLacunarity;
    for (int i = 1; i < count; ++i)
    {
        // The cap at 1 applies to the previous octave's weight before it scales this one; there is
        // no lower limit.
        weight = std::min(weight, 1.0f) * ((ReferenceNoise2(x, y) + offset) * weight0);
        result += weight;
        x *= kLacunarity;
        y *= kLacunarity;
    }
    // The fractional octave: 8.36 gives one sample before the loop, seven in it and this one at
    // 0.36 strength, with neither the offset nor the running weight.
    return result + (kOctaves - static_cast<float>(count)) * ReferenceNoise2(x, y) * weight0;
}

void BM_FractalNoiseHybrid(benchmark::State& state)
{
    Game::FractalNoise* noise = StartNoise();
    float t = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(noise->Hybrid(t, 15.73f, 0.58f));
        t += 0.0137f;
    }
}
BENCHMARK(BM_FractalNoiseHybrid);

void BM_ReferenceNoiseHybrid(benchmark::State& state)
{
    // Called for its table loading; the returned noise is not needed here.
    StartNoise();
    float t = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ReferenceHybrid(t, 15.73f, 0.58f));
        t += 0.0137f;
    }
}
BENCHMARK(BM_ReferenceNoiseHybrid);
} // namespace
