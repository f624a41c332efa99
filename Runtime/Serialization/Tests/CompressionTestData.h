#pragma once

#include <lzma.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

// Inputs and reference encoders for the codec and archive tests: the encoders are liblz4's and
// liblzma's own, so our decoders are checked against the libraries rather than against themselves.
namespace compression_test
{
// Text-like bytes that compress well.
inline std::vector<uint8_t> CompressibleBytes(size_t size, uint32_t seed = 1)
{
    static const char* const kWords[] = {"archive ", "block ", "node ", "stream ", "window ", "cache ", "\n"};
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes;
    bytes.reserve(size);
    while (bytes.size() < size)
    {
        const char* word = kWords[random() % 7];
        for (size_t i = 0; word[i] != '\0' && bytes.size() < size; ++i)
            bytes.push_back(static_cast<uint8_t>(word[i]));
    }
    return bytes;
}

inline std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed = 7)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// liblzma's raw LZMA1 encoder with its default preset, preceded by the 5 properties bytes.
inline std::vector<uint8_t> LzmaRawEncode(const std::vector<uint8_t>& input)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::vector<uint8_t> output(5 + input.size() + input.size() / 2 + 1024);
    uint32_t propertiesSize = 0;
    lzma_properties_size(&propertiesSize, &filters[0]);
    lzma_properties_encode(&filters[0], output.data());
    size_t position = 5;
    if (lzma_raw_buffer_encode(filters, nullptr, input.data(), input.size(), output.data(), &position, output.size())
        != LZMA_OK)
        return {};
    output.resize(position);
    return output;
}

// The classic ".lzma" layout: properties, 8-byte little-endian size, raw stream.
inline std::vector<uint8_t> LzmaAloneEncode(const std::vector<uint8_t>& input)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        return {};
    std::vector<uint8_t> output(input.size() + input.size() / 2 + 1024);
    stream.next_in = input.data();
    stream.avail_in = input.size();
    stream.next_out = output.data();
    stream.avail_out = output.size();
    lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    size_t produced = output.size() - stream.avail_out;
    lzma_end(&stream);
    if (result != LZMA_STREAM_END)
        return {};
    output.resize(produced);
    return output;
}
} // namespace compression_test
