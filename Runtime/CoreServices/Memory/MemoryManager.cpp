/*
 * Routes labelled allocation requests to a set of heaps and reports failures. A label indexes a
 * table of allocators; until the table is filled by the main thread's first ThreadInitialize, and
 * again after its ThreadCleanup, requests go to one fallback heap. Frees and resizes that miss the
 * label's own heap search the registered allocators for the block's owner. The free functions at
 * the end forward to a single manager built on first use. Temporary requests go to a per-thread
 * stack when the calling thread has one, otherwise to the overflow label's heap.
 */
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/Heaps/DynamicHeapAllocator.h"
#include "Runtime/CoreServices/Memory/Heaps/IphoneNewLabelAllocator.h"
#include "Runtime/CoreServices/Memory/Heaps/RadirDefaultAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryAlignment.h"
#include "Runtime/CoreServices/Memory/Temporary/StackAllocator.h"
#include "Runtime/CoreServices/Memory/Temporary/TLSAllocator.h"
#include "Runtime/CoreServices/Memory/Temporary/ThreadsafeLinearAllocator.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
using DefaultAllocator = RadirDefaultAllocator<LowLevelAllocator>;
using FallbackAllocator = DynamicHeapAllocator<LowLevelAllocator>;
using ThreadTempAllocator = TLSAllocator<StackAllocator>;

// The manager and its built-in allocators live here, placed in construction order and never
// freed: allocation must work before any heap exists and while these are being built.
constexpr size_t kStaticRegionSize = sizeof(MemoryManager) + sizeof(FallbackAllocator) + 4 * sizeof(DefaultAllocator)
    + sizeof(ThreadsafeLinearAllocator) + sizeof(IphoneNewLabelAllocator) + sizeof(ThreadTempAllocator) + 16 * 64;
alignas(64) unsigned char s_StaticRegion[kStaticRegionSize];
size_t s_StaticRegionUsed = 0;

template<typename T, typename... Arguments> T* ConstructInStaticRegion(Arguments&&... arguments)
{
    // Each object starts on a 64-byte boundary, so up to 63 bytes are lost before it: with 100
    // bytes used, the next object starts at 128. The spare 16 * 64 bytes in the region's size pay
    // for this. A further static allocator must be added to that sum, or start-up aborts here.
    size_t offset = AlignSizeUp(s_StaticRegionUsed, 64);
    if (offset + sizeof(T) > kStaticRegionSize)
    {
        fputs("Memory manager: static allocator region exhausted\n", stderr);
        abort();
    }
    // The space is claimed before the constructor runs because constructors nest: MemoryManager's
    // own constructor places the fallback heap through this function. Claimed afterwards, the two
    // objects would overlap.
    s_StaticRegionUsed = offset + sizeof(T);
    return new (s_StaticRegion + offset) T(static_cast<Arguments&&>(arguments)...);
}

// Constant initialisation lets a static constructor in another source file allocate first, without
// a later initialiser resetting these values.
constinit MemoryManager* s_MemoryManager = nullptr;
constinit std::atomic<int> s_MemoryManagerState {0}; // 0 none, 1 being built, 2 built

MemoryManager* CreateMemoryManager()
{
    int expected = 0;
    // Exactly one thread moves the state from 0 to 1 and builds; the others spin until it reads 2.
    // Nothing run by the MemoryManager constructor may call GetMemoryManager, since the building
    // thread would then wait for itself.
    if (s_MemoryManagerState.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
    {
        MemoryManager* manager = ConstructInStaticRegion<MemoryManager>();
        __atomic_store_n(&s_MemoryManager, manager, __ATOMIC_RELEASE);
        s_MemoryManagerState.store(2, std::memory_order_release);
        return manager;
    }
    while (s_MemoryManagerState.load(std::memory_order_acquire) != 2)
        Thread::YieldProcessor();
    return __atomic_load_n(&s_MemoryManager, __ATOMIC_ACQUIRE);
}

// The report and its guard: a report that allocates and fails again on the same thread must not
// start a second one.
constexpr size_t kReportCapacity = 30720;
constexpr size_t kReportLineCapacity = 10240;
char s_ReportBuffer[kReportCapacity + 1];
Mutex s_ReportMutex;
// Set while this thread is inside OutOfMemoryError; being per thread, it does not suppress a
// report from another thread.
thread_local bool t_Reporting = false;
} // namespace

