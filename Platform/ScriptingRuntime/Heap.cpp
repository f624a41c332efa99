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

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace managed
{
namespace
{
thread_local size_t t_AllocatedBytes = 0;

// The finalizer thread. Lock order: s_finalizing before the collector's own lock; s_finalizerMutex is
// never held while finalizers run.
std::mutex s_finalizerMutex;
std::condition_variable s_finalizerWake;
std::thread s_finalizerThread;
bool s_stop = false;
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

void FinalizerThreadMain()
{
    pthread_setname_np(pthread_self(), "GC Finalizer");
    ThreadRecord* record = ThreadRecord::Attach(Runtime::GetDomain());
    std::unique_lock lock(s_finalizerMutex);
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
            GC_INIT();
            GC_allow_register_threads();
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
    std::lock_guard lock(s_finalizerMutex);
    if (s_finalizerThread.joinable())
        return;
    s_stop = false;
    s_due = GC_should_invoke_finalizers() != 0;
    s_finalizerThread = std::thread(&FinalizerThreadMain);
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
    return libraryPath == nullptr || !IsGLStackLibrary(libraryPath);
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

} // namespace managed
