#pragma once

#include <cstddef>
#include <cstdint>

// Austin Appleby's MurmurHash2A (32-bit, incremental-safe variant) and MurmurHash64A.
uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed);
uint64_t MurmurHash64A(const void* key, size_t length, uint64_t seed);