MemoryManager& GetMemoryManager()
{
    // The acquire load pairs with the release store of the pointer, so a thread that sees a
    // manager also sees it fully constructed.
    MemoryManager* manager = __atomic_load_n(&s_MemoryManager, __ATOMIC_ACQUIRE);
    if (__builtin_expect(manager == nullptr, 0))
        manager = CreateMemoryManager();
    return *manager;
}

MemoryManager::MemoryManager()
{
    // The fallback heap is deliberately absent from m_Allocators: shut-down does not destroy it,
    // and the owner search has to test it separately. Filling the whole table here means no label
    // maps to null.
    m_FallbackAllocator = ConstructInStaticRegion<FallbackAllocator>(kFallbackPoolSize, 0, true, "ALLOC_FALLBACK");
    RouteAllLabels(m_FallbackAllocator);
}

void MemoryManager::RouteAllLabels(BaseAllocator* allocator)
{
    for (BaseAllocator*& entry : m_AllocatorMap)
        entry = allocator;
}

void MemoryManager::AddAllocator(BaseAllocator* allocator)
{
    // List order matters: the owner search runs through it forwards and shut-down destroys it
    // backwards.
    if (m_NumAllocators < kMaxAllocators)
        m_Allocators[m_NumAllocators++] = allocator;
}

void MemoryManager::CreateDefaultAllocators()
{
    m_DefaultAllocator = ConstructInStaticRegion<DefaultAllocator>("ALLOC_DEFAULT");
    AddAllocator(m_DefaultAllocator);
    // This must come before the assignments below, because it overwrites the whole table. Labels
    // not named afterwards stay with the default heap.
    RouteAllLabels(m_DefaultAllocator);

    BaseAllocator* tempJob
        = ConstructInStaticRegion<ThreadsafeLinearAllocator>(kTempJobBlockSize, kTempJobMaxBlocks, "ALLOC_TEMP_JOB");
    AddAllocator(tempJob);
    m_AllocatorMap[kMemTempJobAlloc] = tempJob;

    BaseAllocator* newDelete = ConstructInStaticRegion<IphoneNewLabelAllocator>("IOS new_delete");
    AddAllocator(newDelete);
    m_AllocatorMap[kMemNewDelete] = newDelete;

    BaseAllocator* gameObject = ConstructInStaticRegion<DefaultAllocator>("ALLOC_GAMEOBJECT");
    AddAllocator(gameObject);
    m_AllocatorMap[kMemBaseObject] = gameObject;

    BaseAllocator* gfx = ConstructInStaticRegion<DefaultAllocator>("ALLOC_GFX");
    AddAllocator(gfx);
    for (MemoryLabel label :
        {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry, kMemTexture})
        m_AllocatorMap[label] = gfx;

    BaseAllocator* profiler = ConstructInStaticRegion<DefaultAllocator>("ALLOC_PROFILER");
    AddAllocator(profiler);
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_AllocatorMap[label] = profiler;
}

void MemoryManager::InitializeMainThreadAllocators()
{
    // The table and the per-thread allocator must be complete before m_Ready is set, since
    // Allocate uses both without further checks once it sees the flag.
    CreateDefaultAllocators();
    m_ThreadTempAllocator = ConstructInStaticRegion<ThreadTempAllocator>("ALLOC_TEMP_THREAD");
    m_AllocatorMap[kMemTempAlloc] = m_ThreadTempAllocator;
    AddAllocator(m_ThreadTempAllocator);
    m_IsInitializedMainThread = true;
    m_Ready.store(true, std::memory_order_release);
}

// Returns true when size + alignment + 65536 wraps, leaving 64 KiB of headroom for the additions
// allocators make to a request. For example, a size of SIZE_MAX - 100 with alignment 16 survives
// the first sum and wraps in the second. The option only selects the log flags; callers return
// null either way.
bool MemoryManager::CheckOverflow(size_t size, size_t alignment, int options) const
{
    size_t total = 0;
    if (!__builtin_add_overflow(size, alignment, &total) && !__builtin_add_overflow(total, size_t(65536), &total))
        return false;
    if (options & kAllocateOptionReturnNullIfOutOfMemory)
        WriteLogEntry("Overflow in memory allocator.", 0, __FILE__, __LINE__, 0x200, 0);
    else
        WriteLogEntry("Overflow in memory allocator.", 0, __FILE__, __LINE__, 0x11, 0);
    return true;
}

