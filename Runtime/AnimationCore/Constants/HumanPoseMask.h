#pragma once

#include <cstdint>

// One 96-bit mask over a human pose: bit i is bit (i mod 32) of word (i / 32). Bit 0 the root,
// 1-52 the muscles, 53-56 the goals, 57 and 58 the hands, 59-65 the translation values.
struct HumanPoseMask
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    uint32_t word2 = 0;

    bool Test(uint32_t bit) const
    {
        const uint32_t words[3] = {word0, word1, word2};
        return bit < 96 && (words[bit / 32] >> (bit % 32) & 1) != 0;
    }

    static const char* GetTypeString() { return "HumanPoseMask"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(word0, "word0");
        transfer.Transfer(word1, "word1");
        transfer.Transfer(word2, "word2");
    }
};
