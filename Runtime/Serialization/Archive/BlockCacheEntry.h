#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <atomic>
#include <cstdint>

// One decoded block of an archive, or the current window of a streamed block.
//
// Protocol: `lock` (0 or 1, compare-and-swap) is held while the entry is being filled, and for a
// streamed block for as long as its one reader uses it; `readers` counts the threads copying
// from it. An entry with readers and no lock is a filled non-streamed block that any number of
// threads may copy from at once. Everything else is guarded by the reader's cache mutex.
struct BlockCacheEntry
{
    static constexpr uint32_t kNoBlock = 0xFFFFFFFF;

    BlockCacheEntry()
        : blockIndex(kNoBlock)
        , windowOffset(kNoBlock)
        , data(kMemFile)
        , readers(0)
        , lock(1)
        , useStamp(0)
        , streamState(nullptr)
        , input(kMemFile)
        , inputPosition(0)
        , inputRead(0)
    {
    }

    bool TryLock()
    {
        int32_t expected = 0;
        return lock.compare_exchange_strong(expected, 1, std::memory_order_seq_cst);
    }
    void Unlock() { lock.store(0, std::memory_order_seq_cst); }
    uint64_t WindowEnd() const { return uint64_t(windowOffset) + data.size(); }

    uint32_t blockIndex;
    uint32_t windowOffset; // first byte of the block held in `data`
    dynamic_array<uint8_t> data;
    std::atomic<int32_t> readers;
    std::atomic<int32_t> lock;
    uint32_t useStamp;
    void* streamState; // owned by the decompressor of the block's type
    dynamic_array<uint8_t> input; // compressed bytes read ahead for a streamed block
    uint32_t inputPosition; // bytes of `input` already decoded
    uint32_t inputRead; // compressed bytes of the block read so far
};
