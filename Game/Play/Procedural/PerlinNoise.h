#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace Game
{
// Classic gradient noise in one, two and three dimensions over 256 lattice points per period.
// Each instance draws its own tables from a clock-seeded generator when it is made.
struct PerlinNoise : managed::Object
{
    static constexpr int32_t kLatticeSize = 256;
    // Entries past 255 repeat the first 258, so corner look-ups never wrap by hand.
    static constexpr int32_t kTableSize = kLatticeSize + kLatticeSize + 2;
    // Keeps moderately negative coordinates positive before truncation.
    static constexpr float kOffset = 4096.0f;

    managed::ArrayOf<int32_t>* permutation;
    managed::ArrayOf<float>* gradients1;
    managed::ArrayOf<RadirEngine::Vector2>* gradients2;
    managed::ArrayOf<RadirEngine::Vector3>* gradients3;

    void Construct();

    float Noise1(float x);
    float Noise2(float x, float y);
    float Noise3(float x, float y, float z);
};
RADIR_MANAGED_TYPE(PerlinNoise);
} // namespace Game
