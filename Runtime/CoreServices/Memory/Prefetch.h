#pragma once

#include <cstddef>

constexpr size_t kPrefetchLineBytes = 64;

// Asks the cache for the lines of `size` bytes from `bytes`, for records a loop reaches a few
// steps later: each line would otherwise arrive one miss at a time.
inline void PrefetchBytes(const void* bytes, size_t size)
{
    const char* start = static_cast<const char*>(bytes);
    for (size_t offset = 0; offset < size; offset += kPrefetchLineBytes)
        __builtin_prefetch(start + offset);
}