void* MemoryManager::ReportIfFailed(
    void* pointer, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    // The report does not end the program: the null still reaches the caller, who has to handle
    // it.
    if (pointer == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        OutOfMemoryError(size, alignment, label, line, file);
    return pointer;
}

namespace
{
// Counts requests, not live blocks: frees do not lower it and failed attempts are included.
// Requests served by the thread's own stack are left out.
thread_local uint64_t t_HeapAllocations = 0;
} // namespace

uint64_t MemoryManager::GetThreadHeapAllocationCount()
{
    return t_HeapAllocations;
}

void* MemoryManager::Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    // A zero-byte request is served as one byte, so null keeps meaning failure.
    if (size == 0)
        size = 1;
    // Gives a multiple of 16: 0 becomes 16, 24 becomes 32 and 40 becomes 48, which is not a power
    // of two.
    alignment = RoundAllocatorAlignment(alignment);
    if (CheckOverflow(size, alignment, options))
        return nullptr;
    if (!IsReady())
    {
        ++t_HeapAllocations;
        return ReportIfFailed(
            m_FallbackAllocator->Allocate(size, alignment), size, alignment, label, options, file, line);
    }

    BaseAllocator* allocator = GetAllocator(label);
    if (label != kMemTempAlloc || !m_ThreadTempAllocator->IsAssigned())
        ++t_HeapAllocations;
    if (label == kMemTempAlloc)
    {
        // A thread without a stack allocator is served as TempOverflow; so are its frees.
        if (m_ThreadTempAllocator->IsAssigned())
            return ReportIfFailed(
                m_ThreadTempAllocator->Allocate(size, alignment), size, alignment, label, options, file, line);
        allocator = GetAllocator(kMemTempOverflow);
    }
    // The main label's allocator is called directly: it serves most of the engine's blocks.
    void* pointer = allocator == m_DefaultAllocator ? m_DefaultAllocator->Allocate(size, alignment)
                                                    : allocator->Allocate(size, alignment);
    return ReportIfFailed(pointer, size, alignment, label, options, file, line);
}

