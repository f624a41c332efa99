// Alloc/free pairs per second for small mixed sizes, each allocator beside glibc malloc on the same
// pattern: a burst of 32 allocations of 8 to 512 bytes, freed newest first, as temporary and
// per-frame engine allocations mostly are. mimalloc (when built with it) is a second yardstick.
#include "Runtime/CoreServices/Memory/Heaps/DynamicHeapAllocator.h"
#include "Runtime/CoreServices/Memory/Heaps/Tlsf.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/Temporary/StackAllocator.h"
#include "Runtime/CoreServices/Memory/Temporary/ThreadsafeLinearAllocator.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#if RADIR_BENCHMARK_WITH_MIMALLOC
#include <dlfcn.h>
#endif

namespace
{
constexpr int kBurst = 32;
constexpr int kSizeCount = 64;

// Request sizes from a fixed recurrence, so every allocator is asked for the same sequence in
// every run.
struct MixedSizes
{
    size_t sizes[kSizeCount];
    MixedSizes()
    {
        uint32_t state = 12345;
        for (size_t& size : sizes)
        {
            // Unsigned arithmetic wraps modulo 2^32, as the recurrence needs.
            state = state * 1664525u + 1013904223u;
            // The low eight bits are dropped because they repeat with short periods in such a
            // generator. The remainder is 0 to 504, so sizes run from 8 to 512; the first state,
            // 87628868, gives 342300 % 505 + 8 = 423.
            size = 8 + (state >> 8) % 505;
        }
    }
};
const MixedSizes s_Sizes;

void EnsureManagerReady()
{
    // The static's initialiser runs once, on the first thread to get here; others arriving
    // meanwhile wait for it, and later calls cost only a check.
    static bool ready = []
    {
        Thread::InitializeMainThreadID();
        GetMemoryManager().ThreadInitialize(0);
        return true;
    }();
    (void)ready;
}

// The parameter named free hides the C function in this body, so the release loop calls whatever
// the benchmark passed in. Blocks and offset are local, so in a threaded run each thread frees
// only its own blocks.
template<typename Allocate, typename Free> void RunBursts(benchmark::State& state, Allocate allocate, Free free)
{
    void* blocks[kBurst];
    int offset = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kBurst; ++i)
        {
            // The modulo is needed because offset + i can reach 63 + 31 = 94.
            blocks[i] = allocate(s_Sizes.sizes[(offset + i) % kSizeCount]);
            benchmark::DoNotOptimize(blocks[i]);
        }
        // Newest first is the order in which a stack allocator can take back each block at once.
        for (int i = kBurst - 1; i >= 0; --i)
            free(blocks[i]);
        // 7 shares no factor with 64, so bursts start at all 64 positions before repeating: 0, 7,
        // up to 63, then 6.
        offset = (offset + 7) % kSizeCount;
    }
    // One item is an allocation together with its release.
    state.SetItemsProcessed(state.iterations() * kBurst);
}
} // namespace

static void BM_GlibcMalloc(benchmark::State& state)
{
    RunBursts(
        state, [](size_t size) { return malloc(size); }, [](void* pointer) { free(pointer); });
}
BENCHMARK(BM_GlibcMalloc);

#if RADIR_BENCHMARK_WITH_MIMALLOC
// Opened local to this lookup, so its exported malloc and free replace nobody's.
struct MimallocLibrary
{
    void* (*allocate)(size_t) = nullptr;
    void (*release)(void*) = nullptr;
    MimallocLibrary()
    {
        // On failure both pointers stay null, which BM_Mimalloc tests. The handle is not closed,
        // as the pointers lead into the library.
        if (void* library = dlopen("libmimalloc.so.2", RTLD_NOW | RTLD_LOCAL))
        {
            allocate = reinterpret_cast<void* (*)(size_t)>(dlsym(library, "mi_malloc"));
            release = reinterpret_cast<void (*)(void*)>(dlsym(library, "mi_free"));
        }
    }
};

