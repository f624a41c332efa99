/*
 * Slow paths of the per-thread block cache: fetching from the system, resizing, and freeing when
 * the inline path declines. Small sizes round up to whole classes, so a kept block can serve any
 * request of its class. The first block a thread keeps arms the hook that empties its lists at
 * exit.
 */
#include "Runtime/CoreServices/Memory/Heaps/SystemBlockCache.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>

constinit thread_local SystemBlockCache::ThreadBlocks SystemBlockCache::s_ThreadBlocks {};

struct SystemBlockCacheExitHook
{
    ~SystemBlockCacheExitHook()
    {
        SystemBlockCache::FreeThreadBlocks();
        // Frees made by thread-exit destructors that run later now bypass the lists, which nothing
        // would empty again.
        SystemBlockCache::s_ThreadBlocks.state = SystemBlockCache::ThreadBlocksState::Exited;
    }
    // The call does nothing itself; using the thread-local object constructs it, which registers
    // its destructor for this thread.
    void Arm() { }
};

namespace
{
thread_local SystemBlockCacheExitHook t_BlocksExitHook;
} // namespace

void* SystemBlockCache::AllocateFromSystem(size_t size)
{
    // 40 bytes give class 3, a 48-byte block; 1024 gives class 64, the last one kept; 1025 goes to
    // malloc unrounded.
    size_t blockClass = (size + kGranule - 1) / kGranule;
    if (!kEnabled || blockClass >= kBlockClassCount)
        return malloc(size);
    // The whole class, so that the block returns to this class when freed.
    return malloc(blockClass * kGranule);
}

void* SystemBlockCache::Reallocate(void* block, size_t size)
{
    size_t blockClass = (size + kGranule - 1) / kGranule;
    if (!kEnabled || blockClass >= kBlockClassCount)
        return realloc(block, size);
    return realloc(block, blockClass * kGranule);
}

__attribute__((noinline)) void SystemBlockCache::FreeSlow(void* block, size_t size)
{
    if (block == nullptr)
        return;
    // An unknown size rounds down instead: 56 usable bytes give class 3, since class 4 promises
    // 64.
    if (kEnabled)
    {
        // The class the block can serve in full: small blocks were asked as whole classes.
        size_t blockClass = size != 0 ? (size + kGranule - 1) / kGranule : malloc_usable_size(block) / kGranule;
        ThreadBlocks& blocks = s_ThreadBlocks;
        if (blockClass < kBlockClassCount && blocks.counts[blockClass] < kMaxBlocksPerClass
            && blocks.state != ThreadBlocksState::Exited)
        {
            if (blocks.state == ThreadBlocksState::Unused)
            {
                blocks.state = ThreadBlocksState::Registered;
                t_BlocksExitHook.Arm();
            }
            CachedBlock* cached = static_cast<CachedBlock*>(block);
            cached->next = blocks.heads[blockClass];
            blocks.heads[blockClass] = cached;
            ++blocks.counts[blockClass];
            return;
        }
    }
    free(block);
}

void SystemBlockCache::FreeThreadBlocks()
{
    ThreadBlocks& blocks = s_ThreadBlocks;
    for (size_t i = 0; i < kBlockClassCount; ++i)
    {
        while (CachedBlock* block = blocks.heads[i])
        {
            // The link lives inside the block, so it is read before the free.
            blocks.heads[i] = block->next;
            free(block);
        }
        blocks.counts[i] = 0;
    }
}

int SystemBlockCache::GetThreadBlockCount()
{
    int count = 0;
    for (uint8_t classCount : s_ThreadBlocks.counts)
        count += classCount;
    return count;
}

bool SystemBlockCache::IsEnabled()
{
    return kEnabled;
}
