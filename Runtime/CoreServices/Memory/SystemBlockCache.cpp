/*
 * Keeps freed small blocks on linked lists in thread-local storage, one list per 16-byte size
 * class, so no locks are needed. Free pushes a block and Allocate pops the latest one, going to
 * malloc when the list is empty. Both must agree on a block's class, which is why small requests
 * are rounded up to whole classes before they reach the system. The first block a thread keeps
 * arms a hook that empties the lists at thread exit.
 */
#include "Runtime/CoreServices/Memory/SystemBlockCache.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>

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

namespace
{
constexpr size_t kBlockClassCount = SystemBlockCache::kMaxBlockSize / SystemBlockCache::kGranule + 1;

// Overlays the first bytes of a freed block, so the lists need no memory of their own.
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

// Trivial, so that reaching it costs no initialisation check.
struct ThreadBlocks
{
    CachedBlock* heads[kBlockClassCount];
    uint8_t counts[kBlockClassCount];
    ThreadBlocksState state;
};
constinit thread_local ThreadBlocks t_Blocks {};

struct ThreadBlocksExitHook
{
    ~ThreadBlocksExitHook()
    {
        SystemBlockCache::FreeThreadBlocks();
        // Thread-local destructors that run later may still free blocks; without this mark they
        // would refill lists that nothing empties again.
        t_Blocks.state = ThreadBlocksState::Exited;
    }
    // Empty on purpose: using the thread_local object is what gets its destructor registered for
    // this thread.
    void Arm() { }
};
thread_local ThreadBlocksExitHook t_BlocksExitHook;
} // namespace

void* SystemBlockCache::Allocate(size_t size)
{
    size_t blockClass = (size + kGranule - 1) / kGranule;
    if (!RADIR_SYSTEM_BLOCK_CACHE || blockClass >= kBlockClassCount)
        return malloc(size);
    ThreadBlocks& blocks = t_Blocks;
    if (CachedBlock* block = blocks.heads[blockClass])
    {
        blocks.heads[blockClass] = block->next;
        --blocks.counts[blockClass];
        return block;
    }
    // The whole class, so that the block returns to this class when freed.
    return malloc(blockClass * kGranule);
}

void* SystemBlockCache::Reallocate(void* block, size_t size)
{
    size_t blockClass = (size + kGranule - 1) / kGranule;
    if (!RADIR_SYSTEM_BLOCK_CACHE || blockClass >= kBlockClassCount)
        return realloc(block, size);
    return realloc(block, blockClass * kGranule);
}

// A known size rounds up to its class, while an unknown one rounds down from what the system
// reports: 20 requested bytes give class 2 (32 bytes), and so do 40 usable bytes, which could not
// serve 48.
void SystemBlockCache::Free(void* block, size_t size)
{
    if (block == nullptr)
        return;
    if (RADIR_SYSTEM_BLOCK_CACHE)
    {
        // The class the block can serve in full: small blocks were asked as whole classes.
        size_t blockClass = size != 0 ? (size + kGranule - 1) / kGranule : malloc_usable_size(block) / kGranule;
        ThreadBlocks& blocks = t_Blocks;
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

// Leaves the state alone, so a thread that calls this before its exit can go on keeping blocks and
// its hook still runs.
void SystemBlockCache::FreeThreadBlocks()
{
    ThreadBlocks& blocks = t_Blocks;
    for (size_t i = 0; i < kBlockClassCount; ++i)
    {
        while (CachedBlock* block = blocks.heads[i])
        {
            blocks.heads[i] = block->next;
            free(block);
        }
        blocks.counts[i] = 0;
    }
}

int SystemBlockCache::GetThreadBlockCount()
{
    int count = 0;
    for (uint8_t classCount : t_Blocks.counts)
        count += classCount;
    return count;
}

bool SystemBlockCache::IsEnabled()
{
    return RADIR_SYSTEM_BLOCK_CACHE != 0;
}

#undef RADIR_SYSTEM_BLOCK_CACHE
