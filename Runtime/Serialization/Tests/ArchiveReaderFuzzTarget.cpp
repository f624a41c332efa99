#include "Runtime/Serialization/Tests/ArchiveFuzzInput.h"
#include "Runtime/Serialization/Tests/ArchiveTestHelpers.h"
#include "Runtime/Serialization/Tests/CompressionTestData.h"
#include "Runtime/Serialization/Tests/FuzzCorpus.h"

#include <gtest/gtest.h>
#include <lz4.h>

#include <random>

namespace
{
std::vector<std::string> SeedArchives()
{
    using namespace compression_test;
    std::vector<uint8_t> data = CompressibleBytes(3000);
    std::vector<uint8_t> lz4(LZ4_compressBound(3000));
    lz4.resize(static_cast<size_t>(LZ4_compress_default(reinterpret_cast<const char*>(data.data()),
        reinterpret_cast<char*>(lz4.data()), 3000, static_cast<int>(lz4.size()))));
    // A 64 KiB dictionary instead of the preset's 8 MiB: the seeds hold 3,000 bytes, and every
    // mutated input sets up a decoder.
    std::vector<uint8_t> lzma = LzmaRawEncode(data);
    lzma[1] = 0;
    lzma[2] = 0;
    lzma[3] = 1;
    lzma[4] = 0;
    std::vector<std::string> seeds;
    seeds.push_back(ArchiveImage::RadirFS({{data, 3000, 0}}, {{"a", 0, 1000, 4}, {"b/c", 1000, 2000, 0}}));
    seeds.push_back(ArchiveImage::RadirFS({{lz4, 3000, 2}}, {{"a", 0, 3000, 0}}));
    seeds.push_back(ArchiveImage::RadirFS({{lzma, 3000, 0x41}}, {{"a", 0, 3000, 0}}));
    seeds.push_back(ArchiveImage::RadirFS({{lzma, 3000, 1}}, {{"a", 0, 3000, 0}}));
    return seeds;
}
} // namespace

TEST(ArchiveReaderFuzzTarget, MutatedArchivesNeverCrash)
{
    ArchiveLogCapture quiet;
    std::mt19937 random(2024);
    for (const std::string& seed : SeedArchives())
    {
        ASSERT_TRUE(RunArchiveInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()));
        for (int round = 0; round < 120; ++round)
        {
            std::string mutated = seed;
            int edits = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < edits; ++i)
            {
                // Mostly the header and block info, where the numbers are.
                size_t position = random() % std::min<size_t>(mutated.size(), random() % 2 ? 140 : mutated.size());
                mutated[position] = static_cast<char>(random() % 3 == 0 ? 0xFF : random());
            }
            if (random() % 5 == 0)
                mutated.resize(random() % mutated.size());
            RunArchiveInput(reinterpret_cast<const uint8_t*>(mutated.data()), mutated.size());
        }
    }
}

// The fuzz target's seeds in the tree: every codec and layout, each of which must open, or the
// fuzzer would start from nothing but rejected headers.
TEST(ArchiveReaderFuzzTarget, SeedArchivesInTheTreeOpen)
{
    ArchiveLogCapture quiet;
    for (const char* name : {"stored.radir", "lz4-info-at-end.radir", "lz4-info-after-header.radir", "lz4-web.radir",
             "lz4hc.radir", "lzma-whole.radir", "lzma-streamed.radir", "legacy-web-lzma.radir"})
    {
        const std::vector<uint8_t> bytes = ReadCorpusFile(std::string("Archive/") + name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(RunArchiveInput(bytes.data(), bytes.size())) << name;
    }
}

// An LZ4-packed block info whose packed size is 0 once reached the decoder with no buffer at all.
TEST(ArchiveReaderFuzzTarget, EmptyPackedBlockInfoIsADamagedHeader)
{
    const std::vector<uint8_t> bytes = ReadCorpusFile("Archive/archive-empty-block-info.bin");
    ASSERT_FALSE(bytes.empty());
    ArchiveLogCapture log;
    EXPECT_FALSE(RunArchiveInput(bytes.data(), bytes.size()));
    EXPECT_TRUE(log.Contains("Unable to read header from archive file: "));
}
