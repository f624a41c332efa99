// Decoding through the engine's decoders beside the libraries called directly with the same
// transforms: the difference is the decoders' own overhead.
#include "Runtime/Image/Decoders/JpegDecoder.h"
#include "Runtime/Image/Decoders/PngDecoder.h"
#include "Runtime/Image/Decoders/PngEncoder.h"
#include "Runtime/Image/Decoders/PngFrameEncoder.h"
#include "Runtime/Image/Image.h"

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <ctime>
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
            // The first three channels wrap at 256 on the cast. Alpha does not: x >> 2 stays
            // within 0 to 255, so it falls from 255 at the left edge to 0 at the right.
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
    // Built on the first call and shared afterwards. The benchmarks ask for it before their loops,
    // so encoding is not timed.
    static const std::vector<uint8_t> file = []
    {
        Image picture = MakePicture();
        dynamic_array<uint8_t> bytes;
        EncodeImageToPNG(picture, bytes);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }();
    return file;
}

const std::vector<uint8_t>& JpegFile()
{
    static const std::vector<uint8_t> file = []
    {
        Image picture = MakePicture();
        jpeg_compress_struct record;
        jpeg_error_mgr errors;
        record.err = jpeg_std_error(&errors);
        jpeg_create_compress(&record);
        // Starting from null and 0 makes libjpeg allocate the output itself with malloc.
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&record, &out, &size);
        record.image_width = kSide;
        record.image_height = kSide;
        record.input_components = 4;
        // The libjpeg-turbo extension for four-byte pixels, whose fourth byte is ignored. It has
        // to be set before jpeg_set_defaults, which chooses the file's colour space from it.
        record.in_color_space = JCS_EXT_RGBA;
        jpeg_set_defaults(&record);
        jpeg_set_quality(&record, 90, TRUE);
        jpeg_start_compress(&record, TRUE);
        while (record.next_scanline < record.image_height)
        {
            // next_scanline moves on with each row written, so picture row 0 becomes the first
            // line of the file.
            JSAMPROW row = picture.GetRowPtr(static_cast<int32_t>(record.next_scanline));
            jpeg_write_scanlines(&record, &row, 1);
        }
        jpeg_finish_compress(&record);
        jpeg_destroy_compress(&record);
        // Pointer and size are final once compression has finished. The bytes are copied out
        // before the buffer, which belongs to the caller, is freed.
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
        // The decoder is made anew for each picture, as the direct version makes its libpng
        // structures, so set-up is timed on both sides.
        PngDecoder decoder;
        decoder.SetMemorySource(file.data(), file.size());
        decoder.Decode(pixels.data(), kSide * 4, true, kTexFormatARGB32);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_PngDecodeEngine)->Unit(benchmark::kMillisecond);

// A read position in the file: data moves forward by as much as remaining shrinks.
struct PngMemorySource
{
    const uint8_t* data;
    size_t remaining;
};

