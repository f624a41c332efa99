#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define RADIR_SYSTEM_BLOCK_CACHE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RADIR_SYSTEM_BLOCK_CACHE 0
#endif
#endif
#ifndef RADIR_SYSTEM_BLOCK_CACHE
#define RADIR_SYSTEM_BLOCK_CACHE 1
#endif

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
    static void* Allocate(size_t size)
    {
        size_t blockClass = (size + kGranule - 1) / kGranule;
        if (kEnabled && blockClass < kBlockClassCount)
        {
            ThreadBlocks& blocks = s_ThreadBlocks;
            if (CachedBlock* block = blocks.heads[blockClass])
            {
                blocks.heads[blockClass] = block->next;
                --blocks.counts[blockClass];
                return block;
            }
        }
        return AllocateFromSystem(size);
    }
    // realloc, keeping small blocks whole classes.
    static void* Reallocate(void* block, size_t size);
    // Takes back a block from Allocate or Reallocate (or from the system heap); null does nothing.
    // `size` is the size the block was asked with, or less; 0 when unknown (the system is asked).
    static void Free(void* block, size_t size = 0)
    {
        if (kEnabled && size != 0 && block != nullptr)
        {
            // The class the block can serve in full: small blocks were asked as whole classes.
            size_t blockClass = (size + kGranule - 1) / kGranule;
            ThreadBlocks& blocks = s_ThreadBlocks;
            if (blockClass < kBlockClassCount && blocks.counts[blockClass] < kMaxBlocksPerClass
                && blocks.state == ThreadBlocksState::Registered)
            {
                CachedBlock* cached = static_cast<CachedBlock*>(block);
                cached->next = blocks.heads[blockClass];
                blocks.heads[blockClass] = cached;
                ++blocks.counts[blockClass];
                return;
            }
        }
        FreeSlow(block, size);
    }

    // Frees the calling thread's blocks now; they go at its exit anyway.
    static void FreeThreadBlocks();
    // Blocks the calling thread keeps.
    static int GetThreadBlockCount();
    static bool IsEnabled();

private:
    static constexpr bool kEnabled = RADIR_SYSTEM_BLOCK_CACHE != 0;
    static constexpr size_t kBlockClassCount = kMaxBlockSize / kGranule + 1;

    struct CachedBlock
    {
        CachedBlock* next;
    };
    enum class ThreadBlocksState : uint8_t
    {
        Unused,
        Registered, // the exit hook is set
        Exited,     // past the exit hook: blocks go straight back
    };
    // Trivial and constant-initialised, so that reaching it costs no initialisation check.
    struct ThreadBlocks
    {
        CachedBlock* heads[kBlockClassCount];
        uint8_t counts[kBlockClassCount];
        ThreadBlocksState state;
    };
    static constinit thread_local ThreadBlocks s_ThreadBlocks;

    static void* AllocateFromSystem(size_t size);
    static void FreeSlow(void* block, size_t size);
    friend struct SystemBlockCacheExitHook;
};

#undef RADIR_SYSTEM_BLOCK_CACHE
