// The game's hot lookups and pools beside what they replace: a localised text lookup beside a
// plain hash-map lookup of the same keys, and spawning and recycling 1,000 pooled objects beside
// making and destroying 1,000 copies of the same prefab.
#include "Game/Flow/Localization.h"
#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Game/Tests/LevelBuilder.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kBenchKeyCount = 400;
constexpr int kBenchPoolSize = 1000;

// 2D physics and the host's queries are registered for the runner's level benchmarks, which share
// the one engine start of the program.
void StartGameEngine()
{
    GameTests::LevelBuilder::RegisterLevelModules();
    SetBenchmarkProgramImage(&RegisterGame, kGameImageName, RadirEngine::UI::kWidgetsImageName);
    StartEngineForBenchmarks();
}

std::string KeyText(int i)
{
    return "menu.level." + std::to_string(i) + ".title";
}

// The texts as a load leaves them; the looked-up keys are other string objects of the same text.
managed::ArrayOf<managed::String*>* FillLocalizedTexts()
{
    auto* texts = managed::Dictionary<managed::String*, managed::String*>::New();
    auto* lookups = managed::ArrayOf<managed::String*>::New(kBenchKeyCount);
    for (int i = 0; i < kBenchKeyCount; ++i)
    {
        texts->Add(managed::String::NewFromUTF8(KeyText(i)), managed::String::NewFromUTF8("Level " + std::to_string(i)));
        lookups->Data()[i] = managed::String::NewFromUTF8(KeyText(i));
    }
    Game::Localization::texts = texts;
    return lookups;
}

void BM_LocalizationGet(benchmark::State& state)
{
    StartGameEngine();
    managed::ArrayOf<managed::String*>* keys = FillLocalizedTexts();
    int i = 0;
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Game::Localization::Get(keys->Data()[i]));
        i = i + 1 == kBenchKeyCount ? 0 : i + 1;
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_LocalizationGet);

// Peer: the same keys and texts in a standard hash map of UTF-16 strings.
void BM_HashMapGet(benchmark::State& state)
{
    std::unordered_map<std::u16string, std::u16string> texts;
    std::vector<std::u16string> keys;
    for (int i = 0; i < kBenchKeyCount; ++i)
    {
        const std::string key = KeyText(i);
        const std::string text = "Level " + std::to_string(i);
        texts.emplace(std::u16string(key.begin(), key.end()), std::u16string(text.begin(), text.end()));
        keys.emplace_back(key.begin(), key.end());
    }
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(texts.find(keys[size_t(i)]));
        i = i + 1 == kBenchKeyCount ? 0 : i + 1;
    }
}
BENCHMARK(BM_HashMapGet);

RadirEngine::GameObject* NewPrefab()
{
    auto* prefab = managed::New<RadirEngine::GameObject>();
    prefab->set_name(managed::String::NewFromUTF8("Debris"));
    return prefab;
}

// Each iteration spawns 1,000 pooled instances and recycles them all.
void BM_PoolSpawnRecycle1000(benchmark::State& state)
{
    StartGameEngine();
    PlayerFrameDriver frames;
    RadirEngine::GameObject* prefab = NewPrefab();
    Game::ObjectPoolManager::CreatePool(prefab, kBenchPoolSize);
    std::vector<RadirEngine::GameObject*> spawned(kBenchPoolSize);
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        for (int i = 0; i < kBenchPoolSize; ++i)
            spawned[size_t(i)] = Game::ObjectPoolManager::Spawn(prefab, RadirEngine::Vector3 {float(i), 0.0f, 0.0f});
        for (RadirEngine::GameObject* instance : spawned)
            Game::ObjectPoolManager::Recycle(instance);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchPoolSize);
    CountManagedBytes(state, before, kBenchPoolSize, "managedBytesPerSpawn");
    RadirEngine::Object::DestroyImmediateNoAssets(Game::ObjectPoolManager::get_Instance()->get_gameObject());
    RadirEngine::Object::DestroyImmediateNoAssets(prefab);
}
BENCHMARK(BM_PoolSpawnRecycle1000)->Unit(benchmark::kMicrosecond);

// Peer: 1,000 copies of the same prefab made, placed and destroyed.
void BM_InstantiateDestroy1000(benchmark::State& state)
{
    StartGameEngine();
    PlayerFrameDriver frames;
    RadirEngine::GameObject* prefab = NewPrefab();
    std::vector<RadirEngine::GameObject*> made(kBenchPoolSize);
    for (auto _ : state)
    {
        for (int i = 0; i < kBenchPoolSize; ++i)
        {
            made[size_t(i)] = RadirEngine::Object::Instantiate<RadirEngine::GameObject>(prefab);
            made[size_t(i)]->get_transform()->set_localPosition(RadirEngine::Vector3 {float(i), 0.0f, 0.0f});
        }
        for (RadirEngine::GameObject* instance : made)
            RadirEngine::Object::DestroyImmediateNoAssets(instance);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchPoolSize);
    RadirEngine::Object::DestroyImmediateNoAssets(prefab);
}
BENCHMARK(BM_InstantiateDestroy1000)->Unit(benchmark::kMicrosecond);
} // namespace
