// One simulation step and late placement of a 30-point trail strip (60 vertices) following a
// moving target, beside a plain copy of the same 60 vertices and colours into another buffer.
#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Game/Play/Character/TrailStrip.h"
#include "Game/Tests/LevelBuilder.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace
{
// The strip must really have this many points, since the plain copy sizes its arrays from it: two
// vertices a point, 2 * 30 = 60.
constexpr int kPoints = 30;
constexpr float kStep = 0.02f;
constexpr float kMove = 0.2f;

struct MovingTrail
{
    Radir::GameObject* target = nullptr;
    Game::TrailStrip* strip = nullptr;
};

// Builds the target and puts the strip on it as a script component. It aborts when the component
// cannot be added or the strip's point count is not 30, because the two figures would then no
// longer be about the same 60 vertices.
MovingTrail MakeTrail()
{
    GameTests::LevelBuilder::RegisterLevelModules();
    SetBenchmarkProgramImage(&RegisterGame, kGameImageName, RadirEngine::UI::kWidgetsImageName);
    StartEngineForBenchmarks();
    MovingTrail made;
    made.target = CreateGameObject("trail target", "Transform", nullptr);
    CoreString error;
    auto* behaviour = static_cast<MonoBehaviour*>(
        AddComponent(*made.target, MonoBehaviour::kClassID, managed::ClassOf<Game::TrailStrip>(), &error));
    if (behaviour == nullptr)
        std::abort();
    made.strip = static_cast<Game::TrailStrip*>(behaviour->GetInstance());
    if (made.strip->pointCount != kPoints)
        std::abort();
    return made;
}

void BM_TrailStrip60Step(benchmark::State& state)
{
    // The library may call this function several times while it looks for an iteration count. The
    // static keeps the scene to one setup, and Reset gives each call a fresh strip.
    static MovingTrail trail = MakeTrail();
    Transform* transform = trail.target->GetTransform();
    trail.strip->Reset();
    for (int i = 0; i < 4; ++i)
        trail.strip->Place(0.5f);
    float x = 0.0f;
    for (auto _ : state)
    {
        // A move of 0.2 in a step of 0.02 is a target speed of 10 units per unit of step time.
        x += kMove;
        transform->SetPosition(Vector3f(x, 0.0f, 0.0f));
        trail.strip->Step(kStep);
        benchmark::DoNotOptimize(trail.strip->Place(0.5f));
    }
}
BENCHMARK(BM_TrailStrip60Step);

void BM_PlainVertexCopy60(benchmark::State& state)
{
    static RadirEngine::Vector3 sourceVertices[2 * kPoints];
    static RadirEngine::Color32 sourceColours[2 * kPoints];
    static RadirEngine::Vector3 vertices[2 * kPoints];
    static RadirEngine::Color32 colours[2 * kPoints];
    for (int i = 0; i < 2 * kPoints; ++i)
        sourceVertices[i] = RadirEngine::Vector3 {float(i), 1.0f, 0.0f};
    for (auto _ : state)
    {
        // Marking the source as possibly changed keeps the compiler from moving the copies out of
        // the loop; marking the results keeps it from dropping them.
        benchmark::DoNotOptimize(sourceVertices);
        std::memcpy(vertices, sourceVertices, sizeof vertices);
        std::memcpy(colours, sourceColours, sizeof colours);
        benchmark::DoNotOptimize(vertices);
        benchmark::DoNotOptimize(colours);
    }
}
BENCHMARK(BM_PlainVertexCopy60);
} // namespace