void ReadPngDirect(png_structp png, png_bytep out, png_size_t count)
{
    PngMemorySource& source = *static_cast<PngMemorySource*>(png_get_io_ptr(png));
    // png_error does not return, so a short source never reaches the copy.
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
    // Rows are stored bottom up: picture row 0 goes to byte 1023 * 4096 = 4190208 and row 1023 to
    // byte 0. The table is built once, since the target stays the same.
    for (int r = 0; r < kSide; ++r)
        rows[r] = pixels.data() + size_t(kSide - 1 - r) * kSide * 4;
    for (auto _ : state)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // Made inside the loop, so every picture is read from the start of the file.
        PngMemorySource source = {file.data(), file.size()};
        png_set_read_fn(png, &source, &ReadPngDirect);
        png_read_info(png, info);
        // Moves alpha in front, RGBA to ARGB. The transform has to be set after png_read_info and
        // before png_read_update_info, which makes it take effect.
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
        // jpeg_read_header sets the default output colour space, so this choice must follow it and
        // come before jpeg_start_decompress.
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

namespace
{
// A 750 x 1334 game-like frame as the screenshot writer gets it (RGB): a sky gradient, ground
// bands and a scatter of solid sprites.
const dynamic_array<uint8_t>& PhoneFramePixels()
{
    static const dynamic_array<uint8_t> s_Pixels = []
    {
        dynamic_array<uint8_t> pixels(size_t(750) * 1334 * 3, kMemTempAlloc);
        for (int y = 0; y < 1334; ++y)
            for (int x = 0; x < 750; ++x)
            {
                uint8_t* p = &pixels[(size_t(y) * 750 + size_t(x)) * 3];
                const bool ground = y < 1334 / 5;
                // Cells of 60 x 90 pixels hold a 40 x 50 sprite where column plus row divides by
                // 7. At (65, 545) the cell is (1, 6) and the offset in it (5, 5), so it is a
                // sprite pixel with colour 200, 45, 30.
                const bool sprite = ((x / 60) + (y / 90)) % 7 == 0 && x % 60 < 40 && y % 90 < 50;
                // Sprite is tested before ground, so sprites cover both backgrounds. Ground red
                // alternates between 90 and 110 every 8 rows; the sky's values stay below 256 up
                // to the last row, where they are 171, 203 and 244.
                p[0] = uint8_t(sprite ? 200 : ground ? 90 + (y / 8) % 2 * 20 : 60 + y / 12);
                p[1] = uint8_t(sprite ? 40 + x % 60 : ground ? 140 : 120 + y / 16);
                p[2] = uint8_t(sprite ? 30 : ground ? 60 : 200 + y / 30);
            }
        return pixels;
    }();
    return s_Pixels;
}

// The phone frame through the engine's encoder with each row filter (0 adaptive, 1 none, 2 sub,
// 3 up, 4 paeth), level, zlib strategy (0 default, 3 RLE) and deflater (0 zlib through libpng,
// 1 libdeflate); bytes_per_frame beside the time, so the screenshot writer's settings are chosen
// by both.
void BM_PngEncodePhoneFrame(benchmark::State& state)
{
    const dynamic_array<uint8_t>& pixels = PhoneFramePixels();
    const ImageReference image(750, 1334, 750 * 3, kTexFormatRGB24, const_cast<uint8_t*>(pixels.data()));
    PngEncodeSettings settings;
    settings.rowFilter = PngRowFilter(state.range(0));
    settings.compressionLevel = int(state.range(1));
    settings.compressionStrategy = int(state.range(2));
    settings.deflater = PngDeflater(state.range(3));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    for (auto _ : state)
    {
        // Emptied for each frame, so the size read after the loop is that of one file.
        bytes.clear();
        if (!EncodeImageToPNG(image, bytes, settings))
            return state.SkipWithError("the encoder failed");
    }
    state.counters["bytes_per_frame"] = double(bytes.size());
}
// The product gives 4 filters x 4 levels x 2 deflaters = 32 cases; adaptive filtering is added at
// level 1 through zlib with both strategies.
BENCHMARK(BM_PngEncodePhoneFrame)
    ->ArgNames({"filter", "level", "strategy", "deflater"})
    ->ArgsProduct({{1, 2, 3, 4}, {1, 2, 3, 6}, {0}, {0, 1}})
    ->Args({0, 1, 0, 0})
    ->Args({0, 1, 3, 0})
    ->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds()
{
    timespec now {};
    // Counts the calling thread alone; work done on other threads would not show.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A screenshot writer's work on the phone frame as read back (RGBA, bottom row first): the kept
// encoder converting straight into its rows, beside the road it replaced, which converted into
// an RGB buffer and then encoded with the same settings through a compressor and buffers made
// for each frame. Thread CPU time, so that a loaded machine moves the figures less.
void BM_ScreenshotEncodeKeptEncoderVersusPerFrame(benchmark::State& state)
{
    const dynamic_array<uint8_t>& rgb = PhoneFramePixels();
    const size_t count = size_t(750) * 1334;
    dynamic_array<uint8_t> rgba(count * 4, kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
    {
        std::memcpy(&rgba[i * 4], &rgb[i * 3], 3);
        rgba[i * 4 + 3] = 255;
    }
    // Lives outside the loop and is used again for each frame, while the other road makes its
    // output buffer inside the timing.
    PngFrameEncoder kept;
    // One spare byte for the four-byte copies below. The last pixel, 1000499, is written to bytes
    // 3001497 to 3001500, and the RGB data ends at byte 3001499.
    dynamic_array<uint8_t> converted(count * 3 + 1, kMemNewDelete);
    PngEncodeSettings settings;
    settings.rowFilter = PngRowFilter::kNone;
    settings.deflater = PngDeflater::kLibdeflate;
    double keptSeconds = 0.0;
    double perFrameSeconds = 0.0;
    for (auto _ : state)
    {
        // Both roads run in the same iteration, so changes in machine load tend to fall on both.
        double start = ThreadCpuSeconds();
        if (!kept.EncodeRGBA32AsRGB24(rgba.data(), 750, 1334, 750 * 4))
            return state.SkipWithError("the encoder failed");
        benchmark::DoNotOptimize(kept.GetBytes().data());
        keptSeconds += ThreadCpuSeconds() - start;

        start = ThreadCpuSeconds();
        // Copies four bytes but steps by three, so the next pixel's red overwrites the alpha. This
        // works only in ascending order.
        for (size_t i = 0; i < count; ++i)
            std::memcpy(&converted[i * 3], &rgba[i * 4], 4);
        const ImageReference image(750, 1334, 750 * 3, kTexFormatRGB24, converted.data());
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        if (!EncodeImageToPNG(image, bytes, settings))
            return state.SkipWithError("the encoder failed");
        benchmark::DoNotOptimize(bytes.data());
        perFrameSeconds += ThreadCpuSeconds() - start;
    }
    const double frames = double(state.iterations());
    state.counters["kept_cpu_ms"] = keptSeconds / frames * 1e3;
    state.counters["per_frame_cpu_ms"] = perFrameSeconds / frames * 1e3;
    // Below 1 the kept encoder is cheaper: 10 ms against 16 ms gives 0.625.
    state.counters["ratio"] = perFrameSeconds > 0.0 ? keptSeconds / perFrameSeconds : 0.0;
}
BENCHMARK(BM_ScreenshotEncodeKeptEncoderVersusPerFrame)->Unit(benchmark::kMillisecond);
} // namespace
