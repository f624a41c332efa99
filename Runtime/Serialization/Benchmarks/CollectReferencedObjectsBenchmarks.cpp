/*
 * Builds a tree of game objects, each with one Transform, and times CollectReferencedObjects from
 * its root with a new id set in each iteration. The Hierarchy constructor sets up the object model
 * and its destructor takes it down, so both last as long as the benchmark function. The size of
 * the last set is checked after timing, so an incomplete walk is reported as an error.
 */
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Benchmarks/BenchmarkObjects.h"
#include "Runtime/Serialization/CollectReferencedObjects.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// What a single-scene load walks for a kept object: a hierarchy of 5,000 game objects with their
// Transforms (10,000 objects), each node with up to eight children.
namespace
{
constexpr int kGameObjectCount = 5000;
constexpr int kFanOut = 8;

class Hierarchy
{
public:
    Hierarchy()
    {
        Object::StaticInitialize();
        Radir::GameObject::RegisterClass();
        Transform::RegisterClass();
        Object::BuildClassRegistry();
        Radir::GameObject::InitializeClass();
        GetGameManagerTable().Clear();

        std::vector<Transform*> transforms;
        for (int i = 0; i < kGameObjectCount; ++i)
        {
            Radir::GameObject* gameObject = CreateBenchmarkObject<Radir::GameObject>();
            Transform* transform = CreateBenchmarkObject<Transform>();
            gameObject->AppendComponentRaw(*transform);
            if (i > 0)
            {
                // Node i goes under node (i - 1) / 8: nodes 1 to 8 under node 0, node 9 under node
                // 1. The father's index is always lower, so it already exists.
                Transform* father = transforms[size_t(i - 1) / kFanOut];
                father->GetChildrenInternal().push_back(transform);
                transform->SetParentInternal(father);
            }
            transforms.push_back(transform);
        }
        root = &transforms.front()->GetGameObject();
    }
    ~Hierarchy()
    {
        // The pointers are copied out first so that nothing is destroyed while the map is being
        // iterated.
        std::vector<Object*> objects;
        for (const auto& item : *Object::GetInstanceIDMap())
            objects.push_back(item.second);
        for (Object* object : objects)
            DestroyObjectNow(object);
        Radir::GameObject::CleanupClass();
        Object::StaticDestroy();
    }

    Radir::GameObject* root;
};

void BM_CollectReferencedObjects_KeptHierarchy(benchmark::State& state)
{
    Hierarchy hierarchy;
    size_t collected = 0;
    for (auto _ : state)
    {
        InstanceIDSet set;
        CollectReferencedObjects(*hierarchy.root, set);
        collected = set.size();
        benchmark::DoNotOptimize(collected);
    }
    if (collected != size_t(kGameObjectCount) * 2)
        state.SkipWithError(("the walk missed objects: " + std::to_string(collected)).c_str());
    // The inverted rate is elapsed time divided by iterations times 10,000, which gives the time
    // per object.
    state.counters["time/object"] = benchmark::Counter(
        double(kGameObjectCount) * 2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CollectReferencedObjects_KeptHierarchy)->Unit(benchmark::kMicrosecond);
} // namespace
