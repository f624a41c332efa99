// Dilation and downsampling of a 1024 x 1024 meta-pass image beside a memcpy of the same bytes,
// and the frame's upload of a dirty 512 x 512 atlas texture on Mesa beside a raw glTexSubImage2D
// of the same texels (both finished with glFinish).
#include "Runtime/GlobalIllumination/AtlasTextureSet.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GIImageProcessing.h"
#include "Runtime/RenderLoops/Benchmarks/BenchmarkDeviceStart.h"
#include "Runtime/Texturing/EnlightenSceneMapping.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kImageSize = 1024;
constexpr int kAtlasSize = 512;

// A chart pattern of covered blocks with gaps, as a meta pass leaves it.
std::vector<uint8_t> MetaImage()
{
    // Gaps keep the zero fill, alpha included. Blocks repeat every 37 columns and 41 rows: x = 0
    // to 29 is covered, 30 to 36 is a gap, and 37 starts the next block.
    std::vector<uint8_t> image(size_t(kImageSize) * kImageSize * 4, 0);
    for (int y = 0; y < kImageSize; ++y)
        for (int x = 0; x < kImageSize; ++x)
            if ((x % 37) < 30 && (y % 41) < 33)
            {
                uint8_t* texel = &image[(size_t(y) * kImageSize + x) * 4];
                texel[0] = uint8_t(x);
                texel[1] = uint8_t(y);
                texel[2] = uint8_t(x ^ y);
                texel[3] = 255;
            }
    return image;
}

void BM_DilateAndDownsample1024(benchmark::State& state)
{
    const std::vector<uint8_t> image = MetaImage();
    // A quarter of the image's bytes: 1 MiB of output for the 4 MiB source.
    std::vector<uint8_t> out(image.size() / 4);
    for (auto _ : state)
    {
        DilateAndDownsample(image.data(), kImageSize, kImageSize, 1, 1, out.data(), nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts source bytes, as the memcpy benchmark does, so the two rates can be compared
    // directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}
BENCHMARK(BM_DilateAndDownsample1024)->Unit(benchmark::kMillisecond);

void BM_MemcpyOf1024Image(benchmark::State& state)
{
    const std::vector<uint8_t> image = MetaImage();
    std::vector<uint8_t> out(image.size());
    for (auto _ : state)
    {
        std::memcpy(out.data(), image.data(), image.size());
        benchmark::DoNotOptimize(out.data());
        // Together with DoNotOptimize this makes the compiler treat the copied bytes as read;
        // otherwise it could drop the copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}
BENCHMARK(BM_MemcpyOf1024Image)->Unit(benchmark::kMillisecond);

void BM_DirtyAtlasUpload(benchmark::State& state)
{
    GfxDeviceGLES* device = StartBenchmarkDeviceGLES();
    if (device == nullptr)
    {
        state.SkipWithError("EGL cannot make a GL ES context here");
        return;
    }
    // The mapping is declared before the manager that points at it, so it is destroyed after it.
    // One system and one atlas are enough for GetAtlasTextureMemory to find a place.
    EnlightenSceneMapping mapping;
    EnlightenSystemInformation& system = mapping.GetSystems().emplace_back();
    system.inputSystemHash.u64[0] = 1;
    EnlightenSystemAtlasInformation& atlas = mapping.GetSystemAtlases().emplace_back();
    atlas.atlasSize = kAtlasSize;
    atlas.atlasHash.u64[0] = 2;
    EnlightenRuntimeManager manager;
    manager.SetSceneMapping(&mapping);
    AtlasTextureSet* set = nullptr;
    auto* texels = static_cast<uint8_t*>(manager.GetAtlasTextureMemory(system.inputSystemHash, set, 0, 4, 4));
    if (texels == nullptr)
    {
        state.SkipWithError("no atlas texture");
        return;
    }
    // Fills the whole atlas from the returned address, which works only because the system's
    // window starts at the atlas's first texel.
    std::memset(texels, 0x40, size_t(kAtlasSize) * kAtlasSize * 4);
    const auto& gl = device->GetGLInterface().gl;
    for (auto _ : state)
    {
        // The upload clears the flag, so it is raised again each time; otherwise only the first
        // iteration would upload. Output 0 lives in slot 0.
        set->dirty[0].store(1);
        benchmark::DoNotOptimize(manager.UploadDirtyAtlasTextures());
        // Waits for the driver, so the time covers the transfer and not just the queuing of it.
        gl.glFinish();
    }
    // Gives back the reference that GetAtlasTextureMemory took; with it still held, the release
    // below would log an error and retire the set instead of destroying it.
    set->referenceCount.fetch_sub(1);
    manager.ReleaseAllAtlasTextureSets();
    // Each iteration moves 512 x 512 x 4 = 1,048,576 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * kAtlasSize * kAtlasSize * 4);
}
BENCHMARK(BM_DirtyAtlasUpload)->Unit(benchmark::kMicrosecond);

void BM_RawTexSubImage2D(benchmark::State& state)
{
    GfxDeviceGLES* device = StartBenchmarkDeviceGLES();
    if (device == nullptr)
    {
        state.SkipWithError("EGL cannot make a GL ES context here");
        return;
    }
    const auto& gl = device->GetGLInterface().gl;
    std::vector<uint8_t> texels(size_t(kAtlasSize) * kAtlasSize * 4, 0x40);
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    // Storage is allocated once, outside the loop, so the loop times the texel transfer and not
    // the allocation.
    gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kAtlasSize, kAtlasSize);
    for (auto _ : state)
    {
        gl.glBindTexture(GL_TEXTURE_2D, texture);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        gl.glFinish();
    }
    gl.glDeleteTextures(1, &texture);
    // The device's cached binding no longer names a live texture.
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    state.SetBytesProcessed(int64_t(state.iterations()) * kAtlasSize * kAtlasSize * 4);
}
BENCHMARK(BM_RawTexSubImage2D)->Unit(benchmark::kMicrosecond);
} // namespace