void* MemoryManager::Reallocate(
    void* pointer, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    // Follows the realloc convention: a null pointer allocates, and a zero size frees the block
    // and returns null.
    if (pointer == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    if (size == 0)
    {
        Deallocate(pointer, label);
        return nullptr;
    }
    alignment = RoundAllocatorAlignment(alignment);
    if (CheckOverflow(size, alignment, options))
        return nullptr;
    if (!IsReady())
    {
        ++t_HeapAllocations;
        return ReportIfFailed(
            m_FallbackAllocator->Reallocate(pointer, size, alignment), size, alignment, label, options, file, line);
    }

    // Must match the relabelling in Allocate and Deallocate, so that a thread without a stack
    // finds its temporary blocks in the overflow heap.
    if (label == kMemTempAlloc && !m_ThreadTempAllocator->IsAssigned())
        label = kMemTempOverflow;
    if (label != kMemTempAlloc)
        ++t_HeapAllocations;
    // The comparison relies on the temporary labels having the lowest values, up to
    // kMemTempOverflow; a new label's position in the enum therefore decides how it is treated. A
    // null result on this path is returned without an out-of-memory report.
    if (label <= kMemTempOverflow)
    {
        // A temporary allocator that fails keeps the block; handing it to another allocator would
        // reallocate memory that allocator does not own.
        return GetAllocator(label)->Reallocate(pointer, size, alignment);
    }

    BaseAllocator* allocator = GetAllocator(label);
    if (allocator->Contains(pointer))
        return ReportIfFailed(
            allocator->Reallocate(pointer, size, alignment), size, alignment, label, options, file, line);

    // The block came from elsewhere: move it into this label's allocator.
    BaseAllocator* owner = GetAllocatorContainingPtr(pointer);
    // No known allocator owns the block, so its size cannot be learned and nothing can be copied;
    // it is left untouched.
    if (owner == nullptr)
        return nullptr;
    // The new block is obtained before the old one is released, so on failure the caller still
    // holds its data.
    void* moved = Allocate(size, alignment, label, options, file, line);
    if (moved == nullptr)
        return nullptr;
    size_t oldSize = owner->GetPtrSize(pointer);
    // Copies the smaller of the two sizes: growing 64 to 100 copies 64 bytes, shrinking 64 to 32
    // copies 32. Copying more would run past one of the blocks.
    memcpy(moved, pointer, oldSize < size ? oldSize : size);
    FreeWithOwningAllocator(pointer);
    return moved;
}

void MemoryManager::Deallocate(void* pointer, MemoryLabel label)
{
    if (pointer == nullptr)
        return;
    // Blocks may be freed before the heaps exist or after they are gone, so the owner is searched
    // for instead of trusting the label.
    if (!IsReady())
    {
        FreeWithOwningAllocator(pointer);
        return;
    }
    if (label == kMemTempAlloc)
    {
        if (m_ThreadTempAllocator->IsAssigned())
        {
            m_ThreadTempAllocator->TryDeallocate(pointer);
            return;
        }
        label = kMemTempOverflow;
    }
    BaseAllocator* allocator = GetAllocator(label);
    if (label > kMemTempOverflow)
    {
        // The label's heap is tried first because it is the likely owner. It can refuse, for
        // example when the block came from the fallback heap before start-up finished; the slower
        // search then finds the real owner.
        bool freed = allocator == m_DefaultAllocator ? m_DefaultAllocator->TryDeallocate(pointer)
                                                     : allocator->TryDeallocate(pointer);
        if (!freed)
            FreeWithOwningAllocator(pointer);
        return;
    }
    // Temporary job and overflow blocks go straight to their label's allocator with no owner
    // search, so they must be freed under the label that allocated them.
    allocator->Deallocate(pointer);
}

BaseAllocator* MemoryManager::GetAllocator(MemoryLabel label) const
{
    // A label outside the table is served like any regular label.
    if (static_cast<unsigned>(label) >= static_cast<unsigned>(kMemLabelCount))
        label = kMemDefault;
    return m_AllocatorMap[label];
}

// Asks the allocators one by one, so the cost grows with their number. Null means none claims the
// address.
BaseAllocator* MemoryManager::GetAllocatorContainingPtr(const void* pointer) const
{
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator->IsAssigned() && allocator->Contains(pointer))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(pointer))
        return m_FallbackAllocator;
    if (m_ThreadTempAllocator != nullptr && m_ThreadTempAllocator->Contains(pointer))
        return m_ThreadTempAllocator;
    return nullptr;
}

void MemoryManager::FreeWithOwningAllocator(void* pointer)
{
    // An unclaimed pointer is passed to the system's free only while the heaps are ready;
    // otherwise it is left alone.
    if (BaseAllocator* owner = GetAllocatorContainingPtr(pointer))
        owner->Deallocate(pointer);
    else if (IsReady())
        free(pointer);
}

void MemoryManager::ThreadInitialize(size_t stackSize)
{
    bool mainThread = Thread::CurrentThreadIsMainThread();
    size_t defaultSize = kThreadStackSize;
    // The flag stays set after shut-down, so the allocators are built once only; the static region
    // has room for a single set.
    if (mainThread && !m_IsInitializedMainThread)
    {
        InitializeMainThreadAllocators();
        defaultSize = kMainThreadStackSize;
    }
    // Before the allocators exist, or after shut-down, there is nothing to install into; a thread
    // that already has its stack keeps it.
    if (!IsReady() || m_ThreadTempAllocator->IsAssigned())
        return;
    void* memory = Allocate(sizeof(StackAllocator), alignof(StackAllocator), kMemManager, 0, "", __LINE__);
    // Without a stack the thread still works: its temporary requests are served by the overflow
    // label's heap.
    if (memory == nullptr)
        return;
    StackAllocator* stack = new (memory) StackAllocator(stackSize != 0 ? stackSize : defaultSize,
        mainThread ? kMemTempJobAlloc : kMemTempOverflow, "ALLOC_TEMP_THREAD");
    m_ThreadTempAllocator->ThreadInitialize(stack);
}

