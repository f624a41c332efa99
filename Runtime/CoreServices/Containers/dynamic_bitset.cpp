/*
 * Owns one heap array of 32-bit words, and every change of size goes through resize, which builds
 * the new array before freeing the old one. Copy construction reuses assignment, which in turn
 * reuses resize. Whatever can leave stray bits in the last word must end with ClearUnusedBits,
 * because count and any read whole words without masking.
 */
#include "Runtime/CoreServices/Containers/dynamic_bitset.h"

#include "Runtime/CoreServices/Containers/ContainerAllocation.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>

dynamic_bitset::dynamic_bitset(const dynamic_bitset& other)
    : m_Label(other.m_Label)
{
    *this = other;
}

dynamic_bitset& dynamic_bitset::operator=(const dynamic_bitset& other)
{
    if (this != &other)
    {
        // Only the bits are copied; this set keeps its own label, which must match the one its
        // words are freed with.
        resize(other.m_BitCount);
        if (m_BitCount != 0)
            memcpy(m_Words, other.m_Words, word_count() * sizeof(uint32_t));
    }
    return *this;
}

dynamic_bitset::~dynamic_bitset()
{
    FreeLabeled(m_Words, m_Label);
}

void dynamic_bitset::resize(size_t bitCount)
{
    if (bitCount == 0)
    {
        FreeLabeled(m_Words, m_Label);
        m_Words = nullptr;
        m_BitCount = 0;
        return;
    }
    size_t newWords = WordCount(bitCount);
    size_t oldWords = word_count();
    size_t bytes = 0;
    if (__builtin_mul_overflow(newWords, sizeof(uint32_t), &bytes))
        ContainerAllocationFailed("dynamic_bitset", SIZE_MAX);
    uint32_t* words = static_cast<uint32_t*>(MallocLabeled(bytes, alignof(uint32_t), m_Label, 0, "", __LINE__));
    if (words == nullptr)
        ContainerAllocationFailed("dynamic_bitset", bytes);
    // Growing from 40 to 100 bits goes from 2 words to 4: two are copied and two zeroed. Bits 40
    // to 63 are already 0 by the class invariant.
    size_t kept = oldWords < newWords ? oldWords : newWords;
    if (kept != 0)
        memcpy(words, m_Words, kept * sizeof(uint32_t));
    memset(words + kept, 0, (newWords - kept) * sizeof(uint32_t));
    FreeLabeled(m_Words, m_Label);
    m_Words = words;
    m_BitCount = bitCount;
    ClearUnusedBits();
}

void dynamic_bitset::ClearUnusedBits()
{
    size_t used = m_BitCount % 32;
    // For 40 bits, used is 8 and the last word keeps its low 8 bits. At a multiple of 32 the mask
    // would be 0 and wipe a full word, hence the test.
    if (used != 0)
        m_Words[word_count() - 1] &= (1u << used) - 1;
}

void dynamic_bitset::set_all()
{
    if (m_BitCount == 0)
        return;
    memset(m_Words, 0xFF, word_count() * sizeof(uint32_t));
    ClearUnusedBits();
}

void dynamic_bitset::reset_all()
{
    if (m_BitCount != 0)
        memset(m_Words, 0, word_count() * sizeof(uint32_t));
}

size_t dynamic_bitset::count() const
{
    size_t total = 0;
    for (size_t i = 0; i < word_count(); ++i)
        total += static_cast<size_t>(__builtin_popcount(m_Words[i]));
    return total;
}

bool dynamic_bitset::any() const
{
    for (size_t i = 0; i < word_count(); ++i)
        if (m_Words[i] != 0)
            return true;
    return false;
}
