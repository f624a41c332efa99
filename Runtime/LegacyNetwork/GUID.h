/*
 * Holds a 128-bit identity that can be compared, ordered and serialised word by word.
 */
#pragma once

#include <cstdint>

// An asset's 128-bit identity as four words; ordered by data[0] to data[3] as unsigned numbers.
struct GUID
{
    static constexpr const char* GetTypeString() { return "GUID"; }
    // Four words of 4 bytes each, matching the four that Transfer passes on.
    static constexpr size_t kMinimumStreamedSize = 16;

    uint32_t data[4] = {0, 0, 0, 0};

    bool operator==(const GUID& other) const = default;
    bool operator<(const GUID& other) const
    {
        for (int i = 0; i < 4; ++i)
        {
            // The first differing word decides: {1, 0, 0, 9} sorts before {2, 0, 0, 0}.
            if (data[i] != other.data[i])
                return data[i] < other.data[i];
        }
        return false;
    }

    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
};
