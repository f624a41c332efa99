#pragma once

#include <cstddef>
#include <cstdint>

// Bob Jenkins' SpookyHash V2, 128-bit. The two words are the seeds on entry and the result on
// return; callers hashing several fields chain them, each call seeded with the previous result.
class SpookyHash
{
public:
    static void Hash128(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2);
    // The path for messages shorter than kBufferSize bytes.
    static void Short(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2);

    static constexpr size_t kVariableCount = 12;
    static constexpr size_t kBlockSize = kVariableCount * 8;
    static constexpr size_t kBufferSize = 2 * kBlockSize;
    static constexpr uint64_t kConstant = 0xdeadbeefdeadbeefull;
};
