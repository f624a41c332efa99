// A curve evaluated through the script class beside the native curve called directly, and the
// particle-system play walk over a tree of 100 systems beside a C++ loop over the same systems.
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Particles/ParticleSystem.h"
#include "ScriptApi/Tests/StandInParticleSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace
{
// Four points inside the 0 to 1 span of both curves. The count is a power of two so that the loops
// can wrap their index with & 3; another count needs another way to wrap.
constexpr float kCurveQueries[] = {0.1f, 0.35f, 0.6f, 0.85f};

void BM_CurveEvaluateThroughScriptClass(benchmark::State& state)
{
    StartEngineForBenchmarks();
    RadirEngine::AnimationCurve* curve = RadirEngine::AnimationCurve::MakeEaseCurve(0.0f, 0.0f, 1.0f, 1.0f);
    // Marked after the curve is made, so that the curve's own allocation stays out of the count.
    const ManagedAllocationMark before = MarkManagedAllocations();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve->Evaluate(kCurveQueries[i]));
        i = (i + 1) & 3;
    }
    CountManagedBytes(state, before);
    // Runs after the bytes are counted, so finalizing affects neither the timing nor the count.
    curve->Finalize();
}
BENCHMARK(BM_CurveEvaluateThroughScriptClass);

void BM_CurveEvaluateDirectNative(benchmark::State& state)
{
    ::AnimationCurve curve;
    // The same end points as the ease curve above, queried in the same order, so that the two
    // timings can be set side by side.
    const ::AnimationCurve::KeyframeType keys[] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    curve.Assign(keys, keys + 2);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.Evaluate(kCurveQueries[i]));
        i = (i + 1) & 3;
    }
}
BENCHMARK(BM_CurveEvaluateDirectNative);

// The particle natives are not in this program: a play that only counts.
int64_t s_Plays = 0;
bool CountPlay(RadirEngine::ParticleSystem*)
{
    ++s_Plays;
    // The result is false for each system, yet the count check in BM_PlayAllOver100Systems expects
    // the walk to go on to all 100.
    return false;
}

// 100 particle systems: a root with three children per system, breadth first.
struct ParticleTree
{
    RadirEngine::GameObject* root = nullptr;
    std::vector<RadirEngine::ParticleSystem*> systems;
};

const ParticleTree& BenchParticleTree()
{
    // The initializer of the static runs once, at first use, so both play benchmarks share one
    // tree and its setup stays outside their timed loops.
    static const ParticleTree tree = []
    {
        StartEngineForBenchmarks();
        managed::InternalCalls::Add(
            "RadirEngine.ParticleSystem::Internal_Play(RadirEngine.ParticleSystem)", (void*)&CountPlay);
        ParticleTree made;
        std::vector<RadirEngine::Transform*> transforms;
        for (size_t i = 0; i < 100; ++i)
        {
            auto* gameObject = managed::New<RadirEngine::GameObject>();
            // The native component has to be there before GetComponent below can return its script
            // object.
            AddComponent(*static_cast<Radir::GameObject*>(gameObject->GetNativePointer()),
                ScriptApiTests::stand_in::ParticleSystem::kClassID, nullptr, nullptr);
            RadirEngine::Transform* transform = gameObject->GetComponent<RadirEngine::Transform>();
            // Systems 1 to 3 get parent 0, 4 to 6 get parent 1, and 99 gets parent 32. A parent's
            // index is below i, so its transform is already in the list. The root is handled apart
            // because i - 1 would wrap around at 0.
            if (i > 0)
                transform->SetParent(transforms[(i - 1) / 3]);
            else
                made.root = gameObject;
            transforms.push_back(transform);
            made.systems.push_back(gameObject->GetComponent<RadirEngine::ParticleSystem>());
        }
        return made;
    }();
    return tree;
}

void BM_PlayAllOver100Systems(benchmark::State& state)
{
    const ParticleTree& tree = BenchParticleTree();
    // The counter is shared and the benchmark library may run this function several times, so each
    // run starts again from zero.
    s_Plays = 0;
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
        tree.systems.front()->PlayAll();
    CountManagedBytes(state, before);
    // One PlayAll on the root must make 100 play calls, so 10 iterations need 1000. A walk that
    // misses systems aborts the program instead of reporting a time that looks too good.
    if (s_Plays != int64_t(state.iterations()) * 100)
        std::abort();
}
BENCHMARK(BM_PlayAllOver100Systems);

// What a hand-written C++ loop over the same systems costs: the play call of each, no walk.
void BM_PlayLoopOver100SystemsInCpp(benchmark::State& state)
{
    const ParticleTree& tree = BenchParticleTree();
    for (auto _ : state)
    {
        for (RadirEngine::ParticleSystem* system : tree.systems)
            benchmark::DoNotOptimize(RadirEngine::ParticleSystem::Internal_Play(system));
    }
}
BENCHMARK(BM_PlayLoopOver100SystemsInCpp);
} // namespace
