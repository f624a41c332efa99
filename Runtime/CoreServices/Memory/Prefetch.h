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
