// Blits, conversions and mip chains in pixels per second, beside memcpy of the same bytes.
#include "Runtime/Image/Image.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kBlitSide = 1024;

Image MakeFilledImage(int32_t width, int32_t height, TextureFormat format)
{
    Image image(width, height, format);
    uint8_t* data = image.GetImageData();
    // Covers whole rows, any padding included. i * 131 alone would repeat every 256 bytes; the
    // shift adds one more for each 512 bytes, so byte 0 is 0 and byte 512 is 1.
    for (size_t i = 0; i < size_t(image.GetRowBytes()) * height; ++i)
        data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    return image;
}

void SetPixelsPerSecond(benchmark::State& state, int64_t pixels)
{
    // The rate counter divides by the elapsed time: 1024 x 1024 pixels in 1 ms show as about 1049.
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(pixels) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_MemcpyRGBA32(benchmark::State& state)
{
    Image source = MakeFilledImage(kBlitSide, kBlitSide, kTexFormatRGBA32);
    Image destination(kBlitSide, kBlitSide, kTexFormatRGBA32);
    for (auto _ : state)
    {
        memcpy(destination.GetImageData(), source.GetImageData(), size_t(kBlitSide) * kBlitSide * 4);
        // Makes the compiler treat the written memory as read, so the copy is not dropped.
        benchmark::ClobberMemory();
    }
    SetPixelsPerSecond(state, int64_t(kBlitSide) * kBlitSide);
}
BENCHMARK(BM_MemcpyRGBA32)->Unit(benchmark::kMillisecond);

// range(0): destination format; range(1): blit mode; range(2): destination side.
void BM_BlitFromRGBA32(benchmark::State& state)
{
    Image source = MakeFilledImage(kBlitSide, kBlitSide, kTexFormatRGBA32);
    const int32_t side = static_cast<int32_t>(state.range(2));
    Image destination(side, side, static_cast<TextureFormat>(state.range(0)));
    for (auto _ : state)
    {
        destination.BlitImage(source, static_cast<BlitMode>(state.range(1)));
        benchmark::ClobberMemory();
    }
    // Counts destination pixels, so a shrink to 512 is rated on 262144 pixels although the source
    // has four times as many.
    SetPixelsPerSecond(state, int64_t(side) * side);
}
// The source side stays 1024: 512 halves it, 2048 doubles it and the copy cases keep the size.
BENCHMARK(BM_BlitFromRGBA32)
    ->ArgNames({"format", "mode", "side"})
    ->Args({kTexFormatRGBA32, kBlitModeCopy, kBlitSide})
    ->Args({kTexFormatARGB32, kBlitModeCopy, kBlitSide})
    ->Args({kTexFormatRGB565, kBlitModeCopy, kBlitSide})
    ->Args({kTexFormatRGBA32, kBlitModePoint, 512})
    ->Args({kTexFormatRGBA32, kBlitModeBilinear, 512})
    ->Args({kTexFormatRGBA32, kBlitModeBilinear, 2048})
    ->Args({kTexFormatRGB24, kBlitModeBilinear, 512})
    ->Args({kTexFormatRGBA32, kBlitModeHighQuality, 512})
    ->Unit(benchmark::kMillisecond);

void BM_CreateMipMapsRGBA32(benchmark::State& state)
{
    const int32_t full = CalculateFullMipChainSize(kBlitSide, kBlitSide, kTexFormatRGBA32);
    std::vector<uint8_t> chain(size_t(full) + 16);
    Image level0 = MakeFilledImage(kBlitSide, kBlitSide, kTexFormatRGBA32);
    // Level 0 is copied once, outside the timing; the loop rewrites the smaller levels behind it.
    memcpy(chain.data(), level0.GetImageData(), size_t(kBlitSide) * kBlitSide * 4);
    for (auto _ : state)
    {
        CreateMipMaps(chain.data(), kBlitSide, kBlitSide, 1, kTexFormatRGBA32);
        benchmark::ClobberMemory();
    }
    // The levels from 512 x 512 down to 1 x 1 add up to 349525 pixels, which is what the integer
    // division gives.
    SetPixelsPerSecond(state, int64_t(kBlitSide) * kBlitSide / 3); // pixels written: a third of level 0
}
BENCHMARK(BM_CreateMipMapsRGBA32)->Unit(benchmark::kMillisecond);
} // namespace
