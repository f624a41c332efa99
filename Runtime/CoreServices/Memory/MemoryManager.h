#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class BaseAllocator;
class StackAllocator;
struct LowLevelAllocator;
template<class LLAllocator> class RadirDefaultAllocator;
template<class ThreadAllocator> class TLSAllocator;

// Bit 0 of an allocation's options: the caller accepts failure (null without the out-of-memory report).
enum AllocateOptions : int
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

// Routes every labelled allocation to its allocator. It is the first object of the process (built
// by the first allocation, before main, in static storage that needs no heap) and the last to go.
// Until the main thread's first ThreadInitialize, and again after its final ThreadCleanup, every
// label is served by the fallback heap.
//
// Threads: the label table and the allocator list are written only on the main thread, during
// InitializeMainThreadAllocators and the final ThreadCleanup; at all other times any thread reads
// them without locks. Each allocator locks for itself; label "TempAlloc" needs no lock at all.
class MemoryManager
{
public:
    static constexpr int kMaxAllocators = 16;
    static constexpr size_t kMainThreadStackSize = 1048576;
    static constexpr size_t kThreadStackSize = 65536;
    static constexpr size_t kFallbackPoolSize = 1048576;
    static constexpr uint32_t kTempJobBlockSize = 262144;
    static constexpr uint32_t kTempJobMaxBlocks = 64;

    // A text with fixed storage, so that a report can be built while memory is exhausted.
    struct ReportText
    {
        char* data;
        size_t capacity;
        size_t length;

        void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    };

    MemoryManager();
    ~MemoryManager() = default;
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    void* Allocate(
        size_t size, size_t alignment, MemoryLabel label, int options = 0, const char* file = "", int line = 0);
    void* Reallocate(void* pointer, size_t size, size_t alignment, MemoryLabel label, int options = 0,
        const char* file = "", int line = 0);
    void Deallocate(void* pointer, MemoryLabel label);
    // Heap allocations and reallocations the calling thread has asked for since it started (the
    // thread's stack allocator's blocks not among them), for tests of paths that must allocate nothing.
    static uint64_t GetThreadHeapAllocationCount();

    BaseAllocator* GetAllocator(MemoryLabel label) const;
    BaseAllocator* GetAllocatorContainingPtr(const void* pointer) const;
    void FreeWithOwningAllocator(void* pointer);

    // Every engine thread calls these around its body; the main thread's first ThreadInitialize
    // creates the allocators and its final ThreadCleanup tears them down.
    void ThreadInitialize(size_t stackSize = 0);
    void ThreadCleanup();
    void PerFrameUpkeep(bool cleanup);
    // Only before the calling thread makes any temporary allocation.
    void SetThreadTempAllocatorSize(size_t size);
    void ThreadTempAllocatorFrameMaintenance();

    void PrintMemoryOverview(ReportText& text) const;
    void OutOfMemoryError(size_t size, size_t alignment, MemoryLabel label, int line, const char* file);

    // Called around the asset clean-up's managed garbage collection; nothing to do here.
    void BeforeManagedGarbageCollection() { }
    void AfterManagedGarbageCollection() { }

    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetAllocatorAt(int index) const { return m_Allocators[index]; }
    BaseAllocator* GetFallbackAllocator() const { return m_FallbackAllocator; }
    // The calling thread's stack allocator, or null.
    StackAllocator* GetThreadStackAllocator() const;

private:
    void InitializeMainThreadAllocators();
    void CreateDefaultAllocators();
    void AddAllocator(BaseAllocator* allocator);
    void RouteAllLabels(BaseAllocator* allocator);
    // True (after reporting) when size + alignment + 65,536 does not fit in 64 bits.
    bool CheckOverflow(size_t size, size_t alignment, int options) const;
    void* ReportIfFailed(
        void* pointer, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);

    int m_NumAllocators = 0;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    bool m_IsInitializedMainThread = false;
    std::atomic<bool> m_Ready {false};
    TLSAllocator<StackAllocator>* m_ThreadTempAllocator = nullptr;
    BaseAllocator* m_FallbackAllocator = nullptr;
    // "ALLOC_DEFAULT" while it is routed, so that its calls skip the virtual dispatch.
    RadirDefaultAllocator<LowLevelAllocator>* m_DefaultAllocator = nullptr;
    BaseAllocator* m_AllocatorMap[kMemLabelCount] = {};
};

MemoryManager& GetMemoryManager();

void* MallocLabeled(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
void* AllocateForNew(size_t size, MemoryLabel label, size_t alignment, const char* file, int line);
void* ReallocLabeled(
    void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
void FreeLabeled(void* ptr, MemoryLabel label);
void FreeLabeledNoThrow(void* ptr, MemoryLabel label);

#define RADIR_MALLOC(label, size) MallocLabeled((size), 16, (label), 0, "", __LINE__)
#define RADIR_MALLOC_ALIGNED(label, size, align) MallocLabeled((size), (align), (label), 0, "", __LINE__)
#define RADIR_REALLOC(label, ptr, size) ReallocLabeled((ptr), (size), 16, (label), 0, "", __LINE__)
#define RADIR_FREE(label, ptr) FreeLabeled((ptr), (label))
