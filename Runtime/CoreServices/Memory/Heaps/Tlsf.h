#pragma once

#include <cstddef>
#include <cstdint>

// Two-level segregated-fit heap over one memory block that holds both the control structure and
// the pool. Allocation and free cost a fixed number of bit scans and list operations; free
// neighbours merge at once. Not thread-safe: the owning heap allocator serialises every call.
//
// Size classes: sizes below 256 bytes fall in first-level class 0 in 8-byte steps; above, the
// first level is the highest set bit and the second level the next five bits:
//
//   s < 256:  f = 0,     g = s / 8
//   s >= 256: m = msb(s), f = m - 7, g = (s >> (m - 5)) ^ 32
using tlsf_t = void*;
using tlsf_walker = void (*)(void* pointer, size_t size, int used, void* user);

inline constexpr size_t kTlsfControlSize = 6536;
inline constexpr size_t kTlsfMinimumPoolBytes = 6576;
inline constexpr size_t kTlsfMinimumBlockSize = 24;
inline constexpr int kTlsfFirstLevelCount = 25;
inline constexpr int kTlsfSecondLevelCount = 32;

tlsf_t tlsf_create(void* memory, size_t bytes);
void tlsf_destroy(tlsf_t tlsf);
void* tlsf_memalign(tlsf_t tlsf, size_t alignment, size_t size);
void tlsf_free(tlsf_t tlsf, void* pointer);
void* tlsf_realloc(tlsf_t tlsf, void* pointer, size_t alignment, size_t size);
size_t tlsf_block_size(void* pointer);
int tlsf_check(tlsf_t tlsf);
// A null walker prints each block.
void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user);

// The request size a pool block must have for `size` bytes (0 when impossible), and the list
// (first, second) a search for it starts from. Exposed for tests.
size_t TlsfAdjustRequestSize(size_t size);
bool TlsfMapSearch(size_t adjustedSize, int& firstLevel, int& secondLevel);