static void BM_Mimalloc(benchmark::State& state)
{
    static const MimallocLibrary mimalloc;
    if (mimalloc.allocate == nullptr || mimalloc.release == nullptr)
    {
        // Reports the case as an error and returns before the timed loop, so the other benchmarks
        // still run.
        state.SkipWithError("libmimalloc.so.2 did not open");
        return;
    }
    RunBursts(
        state, [](size_t size) { return mimalloc.allocate(size); }, [](void* pointer) { mimalloc.release(pointer); });
}
BENCHMARK(BM_Mimalloc);
#endif

static void BM_MallocLabeledDefault(benchmark::State& state)
{
    EnsureManagerReady();
    // Blocks go back under the label they were allocated with.
    RunBursts(
        state, [](size_t size) { return MallocLabeled(size, 16, kMemDefault, 0, "", 0); },
        [](void* pointer) { FreeLabeled(pointer, kMemDefault); });
}
BENCHMARK(BM_MallocLabeledDefault);

static void BM_OperatorNewDelete(benchmark::State& state)
{
    EnsureManagerReady();
    RunBursts(
        state, [](size_t size) { return operator new(size); }, [](void* pointer) { operator delete(pointer); });
}
BENCHMARK(BM_OperatorNewDelete);

static void BM_TlsfPool(benchmark::State& state)
{
    // 1 MiB is ample: a burst requests at most 32 * 512 = 16384 bytes, and all of it is returned
    // before the next.
    constexpr size_t kPoolBytes = 1 << 20;
    void* memory = malloc(kPoolBytes);
    tlsf_t tlsf = tlsf_create(memory, kPoolBytes);
    RunBursts(
        state, [tlsf](size_t size) { return tlsf_memalign(tlsf, 16, size); },
        [tlsf](void* pointer) { tlsf_free(tlsf, pointer); });
    // The TLSF control data lives inside this block too, so one free ends the whole pool, and only
    // after the last burst.
    free(memory);
}
BENCHMARK(BM_TlsfPool);

static void BM_DynamicHeapAllocator(benchmark::State& state)
{
    DynamicHeapAllocator<LowLevelAllocator> heap(1 << 20, 0, state.range(0) != 0, "ALLOC_BENCH");
    // One block that outlives the bursts keeps the pool alive, as a heap in use has.
    void* anchor = heap.Allocate(16, 16);
    RunBursts(
        state, [&heap](size_t size) { return heap.Allocate(size, 16); },
        [&heap](void* pointer) { heap.Deallocate(pointer); });
    // Returned before the heap itself is destroyed at the end of the scope.
    heap.Deallocate(anchor);
}
BENCHMARK(BM_DynamicHeapAllocator)->ArgName("locking")->Arg(1)->Arg(0);

static void BM_StackAllocator(benchmark::State& state)
{
    EnsureManagerReady();
    StackAllocator stack(1 << 20, kMemTempOverflow, "ALLOC_BENCH");
    RunBursts(
        state, [&stack](size_t size) { return stack.Allocate(size, 16); },
        [&stack](void* pointer) { stack.Deallocate(pointer); });
}
BENCHMARK(BM_StackAllocator);

static void BM_MallocLabeledTempAlloc(benchmark::State& state)
{
    EnsureManagerReady();
    RunBursts(
        state, [](size_t size) { return MallocLabeled(size, 16, kMemTempAlloc, 0, "", 0); },
        [](void* pointer) { FreeLabeled(pointer, kMemTempAlloc); });
}
BENCHMARK(BM_MallocLabeledTempAlloc);

static void BM_ThreadsafeLinearAllocator(benchmark::State& state)
{
    EnsureManagerReady();
    // Static, so that all threads of a run share one allocator and contend for it; this also lets
    // the lambdas use it without a capture.
    static ThreadsafeLinearAllocator linear(262144, 64, "ALLOC_BENCH");
    RunBursts(
        state, [](size_t size) { return linear.Allocate(size, 16); },
        [](void* pointer) { linear.Deallocate(pointer); });
}
BENCHMARK(BM_ThreadsafeLinearAllocator)->Threads(1)->Threads(4);

// The same work as BM_GlibcMalloc on four threads, to set beside the four-thread linear allocator.
static void BM_GlibcMallocThreads(benchmark::State& state)
{
    RunBursts(
        state, [](size_t size) { return malloc(size); }, [](void* pointer) { free(pointer); });
}
BENCHMARK(BM_GlibcMallocThreads)->Threads(4);
