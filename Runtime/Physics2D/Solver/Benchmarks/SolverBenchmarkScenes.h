#pragma once

#include <random>
#include <vector>

// The named benchmark scenes' bodies, shared by the solver's and the 2D components' benchmarks so
// both measure the same scene.
namespace SolverBenchmarkScenes
{
constexpr int kPyramidRows = 40;
constexpr int kRainBodies = 1000;

// Where every dynamic body of a scene starts: position, and a box (half extent) or a circle.
struct SceneBody
{
    float x, y;
    bool circle;
    float size;
};

inline std::vector<SceneBody> PyramidBodies()
{
    std::vector<SceneBody> bodies;
    const float h = 0.5f;
    for (int row = 0; row < kPyramidRows; ++row)
    {
        const int count = kPyramidRows - row;
        const float x0 = -0.5f * count * (2.0f * h + 0.02f);
        for (int i = 0; i < count; ++i)
            bodies.push_back({x0 + h + i * (2.0f * h + 0.02f), h + row * 2.0f * h, false, h});
    }
    return bodies;
}

// 1,000 boxes and circles dropped in a column onto a 120-unit ground.
inline std::vector<SceneBody> RainBodies()
{
    std::vector<SceneBody> bodies;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-30.0f, 30.0f);
    std::uniform_real_distribution<float> size(0.25f, 0.6f);
    for (int i = 0; i < kRainBodies; ++i)
        bodies.push_back({x(random), 2.0f + 0.5f * i, (i & 1) != 0, size(random)});
    return bodies;
}
} // namespace SolverBenchmarkScenes
