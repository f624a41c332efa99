/*
 * Times loading a generated scene file through the preload manager, once spread over repeated
 * IntegrateOnMainThread calls and once with a single call. BenchScene brings up the file system,
 * read manager, object model and persistent manager, writes the file and destroys the source
 * objects, so a load starts from the file alone. Each iteration queues a new operation, drives it,
 * releases it and then destroys the loaded objects with the timer paused. Both benchmarks build
 * their own BenchScene and skip themselves if a persistent manager already exists.
 */
#include "Platform/System/MonotonicClock.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <benchmark/benchmark.h>
#include <filesystem>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

// A scene file of 10,000 objects loaded through the preload manager while the main thread runs
// frames: half of them stream in within each frame's budget, the other half wake at activation.
// Run alone (--benchmark_filter=LoadScene): it sets up its own object model.
namespace
{
// Defines a NamedObject class with one integer field and its registration and transfer code. The
// classes made from it store the same data and differ only in name and class ID.
#define BENCH_SCENE_CLASS(Name, ID)                                                                                    \
    class Name : public NamedObject                                                                                    \
    {                                                                                                                  \
        RADIR_OBJECT_CLASS(Name, NamedObject, ID)                                                                      \
                                                                                                                       \
    public:                                                                                                            \
        Name(MemoryLabel label, ObjectCreationMode mode)                                                               \
            : NamedObject(label, mode)                                                                                 \
        {                                                                                                              \
        }                                                                                                              \
        RADIR_DECLARE_RUN_TRANSFER                                                                                     \
        template<class TransferFunction> void Transfer(TransferFunction& transfer)                                     \
        {                                                                                                              \
            Super::Transfer(transfer);                                                                                 \
            transfer.Transfer(m_Value, "m_Value");                                                                     \
        }                                                                                                              \
        int32_t m_Value = 0;                                                                                           \
    };                                                                                                                 \
    RADIR_IMPLEMENT_OBJECT_CLASS(Name)                                                                                 \
    RADIR_IMPLEMENT_RUN_TRANSFER(Name)

// Wakes at activation.
BENCH_SCENE_CLASS(BenchSceneAsset, 324)
// Streams in during the load, as materials do.
BENCH_SCENE_CLASS(BenchStreamedAsset, 21)

constexpr int kSceneObjectCount = 10000;

// Subtracts before converting, so only the elapsed ticks are scaled. The ticks are unsigned, so
// the end must not come before the start. An elapsed 4,000,000 ns gives 4.0.
double Milliseconds(uint64_t startTicks, uint64_t endTicks)
{
    return double(MachTicksToNanoseconds(endTicks - startTicks)) / 1e6;
}

struct BenchScene
{
    std::string path;

