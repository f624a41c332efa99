#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"

#include <benchmark/benchmark.h>

#include <new>
#include <vector>

namespace
{
// A 10,000-node scene: node i hangs under node (i - 1) / fanout, so a fanout of 10 gives a broad
// tree five levels deep and a fanout of 2 a binary one fourteen levels deep. Every node has a game
// object listening for transform changes. The objects are built directly, without the class
// registry, so these benchmarks share their executable with any other.
class Scene
{
public:
    static constexpr int kNodeCount = 10000;

    explicit Scene(int fanout)
    {
        RunStartupCallbacks();
        for (int i = 0; i < kNodeCount; ++i)
        {
            Radir::GameObject* gameObject = New<Radir::GameObject>();
            Transform* transform = New<Transform>();
            transform->Reset();
            gameObject->AppendComponentRaw(*transform);
            transform->OnMessageInterestChanged(8);
            transform->SetLocalPosition(Vector3f(0.1f * float(i % 13), 1.0f, 0.05f * float(i % 7)));
            transform->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.01f * float(i % 29)));
            if (i % 5 == 0)
                transform->SetLocalScale(Vector3f(1.1f, 1.1f, 1.1f));
            if (i > 0)
                transform->SetParent(transforms[size_t((i - 1) / fanout)], kSetParentKeepLocalPose);
            gameObjects.push_back(gameObject);
            transforms.push_back(transform);
        }
    }

    ~Scene()
    {
        for (Transform* transform : transforms)
            Object::DeleteAfterCleanup(transform);
        for (Radir::GameObject* gameObject : gameObjects)
            Object::DeleteAfterCleanup(gameObject);
    }

    Transform& Root() { return *transforms.front(); }

    std::vector<Radir::GameObject*> gameObjects;
    std::vector<Transform*> transforms;

private:
    template<class T> static T* New()
    {
        void* memory = MallocLabeled(sizeof(T), alignof(T), kMemBaseObject, 0, __FILE__, __LINE__);
        return new (memory) T(kMemBaseObject, kCreateObjectDefault);
    }
};

// Seconds per node, shown with an SI prefix ("12.3n" is 12.3 ns).
void SetPerNode(benchmark::State& state)
{
    state.counters["per_node"] = benchmark::Counter(
        double(state.iterations()) * Scene::kNodeCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The root moves; then every node's world matrix is asked for, leaves first, as a renderer
// gathering its objects would.
void BM_RootMoveThenWorldMatrices(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    Matrix4x4f matrix;
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        scene.Root().SetLocalPosition(Vector3f(x, 0, 0));
        for (auto it = scene.transforms.rbegin(); it != scene.transforms.rend(); ++it)
            benchmark::DoNotOptimize((*it)->CalculateTransformMatrix(matrix));
        benchmark::DoNotOptimize(matrix);
    }
    SetPerNode(state);
}
BENCHMARK(BM_RootMoveThenWorldMatrices)->Arg(10)->Arg(2)->Unit(benchmark::kMicrosecond);

// The refresh alone: caches dropped without messages, then rebuilt.
void BM_WorldMatrixRefresh(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    Matrix4x4f matrix;
    for (auto _ : state)
    {
        scene.Root().InvalidateMatrixCaches();
        for (auto it = scene.transforms.rbegin(); it != scene.transforms.rend(); ++it)
            benchmark::DoNotOptimize((*it)->CalculateTransformMatrix(matrix));
        benchmark::DoNotOptimize(matrix);
    }
    SetPerNode(state);
}
BENCHMARK(BM_WorldMatrixRefresh)->Arg(10)->Arg(2)->Unit(benchmark::kMicrosecond);

// A root move told to every listening node: one "OnTransformChanged" dispatch per game object.
void BM_ChangeNotificationStorm(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        scene.Root().SetLocalPosition(Vector3f(x, 0, 0));
    }
    SetPerNode(state);
}
BENCHMARK(BM_ChangeNotificationStorm)->Arg(10)->Arg(2)->Unit(benchmark::kMicrosecond);

// Deferred writes on every node, then one flush.
void BM_DeferredWritesAndFlush(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    float y = 0.0f;
    for (auto _ : state)
    {
        y += 1.0f;
        for (Transform* transform : scene.transforms)
            transform->SetLocalPositionDeferred(Vector3f(0, y, 0));
        scene.Root().FlushPendingTransformChanges();
    }
    SetPerNode(state);
}
BENCHMARK(BM_DeferredWritesAndFlush)->Arg(10)->Unit(benchmark::kMicrosecond);
} // namespace
