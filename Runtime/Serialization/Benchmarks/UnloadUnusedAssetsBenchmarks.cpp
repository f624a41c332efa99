#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Benchmarks/BenchmarkObjects.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/UnloadUnusedAssets.h"

#include <benchmark/benchmark.h>

#include <vector>

// A scene of 2,500 game objects, each with a renderer using its own material, which in turn uses
// one shared texture-like asset: 7,501 live objects that all survive, plus 2,499 loose materials
// that either survive through a renderer on no game object (a run-time component is always a
// root) or are collected: 10,000 live objects at the start.
namespace
{
class BenchMaterial : public NamedObject
{
    RADIR_OBJECT_CLASS(BenchMaterial, NamedObject, 316)

public:
    BenchMaterial(MemoryLabel label, ObjectCreationMode mode)
        : NamedObject(label, mode)
    {
    }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Shader, "m_Shader");
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Glossiness, "m_Glossiness");
    }

    PPtr<Object> m_Shader;
    PPtr<Object> m_Texture;
    float m_Glossiness = 0.5f;
};
RADIR_IMPLEMENT_OBJECT_CLASS(BenchMaterial)
RADIR_IMPLEMENT_RUN_TRANSFER(BenchMaterial)

class BenchRenderer : public Radir::Component
{
    RADIR_OBJECT_CLASS(BenchRenderer, Radir::Component, 317)

public:
    BenchRenderer(MemoryLabel label, ObjectCreationMode mode)
        : Radir::Component(label, mode)
    {
    }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Materials, "m_Materials");
        transfer.Transfer(m_Enabled, "m_Enabled");
    }

    dynamic_array<PPtr<Object>> m_Materials = dynamic_array<PPtr<Object>>(kMemDynamicArray);
    bool m_Enabled = true;
};
RADIR_IMPLEMENT_OBJECT_CLASS(BenchRenderer)
RADIR_IMPLEMENT_RUN_TRANSFER(BenchRenderer)

constexpr int kUnusedSceneObjectCount = 2500;
constexpr int kLooseMaterialCount = 2499;
constexpr int kLiveObjectCount = kUnusedSceneObjectCount * 3 + 1 + kLooseMaterialCount;
static_assert(kLiveObjectCount == 10000);

int SilentConsole(int, const char*, va_list)
{
    return 0;
}

class Scene
{
public:
    Scene()
    {
        Object::StaticInitialize();
        Radir::GameObject::RegisterClass();
        BenchMaterial::RegisterClass();
        BenchRenderer::RegisterClass();
        Object::BuildClassRegistry();
        Radir::GameObject::InitializeClass();
        GetGameManagerTable().Clear();
        SetConsoleHandler(&SilentConsole);

        BenchMaterial* texture = CreateBenchmarkObject<BenchMaterial>();
        for (int i = 0; i < kUnusedSceneObjectCount; ++i)
        {
            Radir::GameObject* gameObject = CreateBenchmarkObject<Radir::GameObject>();
            BenchRenderer* renderer = CreateBenchmarkObject<BenchRenderer>();
            BenchMaterial* material = CreateBenchmarkObject<BenchMaterial>();
            material->m_Texture = texture;
            renderer->m_Materials.push_back(PPtr<Object>(material));
            gameObject->AppendComponentRaw(*renderer);
        }
    }
    ~Scene()
    {
        std::vector<Object*> objects;
        for (const auto& item : *Object::GetInstanceIDMap())
            objects.push_back(item.second);
        for (Object* object : objects)
            DestroyObjectNow(object);
        SetConsoleHandler(nullptr);
        Radir::GameObject::CleanupClass();
        Object::StaticDestroy();
    }

    // The loose materials, all listed by one detached renderer when `kept`.
    void AddLooseMaterials(bool kept)
    {
        BenchRenderer* holder = kept ? CreateBenchmarkObject<BenchRenderer>() : nullptr;
        const int count = kept ? kLooseMaterialCount - 1 : kLooseMaterialCount;
        for (int i = 0; i < count; ++i)
        {
            BenchMaterial* material = CreateBenchmarkObject<BenchMaterial>();
            if (holder != nullptr)
                holder->m_Materials.push_back(PPtr<Object>(material));
        }
    }
};

void BM_UnloadUnusedAssets_NothingToUnload(benchmark::State& state)
{
    Scene scene;
    scene.AddLooseMaterials(true);
    if (Object::GetInstanceIDMap()->size() != size_t(kLiveObjectCount))
        state.SkipWithError("unexpected object count");
    for (auto _ : state)
        UnloadUnusedAssets(true);
    state.counters["time/object"] = benchmark::Counter(
        double(kLiveObjectCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnloadUnusedAssets_NothingToUnload)->Unit(benchmark::kMicrosecond);

void BM_UnloadUnusedAssets_QuarterUnused(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.AddLooseMaterials(false);
        state.ResumeTiming();
        UnloadUnusedAssets(true);
    }
    state.counters["time/object"] = benchmark::Counter(
        double(kLiveObjectCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnloadUnusedAssets_QuarterUnused)->Unit(benchmark::kMicrosecond);
} // namespace
