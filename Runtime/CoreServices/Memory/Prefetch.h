#pragma once

#include <cstddef>

constexpr size_t kPrefetchLineBytes = 64;

// Asks the cache for a line every 64 bytes of `size` bytes from `bytes`, for records a loop
// reaches a few steps later: each line would otherwise arrive one miss at a time. A range that
// starts inside a line may end in one line more, which is not asked for: asking for it as well
// measured slower in the animator's frame passes, where outstanding misses are at their limit.
inline void PrefetchBytes(const void* bytes, size_t size)
{
    const char* start = static_cast<const char*>(bytes);
    for (size_t offset = 0; offset < size; offset += kPrefetchLineBytes)
        __builtin_prefetch(start + offset);
}

// Ends a function that only asks for lines. Prefetches store nothing and their loops are taken to
// end, so the optimiser holds such a function free of effects and drops calls to it that it can
// see, which ones changing with unrelated edits. This keeps each call.
inline void KeepPrefetches()
{
    asm volatile("");
}
