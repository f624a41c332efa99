/*
 * Fills random gradient tables at construction and blends them into smooth noise. Construct must
 * run before a Noise call, which reads the tables unchecked and changes nothing. A Noise call
 * splits each coordinate with LatticeOf, picks a gradient for each surrounding corner through the
 * permutation, multiplies it with the distance to that corner, and blends the results with Lerp
 * under Fade weights. The result is 0 where all coordinates are whole numbers.
 */
#include "Game/Play/Procedural/PerlinNoise.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Math/Random.h"

#include <climits>
#include <cmath>
#include <random>

namespace Game
{
namespace
{
// The two lattice points around a coordinate, as table indices, and the signed distances from
// them: r0 lies in [0, 1) and r1 is r0 - 1.
struct Lattice
{
    int32_t b0;
    int32_t b1;
    float r0;
    float r1;
};

Lattice LatticeOf(float t)
{
    // For t = 2.25, u is 4098.25, so the indices are 2 and 3 and the distances 0.25 and -0.75. The
    // offset is a multiple of 256 and leaves the indices unchanged. Truncation rounds down only
    // while u is not negative, so t must be at least -4096.
    const float u = t + PerlinNoise::kOffset;
    const int32_t i = static_cast<int32_t>(u);
    return {i & 255, (i + 1) & 255, u - static_cast<float>(i), u - static_cast<float>(i) - 1.0f};
}

float Fade(float t)
{
    // Flat at 0 and 1, so neighbouring cells join without a kink; 0.25 gives 0.15625.
    return t * t * (3.0f - 2.0f * t);
}

float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

float Dot(float rx, float ry, RadirEngine::Vector2 g)
{
    return rx * g.x + ry * g.y;
}

float Dot(float rx, float ry, float rz, RadirEngine::Vector3 g)
{
    return rx * g.x + ry * g.y + rz * g.z;
}

// Seeded from the engine's random numbers, so a run started with a fixed seed (the player's
// --seed) draws the same tables every time, and each instance still draws tables of its own.
std::minstd_rand EngineSeededGenerator()
{
    return std::minstd_rand(static_cast<uint32_t>(RadirEngine::Random::RangeInt(1, INT32_MAX)));
}
} // namespace

void PerlinNoise::Construct()
{
    permutation = managed::ArrayOf<int32_t>::New(kTableSize);
    gradients1 = managed::ArrayOf<float>::New(kTableSize);
    gradients2 = managed::ArrayOf<RadirEngine::Vector2>::New(kTableSize);
    gradients3 = managed::ArrayOf<RadirEngine::Vector3>::New(kTableSize);
    std::minstd_rand generator = EngineSeededGenerator();
    std::uniform_int_distribution<int32_t> step(0, 2 * kLatticeSize - 1);
    std::uniform_int_distribution<int32_t> entry(0, kLatticeSize - 1);
    // Steps of 1/256 in [-1, 1).
    const auto component = [&] { return static_cast<float>(step(generator) - kLatticeSize) / kLatticeSize; };

    int32_t* p = permutation->Data();
    for (int32_t i = 0; i < kLatticeSize; ++i)
    {
        p[i] = i;
        gradients1->Data()[i] = component();
        // A draw of all zeros has no direction to normalise (NaN noise around its lattice point):
        // it is drawn again.
        RadirEngine::Vector2 g2;
        // Starting from zero makes the loop draw at least once.
        float length2 = 0.0f;
        while (length2 == 0.0f)
        {
            g2 = {component(), component()};
            length2 = std::sqrt(g2.x * g2.x + g2.y * g2.y);
        }
        gradients2->Data()[i] = {g2.x / length2, g2.y / length2};
        RadirEngine::Vector3 g3;
        float length3 = 0.0f;
        while (length3 == 0.0f)
        {
            g3 = {component(), component(), component()};
            length3 = std::sqrt(g3.x * g3.x + g3.y * g3.y + g3.z * g3.z);
        }
        gradients3->Data()[i] = {g3.x / length3, g3.y / length3, g3.z / length3};
    }
    // Swaps only reorder, so the first 256 entries remain a permutation of 0 to 255.
    for (int32_t i = kLatticeSize - 1; i > 0; --i)
    {
        const int32_t j = entry(generator);
        const int32_t swapped = p[i];
        p[i] = p[j];
        p[j] = swapped;
    }
    // Must follow the shuffle, or the copy would differ from the first half. The last two rounds
    // read what the first two wrote: i = 256 copies p[256], which is p[0], to p[512].
    for (int32_t i = 0; i < kLatticeSize + 2; ++i)
    {
        p[kLatticeSize + i] = p[i];
        gradients1->Data()[kLatticeSize + i] = gradients1->Data()[i];
        gradients2->Data()[kLatticeSize + i] = gradients2->Data()[i];
        gradients3->Data()[kLatticeSize + i] = gradients3->Data()[i];
    }
}

float PerlinNoise::Noise1(float x)
{
    const Lattice lx = LatticeOf(x);
    const int32_t* p = permutation->Data();
    const float* g = gradients1->Data();
    const float u = lx.r0 * g[p[lx.b0]];
    const float v = lx.r1 * g[p[lx.b1]];
    return Lerp(Fade(lx.r0), u, v);
}

// Lattice indices stay below 511 by construction (b < 256, p[b] < 256), inside the 514 entries.
float PerlinNoise::Noise2(float x, float y)
{
    const Lattice lx = LatticeOf(x);
    const Lattice ly = LatticeOf(y);
    const int32_t* p = permutation->Data();
    const RadirEngine::Vector2* g = gradients2->Data();
    const int32_t i = p[lx.b0];
    const int32_t j = p[lx.b1];
    const float sx = Fade(lx.r0);
    // Blends along x on the lower y edge of the cell; b does the same on the upper edge, and the
    // last Lerp joins the two along y.
    const float a = Lerp(sx, Dot(lx.r0, ly.r0, g[p[i + ly.b0]]), Dot(lx.r1, ly.r0, g[p[j + ly.b0]]));
    const float b = Lerp(sx, Dot(lx.r0, ly.r1, g[p[i + ly.b1]]), Dot(lx.r1, ly.r1, g[p[j + ly.b1]]));
    return Lerp(Fade(ly.r0), a, b);
}

float PerlinNoise::Noise3(float x, float y, float z)
{
    const Lattice lx = LatticeOf(x);
    const Lattice ly = LatticeOf(y);
    const Lattice lz = LatticeOf(z);
    const int32_t* p = permutation->Data();
    const RadirEngine::Vector3* g = gradients3->Data();
    const int32_t i = p[lx.b0];
    const int32_t j = p[lx.b1];
    // The hashes of the cell's four x and y corners serve both z planes, so they are looked up
    // once. Each is below 256, so adding bz gives at most 510, inside the repeated tables.
    const int32_t b00 = p[i + ly.b0];
    const int32_t b10 = p[j + ly.b0];
    const int32_t b01 = p[i + ly.b1];
    const int32_t b11 = p[j + ly.b1];
    const float sx = Fade(lx.r0);
    const float sy = Fade(ly.r0);
    const auto plane = [&](int32_t bz, float rz)
    {
        const float a = Lerp(sx, Dot(lx.r0, ly.r0, rz, g[b00 + bz]), Dot(lx.r1, ly.r0, rz, g[b10 + bz]));
        const float b = Lerp(sx, Dot(lx.r0, ly.r1, rz, g[b01 + bz]), Dot(lx.r1, ly.r1, rz, g[b11 + bz]));
        return Lerp(sy, a, b);
    };
    return Lerp(Fade(lz.r0), plane(lz.b0, lz.r0), plane(lz.b1, lz.r1));
}

RADIR_MANAGED_CLASS(PerlinNoise, managed::Object, kGameNamespace, "PerlinNoise")
{
    RADIR_FIELD(permutation).Private();
    RADIR_FIELD(gradients1).Private();
    RADIR_FIELD(gradients2).Private();
    RADIR_FIELD(gradients3).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Noise1);
    RADIR_METHOD(Noise2);
    RADIR_METHOD(Noise3);
}
} // namespace Game
