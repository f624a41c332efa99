/*
 * Builds the bytes of a sound bank in memory, so that tests can feed a parser known or
 * deliberately inconsistent input. A test fills a BankBuilder with samples, their chunks and the
 * audio data; Build then packs the sample headers and names into side buffers first, because the
 * bank header in front of them states their sizes. The count and size overrides change only the
 * number written and leave the content as it is, which makes the two disagree.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// Writes sound banks for tests, field by field, so that each test can bend one field.
struct BankChunk
{
    uint32_t type;
    std::vector<uint8_t> data;
    int32_t sizeOverride = -1; // the size written, when not the data's
};

struct BankSample
{
    uint32_t frequencyIndex = 9; // 48000
    uint32_t channelCode = 0; // mono
    uint32_t dataOffsetUnits = 0; // x 32 bytes
    uint32_t length = 0;
    std::vector<BankChunk> chunks;
    std::string name;
};

struct BankBuilder
{
    uint32_t version = 1;
    std::optional<int32_t> sampleCount; // the samples' count when not set
    uint32_t codec = 2;
    uint32_t vorbisLayout = 0;
    uint32_t flags = 0;
    uint8_t hash[16] = {};
    bool withNames = false;
    bool variantHeader = false; // version 0 with the 64-byte header
    std::vector<BankSample> samples;
    std::vector<uint8_t> data;

    // Stores the lowest byte first whatever the host's byte order: 0x11223344 becomes 44 33 22 11.
    static void Put32(std::vector<uint8_t>& out, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    }

    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> headers;
        for (const BankSample& sample : samples)
        {
            // From bit 0 up: chunks follow (1 bit), frequency index (4), channel code (2), data
            // offset (27), length (30). Nothing is masked, so a value too wide for its field
            // spills into the next. A mono 48000 Hz sample of 500 frames at offset 0 without
            // chunks gives a low word of 9 << 1 = 18 and a high word of 500 << 2 = 2000.
            const uint64_t word = uint64_t(sample.chunks.empty() ? 0 : 1) | uint64_t(sample.frequencyIndex) << 1
                | uint64_t(sample.channelCode) << 5 | uint64_t(sample.dataOffsetUnits) << 7
                | uint64_t(sample.length) << 34;
            Put32(headers, uint32_t(word));
            Put32(headers, uint32_t(word >> 32));
            for (size_t i = 0; i < sample.chunks.size(); ++i)
            {
                const BankChunk& chunk = sample.chunks[i];
                const uint32_t size = chunk.sizeOverride >= 0 ? uint32_t(chunk.sizeOverride) : uint32_t(chunk.data.size());
                // Bit 0 tells that another chunk follows, bits 1 to 24 hold the size and bits 25
                // to 31 the type.
                Put32(headers, uint32_t(i + 1 < sample.chunks.size() ? 1 : 0) | size << 1 | chunk.type << 25);
                headers.insert(headers.end(), chunk.data.begin(), chunk.data.end());
            }
        }
        std::vector<uint8_t> names;
        if (withNames)
        {
            std::vector<uint8_t> texts;
            for (const BankSample& sample : samples)
            {
                // Offsets count from the start of the name table, which begins with the offsets
                // themselves: two names "a" and "bc" get 8 and 10.
                Put32(names, uint32_t(samples.size() * 4 + texts.size()));
                texts.insert(texts.end(), sample.name.begin(), sample.name.end());
                texts.push_back(0);
            }
            names.insert(names.end(), texts.begin(), texts.end());
        }
        std::vector<uint8_t> out = {'F', 'S', 'B', '5'};
        Put32(out, version);
        Put32(out, uint32_t(sampleCount.value_or(int32_t(samples.size()))));
        Put32(out, uint32_t(headers.size()));
        Put32(out, uint32_t(names.size()));
        Put32(out, uint32_t(data.size()));
        Put32(out, codec);
        Put32(out, vorbisLayout);
        Put32(out, flags);
        // These four bytes make the header 64 bytes long instead of 60. The version is written as
        // set, so a test that wants version 0 has to set that field too.
        if (variantHeader)
            Put32(out, 0xDEADBEEF); // the variant's extra field
        for (int i = 0; i < 8; ++i)
            out.push_back(uint8_t(0x40 + i));
        out.insert(out.end(), hash, hash + 16);
        out.insert(out.end(), headers.begin(), headers.end());
        out.insert(out.end(), names.begin(), names.end());
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

inline std::vector<uint8_t> Bytes32(std::initializer_list<uint32_t> values)
{
    std::vector<uint8_t> out;
    for (uint32_t value : values)
        BankBuilder::Put32(out, value);
    return out;
}