    BenchScene()
    {
        CreateFileSystem();
        CreateAsyncReadManager();
        Object::StaticInitialize();
        // Both classes are registered before the registry is built, and objects are created by
        // class ID only after that.
        BenchSceneAsset::RegisterClass();
        BenchStreamedAsset::RegisterClass();
        Object::BuildClassRegistry();
        CreatePersistentManager();

        // The process ID in the name keeps benchmark processes running at the same time from
        // writing to one another's file.
        path = (std::filesystem::temp_directory_path() / "radir-scene-bench-").string() + std::to_string(getpid());
        std::vector<WriteObjectEntry> entries;
        for (int i = 0; i < kSceneObjectCount; ++i)
        {
            // Even indices become BenchSceneAsset and odd ones BenchStreamedAsset, 5,000 of each,
            // interleaved in the file.
            const int classID = i % 2 == 0 ? BenchSceneAsset::kClassID : BenchStreamedAsset::kClassID;
            NamedObject* object
                = static_cast<NamedObject*>(Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
            object->SetName("Scene object");
            // File-local ids run from 1 to 10,000, in creation order.
            entries.push_back({object, i + 1});
        }
        // The entries hold plain pointers, so the objects must stay alive until the file is
        // written. They are destroyed afterwards so that they are not counted among the loaded
        // ones.
        GetPersistentManager()->WriteFile(path.c_str(), entries.data(), int(entries.size()));
        for (const WriteObjectEntry& entry : entries)
            DestroyObjectNow(entry.object);
    }
    ~BenchScene()
    {
        // The constructor does not create the preload manager; the benchmarks obtain it through
        // GetPreloadManager. It is destroyed first, while the persistent manager and object model
        // it loads through still exist.
        DestroyPreloadManager();
        std::remove(path.c_str());
        DestroyPersistentManager();
        Object::StaticDestroy();
        DestroyFileSystem();
    }
};

void DestroyAllObjects()
{
    // Works on a copy of the pointers, so the map is not iterated while objects are being
    // destroyed.
    std::vector<Object*> objects;
    for (const auto& item : *Object::GetInstanceIDMap())
        objects.push_back(item.second);
    for (Object* object : objects)
        DestroyObjectNow(object);
}

// Wall time of the whole asynchronous load, frame after frame without a pause between frames.
// Counters: the frames it took, the longest integration step before the activation frame (the
// budgeted part, against the 4 ms budget) and the activation frame itself (not budgeted).
void BM_LoadScene10000Objects(benchmark::State& state)
{
    // An existing persistent manager means something else in the process has set up the object
    // model, for instance the static BenchFile of the persistent manager benchmarks, which lives
    // until exit. BenchScene would set it up a second time.
    if (GetPersistentManager() != nullptr)
    {
        state.SkipWithError("run alone: --benchmark_filter=LoadScene");
        return;
    }
    BenchScene scene;
    PreloadManager& preload = GetPreloadManager();
    double longestStep = 0;
    double longestActivation = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        // The last argument is the only difference from the operation in the synchronous
        // benchmark.
        LoadSceneOperation* operation = new LoadSceneOperation(nullptr, scene.path.c_str(), 1, false);
        preload.QueueOperation(operation);
        while (!operation->IsDone())
        {
            const uint64_t start = GetMonotonicTicks();
            preload.IntegrateOnMainThread();
            const double step = Milliseconds(start, GetMonotonicTicks());
            // Asked again after the step, so the call in which the operation becomes done counts
            // as the activation and the earlier ones as budgeted steps. Steps of 3.9, 4.1 and 20
            // ms, the last one finishing, give a longest step of 4.1 and an activation of 20.
            if (operation->IsDone())
                longestActivation = std::max(longestActivation, step);
            else
                longestStep = std::max(longestStep, step);
            ++frames;
        }
        // Released only here, because the loop above reads IsDone on the operation after its final
        // step.
        operation->Release();
        // Clean-up is kept out of the measured time, and without it the objects of earlier
        // iterations would pile up.
        state.PauseTiming();
        DestroyAllObjects();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSceneObjectCount);
    // Frames are summed over the iterations and averaged here: 30 frames in 3 iterations show as
    // 10. The two longest times below are maxima over all iterations.
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["longestStepMs"] = longestStep;
    state.counters["activationMs"] = longestActivation;
    state.counters["budgetMs"] = preload.GetIntegrationBudget();
}
BENCHMARK(BM_LoadScene10000Objects)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same load finished synchronously, as a synchronous scene load does.
void BM_LoadScene10000ObjectsSynchronously(benchmark::State& state)
{
    if (GetPersistentManager() != nullptr)
    {
        state.SkipWithError("run alone: --benchmark_filter=LoadScene");
        return;
    }
    BenchScene scene;
    PreloadManager& preload = GetPreloadManager();
    for (auto _ : state)
    {
        LoadSceneOperation* operation = new LoadSceneOperation(nullptr, scene.path.c_str(), 1, true);
        preload.QueueOperation(operation);
        // Called once, with no IsDone loop: the measurement relies on a synchronous operation
        // being complete when this returns.
        preload.IntegrateOnMainThread();
        operation->Release();
        state.PauseTiming();
        DestroyAllObjects();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSceneObjectCount);
}
BENCHMARK(BM_LoadScene10000ObjectsSynchronously)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
