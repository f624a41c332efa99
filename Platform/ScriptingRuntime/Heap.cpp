#include "Platform/ScriptingRuntime/Heap.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "Platform/System/GLStackLibrary.h"

#define GC_THREADS
#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <signal.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace managed
{
namespace
{
thread_local size_t t_AllocatedBytes = 0;

// The finalizer thread. Lock order: s_finalizing before the collector's own lock; s_finalizerMutex is
// never held while finalizers run.
std::mutex s_finalizerMutex;
std::condition_variable s_finalizerWake;
std::condition_variable s_finalizerAttached;
std::thread s_finalizerThread;
bool s_stop = false;
bool s_attached = false;
bool s_due = false;
std::mutex s_finalizing;

void GC_CALLBACK FinalizeObject(void* block, void*)
{
    Object* object = static_cast<Object*>(block);
    const Method* finalizer = object->klass->GetFinalizer();
    if (finalizer == nullptr)
        return;
    Exception* exception = nullptr;
    finalizer->Invoke(object, nullptr, &exception);
    if (exception != nullptr)
    {
        std::string message = "Exception in the finalizer of " + object->klass->GetFullName();
        if (exception->message != nullptr)
            message += ": " + exception->message->ToUTF8();
        Runtime::ReportMessage(message);
        Runtime::RaiseUnhandledException(exception);
    }
}

void GC_CALLBACK NotifyFinalizersDue()
{
    std::lock_guard lock(s_finalizerMutex);
    s_due = true;
    s_finalizerWake.notify_one();
}

int GC_CALLBACK ScanLibraryForRoots(const char* path, void*, size_t)
{
    return Heap::IsScannedForRoots(path) ? 1 : 0;
}

// The collector's blocks within [begin, end) faulted in, what they hold unchanged (mutators may be
// writing to them). A free block is known to the collector by its first page only, so the walk goes
// from block to block by their sizes. Holds the collector's lock.
void PopulateHeapBlocks(uintptr_t begin, uintptr_t end, uintptr_t blockSize)
{
    for (uintptr_t block = begin; block < end;)
    {
        void* page = reinterpret_cast<void*>(block);
        if (GC_is_heap_ptr(page) == 0)
        {
            block += blockSize;
            continue;
        }
        // An allocated block from its object's start (a page inside a large object gives that
        // object; one of small objects the first), a free block from its own size.
        void* object = GC_base(page);
        const uintptr_t start = object != nullptr ? reinterpret_cast<uintptr_t>(object) : block;
        const uintptr_t size = GC_size(object != nullptr ? object : page);
        const uintptr_t blockEnd = std::min(std::max(block + blockSize, (start + size + blockSize - 1) & ~(blockSize - 1)), end);
        madvise(page, blockEnd - block, MADV_POPULATE_WRITE);
        block = blockEnd;
    }
}

// The collector's pages become resident only as objects first land on them, and with a game's
// small live set that goes on for the whole run: the heap's resident size crept towards its size
// over tens of thousands of frames, which reads as memory kept for good. Each section is made
// resident as the collector maps it, so the heap's resident size is its size from then on.
void GC_CALLBACK MakeHeapResident(GC_word)
{
    // The collector's blocks are 4 kB; on pages of another size the walk would not meet their starts.
    constexpr uintptr_t kBlockSize = 4096;
    if (sysconf(_SC_PAGESIZE) != long(kBlockSize))
        return;
    const uintptr_t least = reinterpret_cast<uintptr_t>(GC_least_plausible_heap_addr) & ~(kBlockSize - 1);
    const uintptr_t greatest = reinterpret_cast<uintptr_t>(GC_greatest_plausible_heap_addr);
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (maps == nullptr)
        return;
    char line[512];
    while (std::fgets(line, sizeof(line), maps) != nullptr)
    {
        const bool whole = line[std::strlen(line) - 1] == '\n';
        unsigned long long start = 0;
        unsigned long long end = 0;
        char permissions[5] = {};
        int pathOffset = 0;
        // Sections are anonymous writable maps.
        if (std::sscanf(line, "%llx-%llx %4s %*s %*s %*s %n", &start, &end, permissions, &pathOffset) >= 3
            && std::strncmp(permissions, "rw", 2) == 0 && (pathOffset == 0 || line[pathOffset] != '/'))
            PopulateHeapBlocks(std::max<uintptr_t>(start, least), std::min<uintptr_t>(end, greatest), kBlockSize);
        // The rest of a line longer than the buffer.
        while (!whole && std::fgets(line, sizeof(line), maps) != nullptr && line[std::strlen(line) - 1] != '\n')
        {
        }
    }
    std::fclose(maps);
}

void FinalizerThreadMain()
{
    pthread_setname_np(pthread_self(), "GC Finalizer");
    ThreadRecord* record = ThreadRecord::Attach(Runtime::GetDomain());
    std::unique_lock lock(s_finalizerMutex);
    s_attached = true;
    s_finalizerAttached.notify_all();
    for (;;)
    {
        s_finalizerWake.wait(lock, [] { return s_stop || s_due; });
        if (s_stop)
            break;
        s_due = false;
        lock.unlock();
        Heap::RunPendingFinalizers();
        lock.lock();
    }
    lock.unlock();
    ThreadRecord::Detach(record);
}
} // namespace

void Heap::Initialize()
{
    static std::once_flag once;
    std::call_once(once,
        []
        {
            GC_register_has_static_roots_callback(&ScanLibraryForRoots);
            GC_set_finalize_on_demand(1);
            GC_set_finalizer_notifier(&NotifyFinalizersDue);
            GC_set_on_heap_resize(&MakeHeapResident);
            // The collector starts a marking thread for each processor of the machine; a process
            // allowed fewer (pinned, or in a container) only pays for threads it cannot run at once.
            cpu_set_t allowed;
            if (std::getenv("GC_MARKERS") == nullptr && sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
                GC_set_markers_count(unsigned(std::max(CPU_COUNT(&allowed), 1)));
#if defined(__SANITIZE_THREAD__)
            // The thread sanitizer holds a signal back until its thread next calls into the library,
            // unless the thread waits in a call it knows to block; a wait for a mutex is not one. A
            // thread waiting for a lock the collecting thread held was never stopped, and the
            // collection gave up after its resends and aborted the process. A deferred stop also came
            // out blocking every signal: the sanitizer keeps one saved mask per thread, and the
            // restart signal, deferred in turn inside the stop, saved over it. SIGSYS it takes as
            // synchronous and runs at once, wherever the thread is.
            GC_set_suspend_signal(SIGSYS);
#endif
            GC_INIT();
            GC_allow_register_threads();
            // In case GC_INIT mapped its first section without reporting it.
            GC_call_with_alloc_lock(
                [](void*) -> void*
                {
                    MakeHeapResident(0);
                    return nullptr;
                },
                nullptr);
            // No expansion up front: the collector takes an expansion asked for as heap to fill
            // before it collects, so a game whose live set is small would spread each frame's
            // garbage over fresh pages until the whole reservation was resident.
        });
}

Object* Heap::AllocateSized(Class* klass, size_t size, bool pointerFree)
{
    Initialize();
    t_AllocatedBytes += size;
    void* block = pointerFree ? GC_MALLOC_ATOMIC(size) : GC_MALLOC(size);
    if (block == nullptr)
        return nullptr;
    if (pointerFree)
        std::memset(block, 0, size);
    Object* object = static_cast<Object*>(block);
    object->klass = klass;
    if (klass->GetFinalizer() != nullptr)
        GC_REGISTER_FINALIZER_NO_ORDER(object, &FinalizeObject, nullptr, nullptr, nullptr);
    return object;
}

Object* Heap::AllocateObject(Class* klass)
{
    return AllocateSized(klass, static_cast<size_t>(klass->GetInstanceSize()), false);
}

void* Heap::AllocateRoot(size_t size)
{
    Initialize();
    t_AllocatedBytes += size;
    return GC_MALLOC_UNCOLLECTABLE(size);
}

void Heap::FreeRoot(void* block)
{
    GC_FREE(block);
}

void Heap::Collect()
{
    Initialize();
    GC_gcollect();
}

void Heap::Disable()
{
    Initialize();
    GC_disable();
}

void Heap::Enable()
{
    GC_enable();
}

void Heap::SuppressFinalize(Object* object)
{
    if (object != nullptr)
        GC_REGISTER_FINALIZER_NO_ORDER(object, nullptr, nullptr, nullptr, nullptr);
}

size_t Heap::RunPendingFinalizers()
{
    std::lock_guard lock(s_finalizing);
    return static_cast<size_t>(GC_invoke_finalizers());
}

void Heap::CollectAndWaitForFinalizers()
{
    Collect();
    RunPendingFinalizers();
}

void Heap::StartFinalizerThread()
{
    // A process that ends without shutting the runtime down still joins the thread first (a
    // joinable std::thread destroyed at exit terminates the process).
    static const bool stopsAtExit = std::atexit([] { StopFinalizerThread(); }) == 0;
    (void)stopsAtExit;
    std::unique_lock lock(s_finalizerMutex);
    if (s_finalizerThread.joinable())
        return;
    s_stop = false;
    s_due = GC_should_invoke_finalizers() != 0;
    s_attached = false;
    s_finalizerThread = std::thread(&FinalizerThreadMain);
    // Its record and its registration with the collector are made before the runtime's start
    // returns, not at whatever point of the caller's work the thread is first scheduled.
    s_finalizerAttached.wait(lock, [] { return s_attached; });
}

void Heap::StopFinalizerThread()
{
    {
        std::lock_guard lock(s_finalizerMutex);
        if (!s_finalizerThread.joinable())
            return;
        s_stop = true;
        s_finalizerWake.notify_one();
    }
    s_finalizerThread.join();
}

bool Heap::IsScannedForRoots(const char* libraryPath)
{
    if (libraryPath == nullptr)
        return true;
    // The thread sanitizer's runtime keeps some 50 MB of its own tables and never a managed
    // object: as roots they held collections off until the heap had grown by tens of megabytes.
    const char* slash = std::strrchr(libraryPath, '/');
    if (std::strncmp(slash != nullptr ? slash + 1 : libraryPath, "libtsan.", 8) == 0)
        return false;
    return !IsGLStackLibrary(libraryPath);
}

size_t Heap::GetHeapSize()
{
    return GC_get_heap_size();
}

size_t Heap::GetThreadAllocatedBytes()
{
    return t_AllocatedBytes;
}

size_t Heap::GetFreeBytes()
{
    return GC_get_free_bytes();
}

size_t Heap::GetReachableBytes()
{
    Initialize();
    size_t bytes = 0;
    // Mark bits stay as the last collection left them until the next one: an object allocated
    // since has none, an uncollectable one has its bit from the start.
    GC_call_with_alloc_lock(
        [](void* total) -> void*
        {
            GC_enumerate_reachable_objects_inner(
                [](void*, size_t size, void* sum) { *static_cast<size_t*>(sum) += size; }, total);
            return nullptr;
        },
        &bytes);
    return bytes;
}

} // namespace managed
