#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"

#include <cstddef>
#include <cstdint>

// A resizable set of bits in 32-bit words with a memory label. Bits past the bit count in the
// last word are always 0, so word-wise operations need no masking.
class dynamic_bitset
{
public:
    explicit dynamic_bitset(MemoryLabel label = kMemDefault)
        : m_Label(label)
    {
    }
    dynamic_bitset(size_t bitCount, MemoryLabel label)
        : m_Label(label)
    {
        resize(bitCount);
    }
    dynamic_bitset(const dynamic_bitset& other);
    dynamic_bitset& operator=(const dynamic_bitset& other);
    ~dynamic_bitset();

    void resize(size_t bitCount);
    size_t size() const { return m_BitCount; }
    size_t word_count() const { return WordCount(m_BitCount); }
    const uint32_t* words() const { return m_Words; }

    bool test(size_t bit) const { return (m_Words[bit / 32] >> (bit % 32)) & 1u; }
    bool operator[](size_t bit) const { return test(bit); }
    void set(size_t bit) { m_Words[bit / 32] |= 1u << (bit % 32); }
    void set(size_t bit, bool value) { value ? set(bit) : reset(bit); }
    void reset(size_t bit) { m_Words[bit / 32] &= ~(1u << (bit % 32)); }
    void set_all();
    void reset_all();
    size_t count() const;
    bool any() const;

private:
    static size_t WordCount(size_t bitCount) { return (bitCount + 31) / 32; }
    void ClearUnusedBits();

    MemoryLabel m_Label;
    uint32_t* m_Words = nullptr;
    size_t m_BitCount = 0;
};
