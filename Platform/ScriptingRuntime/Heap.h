#pragma once

#include <cstddef>

namespace managed
{
class Class;
struct Object;

// The collected heap (bdwgc): conservative, non-moving, with thread support. Objects are scanned
// whole except strings and arrays of plain values, which are allocated pointer-free.
namespace Heap
{
// Initialises the collector once per process, from the main thread, and allows other threads to
// register themselves. Called by the runtime's start and by every allocation.
void Initialize();

// A zeroed object of the class with its header set; null when the heap is exhausted. Objects of
// classes with a finalizer get it registered.
Object* AllocateObject(Class* klass);
// A zeroed block of `size` bytes with the header set; `pointerFree` blocks are not scanned.
Object* AllocateSized(Class* klass, size_t size, bool pointerFree);

// Uncollectable blocks: scanned like roots, freed only explicitly.
void* AllocateRoot(size_t size);
void FreeRoot(void* block);

// A full collection.
void Collect();
// Stops and restarts collections (nested), for walks that hold references the collector can't see.
void Disable();
void Enable();

// Finalizers run on the "GC Finalizer" thread while it runs, else on demand.
void StartFinalizerThread();
void StopFinalizerThread();
// The object's finalizer will not run (System.GC.SuppressFinalize): for objects that already let go
// of what the finalizer would free.
void SuppressFinalize(Object* object);
// Runs the finalizers that are due on the calling thread; returns how many ran.
size_t RunPendingFinalizers();
// Collects and then waits until every finalizer that this made due has run.
void CollectAndWaitForFinalizers();

// Whether a loaded library's writable data is scanned for references. Not the GL stack's nor the
// thread sanitizer runtime's: they never hold one, and their data (LLVM's above all) is megabytes, which the collector scanned at every
// collection and, since it waits for garbage of about a third of its roots before collecting, let
// each frame's garbage spread over fresh heap until that much had gathered (for hours, at a log
// line a second).
bool IsScannedForRoots(const char* libraryPath);

size_t GetHeapSize();
size_t GetFreeBytes();
// Bytes of the objects the last collection found reachable and of the roots allocated since:
// what the heap holds for good. Its size is not that: the collector lets a set amount of garbage
// gather between collections (about a third of the roots it scans), and when that does not fit
// beside the live objects it grows by a third at once, with the live set unchanged.
size_t GetReachableBytes();
// Bytes of managed objects and roots the calling thread has allocated; unlike the heap's free
// bytes, neither a collection nor another thread moves it.
size_t GetThreadAllocatedBytes();
} // namespace Heap

} // namespace managed
