#pragma once

#include "Runtime/CoreServices/Memory/MemoryAlignment.h"

#include <cstdint>
#include <cstring>

// The 8 bytes before each user pointer of default-allocator blocks and of large heap blocks:
// size << 1, with bit 0 set when padding precedes the header. Padding bytes hold 0xAA and the
// padding length sits as 32 bits just before the header:
//
//   base                                      user
//   [ 0xAA ... | padding length (4) | size << 1 | 1 (8) ][ user memory ... ]
//
// With 16-aligned system blocks and alignments of at least 16, the padding is at least 8 bytes.
struct AllocationHeader
{
    static constexpr size_t kSize = 8;

    // Bytes to ask from the system for `size` user bytes at `alignment`.
    static size_t CalculateNeededAllocationSize(size_t size, size_t alignment)
    {
        return size + (alignment - 1) + kSize;
    }

    static size_t GetPadding(uintptr_t base, size_t alignment)
    {
        return AlignAddressUp(base + kSize, alignment) - (base + kSize);
    }

    // Writes header and padding into a system block; returns the user pointer.
    static void* Initialize(void* base, size_t size, size_t alignment)
    {
        char* bytes = static_cast<char*>(base);
        size_t padding = GetPadding(reinterpret_cast<uintptr_t>(base), alignment);
        char* user = bytes + padding + kSize;
        uint64_t word = static_cast<uint64_t>(size) << 1;
        if (padding != 0)
        {
            // Eight bytes is what 16-byte alignment of a 16-aligned system block takes: stores of
            // a known size instead of a call.
            if (padding == 8)
                memset(bytes, 0xAA, 8);
            else
                memset(bytes, 0xAA, padding);
            uint32_t length = static_cast<uint32_t>(padding);
            memcpy(user - kSize - sizeof(length), &length, sizeof(length));
            word |= 1;
        }
        memcpy(user - kSize, &word, sizeof(word));
        return user;
    }

    static uint64_t ReadWord(const void* user)
    {
        uint64_t word;
        memcpy(&word, static_cast<const char*>(user) - kSize, sizeof(word));
        return word;
    }

    static size_t GetRequestedSize(const void* user) { return static_cast<size_t>(ReadWord(user) >> 1); }

    static size_t GetPadding(const void* user)
    {
        if ((ReadWord(user) & 1) == 0)
            return 0;
        uint32_t length;
        memcpy(&length, static_cast<const char*>(user) - kSize - sizeof(length), sizeof(length));
        return length;
    }

    static void* GetBase(const void* user)
    {
        return const_cast<char*>(static_cast<const char*>(user)) - kSize - GetPadding(user);
    }
};
