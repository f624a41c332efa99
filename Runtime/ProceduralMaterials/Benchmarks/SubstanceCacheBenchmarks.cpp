// A 1024 x 1024 RGBA output through the output cache (file write and read, and the in-memory
// decode of a whole file) beside the LZ4 library's own block calls on the same bytes.
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/Player/Caching/CachingManager.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/ProceduralMaterials/SubstanceOutputCache.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <benchmark/benchmark.h>
#include <lz4.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr uint16_t kSide = 1024;

// Pixels of a procedural kind: smooth gradients with a little noise, which compress as kit
// outputs do (neither trivially nor not at all).
std::vector<uint8_t> MakePixels()
{
    // 1024 x 1024 x 4 makes 4194304 bytes, and that is the size every throughput figure below is
    // based on.
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    uint32_t noise = 12345;
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        const size_t x = (i / 4) % kSide;
        const size_t y = (i / 4) / kSide;
        // A linear congruential step that wraps modulo 2^32. The fixed seed gives the same pixels
        // in every run, so timings and compressed sizes stay comparable.
        noise = noise * 1664525u + 1013904223u;
        pixels[i] = uint8_t(x / 4);
        pixels[i + 1] = uint8_t(y / 4);
        // x + y reaches 2046 at most, and 2046 / 8 is 255, so the sum fits a byte. The noise bit
        // flips only the lowest bit of the result.
        pixels[i + 2] = uint8_t(((x + y) / 8) ^ ((noise >> 28) & 1));
        pixels[i + 3] = 255;
    }
    return pixels;
}

// State shared by all the benchmarks here. output.buffer points into pixels and does not own it,
// so pixels must not be resized after construction and output must not go to FreeSubstanceOutput.
struct CacheFixture
{
    CacheFixture()
    {
        CreateFileSystem();
        // mkdtemp writes the chosen name over the six X characters, so it needs a writable string;
        // root is taken from that same string afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-substance-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            root = pattern;
        SetPlayerDataFolder(root + "/player");
        GetCachingManager().GetCurrentCache().WaitForIndex();
        pixels = MakePixels();
        output.buffer = pixels.data();
        output.width = kSide;
        output.height = kSide;
        output.mipmapCount = 1;
        desc.textureInstanceID = 1;
        // The cast comes before the shift because shifting a 32-bit int by 32 is undefined. The
        // result has 3 in the upper half and 0 in the lower.
        desc.substanceTextureUID = uint64_t(3) << 32;
        folder = GetCachingManager().GetCurrentCache().GetFolderPath("bench", true);
    }
    ~CacheFixture()
    {
        std::filesystem::remove_all(root);
        DestroyFileSystem();
    }
    std::string root;
    std::vector<uint8_t> pixels;
    SubstanceOutputTexture output;
    TextureOutputDesc desc;
    CoreString folder;
};

// Built on the first call and destroyed at program exit. Each benchmark calls this before its
// loop, so the setup is never timed.
CacheFixture& Fixture()
{
    static CacheFixture fixture;
    return fixture;
}

void BM_OutputCacheWriteAndRead(benchmark::State& state)
{
    CacheFixture& fixture = Fixture();
    for (auto _ : state)
    {
        CoreString path;
        if (!WriteCachedOutput(path, fixture.folder, fixture.desc, fixture.output))
            state.SkipWithError("write failed");
        SubstanceOutputMap read;
        if (!ReadCachedOutput(path, read, fixture.folder, fixture.desc))
            state.SkipWithError("read failed");
        // The key 1 is the textureInstanceID set by the fixture. Each read hands over a new
        // buffer, so it is freed in every iteration and the free is part of the measured time.
        FreeSubstanceOutput(read[1].buffer);
    }
    // Counts the uncompressed pixels once per iteration, although each iteration both writes and
    // reads them.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.pixels.size()));
}
BENCHMARK(BM_OutputCacheWriteAndRead)->Unit(benchmark::kMillisecond);

void BM_Lz4CompressAndDecompress(benchmark::State& state)
{
    const std::vector<uint8_t>& pixels = Fixture().pixels;
    // LZ4_compressBound is the worst case for this input size, so compression cannot run out of
    // room even if the data does not shrink.
    std::vector<char> block(size_t(LZ4_compressBound(int(pixels.size()))));
    std::vector<char> decoded(pixels.size());
    for (auto _ : state)
    {
        const int size = LZ4_compress_default(
            reinterpret_cast<const char*>(pixels.data()), block.data(), int(pixels.size()), int(block.size()));
        const int produced = LZ4_decompress_safe(block.data(), decoded.data(), size, int(decoded.size()));
        // Keeps the optimizer from dropping the call whose result is otherwise unused.
        benchmark::DoNotOptimize(produced);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}
BENCHMARK(BM_Lz4CompressAndDecompress)->Unit(benchmark::kMillisecond);

void BM_OutputCacheDecodeInMemory(benchmark::State& state)
{
    CacheFixture& fixture = Fixture();
    CoreString path;
    // The file is written and loaded once before the loop, which leaves disk access out of the
    // timing.
    WriteCachedOutput(path, fixture.folder, fixture.desc, fixture.output);
    std::ifstream in(path.c_str(), std::ios::binary);
    // The empty braces make the end-of-stream iterator, so this takes every byte of the file,
    // whitespace included.
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    for (auto _ : state)
    {
        SubstanceOutputTexture decoded;
        if (!DecodeSubstanceCacheFile(file.data(), file.size(), decoded))
            state.SkipWithError("decode failed");
        FreeSubstanceOutput(decoded.buffer);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.pixels.size()));
}
BENCHMARK(BM_OutputCacheDecodeInMemory)->Unit(benchmark::kMillisecond);

void BM_Lz4Decompress(benchmark::State& state)
{
    const std::vector<uint8_t>& pixels = Fixture().pixels;
    std::vector<char> block(size_t(LZ4_compressBound(int(pixels.size()))));
    // Compressed once outside the loop, so only decompression is timed; size is the compressed
    // length that each decode needs.
    const int size = LZ4_compress_default(
        reinterpret_cast<const char*>(pixels.data()), block.data(), int(pixels.size()), int(block.size()));
    std::vector<char> decoded(pixels.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(LZ4_decompress_safe(block.data(), decoded.data(), size, int(decoded.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}
BENCHMARK(BM_Lz4Decompress)->Unit(benchmark::kMillisecond);
} // namespace
