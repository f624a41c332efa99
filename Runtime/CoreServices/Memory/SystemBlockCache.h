#pragma once

#include <cstddef>

// Per-thread free lists of small system heap blocks in front of malloc and free. The default
// allocators take and return a system block on every call; most are small and freed soon on the
// thread that made them, so a thread keeps up to kMaxBlocksPerClass blocks of each 16-byte size
// class (up to kMaxBlockSize bytes) and hands them out again without entering the system heap.
//
// The blocks are plain system blocks: any thread may hand one back (it joins that thread's
// lists), realloc and free take them as they are. A thread's blocks go back to the system when it
// exits. Under the address sanitizer blocks go straight back to the system, so that a use after
// free stays visible.
class SystemBlockCache
{
public:
    static constexpr size_t kGranule = 16;
    static constexpr size_t kMaxBlockSize = 1024;
    static constexpr int kMaxBlocksPerClass = 16;

    // A system block of at least `size` bytes, or null.
    static void* Allocate(size_t size);
    // realloc, keeping small blocks whole classes.
    static void* Reallocate(void* block, size_t size);
    // Takes back a block from Allocate or Reallocate (or from the system heap); null does nothing.
    // `size` is the size the block was asked with, or less; 0 when unknown (the system is asked).
    static void Free(void* block, size_t size = 0);

    // Frees the calling thread's blocks now; they go at its exit anyway.
    static void FreeThreadBlocks();
    // Blocks the calling thread keeps.
    static int GetThreadBlockCount();
    static bool IsEnabled();
};
