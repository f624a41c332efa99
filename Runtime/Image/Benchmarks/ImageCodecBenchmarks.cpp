// Decoding through the engine's decoders beside the libraries called directly with the same
// transforms: the difference is the decoders' own overhead.
#include "Runtime/Image/Decoders/JpegDecoder.h"
#include "Runtime/Image/Decoders/PngDecoder.h"
#include "Runtime/Image/Decoders/PngEncoder.h"
#include "Runtime/Image/Image.h"

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{
constexpr int kSide = 1024;

Image MakePicture()
{
    Image picture(kSide, kSide, kTexFormatRGBA32);
    for (int y = 0; y < kSide; ++y)
    {
        uint8_t* row = picture.GetRowPtr(y);
        for (int x = 0; x < kSide; ++x)
        {
            row[x * 4 + 0] = static_cast<uint8_t>(x ^ y);
            row[x * 4 + 1] = static_cast<uint8_t>(x * 3 + y);
            row[x * 4 + 2] = static_cast<uint8_t>((x * y) >> 4);
            row[x * 4 + 3] = static_cast<uint8_t>(255 - (x >> 2));
        }
    }
    return picture;
}

const std::vector<uint8_t>& PngFile()
{
    static const std::vector<uint8_t> file = [] {
        Image picture = MakePicture();
        dynamic_array<uint8_t> bytes;
        EncodeImageToPNG(picture, bytes);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }();
    return file;
}

const std::vector<uint8_t>& JpegFile()
{
    static const std::vector<uint8_t> file = [] {
        Image picture = MakePicture();
        jpeg_compress_struct record;
        jpeg_error_mgr errors;
        record.err = jpeg_std_error(&errors);
        jpeg_create_compress(&record);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&record, &out, &size);
        record.image_width = kSide;
        record.image_height = kSide;
        record.input_components = 4;
        record.in_color_space = JCS_EXT_RGBA;
        jpeg_set_defaults(&record);
        jpeg_set_quality(&record, 90, TRUE);
        jpeg_start_compress(&record, TRUE);
        while (record.next_scanline < record.image_height)
        {
            JSAMPROW row = picture.GetRowPtr(static_cast<int32_t>(record.next_scanline));
            jpeg_write_scanlines(&record, &row, 1);
        }
        jpeg_finish_compress(&record);
        jpeg_destroy_compress(&record);
        std::vector<uint8_t> bytes(out, out + size);
        free(out);
        return bytes;
    }();
    return file;
}

void BM_PngDecodeEngine(benchmark::State& state)
{
    const std::vector<uint8_t>& file = PngFile();
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    for (auto _ : state)
    {
        PngDecoder decoder;
        decoder.SetMemorySource(file.data(), file.size());
        decoder.Decode(pixels.data(), kSide * 4, true, kTexFormatARGB32);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_PngDecodeEngine)->Unit(benchmark::kMillisecond);

struct PngMemorySource
{
    const uint8_t* data;
    size_t remaining;
};

void ReadPngDirect(png_structp png, png_bytep out, png_size_t count)
{
    PngMemorySource& source = *static_cast<PngMemorySource*>(png_get_io_ptr(png));
    if (count > source.remaining)
        png_error(png, "short");
    memcpy(out, source.data, count);
    source.data += count;
    source.remaining -= count;
}

void BM_PngDecodeLibpngDirect(benchmark::State& state)
{
    const std::vector<uint8_t>& file = PngFile();
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    std::vector<png_bytep> rows(kSide);
    for (int r = 0; r < kSide; ++r)
        rows[r] = pixels.data() + size_t(kSide - 1 - r) * kSide * 4;
    for (auto _ : state)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        PngMemorySource source = {file.data(), file.size()};
        png_set_read_fn(png, &source, &ReadPngDirect);
        png_read_info(png, info);
        png_set_swap_alpha(png);
        png_read_update_info(png, info);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_PngDecodeLibpngDirect)->Unit(benchmark::kMillisecond);

void BM_JpegDecodeEngine(benchmark::State& state)
{
    const std::vector<uint8_t>& file = JpegFile();
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 3);
    for (auto _ : state)
    {
        JpegDecoder decoder;
        decoder.SetMemorySource(file.data(), file.size());
        decoder.Decode(pixels.data(), kSide * 3, true, kTexFormatRGB24);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_JpegDecodeEngine)->Unit(benchmark::kMillisecond);

void BM_JpegDecodeLibjpegDirect(benchmark::State& state)
{
    const std::vector<uint8_t>& file = JpegFile();
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 3);
    for (auto _ : state)
    {
        jpeg_decompress_struct record;
        jpeg_error_mgr errors;
        record.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&record);
        jpeg_mem_src(&record, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&record, TRUE);
        record.out_color_space = JCS_RGB;
        jpeg_start_decompress(&record);
        while (record.output_scanline < record.output_height)
        {
            JSAMPROW row = pixels.data() + size_t(kSide - 1 - record.output_scanline) * kSide * 3;
            jpeg_read_scanlines(&record, &row, 1);
        }
        jpeg_finish_decompress(&record);
        jpeg_destroy_decompress(&record);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_JpegDecodeLibjpegDirect)->Unit(benchmark::kMillisecond);
} // namespace
