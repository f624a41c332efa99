/*
 * Times the stages of a texture upload one by one and then together, on a 1024 x 1024 level. A
 * memcpy and a bare glTexSubImage2D give the floor for the CPU and GL sides; between them stand
 * texel conversion and software decompression, and UploadTextureGLES runs the whole path. Rates
 * are all counted in RGBA32 bytes, whatever the source format, so the results can be set side by
 * side. The CPU benchmarks need no GL context; the other two skip without one.
 */
#include "Runtime/Device/GLES/Benchmarks/BenchmarkGLInterface.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/TextureUploadGLES.h"
#include "Runtime/Image/Decoders/TextureDecompression.h"
#include "Runtime/Image/TextureFormat.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kUploadSide = 1024;
// 1024 * 1024 * 4 = 4,194,304 bytes. The cast comes first so the product is computed as size_t.
constexpr size_t kUploadBytes = size_t(kUploadSide) * kUploadSide * 4;

// Gives the same bytes on every run. i * 131 alone repeats every 256 bytes, so i >> 9 shifts the
// pattern by one every 512: byte 0 is 0, while byte 512 is 67072 + 1, which is 1 after truncation.
std::vector<uint8_t> PatternBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 131 + (i >> 9));
    return bytes;
}

// Yardstick: copying the RGBA32 level.
void BM_MemcpyLevel(benchmark::State& state)
{
    const std::vector<uint8_t> source = PatternBytes(kUploadBytes);
    std::vector<uint8_t> destination(kUploadBytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), kUploadBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUploadBytes));
}
BENCHMARK(BM_MemcpyLevel);

// ARGB32 to RGBA32, what every format-5 upload does first.
void BM_ConvertTexelsARGB32ToRGBA32(benchmark::State& state)
{
    // ARGB32 also takes four bytes per texel, so source and destination have the same size.
    const std::vector<uint8_t> source = PatternBytes(kUploadBytes);
    std::vector<uint8_t> destination(kUploadBytes);
    for (auto _ : state)
    {
        ConvertTexels(kTexFormatARGB32, kTexFormatRGBA32, kUploadSide, kUploadSide, 1, source.data(), destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUploadBytes));
}
BENCHMARK(BM_ConvertTexelsARGB32ToRGBA32);

// Software decompression of DXT5 and PVRTC 4 bpp levels; bytes counted as RGBA32 output.
void BM_DecompressToRGBA32(benchmark::State& state)
{
    const int format = int(state.range(0));
    // The source is smaller than the output: DXT5 packs a 4 x 4 block into 16 bytes, so this level
    // takes 1,048,576 bytes, a quarter of its RGBA32 size.
    const size_t compressed = size_t(CalculateImageSize(kUploadSide, kUploadSide, format));
    const std::vector<uint8_t> source = PatternBytes(compressed);
    std::vector<uint8_t> destination(kUploadBytes);
    for (auto _ : state)
    {
        DecompressTextureImageToRGBA32(format, kUploadSide, kUploadSide, source.data(), compressed, kUploadSide,
            kUploadSide, destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUploadBytes));
}
BENCHMARK(BM_DecompressToRGBA32)->Arg(kTexFormatDXT5)->Arg(kTexFormatPVRTC_RGB_4BPP);

// Yardstick: a bare glTexSubImage2D of the RGBA32 level on the same context.
void BM_RawTexSubImage2D(benchmark::State& state)
{
    GLInterfaceGLES* gl = BenchmarkInterface();
    if (gl == nullptr)
        return state.SkipWithError("no GL context");
    const std::vector<uint8_t> source = PatternBytes(kUploadBytes);
    GLuint texture = gl->GenTexture();
    gl->BindTexture(texture, 2);
    // Storage is allocated once before timing, so the loop measures only the transfer of texels.
    gl->gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kUploadSide, kUploadSide);
    for (auto _ : state)
    {
        gl->gl.glTexSubImage2D(
            GL_TEXTURE_2D, 0, 0, 0, kUploadSide, kUploadSide, GL_RGBA, GL_UNSIGNED_BYTE, source.data());
        // Waits until GL has carried out the upload; without it the loop could time little more
        // than queuing the command.
        gl->gl.glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUploadBytes));
    gl->DeleteTexture(texture);
}
BENCHMARK(BM_RawTexSubImage2D);

// The whole upload: RGBA32 straight, ARGB32 through conversion, DXT5 through decompression
// (the device is told it lacks DXT).
void BM_UploadTextureGLES(benchmark::State& state)
{
    GLInterfaceGLES* gl = BenchmarkInterface();
    if (gl == nullptr)
        return state.SkipWithError("no GL context");
    const int format = int(state.range(0));
    // Has to be set before the first upload, so that the DXT5 run takes the decompression path.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT5] = false;
    const size_t size = size_t(CalculateImageSize(kUploadSide, kUploadSide, format));
    const std::vector<uint8_t> source = PatternBytes(size);
    GLuint texture = gl->GenTexture();
    for (auto _ : state)
    {
        // The texture has only a name at this point, so any setup the upload does itself is part
        // of the measured time, unlike in the raw yardstick.
        UploadTextureGLES(*gl, nullptr, texture, 2, format, source.data(), size, 0, kUploadSide, kUploadSide, 1, 1,
            false);
        gl->gl.glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUploadBytes));
    gl->DeleteTexture(texture);
}
BENCHMARK(BM_UploadTextureGLES)->Arg(kTexFormatRGBA32)->Arg(kTexFormatARGB32)->Arg(kTexFormatDXT5);
} // namespace