void MemoryManager::ThreadCleanup()
{
    // Every exiting thread runs this part. Only the main thread continues to the teardown below,
    // which takes no lock, so other threads must have stopped allocating by then.
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (!Thread::CurrentThreadIsMainThread() || !IsReady())
        return;

    // Cleared before any destructor runs, so that allocations made during teardown go to the
    // fallback heap.
    m_Ready.store(false, std::memory_order_release);
    m_ThreadTempAllocator = nullptr;
    m_DefaultAllocator = nullptr;
    // Destructors are called explicitly because the objects sit in the static region, whose memory
    // is not released.
    for (int i = m_NumAllocators - 1; i >= 0; --i)
        m_Allocators[i]->~BaseAllocator();
    m_NumAllocators = 0;
    // The table still points at destroyed allocators, so every label returns to the fallback heap,
    // as after construction.
    RouteAllLabels(m_FallbackAllocator);
}

void MemoryManager::PerFrameUpkeep(bool cleanup)
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

StackAllocator* MemoryManager::GetThreadStackAllocator() const
{
    return m_ThreadTempAllocator != nullptr ? m_ThreadTempAllocator->GetThreadAllocator() : nullptr;
}

void MemoryManager::SetThreadTempAllocatorSize(size_t size)
{
    if (StackAllocator* stack = GetThreadStackAllocator())
        stack->SetBlockSize(size);
}

void MemoryManager::ThreadTempAllocatorFrameMaintenance()
{
    if (StackAllocator* stack = GetThreadStackAllocator())
        stack->FrameMaintenance(false);
}

void MemoryManager::ReportText::AppendFormat(const char* format, ...)
{
    char line[kReportLineCapacity];
    va_list arguments;
    va_start(arguments, format);
    int written = vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    if (written <= 0 || length >= capacity)
        return;
    // vsnprintf returns the length the full text would have had, so it is clamped to what the line
    // buffer holds: a 12000-character result counts as 10239.
    size_t count = static_cast<size_t>(written) < sizeof(line) ? static_cast<size_t>(written) : sizeof(line) - 1;
    if (count > capacity - length)
        count = capacity - length;
    memcpy(data + length, line, count);
    length += count;
    // With length equal to capacity this writes one past the capacity, which is why the report
    // buffer is declared one byte larger.
    data[length] = '\0';
}

void MemoryManager::PrintMemoryOverview(ReportText& text) const
{
    text.AppendFormat("Memory overview\n\n");
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        text.AppendFormat("[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
            allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
            allocator->GetReservedMemorySize());
    }
}

void MemoryManager::OutOfMemoryError(size_t size, size_t alignment, MemoryLabel label, int line, const char* file)
{
    // Tested before the lock is taken: a nested failure on this thread, say from the logging
    // below, would otherwise block on a mutex the thread already holds.
    if (t_Reporting)
        return;
    t_Reporting = true;
    {
        Mutex::ScopedLock lock(s_ReportMutex);
        ReportText text {s_ReportBuffer, kReportCapacity, 0};
        s_ReportBuffer[0] = '\0';
        text.AppendFormat("Could not allocate memory: System out of memory!\n");
        text.AppendFormat("Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size,
            static_cast<int>(alignment), GetMemoryLabelName(label));
        text.AppendFormat("Allocation happend at: Line:%d in %s\n", line, file != nullptr ? file : "");
        PrintMemoryOverview(text);
        // The report is passed as an argument, not as the format, so a percent sign in a path or
        // name is printed literally.
        PrintToConsole("%s", s_ReportBuffer);
        WriteLogEntry(s_ReportBuffer, 0, __FILE__, __LINE__, 0x8011, 0);
    }
    t_Reporting = false;
}

void* MallocLabeled(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

void* AllocateForNew(size_t size, MemoryLabel label, size_t alignment, const char* file, int line)
{
    // Options of 0 mean a failed allocation is reported, yet null can still be returned. Label and
    // alignment come in the opposite order to MallocLabeled.
    return GetMemoryManager().Allocate(size, alignment, label, 0, file, line);
}

void* ReallocLabeled(
    void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    return GetMemoryManager().Reallocate(ptr, size, alignment, label, options, file, line);
}

void FreeLabeled(void* ptr, MemoryLabel label)
{
    GetMemoryManager().Deallocate(ptr, label);
}

void FreeLabeledNoThrow(void* ptr, MemoryLabel label)
{
    // Takes the same path as FreeLabeled, including the null check and the owner search.
    GetMemoryManager().Deallocate(ptr, label);
}
