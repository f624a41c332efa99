/*
 * Measures archive reading against bare library decoding, for LZ4 and for LZMA. GetFixture builds
 * the shared input once: one data set, stored as two archive files on disk and as two lists of
 * compressed blocks in memory. The archive benchmarks go through ReadArchive, the library ones
 * loop over the block lists. All four report the same uncompressed byte count per iteration, so
 * their throughput figures can be compared directly.
 */
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Archive/ArchiveWriter.h"
#include "Runtime/Serialization/Benchmarks/ArchiveBenchmarkData.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <lzma.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Reading a 64 MiB archive through the reader, side by side with the codec library decoding the
// same blocks from memory: the difference is the reader's own overhead (file reads, cache,
// copies).
namespace
{
constexpr size_t kArchiveBytes = 64u << 20;
constexpr size_t kBlockBytes = 128u << 10;
// One read spans eight blocks (8 x 128 KiB), and 64 reads cover the archive. The library LZ4
// benchmark also relies on the block size dividing this evenly.
constexpr size_t kReadPiece = 1u << 20;

// An LZMA block's bytes start with the 5 property bytes, followed by the raw stream; an LZ4
// block's bytes are the compressed data alone.
struct StoredBlock
{
    std::vector<uint8_t> bytes;
    uint32_t uncompressedSize;
};

struct Fixture
{
    std::string lz4Path;
    std::string lzmaPath;
    std::vector<StoredBlock> lz4Blocks;
    std::vector<StoredBlock> lzmaBlocks;
};

// Appends the value with its highest byte first: 0x00020000 becomes 00 02 00 00.
void Put32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift));
}

// LZMA blocks are not written by the engine; the benchmark lays them out itself.
std::string LzmaArchive(const std::vector<StoredBlock>& blocks)
{
    std::string info(16, '\0');
    Put32(info, static_cast<uint32_t>(blocks.size()));
    size_t dataSize = 0;
    for (const StoredBlock& block : blocks)
    {
        // Each block adds 10 bytes here: two 32-bit sizes and two single bytes. The archive's 512
        // blocks thus make 5120 bytes, and the info 16 + 4 + 5120 + 4 = 5144.
        Put32(info, block.uncompressedSize);
        Put32(info, static_cast<uint32_t>(block.bytes.size()));
        info.push_back(0);
        info.push_back(1);
        dataSize += block.bytes.size();
    }
    Put32(info, 0);
    // The explicit length keeps the closing zero byte, which a plain string literal conversion
    // would drop; the same holds for the 14 bytes of the two version strings.
    std::string image("RadirFS\0", 8);
    Put32(image, 6);
    image.append("5.x.x\0"
                 "5.3.4p5\0",
        14);
    // 46 is the size of everything before the info: 8 + 4 + 14 for the strings and the number
    // between them, 8 for this total, and three 32-bit fields of 4. It must change with any field
    // added to the header.
    uint64_t total = 46 + info.size() + dataSize;
    Put32(image, static_cast<uint32_t>(total >> 32));
    Put32(image, static_cast<uint32_t>(total));
    // The info is appended uncompressed, so the same size goes into both fields.
    Put32(image, static_cast<uint32_t>(info.size()));
    Put32(image, static_cast<uint32_t>(info.size()));
    Put32(image, 0x40);
    image += info;
    for (const StoredBlock& block : blocks)
        image.append(reinterpret_cast<const char*>(block.bytes.data()), block.bytes.size());
    return image;
}

Fixture& GetFixture()
{
    // Built on the first call and kept until the process ends, so whichever benchmark runs first
    // pays for it, outside its timed loop.
    static Fixture* fixture = []
    {
        CreateFileSystem();
        Fixture* made = new Fixture();
        std::vector<uint8_t> data = MakeArchiveBenchmarkData(kArchiveBytes);
        // Static so that the exit handler, a lambda without captures, can still reach it. The
        // process id keeps runs at the same time in separate folders.
        static std::string folder
            = (std::filesystem::temp_directory_path() / "radir-archive-bench-").string() + std::to_string(getpid());
        mkdir(folder.c_str(), 0755);
        // The archives are large; a run leaves nothing behind.
        atexit([] { std::filesystem::remove_all(folder); });
        made->lz4Path = folder + "/lz4.radir";
        made->lzmaPath = folder + "/lzma.radir";

        ArchiveWriter writer;
        uint32_t crc = 0;
        writer.Open(made->lz4Path.c_str(), true, false);
        writer.BeginChunkedBlock(kCompressionLz4, 5, kBlockBytes);
        writer.AddData(data.data(), data.size());
        writer.AddNode("all", 0, 0, data.size());
        writer.Finalize(crc);
        // Cuts the data at the same 128 KiB steps given to the writer above, so the library
        // decodes the same pieces of data as the reader.
        for (size_t offset = 0; offset < data.size(); offset += kBlockBytes)
        {
            StoredBlock& block = made->lz4Blocks.emplace_back();
            block.uncompressedSize = static_cast<uint32_t>(std::min(kBlockBytes, data.size() - offset));
            // Sized for the worst case first, then trimmed to what the compressor really wrote.
            block.bytes.resize(LZ4_compressBound(static_cast<int>(block.uncompressedSize)));
            int size = LZ4_compress_default(reinterpret_cast<const char*>(data.data() + offset),
                reinterpret_cast<char*>(block.bytes.data()), static_cast<int>(block.uncompressedSize),
                static_cast<int>(block.bytes.size()));
            block.bytes.resize(static_cast<size_t>(size));
        }

        lzma_options_lzma options;
        lzma_lzma_preset(&options, 1);
        // liblzma finds the end of a filter chain by the LZMA_VLI_UNKNOWN entry.
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
        for (size_t offset = 0; offset < data.size(); offset += kBlockBytes)
        {
            StoredBlock& block = made->lzmaBlocks.emplace_back();
            block.uncompressedSize = static_cast<uint32_t>(std::min(kBlockBytes, data.size() - offset));
            // Room for the properties and for data that grows when compressed: a full block gets 5
            // + 131072 + 65536 + 1024 = 197637 bytes before the trim.
            block.bytes.resize(5 + block.uncompressedSize + block.uncompressedSize / 2 + 1024);
            lzma_properties_encode(&filters[0], block.bytes.data());
            // A raw stream carries no header, so the properties are kept in front of it. The
            // encoder starts writing at this position and moves it to the end of its output.
            size_t position = 5;
            lzma_raw_buffer_encode(filters, nullptr, data.data() + offset, block.uncompressedSize, block.bytes.data(),
                &position, block.bytes.size());
            block.bytes.resize(position);
        }
        std::string image = LzmaArchive(made->lzmaBlocks);
        FILE* file = fopen(made->lzmaPath.c_str(), "wb");
        fwrite(image.data(), 1, image.size(), file);
        fclose(file);
        return made;
    }();
    return *fixture;
}

