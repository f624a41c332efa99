#pragma once

#include "Game/Play/Procedural/PerlinNoise.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace Game
{
// Several octaves of two-dimensional gradient noise, each rougher one weighted by what the
// octaves before it gave (a hybrid multifractal). One shared instance drives the game's noisy
// motion from the game time.
struct FractalNoise : managed::Object
{
    PerlinNoise* source;
    managed::ArrayOf<float>* weights;
    int32_t octaveCount;
    float octaves;
    float lacunarity;

    static inline FractalNoise* shared = nullptr;

    // A null source makes a new one.
    void Construct(float h, float newLacunarity, float newOctaves, PerlinNoise* newSource);
    void ConstructOwnSource(float h, float newLacunarity, float newOctaves)
    {
        Construct(h, newLacunarity, newOctaves, nullptr);
    }
    static FractalNoise* Make(float h, float lacunarity, float octaves, PerlinNoise* source);

    float Hybrid(float x, float y, float offset);

    static FractalNoise* get_Shared();
    static RadirEngine::Vector3 NoiseVector(float speed);
    static float Noise1(float speed);
};
RADIR_MANAGED_TYPE(FractalNoise);
} // namespace Game
