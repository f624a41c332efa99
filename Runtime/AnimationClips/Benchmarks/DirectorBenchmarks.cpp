// The director's stage and time steps over many small graphs, beside the plain recursive walk
// of the same nodes, and the job dispatch of a few bindings beside a direct loop.
#include "Runtime/AnimationClips/AnimationRegistration.h"
#include "Runtime/AnimationClips/Director/DirectorBinding.h"
#include "Runtime/AnimationClips/Director/DirectorManager.h"
#include "Runtime/AnimationClips/Director/DirectorPlayer.h"
#include "Runtime/AnimationClips/Director/Playable.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
class BenchDirectorPlayer : public DirectorPlayer
{
    RADIR_OBJECT_CLASS(BenchDirectorPlayer, DirectorPlayer, 310)

public:
    BenchDirectorPlayer(MemoryLabel label, ObjectCreationMode mode)
        : DirectorPlayer(label, mode)
    {
    }
    RADIR_DECLARE_RUN_TRANSFER
};
} // namespace

RADIR_IMPLEMENT_OBJECT_CLASS(BenchDirectorPlayer)
RADIR_IMPLEMENT_RUN_TRANSFER(BenchDirectorPlayer)

namespace
{
// An engine node whose two frame calls do a little work, as an animation node's would.
class CountingNode : public Playable
{
public:
    void PrepareFrame(const PlayableFrameInfo& frame) override { m_Sum += frame.updateId; }
    void ProcessFrame(int, const PlayableFrameInfo& frame, DirectorPlayer*, void*) override { m_Sum += frame.time; }
    double m_Sum = 0.0;
};

void RegisterBenchClasses()
{
    RegisterClassCallbacks(BenchDirectorPlayer::kClassID, &BenchDirectorPlayer::RegisterClass);
}

TimeManager* gBenchTime = nullptr;

void StartDirectorEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    Thread::InitializeMainThreadID();
    RunStartupCallbacks();
    CreateFileSystem();
    CreateJobSystem();
    RegisterAnimation();
    AddProgramClassRegistration(&RegisterBenchClasses);
    StartObjectModelForTests({.componentRules = false});
    gBenchTime = static_cast<TimeManager*>(
        Object::CreateByClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gBenchTime->Reset();
    SetGameManager(kTimeManagerSlot, gBenchTime);
}

// Engine allocations still alive, over every allocator: a per-frame allocation that is kept
// (an array that grows, a message not freed) shows here.
long LiveEngineAllocations()
{
    const MemoryManager& manager = GetMemoryManager();
    long count = 0;
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
    {
        if (const BaseAllocator* allocator = manager.GetAllocatorAt(i))
            count += allocator->GetNumberOfAllocations();
    }
    return count;
}

// `graphs` players, each with a root over seven nodes: root <- two mixers <- two leaves each.
struct GraphScene
{
    explicit GraphScene(int graphs)
    {
        StartDirectorEngine();
        for (int g = 0; g < graphs; ++g)
        {
            const size_t first = nodes.size();
            for (int n = 0; n < 7; ++n)
                nodes.push_back(std::make_unique<CountingNode>());
            Playable* root = nodes[first].get();
            for (int m = 0; m < 2; ++m)
            {
                Playable* mixer = nodes[first + 1 + size_t(m)].get();
                Playable::Connect(mixer, root, -1, -1);
                for (int l = 0; l < 2; ++l)
                    Playable::Connect(nodes[first + 3 + size_t(m) * 2 + size_t(l)].get(), mixer, -1, -1);
            }
            roots.push_back(root);
            auto* player = static_cast<BenchDirectorPlayer*>(
                Object::CreateByClassID(BenchDirectorPlayer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            player->Play(root, nullptr);
            players.push_back(player);
        }
        GetDirectorManager().RunStage(kDirectorStageProcessFrame);
    }
    ~GraphScene()
    {
        for (BenchDirectorPlayer* player : players)
            DestroyObjectNow(player);
        GetDirectorManager().RunStage(kDirectorStageProcessFrame);
    }

    std::vector<std::unique_ptr<CountingNode>> nodes;
    std::vector<Playable*> roots;
    std::vector<BenchDirectorPlayer*> players;
};

void PlainWalk(Playable* node, const PlayableFrameInfo& frame)
{
    node->PrepareFrame(frame);
    node->ProcessFrame(0, frame, nullptr, nullptr);
    for (int i = 0; i < node->GetInputCount(); ++i)
    {
        if (Playable* input = node->GetInputPort(i).node)
            PlainWalk(input, frame);
    }
}

// One stage over 1,000 graphs of 7 nodes: the prepare walks (on the job workers, the nodes being
// thread-safe), the hash checks and the ProcessFrame walks of the plain player's callback.
void BM_DirectorStageOverGraphs(benchmark::State& state)
{
    GraphScene scene(int(state.range(0)));
    DirectorManager& manager = GetDirectorManager();
    const long before = LiveEngineAllocations();
    for (auto _ : state)
        manager.RunStage(kDirectorStageProcessFrame);
    state.counters["liveAllocationsGained"] = double(LiveEngineAllocations() - before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DirectorStageOverGraphs)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The peer: the same nodes walked by a plain recursion, both calls per node, on one thread.
void BM_PlainRecursiveWalkOverGraphs(benchmark::State& state)
{
    GraphScene scene(int(state.range(0)));
    PlayableFrameInfo frame;
    for (auto _ : state)
    {
        ++frame.updateId;
        for (Playable* root : scene.roots)
            PlainWalk(root, frame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainRecursiveWalkOverGraphs)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The frame-time step of a few bindings: one parallel job per step.
void BM_DirectorAdvanceFrameTimeJob(benchmark::State& state)
{
    GraphScene scene(int(state.range(0)));
    DirectorManager& manager = GetDirectorManager();
    const long before = LiveEngineAllocations();
    for (auto _ : state)
        manager.AdvanceFrameTime();
    state.counters["liveAllocationsGained"] = double(LiveEngineAllocations() - before);
}
BENCHMARK(BM_DirectorAdvanceFrameTimeJob)->DenseRange(1, 4);

// The peer: the same bindings stepped by a direct loop on the calling thread.
void BM_DirectorAdvanceTimeDirectLoop(benchmark::State& state)
{
    GraphScene scene(int(state.range(0)));
    const float delta = gBenchTime->GetDeltaTime();
    for (auto _ : state)
    {
        for (BenchDirectorPlayer* player : scene.players)
            player->GetBinding()->AdvanceTime(delta);
    }
}
BENCHMARK(BM_DirectorAdvanceTimeDirectLoop)->DenseRange(1, 4);
} // namespace
