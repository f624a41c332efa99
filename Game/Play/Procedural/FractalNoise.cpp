/*
 * Sums octaves of PerlinNoise::Noise2 and samples the sum at a point that drifts with the game
 * time. Construct sets up what Hybrid reads, so it must run first, as Make sees to. get_Shared
 * makes one instance on first use, and NoiseVector and Noise1 both read its tables.
 */
#include "Game/Play/Procedural/FractalNoise.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Time.h"

#include <algorithm>
#include <cmath>

namespace Game
{
// Fewer than one full octave still evaluates the first one: the weights always reach index 1,
// which the remainder step reads whatever the count.
void FractalNoise::Construct(float h, float newLacunarity, float newOctaves, PerlinNoise* newSource)
{
    source = newSource != nullptr ? newSource : managed::New<PerlinNoise>();
    lacunarity = newLacunarity;
    octaves = newOctaves;
    octaveCount = static_cast<int32_t>(newOctaves);
    weights = managed::ArrayOf<float>::New(std::max(octaveCount, 1) + 1);
    // Each entry holds the same value: 2.04 to the power -1.27 is about 0.40. The changing share
    // of later octaves comes from the running product in Hybrid.
    const float weight = std::pow(newLacunarity, -h);
    for (float& w : *weights)
        w = weight;
}

FractalNoise* FractalNoise::Make(float h, float lacunarity, float octaves, PerlinNoise* source)
{
    auto* made = static_cast<FractalNoise*>(managed::NewObject(managed::ClassOf<FractalNoise>()));
    if (made == nullptr)
        managed::RaiseOutOfMemory();
    made->Construct(h, lacunarity, octaves, source);
    return made;
}

float FractalNoise::Hybrid(float x, float y, float offset)
{
    const float* w = weights->Data();
    float result = (source->Noise2(x, y) + offset) * w[0];
    float weight = result;
    x *= lacunarity;
    y *= lacunarity;
    for (int32_t i = 1; i < octaveCount; ++i)
    {
        // Capped at 1 so that a strong octave cannot amplify the next. There is no lower cap, so a
        // negative weight carries its sign onwards.
        weight = std::min(weight, 1.0f);
        const float signal = (source->Noise2(x, y) + offset) * w[i];
        weight *= signal;
        result += weight;
        x *= lacunarity;
        y *= lacunarity;
    }
    const int32_t k = octaveCount >= 2 ? octaveCount : 1;
    // The fraction left over scales one more octave: 8.36 - 8 gives 0.36 of it, and a whole number
    // of octaves adds nothing. x and y already stand at that octave's frequency.
    return result + (octaves - static_cast<float>(octaveCount)) * source->Noise2(x, y) * w[k];
}

FractalNoise* FractalNoise::get_Shared()
{
    if (shared == nullptr)
        shared = Make(1.27f, 2.04f, 8.36f, nullptr);
    return shared;
}

RadirEngine::Vector3 FractalNoise::NoiseVector(float speed)
{
    FractalNoise* noise = get_Shared();
    const float t = RadirEngine::Time::get_time() * 0.01f * speed;
    // Time moves x alone; the three fixed y rows keep the components from moving in step.
    return {noise->Hybrid(t, 15.73f, 0.58f), noise->Hybrid(t, 63.94f, 0.58f), noise->Hybrid(t, 0.2f, 0.58f)};
}

float FractalNoise::Noise1(float speed)
{
    // The factor 0.01 applies twice, so speed 100 here drifts as fast as speed 1 in NoiseVector.
    return get_Shared()->Hybrid(RadirEngine::Time::get_time() * 0.01f * speed * 0.01f, 15.7f, 0.65f);
}

RADIR_MANAGED_CLASS(FractalNoise, managed::Object, kGameNamespace, "FractalNoise")
{
    RADIR_FIELD(source).Private();
    RADIR_FIELD(weights).Private();
    RADIR_FIELD(octaveCount).Private();
    RADIR_FIELD(octaves).Private();
    RADIR_FIELD(lacunarity).Private();
    RADIR_STATIC_FIELD(shared).Private();
    RADIR_METHOD_AS(".ctor", &FractalNoise::Construct);
    RADIR_METHOD_AS(".ctor", &FractalNoise::ConstructOwnSource);
    RADIR_METHOD(Hybrid);
    RADIR_METHOD(NoiseVector);
    RADIR_METHOD(Noise1);
}
} // namespace Game
