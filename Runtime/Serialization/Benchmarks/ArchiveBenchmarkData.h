/*
 * Builds test data of exactly the requested size by appending randomly chosen words, with about
 * one draw in sixteen adding a single random byte instead.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// Text-like data with some noise, the same on every run: compresses about 3:1 with LZ4.
inline std::vector<uint8_t> MakeArchiveBenchmarkData(size_t size)
{
    static const char* const kWords[] = {"archive ", "block ", "node ", "stream ", "window ", "cache ", "\n", "radir "};
    std::mt19937 random(42);
    std::vector<uint8_t> data;
    data.reserve(size);
    while (data.size() < size)
    {
        if (random() % 16 == 0)
        {
            data.push_back(static_cast<uint8_t>(random()));
            continue;
        }
        // The size check cuts the last word short where needed.
        for (const char* word = kWords[random() % 8]; *word != '\0' && data.size() < size; ++word)
            data.push_back(static_cast<uint8_t>(*word));
    }
    return data;
}