void ReadArchive(benchmark::State& state, const std::string& path)
{
    // Opening and closing stay outside the timed loop; only the reads are measured.
    ArchiveStorageReader* reader = NewFileObject<ArchiveStorageReader>(kMemFile);
    if (reader->Initialize(path.c_str(), 0) != 0)
    {
        state.SkipWithError("archive did not open");
        return;
    }
    std::vector<uint8_t> out(kReadPiece);
    for (auto _ : state)
    {
        for (uint64_t position = 0; position < kArchiveBytes; position += kReadPiece)
        {
            uint64_t read = 0;
            reader->Read(position, kReadPiece, out.data(), read);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveBytes));
    reader->Close();
    reader->Release(kMemFile);
}

// With the engine's workers running, as in the player: they read the next block ahead.
void BM_ArchiveReadLz4(benchmark::State& state)
{
    // Fetched before the job system starts, so building the fixture does not overlap with the
    // workers.
    const std::string& path = GetFixture().lz4Path;
    CreateJobSystem();
    ReadArchive(state, path);
    DestroyJobSystem();
}

void BM_Lz4LibraryDecodeSameBlocks(benchmark::State& state)
{
    // Into the same 1 MiB destination, block after block, as the archive reads deliver them.
    const std::vector<StoredBlock>& blocks = GetFixture().lz4Blocks;
    std::vector<uint8_t> out(kReadPiece);
    for (auto _ : state)
    {
        size_t offset = 0;
        for (const StoredBlock& block : blocks)
        {
            LZ4_decompress_safe(reinterpret_cast<const char*>(block.bytes.data()),
                reinterpret_cast<char*>(out.data() + offset), static_cast<int>(block.bytes.size()),
                static_cast<int>(block.uncompressedSize));
            // Wraps to 0 after eight blocks: 7 x 131072 + 131072 = 1048576, which is the buffer's
            // size. A block therefore never runs past the end.
            offset = (offset + block.uncompressedSize) % kReadPiece;
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveBytes));
}

void BM_ArchiveReadLzma(benchmark::State& state)
{
    // Starts no job system, unlike the LZ4 read above.
    ReadArchive(state, GetFixture().lzmaPath);
}

void BM_LzmaLibraryDecodeSameBlocks(benchmark::State& state)
{
    const std::vector<StoredBlock>& blocks = GetFixture().lzmaBlocks;
    std::vector<uint8_t> out(kBlockBytes);
    for (auto _ : state)
    {
        for (const StoredBlock& block : blocks)
        {
            lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
            // Allocates the options from the stored 5 bytes; with a null allocator they come from
            // malloc, which is why free releases them once the decoder is set up.
            lzma_properties_decode(&filters[0], nullptr, block.bytes.data(), 5);
            lzma_stream stream = LZMA_STREAM_INIT;
            lzma_ret started = lzma_raw_decoder(&stream, filters);
            free(filters[0].options);
            if (started != LZMA_OK)
                state.SkipWithError("decoder did not start");
            stream.next_in = block.bytes.data() + 5;
            stream.avail_in = block.bytes.size() - 5;
            stream.next_out = out.data();
            // The exact block size ends the loop below as soon as the block is complete. If the
            // input runs out or is damaged, lzma_code returns something other than LZMA_OK and
            // ends it too.
            stream.avail_out = block.uncompressedSize;
            while (stream.avail_out > 0 && lzma_code(&stream, LZMA_RUN) == LZMA_OK)
            {
            }
            // The decoder is set up and torn down for each block, so that cost is part of the
            // measured time.
            lzma_end(&stream);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveBytes));
}
} // namespace

BENCHMARK(BM_ArchiveReadLz4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lz4LibraryDecodeSameBlocks)->Unit(benchmark::kMillisecond);
// A fixed count replaces the library's own choice: three iterations decode 192 MiB.
BENCHMARK(BM_ArchiveReadLzma)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LzmaLibraryDecodeSameBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);
