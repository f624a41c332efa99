#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/Serialization/Archive/ArchiveStorageConverter.h"
#include "Runtime/Serialization/Archive/ArchiveWriter.h"
#include "Runtime/Serialization/Benchmarks/ArchiveBenchmarkData.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <string>
#include <vector>

// A 64 MiB LZ4 "RadirFS" stream fed to the converter in 64 KiB pieces, as a download delivers
// it, beside liblz4 decoding the same blocks from memory; and the engine's CRC-32 of 64 MiB beside
// zlib's. The converter's output goes to the memory file system, so the figures are its own work
// and not the disk's.
namespace
{
constexpr size_t kStreamBytes = 64u << 20;
constexpr size_t kStreamBlock = 128u << 10;
constexpr size_t kFeedPiece = 64u << 10;
constexpr const char* kConverterOutput = "mem:/converter-bench";

struct ConverterStream
{
    std::vector<uint8_t> data;
    std::string image; // the archive as it arrives
    std::vector<std::vector<uint8_t>> lz4Blocks;
};

ConverterStream& GetConverterStream()
{
    static ConverterStream* stream = []
    {
        CreateFileSystem();
        // "mem:/" answers only once someone asked for the memory file system.
        GetFileSystem()->GetMemoryFileSystem();
        ConverterStream* made = new ConverterStream();
        made->data = MakeArchiveBenchmarkData(kStreamBytes);
        const char* source = "mem:/converter-bench-source";
        ArchiveWriter writer;
        uint32_t crc = 0;
        writer.Open(source, true, false);
        writer.BeginChunkedBlock(kCompressionLz4, 5, kStreamBlock);
        writer.AddData(made->data.data(), made->data.size());
        writer.AddNode("CAB-bench", 4, 0, made->data.size());
        writer.Finalize(crc);
        CoreString image;
        ReadFileToString(image, source);
        made->image.assign(image.c_str(), image.size());
        DeletePathRecursive(source);
        for (size_t offset = 0; offset < made->data.size(); offset += kStreamBlock)
        {
            std::vector<uint8_t>& block = made->lz4Blocks.emplace_back();
            const int size = static_cast<int>(std::min(kStreamBlock, made->data.size() - offset));
            block.resize(size_t(LZ4_compressBound(size)));
            block.resize(size_t(LZ4_compress_default(reinterpret_cast<const char*>(made->data.data() + offset),
                reinterpret_cast<char*>(block.data()), size, int(block.size()))));
        }
        return made;
    }();
    return *stream;
}

class BenchmarkConverterListener : public IArchiveStorageConverterListener
{
public:
    explicit BenchmarkConverterListener(uint32_t compression)
        : m_Compression(compression)
    {
    }
    bool OnHeaderParsed(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        return converter.OpenOutput(kConverterOutput, m_Compression, 131072);
    }
    bool OnDirectoryParsed(ArchiveStorageConverter&, ArchiveStorageReader&) override { return true; }

private:
    uint32_t m_Compression;
};

// range(0): 1 converted on its own thread; range(1): the stored compression (2 = LZ4, copied as it
// arrives; 0 = none, every block decoded and written anew).
void BM_ConverterFedIn64KiBPieces(benchmark::State& state)
{
    const ConverterStream& stream = GetConverterStream();
    const bool threaded = state.range(0) != 0;
    const uint32_t compression = uint32_t(state.range(1));
    for (auto _ : state)
    {
        BenchmarkConverterListener listener(compression);
        ArchiveStorageConverter converter(&listener, threaded);
        for (size_t at = 0; at < stream.image.size(); at += kFeedPiece)
            converter.Feed(stream.image.data() + at, std::min(kFeedPiece, stream.image.size() - at));
        uint32_t crc = 0;
        if (!converter.Finish(crc))
            state.SkipWithError("conversion failed");
        converter.Destroy();
        DeletePathRecursive(kConverterOutput);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.image.size()));
}
// Wall time: with its own thread the feeding thread's CPU time leaves out the conversion.
BENCHMARK(BM_ConverterFedIn64KiBPieces)
    ->Args({0, 2})
    ->Args({1, 2})
    ->Args({0, 0})
    ->Args({1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_Lz4LibraryDecodesTheStreamBlocks(benchmark::State& state)
{
    const ConverterStream& stream = GetConverterStream();
    std::vector<uint8_t> out(kStreamBlock);
    for (auto _ : state)
    {
        for (const std::vector<uint8_t>& block : stream.lz4Blocks)
        {
            LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(out.data()),
                int(block.size()), int(out.size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.image.size()));
}
BENCHMARK(BM_Lz4LibraryDecodesTheStreamBlocks)->Unit(benchmark::kMillisecond);

void BM_CRC32Of64MiB(benchmark::State& state)
{
    const ConverterStream& stream = GetConverterStream();
    for (auto _ : state)
    {
        uint32_t crc = CRCDone(UpdateCRC32(CRCBegin(), stream.data.data(), stream.data.size()));
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.data.size()));
}
BENCHMARK(BM_CRC32Of64MiB)->Unit(benchmark::kMillisecond);

void BM_ZlibCRC32Of64MiB(benchmark::State& state)
{
    const ConverterStream& stream = GetConverterStream();
    for (auto _ : state)
    {
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32_z(crc, stream.data.data(), stream.data.size());
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.data.size()));
}
BENCHMARK(BM_ZlibCRC32Of64MiB)->Unit(benchmark::kMillisecond);
} // namespace
