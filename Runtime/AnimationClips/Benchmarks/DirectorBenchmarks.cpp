// The director's stage and time steps over many small graphs, beside the plain recursive walk
// of the same nodes, and the job dispatch of a few bindings beside a direct loop.
#include "Runtime/AnimationClips/Benchmarks/AnimationBenchmarkEngine.h"
#include "Runtime/AnimationClips/Director/DirectorBinding.h"
#include "Runtime/AnimationClips/Director/DirectorManager.h"
#include "Runtime/AnimationClips/Director/DirectorPlayer.h"
#include "Runtime/AnimationClips/Director/Playable.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/Heaps/SystemBlockCache.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void* __libc_memalign(size_t alignment, size_t size);

namespace
{
std::atomic<long>& SystemAllocationCount();
} // namespace

extern "C" void* malloc(size_t size) noexcept
{
    SystemAllocationCount().fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept
{
    SystemAllocationCount().fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size) noexcept
{
    SystemAllocationCount().fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

extern "C" void* memalign(size_t alignment, size_t size) noexcept
{
    SystemAllocationCount().fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

extern "C" void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    SystemAllocationCount().fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

extern "C" int posix_memalign(void** out, size_t alignment, size_t size) noexcept
{
    SystemAllocationCount().fetch_add(1, std::memory_order_relaxed);
    *out = __libc_memalign(alignment, size);
    return *out != nullptr ? 0 : 12;
}
#endif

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

// Every call into the system heap (glibc's own functions do the work). The engine's default
// allocators take a system block per call but keep a few freed ones per thread; the counted loops
// start with the calling thread's kept blocks freed, so an allocation in every frame reaches the
// system at least once. Sanitizer builds keep their own allocator and count nothing.
std::atomic<long>& SystemAllocationCount()
{
    // Constant-initialised: counted from the first allocation of the process on.
    static constinit std::atomic<long> count {0};
    return count;
}
} // namespace

long CountedSystemAllocations()
{
    SystemBlockCache::FreeThreadBlocks();
    return SystemAllocationCount().load(std::memory_order_relaxed);
}

namespace
{

// `graphs` players, each with a root over seven nodes: root <- two mixers <- two leaves each.
struct GraphScene
{
    explicit GraphScene(int graphs)
    {
        StartAnimationBenchmarkEngine();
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
    const long before = CountedSystemAllocations();
    for (auto _ : state)
        manager.RunStage(kDirectorStageProcessFrame);
    state.counters["systemAllocations"] = double(CountedSystemAllocations() - before);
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
    const long before = CountedSystemAllocations();
    for (auto _ : state)
        manager.AdvanceFrameTime();
    state.counters["systemAllocations"] = double(CountedSystemAllocations() - before);
}
BENCHMARK(BM_DirectorAdvanceFrameTimeJob)->DenseRange(1, 4);

// The peer: the same bindings stepped by a direct loop on the calling thread.
void BM_DirectorAdvanceTimeDirectLoop(benchmark::State& state)
{
    GraphScene scene(int(state.range(0)));
    const float delta = GetAnimationBenchmarkTime().GetDeltaTime();
    for (auto _ : state)
    {
        for (BenchDirectorPlayer* player : scene.players)
            player->GetBinding()->AdvanceTime(delta);
    }
}
BENCHMARK(BM_DirectorAdvanceTimeDirectLoop)->DenseRange(1, 4);
} // namespace
