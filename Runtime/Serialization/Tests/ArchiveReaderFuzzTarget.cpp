#include "Runtime/Serialization/Archive/ArchiveReadFile.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/MemoryFile.h"
#include "Runtime/Serialization/Tests/ArchiveTestHelpers.h"
#include "Runtime/Serialization/Tests/CompressionTestData.h"

#include <gtest/gtest.h>
#include <lz4.h>

#include <random>

// The reader over arbitrary bytes: open, read the stream and every node. The tests feed it
// mutated archives; for coverage-guided fuzzing, compile the Archive and Files sources with this
// file under clang -fsanitize=fuzzer,address and link CoreServices and the platform libraries.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr uint64_t kReadBudget = 4u << 20;
    FileEntry entry = CreateMemoryFileEntry(kMemTempAlloc, kFileOpenRead, const_cast<uint8_t*>(data), size, false);
    ArchiveStorageReader* reader = NewFileObject<ArchiveStorageReader>(kMemFile);
    if (reader->Initialize(entry, 0) == 0)
    {
        std::vector<uint8_t> buffer(65536);
        uint64_t budget = kReadBudget;
        for (uint64_t position = 0; position < reader->GetUncompressedSize() && budget > 0;
             position += buffer.size(), budget -= std::min<uint64_t>(budget, buffer.size()))
        {
            uint64_t read = 0;
            if (!reader->Read(position, buffer.size(), buffer.data(), read))
                break;
        }
        for (const ArchiveNode& node : reader->GetNodes())
        {
            ArchiveReadFile file(reader, &node);
            uint64_t read = 0;
            file.ReadAt(node.size / 2, buffer.size(), buffer.data(), read);
            file.Seek(1, kFileSeekEnd);
        }
        reader->Close();
    }
    reader->Release(kMemFile);
    return 0;
}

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
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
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
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(mutated.data()), mutated.size());
        }
    }
}
